#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// One preset: a named parameter state with a cabinet selection. The state
// element is shared and never modified once the preset exists.
struct PresetSetting
{
    juce::String name;
    std::shared_ptr<juce::XmlElement> stateXml;
    bool isUser = false;
    juce::String customIRFileName;
    int factoryCabIrIndex = 0;
    bool cabInUse = true;

    // A new "Preset" element holding a copy of the state.
    std::unique_ptr<juce::XmlElement> toXml() const;

    // Fills the record from a preset element; the state is a copy of its first
    // child element. Returns false, leaving the state empty, when the element
    // has no child element: such a preset cannot be applied and is not listed.
    bool fromXml (const juce::XmlElement& element);

    // Same name, cabinet selection and state: what tells a preset apart from
    // the others in a user-preset file, whatever its place there.
    bool isSameAs (const PresetSetting& other) const;
};
