#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <functional>
#include <memory>

// The "Presets" key of an amp's user-preset file (a JUCE properties file in
// XML). Each call opens the file, does its one job and closes it again.
namespace UserPresetFile
{
    inline constexpr const char* presetsKey = "Presets";

    // The stored "Presets" element; an empty one when neither the file nor
    // the key exists yet; null when the file or the key's value cannot be read.
    std::unique_ptr<juce::XmlElement> read (const juce::PropertiesFile::Options& options);

    // Gets what read() gives now and returns the element to store instead.
    using Change = std::function<std::unique_ptr<juce::XmlElement> (std::unique_ptr<juce::XmlElement> stored)>;

    // Under the file's lock, so that no other instance writes in between:
    // re-reads the key, stores what `change` makes of it, keeping the file's
    // other keys, and writes the file at once. When the current file holds
    // anything that the rewrite would drop unread (an unreadable file or key,
    // a preset without a state), a copy of it is first kept beside it; if that
    // copy cannot be made, nothing is written. A failure says why.
    juce::Result update (const juce::PropertiesFile::Options& options, const Change& change);
}
