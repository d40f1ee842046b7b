#pragma once

#include "editor/lookandfeel/AmpLookAndFeel.h"

// The small SAVE and DELETE buttons: the window's look with 12-high text.
class SmallPresetButtonLookAndFeed : public AmpLookAndFeel
{
public:
    SmallPresetButtonLookAndFeed() = default;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallPresetButtonLookAndFeed)
};
