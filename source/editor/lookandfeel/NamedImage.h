#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Embedded images by resource name, decoded once and then served from JUCE's
// image cache (keyed by the resource's address).
namespace NamedImage
{
    // An invalid image when no resource has that name.
    juce::Image get (const char* resourceName);

    // Draws the image unscaled with its top-left at the context's origin;
    // draws nothing for an unknown name.
    void draw (juce::Graphics& g, const char* resourceName);
}
