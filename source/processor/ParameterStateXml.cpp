#include "processor/ParameterStateXml.h"

#include <cmath>

namespace ParameterStateXml
{

juce::ValueTree toValueTree (const juce::XmlElement& state)
{
    static const juce::Identifier valueProperty ("value");

    auto tree = juce::ValueTree::fromXml (state);

    for (auto child : tree)
        if (auto* value = child.getPropertyPointer (valueProperty))
            if (! std::isfinite ((float) *value))
                child.removeProperty (valueProperty, nullptr);

    return tree;
}

} // namespace ParameterStateXml
