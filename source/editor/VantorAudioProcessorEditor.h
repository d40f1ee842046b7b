#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/MainComponent.h"

class VantorAudioProcessor;

// The plug-in window: fixed at 1200 x 600 and filled by the main component.
class VantorAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    VantorAudioProcessorEditor (VantorAudioProcessor& processor,
                                juce::AudioProcessorValueTreeState& parameterState);

    // Whether the input-channel switch exists is normally decided from how
    // the program runs; tests choose it.
    VantorAudioProcessorEditor (VantorAudioProcessor& processor,
                                juce::AudioProcessorValueTreeState& parameterState,
                                bool isStandalone);

    ~VantorAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows what the processor changed outside the editor (message thread
    // only): refills the amp and preset lists and repaints the whole window
    // when asked, and repaints the cabinet switch every time, since a preset,
    // an amp or a restored state can each change the cabinet.
    void showProcessorChange (bool refreshLists, bool repaintWindow);

    MainComponent& getMainComponent() noexcept { return mainComponent; }

private:
    VantorAudioProcessor& vantorProcessor;
    MainComponent mainComponent;
    juce::AudioProcessorValueTreeState& parameterState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};
