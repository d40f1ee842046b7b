#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <functional>

// A settings file that other writers keep keys in too (the standalone
// wrapper, other plug-in instances). A plain PropertiesFile writes back the
// whole key set it loaded, which drops or reverts keys that others wrote in
// the meantime; this one re-reads the file under an inter-process lock and
// merges only the keys set through it.
class SharedSettingsFile : private juce::Timer
{
public:
    explicit SharedSettingsFile (const juce::PropertiesFile::Options& options);

    // Writes whatever is still pending.
    ~SharedSettingsFile() override;

    juce::File getFile() const;

    // The value set here and not yet written, else the value in the file as
    // it is now; empty when neither has one.
    juce::String getValue (const juce::String& key) const;

    // Written after the options' delay, or when this object is destroyed.
    void setValue (const juce::String& key, const juce::String& value);

    // Merges the pending keys into the file now. False when the file cannot
    // be locked, read or written; the keys then stay pending. A file that
    // exists but cannot be read is left alone rather than overwritten.
    bool saveIfNeeded();

    bool hasPendingValues() const noexcept { return pending.size() > 0; }

    // Told about every value set, so that another holder of the same file in
    // this process can carry the key in its own copy.
    std::function<void (const juce::String& key, const juce::String& value)> onValueSet;

private:
    void timerCallback() override;
    std::unique_ptr<juce::PropertiesFile> openFile() const;

    juce::PropertiesFile::Options options;
    int delayMs = 0;
    juce::StringPairArray pending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedSettingsFile)
};
