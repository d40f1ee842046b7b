#pragma once

#include "editor/lookandfeel/AmpLookAndFeelBase.h"

// The pedal board: small film-strip knobs; the footswitches are invisible
// click areas over the painted pedals.
class EffectsLookAndFeel : public AmpLookAndFeelBase
{
public:
    EffectsLookAndFeel() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsLookAndFeel)
};
