// Knob film strips, the switches and the lit lamp.

#include "ArtCommon.h"
#include "ArtKnob.h"
#include "ImageArt.h"

namespace Art
{
namespace
{
    // Light comes from the upper left, a little in front of the panel.
    struct Vec3
    {
        float x, y, z;

        Vec3 normalised() const
        {
            const auto l = std::sqrt (x * x + y * y + z * z);
            return { x / l, y / l, z / l };
        }

        float dot (Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    };

    const Vec3 lightDir = Vec3 { -0.45f, -0.65f, 0.62f }.normalised();

    float specular (Vec3 n, float power)
    {
        // Half vector between the light and the viewer (straight in front).
        const auto h = Vec3 { lightDir.x, lightDir.y, lightDir.z + 1.0f }.normalised();
        return std::pow (juce::jmax (0.0f, n.dot (h)), power);
    }

    //==========================================================================
    // Colour of the knob's surface at (px, py), relative to its centre.
    Rgb knobSurface (const KnobDesign& d, float px, float py, float angle)
    {
        const auto r = std::sqrt (px * px + py * py);
        const auto theta = std::atan2 (px, -py); // clockwise from up, as the pointer angle

        if (r > d.capRadius)
        {
            // The skirt: a cone falling away from the cap, cut into flutes.
            const auto phase = (float) d.flutes * (theta - angle);
            const auto ridge = std::sin (phase);
            const auto rx = px / juce::jmax (r, 0.001f), ry = py / juce::jmax (r, 0.001f);
            const auto slope = 0.55f + 0.35f * (r - d.capRadius) / (d.radius - d.capRadius);
            const Vec3 n = Vec3 { rx * slope - ry * ridge * 0.55f, ry * slope + rx * ridge * 0.55f, 0.75f }.normalised();
            const auto diffuse = juce::jmax (0.0f, n.dot (lightDir));
            const auto groove = 0.75f + 0.25f * std::cos (phase);
            return d.skirt * ((0.35f + 0.9f * diffuse) * groove) + Rgb { 1.0f, 1.0f, 1.0f } * (0.32f * specular (n, 18.0f));
        }

        // The cap's rim rounds over into the skirt.
        const auto rim = juce::jlimit (0.0f, 1.0f, (r - (d.capRadius - 1.6f)) / 1.6f);
        const auto rx = px / juce::jmax (r, 0.001f), ry = py / juce::jmax (r, 0.001f);
        const Vec3 n = Vec3 { rx * rim * 0.8f, ry * rim * 0.8f, 1.0f }.normalised();

        if (d.metalCap)
        {
            // Spun aluminium: fine concentric rings and the two broad highlights
            // that a turned surface shows around the light.
            const auto rings = hash01 ((int) (r * 4.0f), 7, 0x51a7u) - 0.5f;
            const auto sheen = std::cos (2.0f * (theta - (-0.62f)));
            const auto shade = 0.58f + 0.16f * sheen + 0.05f * rings - 0.10f * (py / d.capRadius)
                               + 0.5f * juce::jmax (0.0f, n.dot (lightDir) - 0.6f) - 0.25f * rim;
            return Rgb { 0.93f, 0.93f, 0.94f } * shade + Rgb { 1.0f, 1.0f, 1.0f } * (0.25f * specular (n, 40.0f) * rim);
        }

        // Glossy dark top with a soft reflection of the light.
        const auto diffuse = juce::jmax (0.0f, n.dot (lightDir));
        const auto dome = 1.0f - (r / d.capRadius) * (r / d.capRadius);
        const auto glow = std::exp (-((px + d.capRadius * 0.35f) * (px + d.capRadius * 0.35f)
                                      + (py + d.capRadius * 0.45f) * (py + d.capRadius * 0.45f)) / (d.capRadius * d.capRadius * 0.18f));
        return d.skirt * (0.7f + 0.5f * diffuse) + Rgb { 1.0f, 1.0f, 1.0f } * (0.10f * glow + 0.04f * dome);
    }

    juce::Image knobTexture (const KnobDesign& d, int size, float angle)
    {
        const auto c = (float) size * 0.5f;
        return renderSupersampled (size, size, 4, [&] (float x, float y) { return knobSurface (d, x - c, y - c, angle); });
    }
}

juce::Image knobImage (const KnobDesign& d, int size, float angle)
{
    auto image = blank (size, size);
    Graphics g (image);
    const auto half = (float) size * 0.5f;
    const Point<float> c (half, half);
    const auto body = circle (c, d.radius);

    // Cast shadow below right, and the darker contact shadow right under the edge.
    dropShadow (g, body, juce::Colours::black.withAlpha (0.55f), juce::roundToInt (d.radius * 0.22f),
                { 1, juce::roundToInt (d.radius * 0.12f) });
    dropShadow (g, body, juce::Colours::black.withAlpha (0.6f), 2, { 0, 1 });

    fillWithImage (g, body, knobTexture (d, size, angle));

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (body, PathStrokeType (0.8f));

    // Pointer: a white line from the cap's edge to the skirt's, and on a metal
    // cap an engraved groove on towards the centre.
    const auto lineWidth = d.radius * 0.11f;

    if (d.metalCap)
    {
        const auto from = polar (c, d.capRadius * 0.18f, angle), to = polar (c, d.capRadius - 1.0f, angle);
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        strokeLine (g, from.translated (0.4f, 0.6f), to.translated (0.4f, 0.6f), lineWidth * 0.8f);
        g.setColour (Colour (0xff1a1a1a));
        strokeLine (g, from, to, lineWidth * 0.8f);
    }

    const auto from = polar (c, d.pointerInner, angle), to = polar (c, d.radius - 1.2f, angle);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    strokeLine (g, from, to, lineWidth + 1.2f);
    g.setColour (Colour (0xfff7f4ec));
    strokeLine (g, from, to, lineWidth);

    return image;
}
}

namespace ImageArt
{
using namespace Art;

float pointerAngle (int frame) noexcept
{
    const auto sweep = pi * 300.0f / 180.0f;
    return -sweep / 2.0f + sweep * (float) frame / (float) (knobFrames - 1);
}

juce::Image mainKnobFrame (int frame)
{
    static const KnobDesign design { 24.0f, 17.0f, 30, { 0.085f, 0.085f, 0.09f }, true, 17.5f };
    return knobImage (design, 60, pointerAngle (frame));
}

juce::Image pedalKnobFrame (int frame)
{
    static const KnobDesign design { 15.5f, 12.0f, 22, { 0.07f, 0.07f, 0.075f }, false, 3.5f };
    return knobImage (design, 40, pointerAngle (frame));
}

//==============================================================================
juce::Image toggleSwitch (bool up)
{
    auto image = blank (60, 60);
    Graphics g (image);
    const Point<float> c (30.0f, 30.0f);

    // Washer and hex nut on the threaded bushing.
    const auto washer = circle (c, 16.5f);
    dropShadow (g, washer, juce::Colours::black.withAlpha (0.6f), 4, { 1, 2 });
    g.setGradientFill (ColourGradient (Colour (0xffe2e2e0), 14.0f, 14.0f, Colour (0xff5a5a5a), 46.0f, 46.0f, false));
    g.fillPath (washer);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (washer, PathStrokeType (0.8f));

    Path nut;
    nut.addPolygon (c, 6, 13.0f, 0.0f);
    dropShadow (g, nut, juce::Colours::black.withAlpha (0.5f), 2, { 1, 1 });
    ColourGradient nutShade (Colour (0xfffafaf8), 19.0f, 17.0f, Colour (0xff6a6a6a), 40.0f, 43.0f, false);
    nutShade.addColour (0.5, Colour (0xffb6b6b4));
    g.setGradientFill (nutShade);
    g.fillPath (nut);

    // Facets of the nut: each flat catches the light by its direction.
    for (int i = 0; i < 6; ++i)
    {
        const auto a0 = pi / 3.0f * (float) i, a1 = a0 + pi / 3.0f;
        Path facet;
        facet.startNewSubPath (polar (c, 13.0f, a0));
        facet.lineTo (polar (c, 13.0f, a1));
        facet.lineTo (polar (c, 10.0f, a1));
        facet.lineTo (polar (c, 10.0f, a0));
        facet.closeSubPath();
        const auto mid = (a0 + a1) * 0.5f;
        const auto facing = std::sin (mid) * lightDir.x - std::cos (mid) * lightDir.y; // outward normal . light
        g.setColour ((facing > 0.0f ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (facing) * 0.35f));
        g.fillPath (facet);
    }

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (nut, PathStrokeType (0.7f));

    // Bushing with its threads and the dark hole the lever comes out of.
    g.setGradientFill (ColourGradient (Colour (0xffd0d0ce), 25.0f, 24.0f, Colour (0xff505050), 36.0f, 37.0f, false));
    fillCircle (g, c, 8.0f);
    g.setColour (juce::Colours::black.withAlpha (0.25f));

    for (float r = 5.0f; r < 8.0f; r += 1.0f)
        g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.5f);

    g.setColour (Colour (0xff111111));
    fillCircle (g, c, 4.2f);

    // The bat lever, tapering from the pivot to the ball tip.
    const auto dir = up ? -1.0f : 1.0f;
    const Point<float> tip (30.0f, 30.0f + dir * 19.0f);
    constexpr float ballRadius = 5.0f;
    Path lever;
    lever.startNewSubPath (c.x - 3.0f, c.y);
    lever.lineTo (c.x + 3.0f, c.y);
    lever.lineTo (tip.x + 2.2f, tip.y);
    lever.lineTo (tip.x - 2.2f, tip.y);
    lever.closeSubPath();
    lever.addEllipse (tip.x - ballRadius, tip.y - ballRadius, ballRadius * 2.0f, ballRadius * 2.0f);
    lever.setUsingNonZeroWinding (true);

    dropShadow (g, lever, juce::Colours::black.withAlpha (0.55f), 3, { 3, up ? 3 : 4 });

    ColourGradient rod (Colour (0xff5c5c5c), c.x - 3.5f, 0.0f, Colour (0xff3a3a3a), c.x + 3.5f, 0.0f, false);
    rod.addColour (0.25, Colour (0xffffffff));
    rod.addColour (0.5, Colour (0xffc4c4c2));
    rod.addColour (0.8, Colour (0xff8a8a88));
    g.setGradientFill (rod);
    g.fillPath (lever);

    // The ball tip catches the light as a sphere.
    ColourGradient ball (Colour (0xffffffff), tip.translated (-1.6f, -1.8f), Colour (0xff4a4a4a), tip.translated (4.0f, 4.5f), true);
    ball.addColour (0.35, Colour (0xffd8d8d6));
    g.setGradientFill (ball);
    fillCircle (g, tip, ballRadius);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (lever, PathStrokeType (0.6f));

    return image;
}

juce::Image channelSwitch (bool right)
{
    auto image = blank (27, 14);
    Graphics g (image);
    const Rectangle<float> plate (0.5f, 0.5f, 26.0f, 13.0f);

    // Chrome plate with a dark slot.
    g.setGradientFill (ColourGradient (Colour (0xffe6e6e4), 0.0f, 0.0f, Colour (0xff6a6a6a), 0.0f, 14.0f, false));
    g.fillRoundedRectangle (plate, 3.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (plate, 3.0f, 0.8f);

    const Rectangle<float> slot (3.0f, 3.0f, 21.0f, 8.0f);
    g.setColour (Colour (0xff0c0c0c));
    g.fillRoundedRectangle (slot, 1.5f);
    Path slotPath;
    slotPath.addRoundedRectangle (slot, 1.5f);
    innerShadow (g, slotPath, juce::Colours::black, 2, { 0, 1 });

    // The selected channel's letter glows in the free half of the slot.
    const auto free = right ? slot.withWidth (10.0f) : slot.withTrimmedLeft (11.0f);
    g.setColour (Colour (0xffffb347));
    g.setFont (font (8.5f));
    g.drawText (right ? "R" : "L", free, juce::Justification::centred, false);

    // The slider: ridged metal grip.
    const auto thumb = Rectangle<float> (9.0f, 10.0f).withCentre ({ right ? 18.5f : 8.5f, 7.0f });
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (thumb.translated (0.5f, 1.0f), 1.5f);
    g.setGradientFill (ColourGradient (Colour (0xfffcfcfa), thumb.getTopLeft(), Colour (0xff7c7c7a), thumb.getBottomLeft(), false));
    g.fillRoundedRectangle (thumb, 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));

    for (float x = thumb.getX() + 2.5f; x < thumb.getRight() - 1.5f; x += 2.0f)
        g.drawLine (x, thumb.getY() + 2.0f, x, thumb.getBottom() - 2.0f, 0.7f);

    return image;
}

juce::Image pedalLedOn()
{
    auto image = blank (22, 22);
    Graphics g (image);
    const Point<float> c (11.0f, 11.0f);

    // Light spilling onto the bezel and the surface round it.
    ColourGradient glow (Colour (0xffff4a26).withAlpha (0.7f), c, Colour (0xffff2a10).withAlpha (0.0f), c.translated (11.0f, 0.0f), true);
    glow.addColour (0.45, Colour (0xffff3a1c).withAlpha (0.32f));
    g.setGradientFill (glow);
    fillCircle (g, c, 11.0f);

    // The lit lens: white-hot centre through orange to deep red at its rim.
    ColourGradient lens (Colour (0xfffff2dc), c.translated (-0.4f, -0.4f), Colour (0xffd0120a), c.translated (4.6f, 0.0f), true);
    lens.addColour (0.35, Colour (0xffffa070));
    lens.addColour (0.7, Colour (0xffff3a1c));
    g.setGradientFill (lens);
    fillCircle (g, c, 4.6f);

    g.setColour (juce::Colours::white.withAlpha (0.85f));
    fillCircle (g, c.translated (-1.5f, -1.7f), 1.1f);

    return image;
}
}
