#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's one embedded typeface, built on first use. Callers copy the
// font and set the height on their copy.
const juce::Font& getSharedFont();
