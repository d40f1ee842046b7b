/*
 * Keeps JUCE's graph only as the store of nodes and connections, while it prepares the nodes and
 * walks the single chain itself. prepareToPlay only records the rate and block size. rebuild
 * prepares new nodes with them and follows channel-0 connections from the audio input to the audio
 * output into renderOrder, which processBlock runs in place. preparedNodes and preparedWith record
 * what was prepared and at which settings, so only newcomers are prepared unless the settings
 * changed. readyToRender stays false from a release, or the start of a rebuild, until a complete
 * chain is found.
 */
#include "engine/nodes/VantorMonoAudioGraph.h"

#include "engine/nodes/VantorAudioProcessorBase.h"

void VantorMonoAudioGraph::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // JUCE's own prepareToPlay is left out on purpose: it would hand the nodes
    // to the message thread for preparation.
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
}

void VantorMonoAudioGraph::releaseResources()
{
    // Rendering stops before any node is released.
    readyToRender = false;

    // Only nodes this graph prepared are released; nodes added since the last rebuild never were
    // prepared.
    for (auto* node : getNodes())
        if (preparedNodes.count (node->nodeID) != 0)
            node->getProcessor()->releaseResources();

    preparedNodes.clear();
}

void VantorMonoAudioGraph::rebuild()
{
    readyToRender = false;
    prepareNewNodes();
    orderNodes();
}

void VantorMonoAudioGraph::prepareNewNodes()
{
    const Settings settings { getSampleRate(), getBlockSize() };

    // A change of rate or block size releases every node and empties preparedNodes, so every node
    // is prepared anew below.
    if (settings != preparedWith)
    {
        releaseResources();
        preparedWith = settings;
    }

    // Without a rate nothing is prepared; preparedNodes stays empty, and orderNodes then refuses
    // to render.
    if (settings.sampleRate <= 0.0 || settings.blockSize <= 0)
        return;

    std::set<NodeID> nowPrepared;

    for (auto* node : getNodes())
    {
        // nowPrepared lists only current nodes, so a removed node drops out of preparedNodes.
        nowPrepared.insert (node->nodeID);

        if (preparedNodes.count (node->nodeID) != 0)
            continue;

        auto* processor = node->getProcessor();
        // Each new node gets single precision and the rate and block size before its
        // prepareToPlay, because the chain runs in float only.
        processor->setProcessingPrecision (singlePrecision);
        processor->setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
        processor->prepareToPlay (settings.sampleRate, settings.blockSize);
    }

    preparedNodes = std::move (nowPrepared);
}

VantorMonoAudioGraph::Node* VantorMonoAudioGraph::findNode (AudioGraphIOProcessor::IODeviceType type) const
{
    for (auto* node : getNodes())
        if (auto* io = dynamic_cast<AudioGraphIOProcessor*> (node->getProcessor()))
            if (io->getType() == type)
                return node;

    return nullptr;
}

void VantorMonoAudioGraph::orderNodes()
{
    renderOrder.clear();

    const auto* input = findNode (AudioGraphIOProcessor::audioInputNode);
    const auto* output = findNode (AudioGraphIOProcessor::audioOutputNode);

    if (input == nullptr || output == nullptr || preparedNodes.empty())
        return;

    const auto connections = getConnections();

    // Follows the first connection from channel 0 of a node into channel 0 of another node; a
    // default NodeID means there is none.
    auto nextAfter = [&connections] (NodeID from) -> NodeID
    {
        for (const auto& c : connections)
            if (c.source.nodeID == from && c.source.channelIndex == 0 && c.destination.channelIndex == 0)
                return c.destination.nodeID;

        return {};
    };

    // A chain visits each node once; anything longer is a loop.
    auto id = nextAfter (input->nodeID);

    // For input→A→B→output, step 0 adds A, step 1 adds B, and the loop stops at the output.
    // Needing as many steps as the graph has nodes means a cycle.
    for (int steps = 0; id != NodeID() && id != output->nodeID; ++steps)
    {
        auto* node = getNodeForId (id);

        if (node == nullptr || steps >= getNumNodes())
        {
            renderOrder.clear();
            return;
        }

        renderOrder.emplace_back (node);
        id = nextAfter (id);
    }

    // A chain that stops at a node with no onward connection leaves the graph silent.
    if (id != output->nodeID)
    {
        renderOrder.clear();
        return;
    }

    const auto* midiIn = findNode (AudioGraphIOProcessor::midiInputNode);
    const auto* midiOut = findNode (AudioGraphIOProcessor::midiOutputNode);
    // MIDI passes only when the MIDI input is connected directly to the MIDI output.
    passesMidi = midiIn != nullptr && midiOut != nullptr
              && isConnected ({ { midiIn->nodeID, midiChannelIndex }, { midiOut->nodeID, midiChannelIndex } });

    readyToRender = true;
}

void VantorMonoAudioGraph::clearHistories()
{
    for (const auto& node : renderOrder)
    {
        // Nodes that are not Vantor nodes get JUCE's reset instead.
        if (auto* vantorNode = dynamic_cast<VantorAudioProcessorBase*> (node->getProcessor()))
            vantorNode->clearHistories();
        else
            node->getProcessor()->reset();
    }
}

void VantorMonoAudioGraph::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    if (! readyToRender)
    {
        // While no chain is ready the block comes out silent rather than carrying the unprocessed
        // input.
        audio.clear();
        midi.clear();
        return;
    }

    // A bypassed node is skipped, so the buffer reaches the next node unchanged.
    for (const auto& node : renderOrder)
        if (! node->isBypassed())
            node->getProcessor()->processBlock (audio, midi);

    // Without a MIDI path, incoming MIDI is dropped so it does not reach the host's output.
    if (! passesMidi)
        midi.clear();
}

void VantorMonoAudioGraph::processBlock (juce::AudioBuffer<double>& audio, juce::MidiBuffer& midi)
{
    // The chain runs in single precision only.
    audio.clear();
    midi.clear();
}
