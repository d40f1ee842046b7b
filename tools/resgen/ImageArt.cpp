// The application icon. The other pictures are drawn in ArtControls.cpp
// (knobs, switches, lamp), ArtPedals.cpp (pedal board) and ArtFace.cpp (faces).

#include "ImageArt.h"

#include "ArtCommon.h"
#include "ArtKnob.h"

namespace ImageArt
{
using namespace Art;

// Drawn on a 128-unit design grid scaled by size / 128; e.g. size 256 gives s = 2, so the 116-unit
// tile becomes 232 px, inset 12 px.
juce::Image appIcon (int size)
{
    auto image = blank (size, size);
    Graphics g (image);
    const auto s = (float) size / 128.0f;
    const auto px = [s] (float v) { return v * s; };
    // Rounded shadow radii are kept at 1 px or more; at size 16, s = 0.125 and a 4-unit radius
    // would come to only 0.5.
    const auto shadowRadius = [s] (float v) { return juce::jmax (1, juce::roundToInt (v * s)); };

    // Dark tile with an amber rim.
    const Rectangle<float> tile (px (6.0f), px (6.0f), px (116.0f), px (116.0f));
    Path tilePath;
    tilePath.addRoundedRectangle (tile, px (26.0f));
    dropShadow (g, tilePath, juce::Colours::black.withAlpha (0.6f), shadowRadius (4.0f), { 0, juce::roundToInt (px (1.5f)) });
    ColourGradient body (Colour (0xff34343a), tile.getX(), tile.getY(), Colour (0xff0b0b0d), tile.getRight(), tile.getBottom(), false);
    g.setGradientFill (body);
    g.fillPath (tilePath);
    innerShadow (g, tilePath, juce::Colours::black.withAlpha (0.8f), shadowRadius (6.0f), { 0, juce::roundToInt (px (2.0f)) });
    g.setColour (Colour (0xffe8a040).withAlpha (0.85f));
    g.strokePath (tilePath, PathStrokeType (px (2.0f)));

    const Point<float> c (px (64.0f), px (66.0f));
    // The lit arc runs from the scale's start to this angle, so the glow ends where the knob's
    // pointer points.
    const auto angle = pointerAngle (41); // turned up past the middle
    // 300 degrees in radians; both arcs span half of it on each side of angle 0.
    const auto sweep = pi * 300.0f / 180.0f;

    // Amber scale: glowing up to the pointer, dim beyond it.
    Path track, lit;
    track.addCentredArc (c.x, c.y, px (44.0f), px (44.0f), 0.0f, -sweep / 2.0f, sweep / 2.0f, true);
    lit.addCentredArc (c.x, c.y, px (44.0f), px (44.0f), 0.0f, -sweep / 2.0f, angle, true);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.strokePath (track, PathStrokeType (px (5.0f), PathStrokeType::curved, PathStrokeType::rounded));
    Path litStroke;
    // The stroke is turned into a filled outline so that the glow shadow and the gradient can both
    // use its shape.
    PathStrokeType (px (5.0f), PathStrokeType::curved, PathStrokeType::rounded).createStrokedPath (litStroke, lit);
    dropShadow (g, litStroke, Colour (0xffffa030).withAlpha (0.9f), shadowRadius (5.0f), {});
    g.setGradientFill (ColourGradient (Colour (0xffffd080), c.translated (0.0f, -px (44.0f)), Colour (0xffd06a10), c.translated (-px (44.0f), px (30.0f)), false));
    g.fillPath (litStroke);

    g.setColour (juce::Colours::white.withAlpha (0.3f));

    // Eleven ticks at 30-degree steps; i = 0, 5 and 10 (start, middle, end) are longer and
    // thicker.
    for (int i = 0; i <= 10; ++i)
    {
        const auto a = -sweep / 2.0f + sweep * (float) i / 10.0f;
        strokeLine (g, polar (c, px (50.0f), a), polar (c, px (i % 5 == 0 ? 54.0f : 52.5f), a), px (i % 5 == 0 ? 1.8f : 1.2f));
    }

    // The knob itself, as on the amps, with finer knurling at this size.
    const KnobDesign design { px (34.0f), px (24.0f), 48, { 0.085f, 0.085f, 0.09f }, true, px (25.0f) };
    const auto knobSize = juce::roundToInt (px (84.0f));
    // The knob image is offset by half its size so it sits centred on c.
    g.drawImageAt (knobImage (design, knobSize, angle), juce::roundToInt (c.x) - knobSize / 2, juce::roundToInt (c.y) - knobSize / 2);

    return image;
}
}
