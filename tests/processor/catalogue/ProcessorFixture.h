#pragma once

#include "CatalogueFixtures.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"

// A processor whose catalogue holds two fixture amps in place of the factory
// ones, so that tests know every preset: "Alpha" and "Beta", each with the
// factory presets "Clean" and "Lead" ("Lead" selected).
struct ProcessorFixture
{
    CatalogueFixtures::CleanUserPresetFolder cleanFolder;
    VantorAudioProcessor processor;
    AmpCatalogue& catalogue = processor.getAmpCatalogue();

    ProcessorFixture()
    {
        catalogue.amps = { makeAmp ("Alpha"), makeAmp ("Beta") };
        catalogue.selectedAmp = 0;
    }

    static std::shared_ptr<SoundSettings> makeAmp (const juce::String& name)
    {
        return std::make_shared<SoundSettings> (*CatalogueFixtures::parse (CatalogueFixtures::completeDefinition (name)));
    }

    float value (const char* id) { return processor.getParameterState().getRawParameterValue (id)->load(); }

    void setValue (const char* id, float newValue)
    {
        auto* parameter = processor.getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    static std::vector<const char*> allParameterIds()
    {
        namespace P = ParameterIds;
        return { P::input, P::fx, P::drive, P::bass, P::middle, P::treble, P::presence, P::master,
                 P::output, P::odDrive, P::odTone, P::odLevel, P::odOn, P::ngOn, P::leftRightInputSwitch,
                 P::ngThreshold, P::delayOn, P::delayTime, P::delayFeedback, P::delayMix, P::reverbOn,
                 P::reverbTime, P::reverbTone, P::reverbMix };
    }

    static bool isSwitch (const char* id)
    {
        return juce::String (id).endsWith ("_on") || juce::String (id) == "fx"
            || juce::String (id) == ParameterIds::leftRightInputSwitch;
    }
};
