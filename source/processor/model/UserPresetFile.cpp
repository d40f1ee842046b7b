#include "processor/model/UserPresetFile.h"

#include "processor/model/ScopedFileLock.h"
#include "processor/model/XmlReading.h"

namespace UserPresetFile
{

namespace
{
    // The properties file reads a file as binary when it starts with one of
    // its magic numbers, else as XML text (UTF-16 after a byte-order mark,
    // else UTF-8), which must be safe to parse and, since JUCE writes each
    // value back to text while it reads, safe to write.
    bool isSafeToOpen (const juce::File& file)
    {
        if (! file.existsAsFile())
            return true;

        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes))
            return false;

        const auto* data = static_cast<const char*> (bytes.getData());
        const auto size = bytes.getSize();

        if (size >= 4 && (std::memcmp (data, "PROP", 4) == 0 || std::memcmp (data, "CPRP", 4) == 0))
            return true;

        const auto isUtf16 = size >= 2 && (std::memcmp (data, "\xff\xfe", 2) == 0 || std::memcmp (data, "\xfe\xff", 2) == 0);

        if (! isUtf16 && ! XmlReading::isValidUtf8 (data, size))
            return false;

        const auto text = juce::String::createStringFromData (data, (int) size);

        if (! XmlReading::isSafeToParse (text))
            return false;

        const auto document = XmlReading::parse (text);
        return document == nullptr || ! XmlReading::hasTextBeforeElements (*document);
    }

    // True when every child of the stored value would be read back as a
    // preset, so rewriting the key loses nothing.
    bool isFullyReadable (const juce::String& storedValue)
    {
        const auto element = XmlReading::parse (storedValue);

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

    bool isSafeValue (const juce::String& value)
    {
        if (! XmlReading::isSafeToParse (value))
            return false;

        const auto element = XmlReading::parse (value);
        return element == nullptr || ! XmlReading::hasTextBeforeElements (*element);
    }

    // JUCE parses every value of the file when it saves it and writes it back
    // as text when it next reads it, so values that are unsafe for either
    // (possible in a binary file, or escaped in an XML one) cannot stay.
    juce::StringArray findUnsafeKeys (juce::PropertiesFile& file)
    {
        juce::StringArray keys;
        const auto& properties = file.getAllProperties();

        for (int i = 0; i < properties.size(); ++i)
            if (! isSafeValue (properties.getAllValues()[i]))
                keys.add (properties.getAllKeys()[i]);

        return keys;
    }

    bool wouldLoseContent (juce::PropertiesFile& file, const juce::StringArray& unsafeKeys)
    {
        if (! file.getFile().existsAsFile())
            return false;

        if (! file.isValidFile() || ! unsafeKeys.isEmpty())
            return true;

        return file.containsKey (presetsKey) && ! isFullyReadable (file.getValue (presetsKey));
    }

    juce::Result describeWriteFailure (const juce::File& location)
    {
        if (location.isDirectory())
            return juce::Result::fail ("a folder stands at its path");

        const auto folder = location.getParentDirectory();

        if (! folder.isDirectory())
            return juce::Result::fail ("its folder cannot be made");

        if (! folder.hasWriteAccess())
            return juce::Result::fail ("its folder is not writable");

        return juce::Result::fail ("the file cannot be written");
    }

    juce::Result cannotKeepCopy()
    {
        return juce::Result::fail ("a copy of its damaged contents cannot be kept beside it");
    }

    juce::Result write (const juce::PropertiesFile::Options& options, const juce::XmlElement& presetsElement)
    {
        const auto location = options.getDefaultFile();

        // A file that cannot even be opened is moved aside whole.
        if (! isSafeToOpen (location)
            && ! (location.copyFileTo (makeBackupFile (location)) && location.deleteFile()))
            return cannotKeepCopy();

        juce::PropertiesFile file (options);
        const auto unsafeKeys = findUnsafeKeys (file);

        if (wouldLoseContent (file, unsafeKeys) && ! location.copyFileTo (makeBackupFile (location)))
            return cannotKeepCopy();

        for (auto& key : unsafeKeys)
            file.removeValue (key);

        file.setValue (presetsKey, &presetsElement);

        if (file.saveIfNeeded())
            return juce::Result::ok();

        // Else it would try again, unasked, as it closes.
        file.setNeedsToBeSaved (false);
        return describeWriteFailure (location);
    }
}

std::unique_ptr<juce::XmlElement> read (const juce::PropertiesFile::Options& options)
{
    if (! isSafeToOpen (options.getDefaultFile()))
        return {};

    juce::PropertiesFile file (options);

    if (! file.isValidFile())
        return {};

    if (! file.containsKey (presetsKey))
        return std::make_unique<juce::XmlElement> ("Presets");

    return XmlReading::parse (file.getValue (presetsKey));
}

juce::Result update (const juce::PropertiesFile::Options& options, const Change& change)
{
    const ScopedFileLock lock (options.getDefaultFile());

    if (! lock.isLocked())
        return juce::Result::fail ("another program kept it locked");

    if (auto element = change (read (options)))
        return write (options, *element);

    return juce::Result::ok();
}

} // namespace UserPresetFile
