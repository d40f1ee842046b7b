/*
 * Converts a preset record to and from its Preset element and compares two records by content.
 * toXml and fromXml use the same attribute names, with cabInUse written as 1 or 0 and read back as
 * a number.
 */
#include "processor/model/PresetSetting.h"

#include "processor/model/XmlReading.h"

std::unique_ptr<juce::XmlElement> PresetSetting::toXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("Preset");
    element->setAttribute ("name", name);
    element->setAttribute ("customIRFileName", customIRFileName);
    element->setAttribute ("factoryCabIrIndex", factoryCabIrIndex);
    element->setAttribute ("cabInUse", cabInUse ? "1" : "0");

    if (stateXml != nullptr)
        element->addChildElement (new juce::XmlElement (*stateXml));

    return element;
}

bool PresetSetting::fromXml (const juce::XmlElement& element)
{
    name = element.getStringAttribute ("name");
    customIRFileName = element.getStringAttribute ("customIRFileName");
    factoryCabIrIndex = element.getIntAttribute ("factoryCabIrIndex", 0);
    // A missing cabInUse attribute means the cabinet is on, as with the field's default.
    cabInUse = element.getIntAttribute ("cabInUse", 1) != 0;

    if (auto* state = XmlReading::firstChild (&element))
    {
        // The record keeps its own copy, with XmlReading::removeText applied to it, not the
        // element it was read from.
        stateXml = std::make_shared<juce::XmlElement> (*state);
        XmlReading::removeText (*stateXml);
        return true;
    }

    stateXml.reset();
    return false;
}

bool PresetSetting::isSameAs (const PresetSetting& other) const
{
    // Two presets without state are never the same, and attribute order in the states counts,
    // since isEquivalentTo is told not to ignore it.
    return name == other.name
        && customIRFileName == other.customIRFileName
        && factoryCabIrIndex == other.factoryCabIrIndex
        && cabInUse == other.cabInUse
        && stateXml != nullptr && other.stateXml != nullptr
        && stateXml->isEquivalentTo (other.stateXml.get(), false);
}
