#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "editor/SharedSettingsFile.h"
#include "editor/lookandfeel/CabMenuLookAndFeel.h"

class VantorAudioProcessor;

// The cabinet switch of the knob row: shows whether a cabinet is in use and,
// on any press, offers the factory cabinets, the last custom file, loading a
// new custom file, and no cabinet. A choice is written into the processor's
// cabinet selection, which then reloads the impulse response.
class MultiIrComponent : public juce::Component
{
public:
    explicit MultiIrComponent (VantorAudioProcessor& processor);
    ~MultiIrComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // Builds the menu for the current selection and shows it; the choice is
    // applied when the menu closes, then the switch repaints.
    void showCabMenu();

    // The menu for the current selection, with its look-and-feel set.
    juce::PopupMenu createCabMenu();

    // Applies a menu result (0 when the menu was dismissed).
    void applyCabMenuResult (int result);

    // Lets the user choose a custom file; an acceptable one is applied.
    void loadCustomIr();

    // What happens with a file from the chooser: it is remembered as the next
    // start, then applied when acceptable, else the warning is shown.
    void applyChosenIrFile (const juce::File& file);

    juce::File getLastIrFile() const;
    void setLastIrFile (const juce::File& file);

    static constexpr int customIrItemId = 998;
    static constexpr int loadCustomIrItemId = 999;
    static constexpr int bypassCabItemId = 1000;

    // Shows the unsupported-file warning; replaceable so tests answer it.
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;

    // Lets the user pick a file and hands it on (an empty File when cancelled);
    // replaceable so tests choose the file.
    std::function<void (const juce::File& startFile, std::function<void (const juce::File&)> onChosen)> chooseFile;

    SharedSettingsFile& getSettings() noexcept { return settings; }

private:
    void launchFileChooser (const juce::File& startFile, std::function<void (const juce::File&)> onChosen);

    VantorAudioProcessor& processor;
    SharedSettingsFile settings;
    CabMenuLookAndFeel menuLookAndFeel;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiIrComponent)
};
