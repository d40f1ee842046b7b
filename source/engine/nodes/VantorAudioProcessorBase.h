#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

struct SoundSettings;

// Base of every node of the processing graphs: one mono input bus (inactive
// until the graph builder enables it), one mono output bus, trivial bodies for
// what JUCE leaves abstract, and the current amp's settings.
class VantorAudioProcessorBase : public juce::AudioProcessor
{
public:
    explicit VantorAudioProcessorBase (std::shared_ptr<SoundSettings> settings)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::mono(), false)
                                    .withOutput ("Output", juce::AudioChannelSet::mono(), true)),
          soundSettings (std::move (settings))
    {
    }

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

    // Hands the node a new amp definition (message thread).
    virtual void setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
    {
        soundSettings = std::move (newSettings);
    }

protected:
    std::shared_ptr<SoundSettings> soundSettings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorBase)
};
