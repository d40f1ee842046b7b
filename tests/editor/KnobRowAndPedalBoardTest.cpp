/*
 * Checks the amp knob row and the effects pedal board, both built on the fixture's parameter
 * state. For each child it checks the type, the bounds and the stacking order, and that knobs and
 * switches are bound to their parameters in both directions. Each layout is a ControlRow table
 * listing the children in index order. checkChildren walks that table against the parent's child
 * list and hands each pair to checkControl. The binding checks write through the fixture's
 * setValue and read back through value, so they need the attachments to update synchronously.
 * Later tests cover LED state, hit testing where controls overlap, and the painted pedal picture.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/AmpButtonBar.h"
#include "editor/ClipLed.h"
#include "editor/EditorImageNames.h"
#include "editor/EffectsBar.h"
#include "editor/MultiIrComponent.h"
#include "editor/lookandfeel/EffectsLookAndFeel.h"
#include "editor/lookandfeel/NamedImage.h"
#include "processor/ParameterIds.h"

using namespace EditorTest;

namespace
{
    namespace P = ParameterIds;

    // Selects which checks checkControl runs: led rows check only the type, and cabinet rows check
    // the type and visibility, with no parameter binding.
    enum class Kind { knob, toggle, led, cabinet };

    struct ControlRow
    {
        Kind kind;
        const char* parameterId;  // null for LEDs and the cabinet switch
        juce::Rectangle<int> bounds;
    };

    // Knobs: rotary, no text box, 0..1 in steps of 0.01, double-click to 0.5,
    // and attached both ways. Switches: attached both ways.
    void checkControl (juce::Component& child, const ControlRow& row, Fixture& fixture)
    {
        // Bounds are relative to the parent, so the table positions are inside the bar, not the
        // window.
        EXPECT_EQ (child.getBounds(), row.bounds);

        switch (row.kind)
        {
            case Kind::knob:
            {
                // ASSERT_NE in a void helper returns from this helper only, so a child of the
                // wrong type stops this row while checkChildren goes on with the next.
                auto* knob = dynamic_cast<juce::Slider*> (&child);
                ASSERT_NE (knob, nullptr);
                EXPECT_TRUE (knob->isVisible());
                EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
                EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
                EXPECT_DOUBLE_EQ (knob->getMinimum(), 0.0);
                EXPECT_DOUBLE_EQ (knob->getMaximum(), 1.0);
                EXPECT_NEAR (knob->getInterval(), 0.01, 1.0e-6);
                EXPECT_DOUBLE_EQ (knob->getSkewFactor(), 1.0);
                EXPECT_TRUE (knob->isDoubleClickReturnEnabled());
                EXPECT_DOUBLE_EQ (knob->getDoubleClickReturnValue(), 0.5);

                // Parameter-to-knob direction: 0.37 lies on the 0.01 grid, so the knob must show
                // it without rounding.
                fixture.setValue (row.parameterId, 0.37f);
                EXPECT_NEAR (knob->getValue(), 0.37, 1.0e-6);
                // Knob-to-parameter direction; the synchronous notification updates the parameter
                // before the next line reads it.
                knob->setValue (0.61, juce::sendNotificationSync);
                EXPECT_FLOAT_EQ (fixture.value (row.parameterId), 0.61f);
                // 1.7 lies past the slider's maximum, and the slider clamps it to 1.0 before the
                // attachment passes it on.
                knob->setValue (1.7, juce::sendNotificationSync);
                EXPECT_FLOAT_EQ (fixture.value (row.parameterId), 1.0f) << "dragged past the end";
                break;
            }

            case Kind::toggle:
            {
                auto* toggle = dynamic_cast<juce::ToggleButton*> (&child);
                ASSERT_NE (toggle, nullptr);
                EXPECT_TRUE (toggle->getButtonText().isEmpty());

                // The parameter is turned on and the button must follow. Then the button is turned
                // off and the parameter must follow.
                fixture.setValue (row.parameterId, 1.0f);
                EXPECT_TRUE (toggle->getToggleState());
                toggle->setToggleState (false, juce::sendNotificationSync);
                EXPECT_FLOAT_EQ (fixture.value (row.parameterId), 0.0f);
                break;
            }

            case Kind::led:
                EXPECT_NE (dynamic_cast<OnOffLed*> (&child), nullptr);
                break;

            case Kind::cabinet:
                EXPECT_NE (dynamic_cast<MultiIrComponent*> (&child), nullptr);
                EXPECT_TRUE (child.isVisible());
                break;
        }
    }

    // The child count must match the table exactly. A missing or extra child fails here, and no
    // row is checked.
    void checkChildren (juce::Component& parent, const std::vector<ControlRow>& rows, Fixture& fixture)
    {
        ASSERT_EQ (parent.getNumChildComponents(), (int) rows.size());

        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Every failure reported from checkControl carries the child index and its parameter
            // id, or nothing for LEDs and the cabinet.
            SCOPED_TRACE ("child " + std::to_string (i) + " " + (rows[i].parameterId != nullptr ? rows[i].parameterId : ""));
            checkControl (*parent.getChildComponent ((int) i), rows[i], fixture);
        }
    }

    using KnobRowTest = Fixture;
    using PedalBoardTest = Fixture;

    // Holds an EffectsBar at the bounds the main component gives the pedal board, made visible.
    struct PedalBoard
    {
        explicit PedalBoard (juce::AudioProcessorValueTreeState& state) : bar (state)
        {
            bar.setBounds (312, 162, 575, 275);
            bar.setVisible (true);
        }

        // The index constants below give the LED positions to pass here.
        OnOffLed& led (int childIndex) { return childAt<OnOffLed> (bar, childIndex); }

        EffectsBar bar;
    };

    // Child indexes of the four LEDs and their footswitches.
    constexpr int ngLed = 6, odLed = 7, reverbLed = 12, dlyLed = 17;
    // These indexes must match the order of the pedal board table in ChildrenInStackingOrder
    // below.
    constexpr int odSwitch = 0, ngSwitch = 5, reverbSwitch = 11, dlySwitch = 16;
}

TEST_F (KnobRowTest, ChildrenInStackingOrder)
{
    // The bar also takes the processor; the clip LED test below shows it takes the input meter
    // source from it.
    AmpButtonBar bar (state, processor);
    bar.setBounds (0, 418, 1280, 140);

    // Rows are in child-index order, which is also stacking order: later children lie above
    // earlier ones. The cabinet comes after the output knob in order even though it lies to its
    // left.
    checkChildren (bar, {
        { Kind::led, nullptr, { 246, 36, 22, 22 } },
        { Kind::knob, P::input, { 196, 46, 60, 60 } },
        { Kind::toggle, P::fx, { 288, 46, 60, 60 } },
        { Kind::knob, P::drive, { 362, 46, 60, 60 } },
        { Kind::knob, P::bass, { 445, 46, 60, 60 } },
        { Kind::knob, P::middle, { 528, 46, 60, 60 } },
        { Kind::knob, P::treble, { 611, 46, 60, 60 } },
        { Kind::knob, P::presence, { 694, 46, 60, 60 } },
        { Kind::knob, P::master, { 777, 46, 60, 60 } },
        { Kind::knob, P::output, { 943, 46, 60, 60 } },
        { Kind::cabinet, nullptr, { 853, 46, 60, 60 } },
    }, *this);
}

TEST_F (KnobRowTest, ClipLedIsAHiddenChildWatchingTheInputMeter)
{
    AmpButtonBar bar (state, processor);
    bar.setBounds (0, 418, 1280, 140);
    bar.setVisible (true);
    // Child 0 is the clip LED, the first row of the table above.
    auto& led = childAt<ClipLed> (bar, 0);

    // The LED stays hidden even though the bar is shown; LedTest shows it only appears while it
    // flashes.
    EXPECT_FALSE (led.isVisible());
    EXPECT_EQ (led.meterSource.get(), processor.getInputMeterSource());

    // The input knob lies over the LED where they overlap.
    EXPECT_EQ (bar.getComponentAt (250, 50), bar.getChildComponent (1));
}

TEST_F (KnobRowTest, FxSwitchNeverTakesFocusAndShowsUpWhenOn)
{
    // The parameter is set before the bar exists, so this checks the value is picked up at
    // construction and not only on later changes.
    setValue (P::fx, 1.0f);
    AmpButtonBar bar (state, processor);
    bar.setBounds (0, 418, 1280, 140);
    auto& fx = childAt<juce::ToggleButton> (bar, 2);

    EXPECT_FALSE (fx.getWantsKeyboardFocus());
    EXPECT_TRUE (fx.getToggleState()) << "takes the parameter's value at once";
}

TEST_F (PedalBoardTest, ChildrenInStackingOrder)
{
    // The footswitch toggles are 120x75 areas at the bottom of each pedal, and the 40x40 knobs run
    // along the top.
    PedalBoard board (state);

    // The delay knobs are listed right to left: mix at x 368, feedback at 330, time at 290.
    checkChildren (board.bar, {
        { Kind::toggle, P::odOn, { 160, 183, 120, 75 } },
        { Kind::knob, P::odDrive, { 160, 56, 40, 40 } },
        { Kind::knob, P::odTone, { 200, 56, 40, 40 } },
        { Kind::knob, P::odLevel, { 238, 56, 40, 40 } },
        { Kind::knob, P::ngThreshold, { 70, 56, 40, 40 } },
        { Kind::toggle, P::ngOn, { 32, 183, 120, 75 } },
        { Kind::led, nullptr, { 77, 129, 22, 22 } },
        { Kind::led, nullptr, { 207, 129, 22, 22 } },
        { Kind::knob, P::reverbTime, { 420, 56, 40, 40 } },
        { Kind::knob, P::reverbTone, { 460, 56, 40, 40 } },
        { Kind::knob, P::reverbMix, { 500, 56, 40, 40 } },
        { Kind::toggle, P::reverbOn, { 420, 183, 120, 75 } },
        { Kind::led, nullptr, { 470, 129, 22, 22 } },
        { Kind::knob, P::delayMix, { 368, 56, 40, 40 } },
        { Kind::knob, P::delayFeedback, { 330, 56, 40, 40 } },
        { Kind::knob, P::delayTime, { 290, 56, 40, 40 } },
        { Kind::toggle, P::delayOn, { 290, 183, 120, 75 } },
        { Kind::led, nullptr, { 338, 129, 22, 22 } },
    }, *this);

    // The bar has its own look and feel, which LookAndFeelTest shows draws the pedal knobs and
    // leaves footswitches invisible.
    EXPECT_NE (dynamic_cast<EffectsLookAndFeel*> (&board.bar.getLookAndFeel()), nullptr);
}

TEST_F (PedalBoardTest, LedsStartWithTheirPedalsAndFollowParameterChanges)
{
    // Only the reverb pedal is on before the board is built, so each LED must start from its own
    // parameter.
    setValue (P::reverbOn, 1.0f);
    PedalBoard board (state);

    EXPECT_TRUE (board.led (reverbLed).isOn());
    EXPECT_FALSE (board.led (ngLed).isOn());
    EXPECT_FALSE (board.led (odLed).isOn());
    EXPECT_FALSE (board.led (dlyLed).isOn());

    // Hidden or not, a change from elsewhere (a preset, the host) lights the LED.
    board.bar.setVisible (false);

    struct Row { const char* id; int led; int footswitch; };
    const Row rows[] = { { P::ngOn, ngLed, ngSwitch }, { P::odOn, odLed, odSwitch },
                         { P::delayOn, dlyLed, dlySwitch }, { P::reverbOn, reverbLed, reverbSwitch } };

    // Each row turns its parameter on and off from the state side, then on from the footswitch.
    // Each row has its own parameter, so leaving it on does not disturb later rows.
    for (const auto& row : rows)
    {
        setValue (row.id, 1.0f);
        EXPECT_TRUE (board.led (row.led).isOn()) << row.id;
        setValue (row.id, 0.0f);
        EXPECT_FALSE (board.led (row.led).isOn()) << row.id;

        // A click on the footswitch toggles the pedal and its LED.
        childAt<juce::ToggleButton> (board.bar, row.footswitch).setToggleState (true, juce::sendNotificationSync);
        // The synchronous notification makes the attachment write the parameter, and the LED must
        // already have followed it.
        EXPECT_FLOAT_EQ (value (row.id), 1.0f) << row.id;
        EXPECT_TRUE (board.led (row.led).isOn()) << row.id;
    }
}

TEST_F (PedalBoardTest, OverlappingKnobsGoToTheOneAddedLater)
{
    PedalBoard board (state);

    // Tone covers x 200..239 and level x 238..277, so x 239 is in both. Level is child 3, added
    // after tone (child 2).
    EXPECT_EQ (board.bar.getComponentAt (239, 70), board.bar.getChildComponent (3)) << "level over tone";
    // Mix covers x 368..407 and feedback x 330..369, so x 369 is in both. Feedback is child 14,
    // added after mix (child 13).
    EXPECT_EQ (board.bar.getComponentAt (369, 70), board.bar.getChildComponent (14)) << "feedback over mix";
}

TEST_F (PedalBoardTest, PaintsThePedalPictureUnscaledWithInvisibleFootswitches)
{
    PedalBoard board (state);
    const auto picture = NamedImage::get (EditorImageNames::pedalBoard);
    // The picture must be the bar's exact size so that render pixel (x, y) lines up with picture
    // pixel (x, y).
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (575, 275));

    const auto snapshot = render (board.bar);

    // Footswitch areas show the picture itself; so do places between controls.
    for (const auto& p : { juce::Point<int> (92, 220), juce::Point<int> (350, 200), juce::Point<int> (480, 250),
                           juce::Point<int> (10, 10), juce::Point<int> (560, 260) })
        EXPECT_TRUE (sameColour (snapshot.getPixelAt (p.x, p.y), picture.getPixelAt (p.x, p.y))) << p.toString();
}
