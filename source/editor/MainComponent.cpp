/*
 * Builds the window from the knob row, top bar, pedal board, version label and, in the standalone
 * program, the input switch, and paints the current amp's face behind them. Painting reads the
 * current amp from the processor, and the top bar receives the same processor to fill its lists.
 * After the processor changes the selection, showProcessorChange decides whether the lists refill
 * and whether the whole window or only the cabinet switch repaints.
 */
#include "editor/MainComponent.h"

#include "editor/FilePaths.h"
#include "editor/lookandfeel/SharedFont.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"
#include "processor/resources/Resources.h"

namespace
{
    // The face named by the amp: an embedded image for a "memory:" name
    // (cached by the resource's address), else an image file read afresh.
    juce::Image loadFace (const juce::String& name)
    {
        // An empty name gives an invalid image, which paint skips.
        if (name.isEmpty())
            return {};

        if (name.startsWith (Resources::memoryPrefix))
        {
            int size = 0;
            const auto* data = Resources::getMemoryResource (name, size);

            // An unknown resource name, or one with no bytes, also yields an invalid image instead
            // of a read from a null pointer.
            if (data == nullptr || size <= 0)
                return {};

            return juce::ImageCache::getFromMemory (data, size);
        }

        return juce::ImageFileFormat::loadFrom (FilePaths::toFile (name));
    }
}

MainComponent::MainComponent (juce::AudioProcessorValueTreeState& state, VantorAudioProcessor* p, bool isStandalone)
    : standalone (isStandalone),
      parameterState (state),
      buttonBar (state, *p),
      processor (p),
      effectsBar (state)
{
    // Set on the window, so every child without its own look-and-feel inherits ampLookAndFeel.
    setLookAndFeel (&ampLookAndFeel);

    addAndMakeVisible (buttonBar);

    topBar = std::make_unique<AmpTopBar>();
    topBar->mainComponent = this;
    topBar->setProcessor (processor);
    addAndMakeVisible (*topBar);

    // The input switch exists only in the standalone program, so its attachment and look-and-feel
    // are set, and later cleared, only then.
    if (standalone)
    {
        addAndMakeVisible (inputSwitch);
        inputSwitchAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            parameterState, ParameterIds::leftRightInputSwitch, inputSwitch);
        inputSwitch.setWantsKeyboardFocus (false);
        inputSwitch.setLookAndFeel (&leftRightSwitchLookAndFeel);
    }

    addAndMakeVisible (effectsBar);
    // The pedal board is added now but starts hidden; togglePedalboard flips it.
    effectsBar.setVisible (false);

    versionLabel.setFont (getSharedFont().withHeight (12.0f));
    versionLabel.setJustificationType (juce::Justification::right);
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xff666666));
    versionLabel.setText (versionText, juce::dontSendNotification);
    addAndMakeVisible (versionLabel);
}

MainComponent::~MainComponent()
{
    if (standalone)
        inputSwitch.setLookAndFeel (nullptr);

    // Cleared before the look-and-feel members are destroyed, so no component is left drawing with
    // them.
    setLookAndFeel (nullptr);
}

void MainComponent::paint (juce::Graphics& g)
{
    // Without a processor or a current amp, nothing is drawn behind the controls.
    if (processor == nullptr)
        return;

    const auto amp = processor->getCurrentAmp();

    if (amp == nullptr)
        return;

    const auto face = loadFace (amp->uiSettings.mainBackgroundImageFileName);

    // The face is drawn unscaled from the top-left corner.
    if (face.isValid())
        g.drawImageAt (face, 0, 0);
}

void MainComponent::resized()
{
    // The knob row is wider than the window; its last 80 pixels are clipped.
    buttonBar.setBounds (0, 418, 1280, 140);
    topBar->setBounds (0, 0, 1200, 300);

    if (standalone)
        inputSwitch.setBounds (312, 582, 32, 20);

    // It was added after the top bar and knob row, so when shown it lies above them where they
    // overlap: y 162 to 300 over the top bar, and y 418 to 437 over the knob row.
    effectsBar.setBounds (312, 162, 575, 275);
    versionLabel.setBounds (1135, 580, 60, 20);
}

// Registered as a listener but does nothing.
void MainComponent::buttonClicked (juce::Button*) {}

void MainComponent::refreshTopBar()
{
    topBar->updateAmpList();
    topBar->updatePresetList();
}

void MainComponent::showProcessorChange (bool refreshLists, bool repaintWindow)
{
    if (refreshLists)
        refreshTopBar();

    // A full repaint also covers the cabinet switch, a child of the knob row, so it is only asked
    // for directly in the other case.
    if (repaintWindow)
        repaint();
    else
        buttonBar.repaintCabinetSwitch();
}

void MainComponent::togglePedalboard()
{
    effectsBar.setVisible (! effectsBar.isVisible());
}
