/*
 * Tests the user-preset file kept for each amp. They cover how one preset is written to a Preset
 * element and read back, and how adding and deleting presets keeps the amp's in-memory list and
 * the stored file in step. They also cover where the file is placed and how a damaged file is
 * copied aside before it is first rewritten. Amps are built from a complete definition, so each
 * starts with the factory presets Clean and Lead ahead of any user preset read from its file. The
 * helpers list names either from memory or from the file, so a test can tell the two apart.
 */
#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "processor/AmpCatalogue.h"
#include "processor/model/UserPresetFile.h"

using namespace CatalogueFixtures;

namespace
{
    // Building an amp reads its user-preset file, so calling this again after saving shows what a
    // reload sees.
    std::shared_ptr<SoundSettings> makeAmp (const juce::String& name)
    {
        return std::make_shared<SoundSettings> (*parse (completeDefinition (name)));
    }

    // The "Preset" children of the amp's file, as stored.
    std::vector<juce::String> storedPresetNames (const juce::String& ampName)
    {
        std::vector<juce::String> names;

        // A missing or unreadable file gives an empty list rather than a failure, so a comparison
        // against expected names also catches a file that could not be read.
        if (auto presets = UserPresetFile::read (SoundSettings::makePresetFileOptions (ampName)))
            for (auto* preset : presets->getChildIterator())
                names.push_back (preset->getStringAttribute ("name"));

        return names;
    }

    // Names in the amp's in-memory list, factory presets first; this can differ from the stored
    // list when another writer has changed the file.
    std::vector<juce::String> presetNames (const SoundSettings& amp)
    {
        std::vector<juce::String> names;

        for (auto& preset : amp.presets)
            names.push_back (preset->name);

        return names;
    }

    // Searches only the file's own folder, not subfolders, for copies ending in .damaged.
    juce::Array<juce::File> backupsBeside (const juce::File& file)
    {
        return file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged");
    }

    // Each test gets its own CleanUserPresetFolder and a default CabIrSettings that tests adjust
    // before passing it to addUserPreset.
    struct UserPresetTest : ::testing::Test
    {
        CleanUserPresetFolder cleanFolder;
        CabIrSettings cabinet;
    };
}

// The name and path hold &, <, > and quotes, so the round trip also proves escaping works both
// ways. The four attributes must come in this order, and cabInUse is written as 0 or 1, not true
// or false.
TEST_F (UserPresetTest, PresetElementRoundTrip)
{
    PresetSetting preset;
    preset.name = "Crunch & <Co> \"1\"";
    preset.customIRFileName = "/home/me/cabs/a&b.wav";
    preset.factoryCabIrIndex = -3;
    preset.cabInUse = false;
    preset.stateXml = stateWith ({ { "drive", 0.75 }, { "bass", 0.25 } });

    const auto element = preset.toXml();
    ASSERT_EQ (element->getNumAttributes(), 4);
    EXPECT_EQ (element->getTagName(), "Preset");
    EXPECT_EQ (element->getAttributeName (0), "name");
    EXPECT_EQ (element->getAttributeName (1), "customIRFileName");
    EXPECT_EQ (element->getAttributeName (2), "factoryCabIrIndex");
    EXPECT_EQ (element->getAttributeName (3), "cabInUse");
    EXPECT_EQ (element->getStringAttribute ("cabInUse"), "0");
    EXPECT_EQ (element->getNumChildElements(), 1);

    PresetSetting readBack;
    // Reading back from the element's text rather than from the element itself goes through the
    // parser, as a file load does.
    ASSERT_TRUE (readBack.fromXml (*parse (element->toString())));
    EXPECT_EQ (readBack.name, preset.name);
    EXPECT_EQ (readBack.customIRFileName, preset.customIRFileName);
    EXPECT_EQ (readBack.factoryCabIrIndex, -3);
    EXPECT_FALSE (readBack.cabInUse);
    EXPECT_TRUE (readBack.stateXml->isEquivalentTo (preset.stateXml.get(), false));
    // The state is a copy, not the written element.
    EXPECT_NE (readBack.stateXml, preset.stateXml);
}

// Attributes are read as integers: leading spaces are skipped and digits are taken up to the first
// non-digit, so " 2abc" gives 2 and anything else gives 0. cabInUse is true when missing or when
// its integer is nonzero, so "true" reads as 0 and false, while "-4" reads as true.
TEST_F (UserPresetTest, PresetAttributesReadAsIntegers)
{
    struct Case { const char* element; int cabinet; bool cabInUse; };
    const Case cases[] = {
        { R"(<Preset><S/></Preset>)", 0, true },
        { R"(<Preset factoryCabIrIndex=" 2abc" cabInUse="1"><S/></Preset>)", 2, true },
        { R"(<Preset factoryCabIrIndex="x" cabInUse="true"><S/></Preset>)", 0, false },
        { R"(<Preset cabInUse="0"><S/></Preset>)", 0, false },
        { R"(<Preset cabInUse="-4"><S/></Preset>)", 0, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        PresetSetting preset;
        ASSERT_TRUE (preset.fromXml (*parse (c.element)));
        // A missing name or file path reads as an empty string.
        EXPECT_EQ (preset.name, "");
        EXPECT_EQ (preset.customIRFileName, "");
        EXPECT_EQ (preset.factoryCabIrIndex, c.cabinet);
        EXPECT_EQ (preset.cabInUse, c.cabInUse);
        EXPECT_EQ (preset.stateXml->getTagName(), "S");
    }

    PresetSetting stateless;
    // A Preset with no child element has no state, and text alone does not count, so fromXml fails
    // and leaves stateXml null.
    EXPECT_FALSE (stateless.fromXml (*parse (R"(<Preset name="x">only text</Preset>)")));
    EXPECT_EQ (stateless.stateXml, nullptr);
}

// Text is dropped at every depth inside the state, and text before the state element in Preset is
// ignored; only elements and attributes remain.
TEST_F (UserPresetTest, TextInsideAStateIsDropped)
{
    PresetSetting preset;
    ASSERT_TRUE (preset.fromXml (*parse (R"(<Preset>t<VantorV100>u<PARAM id="drive" value="0.1">v<X/></PARAM></VantorV100></Preset>)")));

    // The state root keeps just its PARAM child, and PARAM's first child is now X, not the text v.
    EXPECT_EQ (preset.stateXml->getNumChildElements(), 1);
    EXPECT_FALSE (preset.stateXml->getChildElement (0)->getChildElement (0)->isTextElement());
    // Written on one line, as the user-preset file stores it.
    EXPECT_EQ (preset.toXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               R"(<Preset name="" customIRFileName="" factoryCabIrIndex="0" cabInUse="1"><VantorV100><PARAM id="drive" value="0.1"><X/></PARAM></VantorV100></Preset>)");
}

// Each add appends the preset after the factory ones, selects it, and rewrites the file with only
// the user presets. A delete removes the selected user preset from both the list and the file.
TEST_F (UserPresetTest, AddDeleteAndReloadKeepUserPresetsInOrder)
{
    auto amp = makeAmp ("Amp One");
    cabinet.selectedFactoryIr = 2;
    cabinet.cabIrOn = false;
    cabinet.customIrFilename = "/cabs/old.wav";
    cabinet.customIrInUse = false;

    amp->addUserPreset ("U1", stateWith ({ { "drive", 0.1 } }), cabinet);
    amp->addUserPreset ("U2", stateWith ({ { "drive", 0.2 } }), cabinet);
    amp->addUserPreset ("U3", stateWith ({ { "drive", 0.3 } }), cabinet);

    EXPECT_EQ (presetNames (*amp), (std::vector<juce::String> { "Clean", "Lead", "U1", "U2", "U3" }));
    // Index 4 is U3: two factory presets plus three user ones, with the last one added selected.
    EXPECT_EQ (amp->selectedPreset, 4);
    EXPECT_EQ (storedPresetNames ("Amp One"), (std::vector<juce::String> { "U1", "U2", "U3" }));

    // The cabinet selection goes with the preset; a custom file that is not
    // in use does not.
    const auto& added = *amp->presets[4];
    EXPECT_TRUE (added.isUser);
    EXPECT_EQ (added.factoryCabIrIndex, 2);
    EXPECT_FALSE (added.cabInUse);
    EXPECT_EQ (added.customIRFileName, "");

    AmpCatalogue catalogue;
    catalogue.amps.push_back (amp);
    // Index 3 is U2, so the middle entry of the file is the one removed.
    amp->selectedPreset = 3;
    catalogue.deleteCurrentPreset();

    // After the delete, the selection falls back to 0, the first factory preset.
    EXPECT_EQ (amp->selectedPreset, 0);
    EXPECT_EQ (storedPresetNames ("Amp One"), (std::vector<juce::String> { "U1", "U3" }));

    const auto reloaded = makeAmp ("Amp One");
    EXPECT_EQ (presetNames (*reloaded), (std::vector<juce::String> { "Clean", "Lead", "U1", "U3" }));
    // A fresh build selects index 1. U3 moves to index 3 and keeps its stored drive of 0.3 and its
    // empty custom file name.
    EXPECT_EQ (reloaded->selectedPreset, 1);
    EXPECT_EQ (reloaded->presets[3]->stateXml->getChildElement (0)->getDoubleAttribute ("value"), 0.3);
    EXPECT_EQ (reloaded->presets[3]->customIRFileName, "");
}

// With the selection past the end, nothing is deleted and the call still reports success. It does
// reread the file, so the list takes the other writer's preset and loses U1, and the selection
// stays at 7.
TEST_F (UserPresetTest, DeleteWithSelectionOutOfRangeRemovesNothingAndListsTheFile)
{
    auto amp = makeAmp ("Amp One");
    amp->addUserPreset ("U1", stateWith ({}), cabinet);

    // Another writer changed the file meanwhile.
    writeUserPresetFile ("Amp One", R"(<Presets><Preset name="Other"><VantorV100/></Preset></Presets>)");

    AmpCatalogue catalogue;
    catalogue.amps.push_back (amp);
    amp->selectedPreset = 7;
    EXPECT_TRUE (catalogue.deleteCurrentPreset().wasOk());

    EXPECT_EQ (amp->selectedPreset, 7);
    EXPECT_EQ (presetNames (*amp), (std::vector<juce::String> { "Clean", "Lead", "Other" }));
    EXPECT_EQ (storedPresetNames ("Amp One"), (std::vector<juce::String> { "Other" }));
}

TEST_F (UserPresetTest, DeletingTheLastUserPresetLeavesAnEmptyPresetsElement)
{
    auto amp = makeAmp ("Amp One");
    amp->addUserPreset ("U1", stateWith ({}), cabinet);

    AmpCatalogue catalogue;
    catalogue.amps.push_back (amp);
    // The add left U1 selected, so this delete removes it without setting the selection first.
    catalogue.deleteCurrentPreset();

    // The file still reads back, holding a Presets element with no children.
    const auto stored = UserPresetFile::read (amp->presetFileOptions);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getTagName(), "Presets");
    EXPECT_EQ (stored->getNumChildElements(), 0);
}

// Both amps map to one file, and the second amp's list also gains the first amp's preset. Each add
// therefore works from the file as it currently stands, and neither amp's preset is lost.
TEST_F (UserPresetTest, TwoAmpsWithOneNameShareTheirFile)
{
    auto first = makeAmp ("Twin");
    auto second = makeAmp ("Twin");

    first->addUserPreset ("From first", stateWith ({}), cabinet);
    second->addUserPreset ("From second", stateWith ({}), cabinet);

    EXPECT_EQ (first->presetFileOptions.getDefaultFile(), second->presetFileOptions.getDefaultFile());
    EXPECT_EQ (storedPresetNames ("Twin"), (std::vector<juce::String> { "From first", "From second" }));
    EXPECT_EQ (presetNames (*second), (std::vector<juce::String> { "Clean", "Lead", "From first", "From second" }));
}

// isSameAs compares name, custom file, cabinet index, cabInUse and the state's content, not the
// state pointer; isUser is ignored. Each change below alters one of these, including an extra
// parameter and a null state, and must make the pair differ whichever side is asked.
TEST_F (UserPresetTest, PresetsAreTheSameByNameCabinetAndState)
{
    const auto base = makePreset ("P", stateWith ({ { "drive", 0.5 } }), true);
    auto copy = *base;
    copy.stateXml = std::make_shared<juce::XmlElement> (*base->stateXml);
    copy.isUser = false;
    EXPECT_TRUE (copy.isSameAs (*base)) << "a copy of the state counts; where the preset comes from does not";

    const std::function<void (PresetSetting&)> changes[] = {
        [] (PresetSetting& p) { p.name = "p"; },
        [] (PresetSetting& p) { p.customIRFileName = "/cab.wav"; },
        [] (PresetSetting& p) { p.factoryCabIrIndex = 1; },
        [] (PresetSetting& p) { p.cabInUse = false; },
        [] (PresetSetting& p) { p.stateXml = stateWith ({ { "drive", 0.25 } }); },
        [] (PresetSetting& p) { p.stateXml = stateWith ({ { "drive", 0.5 }, { "bass", 0.5 } }); },
        [] (PresetSetting& p) { p.stateXml = nullptr; },
    };

    for (size_t i = 0; i < std::size (changes); ++i)
    {
        auto other = *base;
        changes[i] (other);
        EXPECT_FALSE (other.isSameAs (*base)) << i;
        EXPECT_FALSE (base->isSameAs (other)) << i;
    }
}

// Only children tagged Preset in any letter case that hold a state element are loaded, so Other
// and the stateless Preset are skipped.
TEST_F (UserPresetTest, FileChildrenOtherThanPresetsWithStateAreSkipped)
{
    writeUserPresetFile ("Amp One", R"(<Presets>
        <preset name="lower"><VantorV100/></preset>
        <Other name="other"><VantorV100/></Other>
        <Preset name="stateless"/>
        <PRESET name="upper" cabInUse="true"><VantorV100/></PRESET>
      </Presets>)");

    const auto amp = makeAmp ("Amp One");
    EXPECT_EQ (presetNames (*amp), (std::vector<juce::String> { "Clean", "Lead", "lower", "upper" }));
    // The upper preset's cabInUse "true" reads as 0, by the same integer rule as a single element.
    EXPECT_FALSE (amp->presets[3]->cabInUse);
}

TEST_F (UserPresetTest, FileLocationFollowsTheAmpName)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The file sits in a hidden folder of the home directory, named by a fixed prefix, the amp
    // name and the PresetSettings suffix with no separator before it.
    EXPECT_EQ (userPresetFileOf ("Kestrel 50"),
               home.getChildFile (".Vantor - Orrin Vale").getChildFile ("Vantor - Orrin Vale.Kestrel 50PresetSettings"));

    // Characters no file name may hold are left out, so no name leads out of
    // the folder; the others stay.
    EXPECT_EQ (userPresetFileOf ("../x/y:z"), userPresetFolder().getChildFile ("Vantor - Orrin Vale...xyzPresetSettings"));
    // In the case above, / and : are dropped while the dots stay, so ../x/y:z becomes ..xyz after
    // the prefix's own dot. Here spaces, #, the comma and & all stay.
    EXPECT_EQ (userPresetFileOf ("Amp #1, A&B"), userPresetFolder().getChildFile ("Vantor - Orrin Vale.Amp #1, A&BPresetSettings"));
}

// Each case writes unusable contents, and the amp must still load with only its factory presets.
// The first add then copies the old bytes exactly into one .damaged file beside it and writes a
// fresh file holding just the new preset.
TEST_F (UserPresetTest, DamagedFileIsKeptBesideItBeforeTheFirstRewrite)
{
    struct Case { const char* name; std::string content; };
    const Case cases[] = {
        { "not xml", "this is not a properties file" },
        { "value not xml", R"(<?xml version="1.0"?><PROPERTIES><VALUE name="Presets" val="no xml at all"/><VALUE name="keep" val="1"/></PROPERTIES>)" },
        { "stateless preset", R"(<?xml version="1.0"?><PROPERTIES><VALUE name="Presets"><Presets><Preset name="half"/></Presets></VALUE></PROPERTIES>)" },
        { "invalid utf-8", "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"Presets\"><Presets><Preset name=\"\xff\xff\"><V/></Preset></Presets></VALUE></PROPERTIES>" },
        { "instruction in an element", R"(<?xml version="1.0"?><PROPERTIES><VALUE name="Presets"><Presets><?x?>y</Presets></VALUE></PROPERTIES>)" },
        // JUCE would crash writing this value back to text while reading the file.
        { "text before a preset", R"(<?xml version="1.0"?><PROPERTIES><VALUE name="Presets"><Presets>t<Preset name="A"><V><P/></V></Preset></Presets></VALUE></PROPERTIES>)" },
        { "empty file", "" },
        // The binary form: a count, then key and value, each ending in a zero byte.
        { "binary with a broken value", std::string ("PROP\x01\0\0\0other\0<a>\xff</a>\0", 23) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Emptied for each case, since a copy left by an earlier case would sit beside the same
        // file and spoil the count.
        CleanUserPresetFolder::clear();
        const auto file = userPresetFileOf ("Amp One");
        file.getParentDirectory().createDirectory();
        // (Writing no bytes would delete the file.)
        ASSERT_TRUE (c.content.empty() ? file.create().wasOk() : file.replaceWithData (c.content.data(), c.content.size()));

        auto amp = makeAmp ("Amp One");
        // Only the two factory presets: nothing from the damaged file is loaded.
        EXPECT_EQ (amp->presets.size(), 2u);

        amp->addUserPreset ("New", stateWith ({}), cabinet);
        EXPECT_EQ (storedPresetNames ("Amp One"), (std::vector<juce::String> { "New" }));

        const auto backups = backupsBeside (file);
        // Exactly one copy, made at the first rewrite.
        ASSERT_EQ (backups.size(), 1);
        juce::MemoryBlock kept;
        ASSERT_TRUE (backups[0].loadFileAsData (kept));
        // (JUCE compares two empty blocks with memcmp on null pointers.)
        const auto keptBytes = kept.isEmpty() ? std::string() : std::string (static_cast<const char*> (kept.getData()), kept.getSize());
        EXPECT_EQ (keptBytes, c.content);

        // Once rewritten the file reads cleanly: no further copies.
        amp->addUserPreset ("Newer", stateWith ({}), cabinet);
        EXPECT_EQ (backupsBeside (file).size(), 1);
    }
}

// A readable file with no Presets key is not damaged, so adding keeps its other keys and makes no
// copy.
TEST_F (UserPresetTest, CleanFileKeepsItsOtherKeysAndGetsNoCopy)
{
    const auto file = userPresetFileOf ("Amp One");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (R"(<?xml version="1.0"?><PROPERTIES><VALUE name="other" val="42"/></PROPERTIES>)");

    auto amp = makeAmp ("Amp One");
    amp->addUserPreset ("New", stateWith ({}), cabinet);

    // Reading through PropertiesFile with the amp's own options checks the whole file, not just
    // the Presets value.
    juce::PropertiesFile properties (amp->presetFileOptions);
    EXPECT_EQ (properties.getValue ("other"), "42");
    EXPECT_TRUE (backupsBeside (file).isEmpty());
}
