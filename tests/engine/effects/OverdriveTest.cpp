/*
 * Checks how EffectsODProcessor, built on a default amp and prepared for 512-sample blocks, maps
 * its drive, tone and level knobs onto its overdrive engine. Each test processes a block and then
 * reads the engine's gain, cutoff, driveCurve, level and filter coefficients. Other tests bound
 * the output level, compare treble against bass, and check the filter placement at 48 kHz.
 */
#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/EffectsODProcessor.h"

using namespace NodeTestSupport;

namespace
{
    struct OverdriveFixture
    {
        explicit OverdriveFixture (double sampleRate = rate)
            : node (makeAmp())
        {
            node.driveParameter = &drive;
            node.toneParameter = &tone;
            node.levelParameter = &level;
            prepare (node, sampleRate, 512);
        }

        std::atomic<float> drive { 0.5f }, tone { 0.5f }, level { 0.5f };
        EffectsODProcessor node;
    };

    juce::AudioBuffer<float> sine (float frequency, float amplitude, int numSamples = 4096)
    {
        juce::AudioBuffer<float> block (1, numSamples);

        for (int i = 0; i < numSamples; ++i)
            block.setSample (0, i, amplitude * std::sin (juce::MathConstants<float>::twoPi * frequency * (float) i / (float) rate));

        return block;
    }

    float rmsOfSecondHalf (const juce::AudioBuffer<float>& block)
    {
        const auto half = block.getNumSamples() / 2;
        // Measures only the second half, after the filters have had time to settle.
        return block.getRMSLevel (0, half, half);
    }
}

TEST (Overdrive, DriveSetsPreClipGainCutoffAndLevelCompensation)
{
    struct Case { float drive; double gain, cutoff, compensation; };

    // Compensation is 1 - 0.7 × driveCurve, so these cases need driveCurve 0, 0.0625 and 1.
    for (auto c : { Case { 0.0f, 11.2202, 20000.0, 1.0 }, Case { 0.5f, 18.2328, 19250.0, 0.95625 },
                    Case { 1.0f, 123.42, 8000.0, 0.3 } })
    {
        OverdriveFixture f;
        f.drive = c.drive;
        // One impulse is processed before the engine is read, because the knobs reach the engine
        // through processing.
        process (f.node, impulse());

        const auto& engine = f.node.getEngine();
        EXPECT_NEAR (engine.gain, c.gain, c.gain * 1.0e-4) << c.drive;
        EXPECT_DOUBLE_EQ (engine.cutoff, c.cutoff) << c.drive;
        EXPECT_DOUBLE_EQ (1.0 - 0.7 * engine.driveCurve, c.compensation) << c.drive;
        // The drive low-pass coefficient must equal the pole for the expected cutoff at the test
        // rate.
        EXPECT_DOUBLE_EQ (engine.driveLowPass.a1, OnePoleFilter::poleFor (c.cutoff, rate)) << c.drive;
    }
}

TEST (Overdrive, LevelKnobIsDividedByTenAndZeroSilences)
{
    for (auto [knob, level] : { std::pair { 0.0f, 0.0 }, std::pair { 0.5f, 0.05 }, std::pair { 1.0f, 0.1 } })
    {
        OverdriveFixture f;
        f.level = knob;
        const auto out = process (f.node, sine (440.0f, 0.5f));

        // The level reaches the engine as knob / 10.
        EXPECT_NEAR (f.node.getEngine().level, level, 1.0e-7) << knob;

        if (knob == 0.0f)
        {
            // Level 0 must give exact silence, not just a quiet output.
            EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
        }
        else
        {
            EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.01f);
        }
    }
}

TEST (Overdrive, OutputNeverLeavesPlusMinusPoint33)
{
    for (float drive : { 0.0f, 0.5f, 1.0f })
    {
        for (float amplitude : { 0.1f, 1.0f, 100.0f })
        {
            OverdriveFixture f;
            f.drive = drive;
            f.level = 1.0f;
            f.tone = 1.0f;

            auto loud = sine (110.0f, amplitude);

            // Every seventh sample is flipped to the negative peak, which adds steep steps to the
            // sine.
            for (int i = 0; i < loud.getNumSamples(); i += 7)
                loud.setSample (0, i, -amplitude);      // sharp edges

            const auto out = process (f.node, loud);
            // The bound holds for input amplitudes from 0.1 to 100, with level and tone at their
            // maximum.
            EXPECT_LE (out.getMagnitude (0, out.getNumSamples()), 0.33f) << drive << ", " << amplitude;
            EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.0f);
        }
    }
}

TEST (Overdrive, ToneBlendsFromTheDarkPathToTheTrebleLiftedOne)
{
    auto toneGain = [] (float tone, float frequency)
    {
        OverdriveFixture f;
        f.drive = 0.0f;
        f.tone = tone;
        // A 0.001 amplitude with drive 0 keeps the signal small, so the comparison rests on the
        // tone filtering.
        return rmsOfSecondHalf (process (f.node, sine (frequency, 0.001f)));
    };

    // Treble relative to the low end rises with the tone knob.
    const auto darkRatio = toneGain (0.0f, 5000.0f) / toneGain (0.0f, 200.0f);
    const auto brightRatio = toneGain (1.0f, 5000.0f) / toneGain (1.0f, 200.0f);
    // The tone knob must raise the 5 kHz to 200 Hz ratio by more than four times.
    EXPECT_GT (brightRatio, darkRatio * 4.0f);
}

TEST (Overdrive, PreparationPlacesTheFiltersForTheNodeRate)
{
    OverdriveFixture f (48000.0);
    const auto& engine = f.node.getEngine();

    // At 48 kHz the engine runs without oversampling.
    EXPECT_EQ (engine.getSampleRate(), 48000);
    EXPECT_EQ (engine.getOversamplingFactor(), 1);
    EXPECT_DOUBLE_EQ (engine.inputHighPass.a1, OnePoleFilter::poleFor (720.0, 48000.0));
    EXPECT_DOUBLE_EQ (engine.outputLowPass.a1, OnePoleFilter::poleFor (723.4, 48000.0));
    EXPECT_DOUBLE_EQ (engine.toneHighPass.a1, OnePoleFilter::poleFor (3170.0, 48000.0));

    // The shelf's corner: half of its 15 dB lift (in dB) lies at 1600 Hz.
    const auto w = 2.0 * juce::MathConstants<double>::pi * 1600.0 / 48000.0;
    EXPECT_NEAR (juce::Decibels::gainToDecibels (std::abs (engine.toneShelf.response (w))), 7.5, 0.1);
    EXPECT_EQ (f.node.getName(), "Effects_OD");
}
