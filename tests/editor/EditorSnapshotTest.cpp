#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/lookandfeel/AmpLookAndFeelBase.h"
#include "editor/EditorImageNames.h"
#include "editor/lookandfeel/NamedImage.h"
#include "processor/ParameterIds.h"
#include "processor/resources/Resources.h"

using namespace EditorTest;

namespace
{
    juce::Image faceOf (VantorAudioProcessor& processor)
    {
        const auto amp = processor.getCurrentAmp();

        if (amp == nullptr)
            return {};

        int size = 0;
        const auto* data = Resources::getMemoryResource (amp->uiSettings.mainBackgroundImageFileName, size);
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }
}

// The factory editor as the standalone program shows it, rendered without a
// window: face, knobs, switches and, once shown, the pedal board.
TEST (EditorSnapshot, DrawsEveryPartWhereItBelongs)
{
    removeUserPresetFiles();
    VantorAudioProcessor processor;
    auto& state = processor.getParameterState();
    state.getParameter (ParameterIds::input)->setValueNotifyingHost (0.37f);
    state.getParameter (ParameterIds::middle)->setValueNotifyingHost (0.5f);
    state.getParameter (ParameterIds::odDrive)->setValueNotifyingHost (0.5f);
    state.getParameter (ParameterIds::fx)->setValueNotifyingHost (1.0f);

    VantorAudioProcessorEditor editor (processor, state, true);

    const auto face = faceOf (processor);
    ASSERT_EQ (face.getBounds(), juce::Rectangle<int> (1200, 600)) << "the factory amp names an embedded face";

    const auto snapshot = render (editor);
    ASSERT_EQ (snapshot.getBounds(), juce::Rectangle<int> (1200, 600));

    // The face, where no control draws: between the top bar's controls and
    // the knob row, and along the bottom edge.
    expectDrawnAt (snapshot, face.getClippedImage ({ 0, 100, 1200, 60 }), { 0, 100 }, "face (upper band)");
    expectDrawnAt (snapshot, face.getClippedImage ({ 0, 300, 1200, 110 }), { 0, 300 }, "face (middle band)");
    expectDrawnAt (snapshot, face.getClippedImage ({ 400, 570, 700, 10 }), { 400, 570 }, "face (lower band)");

    const auto knobFrame = NamedImage::get (AmpLookAndFeelBase::makeFilmStripFrameName (0.37f, EditorImageNames::ampKnobPrefix).c_str());
    expectDrawnAt (snapshot, knobFrame, { 196, 418 + 46 }, "input knob frame 21");

    const auto middleFrame = NamedImage::get ("orrin_knob_0029_png");
    expectDrawnAt (snapshot, middleFrame, { 528, 418 + 46 }, "middle knob frame 29");

    expectDrawnAt (snapshot, NamedImage::get (EditorImageNames::switchUp), { 288, 418 + 46 }, "fx switch, on");
    expectDrawnAt (snapshot, NamedImage::get (EditorImageNames::switchDown), { 853, 418 + 46 }, "cabinet switch, cabinet on");
    expectDrawnAt (snapshot, NamedImage::get (EditorImageNames::channelLeft), { 312, 582 }, "input switch, left");

    // The knob row's last 80 pixels fall outside the window; nothing of the
    // pedal board shows while it is hidden.
    expectDrawnAt (snapshot, face.getClippedImage ({ 312, 300, 575, 100 }), { 312, 300 }, "face under the hidden pedal board");

    editor.getMainComponent().togglePedalboard();
    const auto withPedals = render (editor);
    const auto pedals = NamedImage::get (EditorImageNames::pedalBoard);

    // Knobs and LEDs of the pedal board draw over the picture; footswitches draw nothing.
    std::vector<juce::Rectangle<int>> pedalControls;
    for (const int x : { 70, 160, 200, 238, 290, 330, 368, 420, 460, 500 })
        pedalControls.push_back ({ 312 + x, 162 + 56, 40, 40 });
    for (const int x : { 77, 207, 338, 470 })
        pedalControls.push_back ({ 312 + x, 162 + 129, 22, 22 });

    expectDrawnAt (withPedals, pedals, { 312, 162 }, "pedal board", pedalControls);

    const auto pedalKnob = NamedImage::get ("PEDALKNOB0029_png");
    expectDrawnAt (withPedals, pedalKnob, { 312 + 160, 162 + 56 }, "overdrive drive knob frame 29");
}
