#include <gtest/gtest.h>

#include "ProcessorFixture.h"
#include "processor/model/UserPresetFile.h"

// Several plug-in instances (or the plug-in and the standalone program) share
// one user-preset file per amp.
namespace
{
    using Names = std::vector<juce::String>;

    // One instance whose only amp is the fixture amp "Alpha" with its factory
    // presets "Clean" and "Lead", read together with the user presets the
    // file holds when the instance is made.
    struct Instance
    {
        VantorAudioProcessor processor;

        Instance() { processor.getAmpCatalogue().amps = { ProcessorFixture::makeAmp ("Alpha") }; }

        SoundSettings& alpha() { return *processor.getAmpCatalogue().amps[0]; }

        Names userPresets()
        {
            Names names;

            for (auto& preset : alpha().presets)
                if (preset->isUser)
                    names.push_back (preset->name);

            return names;
        }

        juce::String selectedName() { return alpha().getSelectedPreset()->name; }

        // Each preset gets its own drive, so that presets alike in name differ.
        void save (const juce::String& name, float drive)
        {
            auto* parameter = processor.getParameterState().getParameter (ParameterIds::drive);
            parameter->setValueNotifyingHost (drive);
            ASSERT_TRUE (processor.saveCurrentPreset (name).wasOk());
        }

        // "P1" to "P<count>".
        void saveNumbered (int count)
        {
            for (int i = 1; i <= count; ++i)
                save ("P" + juce::String (i), 0.1f * (float) i);
        }

        void select (int index) { processor.selectPreset (index); }

        void deleteSelected() { ASSERT_TRUE (processor.deleteCurrentPreset().wasOk()); }

        void deleteAt (int index)
        {
            select (index);
            deleteSelected();
        }
    };

    struct SharedUserPresetFileTest : ::testing::Test
    {
        CatalogueFixtures::CleanUserPresetFolder cleanFolder;

        static std::unique_ptr<juce::XmlElement> stored()
        {
            return UserPresetFile::read (SoundSettings::makePresetFileOptions ("Alpha"));
        }

        static Names storedNames()
        {
            Names names;
            const auto presets = stored();

            for (auto* preset : presets->getChildIterator())
                names.push_back (preset->getStringAttribute ("name"));

            return names;
        }
    };
}

TEST_F (SharedUserPresetFileTest, PresetsSavedByTwoInstancesAreBothKeptInOrder)
{
    Instance a, b;
    a.save ("from instance A", 0.1f);
    b.save ("from instance B", 0.2f);

    EXPECT_EQ (storedNames(), (Names { "from instance A", "from instance B" }));
    EXPECT_EQ (Instance().userPresets(), (Names { "from instance A", "from instance B" }));

    // The saving instance lists what the file holds now, its new preset selected.
    EXPECT_EQ (b.userPresets(), (Names { "from instance A", "from instance B" }));
    EXPECT_EQ (b.alpha().selectedPreset, 3);

    // The other one once it reloads, its selection staying where it was.
    EXPECT_EQ (a.userPresets(), (Names { "from instance A" }));
    a.processor.reloadUserPresets();
    EXPECT_EQ (a.userPresets(), (Names { "from instance A", "from instance B" }));
    EXPECT_EQ (a.selectedName(), "from instance A");
}

TEST_F (SharedUserPresetFileTest, AnInstanceHoldingAnOlderListDoesNotBringADeletedPresetBack)
{
    Instance a;
    a.save ("A1", 0.1f);
    Instance b;
    ASSERT_EQ (b.userPresets(), (Names { "A1" }));

    a.deleteSelected();
    b.save ("B1", 0.2f);

    EXPECT_EQ (storedNames(), (Names { "B1" }));
    EXPECT_EQ (b.userPresets(), (Names { "B1" }));
    EXPECT_EQ (b.selectedName(), "B1");
}

TEST_F (SharedUserPresetFileTest, ADeleteFindsThePresetByNameAndContentNotByPlace)
{
    Instance a;
    a.saveNumbered (3);
    Instance b;

    a.deleteAt (2);

    // P2 has moved up in the file; by place, P3 would go.
    b.deleteAt (3);
    EXPECT_EQ (storedNames(), (Names { "P3" }));
    EXPECT_EQ (b.userPresets(), (Names { "P3" }));
    EXPECT_EQ (b.alpha().selectedPreset, 0);

    // Of two presets with one name, the chosen one goes.
    b.save ("Twin", 0.4f);
    b.save ("Twin", 0.5f);
    b.deleteAt (4);
    ASSERT_EQ (storedNames(), (Names { "P3", "Twin" }));
    EXPECT_FLOAT_EQ ((float) stored()->getChildElement (1)->getChildElement (0)->getChildByAttribute ("id", "drive")
                          ->getDoubleAttribute ("value"), 0.4f);

    // Of presets alike in everything, the one at the chosen place among them.
    b.save ("Same", 0.6f);
    b.save ("Other", 0.7f);
    b.save ("Same", 0.6f);
    b.deleteAt (6);
    EXPECT_EQ (storedNames(), (Names { "P3", "Twin", "Same", "Other" }));
}

TEST_F (SharedUserPresetFileTest, DeletingAPresetAnotherInstanceRemovedChangesNothing)
{
    Instance a;
    a.saveNumbered (2);
    Instance b;

    a.deleteAt (2);
    const auto fileBefore = stored()->toString();

    b.deleteAt (2);

    EXPECT_EQ (stored()->toString(), fileBefore);
    EXPECT_EQ (b.userPresets(), (Names { "P2" }));
    EXPECT_EQ (b.alpha().selectedPreset, 0);
}

TEST_F (SharedUserPresetFileTest, ReloadingKeepsTheSelectionOnItsPresetOrFallsBackToTheFirst)
{
    Instance a;
    a.saveNumbered (3);
    Instance b;
    b.select (1);
    a.deleteAt (2);

    // A factory preset keeps its place.
    b.processor.reloadUserPresets();
    EXPECT_EQ (b.userPresets(), (Names { "P2", "P3" }));
    EXPECT_EQ (b.alpha().selectedPreset, 1);

    // A user preset is followed to its new place.
    b.select (3);
    const auto selectedObject = b.alpha().getSelectedPreset();
    a.processor.reloadUserPresets();
    a.deleteAt (2);
    b.processor.reloadUserPresets();
    EXPECT_EQ (b.alpha().selectedPreset, 2);
    EXPECT_EQ (b.alpha().getSelectedPreset(), selectedObject) << "presets listed before keep their objects";

    // Gone: the first preset.
    a.processor.reloadUserPresets();
    a.deleteAt (2);
    b.processor.reloadUserPresets();
    EXPECT_TRUE (b.userPresets().empty());
    EXPECT_EQ (b.alpha().selectedPreset, 0);
}
