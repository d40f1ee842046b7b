#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/AmpButtonBar.h"
#include "editor/AmpTopBar.h"
#include "editor/EffectsBar.h"
#include "editor/lookandfeel/AmpLookAndFeel.h"
#include "editor/lookandfeel/LeftRightSwitchLookAndFeel.h"

class VantorAudioProcessor;

// The window's content: the current amp's face as background, the knob row,
// the top bar, the pedal board (hidden at start), the version label and, in
// the standalone program only, the input-channel switch.
class MainComponent : public juce::Component,
                      public juce::Button::Listener
{
public:
    // `isStandalone` says whether the input switch exists; the program
    // decides it from how it runs, tests pass it.
    MainComponent (juce::AudioProcessorValueTreeState& parameterState, VantorAudioProcessor* processor,
                   bool isStandalone = juce::JUCEApplicationBase::isStandaloneApp());
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Refills the top bar's amp list, then its preset list.
    void refreshTopBar();

    // After the processor changed the selection: refills the lists and
    // repaints the face with every control on it when asked; the cabinet
    // switch is repainted every time.
    void showProcessorChange (bool refreshLists, bool repaintWindow);

    // Shows the pedal board when hidden, hides it when shown.
    void togglePedalboard();

    bool isStandalone() const noexcept { return standalone; }

    static constexpr const char* versionText = "1.0.2";

private:
    const bool standalone;

    juce::AudioProcessorValueTreeState& parameterState;
    AmpButtonBar buttonBar;
    VantorAudioProcessor* processor;
    AmpLookAndFeel ampLookAndFeel;
    LeftRightSwitchLookAndFeel leftRightSwitchLookAndFeel;
    EffectsBar effectsBar;
    std::unique_ptr<AmpTopBar> topBar;
    juce::ToggleButton inputSwitch;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> inputSwitchAttachment;
    juce::Label versionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
