#include "editor/AmpButtonBarBase.h"

#include "processor/VantorAudioProcessor.h"

AmpButtonBarBase::AmpButtonBarBase (juce::AudioProcessorValueTreeState& state, VantorAudioProcessor& processor)
    : parameterState (state)
{
    clipLed.meterSource = processor.getInputMeterSource();

    // A child from the start, but only the LED itself decides when it shows.
    addAndMakeVisible (clipLed);
    clipLed.setVisible (false);
}

void AmpButtonBarBase::resized() {}
