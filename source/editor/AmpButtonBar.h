#pragma once

#include "editor/AmpButtonBarBase.h"
#include "editor/MultiIrComponent.h"

// The amplifier's controls over the lower part of the face: input, the fx
// switch, drive to master, the cabinet switch and output. Each attachment
// follows its control, so it is destroyed first.
class AmpButtonBar : public AmpButtonBarBase
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    AmpButtonBar (juce::AudioProcessorValueTreeState& parameterState, VantorAudioProcessor& processor);
    ~AmpButtonBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The switch shows the processor's cabinet selection, which changes also
    // outside its own menu.
    void repaintCabinetSwitch();

private:
    void setupKnob (juce::Slider& knob, const char* parameterId, std::unique_ptr<SliderAttachment>& attachment);

    juce::Slider inputKnob;
    std::unique_ptr<SliderAttachment> inputAttachment;
    juce::ToggleButton fxSwitch;
    std::unique_ptr<ButtonAttachment> fxAttachment;
    juce::Slider driveKnob;
    std::unique_ptr<SliderAttachment> driveAttachment;
    juce::Slider bassKnob;
    std::unique_ptr<SliderAttachment> bassAttachment;
    juce::Slider middleKnob;
    std::unique_ptr<SliderAttachment> middleAttachment;
    juce::Slider trebleKnob;
    std::unique_ptr<SliderAttachment> trebleAttachment;
    juce::Slider presenceKnob;
    std::unique_ptr<SliderAttachment> presenceAttachment;
    juce::Slider masterKnob;
    std::unique_ptr<SliderAttachment> masterAttachment;
    juce::Slider outputKnob;
    std::unique_ptr<SliderAttachment> outputAttachment;
    std::unique_ptr<MultiIrComponent> cabComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpButtonBar)
};
