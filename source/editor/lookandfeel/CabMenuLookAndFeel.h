#pragma once

#include "editor/lookandfeel/AmpLookAndFeelBase.h"

// The cabinet menu keeps JUCE's own menu drawing, ticks included; its owner
// sets the colours.
class CabMenuLookAndFeel : public AmpLookAndFeelBase
{
public:
    CabMenuLookAndFeel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabMenuLookAndFeel)
};
