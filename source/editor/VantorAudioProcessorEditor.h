#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/MainComponent.h"

class VantorAudioProcessor;

// The plug-in window: fixed at 1200 x 600 and filled by the main component.
class VantorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::AsyncUpdater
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

    // Shows what the processor selected outside the editor (amp, preset,
    // cabinet, a restored state): refills the amp and preset lists and
    // repaints the face and every control drawn from the selection. Callable
    // from any thread; off the message thread the update follows there.
    void selectionChanged();

    MainComponent& getMainComponent() noexcept { return mainComponent; }

private:
    void handleAsyncUpdate() override;

    VantorAudioProcessor& vantorProcessor;
    MainComponent mainComponent;
    juce::AudioProcessorValueTreeState& parameterState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};
