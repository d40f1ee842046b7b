#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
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

    // The user-preset file of this amp, through `presetFileOptions`.
    void loadUserPresets();
    bool saveUserPresets();

    // Appends every readable "Preset" child as a user preset.
    void appendUserPresets (const juce::XmlElement& presetsElement);

    // Appends a user preset with the state and the cabinet selection, selects
    // it and rewrites the user-preset file.
    void addUserPreset (const juce::String& presetName,
                        std::shared_ptr<juce::XmlElement> state,
                        const CabIrSettings& cabinet);

    // The preset at `selectedPreset`, or null when the index is out of range.
    std::shared_ptr<PresetSetting> getSelectedPreset() const;

    static juce::PropertiesFile::Options makePresetFileOptions (const juce::String& ampName);

    juce::PropertiesFile::Options presetFileOptions;
    std::vector<std::shared_ptr<PresetSetting>> presets;  // factory presets, then user presets
    int selectedPreset = 0;
    InternalAmpSettings internalAmpSettings;
    std::array<GainRange, 3> MaxMinSettings { { { -24.0f, 24.0f }, { -10.0f, 10.0f }, { -10.0f, 10.0f } } };
    KnobStyleTable uiSettings;
    juce::String name { "Unknown" };

private:
    void parseUiSettings (const juce::XmlElement& element, const juce::String& prefix);
    void parseMaxMinSettings (const juce::XmlElement& element);
    void parseFactoryPresets (const juce::XmlElement& element);
    void parseInternalAmpSettings (const juce::XmlElement& element, const juce::String& prefix);

    static void parseTubeSetting (const juce::XmlElement& element, TubeSetting& tube);
    static void parseIrSetting (const juce::XmlElement& element, IRSetting& ir, const juce::String& prefix);
    static void parseEqSetting (const juce::XmlElement& element, EQSetting& band, const juce::String& prefix);
};
