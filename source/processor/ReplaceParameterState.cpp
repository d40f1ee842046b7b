#include "processor/ReplaceParameterState.h"

namespace
{
    // The value JUCE ties the parameter to: that of the last child with its
    // ID, else the default.
    float denormalisedValueIn (const juce::ValueTree& tree, const juce::RangedAudioParameter& parameter)
    {
        static const juce::Identifier idProperty ("id");
        static const juce::Identifier valueProperty ("value");

        const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
        auto value = defaultValue;

        for (const auto& child : tree)
            if (child.getProperty (idProperty).toString() == parameter.paramID)
                value = (float) child.getProperty (valueProperty, defaultValue);

        return value;
    }
}

void replaceParameterState (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& tree)
{
    // Read before the tree is handed over: from then on JUCE's timer may write
    // into it on the message thread.
    std::vector<std::pair<juce::RangedAudioParameter*, float>> targets;

    for (auto* parameter : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (state.getParameter (ranged->paramID) == ranged)
                targets.emplace_back (ranged, ranged->convertTo0to1 (denormalisedValueIn (tree, *ranged)));

    state.replaceState (tree);

    for (const auto& [parameter, normalised] : targets)
        if (parameter->getValue() != normalised)
            parameter->setValueNotifyingHost (normalised);
}
