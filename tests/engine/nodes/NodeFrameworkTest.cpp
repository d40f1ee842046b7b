/*
 * Tests the node base class, the amp-sim wrapper's scratch buffer and interleaving helpers, the
 * gain node's knob-to-decibel mapping, and the HandOver exchange of a single value. ramp gives
 * blocks whose samples are all distinct and take both signs, so exact comparison catches any
 * change, reordering or zeroing. The gain tests point the node's knob at a local atomic and check
 * one output sample against the expected decibel gain. The HandOver tests check newest-value-once
 * delivery on one thread, and whole, in-order values seen from another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../NodeTestSupport.h"
#include "engine/nodes/AmpSimWrapperBase.h"
#include "engine/nodes/GainProcessor.h"
#include "engine/nodes/HandOver.h"

using namespace NodeTestSupport;

namespace
{
    std::vector<float> ramp (int n)
    {
        std::vector<float> v;

        // Sample i is 0.01 * (i + 1) - 0.3: -0.29 at i = 0 and about zero at i = 29, so the block
        // holds both negative and positive values.
        for (int i = 0; i < n; ++i)
            v.push_back (0.01f * (float) (i + 1) - 0.3f);

        return v;
    }

    juce::AudioBuffer<float> rampBlock()
    {
        juce::AudioBuffer<float> block (1, blockSize);
        const auto values = ramp (blockSize);
        block.copyFrom (0, 0, values.data(), blockSize);
        return block;
    }
}

TEST (NodeBase, DeclaresAMonoInputThatStartsInactiveAndAnActiveMonoOutput)
{
    VantorAudioProcessorBase node (makeAmp());

    ASSERT_EQ (node.getBusCount (true), 1);
    ASSERT_EQ (node.getBusCount (false), 1);
    EXPECT_EQ (node.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (node.getBus (false, 0)->getName(), "Output");
    // The input bus starts disabled while the output bus is enabled.
    EXPECT_FALSE (node.getBus (true, 0)->isEnabled());
    EXPECT_TRUE (node.getBus (false, 0)->isEnabled());
    EXPECT_EQ (node.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::mono());
    EXPECT_EQ (node.getNumPrograms(), 0);
    EXPECT_EQ (node.createEditor(), nullptr);
}

TEST (NodeBase, BaseAndWrapperBlocksPassUnchanged)
{
    VantorAudioProcessorBase base (makeAmp());
    AmpSimWrapperBase wrapper (makeAmp());

    for (juce::AudioProcessor* node : { static_cast<juce::AudioProcessor*> (&base), static_cast<juce::AudioProcessor*> (&wrapper) })
    {
        prepare (*node);
        // Both node types must return the ramp exactly, sample for sample.
        EXPECT_EQ (samples (process (*node, rampBlock())), ramp (blockSize));
    }
}

TEST (NodeBase, SetSoundSettingsReplacesTheSharedDefinition)
{
    VantorAudioProcessorBase node (makeAmp ("A"));
    auto b = makeAmp ("B");
    node.setSoundSettings (b);
    EXPECT_EQ (node.getSoundSettings(), b);
}

//==============================================================================
TEST (AmpSimWrapper, ScratchGrowsOnlyBeyondItsInitialSizeAndThenToExactlyWhatIsNeeded)
{
    AmpSimWrapperBase node (makeAmp());
    node.setPlayConfigDetails (1, 1, rate, 512);
    // Before any reserve the scratch already holds 16384 values, although the block is 512.
    EXPECT_EQ (node.getScratchSize(), 16384);

    struct Case { int numInputs; int blockSize; int expectedSize; };

    // The size kept is the largest numInputs * blockSize seen so far, never below 16384. So 1 x
    // 16385 grows it to 16385, 1 x 8192 keeps that, 2 x 8193 = 16386 grows it, and 2 x 4096 = 8192
    // keeps 16386.
    for (auto c : { Case { 1, 16384, 16384 }, Case { 1, 16385, 16385 }, Case { 1, 8192, 16385 },
                    Case { 2, 8193, 16386 }, Case { 2, 4096, 16386 } })
    {
        node.setPlayConfigDetails (c.numInputs, 1, rate, c.blockSize);
        node.reserveScratch (c.blockSize);
        EXPECT_EQ (node.getScratchSize(), c.expectedSize) << c.numInputs << " x " << c.blockSize;
    }
}

TEST (AmpSimWrapper, InterleavesFrameAfterFrameAndBack)
{
    const float left[] = { 1, 2, 3, 4, 5 };
    const float right[] = { -1, -2, -3, -4, -5 };
    const float* channels[] = { left, right };
    double interleaved[10] {};

    // Frame after frame: the left then the right sample of each of five frames, ten doubles in
    // all.
    AmpSimWrapperBase::interleaveToDouble (channels, interleaved, 5, 2);
    EXPECT_EQ (std::vector<double> (interleaved, interleaved + 10),
               (std::vector<double> { 1, -1, 2, -2, 3, -3, 4, -4, 5, -5 }));

    float outLeft[5] {}, outRight[5] {};
    float* outChannels[] = { outLeft, outRight };
    // Splitting back must give the original floats exactly.
    AmpSimWrapperBase::deinterleaveFromDouble (interleaved, outChannels, 5, 2);
    EXPECT_EQ (std::vector<float> (outLeft, outLeft + 5), std::vector<float> (left, left + 5));
    EXPECT_EQ (std::vector<float> (outRight, outRight + 5), std::vector<float> (right, right + 5));
}

//==============================================================================
TEST (GainNode, MapsTheKnobLinearlyInDecibelsBetweenTheLimits)
{
    struct Case { float minDb, maxDb, knob, expectedDb; };

    // Decibels = min + knob * (max - min). For -10..6 at 0.25 that is -10 + 0.25 * 16 = -6; for
    // 10..-10 at 0.25 it is 10 + 0.25 * -20 = 5.
    for (auto c : { Case { -24, 24, 0.0f, -24 }, Case { -24, 24, 1.0f, 24 }, Case { -24, 24, 0.5f, 0 },
                    Case { -10, 6, 0.25f, -6 },
                    Case { 10, -10, 0.25f, 5 },     // reversed limits turn the knob round
                    Case { 3, 3, 0.9f, 3 } })       // equal limits give a constant gain
    {
        auto amp = makeAmp();
        // Pair 1 matches the index 1 given to create, so it is the pair this node reads.
        amp->MaxMinSettings[1] = { c.minDb, c.maxDb };
        std::atomic<float> knob { c.knob };

        auto node = GainProcessor::create (amp, 1);
        node->gainParameter = &knob;
        node->setSoundSettings (amp);
        prepare (*node);

        const auto out = process (*node, makeBlock ({ 0.5f }));
        EXPECT_NEAR (out.getSample (0, 0), 0.5f * juce::Decibels::decibelsToGain (c.expectedDb), 1.0e-6f)
            << c.minDb << " .. " << c.maxDb << " at " << c.knob;
    }
}

TEST (GainNode, WorksBetweenMinusAndPlus24DecibelsBeforeAnyDefinitionArrives)
{
    std::atomic<float> knob { 1.0f };
    // Without setSoundSettings, the knob's ends map to +24 and -24 dB.
    GainProcessor node (makeAmp(), 2);
    node.gainParameter = &knob;
    prepare (node);

    EXPECT_NEAR (process (node, makeBlock ({ 0.1f })).getSample (0, 0), 0.1f * juce::Decibels::decibelsToGain (24.0f), 1.0e-6f);
    knob = 0.0f;
    EXPECT_NEAR (process (node, makeBlock ({ 0.1f })).getSample (0, 0), 0.1f * juce::Decibels::decibelsToGain (-24.0f), 1.0e-7f);
}

TEST (GainNode, SilencesTheBlockAtMinus100DecibelsAndBelow)
{
    for (float minDb : { -100.0f, -130.0f })
    {
        auto amp = makeAmp();
        // Knob 0 selects the minimum, and at -100 dB or below the output must be exactly zero, not
        // a tiny gain.
        amp->MaxMinSettings[2] = { minDb, 0.0f };
        std::atomic<float> knob { 0.0f };
        GainProcessor node (amp, 2);
        node.gainParameter = &knob;
        node.setSoundSettings (amp);
        prepare (node);

        EXPECT_EQ (samples (process (node, rampBlock())), std::vector<float> ((size_t) blockSize, 0.0f)) << minDb;
    }
}

TEST (GainNode, ReadsTheLimitPairOfItsIndexAndTakesNewLimitsAtTheNextBlock)
{
    auto amp = makeAmp();
    // Three distinct pairs, so the test can tell which index each node reads.
    amp->MaxMinSettings = { { { -1.0f, 1.0f }, { -2.0f, 2.0f }, { -3.0f, 3.0f } } };
    std::atomic<float> knob { 0.0f };

    GainProcessor input (amp, 2), output (amp, 1);

    for (auto* node : { &input, &output })
    {
        node->gainParameter = &knob;
        prepare (*node);
        // Both nodes report the name Input Gain, whichever index they have.
        EXPECT_EQ (node->getName(), "Input Gain");
        EXPECT_EQ (node->getRangeInUse().minDb, -24.0f);

        node->setSoundSettings (amp);
        EXPECT_EQ (node->getRangeInUse().minDb, -24.0f);   // not before a block begins
        process (*node, impulse());
    }

    // Index 2 reads the third pair, ±3, and index 1 reads the second, ±2.
    EXPECT_EQ (input.getRangeInUse().minDb, -3.0f);
    EXPECT_EQ (input.getRangeInUse().maxDb, 3.0f);
    EXPECT_EQ (output.getRangeInUse().minDb, -2.0f);
    EXPECT_EQ (output.getRangeInUse().maxDb, 2.0f);
}

//==============================================================================
TEST (HandOver, GivesTheNewestValueOnceAndNothingWhenNothingNew)
{
    HandOver<int> handOver;
    EXPECT_EQ (handOver.takeNewest(), nullptr);

    handOver.publish (1);
    handOver.publish (2);
    // Of two publishes, only the newest value, 2, is given, and only once.
    const auto* newest = handOver.takeNewest();
    ASSERT_NE (newest, nullptr);
    EXPECT_EQ (*newest, 2);
    EXPECT_EQ (handOver.takeNewest(), nullptr);

    handOver.publish (3);
    ASSERT_NE (handOver.takeNewest(), nullptr);
}

TEST (HandOver, AConsumerOnAnotherThreadOnlyEverSeesWholeValuesInOrder)
{
    // Since b = -a and text is a written out, any value mixed from two publishes shows up.
    struct Pair { juce::int64 a = 0, b = 0; juce::String text; };

    HandOver<Pair> handOver;
    std::atomic<bool> done { false };
    // Plain variables written by the consumer; the main thread reads them only after join.
    bool torn = false, backwards = false;
    juce::int64 last = 0;
    std::atomic<juce::int64> taken { 0 };

    std::thread consumer ([&]
    {
        while (! done.load())
        {
            if (const auto* p = handOver.takeNewest())
            {
                torn = torn || p->b != -p->a || p->text != juce::String (p->a);
                backwards = backwards || p->a < last;
                last = p->a;
                ++taken;
            }
        }
    });

    // Publishing stops once 2000 values have been taken, or after ten million attempts, so a
    // stalled consumer cannot hang the test.
    for (juce::int64 i = 1; taken.load() < 2000 && i < 10000000; ++i)
        handOver.publish ({ i, -i, juce::String (i) });

    done = true;
    consumer.join();

    EXPECT_FALSE (torn);
    EXPECT_FALSE (backwards);
    EXPECT_GE (taken.load(), 2000);
}
