/*
 * Builds the lower control row: eight rotary knobs and the fx toggle, each bound to its parameter
 * through an attachment, plus the cabinet selector. All of them sit at fixed pixel positions on
 * the face.
 */
#include "editor/AmpButtonBar.h"

#include "processor/ParameterIds.h"

AmpButtonBar::AmpButtonBar (juce::AudioProcessorValueTreeState& state, VantorAudioProcessor& processor)
    : AmpButtonBarBase (state, processor)
{
    namespace P = ParameterIds;

    setupKnob (inputKnob, P::input, inputAttachment);

    addAndMakeVisible (fxSwitch);
    fxAttachment = std::make_unique<ButtonAttachment> (parameterState, P::fx, fxSwitch);
    // A click must not take the focus: a focused switch would get an outline.
    fxSwitch.setWantsKeyboardFocus (false);

    setupKnob (driveKnob, P::drive, driveAttachment);
    setupKnob (bassKnob, P::bass, bassAttachment);
    setupKnob (middleKnob, P::middle, middleAttachment);
    setupKnob (trebleKnob, P::treble, trebleAttachment);
    setupKnob (presenceKnob, P::presence, presenceAttachment);
    setupKnob (masterKnob, P::master, masterAttachment);
    setupKnob (outputKnob, P::output, outputAttachment);

    cabComponent = std::make_unique<MultiIrComponent> (processor);
    addAndMakeVisible (*cabComponent);
}

AmpButtonBar::~AmpButtonBar() = default;

// Sets rotary drag in either direction with no value box. The attachment then ties the knob to its
// parameter before the knob is shown.
void AmpButtonBar::setupKnob (juce::Slider& knob, const char* parameterId, std::unique_ptr<SliderAttachment>& attachment)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    attachment = std::make_unique<SliderAttachment> (parameterState, parameterId, knob);
    addAndMakeVisible (knob);
}

void AmpButtonBar::paint (juce::Graphics&) {}

void AmpButtonBar::repaintCabinetSwitch()
{
    // cabComponent is made in the constructor, so it is never null here.
    cabComponent->repaint();
}

// Uses fixed coordinates in the face's pixels, not scaled to the component's size. The clip LED
// overlaps the input knob's top-right corner, and the cabinet switch sits between master and
// output.
void AmpButtonBar::resized()
{
    inputKnob.setBounds (196, 46, 60, 60);
    fxSwitch.setBounds (288, 46, 60, 60);
    driveKnob.setBounds (362, 46, 60, 60);
    bassKnob.setBounds (445, 46, 60, 60);
    middleKnob.setBounds (528, 46, 60, 60);
    trebleKnob.setBounds (611, 46, 60, 60);
    presenceKnob.setBounds (694, 46, 60, 60);
    masterKnob.setBounds (777, 46, 60, 60);
    outputKnob.setBounds (943, 46, 60, 60);
    clipLed.setBounds (246, 36, 22, 22);
    cabComponent->setBounds (853, 46, 60, 60);
}
