#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "processor/model/CabIrSettings.h"
#include "processor/model/SoundSettings.h"

// The processor's record of its amps: the list, the current amp and the
// cabinet selection shared by all amps. `amps` is filled once while the
// processor is built and never changes afterwards, so the audio thread may
// copy pointers out of it; `selectedAmp` and `cabIrSettings.cabIrOn` are the
// fields it reads while the message thread writes them.
struct AmpCatalogue
{
    // Finds an embedded file by its exact file name: its bytes and size, or
    // null and size 0.
    using FileLookup = std::function<const void* (const juce::String& fileName, int& size)>;

    // The amp at `selectedAmp`; else the first amp; else null.
    std::shared_ptr<SoundSettings> getCurrentAmp() const noexcept;

    // Appends one amp per loadable entry of the embedded amp list.
    void loadAmpCatalogue();

    // The same from an amp-list text and a lookup of the definition files.
    void loadAmpCatalogue (const juce::String& ampListText, const FileLookup& findFile);

    // Decodes, decrypts and parses one definition resource (the byte count, a
    // ".", then the base64 text of the encrypted XML). Null when any step
    // fails or the definition lacks an element that an amp needs.
    static std::shared_ptr<SoundSettings> loadDefinition (const void* data, int size);

    // Saves the state as a user preset of the current amp and selects it.
    // A failure to write the amp's user-preset file says why.
    juce::Result addUserPreset (const juce::String& name, std::shared_ptr<juce::XmlElement> state);

    // Removes the current amp's selected preset from its list and its
    // user-preset file and selects its first preset; a failure says why.
    juce::Result deleteCurrentPreset();

    // Lists the current amp's user presets as its file holds them now.
    void reloadUserPresets();

    std::atomic<int> selectedAmp { 0 };
    CabIrSettings cabIrSettings;
    std::vector<std::shared_ptr<SoundSettings>> amps;
};
