/*
 * Checks the graphs the processor builds in prepareToPlay: the amp chain's node types and wiring,
 * the connection and node counts, mono buses on the processor's own nodes, when a second prepare
 * rebuilds, and that the nodes take the selected amp's settings. processor and catalogue come from
 * ProcessorFixture.
 */
#include <gtest/gtest.h>

#include "../catalogue/ProcessorFixture.h"
#include "engine/nodes/VantorAudioProcessorBase.h"

namespace
{
    struct GraphBuildTest : ::testing::Test, ProcessorFixture {};

    juce::String demangledTail (const juce::String& mangled)
    {
        // Drops leading digits, so a mangled name such as 13GainProcessor becomes GainProcessor.
        return mangled.trimCharactersAtStart ("0123456789");
    }
}

TEST_F (GraphBuildTest, BuildsBothChainsInTheirOrderWithEveryBusEnabled)
{
    processor.prepareToPlay (44100.0, 512);

    juce::StringArray created;
    for (auto* node : processor.getAmpNodes())
        created.add (demangledTail (typeid (*node->getProcessor()).name()));

    // This is the order in which the nodes are created, which differs from the signal order
    // checked below.
    EXPECT_EQ (created.joinIntoString (","),
               "GainProcessor,AmpProcessor,EQWithIR,EQWithIR,EQWithIR,EQWithIR,AmpIr,Torva800PreAndPostAmpEq,CabSimIr,GainProcessor");

    auto& ampGraph = processor.getAmpGraph();
    auto& effectsGraph = processor.getEffectsGraph();
    EXPECT_EQ (ampGraph.getConnections().size(), 12u);
    EXPECT_EQ (effectsGraph.getConnections().size(), 3u);
    EXPECT_EQ (ampGraph.getNodes().size(), 14);
    EXPECT_EQ (effectsGraph.getNodes().size(), 6);

    // Signal order: input, gain, amp, post-amp eq, amp IR, four bands, cabinet, gain, output.
    const auto& nodes = processor.getAmpNodes();
    // Indices into getAmpNodes in signal order; for example, the post-amp eq, created at index 7,
    // runs right after the amp.
    const int signalOrder[] = { 0, 1, 7, 6, 2, 3, 4, 5, 8, 9 };
    for (size_t i = 1; i < std::size (signalOrder); ++i)
        EXPECT_TRUE (ampGraph.isConnected ({ { nodes[signalOrder[i - 1]]->nodeID, 0 }, { nodes[signalOrder[i]]->nodeID, 0 } })) << i;

    for (auto* graph : { &ampGraph, &effectsGraph })
        for (auto* node : graph->getNodes())
        {
            auto* p = node->getProcessor();
            // Only the processor's own node types are held to enabled buses and one input and one
            // output channel.
            if (dynamic_cast<VantorAudioProcessorBase*> (p) != nullptr)
            {
                for (auto isInput : { true, false })
                    for (int b = 0; b < p->getBusCount (isInput); ++b)
                        EXPECT_TRUE (p->getBus (isInput, b)->isEnabled()) << p->getName();

                EXPECT_EQ (p->getTotalNumInputChannels(), 1);
                EXPECT_EQ (p->getTotalNumOutputChannels(), 1);
            }
        }
}

TEST_F (GraphBuildTest, RebuildsOnlyWhenTheWholeRateOrTheBlockSizeChanges)
{
    // 44100.7 and 44100.0 share the whole rate 44100, so the second prepare keeps the nodes, while
    // halving the block size replaces them.
    processor.prepareToPlay (44100.7, 512);
    auto* first = processor.getAmpNodes()[0].get();

    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getAmpNodes()[0].get(), first);

    processor.prepareToPlay (44100.0, 256);
    EXPECT_NE (processor.getAmpNodes()[0].get(), first);
}

TEST_F (GraphBuildTest, EveryAmpNodeTakesTheCurrentAmpAtTheBuild)
{
    // This is set before prepare, so the build reads amp 1.
    catalogue.selectedAmp = 1;
    processor.prepareToPlay (48000.0, 256);

    for (auto* node : processor.getAmpNodes())
    {
        auto* vantorNode = dynamic_cast<VantorAudioProcessorBase*> (node->getProcessor());
        ASSERT_NE (vantorNode, nullptr);
        EXPECT_EQ (vantorNode->getSoundSettings(), catalogue.amps[1]);
    }
}
