/*
 * Turns a saved state element into a value tree and cleans the root and each direct child. Where a
 * property name repeats, only its first value is kept. A child that is not "PARAM" loses its "id",
 * and a non-finite "value" is removed.
 */
#include "processor/ParameterStateXml.h"

#include <cmath>

namespace ParameterStateXml
{

namespace
{
    void keepFirstOfEachProperty (juce::ValueTree& tree)
    {
        juce::NamedValueSet firsts;

        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);

            if (! firsts.contains (name))
                firsts.set (name, tree.getProperty (name));
        }

        // Without repeats the tree is returned untouched, so the usual case costs only this scan.
        if (firsts.size() == tree.getNumProperties())
            return;

        tree.removeAllProperties (nullptr);

        for (auto& property : firsts)
            tree.setProperty (property.name, property.value, nullptr);
    }
}

juce::ValueTree toValueTree (const juce::XmlElement& state)
{
    static const juce::Identifier valueProperty ("value");
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier parameterType ("PARAM");

    auto tree = juce::ValueTree::fromXml (state);
    keepFirstOfEachProperty (tree);

    for (auto child : tree)
    {
        keepFirstOfEachProperty (child);

        if (! child.hasType (parameterType))
            child.removeProperty (idProperty, nullptr);

        // The value is removed rather than clamped, so JUCE falls back to the parameter's default.
        if (auto* value = child.getPropertyPointer (valueProperty))
            if (! std::isfinite ((float) *value))
                child.removeProperty (valueProperty, nullptr);
    }

    return tree;
}

} // namespace ParameterStateXml
