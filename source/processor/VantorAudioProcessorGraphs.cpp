/*
 * Builds, wires and prepares the two mono graphs and readies the reverb and delay. prepareToPlay
 * holds the change lock. It rebuilds both graphs only when the whole-number sample rate or the
 * block size has changed. Each build clears its graph, adds audio and MIDI IO nodes and the
 * processing nodes, and sets every processing node to one in, one out. It then connects the nodes
 * in series and enables their buses. The effects graph runs gate then overdrive; the amp graph
 * chain is fixed in connectAmpGraph. The reverb and delay are prepared again on every call that
 * has an input channel.
 */
#include "processor/VantorAudioProcessor.h"

#include "engine/nodes/AmpProcessor.h"
#include "engine/nodes/EffectsNGProcessor.h"
#include "engine/nodes/EffectsODProcessor.h"
#include "engine/nodes/GainProcessor.h"
#include "engine/nodes/IRProcessor.h"
#include "engine/nodes/ImpulseResponseEq.h"
#include "processor/ParameterIds.h"

namespace
{
    using Graph = juce::AudioProcessorGraph;
    using IO = Graph::AudioGraphIOProcessor;

    // The graphs prepare their nodes themselves, on this thread, when asked
    // to rebuild (VantorMonoAudioGraph); JUCE's own deferred update has nothing
    // to do for them.
    constexpr auto deferred = Graph::UpdateKind::async;

    // Joins channel 0 to channel 0; every node in both graphs is mono.
    void connect (Graph& graph, const Graph::Node::Ptr& from, const Graph::Node::Ptr& to)
    {
        graph.addConnection ({ { from->nodeID, 0 }, { to->nodeID, 0 } }, deferred);
    }

    void removeAllConnections (Graph& graph)
    {
        for (const auto& connection : graph.getConnections())
            graph.removeConnection (connection, deferred);
    }

    void enableAllBusesOfEveryNode (Graph& graph)
    {
        for (auto* node : graph.getNodes())
            node->getProcessor()->enableAllBuses();
    }

    // Gives null for a null node, or for one whose processor is not a VantorAudioProcessorBase, so
    // callers can skip such nodes.
    VantorAudioProcessorBase* asVantorNode (Graph::Node* node)
    {
        return node != nullptr ? dynamic_cast<VantorAudioProcessorBase*> (node->getProcessor()) : nullptr;
    }
}

//==============================================================================
void VantorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Hosts prepare from threads of their choosing, while the editor may be
    // changing amp, preset or cabinet on the message thread: the nodes are
    // built, handed their amp and prepared here, in one piece, so the first
    // block after this call runs through finished graphs.
    const juce::ScopedLock lock (changeLock);

    // Stored first, so that getSampleRate and getBlockSize return the new values when the build
    // steps pass them to each node.
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);

    // The rate is compared as an int, so a change from 44100.0 to 44100.4 both gives 44100 and
    // triggers no rebuild.
    const auto rate = (int) sampleRate;

    if (rate != lastSampleRate || samplesPerBlock != lastBlockSize)
    {
        lastSampleRate = rate;
        lastBlockSize = samplesPerBlock;

        // Returns before building anything and before the reverb and delay are prepared.
        if (getTotalNumInputChannels() < 1)
            return;

        // One in and one out, since processBlock hands the graphs a single-channel view.
        effectsGraph->setPlayConfigDetails (1, 1, sampleRate, samplesPerBlock);
        ampGraph->setPlayConfigDetails (1, 1, sampleRate, samplesPerBlock);
        effectsGraph->prepareToPlay (sampleRate, samplesPerBlock);
        ampGraph->prepareToPlay (sampleRate, samplesPerBlock);

        buildEffectsGraph();
        buildAmpGraph();

        // After the whole chain exists, each amp node is handed the current amp, or the shared
        // defaults when there is none.
        for (auto* node : ampNodes)
            if (auto* vantorNode = asVantorNode (node))
                vantorNode->setSoundSettings (ampForNewNodes());

        // rebuild prepares the newly added nodes here, on this thread and under the lock.
        effectsGraph->rebuild();
        ampGraph->rebuild();
    }

    prepareReverb (sampleRate);
    prepareDelay (sampleRate, samplesPerBlock);
}

void VantorAudioProcessor::releaseResources() {}

bool VantorAudioProcessor::graphsAreBuilt() const noexcept
{
    // processBlock only touches noiseGateNode, overdriveNode and cabIrNode once this is true. That
    // needs the amp node and both effect nodes, gate and overdrive.
    return ampNode != nullptr && effectsNodes.size() == 2;
}

std::shared_ptr<SoundSettings> VantorAudioProcessor::ampForNewNodes() const
{
    // Without any amp the nodes run on the record defaults rather than not at all.
    if (auto amp = ampCatalogue.getCurrentAmp())
        return amp;

    // A single default SoundSettings, created on first use, is shared by every node built while no
    // amp is current.
    static const auto defaults = std::make_shared<SoundSettings>();
    return defaults;
}

//==============================================================================
void VantorAudioProcessor::buildEffectsGraph()
{
    auto& graph = *effectsGraph;
    // The member list is emptied along with the graph, so graphsAreBuilt stays false until both
    // effect nodes are back.
    graph.clear (deferred);
    effectsNodes.clear();
    effectsNodes.minimiseStorageOverheads();

    effectsInputNode = graph.addNode (std::make_unique<IO> (IO::audioInputNode), {}, deferred);
    effectsOutputNode = graph.addNode (std::make_unique<IO> (IO::audioOutputNode), {}, deferred);
    effectsMidiInputNode = graph.addNode (std::make_unique<IO> (IO::midiInputNode), {}, deferred);
    effectsMidiOutputNode = graph.addNode (std::make_unique<IO> (IO::midiOutputNode), {}, deferred);

    auto gate = std::make_unique<EffectsNGProcessor> (ampForNewNodes());
    // The constructor caches no pointer for the gate's and overdrive's knobs, so they are fetched
    // here by ID.
    gate->thresholdParameter = parameterState.getRawParameterValue (ParameterIds::ngThreshold);
    noiseGateNode = graph.addNode (std::move (gate), {}, deferred);
    effectsNodes.add (noiseGateNode);

    auto overdrive = std::make_unique<EffectsODProcessor> (ampForNewNodes());
    overdrive->driveParameter = parameterState.getRawParameterValue (ParameterIds::odDrive);
    overdrive->toneParameter = parameterState.getRawParameterValue (ParameterIds::odTone);
    overdrive->levelParameter = parameterState.getRawParameterValue (ParameterIds::odLevel);
    overdriveNode = graph.addNode (std::move (overdrive), {}, deferred);
    effectsNodes.add (overdriveNode);

    // Uses the rate and block size recorded at the top of prepareToPlay.
    for (auto* node : effectsNodes)
        node->getProcessor()->setPlayConfigDetails (1, 1, getSampleRate(), getBlockSize());

    connectEffectsGraph();
    enableAllBusesOfEveryNode (graph);
}

void VantorAudioProcessor::connectEffectsGraph()
{
    auto& graph = *effectsGraph;
    removeAllConnections (graph);
    // The effects signal runs input, noise gate, overdrive, output.
    connect (graph, effectsInputNode, noiseGateNode);
    connect (graph, noiseGateNode, overdriveNode);
    connect (graph, overdriveNode, effectsOutputNode);
}

//==============================================================================
void VantorAudioProcessor::buildAmpGraph()
{
    auto& graph = *ampGraph;
    graph.clear (deferred);
    // Emptied with the graph, so prepareToPlay's loop and getAmpNodes see only the nodes built
    // below.
    ampNodes.clear();
    ampNodes.minimiseStorageOverheads();

    ampInputNode = graph.addNode (std::make_unique<IO> (IO::audioInputNode), {}, deferred);
    ampOutputNode = graph.addNode (std::make_unique<IO> (IO::audioOutputNode), {}, deferred);
    ampMidiInputNode = graph.addNode (std::make_unique<IO> (IO::midiInputNode), {}, deferred);
    ampMidiOutputNode = graph.addNode (std::make_unique<IO> (IO::midiOutputNode), {}, deferred);

    // The drive knob feeds both this input gain and the amp node below.
    auto inputGain = GainProcessor::create (ampForNewNodes(), 2);
    inputGain->gainParameter = driveParameter;
    inputGainNode = graph.addNode (std::move (inputGain), {}, deferred);
    ampNodes.add (inputGainNode);

    auto amp = std::make_unique<AmpProcessor> (ampForNewNodes());
    amp->masterParameter = masterParameter;
    amp->driveParameter = driveParameter;
    ampNode = graph.addNode (std::move (amp), {}, deferred);
    ampNodes.add (ampNode);

    // All four band EQs get gain 6.5, with bands 0 to 3 taken in bass, middle, treble, presence
    // order.
    addEqNode (bassEqNode, bassParameter, 6.5f, 0);
    addEqNode (middleEqNode, middleParameter, 6.5f, 1);
    addEqNode (trebleEqNode, trebleParameter, 6.5f, 2);
    addEqNode (presenceEqNode, presenceParameter, 6.5f, 3);

    auto ampIr = AmpIr::create (ampForNewNodes());
    // The amp IR is loaded, and the cabinet IR below is selected, before its node joins the graph.
    ampIr->loadIr();
    ampIrNode = graph.addNode (std::move (ampIr), {}, deferred);
    ampNodes.add (ampIrNode);

    addPreAndPostAmpEqNode (preAndPostAmpEqNode, masterParameter, 0.0f);

    // The cabinet also gets the catalogue's cabIrSettings. processBlock reads their cabIrOn flag
    // on every block to bypass this node.
    auto cabinet = CabSimIr::create (ampForNewNodes(), ampCatalogue.cabIrSettings);
    cabinet->selectCabinetIr();
    cabIrNode = graph.addNode (std::move (cabinet), {}, deferred);
    ampNodes.add (cabIrNode);

    auto outputGain = GainProcessor::create (ampForNewNodes(), 1);
    outputGain->gainParameter = outputParameter;
    outputGainNode = graph.addNode (std::move (outputGain), {}, deferred);
    ampNodes.add (outputGainNode);

    // Each amp node is set to one in, one out at the rate and block size recorded in
    // prepareToPlay.
    for (auto* node : ampNodes)
        prepareAmpNode (node);

    connectAmpGraph();
    connectAmpMidi();
    enableAllBusesOfEveryNode (graph);
}

void VantorAudioProcessor::connectAmpGraph()
{
    auto& graph = *ampGraph;
    removeAllConnections (graph);

    // Signal order differs from build order. The pre and post amp EQ and the amp IR follow the amp
    // directly, ahead of the four band EQs, while ampNodes keeps the order of creation.
    const Node::Ptr chain[] = { ampInputNode, inputGainNode, ampNode, preAndPostAmpEqNode, ampIrNode,
                                bassEqNode, middleEqNode, trebleEqNode, presenceEqNode,
                                cabIrNode, outputGainNode, ampOutputNode };

    // Starting at 1 links each entry to the one before it: twelve entries make eleven connections,
    // from input to output.
    for (size_t i = 1; i < std::size (chain); ++i)
        connect (graph, chain[i - 1], chain[i]);
}

void VantorAudioProcessor::connectAmpMidi()
{
    // MIDI passes straight from the amp graph's MIDI input to its MIDI output; the effects graph
    // gets no MIDI connection.
    ampGraph->addConnection ({ { ampMidiInputNode->nodeID, Graph::midiChannelIndex },
                               { ampMidiOutputNode->nodeID, Graph::midiChannelIndex } },
                             deferred);
}

void VantorAudioProcessor::prepareAmpNode (Node::Ptr node)
{
    node->getProcessor()->setPlayConfigDetails (1, 1, getSampleRate(), getBlockSize());
}

void VantorAudioProcessor::addEqNode (Node::Ptr& member, std::atomic<float>* parameter, float gain, int band)
{
    auto eq = EQWithIR::create (ampForNewNodes(), gain, band);
    eq->bandParameter = parameter;
    member = ampGraph->addNode (std::move (eq), {}, deferred);
    ampNodes.add (member);
}

void VantorAudioProcessor::addPreAndPostAmpEqNode (Node::Ptr& member, std::atomic<float>* parameter, float gainOffset)
{
    auto eq = Torva800PreAndPostAmpEq::create (ampForNewNodes(), 1, gainOffset);
    eq->masterParameter = parameter;
    member = ampGraph->addNode (std::move (eq), {}, deferred);
    ampNodes.add (member);
}

//==============================================================================
void VantorAudioProcessor::prepareReverb (double sampleRate)
{
    // Runs on every prepare, even without a rebuild: the reverb's tail is cleared, it takes the
    // new rate, and width goes back to full.
    reverb.reset();
    reverb.setSampleRate (sampleRate);
    reverbParameters.width = 1.0f;
}

void VantorAudioProcessor::prepareDelay (double sampleRate, int samplesPerBlock)
{
    // The delay is prepared on every call, with the host's block size rather than the size stored
    // for the graphs.
    delay.prepare (sampleRate, samplesPerBlock);
}
