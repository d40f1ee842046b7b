// Adds user presets to an amp's user-preset file one at a time, as a plug-in
// instance saves them, so that a test can run two of these at once.
//
//   vantor_preset_writer <home folder> <amp name> <name prefix> <count>
//
// The presets are named "<name prefix> <n>", n from 0. Exits with 0 when
// every one was written.
#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/model/CabIrSettings.h"
#include "processor/model/SoundSettings.h"

#include <cstdlib>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: vantor_preset_writer <home folder> <amp name> <name prefix> <count>" << std::endl;
        return 2;
    }

    // The user-preset files lie in the home folder: the caller's, not the
    // one this process may have been given.
    setenv ("HOME", argv[1], 1);

    const juce::ScopedJuceInitialiser_GUI juce;

    SoundSettings amp;
    amp.name = juce::String::fromUTF8 (argv[2]);
    amp.presetFileOptions = SoundSettings::makePresetFileOptions (amp.name);
    amp.loadUserPresets();

    const CabIrSettings cabinet;
    const auto prefix = juce::String::fromUTF8 (argv[3]);
    const auto count = juce::String (argv[4]).getIntValue();

    for (int i = 0; i < count; ++i)
    {
        auto state = std::make_shared<juce::XmlElement> ("VantorV100");
        const auto result = amp.addUserPreset (prefix + " " + juce::String (i), std::move (state), cabinet);

        if (result.failed())
        {
            std::cerr << result.getErrorMessage() << std::endl;
            return 1;
        }
    }

    return 0;
}
