/*
 * Works out the gains the amplifier definitions give their impulse responses by measuring each
 * factory response exactly as the program plays it: quantised to 24 bits, normalised by
 * NormalisedResponse and converted to the reference rate. averageGain takes a mean of decibels at
 * sixth-octave steps. bandGains, ampIrGain and cabinetGain each invert such an average so that the
 * measured region lands at unity. Every result is rounded to three decimals.
 */
#include "IrCalibration.h"

#include "IrDesign.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace IrCalibration
{
namespace
{
    double toDb (double gain)
    {
        // The floor of 1e-9 (-180 dB) keeps a zero magnitude from putting minus infinity into the
        // averages.
        return 20.0 * std::log10 (std::max (gain, 1.0e-9));
    }

    // Three decimals keep the definitions tidy and change the levels by less than 0.01 dB.
    double rounded (double value)
    {
        return std::round (value * 1000.0) / 1000.0;
    }
}

NormalisedResponse normalised (const FactoryIrs::File& file)
{
    // The WAV holds 24-bit samples: quantise as the reader will give them back.
    juce::AudioBuffer<float> source (1, (int) file.samples.size());

    // Rounds to the nearest multiple of 2^-23, so the measurement uses the values a 24-bit read
    // returns rather than the exact doubles.
    for (int i = 0; i < source.getNumSamples(); ++i)
        source.setSample (0, i, (float) std::round ((double) file.samples[(size_t) i] * 8388608.0) / 8388608.0f);

    return NormalisedResponse::fromSamples (source, file.sampleRate);
}

std::vector<float> loaded (const FactoryIrs::File& file, double rate)
{
    const auto played = normalised (file).at (rate);
    return { played.samples.getReadPointer (0), played.samples.getReadPointer (0) + played.samples.getNumSamples() };
}

double averageGain (const std::vector<float>& loadedResponse, double rate, double lowHz, double highHz)
{
    double sumDb = 0.0;
    int count = 0;

    // Steps of 2^(1/6). The 1.0001 slack keeps highHz itself when rounding leaves hz a hair above
    // it. A mean of decibels is the geometric mean of the magnitudes. Over 200 Hz to 4 kHz this
    // gives 26 points.
    for (double hz = lowHz; hz <= highHz * 1.0001; hz *= std::pow (2.0, 1.0 / 6.0), ++count)
        sumDb += toDb (IrDesign::magnitudeAt (loadedResponse, rate, hz));

    return std::pow (10.0, sumDb / count / 20.0);
}

BandGains bandGains (int ampIndex, int band)
{
    const auto files = FactoryIrs::ampResponsesOf (ampIndex);
    // Index 0 is the amp response that ampIrGain uses. Each band owns the next pair: for band 2
    // that is files 5 (low end) and 6 (high end).
    const auto& lowFile = files[(size_t) (1 + 2 * band)];
    const auto& highFile = files[(size_t) (2 + 2 * band)];

    // Measures only the three other bands' ranges, so the band's own boost or cut does not move
    // the level being normalised.
    auto outsideBand = [band] (const FactoryIrs::File& f)
    {
        const auto response = loaded (f, referenceRate);
        double sumDb = 0.0;
        int count = 0;

        for (int other = 0; other < 4; ++other)
        {
            if (other == band)
                continue;

            const auto& r = FactoryIrs::bandRanges[other];
            sumDb += toDb (averageGain (response, referenceRate, r.lowHz, r.highHz));
            ++count;
        }

        return std::pow (10.0, sumDb / count / 20.0);
    };

    const auto low = rounded (1.0 / outsideBand (lowFile));
    const auto high = rounded (1.0 / outsideBand (highFile));
    // The knob adds realisticGain on top of gain, so the top of the knob reaches the high end's
    // unity gain. For example, low 0.8 and high 1.25 give { 0.8, 0.45 }.
    return { low, rounded (high - low) };
}

double ampIrGain (int ampIndex)
{
    const auto files = FactoryIrs::ampResponsesOf (ampIndex);
    // Stored as factor minus one. An average of 0.8 gives 1.25 - 1 = 0.25.
    return rounded (1.0 / averageGain (loaded (files[0], referenceRate), referenceRate, 200.0, 4000.0) - 1.0);
}

double cabinetGain()
{
    double sumDb = 0.0;
    const auto cabinets = FactoryIrs::cabinetResponses();

    for (const auto& c : cabinets)
        sumDb += toDb (averageGain (loaded (c, referenceRate), referenceRate, 200.0, 4000.0));

    // The cabinets' decibels are averaged before inverting, so all of them share one gain.
    return rounded (1.0 / std::pow (10.0, sumDb / (double) cabinets.size() / 20.0) - 1.0);
}
}
