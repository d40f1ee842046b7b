#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The program settings file: the standalone wrapper keeps its keys in it, and
// the cabinet selector remembers the last chosen impulse-response file there.
namespace ProgramSettings
{
    inline constexpr const char* lastIrFileKey = "vantorLastIRFile";

    // The options under which the standalone wrapper opens the file, so that
    // both name the same file on every platform.
    juce::PropertiesFile::Options makeOptions();

    // The standalone wrapper's own settings object on that file, when this
    // code runs inside the standalone program and its window exists; else null.
    juce::PropertySet* findStandaloneWrapperSettings();
}
