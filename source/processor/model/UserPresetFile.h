#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <memory>

// The "Presets" key of an amp's user-preset file (a JUCE properties file in
// XML). Each call opens the file, does its one job and closes it again.
namespace UserPresetFile
{
    inline constexpr const char* presetsKey = "Presets";

    // The stored "Presets" element, or null when the file is missing or
    // unreadable, lacks the key, or the key's value is no XML.
    std::unique_ptr<juce::XmlElement> read (const juce::PropertiesFile::Options& options);

    // Stores the element under the key, keeping the file's other keys, and
    // writes the file at once. When the current file holds anything that the
    // rewrite would drop unread (an unreadable file or key, a preset without a
    // state), a copy of it is first kept beside it; if that copy cannot be
    // made, nothing is written. Returns true when the file holds the element.
    bool write (const juce::PropertiesFile::Options& options, const juce::XmlElement& presetsElement);
}
