#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "processor/model/UserPresetFile.h"

// Two processes (say the standalone program and a host with the plug-in) that
// save presets of one amp at the same time: the file's lock keeps either from
// writing over what the other has just added.
TEST (UserPresetFileProcesses, TwoProcessesAddingAtOnceLoseNothing)
{
    const CatalogueFixtures::CleanUserPresetFolder cleanFolder;
    constexpr int presetsEach = 50;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();

    juce::ChildProcess writers[2];
    const char* prefixes[] = { "first", "second" };

    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE (writers[i].start (juce::StringArray { VANTOR_PRESET_WRITER_PATH, home, "Shared",
                                                           prefixes[i], juce::String (presetsEach) }));

    for (auto& writer : writers)
    {
        ASSERT_TRUE (writer.waitForProcessToFinish (120000));
        EXPECT_EQ (writer.getExitCode(), 0u) << writer.readAllProcessOutput();
    }

    const auto stored = UserPresetFile::read (SoundSettings::makePresetFileOptions ("Shared"));
    ASSERT_NE (stored, nullptr);

    // All of them, each writer's in the order it added them.
    std::map<juce::String, int> nextOf { { "first", 0 }, { "second", 0 } };

    for (auto* preset : stored->getChildIterator())
    {
        const auto name = preset->getStringAttribute ("name");
        auto& next = nextOf[name.upToFirstOccurrenceOf (" ", false, false)];
        EXPECT_EQ (name.fromFirstOccurrenceOf (" ", false, false), juce::String (next)) << name;
        ++next;
    }

    EXPECT_EQ (stored->getNumChildElements(), 2 * presetsEach);
    EXPECT_EQ (nextOf, (std::map<juce::String, int> { { "first", presetsEach }, { "second", presetsEach } }));
}
