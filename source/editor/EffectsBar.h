#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/OnOffLed.h"
#include "editor/lookandfeel/EffectsLookAndFeel.h"

// The pedal board: the painted noise gate, overdrive, delay and reverb with
// their knobs, an invisible footswitch over each painted one and an LED per
// pedal that follows its footswitch. Each attachment follows its control,
// so it is destroyed first.
class EffectsBar : public juce::Component,
                   public juce::Button::Listener
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    explicit EffectsBar (juce::AudioProcessorValueTreeState& parameterState);
    ~EffectsBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // A footswitch's LED takes the footswitch's state, whether the user
    // clicked it or its parameter changed elsewhere.
    void buttonClicked (juce::Button*) override;

private:
    void setupKnob (juce::Slider& knob, const char* parameterId, std::unique_ptr<SliderAttachment>& attachment);

    juce::Slider odDriveKnob;
    std::unique_ptr<SliderAttachment> odDriveAttachment;
    juce::Slider odToneKnob;
    std::unique_ptr<SliderAttachment> odToneAttachment;
    juce::Slider odLevelKnob;
    std::unique_ptr<SliderAttachment> odLevelAttachment;
    juce::ToggleButton odSwitch;
    std::unique_ptr<ButtonAttachment> odSwitchAttachment;
    juce::Slider ngThresholdKnob;
    std::unique_ptr<SliderAttachment> ngThresholdAttachment;
    juce::ToggleButton ngSwitch;
    std::unique_ptr<ButtonAttachment> ngSwitchAttachment;
    OnOffLed ngLed;
    OnOffLed odLed;
    OnOffLed reverbLed;
    OnOffLed dlyLed;
    juce::ToggleButton reverbSwitch;
    std::unique_ptr<ButtonAttachment> reverbSwitchAttachment;
    juce::Slider reverbTimeKnob;
    std::unique_ptr<SliderAttachment> reverbTimeAttachment;
    juce::Slider reverbToneKnob;
    std::unique_ptr<SliderAttachment> reverbToneAttachment;
    juce::Slider reverbMixKnob;
    std::unique_ptr<SliderAttachment> reverbMixAttachment;
    juce::ToggleButton dlySwitch;
    std::unique_ptr<ButtonAttachment> dlySwitchAttachment;
    juce::Slider dlyTimeKnob;
    std::unique_ptr<SliderAttachment> dlyTimeAttachment;
    juce::Slider dlyFbKnob;
    std::unique_ptr<SliderAttachment> dlyFbAttachment;
    juce::Slider dlyMixKnob;
    std::unique_ptr<SliderAttachment> dlyMixAttachment;

    juce::AudioProcessorValueTreeState& parameterState;
    EffectsLookAndFeel effectsLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsBar)
};
