/*
 * Tests how the processor writes its state to a binary block and reads it back. The block is a
 * four-byte magic, a little-endian length, one line of XML and a trailing zero; the XML root
 * carries AmpNr and presetNr, 24 PARAM children and a CabIR child last. save, restore and savedXml
 * wrap the processor's state calls. blockOf builds well-formed blocks, while rawBlock writes the
 * header fields by hand, so tests can make the length disagree with the text or build damaged
 * blocks. setKnownState sets a distinct amp selection, drive and cabinet before a restore, so that
 * expectKnownSelection and expectKnownCabinet can show which parts a restore left alone.
 */
#include <gtest/gtest.h>

#include "ProcessorFixture.h"

#include <cmath>

using namespace CatalogueFixtures;
namespace P = ParameterIds;

namespace
{
    // Uses JUCE's own binary layout, the same one the first test checks in the processor's output;
    // the text must parse, since the parse result is dereferenced.
    juce::MemoryBlock blockOf (const juce::String& xmlText)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*parse (xmlText), block);
        return block;
    }

    // The length field is written as given, not taken from the text. writeInt stores it
    // little-endian, and the block size is the text size plus 9.
    juce::MemoryBlock rawBlock (const char* magic, juce::uint32 length, const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.write (magic, 4);
        out.writeInt ((int) length);
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    struct ProcessorStateTest : ::testing::Test, ProcessorFixture
    {
        juce::MemoryBlock save()
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }

        void restore (const juce::MemoryBlock& block)
        {
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        // Returns null when the saved block cannot be read back as XML.
        std::unique_ptr<juce::XmlElement> savedXml()
        {
            const auto block = save();
            return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        }

        // A known starting point: amp Beta, preset 0, drive 0.33, cabinet 2 on.
        void setKnownState()
        {
            // Beta with its preset 0 and Alpha with its preset 1: every value differs from what
            // the restore cases below set.
            catalogue.selectedAmp = 1;
            catalogue.amps[1]->selectedPreset = 0;
            catalogue.amps[0]->selectedPreset = 1;
            setValue (ParameterIds::drive, 0.33f);
            catalogue.cabIrSettings.selectedFactoryIr = 2;
            catalogue.cabIrSettings.customIrInUse = false;
            catalogue.cabIrSettings.cabIrOn = true;
            catalogue.cabIrSettings.customIrFilename = "/known.wav";
        }

        void expectKnownSelection()
        {
            EXPECT_EQ (catalogue.selectedAmp.load(), 1);
            EXPECT_EQ (catalogue.amps[1]->selectedPreset, 0);
            EXPECT_EQ (catalogue.amps[0]->selectedPreset, 1);
        }

        void expectKnownCabinet()
        {
            EXPECT_EQ (catalogue.cabIrSettings.selectedFactoryIr, 2);
            EXPECT_FALSE (catalogue.cabIrSettings.customIrInUse);
            EXPECT_TRUE (catalogue.cabIrSettings.cabIrOn.load());
            EXPECT_EQ (catalogue.cabIrSettings.customIrFilename, "/known.wav");
        }
    };
}

TEST_F (ProcessorStateTest, BlockIsMagicLengthOneLineXmlAndZero)
{
    const auto block = save();
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // A valid block needs more than the 8 header bytes and the trailing zero.
    ASSERT_GT (block.getSize(), 9u);

    EXPECT_EQ (juce::String::createStringFromData (bytes, 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The length counts only the XML text, so it equals the size minus 4 magic bytes, 4 length
    // bytes and the final zero.
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VantorV100 "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = parse (text);
    ASSERT_NE (xml, nullptr);
    // The fallback of -9 makes a missing attribute fail; 0 and 1 are the fixture's starting
    // selection, Alpha with "Lead".
    EXPECT_EQ (xml->getIntAttribute ("AmpNr", -9), 0);
    EXPECT_EQ (xml->getIntAttribute ("presetNr", -9), 1);
    // Twenty-four PARAM children, one per parameter, then CabIR as child 24.
    EXPECT_EQ (xml->getNumChildElements(), 25);
    EXPECT_EQ (xml->getChildElement (24)->getTagName(), "CabIR");

    for (int i = 0; i < 24; ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), "PARAM");
}

TEST_F (ProcessorStateTest, RoundTripRestoresParametersAmpPresetAndCabinet)
{
    const auto ids = allParameterIds();

    // Switches get i % 2, and the others get 0.01 × (3i + 5), e.g. drive at i = 2 gets 0.11; each
    // value is distinct, so two swapped parameters would show.
    for (size_t i = 0; i < ids.size(); ++i)
        setValue (ids[i], isSwitch (ids[i]) ? (float) (i % 2) : 0.01f * (float) (3 * i + 5));

    catalogue.selectedAmp = 1;
    catalogue.amps[1]->selectedPreset = 0;
    catalogue.cabIrSettings.selectedFactoryIr = 3;
    catalogue.cabIrSettings.customIrInUse = true;
    catalogue.cabIrSettings.cabIrOn = false;
    // Quotes, an ampersand and angle brackets check that the name survives XML escaping.
    catalogue.cabIrSettings.customIrFilename = "/cabs/\"mine\" & <yours>.wav";

    const auto block = save();

    // A separate fixture, so every value it holds must come from the block.
    ProcessorFixture restored;
    restored.processor.setStateInformation (block.getData(), (int) block.getSize());

    for (size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE (ids[i]);
        EXPECT_FLOAT_EQ (restored.value (ids[i]), value (ids[i]));
    }

    EXPECT_EQ (restored.catalogue.selectedAmp.load(), 1);
    EXPECT_EQ (restored.catalogue.amps[1]->selectedPreset, 0);
    EXPECT_EQ (restored.catalogue.cabIrSettings.selectedFactoryIr, 3);
    EXPECT_TRUE (restored.catalogue.cabIrSettings.customIrInUse);
    EXPECT_FALSE (restored.catalogue.cabIrSettings.cabIrOn.load());
    EXPECT_EQ (restored.catalogue.cabIrSettings.customIrFilename, "/cabs/\"mine\" & <yours>.wav");
}

TEST_F (ProcessorStateTest, SaveAfterRestoreHoldsOneCurrentSelection)
{
    // The second cabinet element differs from the first only in the case of its tag; the save
    // below must still write a single cabinet.
    restore (blockOf (R"(<VantorV100 AmpNr="1" presetNr="0">
        <PARAM id="drive" value="0.7"/>
        <CabIR selectedFactoryIr="1" cabIrOn="1"/><cabir selectedFactoryIr="3"/>
      </VantorV100>)"));

    catalogue.selectedAmp = 0;
    catalogue.amps[0]->selectedPreset = 0;
    catalogue.cabIrSettings.selectedFactoryIr = 2;

    const auto xml = savedXml();
    ASSERT_NE (xml, nullptr);

    int cabIrs = 0;
    for (auto* child : xml->getChildIterator())
        cabIrs += child->getTagName().equalsIgnoreCase ("CabIR") ? 1 : 0;

    EXPECT_EQ (cabIrs, 1);
    // The last child carries the current factory cabinet 2, not the restored 1 or 3.
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getIntAttribute ("selectedFactoryIr"), 2);
    EXPECT_EQ (xml->getIntAttribute ("AmpNr"), 0);
    EXPECT_EQ (xml->getIntAttribute ("presetNr"), 0);

    const auto text = xml->toString();
    // The first and last index being equal shows the attribute is written once.
    EXPECT_EQ (text.indexOf ("AmpNr"), text.lastIndexOf ("AmpNr"));
    EXPECT_EQ (text.indexOf ("presetNr"), text.lastIndexOf ("presetNr"));
}

TEST_F (ProcessorStateTest, ParametersMissingFromTheStateTakeTheirDefaults)
{
    setValue (ParameterIds::bass, 0.9f);
    setValue (ParameterIds::reverbOn, 1.0f);

    // The block holds only drive, so bass and reverbOn go back to their defaults, 0.5 and 0.
    restore (blockOf (R"(<VantorV100><PARAM id="drive" value="0.25"/></VantorV100>)"));

    EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.25f);
    EXPECT_FLOAT_EQ (value (ParameterIds::bass), 0.5f);
    EXPECT_FLOAT_EQ (value (ParameterIds::reverbOn), 0.0f);
}

TEST_F (ProcessorStateTest, ValuesOutsideTheRangesStayInside)
{
    restore (blockOf (R"(<VantorV100><PARAM id="drive" value="nan"/><PARAM id="bass" value="inf"/>
                         <PARAM id="middle" value="-7"/><PARAM id="fx" value="3"/><PARAM id="master" value="x"/></VantorV100>)"));

    // Whatever the text, each value ends finite and inside 0 to 1.
    for (auto* id : { P::drive, P::bass, P::middle, P::fx, P::master })
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (std::isfinite (value (id)));
        EXPECT_GE (value (id), 0.0f);
        EXPECT_LE (value (id), 1.0f);
    }

    // No number: the default. A number outside the range: the nearest end.
    EXPECT_FLOAT_EQ (value (P::drive), 0.5f);
    EXPECT_FLOAT_EQ (value (P::bass), 0.5f);
    EXPECT_FLOAT_EQ (value (P::master), 0.0f);
    // -7 ends at the low end of middle's range and 3 at the high end of fx's.
    EXPECT_FLOAT_EQ (value (P::middle), 0.0f);
    EXPECT_FLOAT_EQ (value (P::fx), 1.0f);
}

TEST_F (ProcessorStateTest, AttributeWrittenTwiceSavesTheValueInEffect)
{
    // Two value attributes; the checks show 0 taking effect.
    restore (blockOf (R"(<VantorV100><PARAM id="leftRightInputSwitch" value="0" value="0.5"/></VantorV100>)"));
    EXPECT_FLOAT_EQ (value (P::leftRightInputSwitch), 0.0f);

    const auto xml = savedXml();
    ASSERT_NE (xml, nullptr);
    auto* param = xml->getChildByAttribute ("id", P::leftRightInputSwitch);
    ASSERT_NE (param, nullptr);
    // The saved element holds exactly id and one value.
    EXPECT_EQ (param->getNumAttributes(), 2);
    EXPECT_EQ (param->getDoubleAttribute ("value", -1.0), 0.0);
}

TEST_F (ProcessorStateTest, OnlyParamChildrenSetParameters)
{
    // The CabIR and Other children carry id and value pairs, but only the PARAM child sets a
    // parameter; the CabIR child still sets the cabinet.
    restore (blockOf (R"(<VantorV100><PARAM id="drive" value="0.3"/><CabIR id="middle" value="0.9" cabIrOn="0"/>
                         <Other id="bass" value="0.1"/></VantorV100>)"));

    EXPECT_FLOAT_EQ (value (P::drive), 0.3f);
    EXPECT_FLOAT_EQ (value (P::middle), 0.5f);
    EXPECT_FLOAT_EQ (value (P::bass), 0.5f);
    EXPECT_FALSE (catalogue.cabIrSettings.cabIrOn.load());

    // What is in effect is what a save brings back.
    setValue (P::middle, 0.7f);
    const auto block = save();
    ProcessorFixture restored;
    restored.processor.setStateInformation (block.getData(), (int) block.getSize());

    for (auto* id : allParameterIds())
    {
        SCOPED_TRACE (id);
        EXPECT_FLOAT_EQ (restored.value (id), value (id));
    }
}

TEST_F (ProcessorStateTest, DamagedBlocksApplyNothing)
{
    const auto valid = blockOf (R"(<VantorV100 AmpNr="0" presetNr="1"><PARAM id="drive" value="0.9"/>
                                   <CabIR selectedFactoryIr="0"/></VantorV100>)");
    // The XML text alone, without the 8 header bytes and the trailing zero, for building blocks
    // with other header fields.
    const auto validText = std::string (static_cast<const char*> (valid.getData()) + 8, valid.getSize() - 9);

    struct Case { const char* name; juce::MemoryBlock block; };
    // A length of 0xfffffff0 becomes negative when read as a signed int; "not xml" has the right
    // length of 12, so only the parse fails.
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", rawBlock ("VC3!", (juce::uint32) validText.size(), validText) },
        { "length zero", rawBlock ("VC2!", 0, validText) },
        { "negative length", rawBlock ("VC2!", 0xfffffff0u, validText) },
        { "cut in the middle", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "not xml", rawBlock ("VC2!", 12, "not xml text") },
        { "bad utf-8", rawBlock ("VC2!", 6, "\xff\xfe<\xc0\x80>") },
        // Both of these would stall the parser.
        { "instruction in an element", rawBlock ("VC2!", 44, R"(<VantorV100 AmpNr="0"><?x?>text</VantorV100>)") },
        { "entities", rawBlock ("VC2!", 77, R"(<!DOCTYPE a [<!ENTITY e "<b>&e;</b>">]><VantorV100 AmpNr="0">&e;</VantorV100>)") },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reset on every round, so a change made by one case cannot hide a change made by the
        // next.
        setKnownState();
        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());

        EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.33f);
        expectKnownSelection();
        expectKnownCabinet();
    }

    // A null pointer with a size of zero, as a host may pass.
    processor.setStateInformation (nullptr, 0);
    // Only the selection is checked after the null call.
    expectKnownSelection();
}

TEST_F (ProcessorStateTest, LengthBeyondTheBlockIsReadToItsEnd)
{
    const std::string text = R"(<VantorV100 AmpNr="0" presetNr="0"><PARAM id="drive" value="0.75"/></VantorV100>)";
    setKnownState();

    // The length claims 1000 bytes past the block's end; the text is still read up to the end and
    // applied.
    restore (rawBlock ("VC2!", (juce::uint32) text.size() + 1000, text));

    EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.75f);
    EXPECT_EQ (catalogue.selectedAmp.load(), 0);
    EXPECT_EQ (catalogue.amps[0]->selectedPreset, 0);
}

TEST_F (ProcessorStateTest, SelectionRulesOfTheRoot)
{
    struct Case
    {
        const char* xml;
        // Expected values after the restore: drive, the selected amp, then Beta's and Alpha's
        // selected presets.
        float drive;
        int amp;
        int betaPreset;
        int alphaPreset;
    };

    // Cases without PARAM children reset drive to its default 0.5; the last case's lower-case root
    // and AmpNr "0x" are still applied as amp 0, preset 0.
    const Case cases[] = {
        // Another root tag: the parameters stay, the selection and the cabinet are applied.
        { R"(<Other AmpNr="0" presetNr="0"><PARAM id="drive" value="0.9"/></Other>)", 0.33f, 0, 0, 0 },
        // An amp beyond the list keeps the current amp and gives it the preset.
        { R"(<VantorV100 AmpNr="2" presetNr="1"/>)", 0.5f, 1, 1, 1 },
        { R"(<VantorV100 AmpNr="-1" presetNr="1"/>)", 0.5f, 1, 1, 1 },
        // Preset -1, a preset out of range or no preset number leave the preset alone.
        { R"(<VantorV100 AmpNr="0" presetNr="-1"/>)", 0.5f, 0, 0, 1 },
        { R"(<VantorV100 AmpNr="0" presetNr="2"/>)", 0.5f, 0, 0, 1 },
        { R"(<VantorV100 AmpNr="0"/>)", 0.5f, 0, 0, 1 },
        // Without an amp number the preset number is not read at all.
        { R"(<VantorV100 presetNr="1"/>)", 0.5f, 1, 0, 1 },
        { R"(<vantorv100 AmpNr="0x" presetNr="0"><PARAM id="drive" value="0.6"/></vantorv100>)", 0.6f, 0, 0, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        // The known state puts Beta's preset at 0 and Alpha's at 1, so each case's expected
        // numbers show what it changed.
        setKnownState();
        restore (blockOf (c.xml));

        EXPECT_FLOAT_EQ (value (ParameterIds::drive), c.drive);
        EXPECT_EQ (catalogue.selectedAmp.load(), c.amp);
        EXPECT_EQ (catalogue.amps[1]->selectedPreset, c.betaPreset);
        EXPECT_EQ (catalogue.amps[0]->selectedPreset, c.alphaPreset);
        // None of these carries a CabIR element.
        expectKnownCabinet();
    }
}

TEST_F (ProcessorStateTest, CabinetElementResetsWhatItLacks)
{
    setKnownState();
    // The upper-case CABIR is taken as the cabinet even under another root tag; the attributes it
    // lacks go back to factory cabinet 0, no custom file and an empty name.
    restore (blockOf (R"(<Other AmpNr="1"><CABIR cabIrOn="0"/></Other>)"));

    EXPECT_EQ (catalogue.cabIrSettings.selectedFactoryIr, 0);
    EXPECT_FALSE (catalogue.cabIrSettings.customIrInUse);
    EXPECT_FALSE (catalogue.cabIrSettings.cabIrOn.load());
    EXPECT_EQ (catalogue.cabIrSettings.customIrFilename, "");

    // Here the missing cabIrOn becomes true.
    restore (blockOf (R"(<VantorV100><CabIR selectedFactoryIr="7" customIrInUse="1" customIrFilename="/x.wav"/></VantorV100>)"));
    EXPECT_EQ (catalogue.cabIrSettings.selectedFactoryIr, 7);
    EXPECT_TRUE (catalogue.cabIrSettings.customIrInUse);
    EXPECT_TRUE (catalogue.cabIrSettings.cabIrOn.load());
    EXPECT_EQ (catalogue.cabIrSettings.customIrFilename, "/x.wav");
}

TEST_F (ProcessorStateTest, RestoreAppliesNoPresetAndTouchesNoPresetFile)
{
    restore (blockOf (R"(<VantorV100 AmpNr="0" presetNr="0"><PARAM id="drive" value="0.45"/></VantorV100>)"));

    // "Clean" would set drive 0.2: the block's own values win.
    EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.45f);
    // The block's selection is applied without applying the preset's values or writing any user
    // preset.
    EXPECT_EQ (catalogue.amps[0]->selectedPreset, 0);
    EXPECT_EQ (catalogue.amps[0]->presets.size(), 2u);
    EXPECT_FALSE (userPresetFolder().exists());
}

TEST_F (ProcessorStateTest, EmptyCatalogueSavesPresetZeroAndRestoresWithoutAmps)
{
    catalogue.amps.clear();

    const auto xml = savedXml();
    ASSERT_NE (xml, nullptr);
    // With no amps, both numbers are saved as 0.
    EXPECT_EQ (xml->getIntAttribute ("AmpNr", -9), 0);
    EXPECT_EQ (xml->getIntAttribute ("presetNr", -9), 0);

    // Without amps, the parameters and the cabinet are still applied, and the selected amp stays
    // 0.
    restore (blockOf (R"(<VantorV100 AmpNr="0" presetNr="3"><PARAM id="drive" value="0.8"/><CabIR cabIrOn="0"/></VantorV100>)"));
    EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.8f);
    EXPECT_FALSE (catalogue.cabIrSettings.cabIrOn.load());
    EXPECT_EQ (catalogue.selectedAmp.load(), 0);
}
