#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// Magnitude-response plots drawn with JUCE's graphics into PNG files: a log
// frequency axis from 20 Hz to 20 kHz, a decibel axis, one or more panels.
namespace Plot
{
    struct Curve
    {
        juce::String label;
        juce::Colour colour;
        std::function<double (double hz)> db;
    };

    struct Panel
    {
        juce::String title;
        double minDb, maxDb;
        std::vector<Curve> curves;
        double shadeLowHz = 0, shadeHighHz = 0;   // a frequency range to mark, none when equal
    };

    // Panels laid out in `columns` columns; false when the file cannot be written.
    bool write (const juce::File& file, const juce::String& title, const std::vector<Panel>& panels, int columns);
}
