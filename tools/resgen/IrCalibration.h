#pragma once

#include "FactoryIrs.h"

#include "engine/nodes/NormalisedResponse.h"

#include <vector>

// The gains the amplifier definitions give their impulse responses. The
// program plays every response as NormalisedResponse makes it: scaled to a
// fixed energy as heard at 48 kHz, so a response's level in the program
// depends on its shape, not on its samples' scale, and is the same at every
// rate. The gains here undo that: each is worked out from the response as the
// program plays it (the same code), so that the response's reference region
// lands at unity.
namespace IrCalibration
{
    inline constexpr double referenceRate = NormalisedResponse::calibrationRate;

    // The response as the program loads it from the file's WAV (24-bit samples).
    NormalisedResponse normalised (const FactoryIrs::File& file);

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
