/*
 * Tests the amp top bar of an open editor: its layout and look, the amp and preset lists, applying
 * a choice, refilling after state restores, the two-step save, the confirmed delete, picking up
 * presets other instances wrote, and reporting a preset file that cannot be written. The fixture
 * replaces the bar's askYesNo and showWarning, so each question and warning is recorded as
 * "title|message" and a test answers later by calling answer. Children are reached by their index
 * in the bar's child order. The expectations assume a catalogue of Alpha (Clean, Lead) and Beta
 * (Warm, Hot).
 */
#include <gtest/gtest.h>

#include <thread>

#include "EditorFixture.h"
#include "MessageLoop.h"
#include "editor/AmpTopBar.h"
#include "editor/EffectsBar.h"
#include "editor/lookandfeel/SmallPresetButtonLookAndFeed.h"
#include "processor/ParameterIds.h"
#include "processor/model/UserPresetFile.h"

using namespace EditorTest;

namespace
{
    // The top bar of an open editor, with the confirmation box answered by the test.
    struct AmpTopBarTest : public Fixture
    {
        // Takes child 1 of the editor's main component as the top bar; only the latest answer
        // callback is kept, so a second question replaces the first one's callback.
        AmpTopBarTest()
        {
            editor = openEditor (processor);
            topBar = &childAt<AmpTopBar> (editor->getMainComponent(), 1);
            topBar->askYesNo = [this] (const juce::String& title, const juce::String& message,
                                       std::function<void (int)> onAnswer)
            {
                questions.add (title + "|" + message);
                answer = std::move (onAnswer);
            };
            topBar->showWarning = [this] (const juce::String& title, const juce::String& message)
            {
                warnings.add (title + "|" + message);
            };
        }

        // These indices follow the child order checked in
        // ChildrenInOrderWithBoundsTextsAndColours; reordering the bar's children breaks every
        // accessor.
        juce::TextButton& pedalboardButton() { return childAt<juce::TextButton> (*topBar, 0); }
        juce::ComboBox& ampBox() { return childAt<juce::ComboBox> (*topBar, 1); }
        juce::ComboBox& presetBox() { return childAt<juce::ComboBox> (*topBar, 2); }
        juce::TextButton& saveButton() { return childAt<juce::TextButton> (*topBar, 5); }
        juce::TextButton& deleteButton() { return childAt<juce::TextButton> (*topBar, 6); }
        juce::TextEditor& nameEditor() { return childAt<juce::TextEditor> (*topBar, 7); }

        static juce::StringArray itemsOf (juce::ComboBox& box)
        {
            juce::StringArray items;

            for (int i = 0; i < box.getNumItems(); ++i)
                items.add (box.getItemText (i));

            return items;
        }

        // Calls the listener directly, so each handler runs to its end before the test goes on.
        void clickSave() { topBar->buttonClicked (&saveButton()); }
        void clickDelete() { topBar->buttonClicked (&deleteButton()); }

        // The user picks an item; JUCE reports it to the listener.
        static void choose (juce::ComboBox& box, const juce::String& text)
        {
            // Selects every item with that text, so with duplicates the last one wins; no match
            // leaves the box as it was. sendNotificationSync makes the bar react before this
            // returns.
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText (i) == text)
                    box.setSelectedItemIndex (i, juce::sendNotificationSync);
        }

        // The full save: the first SAVE press shows the name field, then Return in it saves under
        // the typed text.
        void saveAs (const juce::String& name)
        {
            clickSave();
            nameEditor().setText (name);
            topBar->textEditorReturnKeyPressed (nameEditor());
        }

        SoundSettings& alpha() { return *catalogue.amps[0]; }

        // Reads the preset file itself rather than the in-memory list, so it shows only what was
        // written; an unreadable file gives an empty list.
        juce::StringArray userPresetsInFile (const juce::String& ampName)
        {
            juce::StringArray names;

            if (auto presets = UserPresetFile::read (SoundSettings::makePresetFileOptions (ampName)))
                for (auto* preset : presets->getChildIterator())
                    names.add (preset->getStringAttribute ("name"));

            return names;
        }

        std::unique_ptr<VantorAudioProcessorEditor> editor;
        AmpTopBar* topBar = nullptr;
        juce::StringArray questions, warnings;
        // Empty until the bar asks a question; calling it with 1 answers yes, with 0 no.
        std::function<void (int)> answer;
    };

    juce::StringArray list (std::initializer_list<const char*> items) { return juce::StringArray (items); }
}

TEST_F (AmpTopBarTest, ChildrenInOrderWithBoundsTextsAndColours)
{
    ASSERT_EQ (topBar->getBounds(), juce::Rectangle<int> (0, 0, 1200, 300));
    ASSERT_EQ (topBar->getNumChildComponents(), 8);

    struct Row { const char* name; juce::Rectangle<int> bounds; bool visible; };
    // One row per child in order: name, bounds and visibility; only the name field starts hidden,
    // placed inside the preset box's area (x 252 to 452, y 40 to 66 within y 32 to 71).
    const Row rows[] = {
        { "new button", { 742, 32, 200, 39 }, true },
        { "new combo box", { 20, 32, 200, 39 }, true },
        { "new combo box", { 252, 32, 200, 39 }, true },
        { "new label", { 20, 5, 200, 24 }, true },
        { "new label", { 252, 5, 200, 24 }, true },
        { "new button", { 299, 80, 46, 16 }, true },
        { "new button", { 351, 80, 58, 16 }, true },
        { "new text editor", { 252, 40, 200, 26 }, false },
    };

    for (int i = 0; i < 8; ++i)
    {
        auto& child = *topBar->getChildComponent (i);
        EXPECT_EQ (child.getName(), rows[i].name) << i;
        EXPECT_EQ (child.getBounds(), rows[i].bounds) << i;
        EXPECT_EQ (child.isVisible(), rows[i].visible) << i;
    }

    for (auto* button : { &pedalboardButton(), &saveButton(), &deleteButton() })
    {
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff111111));
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), juce::Colour (0xfff2f2f2));
    }

    EXPECT_EQ (pedalboardButton().getButtonText(), "PEDALBOARD");
    EXPECT_EQ (saveButton().getButtonText(), "SAVE");
    EXPECT_EQ (deleteButton().getButtonText(), "DELETE");
    EXPECT_NE (dynamic_cast<SmallPresetButtonLookAndFeed*> (&saveButton().getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<SmallPresetButtonLookAndFeed*> (&deleteButton().getLookAndFeel()), nullptr);

    for (auto* box : { &ampBox(), &presetBox() })
    {
        EXPECT_FALSE (box->isTextEditable());
        EXPECT_EQ (box->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_EQ (box->getTextWhenNothingSelected(), "");
        EXPECT_EQ (box->getTextWhenNoChoicesAvailable(), "(no choices)");
    }

    auto& ampLabel = childAt<juce::Label> (*topBar, 3);
    auto& presetLabel = childAt<juce::Label> (*topBar, 4);
    EXPECT_EQ (ampLabel.getText(), "AMP");
    EXPECT_EQ (presetLabel.getText(), "PRESET\n");

    for (auto* label : { &ampLabel, &presetLabel })
    {
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 15.0f);
        EXPECT_EQ (label->getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_FALSE (label->isEditable());
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xfff2f2f2));
        EXPECT_EQ (label->findColour (juce::TextEditor::textColourId), juce::Colour (0xff000000));
        EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00000000));
    }

    auto& name = nameEditor();
    EXPECT_EQ (name.getTooltip(), "Name Your Preset");
    EXPECT_EQ (name.getTextToShowWhenEmpty(), "Name Your Preset");
    EXPECT_FALSE (name.isMultiLine());
    EXPECT_FALSE (name.getReturnKeyStartsNewLine());
    EXPECT_FALSE (name.isReadOnly());
    EXPECT_FALSE (name.isPopupMenuEnabled());
    EXPECT_TRUE (name.isCaretVisible());
    EXPECT_TRUE (name.getText().isEmpty());
    EXPECT_EQ (name.getPasswordCharacter(), 0u);
    EXPECT_EQ (name.findColour (juce::TextEditor::textColourId), juce::Colour (0xfff2f2f2));
    EXPECT_EQ (name.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff111111));
    EXPECT_EQ (name.findColour (juce::TextEditor::highlightColourId), juce::Colour (0x00000000));
    EXPECT_EQ (name.findColour (juce::TextEditor::outlineColourId), juce::Colour (0x00000000));
    EXPECT_EQ (name.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0x00000000));
}

TEST_F (AmpTopBarTest, ListsShowTheCatalogueWithTheCurrentEntriesSelected)
{
    EXPECT_EQ (itemsOf (ampBox()), list ({ "Alpha", "Beta" }));
    EXPECT_EQ (ampBox().getText(), "Alpha");
    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead" }));
    EXPECT_EQ (presetBox().getText(), "Clean");

    // Ids are the list index + 1.
    EXPECT_EQ (ampBox().getItemId (1), 2);
    EXPECT_EQ (presetBox().getItemId (1), 2);
}

TEST_F (AmpTopBarTest, ChoosingAPresetAppliesIt)
{
    // Lead is index 1, and applying it sets drive to 0.8.
    choose (presetBox(), "Lead");

    EXPECT_EQ (alpha().selectedPreset, 1);
    EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.8f);
    EXPECT_EQ (presetBox().getText(), "Lead");
}

TEST_F (AmpTopBarTest, ChoosingAnAmpAppliesItsOwnPresetAndRefillsBothLists)
{
    // Beta's own selection (1, Hot) is what choosing Beta applies, and the input level set before
    // must survive the switch.
    catalogue.amps[1]->selectedPreset = 1;
    setValue (ParameterIds::input, 0.31f);

    choose (ampBox(), "Beta");

    EXPECT_EQ (catalogue.selectedAmp.load(), 1);
    EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.9f);
    EXPECT_FLOAT_EQ (value (ParameterIds::input), 0.31f) << "the input level is the player's";
    EXPECT_EQ (ampBox().getText(), "Beta");
    EXPECT_EQ (itemsOf (presetBox()), list ({ "Warm", "Hot" }));
    EXPECT_EQ (presetBox().getText(), "Hot");

    // Switching back applies Alpha's remembered selection, still 0 (Clean), with drive 0.2.
    choose (ampBox(), "Alpha");
    EXPECT_EQ (presetBox().getText(), "Clean");
    EXPECT_FLOAT_EQ (value (ParameterIds::drive), 0.2f);
}

TEST_F (AmpTopBarTest, AStateRestoreRefillsTheLists)
{
    catalogue.selectedAmp = 1;
    catalogue.amps[1]->selectedPreset = 1;
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // The selections are reset and the lists refreshed to Alpha, so only the restore itself can
    // bring Beta and Hot back.
    catalogue.selectedAmp = 0;
    catalogue.amps[1]->selectedPreset = 0;
    topBar->refreshLists();
    ASSERT_EQ (ampBox().getText(), "Alpha");

    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (ampBox().getText(), "Beta");
    EXPECT_EQ (presetBox().getText(), "Hot");
}

TEST_F (AmpTopBarTest, AStateRestoreOnAHostThreadRefillsTheListsOnTheMessageThread)
{
    catalogue.selectedAmp = 1;
    catalogue.amps[1]->selectedPreset = 1;
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // Earlier messages are delivered first, so the change that runUntil waits for can come only
    // from the restore.
    catalogue.selectedAmp = 0;
    topBar->refreshLists();
    MessageLoop::deliverPending();

    // The restore runs on another thread and is joined before checking; the lists change only once
    // the message loop runs.
    std::thread host ([&] { processor.setStateInformation (saved.getData(), (int) saved.getSize()); });
    host.join();
    EXPECT_EQ (ampBox().getText(), "Alpha");        // nothing touched the editor from the host's thread

    EXPECT_TRUE (MessageLoop::runUntil ([&] { return ampBox().getText() == "Beta"; }, std::chrono::seconds (5)));
    EXPECT_EQ (presetBox().getText(), "Hot");
}

TEST_F (AmpTopBarTest, SaveTakesTwoStepsAndAddsTheSelectedUserPreset)
{
    // Bass is set first to show that saving leaves every parameter as it is.
    setValue (ParameterIds::bass, 0.12f);

    clickSave();
    EXPECT_TRUE (nameEditor().isVisible());
    EXPECT_TRUE (nameEditor().getText().isEmpty());
    EXPECT_EQ (alpha().presets.size(), 2u) << "the first press only opens the name field";

    nameEditor().setText ("Crunchy");
    topBar->textEditorReturnKeyPressed (nameEditor());

    EXPECT_FALSE (nameEditor().isVisible());
    EXPECT_TRUE (nameEditor().getText().isEmpty());
    // The new preset is appended after the two factory presets at index 2, selected, and written
    // to Alpha's file.
    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Crunchy" }));
    EXPECT_EQ (presetBox().getText(), "Crunchy");
    ASSERT_EQ (alpha().presets.size(), 3u);
    EXPECT_TRUE (alpha().presets[2]->isUser);
    EXPECT_EQ (alpha().selectedPreset, 2);
    EXPECT_FLOAT_EQ (value (ParameterIds::bass), 0.12f) << "saving changes no parameter";
    EXPECT_EQ (userPresetsInFile ("Alpha"), list ({ "Crunchy" }));
}

TEST_F (AmpTopBarTest, SaveNamesAsTypedOrUntitled)
{
    // Two presses open, then save with the empty field, which gives "Untitled"; a name of spaces
    // is kept as typed, and duplicate names are both added, the last selected at index 5.
    clickSave();
    clickSave();
    saveAs ("   ");
    saveAs ("Crunchy");
    saveAs ("Crunchy");

    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Untitled", "   ", "Crunchy", "Crunchy" }));
    EXPECT_EQ (presetBox().getSelectedItemIndex(), 5);
}

TEST_F (AmpTopBarTest, EscapeHidesAndEmptiesTheNameWithoutSaving)
{
    clickSave();
    nameEditor().setText ("Half typed");
    // Escape discards the typed text, so the next SAVE opens an empty field instead of saving.
    topBar->textEditorEscapeKeyPressed (nameEditor());

    EXPECT_FALSE (nameEditor().isVisible());
    EXPECT_TRUE (nameEditor().getText().isEmpty());
    EXPECT_EQ (alpha().presets.size(), 2u);

    clickSave();
    EXPECT_TRUE (nameEditor().isVisible()) << "the next SAVE starts over";
}

TEST_F (AmpTopBarTest, DeleteIgnoresFactoryPresets)
{
    // First a factory preset (index 0) is selected, then index 7, beyond both presets; neither
    // asks a question or removes anything.
    clickDelete();
    alpha().selectedPreset = 7;
    clickDelete();

    EXPECT_TRUE (questions.isEmpty());
    EXPECT_EQ (alpha().presets.size(), 2u);
}

TEST_F (AmpTopBarTest, DeleteAsksAndNoKeepsEverything)
{
    saveAs ("Mine");
    clickDelete();

    ASSERT_EQ (questions, list ({ "Are you sure?|Do you want to delete Mine preset?" }));
    // 0 is the no answer: list, selection and file stay as they were.
    answer (0);

    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Mine" }));
    EXPECT_EQ (presetBox().getText(), "Mine");
    EXPECT_EQ (userPresetsInFile ("Alpha"), list ({ "Mine" }));
}

TEST_F (AmpTopBarTest, DeleteYesRemovesThePresetAndSelectsTheFirstWithoutApplyingIt)
{
    // Mine is saved from Lead's sound, so driveOfMine is the drive that choosing Mine applied.
    choose (presetBox(), "Lead");
    saveAs ("Mine");
    saveAs ("Other");
    choose (presetBox(), "Mine");
    const auto driveOfMine = value (ParameterIds::drive);

    clickDelete();
    // Deleting selects Clean at index 0 without applying it, and only Mine leaves the file while
    // Other stays.
    answer (1);

    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Other" }));
    EXPECT_EQ (presetBox().getText(), "Clean");
    EXPECT_EQ (alpha().selectedPreset, 0);
    EXPECT_FLOAT_EQ (value (ParameterIds::drive), driveOfMine) << "the sound stays until another preset is chosen";
    EXPECT_EQ (userPresetsInFile ("Alpha"), list ({ "Other" }));
}

TEST_F (AmpTopBarTest, AnAnswerAfterTheSelectionChangedDeletesNothing)
{
    saveAs ("Mine");
    clickDelete();
    // The selection moves to Clean between the question and the answer, so the yes answer removes
    // nothing.
    processor.selectPreset (0);

    answer (1);

    EXPECT_EQ (alpha().presets.size(), 3u);
    EXPECT_EQ (userPresetsInFile ("Alpha"), list ({ "Mine" }));
}

TEST_F (AmpTopBarTest, AnAnswerAfterTheEditorClosedReachesNothing)
{
    saveAs ("Mine");
    clickDelete();
    ASSERT_NE (answer, nullptr);

    // Destroying the editor leaves answer holding the bar's callback; calling it afterwards must
    // reach nothing and remove nothing.
    editor.reset();
    answer (1);

    EXPECT_EQ (alpha().presets.size(), 3u);
    EXPECT_EQ (userPresetsInFile ("Alpha"), list ({ "Mine" }));
}

TEST_F (AmpTopBarTest, OpeningThePresetBoxShowsWhatOtherInstancesSaved)
{
    saveAs ("Mine");

    // A second processor with its own Alpha amp writes Theirs into the same preset file.
    VantorAudioProcessor other;
    other.getAmpCatalogue().amps = { makeAmp ("Alpha", { { "Clean", 0.2 }, { "Lead", 0.8 } }) };
    ASSERT_TRUE (other.saveCurrentPreset ("Theirs").wasOk());
    // The open editor's list is not refilled by the other instance's write.
    ASSERT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Mine" }));

    auto& box = dynamic_cast<RefillingComboBox&> (presetBox());
    ASSERT_NE (box.onOpening, nullptr);
    // Opening the box rereads the file: Theirs is appended while Mine stays selected at index 2.
    box.onOpening();

    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Mine", "Theirs" }));
    EXPECT_EQ (presetBox().getText(), "Mine");
    EXPECT_EQ (alpha().selectedPreset, 2);
}

TEST_F (AmpTopBarTest, AnUnwritablePresetFileIsReportedAndTheSavedPresetStaysForTheSession)
{
    // A folder stands where the file should be.
    const auto file = SoundSettings::makePresetFileOptions ("Alpha").getDefaultFile();
    // The guard removes the folder however the test ends, so later tests find no folder at the
    // file's path.
    const juce::ScopeGuard removeFolder { [&] { file.deleteRecursively(); } };
    ASSERT_TRUE (file.getChildFile ("in the way").create().wasOk());
    const auto reason = " : a folder stands at its path";

    // The write fails, so the bar warns with the path and reason, yet Mine stays listed and
    // selected for the session.
    saveAs ("Mine");

    EXPECT_EQ (warnings, juce::StringArray ("Preset not saved|The preset could not be saved to " + file.getFullPathName() + reason));
    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Mine" }));
    EXPECT_EQ (presetBox().getText(), "Mine");

    // Reloading keeps Mine because it is held among the presets whose write failed.
    topBar->reloadPresetList();
    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Mine" }));

    // Once the file can be written, the next save takes it along.
    ASSERT_TRUE (file.deleteRecursively());
    // With the folder gone this save succeeds, writing Mine along with Later, and raises no second
    // warning.
    saveAs ("Later");
    EXPECT_EQ (warnings.size(), 1);
    EXPECT_EQ (userPresetsInFile ("Alpha"), list ({ "Mine", "Later" }));

    // A delete that cannot be written keeps the preset.
    ASSERT_TRUE (file.deleteFile() && file.getChildFile ("in the way").create().wasOk());
    clickDelete();
    answer (1);

    // A failed delete keeps the preset listed and selected.
    EXPECT_EQ (warnings[1], "Preset not deleted|The preset could not be deleted from " + file.getFullPathName() + reason);
    EXPECT_EQ (itemsOf (presetBox()), list ({ "Clean", "Lead", "Mine", "Later" }));
    EXPECT_EQ (presetBox().getText(), "Later");
}

TEST_F (AmpTopBarTest, PedalboardButtonShowsAndHidesThePedalBoard)
{
    // Child 2 of the main component is the effects bar the button toggles.
    auto& pedalBoard = childAt<EffectsBar> (editor->getMainComponent(), 2);
    ASSERT_NE (pedalboardButton().onClick, nullptr);

    pedalboardButton().onClick();
    EXPECT_TRUE (pedalBoard.isVisible());
    pedalboardButton().onClick();
    EXPECT_FALSE (pedalBoard.isVisible());
}

// A bar with no editor or processor: both lists stay empty, the second SAVE hides the field and
// clears its text, and neither delete nor the pedalboard toggle asks a question.
TEST (AmpTopBarWithoutProcessor, ListsStayEmptyAndSaveOnlyTogglesTheField)
{
    AmpTopBar topBar;
    bool asked = false;
    topBar.askYesNo = [&] (const juce::String&, const juce::String&, std::function<void (int)>) { asked = true; };

    auto& name = childAt<juce::TextEditor> (topBar, 7);
    topBar.refreshLists();
    EXPECT_EQ (childAt<juce::ComboBox> (topBar, 1).getNumItems(), 0);
    EXPECT_EQ (childAt<juce::ComboBox> (topBar, 2).getNumItems(), 0);

    topBar.savePresetClicked();
    EXPECT_TRUE (name.isVisible());
    name.setText ("x");
    topBar.savePresetClicked();
    EXPECT_FALSE (name.isVisible());
    EXPECT_TRUE (name.getText().isEmpty());

    topBar.deletePresetClicked();
    topBar.togglePedalboard();
    EXPECT_FALSE (asked);
}

TEST_F (AmpTopBarTest, AnEmptyCatalogueOffersNothingToChooseOrDelete)
{
    // With no amps the lists are empty, and the test checks only that delete and save ask no
    // question.
    catalogue.amps.clear();
    topBar->refreshLists();

    EXPECT_EQ (ampBox().getNumItems(), 0);
    EXPECT_EQ (presetBox().getNumItems(), 0);

    clickDelete();
    saveAs ("Nowhere");
    EXPECT_TRUE (questions.isEmpty());
}
