/*
 * Ties each of the ten knobs and four footswitches to its parameter through an attachment, and
 * keeps each pedal's LED in step with its footswitch. Each LED is set once at construction from
 * its footswitch's state, and buttonClicked updates it after that. The layout uses fixed pixels
 * that match the painted board image.
 */
#include "editor/EffectsBar.h"

#include "editor/EditorImageNames.h"
#include "editor/lookandfeel/NamedImage.h"
#include "processor/ParameterIds.h"

EffectsBar::EffectsBar (juce::AudioProcessorValueTreeState& state)
    : parameterState (state)
{
    namespace P = ParameterIds;

    // This is set on the bar, so every knob and footswitch draws with effectsLookAndFeel.
    setLookAndFeel (&effectsLookAndFeel);

    odSwitchAttachment = std::make_unique<ButtonAttachment> (parameterState, P::odOn, odSwitch);
    addAndMakeVisible (odSwitch);
    setupKnob (odDriveKnob, P::odDrive, odDriveAttachment);
    setupKnob (odToneKnob, P::odTone, odToneAttachment);
    setupKnob (odLevelKnob, P::odLevel, odLevelAttachment);

    setupKnob (ngThresholdKnob, P::ngThreshold, ngThresholdAttachment);
    addAndMakeVisible (ngSwitch);
    ngSwitchAttachment = std::make_unique<ButtonAttachment> (parameterState, P::ngOn, ngSwitch);

    addAndMakeVisible (ngLed);
    addAndMakeVisible (odLed);
    ngSwitch.addListener (this);
    odSwitch.addListener (this);
    // The starting state is read from each footswitch after its attachment has given it the
    // parameter's value; later changes arrive through buttonClicked.
    odLed.setOn (odSwitch.getToggleState());
    ngLed.setOn (ngSwitch.getToggleState());

    setupKnob (reverbTimeKnob, P::reverbTime, reverbTimeAttachment);
    setupKnob (reverbToneKnob, P::reverbTone, reverbToneAttachment);
    setupKnob (reverbMixKnob, P::reverbMix, reverbMixAttachment);
    reverbSwitch.addListener (this);
    reverbSwitchAttachment = std::make_unique<ButtonAttachment> (parameterState, P::reverbOn, reverbSwitch);
    addAndMakeVisible (reverbSwitch);
    addAndMakeVisible (reverbLed);
    reverbLed.setOn (reverbSwitch.getToggleState());

    setupKnob (dlyMixKnob, P::delayMix, dlyMixAttachment);
    setupKnob (dlyFbKnob, P::delayFeedback, dlyFbAttachment);
    setupKnob (dlyTimeKnob, P::delayTime, dlyTimeAttachment);
    dlySwitch.addListener (this);
    dlySwitchAttachment = std::make_unique<ButtonAttachment> (parameterState, P::delayOn, dlySwitch);
    addAndMakeVisible (dlySwitch);
    addAndMakeVisible (dlyLed);
    dlyLed.setOn (dlySwitch.getToggleState());
}

EffectsBar::~EffectsBar()
{
    // Detaches the bar from effectsLookAndFeel before that member is destroyed.
    setLookAndFeel (nullptr);
}

void EffectsBar::setupKnob (juce::Slider& knob, const char* parameterId, std::unique_ptr<SliderAttachment>& attachment)
{
    // With no text box, only the knob itself is drawn. The attachment is stored in the caller's
    // member, so it lives as long as the bar does.
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    attachment = std::make_unique<SliderAttachment> (parameterState, parameterId, knob);
    addAndMakeVisible (knob);
}

void EffectsBar::paint (juce::Graphics& g)
{
    // The painted board fills the bar, and the knobs, footswitches and LEDs are laid over it.
    NamedImage::draw (g, EditorImageNames::pedalBoard);
}

void EffectsBar::resized()
{
    // There are four pedal columns at x 32, 160, 290 and 420. Footswitches are 120 by 75 at y 183,
    // knobs 40 by 40 at y 56, and LEDs 22 by 22 at y 129.
    ngSwitch.setBounds (32, 183, 120, 75);
    ngThresholdKnob.setBounds (70, 56, 40, 40);
    ngLed.setBounds (77, 129, 22, 22);

    odSwitch.setBounds (160, 183, 120, 75);
    odDriveKnob.setBounds (160, 56, 40, 40);
    odToneKnob.setBounds (200, 56, 40, 40);
    odLevelKnob.setBounds (238, 56, 40, 40);
    odLed.setBounds (207, 129, 22, 22);

    dlySwitch.setBounds (290, 183, 120, 75);
    dlyTimeKnob.setBounds (290, 56, 40, 40);
    dlyFbKnob.setBounds (330, 56, 40, 40);
    dlyMixKnob.setBounds (368, 56, 40, 40);
    dlyLed.setBounds (338, 129, 22, 22);

    reverbSwitch.setBounds (420, 183, 120, 75);
    reverbTimeKnob.setBounds (420, 56, 40, 40);
    reverbToneKnob.setBounds (460, 56, 40, 40);
    reverbMixKnob.setBounds (500, 56, 40, 40);
    reverbLed.setBounds (470, 129, 22, 22);
}

void EffectsBar::buttonClicked (juce::Button* button)
{
    // The sender is matched by address, so any button other than the four footswitches leaves
    // every LED unchanged.
    if (button == &ngSwitch)
        ngLed.setOn (button->getToggleState());
    else if (button == &odSwitch)
        odLed.setOn (button->getToggleState());
    else if (button == &dlySwitch)
        dlyLed.setOn (button->getToggleState());
    else if (button == &reverbSwitch)
        reverbLed.setOn (button->getToggleState());
}
