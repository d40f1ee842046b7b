#pragma once

#include <juce_core/juce_core.h>

namespace FilePaths
{
    // The File a stored path names. A relative path is taken from the current
    // folder, as juce::File does, without its debug assertion: stored paths
    // come from other machines and from the user.
    inline juce::File toFile (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path)
                                                 : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}
