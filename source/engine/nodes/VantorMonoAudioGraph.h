#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <set>
#include <vector>

/** A processor graph holding one mono chain, prepared and run on the caller's
    own thread.

    JUCE's graph prepares its nodes and builds its render sequence only on the
    message thread: asked from any other thread it defers that work to the
    message thread's next turn, where it meets whatever the asking thread is
    still doing to the nodes, and until then it renders silence (offline, it
    waits for the message thread). Hosts prepare plug-ins from threads of their
    own choosing, so this graph keeps JUCE's graph only as the holder of its
    nodes and connections. Whoever builds or changes it calls `rebuild`, which
    orders the nodes by their connections and prepares the new ones there and
    then; `processBlock` runs that order in place. JUCE's machinery is never
    given a rate, so its deferred updates find nothing to prepare and never
    touch a node.

    Nodes are 1-in/1-out processors on channel 0; a bypassed node is skipped,
    which passes its channel unchanged.
*/
class VantorMonoAudioGraph : public juce::AudioProcessorGraph
{
public:
    VantorMonoAudioGraph() = default;

    /** Takes the rate and block size the next `rebuild` prepares the nodes with. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    /** Releases every node; the graph renders silence until the next `rebuild`. */
    void releaseResources() override;

    /** After a change of nodes or connections, with no block running: orders
        the nodes from the audio input to the audio output and prepares those
        not yet prepared at the current rate and block size (all of them when
        those changed). */
    void rebuild();

    /** Runs the chain in place on channel 0. Before a rebuild, or when no
        chain joins the input to the output, the block comes out silent. */
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    /** Makes every node of the chain forget what it has processed, keeping its
        settings (audio thread, between blocks). */
    void clearHistories();

    /** The nodes between the audio input and the audio output, in signal order. */
    const std::vector<Node::Ptr>& getRenderOrder() const noexcept   { return renderOrder; }

    bool isReadyToRender() const noexcept                           { return readyToRender; }

private:
    struct Settings
    {
        double sampleRate = 0.0;
        int blockSize = 0;

        bool operator!= (const Settings& other) const noexcept
        {
            return sampleRate != other.sampleRate || blockSize != other.blockSize;
        }
    };

    void prepareNewNodes();
    void orderNodes();
    Node* findNode (AudioGraphIOProcessor::IODeviceType type) const;

    std::vector<Node::Ptr> renderOrder;
    std::set<NodeID> preparedNodes;
    Settings preparedWith;
    bool readyToRender = false;
    bool passesMidi = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorMonoAudioGraph)
};
