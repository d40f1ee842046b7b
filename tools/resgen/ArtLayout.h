#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor puts its controls over the pictures (window or pedal-board
// coordinates). The pictures paint scales, labels, sockets and recesses around
// these places, so they must follow the editor's layout exactly;
// tests/editor/ArtLayoutTest.cpp holds the two together.
namespace ArtLayout
{
    struct Box
    {
        int x, y, w, h;

        juce::Rectangle<float> toFloat() const { return { (float) x, (float) y, (float) w, (float) h }; }
        juce::Point<float> centre() const { return toFloat().getCentre(); }
    };

    //==========================================================================
    // Window: the knob row's bar starts at y 418.
    constexpr int knobRowY = 418;

    struct PanelControl
    {
        const char* label;
        int x;
        bool rotary;

        Box box() const { return { x, knobRowY + 46, 60, 60 }; }
    };

    constexpr PanelControl panelControls[] = {
        { "INPUT", 196, true },   { "FX", 288, false },       { "DRIVE", 362, true },
        { "BASS", 445, true },    { "MIDDLE", 528, true },    { "TREBLE", 611, true },
        { "PRESENCE", 694, true }, { "MASTER", 777, true },   { "CAB", 853, false },
        { "OUTPUT", 943, true },
    };

    constexpr Box clipLed { 246, knobRowY + 36, 22, 22 };

    // Top bar: the two choosers with their captions, the preset buttons and PEDALBOARD.
    constexpr Box ampCaption { 20, 5, 200, 24 };
    constexpr Box presetCaption { 252, 5, 200, 24 };
    constexpr Box ampBox { 20, 32, 200, 39 };
    constexpr Box presetBox { 252, 32, 200, 39 };
    constexpr Box saveButton { 299, 80, 46, 16 };
    constexpr Box deleteButton { 351, 80, 58, 16 };
    constexpr Box pedalboardButton { 742, 32, 200, 39 };

    constexpr Box pedalBoard { 312, 162, 575, 275 };
    constexpr Box inputSwitch { 312, 582, 32, 20 };   // standalone application only
    constexpr Box versionLabel { 1135, 580, 60, 20 };

    //==========================================================================
    // Pedal board (its own coordinates): knobs 40 x 40 at y 56, lamps 22 x 22
    // at y 129, footswitch click areas 120 x 75 at y 183.
    struct PedalKnob
    {
        int x;
        const char* label;

        Box box() const { return { x, 56, 40, 40 }; }
    };

    struct Pedal
    {
        const char* name;
        int footswitchX, ledX;
        PedalKnob knobs[3];
        int numKnobs;

        Box footswitch() const { return { footswitchX, 183, 120, 75 }; }
        Box led() const { return { ledX, 129, 22, 22 }; }
    };

    constexpr Pedal pedals[] = {
        { "NOISE GATE", 32, 77, { { 70, "THRESHOLD" } }, 1 },
        { "OVERDRIVE", 160, 207, { { 160, "DRIVE" }, { 200, "TONE" }, { 238, "LEVEL" } }, 3 },
        { "DELAY", 290, 338, { { 290, "TIME" }, { 330, "REPEATS" }, { 368, "MIX" } }, 3 },
        { "REVERB", 420, 470, { { 420, "DECAY" }, { 460, "TONE" }, { 500, "MIX" } }, 3 },
    };
}
