/*
 * Drives the amp catalogue loader through an in-memory file store: an XML list names definition
 * files, each one is fetched through a lookup callback, decoded and parsed into an amp record with
 * presets, and entries that fail are dropped. Further tests load one definition together with a
 * user preset from the temporary preset folder, check the fallback for the current amp, run
 * operations on an empty catalogue and load the embedded factory amps.
 */
#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "processor/AmpCatalogue.h"
#include "processor/model/FactoryNames.h"

#include <map>

using namespace CatalogueFixtures;

namespace
{
    // Definition files by file name, served to the loader as the embedded
    // store would.
    struct FakeStore
    {
        // Keyed by the exact file name, so a "memory:" entry in the list finds its file only if
        // the loader removes the prefix before the lookup.
        std::map<juce::String, juce::String> files;

        AmpCatalogue::FileLookup lookup()
        {
            // The callback captures this, so the store must outlive every load that uses it; a hit
            // reports the UTF-8 byte count and points into the stored string, a miss gives null
            // and size 0.
            return [this] (const juce::String& fileName, int& size) -> const void*
            {
                const auto found = files.find (fileName);

                if (found == files.end())
                {
                    size = 0;
                    return nullptr;
                }

                size = (int) found->second.getNumBytesAsUTF8();
                return found->second.toRawUTF8();
            };
        }
    };

    juce::String ampList (std::initializer_list<const char*> entries)
    {
        // Wraps the given entries in an Amps root, with an XML header and CRLF line ends.
        juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Amps>\r\n";

        for (auto* entry : entries)
            text << "  " << entry << "\r\n";

        return text + "</Amps>\r\n";
    }

    std::vector<juce::String> namesOf (const AmpCatalogue& catalogue)
    {
        std::vector<juce::String> names;

        for (auto& amp : catalogue.amps)
            names.push_back (amp->name);

        return names;
    }

    struct AmpCatalogueTest : ::testing::Test
    {
        CleanUserPresetFolder cleanFolder;
        FakeStore store;
        AmpCatalogue catalogue;

        // Alpha and Beta are stored as complete encoded definitions for every test; single tests
        // add further files.
        AmpCatalogueTest()
        {
            store.files["Alpha.vndx"] = encryptDefinition (completeDefinition ("Alpha"));
            store.files["Beta.vndx"] = encryptDefinition (completeDefinition ("Beta"));
        }
    };
}

TEST_F (AmpCatalogueTest, LoadsTheListedDefinitionsInListOrder)
{
    // Alpha is listed with a "memory:" prefix that the loader removes, and Beta appears twice.
    catalogue.loadAmpCatalogue (ampList ({ R"(<Amp fileName="Beta.vndx"/>)",
                                           R"(<Amp fileName="memory:Alpha.vndx"/>)",
                                           R"(<Amp fileName="Beta.vndx"/>)" }),
                                store.lookup());

    EXPECT_EQ (namesOf (catalogue), (std::vector<juce::String> { "Beta", "Alpha", "Beta" }));
    // Alpha, in slot 1, keeps the two presets of completeDefinition, and the fifth tube's vPlus of
    // 450 survives parsing.
    EXPECT_EQ (catalogue.amps[1]->presets.size(), 2u);
    EXPECT_EQ (catalogue.amps[1]->internalAmpSettings.tubes[4].vPlus, 450.0);
    // The same definition listed twice gives two records of their own.
    EXPECT_NE (catalogue.amps[0], catalogue.amps[2]);
}

TEST_F (AmpCatalogueTest, FailingEntriesAreSkippedAndLaterAmpsMoveUp)
{
    // Each file fails in one way: encoded with a different second argument, no dot, a negative or
    // an oversized byte count, a cut-off body, text that is not XML, a renamed element, or no text
    // at all.
    store.files["OtherKey.vndx"] = encryptDefinition (completeDefinition ("OtherKey"), "<shade=\"ember\"/>");
    store.files["NoDot.vndx"] = encryptDefinition (completeDefinition ("NoDot")).replace (".", "");
    store.files["NegativeCount.vndx"] = "-64." + encryptDefinition (completeDefinition ("Neg")).fromFirstOccurrenceOf (".", false, false);
    store.files["HugeCount.vndx"] = "4000000000." + encryptDefinition (completeDefinition ("Huge")).fromFirstOccurrenceOf (".", false, false);
    store.files["Truncated.vndx"] = encryptDefinition (completeDefinition ("Truncated")).dropLastCharacters (40);
    store.files["NotXml.vndx"] = encryptDefinition ("no xml here");
    store.files["Incomplete.vndx"] = encryptDefinition (completeDefinition ("Incomplete").replace ("EQSettings", "EqualiserSettings"));
    store.files["Empty.vndx"] = "";

    // List entries fail too: an unknown file, a doubled prefix, no fileName attribute and a
    // lower-case amp tag. No failure stops the loop, so the last entry, Beta, still loads.
    catalogue.loadAmpCatalogue (ampList ({ R"(<Amp fileName="OtherKey.vndx"/>)",
                                           R"(<Amp fileName="NoDot.vndx"/>)",
                                           R"(<Amp fileName="NegativeCount.vndx"/>)",
                                           R"(<Amp fileName="HugeCount.vndx"/>)",
                                           R"(<Amp fileName="Truncated.vndx"/>)",
                                           R"(<Amp fileName="NotXml.vndx"/>)",
                                           R"(<Amp fileName="Incomplete.vndx"/>)",
                                           R"(<Amp fileName="Empty.vndx"/>)",
                                           R"(<Amp fileName="Missing.vndx"/>)",
                                           R"(<Amp fileName="memory:memory:Alpha.vndx"/>)",
                                           R"(<Amp/>)",
                                           R"(<amp fileName="Alpha.vndx"/>)",
                                           R"(<Amp fileName="Beta.vndx"/>)" }),
                                store.lookup());

    EXPECT_EQ (namesOf (catalogue), (std::vector<juce::String> { "Beta" }));
}

TEST_F (AmpCatalogueTest, ListThatDoesNotParseGivesNoAmps)
{
    // The unterminated tag makes the list fail to parse, which leaves no amps and a null current
    // amp.
    catalogue.loadAmpCatalogue ("<Amps><Amp fileName=\"Alpha.vndx\"", store.lookup());
    EXPECT_TRUE (catalogue.amps.empty());
    EXPECT_EQ (catalogue.getCurrentAmp(), nullptr);
}

TEST_F (AmpCatalogueTest, DefinitionRoundTripIncludesUserPresets)
{
    // A user preset written beforehand is added after the definition's two factory presets when
    // the definition loads.
    writeUserPresetFile ("Alpha", R"(<Presets><Preset name="Mine" factoryCabIrIndex="3"><VantorV100/></Preset></Presets>)");

    const auto text = encryptDefinition (completeDefinition ("Alpha"));
    const auto amp = AmpCatalogue::loadDefinition (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());

    ASSERT_NE (amp, nullptr);
    ASSERT_EQ (amp->presets.size(), 3u);
    EXPECT_EQ (amp->presets[2]->name, "Mine");
    EXPECT_TRUE (amp->presets[2]->isUser);
    EXPECT_EQ (amp->presets[2]->factoryCabIrIndex, 3);
    // The definition's default stays selected.
    EXPECT_EQ (amp->selectedPreset, 1);
}

TEST_F (AmpCatalogueTest, CurrentAmpFallsBackToTheFirst)
{
    store.files["Gamma.vndx"] = encryptDefinition (completeDefinition ("Gamma"));
    catalogue.loadAmpCatalogue (ampList ({ R"(<Amp fileName="Alpha.vndx"/>)", R"(<Amp fileName="Gamma.vndx"/>)" }),
                                store.lookup());
    ASSERT_EQ (catalogue.amps.size(), 2u);

    struct Case { int selected; const char* expected; };
    // An index outside 0 to size - 1, such as -1 or 2, falls back to the first amp.
    for (auto c : { Case { 1, "Gamma" }, Case { 0, "Alpha" }, Case { -1, "Alpha" }, Case { 2, "Alpha" } })
    {
        catalogue.selectedAmp = c.selected;
        ASSERT_NE (catalogue.getCurrentAmp(), nullptr);
        EXPECT_EQ (catalogue.getCurrentAmp()->name, c.expected);
    }
}

TEST_F (AmpCatalogueTest, EmptyCatalogueOperationsDoNothing)
{
    // With no amp loaded, neither call may create the user preset folder.
    catalogue.addUserPreset ("x", stateWith ({}));
    catalogue.deleteCurrentPreset();

    EXPECT_EQ (catalogue.getCurrentAmp(), nullptr);
    EXPECT_FALSE (userPresetFolder().exists());
}

TEST_F (AmpCatalogueTest, FactoryCatalogueHoldsTheFourEmbeddedAmps)
{
    // The overload without arguments reads the embedded amp list and definitions through the real
    // resource store.
    catalogue.loadAmpCatalogue();

    std::vector<juce::String> expected;
    for (auto& amp : FactoryNames::amps)
        expected.push_back (amp.name);

    EXPECT_EQ (namesOf (catalogue), expected);

    for (auto& amp : catalogue.amps)
    {
        SCOPED_TRACE (amp->name);
        EXPECT_FALSE (amp->presets.empty());
        // Each amp's selected preset must index into its preset list, and the state of every
        // preset is rooted at a VantorV100 element.
        EXPECT_LT (amp->selectedPreset, (int) amp->presets.size());

        for (auto& preset : amp->presets)
            EXPECT_TRUE (preset->stateXml->hasTagName ("VantorV100"));
    }
}
