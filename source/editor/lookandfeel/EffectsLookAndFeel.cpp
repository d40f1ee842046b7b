/*
 * Pedal-board look: knobs are frames of the pedal film strip, and toggle buttons are drawn as
 * nothing.
 */
#include "editor/lookandfeel/EffectsLookAndFeel.h"

#include "editor/EditorImageNames.h"

void EffectsLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPosProportional,
                                           float, float, juce::Slider&)
{
    drawNamedImage (g, makeFilmStripFrameName (sliderPosProportional, EditorImageNames::pedalKnobPrefix).c_str());
}

// Drawing nothing leaves the button invisible while it still takes clicks over the painted pedal.
void EffectsLookAndFeel::drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool)
{
}
