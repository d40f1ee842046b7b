#include "processor/VantorAudioProcessor.h"

#include "editor/VantorAudioProcessorEditor.h"
#include "engine/nodes/VantorAudioProcessorBase.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterStateXml.h"
#include "processor/model/XmlReading.h"

namespace
{
    void handSettingsTo (juce::AudioProcessorGraph::Node* node, std::shared_ptr<SoundSettings> settings)
    {
        if (node != nullptr)
            if (auto* processor = dynamic_cast<VantorAudioProcessorBase*> (node->getProcessor()))
                processor->setSoundSettings (std::move (settings));
    }
}

std::shared_ptr<SoundSettings> VantorAudioProcessor::getCurrentAmp()
{
    return ampCatalogue.getCurrentAmp();
}

void VantorAudioProcessor::ampChanged (bool keepParameters)
{
    if (getCurrentAmp() == nullptr)
        return;

    for (auto* node : ampNodes)
        handSettingsTo (node, getCurrentAmp());

    auto* editor = getActiveEditor();

    if (editor == nullptr)
        return;

    if (! keepParameters)
        presetChanged();

    if (auto* vantorEditor = dynamic_cast<VantorAudioProcessorEditor*> (editor))
        vantorEditor->selectionChanged();
}

void VantorAudioProcessor::presetChanged()
{
    const auto amp = getCurrentAmp();

    if (amp == nullptr)
        return;

    const auto preset = amp->getSelectedPreset();

    if (preset == nullptr || preset->stateXml == nullptr)
        return;

    if (XmlReading::hasTag (*preset->stateXml, parameterState.state.getType().toString()))
    {
        auto tree = ParameterStateXml::toValueTree (*preset->stateXml);

        // The player's input level, output level and input channel are not
        // part of a sound: they stay as they are.
        for (auto* id : { ParameterIds::input, ParameterIds::output, ParameterIds::leftRightInputSwitch })
        {
            auto child = tree.getChildWithProperty ("id", juce::String (id));

            if (child.isValid())
                child.setProperty ("value", (double) parameterState.getRawParameterValue (id)->load(), nullptr);
        }

        parameterState.replaceState (tree);
    }

    ampCatalogue.cabIrSettings.selectFromPreset (*preset);
    reloadCabIr();

    if (auto* editor = dynamic_cast<VantorAudioProcessorEditor*> (getActiveEditor()))
        editor->selectionChanged();
}

void VantorAudioProcessor::reloadCabIr()
{
    // Without an amp the cabinet node would get no settings at all.
    if (auto amp = getCurrentAmp())
        handSettingsTo (cabIrNode.get(), std::move (amp));
}

void VantorAudioProcessor::saveCurrentPreset (const juce::String& name)
{
    const auto state = parameterState.copyState();
    std::shared_ptr<juce::XmlElement> xml (state.createXml());
    ampCatalogue.addUserPreset (name, std::move (xml));
}

void VantorAudioProcessor::selectAmp (int index)
{
    if (juce::isPositiveAndBelow (index, (int) ampCatalogue.amps.size()))
        ampCatalogue.selectedAmp = index;

    ampChanged (false);
}

void VantorAudioProcessor::selectPreset (int index)
{
    if (auto amp = getCurrentAmp())
        if (juce::isPositiveAndBelow (index, (int) amp->presets.size()))
            amp->selectedPreset = index;

    presetChanged();
}

void VantorAudioProcessor::deleteCurrentPreset()
{
    ampCatalogue.deleteCurrentPreset();
}
