#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "processor/model/AmpSettings.h"
#include "processor/model/PresetSetting.h"

struct CabIrSettings;

// One amp as read from its definition, with its factory and user presets.
// Shared by the catalogue and every graph node; after construction only the
// presets and the preset selection change (message thread).
struct SoundSettings
{
    SoundSettings() = default;

    // Reads a parsed definition, sets the user-preset file options from the
    // amp's name and appends the amp's user presets. Elements that are absent
    // leave their defaults.
    explicit SoundSettings (const juce::XmlElement& definition);

    // True when the definition holds every element an amp cannot do without.
    static bool hasRequiredElements (const juce::XmlElement& definition);

    void parseAmpDefinition (const juce::XmlElement& root, const juce::String& prefix);

    using PresetList = std::vector<std::shared_ptr<PresetSetting>>;

    // The user-preset file of this amp, through `presetFileOptions`.
    void loadUserPresets();

    // Lists the user presets the file holds now (other instances may have
    // changed it), then those not written yet. The selection stays on the same
    // preset, or goes to the first preset when that one is gone. An unreadable
    // file changes nothing.
    void reloadUserPresets();

    // Appends every readable "Preset" child as a user preset.
    void appendUserPresets (const juce::XmlElement& presetsElement);

    // Adds a user preset with the state and the cabinet selection to those
    // the file holds now, writes it, lists the result and selects the new
    // preset. When the file cannot be written the preset stays listed for
    // this session and goes into the file with the next write that succeeds;
    // the result then says why.
    juce::Result addUserPreset (const juce::String& presetName,
                                std::shared_ptr<juce::XmlElement> state,
                                const CabIrSettings& cabinet);

    // Removes the selected preset and selects the first one. A user preset
    // leaves the file by its name and content, not its place, so that what
    // other instances added or removed meanwhile stays as it is; when the file
    // no longer holds it, nothing else is removed. When the file cannot be
    // written, nothing changes and the result says why. A preset the file
    // does not hold (a factory preset, one not written yet) leaves this list
    // only, and with nothing selected nothing is removed; either way the list
    // is then refilled from the file.
    juce::Result deleteSelectedPreset();

    // The preset at `selectedPreset`, or null when the index is out of range.
    std::shared_ptr<PresetSetting> getSelectedPreset() const;

    static juce::PropertiesFile::Options makePresetFileOptions (const juce::String& ampName);

    juce::PropertiesFile::Options presetFileOptions;
    PresetList presets;  // factory presets, then user presets
    PresetList unwrittenPresets;  // user presets listed although their write failed
    int selectedPreset = 0;
    InternalAmpSettings internalAmpSettings;
    std::array<GainRange, 3> MaxMinSettings { { { -24.0f, 24.0f }, { -10.0f, 10.0f }, { -10.0f, 10.0f } } };
    KnobStyleTable uiSettings;
    juce::String name { "Unknown" };

private:
    juce::Result writeUserPresets (const std::function<void (PresetList& stored)>& change);
    void listUserPresets (const PresetList& userPresets);
    PresetList writtenUserPresets() const;

    void parseUiSettings (const juce::XmlElement& element, const juce::String& prefix);
    void parseMaxMinSettings (const juce::XmlElement& element);
    void parseFactoryPresets (const juce::XmlElement& element);
    void parseInternalAmpSettings (const juce::XmlElement& element, const juce::String& prefix);

    static void parseTubeSetting (const juce::XmlElement& element, TubeSetting& tube);
    static void parseIrSetting (const juce::XmlElement& element, IRSetting& ir, const juce::String& prefix);
    static void parseEqSetting (const juce::XmlElement& element, EQSetting& band, const juce::String& prefix);
};
