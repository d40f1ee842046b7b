#pragma once

#include "ArtCommon.h"

namespace Art
{
    // A round knob seen from above: a fluted skirt and a cap, with a white pointer.
    struct KnobDesign
    {
        float radius;        // outer edge of the fluted skirt, in pixels
        float capRadius;     // top of the knob
        int flutes;          // ridges round the skirt, turning with the knob
        Rgb skirt;           // moulded plastic
        bool metalCap;       // spun aluminium top, else a glossy top of the skirt colour
        float pointerInner;  // where the white pointer starts, from the centre
    };

    // The knob centred in a size x size transparent image, turned to `angle`
    // (radians clockwise from straight up), with its shadow.
    juce::Image knobImage (const KnobDesign&, int size, float angle);
}
