/*
 * Builds the amp and preset selectors, the save and delete buttons, a preset name field and the
 * pedalboard button, and routes their events to the processor. Both combo boxes are filled from
 * the processor under its change lock, with item ids one above the list index, and choices go back
 * to the processor as indices. Saving takes two presses, the first revealing the name field.
 * Deleting asks through askYesNo and acts in the callback only if the same preset is still
 * selected.
 */
#include "editor/AmpTopBar.h"

#include "editor/MainComponent.h"
#include "processor/VantorAudioProcessor.h"

namespace
{
    constexpr juce::uint32 buttonColour = 0xff111111;
    constexpr juce::uint32 lightText = 0xfff2f2f2;

    std::unique_ptr<juce::TextButton> makeButton (const juce::String& text)
    {
        auto button = std::make_unique<juce::TextButton> ("new button");
        button->setButtonText (text);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (buttonColour));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (lightText));
        return button;
    }

    // The template lets the preset box be a RefillingComboBox while sharing the setup of a plain
    // combo box.
    template <typename Box = juce::ComboBox>
    std::unique_ptr<Box> makeBox()
    {
        auto box = std::make_unique<Box> ("new combo box");
        box->setEditableText (false);
        box->setJustificationType (juce::Justification::centred);
        box->setTextWhenNothingSelected ({});
        box->setTextWhenNoChoicesAvailable ("(no choices)");
        return box;
    }

    std::unique_ptr<juce::Label> makeLabel (const juce::String& text)
    {
        auto label = std::make_unique<juce::Label> ("new label", text);
        label->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (lightText));
        label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        return label;
    }

    // Items carry the list index + 1 as their id, so selection and choice go
    // by id: an entry without a name gets no item and shifts nothing.
    constexpr int idOfIndex (int index) { return index + 1; }
    // Id 0, which a combo box reports when nothing is chosen, maps to index -1.
    constexpr int indexOfId (int id) { return id - 1; }
}

AmpTopBar::AmpTopBar()
{
    pedalboardButton = makeButton ("PEDALBOARD");
    addAndMakeVisible (*pedalboardButton);
    pedalboardButton->addListener (this);
    pedalboardButton->setBounds (742, 32, 200, 39);

    ampBox = makeBox();
    addAndMakeVisible (*ampBox);
    ampBox->addListener (this);
    ampBox->setBounds (20, 32, 200, 39);

    presetBox = makeBox<RefillingComboBox>();
    addAndMakeVisible (*presetBox);
    presetBox->addListener (this);
    // Whenever the box's onOpening hook fires, the processor reloads its user presets and the list
    // is rebuilt from them.
    presetBox->onOpening = [this] { reloadPresetList(); };
    presetBox->setBounds (252, 32, 200, 39);

    ampLabel = makeLabel ("AMP");
    addAndMakeVisible (*ampLabel);
    ampLabel->setBounds (20, 5, 200, 24);

    presetLabel = makeLabel ("PRESET\n");
    addAndMakeVisible (*presetLabel);
    presetLabel->setBounds (252, 5, 200, 24);

    saveButton = makeButton ("SAVE");
    addAndMakeVisible (*saveButton);
    saveButton->addListener (this);
    saveButton->setLookAndFeel (&smallPresetButtonLookAndFeel);
    saveButton->setBounds (299, 80, 46, 16);

    deleteButton = makeButton ("DELETE");
    addAndMakeVisible (*deleteButton);
    deleteButton->addListener (this);
    deleteButton->setLookAndFeel (&smallPresetButtonLookAndFeel);
    deleteButton->setBounds (351, 80, 58, 16);

    presetNameEditor = std::make_unique<juce::TextEditor> ("new text editor");
    addAndMakeVisible (*presetNameEditor);
    presetNameEditor->setTooltip ("Name Your Preset");
    presetNameEditor->setMultiLine (false);
    presetNameEditor->setReturnKeyStartsNewLine (false);
    presetNameEditor->setReadOnly (false);
    presetNameEditor->setScrollbarsShown (false);
    presetNameEditor->setCaretVisible (true);
    presetNameEditor->setPopupMenuEnabled (false);
    presetNameEditor->setColour (juce::TextEditor::textColourId, juce::Colour (lightText));
    presetNameEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff111111));
    presetNameEditor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x00000000));
    presetNameEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    presetNameEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    presetNameEditor->setTextToShowWhenEmpty ("Name Your Preset", juce::Colour (0xffd3d3d3));
    presetNameEditor->setText ({});
    presetNameEditor->addListener (this);
    presetNameEditor->setBounds (252, 40, 200, 26);

    // Dialogs are held as function members, so the save and delete paths call only these and never
    // the dialog classes directly.
    askYesNo = [this] (const juce::String& title, const juce::String& message, std::function<void (int)> onAnswer)
    {
        // The box is asynchronous: the answer arrives later through onAnswer, 1 for yes and 0 for
        // no, with this component as the parent.
        juce::NativeMessageBox::showYesNoBox (juce::MessageBoxIconType::QuestionIcon, title, message, this,
                                              juce::ModalCallbackFunction::create (std::move (onAnswer)));
    };

    showWarning = [] (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
    };

    setSize (1200, 300);
    // Both onClick and the buttonClicked listener exist, but buttonClicked ignores the pedalboard
    // button, so a click toggles only once.
    pedalboardButton->onClick = [this] { togglePedalboard(); };
    // The name field stays hidden until the first SAVE press.
    presetNameEditor->setVisible (false);
}

AmpTopBar::~AmpTopBar()
{
    // The buttons drop the shared look-and-feel before they are deleted, so none still uses it
    // when it is destroyed.
    saveButton->setLookAndFeel (nullptr);
    deleteButton->setLookAndFeel (nullptr);

    pedalboardButton = nullptr;
    ampBox = nullptr;
    presetBox = nullptr;
    ampLabel = nullptr;
    presetLabel = nullptr;
    saveButton = nullptr;
    deleteButton = nullptr;
    presetNameEditor = nullptr;
}

// The face of the amp shows through.
void AmpTopBar::paint (juce::Graphics&) {}

void AmpTopBar::resized() {}

//==============================================================================
void AmpTopBar::setProcessor (VantorAudioProcessor* newProcessor)
{
    // Passing nullptr leaves both boxes empty.
    processor = newProcessor;
    refreshLists();
}

void AmpTopBar::refreshLists()
{
    updateAmpList();
    updatePresetList();
}

void AmpTopBar::updateAmpList()
{
    // Clearing and selecting without notification keeps a refill from being taken as a user choice
    // and sent back to the processor.
    ampBox->clear (juce::dontSendNotification);

    if (processor == nullptr)
        return;

    // The change lock is held while reading, so the catalogue and its selection stay consistent
    // during the fill.
    const juce::ScopedLock lock (processor->getChangeLock());
    const auto& catalogue = processor->getAmpCatalogue();

    // A null or unnamed entry gets no item but keeps its index in the id. For example, amps [A,
    // unnamed, C] give ids 1 and 3.
    for (size_t i = 0; i < catalogue.amps.size(); ++i)
        if (const auto& amp = catalogue.amps[i]; amp != nullptr && amp->name.isNotEmpty())
            ampBox->addItem (amp->name, idOfIndex ((int) i));

    // If the selected amp has no item, the box shows empty text.
    ampBox->setSelectedId (idOfIndex (catalogue.selectedAmp.load()), juce::dontSendNotification);
}

void AmpTopBar::updatePresetList()
{
    presetBox->clear (juce::dontSendNotification);

    if (processor == nullptr)
        return;

    const juce::ScopedLock lock (processor->getChangeLock());
    const auto amp = processor->getCurrentAmp();

    // With no current amp, the preset box stays empty.
    if (amp == nullptr)
        return;

    for (size_t i = 0; i < amp->presets.size(); ++i)
        if (const auto& preset = amp->presets[i]; preset != nullptr && preset->name.isNotEmpty())
            presetBox->addItem (preset->name, idOfIndex ((int) i));

    presetBox->setSelectedId (idOfIndex (amp->selectedPreset), juce::dontSendNotification);
}

void AmpTopBar::reloadPresetList()
{
    if (processor == nullptr)
        return;

    // The processor's user presets are reloaded before the box is refilled from them.
    processor->reloadUserPresets();
    updatePresetList();
}

//==============================================================================
void AmpTopBar::comboBoxChanged (juce::ComboBox* box)
{
    // Both boxes share this listener, which tells them apart by pointer.
    if (box == ampBox.get())
        ampSelected();
    else if (box == presetBox.get())
        presetSelected();
}

void AmpTopBar::ampSelected()
{
    // Writes the choice and applies the amp's own current preset, which
    // refills both lists and repaints.
    if (processor != nullptr)
        processor->selectAmp (indexOfId (ampBox->getSelectedId()));
}

void AmpTopBar::presetSelected()
{
    if (processor != nullptr)
        processor->selectPreset (indexOfId (presetBox->getSelectedId()));
}

//==============================================================================
void AmpTopBar::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
        savePresetClicked();
    else if (button == deleteButton.get())
        deletePresetClicked();
}

void AmpTopBar::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return acts as the second SAVE press, because the field is visible while it has the text.
    savePresetClicked();
}

void AmpTopBar::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // Escape cancels: the field hides and its text is dropped, so the next SAVE press starts again
    // at the first step.
    editor.setVisible (false);
    clearPresetName();
}

void AmpTopBar::savePresetClicked()
{
    // The first press only opens the name field; the user clicks into it.
    if (! presetNameEditor->isVisible())
    {
        presetNameEditor->setVisible (true);
        return;
    }

    // The field is hidden before saving, so a later SAVE press opens it afresh.
    presetNameEditor->setVisible (false);

    auto name = presetNameEditor->getText();

    // A field left empty saves under the name Untitled.
    if (name.isEmpty())
        name = "Untitled";

    if (processor != nullptr)
    {
        const auto saved = processor->saveCurrentPreset (name);
        updatePresetList();

        // The preset is listed all the same, for this session.
        if (saved.failed())
            showWarning ("Preset not saved", saved.getErrorMessage());
    }

    clearPresetName();
}

void AmpTopBar::clearPresetName()
{
    // Passing true sends a text-change message to the editor's listeners.
    presetNameEditor->setText ({}, true);
}

void AmpTopBar::deletePresetClicked()
{
    if (processor == nullptr)
        return;

    const auto amp = processor->getCurrentAmp();

    // isPositiveAndBelow rejects a negative index and one past the end. With five presets, a
    // selectedPreset of -1 or 5 both return here.
    if (amp == nullptr || ! juce::isPositiveAndBelow (amp->selectedPreset, (int) amp->presets.size()))
        return;

    const auto preset = amp->presets[(size_t) amp->selectedPreset];

    // Factory presets cannot be deleted.
    if (preset == nullptr || ! preset->isUser)
        return;

    // Kept as a weak reference: if the preset is gone by the time of the answer, lock() gives
    // nullptr and nothing is deleted.
    presetAskedToDelete = preset;

    // The SafePointer makes the answer do nothing if the top bar was deleted while the box was
    // open.
    askYesNo ("Are you sure?", "Do you want to delete " + preset->name + " preset?",
              [safeThis = juce::Component::SafePointer<AmpTopBar> (this)] (int result)
              {
                  if (auto* topBar = safeThis.getComponent())
                      topBar->onDeletePresetConfirmed (result);
              });
}

void AmpTopBar::onDeletePresetConfirmed (int result)
{
    const auto askedAbout = presetAskedToDelete.lock();
    // Cleared at once, so a later answer cannot act on this request.
    presetAskedToDelete.reset();

    // A result of 0 is the no answer.
    if (result == 0 || processor == nullptr)
        return;

    auto deleted = juce::Result::ok();

    {
        // While the box waited the host may have restored another state; a yes
        // deletes only the preset that was asked about.
        const juce::ScopedLock lock (processor->getChangeLock());
        const auto amp = processor->getCurrentAmp();

        // This compares shared pointers, so a different preset with the same name does not match.
        if (amp == nullptr || askedAbout == nullptr || amp->getSelectedPreset() != askedAbout)
            return;

        // Deletion runs inside the lock, while the refill and any warning happen after it is
        // released.
        deleted = processor->deleteCurrentPreset();
    }

    updatePresetList();

    if (deleted.failed())
        showWarning ("Preset not deleted", deleted.getErrorMessage());
}

void AmpTopBar::togglePedalboard()
{
    // With no mainComponent set, the button does nothing.
    if (mainComponent != nullptr)
        mainComponent->togglePedalboard();
}
