#include <gtest/gtest.h>

#include <thread>

#include "EditorFixture.h"
#include "editor/AmpTopBar.h"
#include "editor/EditorImageNames.h"
#include "editor/lookandfeel/NamedImage.h"

namespace juce
{
    // One step of JUCE's own message loop; the tests run no modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using namespace EditorTest;

namespace
{
    // A window redraws only what was repainted. Buffering the main component
    // to an image gives the same rule without a window: a control that
    // nobody repainted keeps the picture it had, as it would on screen.
    struct SelectionDisplayTest : Fixture
    {
        SelectionDisplayTest()
        {
            auto noCabinet = makePreset ("No cabinet", 0.5, true);
            noCabinet->cabInUse = false;
            catalogue.amps[0]->presets.push_back (noCabinet);

            auto betaNoCabinet = makePreset ("Beta no cabinet", 0.6, true);
            betaNoCabinet->cabInUse = false;
            catalogue.amps[1]->presets.push_back (betaNoCabinet);
            catalogue.amps[1]->selectedPreset = 2;

            editor = openEditor (processor);
            editor->getMainComponent().setBufferedToImage (true);
            topBar().askYesNo = [] (const juce::String&, const juce::String&, std::function<void (int)> answer) { answer (1); };
        }

        ~SelectionDisplayTest() override { editor.reset(); }

        AmpTopBar& topBar() { return childAt<AmpTopBar> (editor->getMainComponent(), 1); }
        juce::ComboBox& ampBox() { return childAt<juce::ComboBox> (topBar(), 1); }
        juce::ComboBox& presetBox() { return childAt<juce::ComboBox> (topBar(), 2); }

        // Whether the window now shows the cabinet switch as the selection has it.
        bool switchIsTrue()
        {
            const auto on = catalogue.cabIrSettings.cabIrOn.load();
            const auto image = NamedImage::get (on ? EditorImageNames::switchDown : EditorImageNames::switchUp);
            const auto result = compareOpaque (render (*editor), image, { 853, 418 + 46 });
            return result.compared > 20 && result.mismatched == 0;
        }

        juce::MemoryBlock stateWithCabinet (bool on)
        {
            const auto before = catalogue.cabIrSettings.cabIrOn.load();
            catalogue.cabIrSettings.cabIrOn = on;
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            catalogue.cabIrSettings.cabIrOn = before;
            return block;
        }

        std::unique_ptr<VantorAudioProcessorEditor> editor;
    };
}

TEST_F (SelectionDisplayTest, CabinetSwitchFollowsEveryChangeFromOutsideItsMenu)
{
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (catalogue.cabIrSettings.cabIrOn.load());
    ASSERT_TRUE (switchIsTrue());

    presetBox().setSelectedId (3, juce::sendNotificationSync);
    ASSERT_FALSE (catalogue.cabIrSettings.cabIrOn.load()) << "the preset was saved with BYPASS CAB";
    EXPECT_TRUE (switchIsTrue()) << "preset change to no cabinet";

    presetBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (switchIsTrue()) << "preset change back to a cabinet";

    ampBox().setSelectedId (2, juce::sendNotificationSync);
    ASSERT_FALSE (catalogue.cabIrSettings.cabIrOn.load());
    EXPECT_TRUE (switchIsTrue()) << "amp change whose preset has no cabinet";

    // Deleting selects the first preset without applying it: the cabinet stays off.
    topBar().deletePresetClicked();
    ASSERT_EQ (catalogue.amps[1]->presets.size(), 2u);
    EXPECT_TRUE (switchIsTrue()) << "preset deletion";

    const auto withCabinet = stateWithCabinet (true);
    processor.setStateInformation (withCabinet.getData(), (int) withCabinet.getSize());
    ASSERT_TRUE (catalogue.cabIrSettings.cabIrOn.load());
    EXPECT_TRUE (switchIsTrue()) << "host state restore";
}

TEST_F (SelectionDisplayTest, StateRestoredOnAHostThreadShowsOnTheMessageThread)
{
    ASSERT_TRUE (switchIsTrue());
    const auto withoutCabinet = stateWithCabinet (false);

    std::thread host ([&] { processor.setStateInformation (withoutCabinet.getData(), (int) withoutCabinet.getSize()); });
    host.join();
    ASSERT_FALSE (catalogue.cabIrSettings.cabIrOn.load());

    // The host's thread touched no component: the update waits for the message thread.
    EXPECT_FALSE (switchIsTrue()) << "repainted before the message thread ran";

    while (juce::dispatchNextMessageOnSystemQueue (true)) {}

    EXPECT_TRUE (switchIsTrue());
}
