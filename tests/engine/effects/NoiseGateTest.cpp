/*
 * Drives the noise gate inside an EffectsNGProcessor node, built on a default amp and prepared for
 * 8192-sample blocks. Square waves and noise are fed in, and the output level is compared with the
 * input over the last 1000 samples. The gate's envelope is read directly to check its start value,
 * attack and release.
 */
#include <gtest/gtest.h>

#include <random>

#include "../NodeTestSupport.h"
#include "engine/nodes/EffectsNGProcessor.h"

using namespace NodeTestSupport;

namespace
{
    struct GateFixture
    {
        explicit GateFixture (float knob)
            : threshold (knob), node (makeAmp())
        {
            node.thresholdParameter = &threshold;
            prepare (node, rate, 8192);
        }

        std::atomic<float> threshold;
        EffectsNGProcessor node;
    };

    // A square wave with 50 samples per half period, so its peak level is steady and equals the
    // amplitude.
    juce::AudioBuffer<float> square (float amplitude, int numSamples = 8192)
    {
        juce::AudioBuffer<float> block (1, numSamples);

        for (int i = 0; i < numSamples; ++i)
            block.setSample (0, i, (i / 50) % 2 == 0 ? amplitude : -amplitude);

        return block;
    }

    float levelChangeDb (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out)
    {
        const auto n = in.getNumSamples();
        // The gain in dB between the peaks over the last 1000 samples of each block, where the
        // envelope has settled.
        return juce::Decibels::gainToDecibels (out.getMagnitude (0, n - 1000, 1000) / in.getMagnitude (0, n - 1000, 1000));
    }
}

TEST (NoiseGate, KnobAtZeroLeavesTheSignalExactlyAsItIs)
{
    GateFixture f (0.0f);
    std::mt19937 random (7);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

    juce::AudioBuffer<float> noise (1, 4096);

    for (int i = 0; i < noise.getNumSamples(); ++i)
        noise.setSample (0, i, dist (random) * (i < 2048 ? 1.0f : 0.001f));

    // Loud noise, then very quiet noise; exact equality shows that knob 0 changes nothing at
    // either level.
    EXPECT_EQ (samples (process (f.node, noise)), samples (noise));
}

TEST (NoiseGate, ExpandsAroundMinus18DecibelsByTheKnobsRatio)
{
    struct Case { float knob; float amplitude; float expectedDb; };

    // The cases agree with a change of (level + 18) × (1 - 1/ratio) dB: 18 × 0.8 = 14.4, 18 × 2/3
    // = 12, and -42 × 0.8 = -33.6.
    for (auto c : { Case { 1.0f, 1.0f, 14.4f },        // ratio 5, full scale pushed up
                    Case { 0.5f, 1.0f, 12.0f },        // ratio 3
                    Case { 1.0f, 0.001f, -33.6f },     // ratio 5, -60 dBFS pulled down
                    Case { 1.0f, 0.125893f, 0.0f } })  // the pivot at -18 dBFS
    {
        GateFixture f (c.knob);
        const auto in = square (c.amplitude);
        EXPECT_NEAR (levelChangeDb (in, process (f.node, in)), c.expectedDb, 0.05f) << c.knob << ", " << c.amplitude;
    }
}

TEST (NoiseGate, LevelsAtOrBelowMinus110DecibelsPassUnchanged)
{
    GateFixture f (1.0f);
    const auto quiet = square (1.0e-7f);   // -140 dBFS, -122 dB at the detector
    EXPECT_EQ (samples (process (f.node, quiet)), samples (quiet));
}

TEST (NoiseGate, EnvelopeRestartsAtZeroWithEveryPreparation)
{
    GateFixture f (1.0f);
    process (f.node, square (1.0f));
    // After a full-scale square the envelope sits above 7, so the reset by preparation is clearly
    // visible.
    EXPECT_GT (f.node.getGate().envelope, 7.0);

    f.node.prepareToPlay (rate, 8192);
    EXPECT_EQ (f.node.getGate().envelope, 0.0);

    process (f.node, makeBlock ({ 0.5f }, 1));
    const auto attack = std::exp (-1.0 / (rate * 0.001));
    // One sample of 0.5 after the reset. The envelope moves (1 - attack) of the way from 0 towards
    // the detector level 0.5 × 7.94328, with a 1 ms attack coefficient.
    EXPECT_NEAR (f.node.getGate().envelope, (1.0 - attack) * 7.94328 * 0.5, 1.0e-12);
}

TEST (NoiseGate, EnvelopeRisesWithinMillisecondsAndFallsOverTensOfThem)
{
    GateFixture f (1.0f);
    process (f.node, square (1.0f, 441));      // 10 ms: far beyond the 1 ms attack
    EXPECT_NEAR (f.node.getGate().envelope, 7.94328, 0.01);

    process (f.node, makeBlock ({}, 2205));    // 50 ms of silence: one release time constant
    // 50 ms is one release time constant, so the envelope falls to 1/e of its settled value.
    EXPECT_NEAR (f.node.getGate().envelope, 7.94328 * std::exp (-1.0), 0.01);
}
