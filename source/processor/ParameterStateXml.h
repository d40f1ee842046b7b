#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ParameterStateXml
{
    // A parameter tree built from a saved state or preset element, cleaned
    // of what damaged text can bring in:
    // - a value that reads as no finite number (such as "nan") is dropped, so
    //   that its parameter takes its default instead of handing NaN to the
    //   audio code;
    // - of an attribute written twice only the first stays: the parameters
    //   use the first, but a later save would write the last;
    // - only "PARAM" children name a parameter: JUCE would also tie a
    //   parameter to another child with its "id" (a "CabIR" one, say), which
    //   the next save replaces.
    juce::ValueTree toValueTree (const juce::XmlElement& state);
}
