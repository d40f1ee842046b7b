#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The amp list and the encrypted amplifier definitions.
namespace Definitions
{
    // "amps.xml": the definitions' file names in catalogue order.
    juce::String ampListText();

    // The plain definition of one factory amp, as the program reads it once decrypted.
    std::unique_ptr<juce::XmlElement> definitionXml (int ampIndex); // null when a preset names an unknown parameter

    // The stored form: the XML text in UTF-8, BlowFish-encrypted under the
    // definitions key, as JUCE's MemoryBlock base64 text.
    juce::String encrypt (const juce::String& xmlText);
    juce::String decrypt (const juce::String& storedText);

    juce::String xmlText (const juce::XmlElement& element);
}
