#include "processor/model/UserPresetFile.h"

#include "processor/model/XmlReading.h"

namespace UserPresetFile
{

namespace
{
    // True when every child of the stored value would be read back as a
    // preset, so rewriting the key loses nothing.
    bool isFullyReadable (const juce::String& storedValue)
    {
        const auto element = juce::parseXML (storedValue);

        if (element == nullptr)
            return false;

        for (auto* child : element->getChildIterator())
            if (child->isTextElement()
                || ! XmlReading::hasTag (*child, "Preset")
                || XmlReading::firstChild (child) == nullptr)
                return false;

        return true;
    }

    // Beside the file, never over an earlier copy.
    juce::File makeBackupFile (const juce::File& presetFile)
    {
        return presetFile.getSiblingFile (presetFile.getFileName() + ".damaged").getNonexistentSibling();
    }

    bool wouldLoseContent (juce::PropertiesFile& file)
    {
        if (! file.getFile().existsAsFile())
            return false;

        if (! file.isValidFile())
            return true;

        return file.containsKey (presetsKey) && ! isFullyReadable (file.getValue (presetsKey));
    }
}

std::unique_ptr<juce::XmlElement> read (const juce::PropertiesFile::Options& options)
{
    juce::PropertiesFile file (options);

    if (file.isValidFile() && file.containsKey (presetsKey))
        return file.getXmlValue (presetsKey);

    return {};
}

bool write (const juce::PropertiesFile::Options& options, const juce::XmlElement& presetsElement)
{
    juce::PropertiesFile file (options);

    if (wouldLoseContent (file) && ! file.getFile().copyFileTo (makeBackupFile (file.getFile())))
        return false;

    file.setValue (presetsKey, &presetsElement);
    return file.saveIfNeeded();
}

} // namespace UserPresetFile
