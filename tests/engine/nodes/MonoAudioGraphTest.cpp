/*
 * Checks the mono audio graph's preparation, rendering and bypass handling with a chain of two
 * affine nodes. Chain adds every node and connection with async updates, so nothing is built until
 * rebuild is called. The tests count each node's preparations and releases, record the thread and
 * rate used, and push one sample through the chain. They show that preparation happens on the
 * thread calling rebuild, that an unchanged rebuild prepares nothing again, that an unprepared,
 * released or disconnected graph renders silence, and that bypassed nodes are skipped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../NodeTestSupport.h"
#include "MessageLoop.h"
#include "engine/nodes/VantorAudioProcessorBase.h"
#include "engine/nodes/VantorMonoAudioGraph.h"

using namespace NodeTestSupport;

namespace
{
    using Graph = juce::AudioProcessorGraph;
    using IO = Graph::AudioGraphIOProcessor;

    // A node that computes x * factor + offset and records its preparations.
    struct AffineNode : VantorAudioProcessorBase
    {
        AffineNode (float f, float o) : VantorAudioProcessorBase (makeAmp()), factor (f), offset (o) {}

        void prepareToPlay (double rate, int) override
        {
            ++preparations;
            preparedRate = rate;
            preparedOn = std::this_thread::get_id();
        }

        void releaseResources() override { ++releases; }

        // Only channel 0 is touched: each sample becomes x * factor + offset.
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (0, i, buffer.getSample (0, i) * factor + offset);
        }

        float factor, offset;
        // Atomic, because the first test prepares on a host thread and reads the counts on the
        // main one.
        std::atomic<int> preparations { 0 }, releases { 0 };
        double preparedRate = 0.0;
        std::thread::id preparedOn;
    };

    // input -> first -> second -> output, with the nodes added second first.
    struct Chain
    {
        Chain()
        {
            // Creating second before first makes creation order differ from signal order, so the
            // result shows which order the graph follows.
            auto secondNode = std::make_unique<AffineNode> (2.0f, 0.0f);
            auto firstNode = std::make_unique<AffineNode> (1.0f, 1.0f);
            second = secondNode.get();
            first = firstNode.get();

            const auto async = Graph::UpdateKind::async;
            input = graph.addNode (std::make_unique<IO> (IO::audioInputNode), {}, async);
            output = graph.addNode (std::make_unique<IO> (IO::audioOutputNode), {}, async);
            secondId = graph.addNode (std::move (secondNode), {}, async)->nodeID;
            firstId = graph.addNode (std::move (firstNode), {}, async)->nodeID;

            // Every node, the I/O nodes included, gets one input, one output, rate and blockSize
            // before any wiring.
            for (auto* n : graph.getNodes())
                n->getProcessor()->setPlayConfigDetails (1, 1, rate, blockSize);

            wire (input->nodeID, firstId);
            wire (firstId, secondId);
            wire (secondId, output->nodeID);
        }

        void wire (Graph::NodeID from, Graph::NodeID to)
        {
            graph.addConnection ({ { from, 0 }, { to, 0 } }, Graph::UpdateKind::async);
        }

        float run (float x)
        {
            // A 4-sample block with x first; only sample 0 is read back.
            auto block = makeBlock ({ x }, 4);
            juce::MidiBuffer midi;
            graph.processBlock (block, midi);
            return block.getSample (0, 0);
        }

        VantorMonoAudioGraph graph;
        Graph::Node::Ptr input, output;
        Graph::NodeID firstId, secondId;
        AffineNode* first = nullptr;
        AffineNode* second = nullptr;
    };
}

TEST (MonoAudioGraph, PreparesItsNodesOnTheThreadThatRebuildsItAndNeverOnTheMessageThread)
{
    Chain chain;
    // This thread both prepares and rebuilds, so the node preparations must happen here.
    std::thread host ([&]
    {
        chain.graph.setPlayConfigDetails (1, 1, 96000.0, blockSize);
        chain.graph.prepareToPlay (96000.0, blockSize);
        chain.graph.rebuild();
    });
    const auto hostId = host.get_id();
    host.join();

    // JUCE's deferred updates from the changes above run now, and must leave
    // the nodes alone.
    MessageLoop::deliverPending();

    for (auto* node : { chain.first, chain.second })
    {
        // Exactly one preparation per node, on the host thread, at 96 kHz.
        EXPECT_EQ (node->preparations.load(), 1);
        EXPECT_EQ (node->preparedOn, hostId);
        EXPECT_EQ (node->preparedRate, 96000.0);
    }

    EXPECT_TRUE (chain.graph.isReadyToRender());
    EXPECT_FLOAT_EQ (chain.run (3.0f), 8.0f);      // (3 + 1) * 2: connection order, not creation order
}

TEST (MonoAudioGraph, PreparesOnlyNewNodesUnlessTheRateOrBlockSizeChanged)
{
    Chain chain;
    chain.graph.prepareToPlay (rate, blockSize);
    chain.graph.rebuild();
    // The second rebuild, with nothing changed, prepares nothing again.
    chain.graph.rebuild();
    EXPECT_EQ (chain.first->preparations.load(), 1);

    // A new rate makes the next rebuild release the node and prepare it again.
    chain.graph.prepareToPlay (48000.0, blockSize);
    chain.graph.rebuild();
    EXPECT_EQ (chain.first->preparations.load(), 2);
    EXPECT_EQ (chain.first->releases.load(), 1);
}

TEST (MonoAudioGraph, RendersSilenceUntilPreparedAndWhenTheChainIsBroken)
{
    Chain chain;
    EXPECT_EQ (chain.run (3.0f), 0.0f);             // never rebuilt

    chain.graph.prepareToPlay (rate, blockSize);
    chain.graph.rebuild();
    EXPECT_FLOAT_EQ (chain.run (3.0f), 8.0f);

    // releaseResources silences the graph until the next rebuild, which restores it without a new
    // prepareToPlay.
    chain.graph.releaseResources();
    EXPECT_EQ (chain.run (3.0f), 0.0f);

    chain.graph.rebuild();
    EXPECT_FLOAT_EQ (chain.run (3.0f), 8.0f);

    // Removing the last link leaves no path to the output, so the graph reports it cannot render
    // and outputs zero.
    chain.graph.removeConnection ({ { chain.secondId, 0 }, { chain.output->nodeID, 0 } }, Graph::UpdateKind::async);
    chain.graph.rebuild();
    EXPECT_FALSE (chain.graph.isReadyToRender());
    EXPECT_EQ (chain.run (3.0f), 0.0f);
}

TEST (MonoAudioGraph, SkipsBypassedNodes)
{
    Chain chain;
    chain.graph.prepareToPlay (rate, blockSize);
    chain.graph.rebuild();

    chain.graph.getNodeForId (chain.firstId)->setBypassed (true);
    // With first bypassed only the doubling remains, 3 * 2 = 6; with both bypassed, 3 passes
    // through.
    EXPECT_FLOAT_EQ (chain.run (3.0f), 6.0f);

    chain.graph.getNodeForId (chain.secondId)->setBypassed (true);
    EXPECT_FLOAT_EQ (chain.run (3.0f), 3.0f);
}
