/*
 * Tests the cabinet selector by feeding menu results straight into applyCabMenuResult, then
 * checking the shared cab settings, the menu it rebuilds and the switch image it paints. The
 * fixture resets the cab settings to a fresh processor's selection before it builds the component.
 * It then replaces the warning and file-chooser hooks with recorders, and the chooser answers at
 * once with fileToChoose. Each menu is flattened into MenuRow lists and compared with
 * expectedMenu. The last tests check that the last IR file goes into the settings file the
 * standalone wrapper uses, without losing the wrapper's keys.
 */
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "EditorFixture.h"
#include "editor/CabIrFileCheck.h"
#include "editor/EditorImageNames.h"
#include "editor/MultiIrComponent.h"
#include "editor/ProgramSettings.h"
#include "editor/lookandfeel/NamedImage.h"

using namespace EditorTest;

namespace
{
    // One flattened popup-menu entry, so whole menus can be compared with == and printed by gtest.
    struct MenuRow
    {
        int id;            // 0 for a separator
        juce::String text;
        bool ticked;
    };

    // Walks only the menu's top-level items. A separator becomes {0, {}, false}, so its text and
    // tick never affect a comparison.
    std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuRow> rows;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // A greyed-out entry fails the test even when every row matches.
            EXPECT_TRUE (item.isEnabled || item.isSeparator);
            rows.push_back (item.isSeparator ? MenuRow { 0, {}, false } : MenuRow { item.itemID, item.text, item.isTicked });
        }

        return rows;
    }

    // Used as the failure message and by PrintTo. Each row gives one line, for example {2, "Room",
    // true} becomes "2 Room [x]", and a separator becomes "---".
    juce::String describe (const std::vector<MenuRow>& rows)
    {
        juce::StringArray lines;

        for (const auto& row : rows)
            lines.add (row.id == 0 ? juce::String ("---") : juce::String (row.id) + " " + row.text + (row.ticked ? " [x]" : ""));

        return lines.joinIntoString ("\n");
    }

    // A small WAV file in the test folder.
    juce::File writeWav (const juce::File& folder, const juce::String& name, double rate, int bits, int channels = 1,
                         int frames = 64)
    {
        const auto file = folder.getChildFile (name);
        // JUCE's FileOutputStream appends to an existing file, so a leftover from an earlier row
        // or run would corrupt the new WAV.
        file.deleteFile();

        juce::AudioBuffer<float> audio (channels, frames);
        audio.clear();
        // The buffer is silent except for one 0.5 sample at frame 0 of channel 0.
        audio.setSample (0, 0, 0.5f);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned int) channels, bits, {}, 0));

        // Throws so that a format the writer refuses fails loudly, instead of the test going on
        // with a missing file.
        if (writer == nullptr)
            throw std::runtime_error ("no WAV writer for " + name.toStdString());

        writer->writeFromAudioSampleBuffer (audio, 0, frames);
        return file;
    }

    struct MultiIrComponentTest : public Fixture
    {
        MultiIrComponentTest()
        {
            // The folder must exist before writeWav, and deleting the settings file stops a last
            // IR file or wrapper keys from an earlier run leaking into these tests.
            folder.createDirectory();
            settingsFile().deleteFile();

            // The selection of a fresh processor, whatever its first preset chose.
            cabSettings.selectedFactoryIr = 0;
            cabSettings.customIrInUse = false;
            cabSettings.cabIrOn = true;
            cabSettings.customIrFilename = {};

            // Built only after the selection above is set, so every test starts from factory
            // cabinet 0 with the cabinet on and no custom file.
            cab = std::make_unique<MultiIrComponent> (processor);
            // Records "title|message" as one string, so a test can compare a whole warning at
            // once.
            cab->showWarning = [this] (const juce::String& title, const juce::String& message)
            {
                warnings.add (title + "|" + message);
            };
            // Records where the chooser would open and answers synchronously. An empty
            // fileToChoose acts as a cancelled chooser.
            cab->chooseFile = [this] (const juce::File& start, std::function<void (const juce::File&)> onChosen)
            {
                chooserStarts.add (start.getFullPathName());
                onChosen (fileToChoose);
            };
        }

        ~MultiIrComponentTest() override
        {
            // The component goes first because destroying it writes the last IR file. Deleting the
            // settings file before that would leave the file recreated after cleanup.
            cab.reset();
            folder.deleteRecursively();
            settingsFile().deleteFile();
        }

        // The file that ProgramSettings' options point at, which the component and the standalone
        // wrapper share.
        static juce::File settingsFile() { return ProgramSettings::makeOptions().getDefaultFile(); }

        std::vector<MenuRow> menu() { return rowsOf (cab->createCabMenu()); }

        // tickedFactory -1 ticks no factory, and an empty customText leaves out row 998. For
        // example, (1, {}, false, false) with four factory IRs gives ids 1–4 with 2 ticked, a
        // separator, 999, a separator, then 1000 unticked.
        std::vector<MenuRow> expectedMenu (int tickedFactory, const juce::String& customText, bool customTicked, bool bypassTicked)
        {
            std::vector<MenuRow> rows;

            for (int i = 0; i < (int) cabSettings.factoryIrs.size(); ++i)
                rows.push_back ({ i + 1, cabSettings.factoryIrs[(size_t) i].name, i == tickedFactory });

            rows.push_back ({ 0, {}, false });

            if (customText.isNotEmpty())
                rows.push_back ({ 998, customText, customTicked });

            rows.push_back ({ 999, "Load Custom IR", false });
            rows.push_back ({ 0, {}, false });
            rows.push_back ({ 1000, "BYPASS CAB", bypassTicked });
            return rows;
        }

        // The switch image the component shows now.
        bool showsImage (const char* name)
        {
            // 60×60 matches the switch's own size. The loops below sample every third pixel, 20×20
            // = 400 points, against the named image.
            cab->setBounds (0, 0, 60, 60);
            const auto snapshot = render (*cab);
            const auto image = NamedImage::get (name);

            for (int y = 0; y < 60; y += 3)
                for (int x = 0; x < 60; x += 3)
                    if (! sameColour (snapshot.getPixelAt (x, y), image.getPixelAt (x, y)))
                        return false;

            return true;
        }

        void chooseFileFromMenu (const juce::File& file)
        {
            // Must be set before the load item is applied, because the chooser hook answers with
            // it during that call.
            fileToChoose = file;
            cab->applyCabMenuResult (MultiIrComponent::loadCustomIrItemId);
        }

        // A reference into the fixture's catalogue, so changes here are what the component sees.
        CabIrSettings& cabSettings = catalogue.cabIrSettings;
        // Under the test run's own HOME, so parallel test processes never share it.
        juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("cab-ir-files");
        std::unique_ptr<MultiIrComponent> cab;
        juce::File fileToChoose;
        // Filled by the hooks, in call order.
        juce::StringArray warnings, chooserStarts;
    };

    // Needed by EXPECT_EQ on vectors of MenuRow. PrintTo reuses describe so a mismatch prints
    // readable rows.
    bool operator== (const MenuRow& a, const MenuRow& b) { return a.id == b.id && a.text == b.text && a.ticked == b.ticked; }

    void PrintTo (const MenuRow& row, std::ostream* os) { *os << describe ({ row }); }
}

TEST_F (MultiIrComponentTest, IsASixtyPixelSwitch)
{
    EXPECT_EQ (cab->getWidth(), 60);
    EXPECT_EQ (cab->getHeight(), 60);
}

TEST_F (MultiIrComponentTest, FreshMenuTicksTheFirstFactoryCabinet)
{
    // Later tests rely on exactly four factory IRs for ids 1–4.
    ASSERT_EQ (cabSettings.factoryIrs.size(), 4u);
    EXPECT_EQ (menu(), expectedMenu (0, {}, false, false)) << describe (menu());
    EXPECT_TRUE (showsImage (EditorImageNames::switchDown));
}

TEST_F (MultiIrComponentTest, BypassThenAFactoryCabinet)
{
    // Bypass turns the cabinet off but keeps selectedFactoryIr at 0, and while it is bypassed no
    // factory entry is ticked.
    cab->applyCabMenuResult (MultiIrComponent::bypassCabItemId);

    EXPECT_FALSE (cabSettings.cabIrOn.load());
    EXPECT_EQ (cabSettings.selectedFactoryIr, 0);
    EXPECT_EQ (menu(), expectedMenu (-1, {}, false, true)) << describe (menu());
    EXPECT_TRUE (showsImage (EditorImageNames::switchUp));

    // Menu id 2 selects factory index 1, since ids are index + 1, and turns the cabinet back on.
    cab->applyCabMenuResult (2);

    EXPECT_TRUE (cabSettings.cabIrOn.load());
    EXPECT_EQ (cabSettings.selectedFactoryIr, 1);
    EXPECT_FALSE (cabSettings.customIrInUse);
    EXPECT_EQ (menu(), expectedMenu (1, {}, false, false)) << describe (menu());
    EXPECT_TRUE (showsImage (EditorImageNames::switchDown));
}

TEST_F (MultiIrComponentTest, CustomFileStaysOnOfferAfterAFactoryChoice)
{
    cabSettings.customIrFilename = "C:\\IR\\My Cab.wav";
    cabSettings.customIrInUse = true;

    EXPECT_EQ (menu(), expectedMenu (-1, "My Cab.wav", true, false)) << describe (menu());

    // Id 3 selects factory index 2 and clears customIrInUse but keeps the filename, so row 998
    // stays on offer unticked.
    cab->applyCabMenuResult (3);
    EXPECT_FALSE (cabSettings.customIrInUse);
    EXPECT_EQ (cabSettings.customIrFilename, "C:\\IR\\My Cab.wav");
    EXPECT_EQ (menu(), expectedMenu (2, "My Cab.wav", false, false)) << describe (menu());

    cab->applyCabMenuResult (MultiIrComponent::customIrItemId);
    EXPECT_TRUE (cabSettings.customIrInUse);
    EXPECT_TRUE (cabSettings.cabIrOn.load());
    EXPECT_EQ (cabSettings.selectedFactoryIr, 2) << "kept for when a factory cabinet returns";
}

TEST_F (MultiIrComponentTest, BypassKeepsTheEarlierChoiceForLater)
{
    cabSettings.customIrFilename = "/irs/room.wav";
    cabSettings.customIrInUse = true;

    // With a custom file in use, bypass leaves row 998 unticked and re-selecting it restores the
    // custom tick.
    cab->applyCabMenuResult (MultiIrComponent::bypassCabItemId);
    EXPECT_EQ (menu(), expectedMenu (-1, "room.wav", false, true)) << describe (menu());

    cab->applyCabMenuResult (MultiIrComponent::customIrItemId);
    EXPECT_EQ (menu(), expectedMenu (-1, "room.wav", true, false)) << describe (menu());
}

TEST_F (MultiIrComponentTest, CustomItemShowsTheFileNameOfAnyPath)
{
    // Both slash kinds split the path on any platform. A trailing separator leaves no file name,
    // so the whole path "/irs/" is shown.
    const std::pair<const char*, const char*> rows[] = {
        { "/home/u/IR/My Cab.wav", "My Cab.wav" },
        { "C:\\IR\\My Cab.wav", "My Cab.wav" },
        { "C:\\IR/sub\\mixed.wav", "mixed.wav" },
        { "C:/IR\\sub/mixed.wav", "mixed.wav" },
        { "relative.wav", "relative.wav" },
        { "/irs/", "/irs/" },
    };

    cabSettings.customIrInUse = true;

    for (const auto& [path, text] : rows)
    {
        cabSettings.customIrFilename = path;
        EXPECT_EQ (menu(), expectedMenu (-1, text, true, false)) << describe (menu());
    }
}

TEST_F (MultiIrComponentTest, CustomInUseWithoutAFileNameTicksNothing)
{
    // With no file name there is no row 998, and since custom is in use, no factory is ticked
    // either.
    cabSettings.customIrInUse = true;
    EXPECT_EQ (menu(), expectedMenu (-1, {}, false, false)) << describe (menu());
}

TEST_F (MultiIrComponentTest, DismissedMenuAndUnknownIdsChangeNothing)
{
    cabSettings.selectedFactoryIr = 3;

    // 0 is a dismissed menu; -1, 1001 and 5000 match no item.
    for (const int result : { 0, -1, 1001, 5000 })
        cab->applyCabMenuResult (result);

    EXPECT_EQ (cabSettings.selectedFactoryIr, 3);
    EXPECT_TRUE (cabSettings.cabIrOn.load());
    EXPECT_FALSE (cabSettings.customIrInUse);
    // An unknown id must not open the chooser.
    EXPECT_TRUE (chooserStarts.isEmpty());
}

TEST_F (MultiIrComponentTest, CancelledChooserChangesNothing)
{
    // An empty file is the cancelled chooser. It opens once but sets no settings value, not even
    // the last IR file.
    chooseFileFromMenu ({});

    EXPECT_EQ (chooserStarts.size(), 1);
    EXPECT_TRUE (cabSettings.customIrFilename.isEmpty());
    EXPECT_FALSE (cabSettings.customIrInUse);
    EXPECT_TRUE (warnings.isEmpty());
    EXPECT_FALSE (cab->getSettings().hasPendingValues());
}

TEST_F (MultiIrComponentTest, CustomFileAcceptance)
{
    // Accepted rows are 16 or 24 bits at 44.1, 48 or 96 kHz with any channel count, six included.
    // Other bit depths and rates are refused.
    struct Row { const char* name; double rate; int bits; int channels; bool accepted; };

    const Row rows[] = {
        { "a16_44.wav", 44100, 16, 1, true },
        { "a16_48.wav", 48000, 16, 2, true },
        { "a16_96.wav", 96000, 16, 1, true },
        { "a24_44.wav", 44100, 24, 1, true },
        { "a24_48.wav", 48000, 24, 2, true },
        { "a24_96.wav", 96000, 24, 1, true },
        { "six_channels.wav", 44100, 16, 6, true },
        { "r8_44.wav", 44100, 8, 1, false },
        { "r32f_48.wav", 48000, 32, 1, false },
        { "r16_88.wav", 88200, 16, 1, false },
        { "r16_22.wav", 22050, 16, 1, false },
        { "r24_192.wav", 192000, 24, 1, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        cabSettings.customIrFilename = {};
        cabSettings.customIrInUse = false;
        // Each row starts with the cabinet off, so a refusal must leave it off and an acceptance
        // must turn it on.
        cabSettings.cabIrOn = false;
        warnings.clear();

        const auto file = writeWav (folder, row.name, row.rate, row.bits, row.channels);
        // The static check has to agree with what the menu path does below.
        EXPECT_EQ (CabIrFileCheck::isSupported (file), row.accepted);

        chooseFileFromMenu (file);

        if (row.accepted)
        {
            EXPECT_TRUE (warnings.isEmpty());
            EXPECT_EQ (cabSettings.customIrFilename, file.getFullPathName());
            EXPECT_TRUE (cabSettings.customIrInUse);
            EXPECT_TRUE (cabSettings.cabIrOn.load());
        }
        else
        {
            // Exactly one warning, with this title and message joined by the fixture's "|".
            EXPECT_EQ (warnings, juce::StringArray ("Not supported file format|Supported file format: Wav file, 16/24 bits, 44.1khz, 48khz, 96khz."));
            EXPECT_TRUE (cabSettings.customIrFilename.isEmpty());
            EXPECT_FALSE (cabSettings.customIrInUse);
            EXPECT_FALSE (cabSettings.cabIrOn.load());
        }

        // Accepted or not, the next chooser starts at this file.
        EXPECT_EQ (cab->getLastIrFile(), file);
    }
}

// A WAV renamed to .aiff, text named .wav and a missing file each draw one warning, yet each is
// still kept as the chooser's next start.
TEST_F (MultiIrComponentTest, FilesTheWavReaderCannotOpenAreRefused)
{
    const auto wavBytes = writeWav (folder, "real.wav", 48000, 24);
    const auto renamed = folder.getChildFile ("real.aiff");
    wavBytes.copyFileTo (renamed);

    const auto garbage = folder.getChildFile ("garbage.wav");
    garbage.replaceWithText ("this is no RIFF stream");

    for (const auto& file : { renamed, garbage, folder.getChildFile ("missing.wav") })
    {
        warnings.clear();
        chooseFileFromMenu (file);

        EXPECT_EQ (warnings.size(), 1) << file.getFileName();
        EXPECT_FALSE (cabSettings.customIrInUse) << file.getFileName();
        EXPECT_EQ (cab->getLastIrFile(), file);
    }
}

TEST_F (MultiIrComponentTest, ChooserStartsInTheMusicFolderThenAtTheLastFile)
{
    const auto file = writeWav (folder, "first.wav", 44100, 16);

    chooseFileFromMenu (file);
    chooseFileFromMenu ({});

    ASSERT_EQ (chooserStarts.size(), 2);
    // With no last file the chooser opens in the user's music folder. After that it opens at the
    // chosen file, even when the later chooser is cancelled.
    EXPECT_EQ (chooserStarts[0], juce::File::getSpecialLocation (juce::File::userMusicDirectory).getFullPathName());
    EXPECT_EQ (chooserStarts[1], file.getFullPathName());
}

TEST_F (MultiIrComponentTest, LastFileIsWrittenOnCloseKeepingTheWrapperKeys)
{
    // The standalone wrapper's keys, as it writes them.
    {
        // Saved before the component writes, so the component has to merge its key into a file
        // that already holds the wrapper's keys.
        juce::PropertiesFile wrapper (ProgramSettings::makeOptions());
        wrapper.setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\"/>");
        wrapper.setValue ("shouldMuteInput", true);
        wrapper.setValue ("windowX", 40);
        ASSERT_TRUE (wrapper.save());
    }

    const auto file = writeWav (folder, "cab.wav", 96000, 24);
    chooseFileFromMenu (file);
    // Destroying the component writes its pending last IR file.
    cab.reset();

    juce::PropertiesFile reread (ProgramSettings::makeOptions());
    EXPECT_EQ (reread.getValue ("vantorLastIRFile"), file.getFullPathName());
    EXPECT_EQ (reread.getValue ("windowX"), "40");
    EXPECT_TRUE (reread.getBoolValue ("shouldMuteInput"));
    EXPECT_TRUE (reread.containsKey ("audioSetup"));

    // A new selector reads the file afresh.
    MultiIrComponent next (processor);
    // The value comes from the file, since the first component is already gone.
    EXPECT_EQ (next.getLastIrFile(), file);
}

// Every option must match the wrapper's, or the two would read and write different files.
TEST (ProgramSettingsTest, SameFileAsTheStandaloneWrapper)
{
    const auto options = ProgramSettings::makeOptions();

    EXPECT_EQ (options.applicationName, "Vantor - Orrin Vale");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);

   #if JUCE_LINUX
    // Where JUCE's standalone wrapper keeps its settings on Linux.
    EXPECT_EQ (options.getDefaultFile(),
               juce::File ("~/.config").getChildFile ("Vantor - Orrin Vale.settings"));
   #endif
    EXPECT_EQ (ProgramSettings::findStandaloneWrapperSettings(), nullptr) << "no standalone window in tests";
}
