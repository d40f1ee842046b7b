#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

#include "engine/nodes/HandedOverConvolution.h"

struct SoundSettings;

/** Base of every node of the processing graphs: one mono input bus (inactive
    until the graph builder enables it), one mono output bus, trivial bodies for
    what JUCE leaves abstract, and the current amp's settings.

    `soundSettings` belongs to the message thread (and to preparation): a node
    copies what its blocks need out of it and hands that over whole (HandOver),
    so the audio thread never reads an amp definition.
*/
class VantorAudioProcessorBase : public juce::AudioProcessor
{
public:
    explicit VantorAudioProcessorBase (std::shared_ptr<SoundSettings> settings);
    ~VantorAudioProcessorBase() override;

    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    /** Hands the node a new amp definition (message thread). Overrides store the
        pointer first, then hand their own values to the audio thread. */
    virtual void setSoundSettings (std::shared_ptr<SoundSettings> newSettings);

    /** Forgets what the node has processed (filter histories, envelopes,
        convolution tails) and keeps its settings, so that a chain that went
        wrong can start afresh. Audio thread; allocates nothing. */
    virtual void clearHistories() { reset(); }

    const std::shared_ptr<SoundSettings>& getSoundSettings() const noexcept { return soundSettings; }

    /** Orders a load of the named response into the convolution, then a reset.
        A "memory:" name is looked up among the embedded resources and loaded with
        the amp's equaliser size limit; any other name is a WAV file, loaded whole.
        A name that gives no readable WAV response loads nothing. */
    void loadIrInto (juce::String name, HandedOverConvolution& convolution);

protected:
    std::shared_ptr<SoundSettings> soundSettings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorBase)
};
