/*
 * Builds the amp list from an embedded list of definition files, then forwards preset edits to the
 * current amp. Each definition file goes through base64 decoding, decryption and XML parsing
 * before it becomes a SoundSettings. An entry that fails any of these steps is skipped, so the
 * list holds only amps that loaded. When the list is empty, the preset calls find no amp and
 * report success.
 */
#include "processor/AmpCatalogue.h"

#include <BinaryData.h>
#include <DefinitionsKey.h>
#include <juce_cryptography/juce_cryptography.h>

#include "processor/model/XmlReading.h"
#include "processor/resources/Resources.h"

namespace
{
    // Exact, case-sensitive match of the file name: the amp list's names
    // have had their "memory:" prefix removed already.
    const void* findEmbeddedFile (const juce::String& fileName, int& size)
    {
        for (int i = 0; i < Resources::numResources; ++i)
            if (fileName == juce::CharPointer_UTF8 (Resources::resourceFileNames[i]))
                return Resources::getNamedResource (Resources::resourceNames[i], size);

        size = 0;
        return nullptr;
    }

    // JUCE sizes the decoded block from the count before the ".", unchecked;
    // a damaged count must not ask for more than the text can hold.
    bool hasPlausibleByteCount (const juce::String& text)
    {
        const auto dot = text.indexOfChar ('.');

        if (dot <= 0 || ! text.substring (0, dot).containsOnly ("0123456789"))
            return false;

        const auto count = text.substring (0, dot).getLargeIntValue();
        // Base64 carries 6 bits per character, so 8 characters after the dot allow at most 8*6/8+1
        // = 7 bytes; the +1 leaves one byte to spare.
        const auto available = (juce::int64) (text.length() - dot - 1) * 6 / 8 + 1;
        return count <= available;
    }
}

//==============================================================================
std::shared_ptr<SoundSettings> AmpCatalogue::getCurrentAmp() const noexcept
{
    const auto index = selectedAmp.load();

    // An index out of range, whether negative or past a shorter list, falls back to the first amp
    // rather than null.
    if (juce::isPositiveAndBelow (index, (int) amps.size()))
        return amps[(size_t) index];

    if (! amps.empty())
        return amps.front();

    return {};
}

void AmpCatalogue::loadAmpCatalogue()
{
    loadAmpCatalogue (juce::String::createStringFromData (BinaryData::amps_xml, BinaryData::amps_xmlSize),
                      findEmbeddedFile);
}

void AmpCatalogue::loadAmpCatalogue (const juce::String& ampListText, const FileLookup& findFile)
{
    const auto list = XmlReading::parse (ampListText);

    // A list that does not parse leaves amps unchanged and reports nothing.
    if (list == nullptr)
        return;

    for (auto* entry : list->getChildIterator())
    {
        if (entry->getTagName() != "Amp")
            continue;

        // Only the first occurrence of the prefix is removed, wherever it stands in the name.
        const auto fileName = entry->getStringAttribute ("fileName")
                                  .replaceFirstOccurrenceOf (Resources::memoryPrefix, {});
        int size = 0;
        const auto* data = findFile (fileName, size);

        // A file that is not found reaches loadDefinition as null with size 0 and is skipped like
        // a broken one.
        if (auto amp = loadDefinition (data, size))
            amps.push_back (std::move (amp));
    }
}

std::shared_ptr<SoundSettings> AmpCatalogue::loadDefinition (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    const auto text = juce::String::createStringFromData (data, size);

    if (! hasPlausibleByteCount (text))
        return {};

    juce::MemoryBlock block;
    block.fromBase64Encoding (text);

    const juce::BlowFish cipher (VantorConfig::definitionsKey, (int) sizeof (VantorConfig::definitionsKey) - 1);
    cipher.decrypt (block);

    // Data that decrypts to bytes that do not parse, or that parse without the required elements,
    // drops the amp.
    const auto root = XmlReading::parse (block.getData(), block.getSize());

    if (root == nullptr || ! SoundSettings::hasRequiredElements (*root))
        return {};

    return std::make_shared<SoundSettings> (*root);
}

//==============================================================================
juce::Result AmpCatalogue::addUserPreset (const juce::String& name, std::shared_ptr<juce::XmlElement> state)
{
    if (auto amp = getCurrentAmp())
        return amp->addUserPreset (name, std::move (state), cabIrSettings);

    // With no amp there is nothing to save, and the call still reports success.
    return juce::Result::ok();
}

juce::Result AmpCatalogue::deleteCurrentPreset()
{
    if (auto amp = getCurrentAmp())
        return amp->deleteSelectedPreset();

    return juce::Result::ok();
}

void AmpCatalogue::reloadUserPresets()
{
    if (auto amp = getCurrentAmp())
        amp->reloadUserPresets();
}
