#pragma once

#include "editor/lookandfeel/AmpLookAndFeelBase.h"

// The input-channel switch: the right-channel image when on, the left when off.
class LeftRightSwitchLookAndFeel : public AmpLookAndFeelBase
{
public:
    LeftRightSwitchLookAndFeel() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightSwitchLookAndFeel)
};
