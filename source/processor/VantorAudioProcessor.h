#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "processor/AmpCatalogue.h"
#include "processor/ISoundSettingsChanged.h"
#include "processor/meter/LevelMeterSource.h"
#include "engine/nodes/VantorMonoAudioGraph.h"
#include "engine/effects/LoFiDelay.h"

// The plug-in's processor: owns the parameters, the amp catalogue, the two
// processing graphs, the input meter, the reverb and the delay.
class VantorAudioProcessor : public juce::AudioProcessor,
                             public ISoundSettingsChanged,
                             private juce::AsyncUpdater
{
public:
    using Node = juce::AudioProcessorGraph::Node;

    VantorAudioProcessor();
    ~VantorAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // ISoundSettingsChanged
    void ampChanged (bool keepParameters) override;
    void presetChanged() override;
    std::shared_ptr<SoundSettings> getCurrentAmp() override;

    //==============================================================================
    AmpCatalogue& getAmpCatalogue() noexcept { return ampCatalogue; }
    FFAU::LevelMeterSource* getInputMeterSource() noexcept { return &inputMeter; }
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameterState; }

    // The graphs, their nodes in creation order, the delay and the reverb's
    // settings, for inspection.
    VantorMonoAudioGraph& getEffectsGraph() noexcept { return *effectsGraph; }
    VantorMonoAudioGraph& getAmpGraph() noexcept { return *ampGraph; }
    const juce::ReferenceCountedArray<Node>& getAmpNodes() const noexcept { return ampNodes; }
    const juce::ReferenceCountedArray<Node>& getEffectsNodes() const noexcept { return effectsNodes; }
    const LoFiDelay& getDelay() const noexcept { return delay; }
    const juce::Reverb::Parameters& getReverbParameters() const noexcept { return reverbParameters; }

    // Saving and deleting write the current amp's user-preset file, which
    // other instances share; a failure to write it says why.
    juce::Result saveCurrentPreset (const juce::String& name);
    void reloadCabIr();
    void selectAmp (int index);
    void selectPreset (int index);
    juce::Result deleteCurrentPreset();

    // Lists the current amp's user presets as its file holds them now.
    void reloadUserPresets();

    /** Serialises the work on the graphs' nodes and on the amp, preset and
        cabinet selection: prepareToPlay, the change operations and the state
        calls each take it, since hosts and the editor call them from different
        threads. Whoever writes the selection and then calls a change operation
        holds it across both. The audio thread never takes it. */
    juce::CriticalSection& getChangeLock() noexcept { return changeLock; }

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    static constexpr const char* stateType = "VantorV100";

private:
    //==============================================================================
    void buildEffectsGraph();
    void connectEffectsGraph();
    void buildAmpGraph();
    void connectAmpGraph();
    void prepareAmpNode (Node::Ptr node);
    void addEqNode (Node::Ptr& member, std::atomic<float>* parameter, float gain, int band);
    void addPreAndPostAmpEqNode (Node::Ptr& member, std::atomic<float>* parameter, float gainOffset);
    void connectAmpMidi();
    void prepareReverb (double sampleRate);
    void prepareDelay (double sampleRate, int samplesPerBlock);

    void applyInputLevel (juce::AudioBuffer<float>& channel);
    void applyDelay (juce::AudioBuffer<float>& channel);
    void applyReverb (juce::AudioBuffer<float>& buffer);
    void recoverFromBadBlock (juce::AudioBuffer<float>& buffer) noexcept;

    bool graphsAreBuilt() const noexcept;
    std::shared_ptr<SoundSettings> ampForNewNodes() const;

    // The editor lives on the message thread: from any other thread its
    // update is posted there.
    void updateEditor (bool refreshLists, bool repaint);
    void applyEditorUpdate (bool refreshLists, bool repaint);
    void handleAsyncUpdate() override;

    //==============================================================================
    std::unique_ptr<VantorMonoAudioGraph> effectsGraph;
    std::unique_ptr<VantorMonoAudioGraph> ampGraph;

    juce::AudioProcessorValueTreeState parameterState;

    std::atomic<float>* inputParameter = nullptr;
    std::atomic<float>* fxParameter = nullptr;
    std::atomic<float>* driveParameter = nullptr;
    std::atomic<float>* bassParameter = nullptr;
    std::atomic<float>* middleParameter = nullptr;
    std::atomic<float>* trebleParameter = nullptr;
    std::atomic<float>* presenceParameter = nullptr;
    std::atomic<float>* masterParameter = nullptr;
    std::atomic<float>* outputParameter = nullptr;
    std::atomic<float>* odOnParameter = nullptr;
    std::atomic<float>* ngOnParameter = nullptr;
    std::atomic<float>* inputSwitchParameter = nullptr;
    std::atomic<float>* reverbOnParameter = nullptr;
    std::atomic<float>* reverbTimeParameter = nullptr;
    std::atomic<float>* reverbToneParameter = nullptr;
    std::atomic<float>* reverbMixParameter = nullptr;
    std::atomic<float>* delayOnParameter = nullptr;
    std::atomic<float>* delayTimeParameter = nullptr;
    std::atomic<float>* delayFeedbackParameter = nullptr;
    std::atomic<float>* delayMixParameter = nullptr;

    Node::Ptr effectsInputNode, effectsOutputNode, effectsMidiInputNode, effectsMidiOutputNode;
    Node::Ptr overdriveNode, noiseGateNode;
    Node::Ptr ampInputNode, ampOutputNode, ampMidiInputNode, ampMidiOutputNode;
    Node::Ptr inputGainNode, ampNode, preAndPostAmpEqNode;
    Node::Ptr bassEqNode, middleEqNode, trebleEqNode, presenceEqNode;
    Node::Ptr ampIrNode, cabIrNode, outputGainNode;

    juce::ReferenceCountedArray<Node> ampNodes;
    juce::ReferenceCountedArray<Node> effectsNodes;

    AmpCatalogue ampCatalogue;

    FFAU::LevelMeterSource inputMeter;

    juce::Reverb reverb;
    juce::Reverb::Parameters reverbParameters;

    LoFiDelay delay;

    int lastSampleRate = 0;
    int lastBlockSize = 0;

    juce::CriticalSection changeLock;
    std::atomic<bool> pendingListsRefresh { false }, pendingRepaint { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessor)
};
