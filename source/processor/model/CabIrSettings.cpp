/*
 * Holds the one cabinet selection shared by all amps, along with the table of factory cabinets
 * built once from embedded resources. The selection is filled from a saved CabIR element or from a
 * preset, and written back as such an element. getFactoryIr turns a stored index into an entry, or
 * into null.
 */
#include "processor/model/CabIrSettings.h"

#include "processor/model/FactoryNames.h"
#include "processor/model/PresetSetting.h"
#include "processor/resources/Resources.h"

CabIrSettings::CabIrSettings()
{
    for (auto* cabinet : FactoryNames::cabinets)
    {
        FactoryIr entry;
        entry.name = cabinet;
        entry.data = Resources::getMemoryResource (entry.name + ".wav", entry.size);

        // An entry is kept even without its resource, with size 0, so indices still line up with
        // FactoryNames::cabinets.
        if (entry.data == nullptr)
            entry.size = 0;

        factoryIrs.push_back (entry);
    }
}

std::unique_ptr<juce::XmlElement> CabIrSettings::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("CabIR");
    element->setAttribute ("selectedFactoryIr", selectedFactoryIr);
    element->setAttribute ("customIrInUse", customIrInUse ? "1" : "0");
    element->setAttribute ("cabIrOn", cabIrOn.load() ? "1" : "0");
    element->setAttribute ("customIrFilename", customIrFilename);
    return element;
}

void CabIrSettings::setFromXml (const juce::XmlElement& element)
{
    selectedFactoryIr = element.getIntAttribute ("selectedFactoryIr", 0);
    customIrFilename = element.getStringAttribute ("customIrFilename");
    customIrInUse = element.getBoolAttribute ("customIrInUse", false);
    cabIrOn = element.getBoolAttribute ("cabIrOn", true);
}

void CabIrSettings::selectFromPreset (const PresetSetting& preset)
{
    // The index is taken as it is; getFactoryIr rejects one outside the table.
    selectedFactoryIr = preset.factoryCabIrIndex;
    customIrInUse = preset.customIRFileName.isNotEmpty();

    if (customIrInUse)
        customIrFilename = preset.customIRFileName;

    cabIrOn = preset.cabInUse;
}

const FactoryIr* CabIrSettings::getFactoryIr (int index) const noexcept
{
    if (juce::isPositiveAndBelow (index, (int) factoryIrs.size()))
        return &factoryIrs[(size_t) index];

    return nullptr;
}
