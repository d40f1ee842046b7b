/*
 * Builds one amp's settings from its definition element and keeps its preset list, factory presets
 * first and user presets after, in step with a per-amp user-preset file. Parsing reads only the
 * sections that are present; fields of absent parts keep what they held. User presets saved but
 * not yet in the file stay in unwrittenPresets. Every write goes through writeUserPresets, which
 * re-reads the file, applies a change, appends the unwritten presets and, on success, hands the
 * result to listUserPresets. That method rebuilds the list while reusing existing preset objects,
 * so selectedPreset and any holder of a preset keep finding the same object.
 */
#include "processor/model/SoundSettings.h"

#include "processor/model/CabIrSettings.h"
#include "processor/model/UserPresetFile.h"
#include "processor/model/XmlReading.h"
#include "processor/resources/Resources.h"

#include <algorithm>

namespace
{
    using XmlReading::childAt;
    using XmlReading::findChild;

    // Reads the attribute as a double and narrows it, so defaults are given as doubles.
    float readFloat (const juce::XmlElement& element, juce::StringRef attribute, double defaultValue)
    {
        return (float) element.getDoubleAttribute (attribute, defaultValue);
    }

    // The attribute's raw text goes through Resources::makeResourceFileName with the definition's
    // prefix; a missing attribute passes an empty text.
    juce::String readFileName (const juce::XmlElement& element, juce::StringRef attribute, const juce::String& prefix)
    {
        return Resources::makeResourceFileName (element.getStringAttribute (attribute), prefix);
    }

    using PresetList = SoundSettings::PresetList;

    // Every readable "Preset" child, as a user preset.
    PresetList readUserPresets (const juce::XmlElement& presetsElement)
    {
        PresetList userPresets;

        for (auto* child : presetsElement.getChildIterator())
        {
            // Unlike factory presets, only elements tagged Preset count; text nodes and other tags
            // are skipped.
            if (child->isTextElement() || ! XmlReading::hasTag (*child, "Preset"))
                continue;

            auto preset = std::make_shared<PresetSetting>();

            // A preset without a state element is dropped, so later presets move up one place in
            // the result.
            if (preset->fromXml (*child))
            {
                preset->isUser = true;
                userPresets.push_back (std::move (preset));
            }
        }

        return userPresets;
    }

    std::unique_ptr<juce::XmlElement> makePresetsElement (const PresetList& userPresets)
    {
        // Each preset becomes a fresh element holding a copy of its state, in list order.
        auto element = std::make_unique<juce::XmlElement> ("Presets");

        for (auto& preset : userPresets)
            element->addChildElement (preset->toXml().release());

        return element;
    }

    bool contains (const PresetList& list, const std::shared_ptr<PresetSetting>& preset)
    {
        // Compares pointers, not content: two equal presets read separately are different here.
        return std::find (list.begin(), list.end(), preset) != list.end();
    }

    // Of several presets alike, the one at the same place among them goes
    // (the last one when fewer are left).
    void removeSame (PresetList& list, const PresetSetting& chosen, size_t placeAmongAlike)
    {
        // Example: with list A, B, A2, C, where A2 is alike to A, and place 1, alike holds indices
        // 0 and 2, so index 2 goes. With place 5 the last alike one, index 2, goes as well. With
        // no alike preset nothing changes.
        std::vector<size_t> alike;

        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->isSameAs (chosen))
                alike.push_back (i);

        if (! alike.empty())
            list.erase (list.begin() + (std::ptrdiff_t) alike[std::min (placeAmongAlike, alike.size() - 1)]);
    }
}

//==============================================================================
SoundSettings::SoundSettings (const juce::XmlElement& definition)
{
    // The name is parsed before the file options are made, because the file's name is built from
    // it; user presets are then appended after the factory ones.
    parseAmpDefinition (definition, {});
    presetFileOptions = makePresetFileOptions (name);
    loadUserPresets();
}

bool SoundSettings::hasRequiredElements (const juce::XmlElement& definition)
{
    // Only the sections read by fixed path are required; PreAmpTubes, Presets and the EQ bands may
    // be absent.
    auto* internal = findChild (&definition, "InternalAmpSettings");
    auto* tubes = findChild (internal, "TubeSettings");
    auto* irs = findChild (internal, "IRSettings");

    return findChild (&definition, "UISettings") != nullptr
        && findChild (&definition, "MaxMinSettings") != nullptr
        && findChild (findChild (tubes, "PowerAmpTube"), "TubeSetting") != nullptr
        && findChild (findChild (irs, "CabIr"), "IRSetting") != nullptr
        && findChild (findChild (irs, "AmpIr"), "IRSetting") != nullptr
        && findChild (internal, "EQSettings") != nullptr;
}

juce::PropertiesFile::Options SoundSettings::makePresetFileOptions (const juce::String& ampName)
{
    juce::PropertiesFile::Options options;
    // All amps share this application name, and only the suffix tells their files apart: Rook
    // Crunch gives .Rook CrunchPresetSettings, and a name A/B gives .ABPresetSettings.
    options.applicationName = "Vantor - Orrin Vale";
    // A name with characters that a file name cannot hold (a slash would even
    // lead into another folder) loses those characters here.
    options.filenameSuffix = "." + ampName.removeCharacters ("/\\:*?\"<>|") + "PresetSettings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

//==============================================================================
void SoundSettings::parseAmpDefinition (const juce::XmlElement& root, const juce::String& prefix)
{
    // An empty or missing name attribute keeps the name set before.
    const auto rootName = root.getStringAttribute ("name");

    if (rootName.isNotEmpty())
        name = rootName;

    // Presets are appended rather than replaced, so every call adds to the list.
    if (auto* ui = findChild (&root, "UISettings"))
        parseUiSettings (*ui, prefix);

    if (auto* ranges = findChild (&root, "MaxMinSettings"))
        parseMaxMinSettings (*ranges);

    if (auto* factoryPresets = findChild (&root, "Presets"))
        parseFactoryPresets (*factoryPresets);

    if (auto* internal = findChild (&root, "InternalAmpSettings"))
        parseInternalAmpSettings (*internal, prefix);
}

void SoundSettings::parseUiSettings (const juce::XmlElement& element, const juce::String& prefix)
{
    // selectedKnob is taken as written.
    uiSettings.selectedKnob = element.getIntAttribute ("selectedKnob", 0);
    uiSettings.mainBackgroundImageFileName = readFileName (element, "mainBackgroundImageFileName", prefix);
}

void SoundSettings::parseMaxMinSettings (const juce::XmlElement& element)
{
    // Ranges are filled by position: the i-th child element sets the i-th range, extra children
    // are ignored, and ranges without a child keep their values.
    for (int i = 0; i < (int) MaxMinSettings.size(); ++i)
    {
        if (auto* pair = childAt (&element, i))
        {
            MaxMinSettings[(size_t) i].min = readFloat (*pair, "min", -10.0);
            MaxMinSettings[(size_t) i].max = readFloat (*pair, "max", 10.0);
        }
    }
}

void SoundSettings::parseFactoryPresets (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
    {
        // Factory presets accept child elements of any tag.
        if (child->isTextElement())
            continue;

        auto preset = std::make_shared<PresetSetting>();

        if (preset->fromXml (*child))
            presets.push_back (std::move (preset));
    }

    // The default index counts only the presets that were kept, those with a state. With three
    // kept presets, index 3 is ignored and selectedPreset stays as it was.
    const auto defaultIndex = element.getIntAttribute ("defaultPresetIndex", 0);

    if (juce::isPositiveAndBelow (defaultIndex, (int) presets.size()))
        selectedPreset = defaultIndex;
}

void SoundSettings::parseInternalAmpSettings (const juce::XmlElement& element, const juce::String& prefix)
{
    auto& s = internalAmpSettings;

    s.inputType = element.getIntAttribute ("inputType", 0);
    s.pellorDrive = readFloat (element, "pellorDrive", 0.5);
    s.pellorPresence = readFloat (element, "pellorPresence", 0.5);
    s.masterMultiplierOff = readFloat (element, "masterMultiplierOff", 0.0);
    s.masterMultiplier025 = readFloat (element, "masterMultiplier025", 1.0);
    s.masterMultiplier050 = readFloat (element, "masterMultiplier050", 1.0);
    s.masterMultiplier075 = readFloat (element, "masterMultiplier075", 1.0);
    s.masterMultiplier100 = readFloat (element, "masterMultiplier100", 1.0);

    if (auto* tubes = findChild (&element, "TubeSettings"))
    {
        // Preamp stages fill tubes 0 to 3 by position, and the power tube always fills index 4;
        // stages without an element keep their earlier values.
        s.amountOfPreampTubes = tubes->getIntAttribute ("amountOfPreampTubes", 1);

        if (auto* preamp = findChild (tubes, "PreAmpTubes"))
            for (int i = 0; i < 4; ++i)
                if (auto* tube = childAt (preamp, i))
                    parseTubeSetting (*tube, s.tubes[(size_t) i]);

        if (auto* power = findChild (findChild (tubes, "PowerAmpTube"), "TubeSetting"))
            parseTubeSetting (*power, s.tubes[4]);
    }

    if (auto* irs = findChild (&element, "IRSettings"))
    {
        if (auto* cab = findChild (findChild (irs, "CabIr"), "IRSetting"))
            parseIrSetting (*cab, s.cabIr, prefix);

        if (auto* amp = findChild (findChild (irs, "AmpIr"), "IRSetting"))
            parseIrSetting (*amp, s.ampIr, prefix);
    }

    if (auto* eq = findChild (&element, "EQSettings"))
    {
        // The bright file name is kept as written, unlike the IR and band file names, which take
        // the prefix.
        s.brightFileName = eq->getStringAttribute ("brightFileName");
        s.brightEQGain = readFloat (*eq, "brightEQGain", 0.0);
        s.eqSampleLimit = eq->getIntAttribute ("eqSampleLimit", 0);

        // Bands fill eq by position, up to the array's five entries.
        for (int i = 0; i < (int) s.eq.size(); ++i)
            if (auto* band = childAt (eq, i))
                parseEqSetting (*band, s.eq[(size_t) i], prefix);
    }
}

void SoundSettings::parseTubeSetting (const juce::XmlElement& element, TubeSetting& tube)
{
    tube.vPlus = element.getDoubleAttribute ("vPlus", 250.0);
    tube.rk = element.getDoubleAttribute ("rk", 2700.0);
    tube.vk0 = element.getDoubleAttribute ("vk0", 2.5);
    tube.rp = element.getDoubleAttribute ("rp", 100000.0);
    tube.lowPassFbk = element.getDoubleAttribute ("lowPassFbk", 0.0);
    tube.tubeType = element.getIntAttribute ("tubeType", 0);
}

void SoundSettings::parseIrSetting (const juce::XmlElement& element, IRSetting& ir, const juce::String& prefix)
{
    ir.irFileName = readFileName (element, "irFileName", prefix);
    // The overriding name is kept as written, without the prefix.
    ir.overridingIrFileName = element.getStringAttribute ("overridingIrFileName");
    ir.gain = readFloat (element, "gain", 6.0);
}

void SoundSettings::parseEqSetting (const juce::XmlElement& element, EQSetting& band, const juce::String& prefix)
{
    band.lowIrFileName = readFileName (element, "lowIrFileName", prefix);
    band.highIrFileName = readFileName (element, "highIrFileName", prefix);
    band.gain = readFloat (element, "gain", 0.0);
    band.realisticGain = readFloat (element, "realisticGain", 0.0);
}

//==============================================================================
void SoundSettings::loadUserPresets()
{
    // When the file gives no element, the list holds only the factory presets.
    if (auto presetsElement = UserPresetFile::read (presetFileOptions))
        appendUserPresets (*presetsElement);
}

void SoundSettings::appendUserPresets (const juce::XmlElement& presetsElement)
{
    for (auto& preset : readUserPresets (presetsElement))
        presets.push_back (std::move (preset));
}

void SoundSettings::reloadUserPresets()
{
    // If the file gives no element, the list stays as it is, unwritten presets included.
    if (auto stored = UserPresetFile::read (presetFileOptions))
    {
        auto userPresets = readUserPresets (*stored);
        // Presets not yet written stay listed after the file's ones, so a save that failed is not
        // lost on reload.
        userPresets.insert (userPresets.end(), unwrittenPresets.begin(), unwrittenPresets.end());
        listUserPresets (userPresets);
    }
}

juce::Result SoundSettings::addUserPreset (const juce::String& presetName,
                                           std::shared_ptr<juce::XmlElement> state,
                                           const CabIrSettings& cabinet)
{
    // Every listed preset must carry a state.
    if (state == nullptr)
        return juce::Result::ok();

    // The preset records the cabinet selection current at the moment of saving.
    auto preset = std::make_shared<PresetSetting>();
    preset->name = presetName;
    preset->stateXml = std::move (state);
    preset->isUser = true;
    preset->factoryCabIrIndex = cabinet.selectedFactoryIr;
    preset->cabInUse = cabinet.cabIrOn.load();
    // A preset names a custom file only when it is in use: applying a named
    // file turns it on. The remembered file stays on offer in the menu anyway.
    preset->customIRFileName = cabinet.customIrInUse ? cabinet.customIrFilename : juce::String();

    // Listed and selected before the write, so that it stays usable whatever
    // becomes of the file.
    presets.push_back (preset);
    // The new preset is last in the list, so it becomes the selection.
    selectedPreset = (int) presets.size() - 1;
    unwrittenPresets.push_back (std::move (preset));

    // With no change to the stored list, the write only merges the unwritten presets onto what the
    // file holds now.
    const auto result = writeUserPresets ([] (PresetList&) {});

    // On failure the preset stays listed and in unwrittenPresets, so the next successful write
    // stores it.
    if (result.failed())
        return juce::Result::fail ("The preset could not be saved to "
                                   + presetFileOptions.getDefaultFile().getFullPathName() + " : " + result.getErrorMessage());

    return result;
}

juce::Result SoundSettings::deleteSelectedPreset()
{
    const auto chosen = getSelectedPreset();

    // A factory preset, or one the file never held, leaves this list only:
    // the file has nothing to lose, so it stays as it is.
    if (chosen == nullptr || ! chosen->isUser || contains (unwrittenPresets, chosen))
    {
        if (chosen != nullptr)
        {
            // chosen was taken from presets, so find does not return the end here.
            presets.erase (std::find (presets.begin(), presets.end(), chosen));
            unwrittenPresets.erase (std::remove (unwrittenPresets.begin(), unwrittenPresets.end(), chosen),
                                    unwrittenPresets.end());
            // The selection falls back to the first preset.
            selectedPreset = 0;
        }

        // The list is then brought in line with the file, which other instances may have changed.
        reloadUserPresets();
        return juce::Result::ok();
    }

    const auto written = writtenUserPresets();
    // The file may have been rewritten by another process, so the preset is found there by content
    // and by its place among alike ones. For example, with written A, B, A2, where A2 is alike to
    // A and A2 is chosen, the place is 1, and removeSame drops the second alike preset in the
    // file.
    const auto placeAmongAlike = (size_t) std::count_if (written.begin(), std::find (written.begin(), written.end(), chosen),
                                                         [&] (auto& preset) { return preset->isSameAs (*chosen); });

    const auto result = writeUserPresets ([&] (PresetList& stored) { removeSame (stored, *chosen, placeAmongAlike); });

    if (result.failed())
        return juce::Result::fail ("The preset could not be deleted from "
                                   + presetFileOptions.getDefaultFile().getFullPathName() + " : " + result.getErrorMessage());

    // Only on success does the selection move to the first preset; a failed delete leaves the list
    // and selection as they were.
    selectedPreset = 0;
    return result;
}

juce::Result SoundSettings::writeUserPresets (const std::function<void (PresetList& stored)>& change)
{
    // Filled inside the callback and used after it; on success it holds the list as stored.
    PresetList written;

    const auto result = UserPresetFile::update (presetFileOptions, [&] (std::unique_ptr<juce::XmlElement> stored)
    {
        // An unreadable file is kept in a copy before the write; what this amp
        // listed from it is then the best account of it.
        written = stored != nullptr ? readUserPresets (*stored) : writtenUserPresets();
        // The change sees only presets already written; unwritten ones are added after it, so a
        // delete never removes them.
        change (written);
        written.insert (written.end(), unwrittenPresets.begin(), unwrittenPresets.end());
        return makePresetsElement (written);
    });

    // On failure neither unwrittenPresets nor the list change.
    if (result.wasOk())
    {
        unwrittenPresets.clear();
        listUserPresets (written);
    }

    return result;
}

// Presets listed already keep their objects, so that the selection and anyone
// holding one of them still find it.
void SoundSettings::listUserPresets (const PresetList& userPresets)
{
    // The selected object is taken before the list is rebuilt, so its new index can be found
    // afterwards.
    const auto selected = getSelectedPreset();
    PresetList listed, unclaimed;

    // Non-user presets keep their relative order and come first; user presets missing from the new
    // list become candidates for reuse.
    for (auto& preset : presets)
    {
        if (! preset->isUser)
            listed.push_back (preset);
        else if (! contains (userPresets, preset))
            unclaimed.push_back (preset);
    }

    for (auto& preset : userPresets)
    {
        // An object already listed is used as is. A new object alike to an unclaimed old one is
        // replaced by that old object, first match first, so each old object is reused at most
        // once.
        const auto same = contains (presets, preset)
                            ? unclaimed.end()
                            : std::find_if (unclaimed.begin(), unclaimed.end(),
                                            [&] (auto& listedBefore) { return listedBefore->isSameAs (*preset); });

        if (same == unclaimed.end())
        {
            listed.push_back (preset);
        }
        else
        {
            listed.push_back (*same);
            unclaimed.erase (same);
        }
    }

    presets = std::move (listed);

    // Example: a selected user preset that moved from index 5 to 3 is found at 3; one no longer
    // listed sets the selection to 0. A selected factory preset keeps its index, since factory
    // presets stay first and in order.
    if (selected != nullptr && selected->isUser)
    {
        const auto place = std::find (presets.begin(), presets.end(), selected);
        selectedPreset = place != presets.end() ? (int) std::distance (presets.begin(), place) : 0;
    }
}

SoundSettings::PresetList SoundSettings::writtenUserPresets() const
{
    // User presets in list order, leaving out those not yet written: what this list knows of the
    // file as of its last read or write.
    PresetList written;

    for (auto& preset : presets)
        if (preset->isUser && ! contains (unwrittenPresets, preset))
            written.push_back (preset);

    return written;
}

std::shared_ptr<PresetSetting> SoundSettings::getSelectedPreset() const
{
    // An empty list, or an index out of range, gives null.
    if (juce::isPositiveAndBelow (selectedPreset, (int) presets.size()))
        return presets[(size_t) selectedPreset];

    return {};
}
