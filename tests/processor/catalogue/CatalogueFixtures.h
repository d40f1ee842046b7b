/*
 * Builds the inputs the catalogue tests share: definition texts, a parse helper, the encrypted
 * resource form of a definition, parameter states, presets, and user-preset file handling.
 * userPresetFileOf takes its path from SoundSettings::makePresetFileOptions, so the tests and the
 * code under test agree on where user presets live. writeUserPresetFile writes there, and
 * CleanUserPresetFolder clears that folder around each test.
 */
#pragma once

#include <juce_cryptography/juce_cryptography.h>
#include <juce_data_structures/juce_data_structures.h>

#include <DefinitionsKey.h>

#include "processor/model/SoundSettings.h"

// Small amp definitions, encrypted definition resources and user-preset
// folder handling for the catalogue tests.
namespace CatalogueFixtures
{
    // A definition holding every element, with values that differ from all
    // defaults, two factory presets and "defaultPresetIndex" 1.
    inline juce::String completeDefinition (const juce::String& name)
    {
        // The name is inserted into the text as is, so it must not contain characters that need
        // XML escaping.
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<AmpDefinition name=")" + name + R"(">
  <UISettings selectedKnob="3" mainBackgroundImageFileName="memory:face-a.png"/>
  <MaxMinSettings>
    <Range min="-30" max="12"/>
    <Range min="-6" max="7"/>
    <Range min="-20" max="21"/>
  </MaxMinSettings>
  <Presets defaultPresetIndex="1">
    <Preset name="Clean" customIRFileName="" factoryCabIrIndex="2" cabInUse="1">
      <VantorV100><PARAM id="drive" value="0.2"/><PARAM id="input" value="0.9"/><PARAM id="output" value="0.1"/>
                  <PARAM id="leftRightInputSwitch" value="0"/></VantorV100>
    </Preset>
    <Preset name="Lead" customIRFileName="C:\irs\my cab.wav" factoryCabIrIndex="1" cabInUse="0">
      <VantorV100><PARAM id="drive" value="0.8"/><PARAM id="bass" value="0.3"/></VantorV100>
    </Preset>
  </Presets>
  <InternalAmpSettings inputType="2" pellorDrive="0.25" pellorPresence="0.75"
                       masterMultiplierOff="0.1" masterMultiplier025="0.2" masterMultiplier050="0.3"
                       masterMultiplier075="0.4" masterMultiplier100="0.5">
    <TubeSettings amountOfPreampTubes="3">
      <PreAmpTubes>
        <TubeSetting vPlus="300" rk="1500" vk0="1.5" rp="220000" lowPassFbk="0.1" tubeType="1"/>
        <TubeSetting vPlus="301" rk="1501" vk0="1.6" rp="220001" lowPassFbk="0.2" tubeType="2"/>
        <TubeSetting vPlus="302" rk="1502" vk0="1.7" rp="220002" lowPassFbk="0.3" tubeType="3"/>
        <TubeSetting vPlus="303" rk="1503" vk0="1.8" rp="220003" lowPassFbk="0.4" tubeType="4"/>
      </PreAmpTubes>
      <PowerAmpTube>
        <TubeSetting vPlus="450" rk="800" vk0="3.5" rp="50000" lowPassFbk="0.5" tubeType="9"/>
      </PowerAmpTube>
    </TubeSettings>
    <IRSettings>
      <CabIr><IRSetting irFileName="memory:cabir00001" overridingIrFileName="C:\x\over.wav" gain="-3"/></CabIr>
      <AmpIr><IRSetting irFileName="memory:ampir00001" gain="2.5"/></AmpIr>
    </IRSettings>
    <EQSettings brightFileName="C:\eq\bright.wav" brightEQGain="1.5" eqSampleLimit="4096">
      <Band lowIrFileName="memory:bassLo0001" highIrFileName="memory:bassHi0001" gain="4" realisticGain="0.5"/>
      <Band lowIrFileName="memory:midLo00001" highIrFileName="memory:midHi00001" gain="5" realisticGain="0.6"/>
      <Band lowIrFileName="memory:trebLo0001" highIrFileName="memory:trebHi0001" gain="7" realisticGain="0.7"/>
      <Band lowIrFileName="memory:presLo0001" highIrFileName="memory:presHi0001" gain="8" realisticGain="0.8"/>
      <Band lowIrFileName="memory:spareLo001" highIrFileName="memory:spareHi001" gain="9" realisticGain="0.9"/>
    </EQSettings>
  </InternalAmpSettings>
</AmpDefinition>
)";
    }

    // Only the elements an amp needs, none of them with attributes or children
    // beyond that.
    inline juce::String requiredOnlyDefinition()
    {
        // Its root tag differs from the complete fixture's, and the tests still accept it.
        return R"(<Amp>
  <UISettings/><MaxMinSettings/>
  <InternalAmpSettings>
    <TubeSettings><PowerAmpTube><TubeSetting/></PowerAmpTube></TubeSettings>
    <IRSettings><CabIr><IRSetting/></CabIr><AmpIr><IRSetting/></AmpIr></IRSettings>
    <EQSettings/>
  </InternalAmpSettings>
</Amp>)";
    }

    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& xmlText)
    {
        // Returns null when the text is not well-formed XML. Callers that dereference the result
        // depend on valid input.
        return juce::XmlDocument (xmlText).getDocumentElement();
    }

    // The resource form of a definition: the XML's UTF-8 bytes, encrypted,
    // as JUCE's memory-block text.
    inline juce::String encryptDefinition (const juce::String& xmlText,
                                           const juce::String& key = VantorConfig::definitionsKey)
    {
        // The byte count is the UTF-8 length rather than the character count, so non-ASCII text is
        // encrypted whole.
        juce::MemoryBlock block (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
        // The key's UTF-8 bytes are the Blowfish key, and encrypt works on the block in place.
        juce::BlowFish (key.toRawUTF8(), (int) key.getNumBytesAsUTF8()).encrypt (block);
        // Readable back with MemoryBlock::fromBase64Encoding.
        return block.toBase64Encoding();
    }

    // A parameter state as the processor writes it, with the given values.
    inline std::shared_ptr<juce::XmlElement> stateWith (std::initializer_list<std::pair<const char*, double>> values,
                                                        const char* tag = "VantorV100")
    {
        // Each value becomes a PARAM child with id and value attributes, the same shape as the
        // PARAM elements in the fixture presets.
        auto state = std::make_shared<juce::XmlElement> (tag);

        for (auto& [id, value] : values)
        {
            auto* param = state->createNewChildElement ("PARAM");
            param->setAttribute ("id", id);
            param->setAttribute ("value", value);
        }

        return state;
    }

    inline std::shared_ptr<PresetSetting> makePreset (const juce::String& name,
                                                      std::shared_ptr<juce::XmlElement> state,
                                                      bool isUser = false)
    {
        auto preset = std::make_shared<PresetSetting>();
        preset->name = name;
        preset->stateXml = std::move (state);
        preset->isUser = isUser;
        return preset;
    }

    inline juce::File userPresetFileOf (const juce::String& ampName)
    {
        // Uses the same options the record builds for that name, so it follows whatever folder and
        // suffix SoundSettings chooses.
        return SoundSettings::makePresetFileOptions (ampName).getDefaultFile();
    }

    inline juce::File userPresetFolder()
    {
        // The parent folder of the fallback name's preset file, which clear deletes as a whole.
        return userPresetFileOf ("Unknown").getParentDirectory();
    }

    // Starts and ends each test with no user-preset files (all under the
    // test run's own HOME).
    struct CleanUserPresetFolder
    {
        CleanUserPresetFolder() { clear(); }
        ~CleanUserPresetFolder() { clear(); }

        // Never touches a folder outside the temporary one the test run lives in.
        static void clear()
        {
            const auto folder = userPresetFolder();

            // Deletion happens only when the folder lies inside the system temporary directory.
            // Otherwise nothing is removed.
            if (folder.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
                folder.deleteRecursively();
        }
    };

    // Writes a user-preset file with the given "Presets" element text.
    inline void writeUserPresetFile (const juce::String& ampName, const juce::String& presetsXml)
    {
        const auto file = userPresetFileOf (ampName);
        // The folder may have been deleted by clear, so it is created before the file is written.
        file.getParentDirectory().createDirectory();
        // The presets text sits inside a VALUE named Presets under a PROPERTIES root, the XML
        // layout of a properties file. It is inserted unescaped, so it must already be valid XML
        // content.
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"Presets\">" + presetsXml + "</VALUE>\n</PROPERTIES>\n");
    }
}
