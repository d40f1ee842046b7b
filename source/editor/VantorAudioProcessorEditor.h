#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class VantorAudioProcessor;

// The plug-in window: fixed at 1200 x 600.
class VantorAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    VantorAudioProcessorEditor (VantorAudioProcessor& processor,
                                juce::AudioProcessorValueTreeState& parameterState);
    ~VantorAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Refills the amp and preset lists after the processor changed them.
    void refreshTopBar();

private:
    VantorAudioProcessor& vantorProcessor;
    juce::AudioProcessorValueTreeState& parameterState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};
