#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "editor/RefillingComboBox.h"
#include "editor/lookandfeel/SmallPresetButtonLookAndFeed.h"

class MainComponent;
class VantorAudioProcessor;
struct PresetSetting;

// The transparent strip across the upper half of the window: the amp and
// preset boxes, saving and deleting user presets, and the PEDALBOARD button.
// A choice is written into the processor's catalogue and then applied by the
// processor, which refills the lists through the editor.
class AmpTopBar : public juce::Component,
                  public juce::TextEditor::Listener,
                  public juce::Button::Listener,
                  public juce::ComboBox::Listener
{
public:
    AmpTopBar();
    ~AmpTopBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Stores the processor and fills both lists.
    void setProcessor (VantorAudioProcessor* processor);

    void refreshLists();
    void updateAmpList();
    void updatePresetList();

    // Lists the current amp's user presets as its file holds them now (other
    // instances may have changed it), then refills the preset box. Runs each
    // time the preset box opens.
    void reloadPresetList();

    void savePresetClicked();
    void deletePresetClicked();
    void clearPresetName();
    void togglePedalboard();
    void onDeletePresetConfirmed (int result);

    // Asks a yes/no question and later answers with 1 (yes) or 0 (no). The
    // answer may come after this top bar is gone; the callback it is given
    // checks for that. Replaceable so tests can answer.
    std::function<void (const juce::String& title, const juce::String& message,
                        std::function<void (int)> onAnswer)> askYesNo;

    // Shows a warning without waiting for it; replaceable so tests read it.
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;

    MainComponent* mainComponent = nullptr;

private:
    void ampSelected();
    void presetSelected();

    VantorAudioProcessor* processor = nullptr;
    SmallPresetButtonLookAndFeed smallPresetButtonLookAndFeel;

    std::unique_ptr<juce::TextButton> pedalboardButton;
    std::unique_ptr<juce::ComboBox> ampBox;
    std::unique_ptr<RefillingComboBox> presetBox;
    std::unique_ptr<juce::Label> ampLabel;
    std::unique_ptr<juce::Label> presetLabel;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> deleteButton;
    std::unique_ptr<juce::TextEditor> presetNameEditor;

    // The preset a pending confirmation asked about.
    std::weak_ptr<PresetSetting> presetAskedToDelete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpTopBar)
};
