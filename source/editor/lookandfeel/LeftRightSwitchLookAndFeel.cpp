/*
 * Picks one of two embedded images from the toggle state and draws it at the origin, with no focus
 * outline or hover change.
 */
#include "editor/lookandfeel/LeftRightSwitchLookAndFeel.h"

#include "editor/EditorImageNames.h"

void LeftRightSwitchLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    drawNamedImage (g, button.getToggleState() ? EditorImageNames::channelRight : EditorImageNames::channelLeft);
}
