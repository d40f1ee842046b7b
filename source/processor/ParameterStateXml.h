#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ParameterStateXml
{
    // A parameter tree built from a saved state or preset element. A value
    // that reads as no finite number (such as "nan") is dropped, so that its
    // parameter takes its default instead of handing NaN to the audio code.
    juce::ValueTree toValueTree (const juce::XmlElement& state);
}
