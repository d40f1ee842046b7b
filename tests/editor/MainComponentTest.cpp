/*
 * Tests the editor window and its main component, built from the fixture's processor and state
 * with a flag for standalone or plug-in mode. expectedChildren lists the main component's children
 * in index order and adds the input switch only in standalone mode. checkChildren compares type,
 * bounds and visibility for each child. Other tests reach children by these same indexes, so they
 * depend on that order. Further tests cover parameter attachments across the whole tree, the
 * version label, the look and feel, the pedal board toggle, and how the face image named in the
 * fixture's catalogue is loaded.
 */
#include <gtest/gtest.h>

#include <set>

#include "EditorFixture.h"
#include "editor/AmpButtonBar.h"
#include "editor/AmpTopBar.h"
#include "editor/EditorImageNames.h"
#include "editor/EffectsBar.h"
#include "editor/lookandfeel/AmpLookAndFeel.h"
#include "editor/lookandfeel/LeftRightSwitchLookAndFeel.h"
#include "editor/lookandfeel/NamedImage.h"
#include "editor/lookandfeel/SharedFont.h"
#include "processor/ParameterIds.h"

using namespace EditorTest;

namespace
{
    using MainComponentTest = Fixture;

    struct ChildRow
    {
        const char* what;
        juce::Rectangle<int> bounds;
        bool visible;
        // The type check is a predicate, so rows for different component types can share one
        // table.
        std::function<bool (juce::Component&)> isRightType;
    };

    template <typename Type>
    std::function<bool (juce::Component&)> isA()
    {
        return [] (juce::Component& c) { return dynamic_cast<Type*> (&c) != nullptr; };
    }

    std::vector<ChildRow> expectedChildren (bool standalone)
    {
        std::vector<ChildRow> rows {
            { "knob row", { 0, 418, 1280, 140 }, true, isA<AmpButtonBar>() },
            { "top bar", { 0, 0, 1200, 300 }, true, isA<AmpTopBar>() },
            { "pedal board", { 312, 162, 575, 275 }, false, isA<EffectsBar>() },
            { "version label", { 1135, 580, 60, 20 }, true, isA<juce::Label>() },
        };

        if (standalone)
            rows.insert (rows.begin() + 2, { "input switch", { 312, 582, 32, 20 }, true, isA<juce::ToggleButton>() });

        return rows;
    }

    void checkChildren (VantorAudioProcessorEditor& editor, bool standalone)
    {
        auto& main = editor.getMainComponent();
        // The main component fills the 1200x600 editor. The knob row's 1280 width reaches past its
        // right edge.
        EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 1200, 600));

        const auto rows = expectedChildren (standalone);
        ASSERT_EQ (main.getNumChildComponents(), (int) rows.size());

        for (int i = 0; i < (int) rows.size(); ++i)
        {
            auto& child = *main.getChildComponent (i);
            SCOPED_TRACE (rows[(size_t) i].what);
            EXPECT_TRUE (rows[(size_t) i].isRightType (child));
            EXPECT_EQ (child.getBounds(), rows[(size_t) i].bounds);
            // The pedal board starts hidden in both modes.
            EXPECT_EQ (child.isVisible(), rows[(size_t) i].visible);
        }
    }

    // Any pixel in the area with brightness above 0.9 counts as white.
    bool hasWhitePixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                    return true;

        return false;
    }
}

TEST_F (MainComponentTest, EditorIsFixedAtWindowSizeWithOneChild)
{
    // The third argument false builds the plug-in mode editor.
    VantorAudioProcessorEditor editor (processor, state, false);

    EXPECT_EQ (editor.getWidth(), 1200);
    EXPECT_EQ (editor.getHeight(), 600);
    EXPECT_FALSE (editor.isResizable());
    ASSERT_EQ (editor.getNumChildComponents(), 1);
    EXPECT_EQ (editor.getChildComponent (0), &editor.getMainComponent());
}

TEST_F (MainComponentTest, ChildrenOfThePlugIn)
{
    VantorAudioProcessorEditor editor (processor, state, false);
    EXPECT_FALSE (editor.getMainComponent().isStandalone());
    checkChildren (editor, false);
}

TEST_F (MainComponentTest, ChildrenOfTheStandaloneProgram)
{
    VantorAudioProcessorEditor editor (processor, state, true);
    checkChildren (editor, true);
}

TEST_F (MainComponentTest, TheProgramDecidesTheInputSwitchFromHowItRuns)
{
    // The test program is no JUCE application, as a plug-in is not.
    auto editor = openEditor (processor);
    // openEditor picks the mode itself, and here it picks plug-in mode, so the input switch is
    // absent.
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->getMainComponent().isStandalone());
    checkChildren (*editor, false);
}

TEST_F (MainComponentTest, StandaloneInputSwitchFollowsItsParameterWithoutTakingFocus)
{
    VantorAudioProcessorEditor editor (processor, state, true);
    // Index 2 is the input switch only because this editor is standalone.
    auto& inputSwitch = childAt<juce::ToggleButton> (editor.getMainComponent(), 2);

    EXPECT_FALSE (inputSwitch.getWantsKeyboardFocus());
    EXPECT_TRUE (inputSwitch.getButtonText().isEmpty());
    EXPECT_NE (dynamic_cast<LeftRightSwitchLookAndFeel*> (&inputSwitch.getLookAndFeel()), nullptr);

    inputSwitch.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value (ParameterIds::leftRightInputSwitch), 1.0f);

    setValue (ParameterIds::leftRightInputSwitch, 0.0f);
    EXPECT_FALSE (inputSwitch.getToggleState());

    // Drawn as the left-channel image while off.
    const auto snapshot = editor.createComponentSnapshot ({ 312, 582, 27, 14 });
    const auto left = NamedImage::get (EditorImageNames::channelLeft);
    EXPECT_EQ (snapshot.getPixelAt (13, 7), left.getPixelAt (13, 7));
}

TEST_F (MainComponentTest, EveryParameterMovesExactlyOneControl)
{
    namespace P = ParameterIds;
    // All 24 ids, including the input switch id, which has a control only in standalone mode.
    const char* ids[] = { P::input, P::fx, P::drive, P::bass, P::middle, P::treble, P::presence, P::master,
                          P::output, P::odDrive, P::odTone, P::odLevel, P::odOn, P::ngOn, P::leftRightInputSwitch,
                          P::ngThreshold, P::delayOn, P::delayTime, P::delayFeedback, P::delayMix, P::reverbOn,
                          P::reverbTime, P::reverbTone, P::reverbMix };

    for (const bool standalone : { false, true })
    {
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");
        VantorAudioProcessorEditor editor (processor, state, standalone);

        std::vector<juce::Component*> controls;
        // Walks the whole tree from the editor depth first, collecting every slider and toggle
        // button. The order stays fixed for the loop below, since the editor does not change.
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            if (dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::ToggleButton*> (&c) != nullptr)
                controls.push_back (&c);

            for (auto* child : c.getChildren())
                collect (*child);
        };
        collect (editor);

        // A snapshot of every control: switches as 0 or 1, and sliders as their value.
        const auto readControls = [&]
        {
            std::vector<double> values;

            for (auto* c : controls)
            {
                if (auto* button = dynamic_cast<juce::ToggleButton*> (c))
                    values.push_back (button->getToggleState() ? 1.0 : 0.0);
                else
                    values.push_back (static_cast<juce::Slider*> (c)->getValue());
            }

            return values;
        };

        std::set<juce::Component*> attached;

        for (auto* id : ids)
        {
            const auto isSwitch = dynamic_cast<juce::AudioParameterBool*> (state.getParameter (id)) != nullptr;
            // Setting a known first value before the change makes the move show even if the
            // parameter already held the second value. Bool parameters go from 0 to 1; the others
            // from 0.13 to 0.87.
            setValue (id, isSwitch ? 0.0f : 0.13f);
            const auto before = readControls();
            setValue (id, isSwitch ? 1.0f : 0.87f);
            const auto after = readControls();

            int moved = 0;

            for (size_t i = 0; i < controls.size(); ++i)
            {
                // A control whose value changed is bound to this id and must show the new value.
                if (after[i] != before[i])
                {
                    ++moved;
                    attached.insert (controls[i]);
                    EXPECT_NEAR (after[i], isSwitch ? 1.0 : 0.87, 1.0e-6) << id;
                }
            }

            // In plug-in mode nothing is bound to the input switch parameter, so no control may
            // move.
            const auto expected = (! standalone && juce::String (id) == P::leftRightInputSwitch) ? 0 : 1;
            EXPECT_EQ (moved, expected) << id;
        }

        // The counts match the knob row's nine knobs and switches plus the pedal board's fourteen,
        // with the input switch added in standalone mode.
        EXPECT_EQ (controls.size(), standalone ? 24u : 23u);
        // Together with one move per id, this means every collected control is bound to some
        // parameter.
        EXPECT_EQ (attached.size(), controls.size()) << "every control is attached";
    }
}

TEST_F (MainComponentTest, VersionLabel)
{
    VantorAudioProcessorEditor editor (processor, state, false);
    auto& label = childAt<juce::Label> (editor.getMainComponent(), 3);

    EXPECT_EQ (label.getText(), "1.0.2");
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::right));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff666666));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
    EXPECT_EQ (label.getFont().getTypefaceName(), getSharedFont().getTypefaceName());
    EXPECT_FALSE (label.isEditable());
}

TEST_F (MainComponentTest, WholeWindowUsesTheAmpLookAndFeel)
{
    VantorAudioProcessorEditor editor (processor, state, false);
    auto& topBar = childAt<AmpTopBar> (editor.getMainComponent(), 1);

    EXPECT_NE (dynamic_cast<AmpLookAndFeel*> (&editor.getMainComponent().getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<AmpLookAndFeel*> (&topBar.getLookAndFeel()), nullptr);
}

TEST_F (MainComponentTest, PedalBoardTogglesAndEveryNewEditorStartsWithItHidden)
{
    {
        VantorAudioProcessorEditor editor (processor, state, false);
        auto& main = editor.getMainComponent();
        auto& pedalBoard = childAt<EffectsBar> (main, 2);

        // Three calls show that each toggle flips from the current state. The second editor then
        // shows that a shown board does not carry over to a new editor.
        main.togglePedalboard();
        EXPECT_TRUE (pedalBoard.isVisible());
        main.togglePedalboard();
        EXPECT_FALSE (pedalBoard.isVisible());
        main.togglePedalboard();
        EXPECT_TRUE (pedalBoard.isVisible());
    }

    VantorAudioProcessorEditor editor (processor, state, false);
    EXPECT_FALSE (childAt<EffectsBar> (editor.getMainComponent(), 2).isVisible());
}

TEST_F (MainComponentTest, EmbeddedFaceIsDrawnAtTheOrigin)
{
    // Any embedded image serves as a face.
    catalogue.amps[0]->uiSettings.mainBackgroundImageFileName = "memory:pedal-led-on.png";
    // The name is set before the editor is built, so the face is read at construction.
    VantorAudioProcessorEditor editor (processor, state, false);

    expectDrawnAt (render (editor), NamedImage::get (EditorImageNames::ledOn), { 0, 0 }, "face");
}

TEST_F (MainComponentTest, FaceFromADiskFileAndTheCapitalPrefixIsADiskPath)
{
    // Writes into a "faces" folder in the home directory and removes it at the end.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("faces");
    folder.createDirectory();

    juce::Image red (juce::Image::ARGB, 40, 30, false);
    red.clear (red.getBounds(), juce::Colour (0xffd02020));

    const auto writePng = [&] (const juce::File& file)
    {
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (red, out);
    };

    const auto absolute = folder.getChildFile ("face.png");
    writePng (absolute);
    // A second file is literally named "Memory:face.png". Read as a relative path from the folder,
    // that name must find it, so the capitalised prefix is not taken as an embedded image name.
    writePng (folder.getChildFile ("Memory:face.png"));

    const auto previousFolder = juce::File::getCurrentWorkingDirectory();
    // The working directory change lets the relative name resolve. A failed EXPECT does not end
    // the test, so the restore after the loop still runs.
    folder.setAsCurrentWorkingDirectory();

    for (const auto& name : { absolute.getFullPathName(), juce::String ("Memory:face.png") })
    {
        catalogue.amps[0]->uiSettings.mainBackgroundImageFileName = name;
        VantorAudioProcessorEditor editor (processor, state, false);
        const auto snapshot = editor.createComponentSnapshot ({ 0, 0, 40, 30 });
        // (20, 15) is the centre of the 40x30 red image.
        EXPECT_EQ (snapshot.getPixelAt (20, 15), juce::Colour (0xffd02020)) << name;
    }

    previousFolder.setAsCurrentWorkingDirectory();
    folder.deleteRecursively();
}

TEST_F (MainComponentTest, WithoutAFaceTheEditorBackgroundAndGreetingShow)
{
    // Three ways to have no face: an empty name, a missing disk file, and an embedded name that
    // does not exist.
    for (const auto& name : { juce::String(), juce::String ("/no/such/folder/face.png"), juce::String ("memory:no-such.png") })
    {
        catalogue.amps[0]->uiSettings.mainBackgroundImageFileName = name;
        VantorAudioProcessorEditor editor (processor, state, false);
        const auto snapshot = render (editor);

        const auto background = editor.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        // Where no face is drawn, this pixel shows the look and feel's window background, and the
        // greeting shows up as white pixels in the area below.
        EXPECT_EQ (snapshot.getPixelAt (600, 380), background) << name;
        EXPECT_TRUE (hasWhitePixels (snapshot, { 540, 290, 120, 20 })) << name;
    }
}

TEST_F (MainComponentTest, AnEmptyCatalogueOpensAnEmptyEditor)
{
    // With no amps at all, both combo boxes of the top bar are empty and the editor still renders.
    catalogue.amps.clear();
    VantorAudioProcessorEditor editor (processor, state, false);
    auto& topBar = childAt<AmpTopBar> (editor.getMainComponent(), 1);

    EXPECT_EQ (childAt<juce::ComboBox> (topBar, 1).getNumItems(), 0);
    EXPECT_EQ (childAt<juce::ComboBox> (topBar, 2).getNumItems(), 0);
    EXPECT_TRUE (render (editor).isValid());
}
