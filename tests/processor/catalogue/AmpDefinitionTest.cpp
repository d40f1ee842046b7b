/*
 * Checks how a SoundSettings record is built from an amp-definition element: which elements and
 * attributes it reads, which defaults remain when they are absent, and when hasRequiredElements
 * rejects a definition. Most tests start from the complete fixture or the required-only one.
 * completeWith swaps or drops a single element, found by a path of tags, and read parses the text
 * and constructs the record. Because every value in the complete fixture differs from its default,
 * each expectation shows whether a field was read or left alone.
 */
#include <gtest/gtest.h>

#include "CatalogueFixtures.h"

using namespace CatalogueFixtures;

namespace
{
    struct AmpDefinitionTest : ::testing::Test
    {
        // Its constructor and destructor clear the user-preset folder, so each test builds its
        // records with no user-preset file on disk.
        CleanUserPresetFolder cleanFolder;

        // A parse failure fails the test without stopping it, and a default record is returned so
        // the later expectations still run.
        static SoundSettings read (const juce::String& xmlText)
        {
            const auto root = parse (xmlText);
            EXPECT_NE (root, nullptr);
            return root != nullptr ? SoundSettings (*root) : SoundSettings();
        }

        // The complete fixture with one element (found by a path of tags) replaced by the text.
        static juce::String completeWith (std::initializer_list<const char*> path, const juce::String& replacement)
        {
            // The complete fixture is rebuilt for every call, so earlier replacements never carry
            // over.
            auto root = parse (completeDefinition ("Amp"));
            juce::XmlElement* parent = root.get();
            juce::XmlElement* target = root.get();

            // Walks down one child per tag, keeping the last two elements. For the path
            // InternalAmpSettings, EQSettings, parent ends as InternalAmpSettings and target as
            // its EQSettings child. Each tag must exist, since target is dereferenced on the next
            // step.
            for (auto* tag : path)
            {
                parent = target;
                target = target->getChildByName (tag);
            }

            // An empty replacement removes and deletes the element. Otherwise the parsed
            // replacement takes its place, and release hands ownership to the parent.
            if (replacement.isEmpty())
                parent->removeChildElement (target, true);
            else
                parent->replaceChildElement (target, parse (replacement).release());

            // The result is text again, so read parses it exactly as it would any other
            // definition.
            return root->toString();
        }

        // The values a TubeSetting holds by default, which are also what a tube element with none
        // of the six attributes reads.
        static void expectDefaultTube (const TubeSetting& tube)
        {
            EXPECT_EQ (tube.vPlus, 250.0);
            EXPECT_EQ (tube.rk, 2700.0);
            EXPECT_EQ (tube.vk0, 2.5);
            EXPECT_EQ (tube.rp, 100000.0);
            EXPECT_EQ (tube.lowPassFbk, 0.0);
            EXPECT_EQ (tube.tubeType, 0);
        }
    };
}

TEST_F (AmpDefinitionTest, CompleteDefinitionFillsEveryField)
{
    const auto amp = read (completeDefinition ("Test Amp"));

    EXPECT_EQ (amp.name, "Test Amp");
    EXPECT_EQ (amp.uiSettings.selectedKnob, 3);
    EXPECT_EQ (amp.uiSettings.mainBackgroundImageFileName, "memory:face-a.png");

    EXPECT_EQ (amp.MaxMinSettings[0].min, -30.0f);
    EXPECT_EQ (amp.MaxMinSettings[0].max, 12.0f);
    EXPECT_EQ (amp.MaxMinSettings[1].min, -6.0f);
    EXPECT_EQ (amp.MaxMinSettings[1].max, 7.0f);
    EXPECT_EQ (amp.MaxMinSettings[2].min, -20.0f);
    EXPECT_EQ (amp.MaxMinSettings[2].max, 21.0f);

    // ASSERT stops the test before presets[1] is indexed if fewer than two were read.
    ASSERT_EQ (amp.presets.size(), 2u);
    EXPECT_EQ (amp.presets[0]->name, "Clean");
    EXPECT_EQ (amp.presets[1]->name, "Lead");
    EXPECT_FALSE (amp.presets[0]->isUser);
    // Comes from the fixture's defaultPresetIndex of 1, which points at the second listed preset.
    EXPECT_EQ (amp.selectedPreset, 1);

    const auto& s = amp.internalAmpSettings;
    EXPECT_EQ (s.inputType, 2);
    EXPECT_EQ (s.pellorDrive, 0.25f);
    EXPECT_EQ (s.pellorPresence, 0.75f);
    EXPECT_EQ (s.masterMultiplierOff, 0.1f);
    EXPECT_EQ (s.masterMultiplier025, 0.2f);
    EXPECT_EQ (s.masterMultiplier050, 0.3f);
    EXPECT_EQ (s.masterMultiplier075, 0.4f);
    EXPECT_EQ (s.masterMultiplier100, 0.5f);
    EXPECT_EQ (s.amountOfPreampTubes, 3);
    EXPECT_EQ (s.oversampling, 4);

    // The four PreAmpTubes elements fill tubes 0 to 3 in document order, and the fixture gives
    // tube i the vPlus 300 + i. Tube 2 therefore reads 302.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (s.tubes[(size_t) i].vPlus, 300.0 + i);
        EXPECT_EQ (s.tubes[(size_t) i].rk, 1500.0 + i);
        // 1.5 + 0.1 * i is computed in floating point and need not match the parsed decimal bit
        // for bit (1.7 for i = 2), hence the near-equality check.
        EXPECT_DOUBLE_EQ (s.tubes[(size_t) i].vk0, 1.5 + 0.1 * i);
        EXPECT_EQ (s.tubes[(size_t) i].rp, 220000.0 + i);
        EXPECT_DOUBLE_EQ (s.tubes[(size_t) i].lowPassFbk, 0.1 * (i + 1));
        EXPECT_EQ (s.tubes[(size_t) i].tubeType, i + 1);
    }

    // The single PowerAmpTube element lands in the fifth slot, after the four preamp tubes.
    EXPECT_EQ (s.tubes[4].vPlus, 450.0);
    EXPECT_EQ (s.tubes[4].tubeType, 9);

    EXPECT_EQ (s.cabIr.irFileName, "memory:cabir00001");
    EXPECT_EQ (s.cabIr.overridingIrFileName, "C:\\x\\over.wav");
    EXPECT_EQ (s.cabIr.gain, -3.0f);
    EXPECT_EQ (s.ampIr.irFileName, "memory:ampir00001");
    EXPECT_EQ (s.ampIr.gain, 2.5f);

    EXPECT_EQ (s.brightFileName, "C:\\eq\\bright.wav");
    EXPECT_EQ (s.brightEQGain, 1.5f);
    EXPECT_EQ (s.eqSampleLimit, 4096);
    EXPECT_EQ (s.eq[0].lowIrFileName, "memory:bassLo0001");
    EXPECT_EQ (s.eq[0].highIrFileName, "memory:bassHi0001");
    EXPECT_EQ (s.eq[0].gain, 4.0f);
    EXPECT_EQ (s.eq[0].realisticGain, 0.5f);
    EXPECT_EQ (s.eq[4].gain, 9.0f);
    EXPECT_EQ (s.eq[4].realisticGain, 0.9f);

    EXPECT_EQ (amp.presetFileOptions.applicationName, "Vantor - Orrin Vale");
    // The suffix is a dot, then the amp name, then PresetSettings, so it follows the name read
    // from the definition.
    EXPECT_EQ (amp.presetFileOptions.filenameSuffix, ".Test AmpPresetSettings");
    EXPECT_EQ (amp.presetFileOptions.folderName, "");
    EXPECT_EQ (amp.presetFileOptions.osxLibrarySubFolder, "Application Support");
    EXPECT_EQ (amp.presetFileOptions.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (amp.presetFileOptions.millisecondsBeforeSaving, 3000);
}

// A default-constructed record is the baseline the other tests compare against. Its first range
// spans -24 to 24, whereas a parsed range element with no min reads -10.
TEST_F (AmpDefinitionTest, RecordDefaultsHoldWithoutADefinition)
{
    const SoundSettings amp;

    EXPECT_EQ (amp.name, "Unknown");
    EXPECT_EQ (amp.MaxMinSettings[0].min, -24.0f);
    EXPECT_EQ (amp.MaxMinSettings[0].max, 24.0f);
    EXPECT_EQ (amp.MaxMinSettings[2].min, -10.0f);
    EXPECT_EQ (amp.internalAmpSettings.eq[0].gain, 6.0f);
    EXPECT_EQ (amp.internalAmpSettings.eq[0].realisticGain, 1.0f);
    EXPECT_EQ (amp.internalAmpSettings.cabIr.gain, 6.0f);
    EXPECT_EQ (amp.internalAmpSettings.masterMultiplierOff, 0.0f);
    EXPECT_EQ (amp.internalAmpSettings.masterMultiplier100, 1.0f);
    expectDefaultTube (amp.internalAmpSettings.tubes[4]);
}

// The required-only definition has every required element but no attributes, so the values here
// are what the reader supplies for missing attributes. The name falls back to Unknown and the
// preset-file suffix is built from it.
TEST_F (AmpDefinitionTest, EmptyElementsGiveTheAttributeDefaults)
{
    const auto amp = read (requiredOnlyDefinition());
    const auto& s = amp.internalAmpSettings;

    EXPECT_EQ (amp.name, "Unknown");
    EXPECT_EQ (amp.presetFileOptions.filenameSuffix, ".UnknownPresetSettings");
    EXPECT_TRUE (amp.presets.empty());
    // With no Presets element there is nothing to select, and the index stays 0.
    EXPECT_EQ (amp.selectedPreset, 0);
    // No MaxMinSettings children: the record's own ranges stay.
    EXPECT_EQ (amp.MaxMinSettings[0].min, -24.0f);
    EXPECT_EQ (amp.MaxMinSettings[0].max, 24.0f);
    EXPECT_EQ (s.pellorDrive, 0.5f);
    EXPECT_EQ (s.masterMultiplierOff, 0.0f);
    EXPECT_EQ (s.masterMultiplier050, 1.0f);
    // The attribute default is 1 preamp tube, even though the tubes array still holds the four
    // preamp slots.
    EXPECT_EQ (s.amountOfPreampTubes, 1);
    EXPECT_EQ (s.cabIr.gain, 6.0f);
    EXPECT_EQ (s.ampIr.irFileName, "");
    EXPECT_EQ (s.eqSampleLimit, 0);

    // With no PreAmpTubes element, and a power-amp TubeSetting with no attributes, every slot
    // holds the default tube.
    for (auto& tube : s.tubes)
        expectDefaultTube (tube);
}

// An empty name attribute is treated like a missing one, and the suffix follows the fallback name.
TEST_F (AmpDefinitionTest, EmptyNameKeepsUnknown)
{
    const auto amp = read (completeDefinition (""));
    EXPECT_EQ (amp.name, "Unknown");
    EXPECT_EQ (amp.presetFileOptions.filenameSuffix, ".UnknownPresetSettings");
}

// Tag lookups ignore case, so UISETTINGS-style or lower-case tags are still found. Attribute
// lookups do not: NAME, selectedknob, MIN, PellorDrive, vplus and Gain are ignored, while
// selectedKnob, max, amountOfPreampTubes, rk, gain and eqSampleLimit are read.
TEST_F (AmpDefinitionTest, TagsMatchInAnyCaseAttributeNamesOnlyExactly)
{
    const auto amp = read (R"(<amp NAME="ignored">
  <uisettings selectedknob="5" selectedKnob="2"/>
  <MAXMINSETTINGS><r MIN="-1" max="3"/></MAXMINSETTINGS>
  <internalampsettings PellorDrive="0.9">
    <TUBESETTINGS amountOfPreampTubes="2">
      <poweramptube><tubesetting vplus="1" rk="99"/></poweramptube>
    </TUBESETTINGS>
    <irsettings><cabir><irsetting gain="1"/></cabir><AMPIR><IRSETTING Gain="2"/></AMPIR></irsettings>
    <eqsettings eqSampleLimit="7"/>
  </internalampsettings>
</amp>)");

    EXPECT_EQ (amp.name, "Unknown");
    EXPECT_EQ (amp.uiSettings.selectedKnob, 2);
    // -10 is the default for a missing min attribute, not the record's -24, because a range
    // element is present.
    EXPECT_EQ (amp.MaxMinSettings[0].min, -10.0f);
    EXPECT_EQ (amp.MaxMinSettings[0].max, 3.0f);
    EXPECT_EQ (amp.internalAmpSettings.pellorDrive, 0.5f);
    EXPECT_EQ (amp.internalAmpSettings.amountOfPreampTubes, 2);
    EXPECT_EQ (amp.internalAmpSettings.tubes[4].vPlus, 250.0);
    // vplus is skipped, so vPlus keeps 250, while rk on the same element is read.
    EXPECT_EQ (amp.internalAmpSettings.tubes[4].rk, 99.0);
    EXPECT_EQ (amp.internalAmpSettings.cabIr.gain, 1.0f);
    EXPECT_EQ (amp.internalAmpSettings.ampIr.gain, 6.0f);
    EXPECT_EQ (amp.internalAmpSettings.eqSampleLimit, 7);
}

// Range children are taken by position whatever their tag, and a fourth one changes nothing. The
// third still reads 5 to 6.
TEST_F (AmpDefinitionTest, OnlyTheFirstThreeRangesAreRead)
{
    const auto four = read (completeWith ({ "MaxMinSettings" },
                                          R"(<MaxMinSettings><a min="1" max="2"/><b min="3" max="4"/>
                                             <c min="5" max="6"/><d min="7" max="8"/></MaxMinSettings>)"));
    EXPECT_EQ (four.MaxMinSettings[2].min, 5.0f);
    EXPECT_EQ (four.MaxMinSettings[2].max, 6.0f);

    // With a single range lacking min, the first range gets -10 to 4, and the second and third
    // read -10 and 10.
    const auto one = read (completeWith ({ "MaxMinSettings" }, R"(<MaxMinSettings><a max="4"/></MaxMinSettings>)"));
    EXPECT_EQ (one.MaxMinSettings[0].min, -10.0f);
    EXPECT_EQ (one.MaxMinSettings[0].max, 4.0f);
    EXPECT_EQ (one.MaxMinSettings[1].min, -10.0f);
    EXPECT_EQ (one.MaxMinSettings[1].max, 10.0f);
    EXPECT_EQ (one.MaxMinSettings[2].max, 10.0f);
}

// Two preamp elements set tubes 0 and 1. Tubes 2 and 3 have no element and keep the default tube,
// and tubes[4] still comes from PowerAmpTube.
TEST_F (AmpDefinitionTest, MissingPreampTubesKeepTheirDefaults)
{
    const auto amp = read (completeWith ({ "InternalAmpSettings", "TubeSettings", "PreAmpTubes" },
                                         R"(<PreAmpTubes><T vPlus="1"/><T rk="2"/></PreAmpTubes>)"));
    const auto& tubes = amp.internalAmpSettings.tubes;

    // A tube element sets all six fields, absent ones from their defaults.
    EXPECT_EQ (tubes[0].vPlus, 1.0);
    EXPECT_EQ (tubes[0].rk, 2700.0);
    EXPECT_EQ (tubes[1].vPlus, 250.0);
    EXPECT_EQ (tubes[1].rk, 2.0);
    expectDefaultTube (tubes[2]);
    expectDefaultTube (tubes[3]);
    EXPECT_EQ (tubes[4].vPlus, 450.0);
}

// A Band element without gain or realisticGain reads 0 for it. Bands 3 and 4 have no element and
// keep the record's 6 and 1. The replacement EQSettings has no bright attributes, so brightEQGain
// reads 0 and brightFileName is empty.
TEST_F (AmpDefinitionTest, BandsWithoutGainReadZeroBandsWithoutElementKeepRecordDefaults)
{
    const auto amp = read (completeWith ({ "InternalAmpSettings", "EQSettings" },
                                         R"(<EQSettings><B gain="3"/><B/><B realisticGain="2"/></EQSettings>)"));
    const auto& eq = amp.internalAmpSettings.eq;

    EXPECT_EQ (eq[0].gain, 3.0f);
    EXPECT_EQ (eq[0].realisticGain, 0.0f);
    EXPECT_EQ (eq[1].gain, 0.0f);
    EXPECT_EQ (eq[2].realisticGain, 2.0f);
    EXPECT_EQ (eq[3].gain, 6.0f);
    EXPECT_EQ (eq[3].realisticGain, 1.0f);
    EXPECT_EQ (eq[4].gain, 6.0f);
    EXPECT_EQ (amp.internalAmpSettings.brightEQGain, 0.0f);
    EXPECT_EQ (amp.internalAmpSettings.brightFileName, "");
}

// Text and blank lines between bands are not child elements, so the two B elements fill bands 0
// and 1, and band 2 keeps 6.
TEST_F (AmpDefinitionTest, WhiteSpaceAndTextMakeNoChildren)
{
    const auto amp = read (completeWith ({ "InternalAmpSettings", "EQSettings" },
                                         "<EQSettings>\n  some text <B gain=\"3\"/>\n\n  <B gain=\"4\"/>\n</EQSettings>"));
    EXPECT_EQ (amp.internalAmpSettings.eq[0].gain, 3.0f);
    EXPECT_EQ (amp.internalAmpSettings.eq[1].gain, 4.0f);
    EXPECT_EQ (amp.internalAmpSettings.eq[2].gain, 6.0f);
}

// defaultPresetIndex is taken only when it indexes a listed preset. With two presets, -1 and 2
// give 0. The leading digits of 1x count, so it reads 1.
TEST_F (AmpDefinitionTest, DefaultPresetIndexOutsideTheFactoryPresetsLeavesZero)
{
    struct Case { const char* presetsElement; size_t presets; int selected; };
    const Case cases[] = {
        { R"(<Presets defaultPresetIndex="1"><P><S/></P><P><S/></P></Presets>)", 2, 1 },
        { R"(<Presets defaultPresetIndex="-1"><P><S/></P><P><S/></P></Presets>)", 2, 0 },
        { R"(<Presets defaultPresetIndex="2"><P><S/></P><P><S/></P></Presets>)", 2, 0 },
        { R"(<Presets defaultPresetIndex="1x"><P><S/></P><P><S/></P></Presets>)", 2, 1 },
        { R"(<Presets><P><S/></P><P><S/></P></Presets>)", 2, 0 },
        // A preset without a state cannot be applied: it is not listed, and the
        // index counts only the presets that were.
        { R"(<Presets defaultPresetIndex="1"><P/><P><S/></P></Presets>)", 1, 0 },
        { "", 0, 0 },
    };

    // The empty element text removes Presets altogether, leaving no presets and index 0.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.presetsElement);
        const auto amp = read (completeWith ({ "Presets" }, c.presetsElement));
        EXPECT_EQ (amp.presets.size(), c.presets);
        EXPECT_EQ (amp.selectedPreset, c.selected);

        for (auto& preset : amp.presets)
        {
            // Every listed preset has a state and comes from the definition, not from a user file.
            EXPECT_NE (preset->stateXml, nullptr);
            EXPECT_FALSE (preset->isUser);
        }
    }
}

TEST_F (AmpDefinitionTest, FileNamesKeepOnlyTheirLastWindowsPathComponent)
{
    struct Case { const char* written; const char* stored; };
    const Case cases[] = {
        { "memory:ampir00001", "memory:ampir00001" },
        { "C:\\irs\\amps\\cab.wav", "cab.wav" },
        { "/home/me/irs/cab.wav", "/home/me/irs/cab.wav" },
        { "dir/x\\", "x\\" },
        { "", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        // Each case writes the same text into five fields and builds the record straight from the
        // element, without a text round trip.
        auto root = parse (completeDefinition ("A"));
        auto* internal = root->getChildByName ("InternalAmpSettings");
        internal->getChildByName ("IRSettings")->getChildByName ("AmpIr")->getChildByName ("IRSetting")
            ->setAttribute ("irFileName", c.written);
        internal->getChildByName ("IRSettings")->getChildByName ("CabIr")->getChildByName ("IRSetting")
            ->setAttribute ("overridingIrFileName", c.written);
        // getChildElement (0) is the first Band, so its value is expected in eq[0].
        internal->getChildByName ("EQSettings")->getChildElement (0)->setAttribute ("highIrFileName", c.written);
        internal->getChildByName ("EQSettings")->setAttribute ("brightFileName", c.written);
        root->getChildByName ("UISettings")->setAttribute ("mainBackgroundImageFileName", c.written);

        const SoundSettings amp (*root);
        EXPECT_EQ (amp.internalAmpSettings.ampIr.irFileName, c.stored);
        EXPECT_EQ (amp.internalAmpSettings.eq[0].highIrFileName, c.stored);
        EXPECT_EQ (amp.uiSettings.mainBackgroundImageFileName, c.stored);
        // These two are kept as written.
        EXPECT_EQ (amp.internalAmpSettings.cabIr.overridingIrFileName, c.written);
        EXPECT_EQ (amp.internalAmpSettings.brightFileName, c.written);
    }
}

// Presets and PreAmpTubes may be missing. Each path in the list below is required, and removing
// that one element must make the check fail.
TEST_F (AmpDefinitionTest, RequiredElementsAreChecked)
{
    EXPECT_TRUE (SoundSettings::hasRequiredElements (*parse (completeDefinition ("A"))));
    EXPECT_TRUE (SoundSettings::hasRequiredElements (*parse (requiredOnlyDefinition())));
    EXPECT_TRUE (SoundSettings::hasRequiredElements (*parse (completeWith ({ "Presets" }, ""))));
    EXPECT_TRUE (SoundSettings::hasRequiredElements (
        *parse (completeWith ({ "InternalAmpSettings", "TubeSettings", "PreAmpTubes" }, ""))));

    const std::vector<std::vector<const char*>> required = {
        { "UISettings" },
        { "MaxMinSettings" },
        { "InternalAmpSettings" },
        { "InternalAmpSettings", "TubeSettings" },
        { "InternalAmpSettings", "TubeSettings", "PowerAmpTube" },
        { "InternalAmpSettings", "TubeSettings", "PowerAmpTube", "TubeSetting" },
        { "InternalAmpSettings", "IRSettings" },
        { "InternalAmpSettings", "IRSettings", "CabIr" },
        { "InternalAmpSettings", "IRSettings", "CabIr", "IRSetting" },
        { "InternalAmpSettings", "IRSettings", "AmpIr" },
        { "InternalAmpSettings", "IRSettings", "AmpIr", "IRSetting" },
        { "InternalAmpSettings", "EQSettings" },
    };

    // Every path has at least one tag, so parent is set before removeChildElement uses it.
    for (auto& path : required)
    {
        auto root = parse (completeDefinition ("A"));
        juce::XmlElement* parent = nullptr;
        juce::XmlElement* target = root.get();

        for (auto* tag : path)
        {
            parent = target;
            target = target->getChildByName (tag);
        }

        SCOPED_TRACE (target->getTagName());
        parent->removeChildElement (target, true);
        EXPECT_FALSE (SoundSettings::hasRequiredElements (*root));

        // Read directly, such a definition still gives a usable record.
        const SoundSettings amp (*root);
        // The name is still read after the check has failed, so construction does not depend on
        // that check.
        EXPECT_EQ (amp.name, "A");
    }
}
