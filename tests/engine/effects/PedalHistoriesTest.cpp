/*
 * Runs an overdrive pair and a noise gate pair through one helper. Each pedal in a pair is
 * prepared, and one of them is fed a clean block, then a block with a NaN, and then has its
 * histories cleared. Its next block must then equal, bit for bit, the output of its untouched twin
 * with the same knobs.
 */
#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/EffectsNGProcessor.h"
#include "engine/nodes/EffectsODProcessor.h"

#include <limits>

using namespace NodeTestSupport;

// After a block that went wrong, a pedal whose histories were cleared sounds
// exactly like a new one with the same knobs.
namespace
{
    juce::AudioBuffer<float> guitar (int block)
    {
        // Each call continues the sine's phase from where block `block` would start, so successive
        // blocks form one unbroken signal.
        juce::AudioBuffer<float> out (1, blockSize);

        for (int i = 0; i < blockSize; ++i)
            out.setSample (0, i, 0.4f * std::sin (0.03f * (float) (block * blockSize + i)));

        return out;
    }

    template <typename Node>
    void expectClearedNodeSoundsFresh (Node& spoilt, Node& fresh)
    {
        prepare (spoilt);
        prepare (fresh);

        process (spoilt, guitar (0));
        auto bad = guitar (1);
        bad.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
        process (spoilt, std::move (bad));

        spoilt.clearHistories();
        // The fresh node never saw blocks 0 and 1, so clearing must return every history to its
        // state after preparation, not just remove the NaN.
        EXPECT_EQ (samples (process (spoilt, guitar (2))), samples (process (fresh, guitar (2))));
    }
}

TEST (PedalHistories, ClearedOverdriveAndNoiseGateSoundExactlyLikeNewOnes)
{
    std::atomic<float> drive { 0.7f }, tone { 0.4f }, level { 0.6f }, threshold { 0.8f };

    EffectsODProcessor overdrives[] = { EffectsODProcessor (makeAmp()), EffectsODProcessor (makeAmp()) };
    for (auto& od : overdrives)
    {
        // Both nodes of a pair share the same atomics, so their knobs always agree.
        od.driveParameter = &drive;
        od.toneParameter = &tone;
        od.levelParameter = &level;
    }

    expectClearedNodeSoundsFresh (overdrives[0], overdrives[1]);

    EffectsNGProcessor gates[] = { EffectsNGProcessor (makeAmp()), EffectsNGProcessor (makeAmp()) };
    for (auto& gate : gates)
        gate.thresholdParameter = &threshold;

    expectClearedNodeSoundsFresh (gates[0], gates[1]);
}
