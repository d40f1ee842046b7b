/*
 * Tests how the processor applies, keeps, saves and deletes presets, on a fixture catalogue of two
 * amps that each start with "Clean" at index 0 and "Lead" at index 1, with "Lead" selected. Each
 * test sets parameters through setValue and calls one processor entry point, such as selectPreset,
 * selectAmp, presetChanged, saveCurrentPreset or deleteCurrentPreset. It then reads the parameters
 * back with value and checks the catalogue state that these calls share: each amp's presets and
 * selectedPreset, the selected amp, and the catalogue-wide cabIrSettings. Whether a preset is
 * applied can depend on an open editor, so EditorOpen keeps one alive for the tests that need it.
 */
#include <gtest/gtest.h>

#include "ProcessorFixture.h"
#include "processor/model/UserPresetFile.h"

using namespace CatalogueFixtures;
namespace P = ParameterIds;

namespace
{
    // Gives each test a fresh processor whose catalogue holds the fixture amps "Alpha" and "Beta",
    // with "Alpha" selected.
    struct PresetChangeTest : ::testing::Test, ProcessorFixture
    {
        // Player settings that no preset may change.
        void setPlayerSettings()
        {
            setValue (P::input, 0.12f);
            setValue (P::output, 0.87f);
            setValue (P::leftRightInputSwitch, 1.0f);
        }

        // Checks the exact values written by setPlayerSettings, so it is only meaningful after
        // that call.
        void expectPlayerSettingsKept()
        {
            EXPECT_FLOAT_EQ (value (P::input), 0.12f);
            EXPECT_FLOAT_EQ (value (P::output), 0.87f);
            EXPECT_FLOAT_EQ (value (P::leftRightInputSwitch), 1.0f);
        }

        // These return references into the catalogue's shared pointers, so they must not be called
        // once the amps list has been cleared.
        SoundSettings& alpha() { return *catalogue.amps[0]; }
        SoundSettings& beta() { return *catalogue.amps[1]; }
    };

    // Holds the processor's editor for the length of a scope, so getActiveEditor is non-null;
    // selectAmp applies a preset only while an editor exists.
    struct EditorOpen
    {
        explicit EditorOpen (juce::AudioProcessor& p) : editor (p.createEditorIfNeeded()) {}
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
}

TEST_F (PresetChangeTest, PresetReplacesParametersButKeepsThePlayerSettings)
{
    setPlayerSettings();
    // Master is moved off 0.5 so that the reset to its default shows, since "Clean" stores no
    // master.
    setValue (P::master, 0.9f);

    // "Clean" stores drive 0.2 and input 0.9, and nothing for master.
    processor.selectPreset (0);

    EXPECT_EQ (alpha().selectedPreset, 0);
    EXPECT_FLOAT_EQ (value (P::drive), 0.2f);
    EXPECT_FLOAT_EQ (value (P::master), 0.5f);
    expectPlayerSettingsKept();
    // The preset also sets the cabinet fields, not only the parameters.
    EXPECT_EQ (catalogue.cabIrSettings.selectedFactoryIr, 2);
    EXPECT_FALSE (catalogue.cabIrSettings.customIrInUse);
    EXPECT_TRUE (catalogue.cabIrSettings.cabIrOn.load());
}

TEST_F (PresetChangeTest, PresetWithACustomFileTurnsItOnAndOneWithoutLeavesTheName)
{
    setValue (P::output, 0.87f);
    processor.selectPreset (1);

    EXPECT_FLOAT_EQ (value (P::drive), 0.8f);
    EXPECT_FLOAT_EQ (value (P::bass), 0.3f);
    // "Lead" stores none of the player settings: they take their defaults.
    EXPECT_FLOAT_EQ (value (P::output), 0.5f);
    // "Lead" carries a custom file, factory cabinet 1 and the cabinet turned off.
    EXPECT_TRUE (catalogue.cabIrSettings.customIrInUse);
    EXPECT_EQ (catalogue.cabIrSettings.customIrFilename, "C:\\irs\\my cab.wav");
    EXPECT_EQ (catalogue.cabIrSettings.selectedFactoryIr, 1);
    EXPECT_FALSE (catalogue.cabIrSettings.cabIrOn.load());

    // Going back to "Clean" turns the custom file off but keeps its name, so the file stays on
    // offer.
    processor.selectPreset (0);

    EXPECT_FALSE (catalogue.cabIrSettings.customIrInUse);
    EXPECT_EQ (catalogue.cabIrSettings.customIrFilename, "C:\\irs\\my cab.wav");
    EXPECT_TRUE (catalogue.cabIrSettings.cabIrOn.load());
}

TEST_F (PresetChangeTest, PresetWithAnotherStateTagChangesOnlyTheCabinet)
{
    // The state's tag is not the processor's own, so only the preset's cabinet index may take
    // effect.
    auto preset = makePreset ("Foreign", stateWith ({ { "drive", 0.95 } }, "SomethingElse"));
    preset->factoryCabIrIndex = 3;
    alpha().presets.push_back (preset);
    setValue (P::drive, 0.4f);

    // Index 2 is the appended preset, after "Clean" and "Lead".
    processor.selectPreset (2);

    EXPECT_FLOAT_EQ (value (P::drive), 0.4f);
    EXPECT_EQ (catalogue.cabIrSettings.selectedFactoryIr, 3);
}

TEST_F (PresetChangeTest, IndexOutOfRangeKeepsTheSelectionAndAppliesTheCurrentPreset)
{
    setValue (P::drive, 0.4f);

    // With two presets, only 0 and 1 are valid; each of these indices fails, "Lead" stays selected
    // and is applied again, so drive goes from 0.4 to Lead's 0.8.
    for (auto index : { -1, 2, 99 })
    {
        processor.selectPreset (index);
        EXPECT_EQ (alpha().selectedPreset, 1);
        EXPECT_FLOAT_EQ (value (P::drive), 0.8f);
    }
}

TEST_F (PresetChangeTest, SelectedPresetOutOfRangeChangesNothing)
{
    // Set directly past the two presets, so presetChanged finds no preset and touches neither
    // parameters nor cabinet.
    alpha().selectedPreset = 5;
    setValue (P::drive, 0.4f);
    catalogue.cabIrSettings.selectedFactoryIr = 3;

    processor.presetChanged();

    EXPECT_FLOAT_EQ (value (P::drive), 0.4f);
    EXPECT_EQ (catalogue.cabIrSettings.selectedFactoryIr, 3);
}

TEST_F (PresetChangeTest, AmpChangeWithoutEditorAppliesNoPreset)
{
    setValue (P::drive, 0.4f);

    processor.selectAmp (1);
    EXPECT_EQ (catalogue.selectedAmp.load(), 1);
    EXPECT_FLOAT_EQ (value (P::drive), 0.4f);

    // Seven is past the two amps, so the selection stays on Beta.
    processor.selectAmp (7);
    EXPECT_EQ (catalogue.selectedAmp.load(), 1);
}

TEST_F (PresetChangeTest, AmpChangeWithEditorAppliesEachAmpsRememberedPreset)
{
    EditorOpen open (processor);
    ASSERT_NE (processor.getActiveEditor(), nullptr);
    setPlayerSettings();

    // This preset stores player settings that differ from those set above; the checks show the set
    // values surviving it.
    beta().presets.push_back (makePreset ("Beta own", stateWith ({ { P::drive, 0.35 }, { P::input, 0.9 },
                                                                   { P::output, 0.9 }, { P::leftRightInputSwitch, 0.0 } })));
    // Index 2 is this new preset, after Beta's "Clean" and "Lead".
    beta().selectedPreset = 2;
    alpha().selectedPreset = 0;

    processor.selectAmp (1);
    EXPECT_FLOAT_EQ (value (P::drive), 0.35f);
    expectPlayerSettingsKept();

    // Switching back applies Alpha's remembered "Clean" (drive 0.2) and leaves both amps'
    // selections as they were.
    processor.selectAmp (0);
    EXPECT_FLOAT_EQ (value (P::drive), 0.2f);
    EXPECT_EQ (alpha().selectedPreset, 0);
    EXPECT_EQ (beta().selectedPreset, 2);
    expectPlayerSettingsKept();

    processor.selectAmp (1);
    EXPECT_FLOAT_EQ (value (P::drive), 0.35f);
    expectPlayerSettingsKept();

    open.editor.reset();
}

TEST_F (PresetChangeTest, SavingSelectsTheNewPresetWithoutChangingAnything)
{
    setValue (P::drive, 0.61f);
    catalogue.cabIrSettings.selectedFactoryIr = 3;
    catalogue.cabIrSettings.customIrFilename = "/old/cab.wav";
    catalogue.cabIrSettings.customIrInUse = false;

    // The preset is appended at index 2 and selected, but nothing is applied, so the drive and
    // cabinet stay as set.
    processor.saveCurrentPreset ("Mine");

    ASSERT_EQ (alpha().presets.size(), 3u);
    EXPECT_EQ (alpha().selectedPreset, 2);
    EXPECT_FLOAT_EQ (value (P::drive), 0.61f);
    EXPECT_FALSE (catalogue.cabIrSettings.customIrInUse);

    const auto& saved = *alpha().presets[2];
    EXPECT_TRUE (saved.isUser);
    EXPECT_EQ (saved.factoryCabIrIndex, 3);
    ASSERT_NE (saved.stateXml, nullptr);
    EXPECT_TRUE (saved.stateXml->hasTagName ("VantorV100"));
    // Twenty-four children, one for each parameter id the fixture lists; the cabinet travels in
    // the preset's own fields instead.
    EXPECT_EQ (saved.stateXml->getNumChildElements(), 24);

    const auto stored = UserPresetFile::read (alpha().presetFileOptions);
    ASSERT_NE (stored, nullptr);
    // Only the user preset is written to the file; the factory presets are not.
    EXPECT_EQ (stored->getNumChildElements(), 1);

    // Applying the saved preset later brings its values back.
    setValue (P::drive, 0.1f);
    // Selecting "Clean" first moves drive to 0.2, so the 0.61 seen afterwards must come from the
    // saved preset.
    processor.selectPreset (0);
    processor.selectPreset (2);
    EXPECT_FLOAT_EQ (value (P::drive), 0.61f);
}

// Saving, choosing another preset and coming back gives the cabinet that was
// saved, also as the user-preset file holds it; a custom file loaded earlier
// stays on offer whatever the preset chose.
TEST_F (PresetChangeTest, UserPresetRecallsTheCabinetItWasSavedWith)
{
    struct Case
    {
        const char* what;
        int factoryCabinet;
        bool customInUse, cabinetOn;
        const char* storedFileName;
    };

    // The stored file name is empty whenever the custom file is not in use, even though the
    // catalogue still holds a name.
    const Case cases[] = {
        { "factory cabinet after a custom file was used", 1, false, true, "" },
        { "custom file in use", 3, true, true, "/irs/My Cab.wav" },
        { "no cabinet", 0, false, false, "" },
    };

    auto& cabinet = catalogue.cabIrSettings;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The name is set again in every round, so the check below shows that recalling a preset
        // does not clear it.
        cabinet.customIrFilename = "/irs/My Cab.wav";
        cabinet.selectedFactoryIr = c.factoryCabinet;
        cabinet.customIrInUse = c.customInUse;
        cabinet.cabIrOn = c.cabinetOn;

        processor.saveCurrentPreset (c.what);
        // Each round appends one preset, so this index is 2, then 3, then 4.
        const auto saved = alpha().selectedPreset;

        // "Clean" chooses factory cabinet 2, no custom file, cabinet on.
        processor.selectPreset (0);
        processor.selectPreset (saved);

        EXPECT_EQ (cabinet.selectedFactoryIr, c.factoryCabinet);
        EXPECT_EQ (cabinet.customIrInUse, c.customInUse);
        EXPECT_EQ (cabinet.cabIrOn.load(), c.cabinetOn);
        EXPECT_EQ (cabinet.customIrFilename, "/irs/My Cab.wav");

        // A freshly made amp holds the two factory presets plus every user preset saved so far, so
        // its count is saved + 1 and the last entry is this round's preset.
        const auto reloaded = makeAmp ("Alpha");
        ASSERT_EQ (reloaded->presets.size(), (size_t) saved + 1);
        const auto& stored = *reloaded->presets.back();
        EXPECT_EQ (stored.name, c.what);
        EXPECT_EQ (stored.customIRFileName, juce::String (c.storedFileName));
        EXPECT_EQ (stored.factoryCabIrIndex, c.factoryCabinet);
        EXPECT_EQ (stored.cabInUse, c.cabinetOn);
    }
}

TEST_F (PresetChangeTest, DeletingSelectsTheFirstPresetWithoutApplyingIt)
{
    processor.saveCurrentPreset ("Mine");
    setValue (P::drive, 0.66f);

    // Selection falls back to index 0 without applying "Clean", so drive keeps 0.66 and the file
    // keeps no user preset.
    processor.deleteCurrentPreset();

    EXPECT_EQ (alpha().presets.size(), 2u);
    EXPECT_EQ (alpha().selectedPreset, 0);
    EXPECT_FLOAT_EQ (value (P::drive), 0.66f);
    EXPECT_EQ (UserPresetFile::read (alpha().presetFileOptions)->getNumChildElements(), 0);
}

TEST_F (PresetChangeTest, EmptyCatalogueMakesEveryOperationANoOp)
{
    // With no amps, none of the calls below has an amp to act on.
    catalogue.amps.clear();
    setValue (P::drive, 0.4f);

    {
        EditorOpen open (processor);
        processor.selectAmp (0);
        processor.selectPreset (0);
        processor.presetChanged();
        processor.ampChanged (false);
        processor.saveCurrentPreset ("x");
        processor.deleteCurrentPreset();
        processor.reloadCabIr();
    }

    EXPECT_EQ (processor.getCurrentAmp(), nullptr);
    // The selected amp index stays 0 even though no amp exists.
    EXPECT_EQ (catalogue.selectedAmp.load(), 0);
    EXPECT_FLOAT_EQ (value (P::drive), 0.4f);
    // No call created the user-preset folder.
    EXPECT_FALSE (userPresetFolder().exists());
}
