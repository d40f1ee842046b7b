#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <memory>
#include <vector>

struct PresetSetting;

// One factory cabinet: its menu name and the embedded WAV bytes (not owned).
struct FactoryIr
{
    juce::String name;
    const void* data = nullptr;
    int size = 0;
};

// Which cabinet impulse response the cabinet node convolves: a factory one, a
// file of the user's own, or none. One record for all amps.
struct CabIrSettings
{
    CabIrSettings();

    // The selection as a new "CabIR" element.
    std::unique_ptr<juce::XmlElement> createXml() const;

    // Sets every field from a "CabIR" element: from its attribute when
    // present, else from the field's default.
    void setFromXml (const juce::XmlElement& element);

    // Takes the cabinet of a preset: the custom file is in use whenever the
    // preset names one; otherwise the remembered file name stays.
    void selectFromPreset (const PresetSetting& preset);

    // The factory entry at the index, or null when the index lies outside the
    // list (presets and states may carry any number).
    const FactoryIr* getFactoryIr (int index) const noexcept;

    std::vector<FactoryIr> factoryIrs;  // fixed after construction
    int selectedFactoryIr = 0;          // stored as written, not range checked
    bool customIrInUse = false;
    std::atomic<bool> cabIrOn { true };  // read by the audio thread every block
    juce::String customIrFilename;
};
