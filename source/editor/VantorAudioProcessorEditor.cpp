#include "editor/VantorAudioProcessorEditor.h"

#include "processor/VantorAudioProcessor.h"

VantorAudioProcessorEditor::VantorAudioProcessorEditor (VantorAudioProcessor& p,
                                                        juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (p),
      vantorProcessor (p),
      parameterState (state)
{
    setSize (1200, 600);
}

VantorAudioProcessorEditor::~VantorAudioProcessorEditor() = default;

void VantorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

void VantorAudioProcessorEditor::resized() {}

void VantorAudioProcessorEditor::refreshTopBar() {}
