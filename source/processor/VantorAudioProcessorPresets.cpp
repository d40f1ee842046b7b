/*
 * Applies amp and preset choices to the processor's audio graph, parameters and editor. Selection,
 * the catalogue and the nodes are guarded by changeLock, which each method holds only while it
 * reads or changes that shared state; replacing parameters and touching the editor happen outside
 * it. selectAmp leads to ampChanged, which hands the current amp's settings to every amp node and,
 * unless parameters are kept, calls presetChanged. presetChanged applies the selected preset's
 * state, then its cabinet through reloadCabIr. Editor updates requested off the message thread are
 * remembered in two flags and applied later on the message thread.
 */
#include "processor/VantorAudioProcessor.h"

#include "editor/VantorAudioProcessorEditor.h"
#include "engine/nodes/VantorAudioProcessorBase.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterStateXml.h"
#include "processor/ReplaceParameterState.h"
#include "processor/model/XmlReading.h"

namespace
{
    // A null node, or one whose processor is not a VantorAudioProcessorBase, is skipped without
    // notice.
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
    {
        // Every amp node gets the same shared settings object, and the lock keeps the selection
        // from changing during the loop.
        const juce::ScopedLock lock (changeLock);

        if (getCurrentAmp() == nullptr)
            return;

        for (auto* node : ampNodes)
            handSettingsTo (node, getCurrentAmp());
    }

    // Without an open editor nothing more happens: the preset's state is not applied and no update
    // is sent.
    if (getActiveEditor() == nullptr)
        return;

    // keepParameters is true after a restored state, whose parameters were just set and must not
    // be overwritten by the preset.
    if (! keepParameters)
        presetChanged();

    updateEditor (false, true);
}

void VantorAudioProcessor::presetChanged()
{
    // Only the shared pointer is taken under the lock; the preset's state element is never
    // modified, so reading it afterwards needs no lock.
    std::shared_ptr<PresetSetting> preset;

    {
        const juce::ScopedLock lock (changeLock);

        if (const auto amp = getCurrentAmp())
            preset = amp->getSelectedPreset();
    }

    // A preset without state, or no amp, leaves the parameters, editor and cabinet as they are.
    if (preset == nullptr || preset->stateXml == nullptr)
        return;

    // The parameter state has a lock of its own; replacing it notifies the
    // host, so it happens outside the change lock.
    if (XmlReading::hasTag (*preset->stateXml, parameterState.state.getType().toString()))
    {
        auto tree = ParameterStateXml::toValueTree (*preset->stateXml);

        // The player's input level, output level and input channel are not
        // part of a sound: they stay as they are.
        for (auto* id : { ParameterIds::input, ParameterIds::output, ParameterIds::leftRightInputSwitch })
        {
            // For example, with input at 0.7 now and 0.2 in the preset, the tree's input entry is
            // set to 0.7 before the replace, so the input stays at 0.7; an id absent from the tree
            // stays absent.
            auto child = tree.getChildWithProperty ("id", juce::String (id));

            if (child.isValid())
                child.setProperty ("value", (double) parameterState.getRawParameterValue (id)->load(), nullptr);
        }

        replaceParameterState (parameterState, tree);
    }

    // Lists are refreshed but nothing is repainted here; the cabinet change follows.
    updateEditor (true, false);

    const juce::ScopedLock lock (changeLock);
    // JUCE's CriticalSection is re-entrant, so reloadCabIr taking changeLock again while it is
    // held here does not block.
    ampCatalogue.cabIrSettings.selectFromPreset (*preset);
    reloadCabIr();
}

void VantorAudioProcessor::reloadCabIr()
{
    const juce::ScopedLock lock (changeLock);

    // Without an amp the cabinet node would get no settings at all.
    if (auto amp = getCurrentAmp())
        handSettingsTo (cabIrNode.get(), std::move (amp));
}

juce::Result VantorAudioProcessor::saveCurrentPreset (const juce::String& name)
{
    // The state is copied outside changeLock and kept in a shared pointer, because presets share
    // their state element.
    const auto state = parameterState.copyState();
    std::shared_ptr<juce::XmlElement> xml (state.createXml());

    const juce::ScopedLock lock (changeLock);
    return ampCatalogue.addUserPreset (name, std::move (xml));
}

void VantorAudioProcessor::selectAmp (int index)
{
    {
        const juce::ScopedLock lock (changeLock);

        // With an index out of range the current amp stays, yet ampChanged still runs and
        // re-applies it along with its selected preset.
        if (juce::isPositiveAndBelow (index, (int) ampCatalogue.amps.size()))
            ampCatalogue.selectedAmp = index;
    }

    ampChanged (false);
}

void VantorAudioProcessor::selectPreset (int index)
{
    {
        const juce::ScopedLock lock (changeLock);

        if (auto amp = getCurrentAmp())
            if (juce::isPositiveAndBelow (index, (int) amp->presets.size()))
                amp->selectedPreset = index;
    }

    // presetChanged runs even for a rejected index, re-applying the preset that was already
    // selected.
    presetChanged();
}

juce::Result VantorAudioProcessor::deleteCurrentPreset()
{
    const juce::ScopedLock lock (changeLock);
    return ampCatalogue.deleteCurrentPreset();
}

void VantorAudioProcessor::reloadUserPresets()
{
    const juce::ScopedLock lock (changeLock);
    ampCatalogue.reloadUserPresets();
}

//==============================================================================
void VantorAudioProcessor::updateEditor (bool refreshLists, bool repaint)
{
    // On the message thread the editor is updated at once.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        applyEditorUpdate (refreshLists, repaint);
        return;
    }

    // Flags are only set here and only cleared by handleAsyncUpdate, so calls made before the
    // callback merge: (true, false) then (false, true) lead to one update with both true.
    if (refreshLists)
        pendingListsRefresh = true;

    if (repaint)
        pendingRepaint = true;

    triggerAsyncUpdate();
}

void VantorAudioProcessor::handleAsyncUpdate()
{
    // exchange reads and clears each flag in one step, so a request arriving during the update
    // sets its flag again, and its own triggerAsyncUpdate brings another callback.
    applyEditorUpdate (pendingListsRefresh.exchange (false), pendingRepaint.exchange (false));
}

void VantorAudioProcessor::applyEditorUpdate (bool refreshLists, bool repaint)
{
    // Nothing happens when no editor is open or when the active editor is of another type.
    if (auto* editor = dynamic_cast<VantorAudioProcessorEditor*> (getActiveEditor()))
        editor->showProcessorChange (refreshLists, repaint);
}
