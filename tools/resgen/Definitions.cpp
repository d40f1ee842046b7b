/*
 * Builds the plain XML amp list and per-amp definitions from AmpData, FactoryNames, FactoryIrs
 * response names and IrCalibration gains, and converts that text to and from its stored encrypted
 * form. definitionXml assembles the UI, range, preset, tube, IR and EQ elements. Each preset
 * embeds a parameter state made by presetState, after settingsAreKnown has checked that every
 * setting names a parameter in the table. Resource file names pass through memoryName so each
 * carries the memory prefix. encrypt and decrypt are inverses: UTF-8 text to BlowFish to base64,
 * and back.
 */
#include "Definitions.h"

#include "AmpData.h"
#include "FactoryIrs.h"
#include "IrCalibration.h"
#include "ResourceNames.h"

#include "DefinitionsKey.h"
#include "processor/ParameterIds.h"
#include "processor/model/FactoryNames.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstring>

namespace Definitions
{
namespace
{
    // Type name of the root ValueTree, so it becomes the root tag of every preset's saved state
    // XML.
    constexpr const char* stateType = "VantorV100";

    // One row of the parameter table: isSwitch picks both the default value (0 or 0.5) and how
    // storedValue rounds a given value.
    struct Parameter
    {
        const char* id;
        bool isSwitch;
    };

    // The plug-in's 24 parameters; every one defaults to 0.5, or off for a switch.
    constexpr Parameter parameters[] = {
        { ParameterIds::input, false }, { ParameterIds::fx, true }, { ParameterIds::drive, false },
        { ParameterIds::bass, false }, { ParameterIds::middle, false }, { ParameterIds::treble, false },
        { ParameterIds::presence, false }, { ParameterIds::master, false }, { ParameterIds::output, false },
        { ParameterIds::odDrive, false }, { ParameterIds::odTone, false }, { ParameterIds::odLevel, false },
        { ParameterIds::odOn, true }, { ParameterIds::ngOn, true }, { ParameterIds::leftRightInputSwitch, true },
        { ParameterIds::ngThreshold, false }, { ParameterIds::delayOn, true }, { ParameterIds::delayTime, false },
        { ParameterIds::delayFeedback, false }, { ParameterIds::delayMix, false }, { ParameterIds::reverbOn, true },
        { ParameterIds::reverbTime, false }, { ParameterIds::reverbTone, false }, { ParameterIds::reverbMix, false },
    };

    // The value a parameter holds after being given `v`: continuous ones snap to
    // steps of 0.01 in single precision, switches are 0 or 1.
    float storedValue (const Parameter& p, float v)
    {
        // Threshold at 0.5, so 0.49 stores 0 and 0.5 stores 1.
        if (p.isSwitch)
            return v >= 0.5f ? 1.0f : 0.0f;

        // The round trip through a 0..1 range with interval 0.01 snaps to the nearest step in
        // float, e.g. 0.337 becomes about 0.34; values outside 0..1 end at the range's ends.
        const juce::NormalisableRange<float> range (0.0f, 1.0f, 0.01f);
        return range.convertFrom0to1 (range.convertTo0to1 (v));
    }

    // The state as the plug-in's parameter tree saves it: one PARAM child per
    // parameter, in the tree's order (sorted by ID), each value a float.
    std::unique_ptr<juce::XmlElement> presetState (const AmpData::Preset& preset)
    {
        // Sorted by strcmp, which is byte order of the IDs; without this the PARAM children would
        // follow the table's order, not the tree's.
        std::vector<Parameter> sorted (std::begin (parameters), std::end (parameters));
        std::sort (sorted.begin(), sorted.end(), [] (const Parameter& a, const Parameter& b)
                   { return std::strcmp (a.id, b.id) < 0; });

        juce::ValueTree state (stateType);

        for (const auto& p : sorted)
        {
            // Default first, so a parameter the preset does not mention still gets a PARAM child.
            auto value = p.isSwitch ? 0.0f : 0.5f;

            // Every matching setting overwrites the value, so if an ID appears twice the last one
            // wins.
            for (const auto& s : preset.settings)
                if (std::strcmp (s.parameterId, p.id) == 0)
                    value = s.value;

            juce::ValueTree param ("PARAM");
            param.setProperty ("id", p.id, nullptr);
            // The snapped float is widened to double for the property, so the saved value equals
            // what the plug-in would hold.
            param.setProperty ("value", (double) storedValue (p, value), nullptr);
            state.appendChild (param, nullptr);
        }

        // The XML copy is returned to the caller as an owned element; the ValueTree itself is
        // discarded.
        return state.createXml();
    }

    // True only when every setting's ID matches a table entry; a preset with no settings passes.
    bool settingsAreKnown (const AmpData::Preset& preset)
    {
        return std::all_of (preset.settings.begin(), preset.settings.end(), [] (const AmpData::Setting& s)
        {
            return std::any_of (std::begin (parameters), std::end (parameters),
                                [&s] (const Parameter& p) { return std::strcmp (p.id, s.parameterId) == 0; });
        });
    }

    juce::String memoryName (const juce::String& fileName)
    {
        return ResourceNames::memoryPrefix + fileName;
    }

    void setTube (juce::XmlElement& e, const AmpData::Tube& t)
    {
        e.setAttribute ("vPlus", t.vPlus);
        e.setAttribute ("rk", t.rk);
        e.setAttribute ("vk0", t.vk0);
        e.setAttribute ("rp", t.rp);
        e.setAttribute ("lowPassFbk", t.lowPassFbk);
        e.setAttribute ("tubeType", t.tubeType);
    }

    // The overriding name is always written empty; only the file name and gain vary.
    void addIrSetting (juce::XmlElement& parent, const juce::String& fileName, double gain)
    {
        auto* e = parent.createNewChildElement ("IRSetting");
        e->setAttribute ("irFileName", fileName);
        e->setAttribute ("overridingIrFileName", juce::String());
        e->setAttribute ("gain", gain);
    }

    void addRange (juce::XmlElement& parent, const char* tag, AmpData::GainRange range)
    {
        auto* e = parent.createNewChildElement (tag);
        e->setAttribute ("min", range.min);
        e->setAttribute ("max", range.max);
    }
}

juce::String xmlText (const juce::XmlElement& element)
{
    return element.toString();
}

// One Amp child per factory amp, for indices 0 up to the count minus one, so the file names follow
// catalogue order.
juce::String ampListText()
{
    juce::XmlElement amps ("Amps");

    for (int i = 0; i < (int) std::size (FactoryNames::amps); ++i)
        amps.createNewChildElement ("Amp")->setAttribute ("fileName", ResourceNames::definitionFileName (i));

    return xmlText (amps);
}

// ampIndex must index both FactoryNames::amps and AmpData. Returns null as soon as a preset fails
// settingsAreKnown; the partly built tree is freed with root.
std::unique_ptr<juce::XmlElement> definitionXml (int ampIndex)
{
    const auto& amp = AmpData::amp (ampIndex);
    auto root = std::make_unique<juce::XmlElement> ("AmpDefinition");
    root->setAttribute ("name", FactoryNames::amps[ampIndex].name);

    auto* ui = root->createNewChildElement ("UISettings");
    ui->setAttribute ("selectedKnob", 0);
    ui->setAttribute ("mainBackgroundImageFileName", memoryName (ResourceNames::faceFileName (ampIndex)));

    auto* ranges = root->createNewChildElement ("MaxMinSettings");
    addRange (*ranges, "InputLevel", amp.inputLevel);
    addRange (*ranges, "OutputGain", amp.outputGain);
    addRange (*ranges, "InputGain", amp.inputGain);

    auto* presets = root->createNewChildElement ("Presets");
    presets->setAttribute ("defaultPresetIndex", amp.defaultPresetIndex);

    for (const auto& preset : amp.presets)
    {
        // Checked before the Preset element is added, so no half-written preset is ever returned.
        if (! settingsAreKnown (preset))
            return nullptr;

        auto* p = presets->createNewChildElement ("Preset");
        p->setAttribute ("name", preset.name);
        p->setAttribute ("customIRFileName", juce::String());
        p->setAttribute ("factoryCabIrIndex", preset.factoryCabinet);
        p->setAttribute ("cabInUse", 1);
        // release hands ownership of the state element to the Preset element.
        p->addChildElement (presetState (preset).release());
    }

    auto* internal = root->createNewChildElement ("InternalAmpSettings");
    internal->setAttribute ("inputType", amp.inputType);
    internal->setAttribute ("pellorDrive", amp.pellorDrive);
    internal->setAttribute ("pellorPresence", amp.pellorPresence);
    // The five multipliers are read in index order 0 to 4 and written under the off, 0.25, 0.50,
    // 0.75 and 1.00 names.
    internal->setAttribute ("masterMultiplierOff", amp.masterMultipliers[0]);
    internal->setAttribute ("masterMultiplier025", amp.masterMultipliers[1]);
    internal->setAttribute ("masterMultiplier050", amp.masterMultipliers[2]);
    internal->setAttribute ("masterMultiplier075", amp.masterMultipliers[3]);
    internal->setAttribute ("masterMultiplier100", amp.masterMultipliers[4]);

    auto* tubes = internal->createNewChildElement ("TubeSettings");
    tubes->setAttribute ("amountOfPreampTubes", amp.amountOfPreampTubes);

    auto* preampTubes = tubes->createNewChildElement ("PreAmpTubes");

    // One TubeSetting per entry in preampTubes; amountOfPreampTubes above is written from its own
    // field, not counted from this list.
    for (const auto& t : amp.preampTubes)
        setTube (*preampTubes->createNewChildElement ("TubeSetting"), t);

    setTube (*tubes->createNewChildElement ("PowerAmpTube")->createNewChildElement ("TubeSetting"), amp.powerTube);

    // The cabinet entry's file name is informational (only its gain is used):
    // it names the cabinet of the amp's default preset.
    const auto defaultCabinet = amp.presets.empty() ? 0 : amp.presets[(size_t) amp.defaultPresetIndex].factoryCabinet;

    // When the amp has no presets the cabinet name falls back to index 0.
    auto* irs = internal->createNewChildElement ("IRSettings");
    addIrSetting (*irs->createNewChildElement ("CabIr"), memoryName (ResourceNames::cabinetFileName (defaultCabinet)),
                  IrCalibration::cabinetGain());
    // The amp response's name comes from FactoryIrs::ampIrName, the same function that names the
    // generated file, so the two match.
    addIrSetting (*irs->createNewChildElement ("AmpIr"), memoryName (FactoryIrs::ampIrName (ampIndex, FactoryIrs::Role::amp)),
                  IrCalibration::ampIrGain (ampIndex));

    auto* eq = internal->createNewChildElement ("EQSettings");
    eq->setAttribute ("eqSampleLimit", amp.eqSampleLimit);
    eq->setAttribute ("brightFileName", juce::String());
    eq->setAttribute ("brightEQGain", 0.0);

    // Tag order matches FactoryIrs::bandRoles and the band index b passed to
    // IrCalibration::bandGains.
    const char* bandTags[] = { "Bass", "Middle", "Treble", "Presence" };

    for (int b = 0; b < 4; ++b)
    {
        auto* band = eq->createNewChildElement (bandTags[b]);
        // Column 0 of bandRoles is the knob-down response and column 1 the knob-up one, e.g. for b
        // = 0 the bassLow and bassHigh names.
        band->setAttribute ("lowIrFileName", memoryName (FactoryIrs::ampIrName (ampIndex, FactoryIrs::bandRoles[b][0])));
        band->setAttribute ("highIrFileName", memoryName (FactoryIrs::ampIrName (ampIndex, FactoryIrs::bandRoles[b][1])));
        const auto gains = IrCalibration::bandGains (ampIndex, b);
        band->setAttribute ("gain", gains.gain);
        band->setAttribute ("realisticGain", gains.realisticGain);
    }

    // The fifth entry is stored by the program but drives no band: no responses,
    // the record's own default gains.
    auto* spare = eq->createNewChildElement ("Bright");
    spare->setAttribute ("lowIrFileName", juce::String());
    spare->setAttribute ("highIrFileName", juce::String());
    spare->setAttribute ("gain", 6.0);
    spare->setAttribute ("realisticGain", 1.0);

    return root;
}

juce::String encrypt (const juce::String& xmlText)
{
    // Size from getNumBytesAsUTF8, so the block holds exactly the UTF-8 bytes with no terminator.
    juce::MemoryBlock block (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    juce::BlowFish (VantorConfig::definitionsKey, (int) std::strlen (VantorConfig::definitionsKey)).encrypt (block);
    return block.toBase64Encoding();
}

juce::String decrypt (const juce::String& storedText)
{
    juce::MemoryBlock block;

    // Text that is not valid base64 gives an empty string instead of decrypting garbage.
    if (! block.fromBase64Encoding (storedText))
        return {};

    juce::BlowFish (VantorConfig::definitionsKey, (int) std::strlen (VantorConfig::definitionsKey)).decrypt (block);
    // The decrypted bytes are read back as UTF-8 text.
    return block.toString();
}
}
