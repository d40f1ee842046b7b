#pragma once

#include "FactoryIrs.h"

#include <vector>

// The gains the amplifier definitions give their impulse responses. The
// program loads every response through JUCE's convolution, which resamples it
// to the session's rate and scales it to a fixed energy, so a response's
// level in the program depends on its shape, not on its samples' scale. The
// gains here undo that for a 48 kHz session: each is worked out from the
// response as the convolution loads it (the same resampling and scaling, done
// here directly), so that the response's reference region lands at unity.
// At other rates the loaded level changes by 3 dB per doubling of the rate,
// for every response alike.
namespace IrCalibration
{
    inline constexpr double referenceRate = 48000.0;

    // The response as the convolution engine holds it at `rate`.
    std::vector<float> loaded (const FactoryIrs::File& file, double rate);

    // Average level (as a gain) of a loaded response over [lowHz, highHz],
    // taken as the mean of its decibels at sixth-octave steps.
    double averageGain (const std::vector<float>& loadedResponse, double rate, double lowHz, double highHz);

    struct BandGains
    {
        double gain;          // wet factor with the knob fully down
        double realisticGain; // added in proportion to the knob, for its top end
    };

    // A band's two ends at unity over the other bands' ranges.
    BandGains bandGains (int ampIndex, int band);

    // The amp response (node factor gain + 1) at unity on average over 200 Hz to 4 kHz.
    double ampIrGain (int ampIndex);

    // The factory cabinets (node factor gain + 1) at unity on average over
    // 200 Hz to 4 kHz, averaged over the four.
    double cabinetGain();
}
