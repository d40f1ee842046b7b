#include <gtest/gtest.h>

#include "engine/dsp/BandLimitedResampler.h"

// The resampler keeps a response where it was: a unit sample on the lower
// rate's grid stays a unit sample there, with nothing before or after it, so
// that a response that starts with one is not moved against the dry signal.
TEST (BandLimitedResampler, KeepsAUnitSampleOnTheLowerRatesGridWhereItWas)
{
    struct Case { double from, to; int outputPosition; };

    for (auto c : { Case { 192000.0, 48000.0, 0 }, Case { 192000.0, 48000.0, 5 }, Case { 96000.0, 48000.0, 3 },
                    Case { 192000.0, 44100.0, 0 }, Case { 96000.0, 22050.0, 0 }, Case { 48000.0, 48000.0, 7 } })
    {
        // The input sample that falls on output sample `outputPosition`.
        const auto inputPosition = (int) std::lround (c.outputPosition * c.from / c.to);
        ASSERT_NEAR (inputPosition * c.to / c.from, c.outputPosition, 1.0e-9);

        juce::AudioBuffer<float> unit (1, inputPosition + 64);
        unit.clear();
        unit.setSample (0, inputPosition, 1.0f);

        const auto out = BandLimitedResampler::resample (unit, c.from, c.to);

        for (int m = 0; m < out.getNumSamples(); ++m)
            ASSERT_NEAR (out.getSample (0, m), m == c.outputPosition ? 1.0f : 0.0f, 1.0e-5f)
                << c.from << " to " << c.to << " at " << m;
    }
}

TEST (BandLimitedResampler, GivesNothingForNoSamplesOrNoRate)
{
    juce::AudioBuffer<float> empty;
    juce::AudioBuffer<float> one (1, 1);
    one.setSample (0, 0, 1.0f);

    EXPECT_EQ (BandLimitedResampler::resample (empty, 48000.0, 96000.0).getNumSamples(), 0);
    EXPECT_EQ (BandLimitedResampler::resample (one, 0.0, 96000.0).getNumSamples(), 0);
    EXPECT_EQ (BandLimitedResampler::resample (one, 48000.0, -1.0).getNumSamples(), 0);
}
