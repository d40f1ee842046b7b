// Any bytes as input to the readers of amp definitions, presets, cabinet
// selections, amp lists and user-preset files. The first byte chooses the
// reader, the rest is its input. No crash; every listed preset has a state;
// a user-preset file rewrite keeps every preset that was read from it.
#include "FuzzSetup.h"
#include "processor/AmpCatalogue.h"
#include "processor/model/UserPresetFile.h"
#include "processor/model/XmlReading.h"

namespace
{
    // Traps so the fuzzer records the current input as a crash whenever a stated property fails.
    void check (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    // Every preset entry must exist and carry its state XML, whatever the input was.
    void checkPresets (const SoundSettings& amp)
    {
        for (auto& preset : amp.presets)
            check (preset != nullptr && preset->stateXml != nullptr);
    }

    // Feeds one parsed root to each XML reader in turn. Only preset lists are checked; the other
    // results are discarded, so only crashes count for them. Text that does not parse is skipped.
    void readDefinitionXml (const juce::String& text)
    {
        if (const auto root = XmlReading::parse (text))
        {
            SoundSettings amp;
            amp.parseAmpDefinition (*root, {});
            amp.appendUserPresets (*root);
            checkPresets (amp);
            (void) SoundSettings::hasRequiredElements (*root);

            PresetSetting preset;
            (void) preset.fromXml (*root);

            CabIrSettings cabinet;
            cabinet.setFromXml (*root);
            (void) cabinet.getFactoryIr (cabinet.selectedFactoryIr);
        }
    }

    void readDefinitionResource (const uint8_t* data, size_t size)
    {
        if (auto amp = AmpCatalogue::loadDefinition (data, (int) size))
            checkPresets (*amp);
    }

    // The list text may name any resource, and the loader answers every name with the same fixed
    // text and its UTF-8 byte count as the size.
    void readAmpList (const juce::String& text)
    {
        // Every entry finds the same small, valid resource text.
        static const juce::String resource = "8.ABCDEFGHIJK";

        AmpCatalogue catalogue;
        catalogue.loadAmpCatalogue (text, [] (const juce::String&, int& size) -> const void*
        {
            size = (int) resource.getNumBytesAsUTF8();
            return resource.toRawUTF8();
        });
    }

    void rewriteUserPresetFile (const uint8_t* data, size_t size)
    {
        const auto options = SoundSettings::makePresetFileOptions ("Fuzz");
        const auto file = options.getDefaultFile();
        // Starts from an empty folder on each run, so the file holds only this input's bytes.
        file.getParentDirectory().deleteRecursively();
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data, size);

        SoundSettings amp;
        amp.presetFileOptions = options;
        amp.loadUserPresets();
        checkPresets (amp);
        const auto loaded = amp.presets.size();

        // A failed add ends the run without a check. Only a successful add must leave the
        // rewritten file with every earlier preset plus the new one.
        if (amp.addUserPreset ("Added", std::make_shared<juce::XmlElement> ("VantorV100"), CabIrSettings()).failed())
            return;

        SoundSettings reread;
        reread.presetFileOptions = options;
        reread.loadUserPresets();
        // A fresh object reads the rewritten file. For example, 3 presets read before the add must
        // give 4.
        check (reread.presets.size() == loaded + 1);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setUpForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    // Chooses among four readers; a first byte of 6 gives 6 % 4 = 2, the amp list. That byte is
    // dropped before any reader sees the input.
    const auto mode = data[0] % 4;
    ++data;
    --size;

    // Modes 0 and 2 read the bytes as UTF-8 text, while modes 1 and 3 take the raw bytes.
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    switch (mode)
    {
        case 0:  readDefinitionXml (text); break;
        case 1:  readDefinitionResource (data, size); break;
        case 2:  readAmpList (text); break;
        default: rewriteUserPresetFile (data, size); break;
    }

    return 0;
}
