#pragma once

#include <juce_graphics/juce_graphics.h>

// Vector drawings of every embedded picture. Each picture has its own function,
// so any one of them can be redrawn without touching the others.
namespace ImageArt
{
    constexpr int knobFrames = 60;

    juce::Image mainKnobFrame (int frame);      // 60 x 60, frame 0 to 59
    juce::Image pedalKnobFrame (int frame);     // 40 x 40, frame 0 to 59
    juce::Image toggleSwitch (bool up);         // 60 x 60
    juce::Image channelSwitch (bool right);     // 27 x 14
    juce::Image pedalLedOn();                   // 22 x 22
    juce::Image pedalBoard();                   // 575 x 275
    juce::Image ampFace (int ampIndex);         // 1200 x 600, opaque
    juce::Image appIcon (int size);             // size x size

    // Pointer angle of a film-strip frame, in radians clockwise from straight up:
    // frame 0 at -150 degrees, the last frame at +150 degrees.
    float pointerAngle (int frame) noexcept;
}
