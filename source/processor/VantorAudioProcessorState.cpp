#include "processor/VantorAudioProcessor.h"

#include "processor/ParameterStateXml.h"
#include "processor/ReplaceParameterState.h"
#include "processor/model/XmlReading.h"

namespace
{
    constexpr const char* ampNrAttribute = "AmpNr";
    constexpr const char* presetNrAttribute = "presetNr";
    constexpr const char* cabIrTag = "CabIR";
    constexpr juce::uint32 stateMagic = 0x21324356;  // "VC2!" read as a little-endian number

    // JUCE's block form (magic, text length, text, zero byte), read as
    // getXmlFromBinary reads it, except that text the parser must not see
    // (see XmlReading) or text cut off inside the root's start tag counts as
    // damaged: the parser would take the latter for a whole element without
    // children, and every parameter would fall back to its default.
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != stateMagic)
            return {};

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (length <= 0)
            return {};

        const auto* bytes = static_cast<const char*> (data) + 8;
        const auto numBytes = (size_t) juce::jmin (sizeInBytes - 8, length);

        if (! XmlReading::isValidUtf8 (bytes, numBytes))
            return {};

        const auto text = juce::String::fromUTF8 (bytes, (int) numBytes);

        if (! text.trimEnd().endsWithChar ('>'))
            return {};

        return XmlReading::parse (text);
    }

    void removeCabIrChildren (juce::XmlElement& root)
    {
        while (auto* cabIr = XmlReading::findChild (&root, cabIrTag))
            root.removeChildElement (const_cast<juce::XmlElement*> (cabIr), true);
    }
}

void VantorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (changeLock);

    const auto state = parameterState.copyState();
    auto xml = state.createXml();

    if (xml == nullptr)
        return;

    const auto amp = getCurrentAmp();

    xml->setAttribute (ampNrAttribute, ampCatalogue.selectedAmp.load());
    // With no amp at all there is no preset either; 0 keeps the block well formed.
    xml->setAttribute (presetNrAttribute, amp != nullptr ? amp->selectedPreset : 0);

    // A restored state brought its own CabIR into the tree: keep exactly one.
    removeCabIrChildren (*xml);
    xml->addChildElement (ampCatalogue.cabIrSettings.createXml().release());

    copyXmlToBinary (*xml, destData);
}

void VantorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto xml = readStateXml (data, sizeInBytes))
    {
        if (xml->hasAttribute (ampNrAttribute))
        {
            const juce::ScopedLock lock (changeLock);

            const auto ampNr = xml->getIntAttribute (ampNrAttribute, 0);
            const auto presetNr = xml->getIntAttribute (presetNrAttribute, -1);

            if (juce::isPositiveAndBelow (ampNr, (int) ampCatalogue.amps.size()))
                ampCatalogue.selectedAmp = ampNr;

            if (presetNr != -1)
                if (auto amp = getCurrentAmp())
                    if (juce::isPositiveAndBelow (presetNr, (int) amp->presets.size()))
                        amp->selectedPreset = presetNr;
        }

        if (XmlReading::hasTag (*xml, parameterState.state.getType().toString()))
            replaceParameterState (parameterState, ParameterStateXml::toValueTree (*xml));

        if (auto* cabIr = XmlReading::findChild (xml.get(), cabIrTag))
        {
            const juce::ScopedLock lock (changeLock);
            ampCatalogue.cabIrSettings.setFromXml (*cabIr);
        }
    }

    ampChanged (true);
    updateEditor (true, true);
}
