#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

// Base of the editor's look-and-feels: knobs are drawn as frames of embedded
// film strips, switches as embedded image pairs.
class AmpLookAndFeelBase : public juce::LookAndFeel_V4
{
public:
    AmpLookAndFeelBase() = default;

    // The resource name of the frame a knob at this position shows: the strip
    // has 60 frames, and the frame number is position * 59 truncated, so only
    // position 1 reaches the last frame.
    static std::string makeFilmStripFrameName (float position, const char* prefix);

    // Draws an embedded image unscaled at the origin; nothing for an unknown name.
    static void drawNamedImage (juce::Graphics& g, const char* resourceName);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpLookAndFeelBase)
};
