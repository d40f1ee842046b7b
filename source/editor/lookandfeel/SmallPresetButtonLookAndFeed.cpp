/*
 * Overrides only the text-button font: the shared typeface at height 12 rather than the parent's
 * 20.
 */
#include "editor/lookandfeel/SmallPresetButtonLookAndFeed.h"

#include "editor/lookandfeel/SharedFont.h"

juce::Font SmallPresetButtonLookAndFeed::getTextButtonFont (juce::TextButton&, int)
{
    return getSharedFont().withHeight (12.0f);
}
