// The pedal board: four painted pedals on a carpeted case. The editor lays
// the pedal knobs, lamps and invisible footswitch buttons over it.

#include "ArtCommon.h"
#include "ArtLayout.h"
#include "ImageArt.h"

#include <iterator>

namespace ImageArt
{
using namespace Art;

namespace
{
    constexpr int boardWidth = 575, boardHeight = 275;

    // Selects which per-pixel rule paintFinish uses for a pedal's paint; each pedal has one finish
    // in looks.
    enum class Finish { hammertone, metallic, sparkle, enamel };

    struct PedalLook
    {
        Colour paint;
        Finish finish;
        Colour ink;
        // Board x coordinates of the enclosure. They are chosen to centre on the footswitch: the
        // first pedal spans 30 to 154, centre 92, and its footswitch area starts at 32 and is 120
        // wide, centre 92.
        float left, right;   // the enclosure's extent on the board
    };

    // One look per pedal, in the order of ArtLayout::pedals.
    const PedalLook looks[] = {
        { Colour (0xff464b52), Finish::hammertone, Colour (0xfff1ede3), 30.0f, 154.0f },
        { Colour (0xff2c7a48), Finish::metallic, Colour (0xfff5f2e6), 158.0f, 282.0f },
        { Colour (0xff1f4c86), Finish::sparkle, Colour (0xffeef3fb), 288.0f, 412.0f },
        { Colour (0xffe6dbc1), Finish::enamel, Colour (0xff3a2418), 418.0f, 542.0f },
    };

    // looks is indexed in step with ArtLayout::pedals, so adding a pedal without a look fails to
    // compile.
    static_assert (std::size (looks) == std::size (ArtLayout::pedals));

    // The body is 248 px tall, which holds the footswitch click area from 183 to 258 and the knobs
    // from 56.
    constexpr float pedalTop = 14.0f, pedalBottom = 262.0f;

    juce::Image carpet()
    {
        // Black hook-and-loop carpet: short fibres in every direction.
        return renderPixels (boardWidth, boardHeight, [] (int x, int y)
        {
            // Mixes a per-pixel hash with a hash shared by each 2 x 2 block, using different
            // seeds. The weights sum to 1, so fibre keeps the range of hash01 and adds coarser
            // clumps to the fine grain.
            const auto fibre = hash01 (x, y, 0xca) * 0.6f + hash01 (x / 2, y / 2, 0xcb) * 0.4f;
            const auto v = 0.055f + 0.045f * fibre;
            return Rgb::grey (v).toColour();
        });
    }

    // The image is sized to the pedal body and painted in its own coordinates; pedal places it at
    // the body's top-left. The seed makes pedals with the same finish differ.
    juce::Image paintFinish (const PedalLook& look, int width, int height, juce::uint32 seed)
    {
        const auto base = Rgb::of (look.paint);

        return renderPixels (width, height, [&] (int x, int y)
        {
            const auto fx = (float) x, fy = (float) y;

            switch (look.finish)
            {
                case Finish::hammertone:
                {
                    // Dimpled paint: a bumpy field lit from the upper left.
                    const auto h = [&] (float px, float py) { return fractalNoise (px / 3.5f, py / 3.5f, 2, seed); };
                    // Height at the upper-left neighbour minus height at the lower-right one. It
                    // is positive where the surface faces the light, which both brightens the base
                    // and, above zero only, adds a grey highlight.
                    const auto slope = h (fx - 1.0f, fy - 1.0f) - h (fx + 1.0f, fy + 1.0f);
                    return (base * (1.0f + 0.5f * slope) + Rgb::grey (juce::jmax (0.0f, slope) * 0.06f)).toColour();
                }
                case Finish::metallic:
                {
                    const auto flake = hash01 (x, y, seed) - 0.5f;
                    return (base * (1.0f + 0.12f * flake)).toColour();
                }
                case Finish::sparkle:
                {
                    const auto flake = hash01 (x, y, seed);
                    // Only flakes above 0.996 get the extra 0.25 grey, so just a sparse scatter of
                    // pixels glints.
                    const auto glint = flake > 0.996f ? 0.25f : 0.0f;
                    return (base * (0.94f + 0.14f * flake) + Rgb::grey (glint)).toColour();
                }
                case Finish::enamel:
                // Any finish not matched above is also painted as enamel.
                default:
                {
                    // Sampling noise at 1/30 of the pixel scale gives broad, slow clouds, and the
                    // 0.03 factor keeps the tint within about 3 percent.
                    const auto cloud = valueNoise (fx / 30.0f, fy / 30.0f, seed) - 0.5f;
                    return (base * (1.0f + 0.03f * cloud)).toColour();
                }
            }
        });
    }

    // Draws around the footswitch centre c, back to front: washer, nut, collar, dome, highlight.
    // Each layer covers the middle of the one before it.
    void footswitch (Graphics& g, Point<float> c)
    {
        // Washer, hex nut, then the domed plunger cap.
        dropShadow (g, circle (c, 19.0f), juce::Colours::black.withAlpha (0.7f), 5, { 2, 4 });

        ColourGradient washer (Colour (0xffd4d4d2), c.translated (-14.0f, -16.0f), Colour (0xff454545), c.translated (14.0f, 18.0f), false);
        g.setGradientFill (washer);
        fillCircle (g, c, 19.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (c.x - 19.0f, c.y - 19.0f, 38.0f, 38.0f, 0.8f);

        Path nut;
        // A hexagon of radius 16.5 turned by 30 degrees, so the facet loop below can walk its
        // corners from pi/6 in steps of pi/3.
        nut.addPolygon (c, 6, 16.5f, pi / 6.0f);
        dropShadow (g, nut, juce::Colours::black.withAlpha (0.5f), 2, { 1, 2 });
        ColourGradient nutShade (Colour (0xfffbfbfa), c.translated (-10.0f, -12.0f), Colour (0xff5c5c5c), c.translated (10.0f, 14.0f), false);
        nutShade.addColour (0.55, Colour (0xffaeaeac));
        g.setGradientFill (nutShade);
        g.fillPath (nut);

        // Each facet is a band between the nut's corners at radius 16.5 and an inner ring at 13,
        // shaded by which way it faces.
        for (int i = 0; i < 6; ++i)
        {
            const auto a0 = pi / 6.0f + pi / 3.0f * (float) i, a1 = a0 + pi / 3.0f;
            Path facet;
            facet.startNewSubPath (polar (c, 16.5f, a0));
            facet.lineTo (polar (c, 16.5f, a1));
            facet.lineTo (polar (c, 13.0f, a1));
            facet.lineTo (polar (c, 13.0f, a0));
            facet.closeSubPath();
            const auto mid = (a0 + a1) * 0.5f;
            // Projects the facet's mid angle onto a fixed direction of unit length (-0.6, 0.8).
            // The sign picks a white or black tint, and the magnitude, at most 1, gives an alpha
            // of up to 0.3.
            const auto facing = -0.6f * std::sin (mid) + 0.8f * std::cos (mid);
            g.setColour ((facing > 0.0f ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (facing) * 0.3f));
            g.fillPath (facet);
        }

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (nut, PathStrokeType (0.8f));

        // Threaded collar.
        g.setGradientFill (ColourGradient (Colour (0xffe8e8e6), c.translated (-8.0f, -9.0f), Colour (0xff4a4a4a), c.translated (8.0f, 10.0f), false));
        fillCircle (g, c, 12.5f);
        g.setColour (juce::Colours::black.withAlpha (0.22f));

        // Rings at 10, 10.9 and 11.8. The next step, 12.7, passes 12.5, so three thread lines are
        // drawn.
        for (float r = 10.0f; r <= 12.5f; r += 0.9f)
            g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.5f);

        // Dome.
        dropShadow (g, circle (c, 9.5f), juce::Colours::black.withAlpha (0.6f), 2, { 1, 2 });
        // A radial gradient centred on the same offset as the highlight dot drawn last, so the
        // dome looks lit from the upper left.
        ColourGradient dome (Colour (0xffffffff), c.translated (-3.0f, -3.5f), Colour (0xff3c3c3c), c.translated (7.0f, 8.0f), true);
        dome.addColour (0.25, Colour (0xffeaeae8));
        dome.addColour (0.7, Colour (0xff8a8a88));
        g.setGradientFill (dome);
        fillCircle (g, c, 9.5f);
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        fillCircle (g, c.translated (-3.2f, -3.6f), 1.8f);
    }

    // index is used only to seed the paint finish.
    void pedal (Graphics& g, const ArtLayout::Pedal& layout, const PedalLook& look, int index)
    {
        const Rectangle<float> body (look.left, pedalTop, look.right - look.left, pedalBottom - pedalTop);
        // The footswitch centre, used to centre the printed line near the bottom. For the
        // overdrive this is 160 + 60 = 220, which is also the centre of its body, 158 to 282.
        const auto centreX = (float) layout.footswitch().centre().x;
        Path outline;
        outline.addRoundedRectangle (body, 10.0f);

        dropShadow (g, outline, juce::Colours::black.withAlpha (0.85f), 7, { 2, 5 });
        fillWithImage (g, outline, paintFinish (look, (int) body.getWidth(), (int) body.getHeight(), 0x900u + (juce::uint32) index),
                       body.getTopLeft());

        // Cast-box light: a soft sheen from above and rounded edges.
        g.saveState();
        // The clip keeps the rectangular sheen fill inside the rounded outline. restoreState drops
        // it before the rim and outline are drawn.
        g.reduceClipRegion (outline);
        ColourGradient sheen (juce::Colours::white.withAlpha (0.16f), 0.0f, body.getY(),
                              juce::Colours::black.withAlpha (0.22f), 0.0f, body.getBottom(), false);
        sheen.addColour (0.3, juce::Colours::white.withAlpha (0.03f));
        g.setGradientFill (sheen);
        g.fillRect (body);
        g.restoreState();

        Path rim;
        rim.addRoundedRectangle (body.reduced (2.0f), 8.0f);
        bevel (g, rim, 3.0f, juce::Colours::white.withAlpha (0.4f), juce::Colours::black.withAlpha (0.4f));
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        g.strokePath (outline, PathStrokeType (1.0f));

        const auto ink = look.ink;
        // Light ink gets a dark drop shadow under the title and a lift of 0. Dark ink gets no
        // shadow and a lift of 0.4, which is passed to printedText.
        const auto lightInk = ink.getPerceivedBrightness() > 0.5f;
        const auto lift = lightInk ? 0.0f : 0.4f;

        // The name, bold by a hairline stroke, and a rule under it.
        const auto title = textPath (layout.name, spacedFont (layout.numKnobs == 1 ? 15.5f : 16.0f, 0.1f),
                                     { body.getX() + 6.0f, 22.0f, body.getWidth() - 12.0f, 18.0f });

        if (lightInk)
            dropShadow (g, title, juce::Colours::black.withAlpha (0.6f), 2, { 0, 1 });

        g.setColour (ink);
        g.fillPath (title);
        // Stroking the filled glyphs with a 0.5 px line thickens them into the bold look.
        g.strokePath (title, PathStrokeType (0.5f));
        g.setColour (ink.withAlpha (0.55f));
        g.fillRect (body.getX() + 16.0f, 46.0f, body.getWidth() - 32.0f, 1.0f);

        // Knob labels and a shallow seat under each knob.
        for (int k = 0; k < layout.numKnobs; ++k)
        {
            const auto& knob = layout.knobs[k];
            const auto box = knob.box().toFloat();
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            // A translucent dark disc 1 px below the knob centre, radius 17.5 against the knob
            // box's 20, reads as a seat under the knob.
            fillCircle (g, box.getCentre().translated (0.0f, 1.0f), 17.5f);

            auto f = spacedFont (8.5f, 0.08f);
            // Knobs on a three-knob pedal are about 40 px apart, for example 160, 200 and 238, so
            // labels must fit in 37 px. The single-knob pedal can use the whole 90 px label box.
            const auto room = layout.numKnobs == 1 ? 90.0f : 37.0f;

            // Kerning is reduced in 0.02 steps until the label fits its room.
            while (textWidth (knob.label, f) > room)
                f = f.withExtraKerningFactor (f.getExtraKerningFactor() - 0.02f);

            // A 90 px box centred on the knob at y 100, between the knob's bottom edge at 96 and
            // the lamps at 129.
            printedText (g, knob.label, f, { box.getCentreX() - 45.0f, 100.0f, 90.0f, 9.0f }, ink, lift);
        }

        // Lamp socket; the lit lamp is drawn over it.
        lampBezel (g, layout.led().centre(), 7.5f, Colour (0xffff3020));

        // Centred on the footswitch at y 165, just above its click area at 183.
        printedText (g, "ORRIN VALE", spacedFont (7.0f, 0.35f), { centreX - 50.0f, 165.0f, 100.0f, 8.0f }, ink.withAlpha (0.75f), lift);

        // The footswitch is drawn last so nothing paints over it.
        footswitch (g, layout.footswitch().centre());
    }
}

juce::Image pedalBoard()
{
    auto image = blank (boardWidth, boardHeight);
    Graphics g (image);
    const Rectangle<float> board (0.0f, 0.0f, (float) boardWidth, (float) boardHeight);

    // Aluminium case edge round a carpeted floor.
    Path caseOutline;
    caseOutline.addRoundedRectangle (board, 9.0f);
    ColourGradient alu (Colour (0xffd6d8da), 0.0f, 0.0f, Colour (0xff6c6e72), 0.0f, (float) boardHeight, false);
    alu.addColour (0.5, Colour (0xffa4a6aa));
    g.setGradientFill (alu);
    g.fillPath (caseOutline);

    Path floor;
    floor.addRoundedRectangle (board.reduced (6.0f), 5.0f);
    fillWithImage (g, floor, carpet());
    // The inner shadow darkens the floor's edges, and the two bevels swap their colours so the
    // floor and the case edge shade in opposite senses.
    innerShadow (g, floor, juce::Colours::black, 6, { 0, 3 });
    bevel (g, floor, 1.2f, juce::Colours::black.withAlpha (0.7f), juce::Colours::white.withAlpha (0.5f));
    bevel (g, caseOutline, 1.2f, juce::Colours::white.withAlpha (0.7f), juce::Colours::black.withAlpha (0.7f));

    // Pedals are drawn left to right, each paired with its look by index.
    for (size_t i = 0; i < std::size (ArtLayout::pedals); ++i)
        pedal (g, ArtLayout::pedals[i], looks[i], (int) i);

    return image;
}
}
