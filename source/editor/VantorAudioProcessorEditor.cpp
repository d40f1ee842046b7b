/*
 * Hosts the main component as the window's only child, sized to the whole window, and forwards
 * processor-change notices to it. The two-argument constructor asks JUCE whether the program runs
 * standalone and delegates to the three-argument constructor, which passes that flag on to the
 * main component.
 */
#include "editor/VantorAudioProcessorEditor.h"

#include "processor/VantorAudioProcessor.h"

VantorAudioProcessorEditor::VantorAudioProcessorEditor (VantorAudioProcessor& p,
                                                        juce::AudioProcessorValueTreeState& state)
    : VantorAudioProcessorEditor (p, state, juce::JUCEApplicationBase::isStandaloneApp())
{
}

VantorAudioProcessorEditor::VantorAudioProcessorEditor (VantorAudioProcessor& p,
                                                        juce::AudioProcessorValueTreeState& state,
                                                        bool isStandalone)
    : juce::AudioProcessorEditor (p),
      vantorProcessor (p),
      mainComponent (state, &p, isStandalone),
      parameterState (state)
{
    addAndMakeVisible (mainComponent);
    // The size is fixed; resized then hands the whole area to the main component.
    setSize (1200, 600);
}

VantorAudioProcessorEditor::~VantorAudioProcessorEditor() {}

void VantorAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Shows only where no amp face covers it.
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    g.setColour (juce::Colours::white);
    g.setFont (15.0f);
    g.drawFittedText ("Hello World!", getLocalBounds(), juce::Justification::centred, 1);
}

void VantorAudioProcessorEditor::resized()
{
    mainComponent.setBounds (getLocalBounds());
}

void VantorAudioProcessorEditor::showProcessorChange (bool refreshLists, bool repaintWindow)
{
    mainComponent.showProcessorChange (refreshLists, repaintWindow);
}
