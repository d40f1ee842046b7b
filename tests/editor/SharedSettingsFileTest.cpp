/*
 * Tests SharedSettingsFile, a holder of settings in a file that other writers also change. Each
 * test points options at its own file and deletes it before and after. Each result is checked
 * through a fresh juce::PropertiesFile read. The tests cover values that wait for the save delay
 * or destruction, saves that keep keys others wrote meanwhile, two holders that don't undo each
 * other, a malformed file that is left untouched, and every set value being reported through
 * onValueSet.
 */
#include <gtest/gtest.h>

#include "editor/SharedSettingsFile.h"

namespace
{
    struct SharedSettingsFileTest : public ::testing::Test
    {
        SharedSettingsFileTest()
        {
            options.applicationName = "Shared Settings Test";
            options.filenameSuffix = ".settings";
            options.folderName = "~/.config";
            options.millisecondsBeforeSaving = 3000;
            file().deleteFile();
        }

        ~SharedSettingsFileTest() override { file().deleteFile(); }

        juce::File file() const { return options.getDefaultFile(); }

        juce::String valueInFile (const juce::String& key) const
        {
            // A new PropertiesFile on each call reads what is on disk now, not a copy held in
            // memory.
            return juce::PropertiesFile (options).getValue (key);
        }

        juce::PropertiesFile::Options options;
    };
}

TEST_F (SharedSettingsFileTest, WritesOnSaveOrDestructionNotAtOnce)
{
    {
        SharedSettingsFile settings (options);
        settings.setValue ("vantorLastIRFile", "/irs/a.wav");

        EXPECT_EQ (settings.getValue ("vantorLastIRFile"), "/irs/a.wav");
        // With a 3000 ms save delay, nothing is on disk straight after setValue.
        EXPECT_FALSE (file().existsAsFile()) << "waits for the save delay";
        EXPECT_TRUE (settings.hasPendingValues());
    }

    EXPECT_EQ (valueInFile ("vantorLastIRFile"), "/irs/a.wav");
}

TEST_F (SharedSettingsFileTest, KeysOtherWritersStoredMeanwhileSurvive)
{
    SharedSettingsFile settings (options);
    EXPECT_TRUE (settings.getValue ("vantorLastIRFile").isEmpty());

    // Another writer (the standalone wrapper) stores its keys after this
    // object first read the file.
    {
        juce::PropertiesFile wrapper (options);
        wrapper.setValue ("windowX", 100);
        wrapper.setValue ("lastStateFile", "/home/me/state.xml");
        ASSERT_TRUE (wrapper.save());
    }

    settings.setValue ("vantorLastIRFile", "/irs/b.wav");
    // The save must bring in the keys the wrapper stored after this holder first read the file.
    ASSERT_TRUE (settings.saveIfNeeded());

    EXPECT_EQ (valueInFile ("windowX"), "100");
    EXPECT_EQ (valueInFile ("lastStateFile"), "/home/me/state.xml");
    EXPECT_EQ (valueInFile ("vantorLastIRFile"), "/irs/b.wav");
    EXPECT_FALSE (settings.hasPendingValues());
}

TEST_F (SharedSettingsFileTest, TwoHoldersDoNotRevertEachOther)
{
    SharedSettingsFile first (options);
    SharedSettingsFile second (options);

    first.setValue ("vantorLastIRFile", "/irs/old.wav");
    second.setValue ("windowY", "7");
    ASSERT_TRUE (first.saveIfNeeded());
    ASSERT_TRUE (second.saveIfNeeded());

    second.setValue ("vantorLastIRFile", "/irs/new.wav");
    ASSERT_TRUE (second.saveIfNeeded());
    // first still holds old.wav from its own earlier set. Saving it must not write that back over
    // second's new.wav.
    first.setValue ("windowY", "8");
    ASSERT_TRUE (first.saveIfNeeded());

    EXPECT_EQ (valueInFile ("vantorLastIRFile"), "/irs/new.wav");
    EXPECT_EQ (valueInFile ("windowY"), "8");

    // Reading sees what the other holder wrote.
    EXPECT_EQ (first.getValue ("vantorLastIRFile"), "/irs/new.wav");
}

TEST_F (SharedSettingsFileTest, AnUnreadableFileIsLeftAlone)
{
    file().getParentDirectory().createDirectory();
    // Truncated XML. The save fails and the value stays pending, and the file's bytes stay exactly
    // as written here.
    file().replaceWithText ("<PROPERTIES><VALUE name=\"windowX\" val");

    {
        SharedSettingsFile settings (options);
        settings.setValue ("vantorLastIRFile", "/irs/c.wav");
        EXPECT_FALSE (settings.saveIfNeeded());
        EXPECT_TRUE (settings.hasPendingValues());
        EXPECT_EQ (settings.getValue ("vantorLastIRFile"), "/irs/c.wav");
    }

    EXPECT_EQ (file().loadFileAsString(), "<PROPERTIES><VALUE name=\"windowX\" val");
}

TEST_F (SharedSettingsFileTest, TellsAboutEveryValueSet)
{
    SharedSettingsFile settings (options);
    juce::StringPairArray told;
    settings.onValueSet = [&] (const juce::String& key, const juce::String& value) { told.set (key, value); };

    settings.setValue ("vantorLastIRFile", "/irs/d.wav");

    EXPECT_EQ (told["vantorLastIRFile"], "/irs/d.wav");
}
