/*
 * Builds the options that name the settings file the standalone wrapper uses, and finds the
 * wrapper's own settings object when the code runs as the standalone program. makeOptions only
 * describes the file; findStandaloneWrapperSettings returns a live object whose keys the wrapper
 * itself saves.
 */
#include "editor/ProgramSettings.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>

#if JucePlugin_Build_Standalone
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

namespace ProgramSettings
{

juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    // The application name, suffix and folder together decide the path, so changing any one of
    // them names a different file than the wrapper's.
    options.applicationName = "Vantor - Orrin Vale";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
   #if JUCE_LINUX || JUCE_BSD
    // JUCE's standalone wrapper puts the file here on Linux.
    options.folderName = "~/.config";
   #else
    options.folderName = "";
   #endif
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // SharedSettingsFile takes its write delay from the options it is given, so this value also
    // paces its saves.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::PropertySet* findStandaloneWrapperSettings()
{
   #if JucePlugin_Build_Standalone
    // Outside the standalone build, or when no holder exists yet, control falls through to the
    // null return.
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        return holder->settings.get();
   #endif

    return nullptr;
}

} // namespace ProgramSettings
