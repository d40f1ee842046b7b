/*
 * Runs the cabinet switch. A press opens a popup built from the processor's cabinet selection, and
 * the chosen item is written back into that selection under the processor's change lock before
 * reloadCabIr is called. A custom file goes through the replaceable chooseFile and then the file
 * check, and the last file chosen is kept in the shared settings file as the next starting place.
 * Every asynchronous callback holds a safe pointer, so a switch deleted while the menu or chooser
 * is open ignores the answer.
 */
#include "editor/MultiIrComponent.h"

#include "editor/CabIrFileCheck.h"
#include "editor/EditorImageNames.h"
#include "editor/FilePaths.h"
#include "editor/ProgramSettings.h"
#include "editor/lookandfeel/AmpLookAndFeel.h"
#include "editor/lookandfeel/NamedImage.h"
#include "processor/VantorAudioProcessor.h"

namespace
{
    constexpr const char* chooserTitle = "Please select the IR file.";
    // The chooser lists only ".wav" files, even though the file check would also open ".bwf".
    constexpr const char* chooserPattern = "*.wav";

    // The menu shows a file by its name, whichever system wrote the path: a
    // state or preset saved on Windows names it with backslashes. A path that
    // ends in a separator keeps its whole text rather than show nothing.
    juce::String menuTextOf (const juce::String& path)
    {
        // For "C:\IRs\cab.wav" the last backslash is at index 6, so the name is "cab.wav". A path
        // with no separator gives -1 + 1 = 0, which keeps the whole text.
        const auto name = path.substring (path.lastIndexOfAnyOf ("\\/") + 1);
        return name.isNotEmpty() ? name : path;
    }
}

MultiIrComponent::MultiIrComponent (VantorAudioProcessor& p)
    : processor (p),
      settings (ProgramSettings::makeOptions())
{
    AmpLookAndFeel::setPaletteColours (menuLookAndFeel);

    // In the standalone program the wrapper writes its whole key set to the
    // same file; giving it the key too keeps its saves from dropping it.
    settings.onValueSet = [] (const juce::String& key, const juce::String& value)
    {
        // When no standalone wrapper settings are found, only this component's file is written.
        if (auto* wrapperSettings = ProgramSettings::findStandaloneWrapperSettings())
            wrapperSettings->setValue (key, value);
    };

    showWarning = [] (const juce::String& title, const juce::String& message)
    {
        // Asynchronous, so applyChosenIrFile returns without waiting for the box to be closed.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
    };

    chooseFile = [this] (const juce::File& startFile, std::function<void (const juce::File&)> onChosen)
    {
        // Captures this; the chosen file comes back through onChosen, which already guards against
        // this component being deleted.
        launchFileChooser (startFile, std::move (onChosen));
    };

    setSize (60, 60);
}

MultiIrComponent::~MultiIrComponent() = default;

//==============================================================================
void MultiIrComponent::paint (juce::Graphics& g)
{
    // The switch image is down while a cabinet is in use and up when it is bypassed.
    const auto cabinetOn = processor.getAmpCatalogue().cabIrSettings.cabIrOn.load();
    NamedImage::draw (g, cabinetOn ? EditorImageNames::switchDown : EditorImageNames::switchUp);
}

void MultiIrComponent::resized() {}

void MultiIrComponent::mouseDown (const juce::MouseEvent&)
{
    showCabMenu();
}

//==============================================================================
juce::PopupMenu MultiIrComponent::createCabMenu()
{
    // The selection is read under the same lock that every write below takes.
    const juce::ScopedLock lock (processor.getChangeLock());
    const auto& cab = processor.getAmpCatalogue().cabIrSettings;
    const auto cabinetOn = cab.cabIrOn.load();

    juce::PopupMenu menu;

    // Factory item i gets id i + 1, so the third IR has id 3. It is ticked only when
    // selectedFactoryIr is 2, no custom file is in use and the cabinet is on.
    for (size_t i = 0; i < cab.factoryIrs.size(); ++i)
        menu.addItem ((int) i + 1, cab.factoryIrs[i].name, true,
                      (int) i == cab.selectedFactoryIr && ! cab.customIrInUse && cabinetOn);

    menu.addSeparator();

    // The custom item appears only once a custom filename has been stored, and its menu text is
    // just the file name.
    if (cab.customIrFilename.isNotEmpty())
        menu.addItem (customIrItemId, menuTextOf (cab.customIrFilename), true, cab.customIrInUse && cabinetOn);

    // This is an action rather than a state, so it is never ticked.
    menu.addItem (loadCustomIrItemId, "Load Custom IR", true, false);
    menu.addSeparator();
    // Ticked when the cabinet is off; in that case no cabinet item is ticked.
    menu.addItem (bypassCabItemId, "BYPASS CAB", true, ! cabinetOn);

    menu.setLookAndFeel (&menuLookAndFeel);
    return menu;
}

void MultiIrComponent::showCabMenu()
{
    createCabMenu().showMenuAsync (juce::PopupMenu::Options(),
                                   [safeThis = juce::Component::SafePointer<MultiIrComponent> (this)] (int result)
                                   {
                                       // The menu answers after showCabMenu returns, possibly
                                       // after this component is gone. A dismissed menu gives 0,
                                       // which changes nothing but still repaints.
                                       if (auto* component = safeThis.getComponent())
                                       {
                                           component->applyCabMenuResult (result);
                                           component->repaint();
                                       }
                                   });
}

void MultiIrComponent::applyCabMenuResult (int result)
{
    // Handled before the lock, because the chooser answers later and applyChosenIrFile takes the
    // lock itself.
    if (result == loadCustomIrItemId)
    {
        loadCustomIr();
        return;
    }

    const juce::ScopedLock lock (processor.getChangeLock());
    auto& cab = processor.getAmpCatalogue().cabIrSettings;

    // Ids 1 to 997 are factory items, so result 1 selects factoryIrs index 0.
    if (result >= 1 && result < customIrItemId)
    {
        cab.selectedFactoryIr = result - 1;
        cab.customIrInUse = false;
        cab.cabIrOn = true;
        processor.reloadCabIr();
    }
    else if (result == customIrItemId)
    {
        // Reuses the stored customIrFilename; no file is chosen again.
        cab.customIrInUse = true;
        cab.cabIrOn = true;
        processor.reloadCabIr();
    }
    else if (result == bypassCabItemId)
    {
        // Only the on flag changes, so the factory index and custom choice remain for the next
        // selection.
        cab.cabIrOn = false;
        processor.reloadCabIr();
    }
}

//==============================================================================
void MultiIrComponent::loadCustomIr()
{
    chooseFile (getLastIrFile(),
                [safeThis = juce::Component::SafePointer<MultiIrComponent> (this)] (const juce::File& file)
                {
                    // An empty File means the chooser was cancelled, so nothing is remembered or
                    // applied.
                    if (file == juce::File())
                        return;

                    if (auto* component = safeThis.getComponent())
                    {
                        component->applyChosenIrFile (file);
                        component->repaint();
                    }
                });
}

void MultiIrComponent::launchFileChooser (const juce::File& startFile, std::function<void (const juce::File&)> onChosen)
{
    // Kept as a member because the asynchronous chooser has to stay alive until it calls back; a
    // new launch replaces the previous one.
    fileChooser = std::make_unique<juce::FileChooser> (chooserTitle, startFile, chooserPattern, true);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                              {
                                  // getResult gives an empty File when the user cancels, which
                                  // loadCustomIr treats as no choice.
                                  onChosen (chooser.getResult());
                              });
}

void MultiIrComponent::applyChosenIrFile (const juce::File& file)
{
    // Remembered before it is examined: a refused file is still where the
    // next search starts.
    setLastIrFile (file);

    // A refused file leaves the cabinet selection unchanged.
    if (! CabIrFileCheck::isSupported (file))
    {
        showWarning (CabIrFileCheck::unsupportedTitle, CabIrFileCheck::unsupportedMessage);
        return;
    }

    const juce::ScopedLock lock (processor.getChangeLock());
    auto& cab = processor.getAmpCatalogue().cabIrSettings;
    // The full path is stored so reloadCabIr can open it; the menu shows only its name.
    cab.customIrFilename = file.getFullPathName();
    cab.customIrInUse = true;
    cab.cabIrOn = true;
    processor.reloadCabIr();
}

//==============================================================================
juce::File MultiIrComponent::getLastIrFile() const
{
    const auto path = settings.getValue (ProgramSettings::lastIrFileKey);

    // Before any file has been chosen, the search starts in the user's music folder.
    if (path.isEmpty())
        return juce::File::getSpecialLocation (juce::File::userMusicDirectory);

    return FilePaths::toFile (path);
}

void MultiIrComponent::setLastIrFile (const juce::File& file)
{
    // The full path is written; settings.onValueSet also copies it into the standalone wrapper's
    // settings when present.
    settings.setValue (ProgramSettings::lastIrFileKey, file.getFullPathName());
}
