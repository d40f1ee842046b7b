#include "ImageArt.h"

#include "ResgenFont.h"
#include "processor/model/FactoryNames.h"

#include <iterator>

namespace ImageArt
{
namespace
{
    using juce::Colour;
    using juce::ColourGradient;
    using juce::Graphics;
    using juce::Path;
    using juce::PathStrokeType;
    using juce::Point;
    using juce::Rectangle;

    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float sweep = pi * 300.0f / 180.0f;

    juce::Font artFont (float height)
    {
        static const auto typeface = juce::Typeface::createSystemTypefaceFor (ResgenFont::WorkSansRegular_ttf,
                                                                              (size_t) ResgenFont::WorkSansRegular_ttfSize);
        return juce::Font (typeface).withHeight (height);
    }

    juce::Image blank (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true);
    }

    Point<float> polar (Point<float> centre, float radius, float angle)
    {
        return centre.getPointOnCircumference (radius, angle);
    }

    void strokeLine (Graphics& g, Point<float> a, Point<float> b, float thickness)
    {
        Path p;
        p.startNewSubPath (a);
        p.lineTo (b);
        g.strokePath (p, PathStrokeType (thickness, PathStrokeType::curved, PathStrokeType::rounded));
    }

    void fillCircle (Graphics& g, Point<float> centre, float radius)
    {
        g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    }

    void strokeCircle (Graphics& g, Point<float> centre, float radius, float thickness)
    {
        g.drawEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, thickness);
    }

    // A soft round shadow: a radial gradient from `alpha` to clear.
    void softShadow (Graphics& g, Point<float> centre, float radius, float alpha)
    {
        ColourGradient shade (juce::Colours::black.withAlpha (alpha), centre,
                              juce::Colours::transparentBlack, centre.translated (radius, 0.0f), true);
        shade.addColour (0.6, juce::Colours::black.withAlpha (alpha * 0.8f));
        g.setGradientFill (shade);
        fillCircle (g, centre, radius);
    }

    // Tick marks of a knob scale over the 300-degree sweep.
    void knobScale (Graphics& g, Point<float> centre, float inner, float outer, int ticks, float thickness)
    {
        for (int i = 0; i < ticks; ++i)
        {
            const auto angle = -sweep / 2.0f + sweep * (float) i / (float) (ticks - 1);
            strokeLine (g, polar (centre, inner, angle), polar (centre, outer, angle), thickness);
        }
    }

    void drawText (Graphics& g, const juce::String& text, Rectangle<float> area, float height,
                   Colour colour, float kerning = 0.0f)
    {
        g.setColour (colour);
        g.setFont (artFont (height).withExtraKerningFactor (kerning));
        g.drawText (text, area, juce::Justification::centred, false);
    }

    //==========================================================================
    struct FaceStyle
    {
        Colour tolex, tolexGrain;
        Colour grilleA, grilleB;
        Colour piping;
        Colour panelTop, panelBottom, panelText;
        Colour badge, badgeText;
    };

    const FaceStyle& faceStyle (int ampIndex)
    {
        static const FaceStyle styles[] = {
            // Kestrel 50: brown tolex, wheat grille, brushed gold panel.
            { Colour (0xff2a2118), Colour (0xff3a2e22), Colour (0xffb89b6a), Colour (0xff7d6442),
              Colour (0xffe8dcc0), Colour (0xffd2b25a), Colour (0xff9c7f35), Colour (0xff241c10),
              Colour (0xff241c10), Colour (0xffe8dcc0) },
            // Heron Clean: black tolex, silver-blue grille, silver panel.
            { Colour (0xff151515), Colour (0xff222222), Colour (0xffa3adb6), Colour (0xff66707a),
              Colour (0xfff2f2f2), Colour (0xffd4d8dc), Colour (0xff8e949a), Colour (0xff101418),
              Colour (0xff1d4f8c), Colour (0xfff2f2f2) },
            // Rook Crunch: black tolex, salt-and-pepper grille, gold plexi panel.
            { Colour (0xff181818), Colour (0xff252525), Colour (0xff6a6056), Colour (0xff3a332d),
              Colour (0xfff2f2f2), Colour (0xffdcb860), Colour (0xffa7852e), Colour (0xff15110a),
              Colour (0xfff2efe6), Colour (0xff15110a) },
            // Raven Lead: black tolex, black mesh grille, anthracite panel with red.
            { Colour (0xff121212), Colour (0xff1e1e1e), Colour (0xff34343a), Colour (0xff16161a),
              Colour (0xffc8202a), Colour (0xff44444a), Colour (0xff1e1e22), Colour (0xfff2f2f2),
              Colour (0xffc8202a), Colour (0xfff2f2f2) },
        };

        static_assert (std::size (styles) == std::size (FactoryNames::amps));
        return styles[ampIndex];
    }

    void tolex (Graphics& g, Rectangle<float> area, const FaceStyle& s)
    {
        g.setColour (s.tolex);
        g.fillRect (area);

        // A fine crosshatch gives the covering some grain without noise.
        g.setColour (s.tolexGrain.withAlpha (0.5f));

        for (float x = area.getX() - area.getHeight(); x < area.getRight(); x += 6.0f)
        {
            g.drawLine (x, area.getY(), x + area.getHeight(), area.getBottom(), 0.6f);
            g.drawLine (x + area.getHeight(), area.getY(), x, area.getBottom(), 0.4f);
        }
    }

    void grille (Graphics& g, Rectangle<float> area, const FaceStyle& s)
    {
        g.saveState();
        Path outline;
        outline.addRoundedRectangle (area, 14.0f);
        g.reduceClipRegion (outline);

        g.setColour (s.grilleB);
        g.fillRect (area);

        // Woven cloth: two families of diagonal threads.
        for (float x = area.getX() - area.getHeight(); x < area.getRight(); x += 7.0f)
        {
            g.setColour (s.grilleA.withAlpha (0.55f));
            g.drawLine (x, area.getY(), x + area.getHeight(), area.getBottom(), 2.2f);
            g.setColour (s.grilleA.withAlpha (0.3f));
            g.drawLine (x + area.getHeight(), area.getY(), x, area.getBottom(), 1.6f);
        }

        // Light falls from above.
        g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.08f), area.getTopLeft(),
                                           juce::Colours::black.withAlpha (0.35f), area.getBottomLeft(), false));
        g.fillRect (area);
        g.restoreState();

        g.setColour (s.piping);
        g.drawRoundedRectangle (area, 14.0f, 4.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (area.expanded (3.0f), 16.0f, 2.0f);
    }

    void badge (Graphics& g, Point<float> centre, const juce::String& name, const FaceStyle& s)
    {
        const auto font = artFont (64.0f).withExtraKerningFactor (0.04f);
        const auto width = (float) font.getStringWidth (name) + 70.0f;
        const auto area = Rectangle<float> (width, 96.0f).withCentre (centre);

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (area.translated (3.0f, 5.0f), 12.0f);
        g.setGradientFill (ColourGradient (s.badge.brighter (0.25f), area.getTopLeft(),
                                           s.badge.darker (0.35f), area.getBottomLeft(), false));
        g.fillRoundedRectangle (area, 12.0f);
        g.setColour (s.piping);
        g.drawRoundedRectangle (area.reduced (4.0f), 9.0f, 2.0f);

        g.setColour (s.badgeText);
        g.setFont (font);
        g.drawText (name, area, juce::Justification::centred, false);
    }

    void controlPanel (Graphics& g, Rectangle<float> area, const FaceStyle& s)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (area.translated (0.0f, 4.0f), 8.0f);
        g.setGradientFill (ColourGradient (s.panelTop, area.getTopLeft(), s.panelBottom, area.getBottomLeft(), false));
        g.fillRoundedRectangle (area, 8.0f);

        // Brushed-metal streaks.
        for (float y = area.getY() + 3.0f; y < area.getBottom() - 3.0f; y += 3.0f)
        {
            const auto shade = std::fmod (y * 7.31f, 1.0f);
            g.setColour ((shade > 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha (0.035f));
            g.drawHorizontalLine ((int) y, area.getX() + 6.0f, area.getRight() - 6.0f);
        }

        g.setColour (s.piping.withAlpha (0.8f));
        g.drawRoundedRectangle (area.reduced (1.0f), 8.0f, 2.0f);
    }

    // Knob-row positions as the editor places the controls (x of the 60 x 60 box).
    struct PanelControl
    {
        const char* label;
        float x;
        bool rotary;
    };

    constexpr float knobRowY = 418.0f + 46.0f;

    constexpr PanelControl panelControls[] = {
        { "INPUT", 196.0f, true }, { "FX", 288.0f, false }, { "DRIVE", 362.0f, true },
        { "BASS", 445.0f, true }, { "MIDDLE", 528.0f, true }, { "TREBLE", 611.0f, true },
        { "PRESENCE", 694.0f, true }, { "MASTER", 777.0f, true }, { "CAB", 853.0f, false },
        { "OUTPUT", 943.0f, true },
    };

    void panelMarkings (Graphics& g, const FaceStyle& s)
    {
        for (const auto& c : panelControls)
        {
            const Point<float> centre (c.x + 30.0f, knobRowY + 30.0f);

            g.setColour (s.panelText.withAlpha (0.85f));

            if (c.rotary)
                knobScale (g, centre, 31.0f, 35.0f, 11, 1.6f);
            else
                strokeCircle (g, centre, 24.0f, 1.2f);

            drawText (g, c.label, Rectangle<float> (c.x - 20.0f, knobRowY + 64.0f, 100.0f, 18.0f),
                      13.0f, s.panelText, 0.12f);
        }

        // Socket of the clip lamp beside the input knob.
        const Point<float> led (246.0f + 11.0f, 418.0f + 36.0f + 11.0f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        fillCircle (g, led, 6.5f);
        g.setColour (s.panelText.withAlpha (0.6f));
        strokeCircle (g, led, 7.0f, 1.0f);
        drawText (g, "CLIP", Rectangle<float> (268.0f, 460.0f, 30.0f, 12.0f), 9.0f, s.panelText, 0.1f);
    }

    //==========================================================================
    void pedal (Graphics& g, Rectangle<float> body, Colour colour, const juce::String& title,
                std::initializer_list<std::pair<float, const char*>> knobs, float ledX, float switchX)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRoundedRectangle (body.translated (2.0f, 4.0f), 9.0f);
        g.setGradientFill (ColourGradient (colour.brighter (0.3f), body.getTopLeft(),
                                           colour.darker (0.4f), body.getBottomLeft(), false));
        g.fillRoundedRectangle (body, 9.0f);
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawRoundedRectangle (body.reduced (1.0f), 8.0f, 1.2f);

        for (auto corner : { body.getTopLeft().translated (8.0f, 8.0f), body.getTopRight().translated (-8.0f, 8.0f),
                             body.getBottomLeft().translated (8.0f, -8.0f), body.getBottomRight().translated (-8.0f, -8.0f) })
        {
            g.setColour (Colour (0xff8a8a8a));
            fillCircle (g, corner, 3.0f);
            g.setColour (Colour (0xff3a3a3a));
            strokeLine (g, corner.translated (-2.0f, 0.0f), corner.translated (2.0f, 0.0f), 0.8f);
        }

        drawText (g, title, Rectangle<float> (body.getX(), 18.0f, body.getWidth(), 26.0f), 19.0f,
                  Colour (0xfff2ead8), 0.15f);

        for (const auto& [x, label] : knobs)
        {
            const Point<float> centre (x + 20.0f, 56.0f + 20.0f);
            softShadow (g, centre.translated (1.0f, 2.0f), 21.0f, 0.45f);
            drawText (g, label, Rectangle<float> (x - 10.0f, 100.0f, 60.0f, 12.0f), 9.5f, Colour (0xfff2ead8), 0.1f);
        }

        // Lamp socket: the lit lamp image is drawn over it.
        const Point<float> led (ledX + 11.0f, 129.0f + 11.0f);
        g.setColour (Colour (0xff1a0606));
        fillCircle (g, led, 6.0f);
        g.setColour (Colour (0xff9a9a9a));
        strokeCircle (g, led, 7.0f, 1.5f);

        // Footswitch: hex nut and a chrome button.
        const Point<float> fs (switchX + 60.0f, 183.0f + 37.0f);
        softShadow (g, fs.translated (1.5f, 3.0f), 26.0f, 0.5f);
        Path nut;
        nut.addPolygon (fs, 6, 21.0f, pi / 6.0f);
        g.setGradientFill (ColourGradient (Colour (0xffd0d0d0), fs.translated (-15.0f, -15.0f),
                                           Colour (0xff5a5a5a), fs.translated (15.0f, 15.0f), false));
        g.fillPath (nut);
        g.setGradientFill (ColourGradient (Colour (0xfff4f4f4), fs.translated (-8.0f, -10.0f),
                                           Colour (0xff6e6e6e), fs.translated (8.0f, 12.0f), true));
        fillCircle (g, fs, 14.0f);
        g.setColour (Colour (0xff3a3a3a));
        strokeCircle (g, fs, 14.0f, 1.0f);
    }
}

float pointerAngle (int frame) noexcept
{
    return -sweep / 2.0f + sweep * (float) frame / (float) (knobFrames - 1);
}

juce::Image mainKnobFrame (int frame)
{
    auto image = blank (60, 60);
    Graphics g (image);
    const Point<float> c (30.0f, 30.0f);
    const auto angle = pointerAngle (frame);

    softShadow (g, c.translated (1.0f, 2.0f), 29.0f, 0.55f);

    // Black skirt with knurled edge; the ridges turn with the knob.
    g.setGradientFill (ColourGradient (Colour (0xff3a3a3a), 10.0f, 8.0f, Colour (0xff0c0c0c), 50.0f, 54.0f, false));
    fillCircle (g, c, 26.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));

    for (int i = 0; i < 48; ++i)
    {
        const auto a = angle + 2.0f * pi * (float) i / 48.0f;
        strokeLine (g, polar (c, 22.5f, a), polar (c, 25.5f, a), 0.8f);
    }

    // Brushed metal cap.
    g.setGradientFill (ColourGradient (Colour (0xffe6e6e6), 16.0f, 14.0f, Colour (0xff6c6c6c), 44.0f, 46.0f, false));
    fillCircle (g, c, 19.0f);
    g.setColour (juce::Colours::black.withAlpha (0.06f));

    for (float r = 4.0f; r < 19.0f; r += 2.5f)
        strokeCircle (g, c, r, 0.6f);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    strokeCircle (g, c, 19.0f, 1.0f);

    // Pointer: a cream line with a dark edge so it reads on metal and on black.
    const auto inner = polar (c, 7.0f, angle);
    const auto outer = polar (c, 25.0f, angle);
    g.setColour (Colour (0xff141414));
    strokeLine (g, inner, outer, 4.4f);
    g.setColour (Colour (0xfff6f1e4));
    strokeLine (g, inner, outer, 2.6f);

    return image;
}

juce::Image pedalKnobFrame (int frame)
{
    auto image = blank (40, 40);
    Graphics g (image);
    const Point<float> c (20.0f, 20.0f);
    const auto angle = pointerAngle (frame);

    softShadow (g, c.translated (0.8f, 1.5f), 19.5f, 0.5f);

    g.setGradientFill (ColourGradient (Colour (0xff4a4a4a), 8.0f, 6.0f, Colour (0xff0a0a0a), 32.0f, 36.0f, false));
    fillCircle (g, c, 17.0f);
    g.setGradientFill (ColourGradient (Colour (0xff2e2e2e), 12.0f, 10.0f, Colour (0xff121212), 28.0f, 30.0f, false));
    fillCircle (g, c, 12.5f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    strokeCircle (g, c, 12.5f, 0.8f);

    g.setColour (Colour (0xfff6f1e4));
    strokeLine (g, polar (c, 4.0f, angle), polar (c, 16.0f, angle), 2.2f);

    return image;
}

juce::Image toggleSwitch (bool up)
{
    auto image = blank (60, 60);
    Graphics g (image);
    const Point<float> c (30.0f, 30.0f);

    // Mounting nut and bezel.
    softShadow (g, c.translated (1.0f, 2.0f), 20.0f, 0.5f);
    Path nut;
    nut.addPolygon (c, 6, 14.0f, pi / 6.0f);
    g.setGradientFill (ColourGradient (Colour (0xffdadada), 18.0f, 18.0f, Colour (0xff555555), 42.0f, 42.0f, false));
    g.fillPath (nut);
    g.setColour (Colour (0xff202020));
    fillCircle (g, c, 7.5f);

    // Bat lever, thicker at the pivot, with a ball tip.
    const auto direction = up ? -1.0f : 1.0f;
    const Point<float> tip (30.0f, 30.0f + direction * 21.0f);
    Path lever;
    lever.startNewSubPath (26.5f, 30.0f);
    lever.lineTo (33.5f, 30.0f);
    lever.lineTo (tip.x + 2.5f, tip.y);
    lever.lineTo (tip.x - 2.5f, tip.y);
    lever.closeSubPath();
    g.setGradientFill (ColourGradient (Colour (0xfff4f4f4), 26.0f, 30.0f, Colour (0xff7a7a7a), 34.0f, 30.0f, false));
    g.fillPath (lever);
    g.setGradientFill (ColourGradient (Colour (0xffffffff), tip.translated (-2.0f, -2.0f),
                                       Colour (0xff6a6a6a), tip.translated (4.0f, 4.0f), true));
    fillCircle (g, tip, 5.0f);
    g.setColour (Colour (0xff3a3a3a));
    strokeCircle (g, tip, 5.0f, 0.8f);

    return image;
}

juce::Image channelSwitch (bool right)
{
    auto image = blank (27, 14);
    Graphics g (image);
    const Rectangle<float> body (0.5f, 0.5f, 26.0f, 13.0f);

    g.setColour (Colour (0xff1c1c1c));
    g.fillRoundedRectangle (body, 6.5f);
    g.setColour (Colour (0xff7a7a7a));
    g.drawRoundedRectangle (body, 6.5f, 1.0f);

    const auto thumb = Rectangle<float> (11.0f, 10.0f).withCentre ({ right ? 19.5f : 7.5f, 7.0f });
    g.setGradientFill (ColourGradient (Colour (0xffeeeeee), thumb.getTopLeft(), Colour (0xff8a8a8a), thumb.getBottomLeft(), false));
    g.fillRoundedRectangle (thumb, 5.0f);

    drawText (g, right ? "R" : "L", Rectangle<float> (right ? 1.0f : 14.0f, 1.0f, 12.0f, 12.0f), 9.0f, Colour (0xfff2f2f2));

    return image;
}

juce::Image pedalLedOn()
{
    auto image = blank (22, 22);
    Graphics g (image);
    const Point<float> c (11.0f, 11.0f);

    ColourGradient glow (Colour (0xffff3020).withAlpha (0.75f), c, Colour (0xffff2010).withAlpha (0.0f), { 22.0f, 11.0f }, true);
    g.setGradientFill (glow);
    fillCircle (g, c, 11.0f);

    g.setGradientFill (ColourGradient (Colour (0xffffb0a0), { 9.0f, 8.0f }, Colour (0xffc00808), { 15.0f, 16.0f }, true));
    fillCircle (g, c, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    fillCircle (g, { 9.3f, 9.0f }, 1.4f);

    return image;
}

juce::Image pedalBoard()
{
    auto image = blank (575, 275);
    Graphics g (image);

    // The board: dark, ribbed and fully opaque, so it covers the face below it.
    g.setGradientFill (ColourGradient (Colour (0xff2a2a2e), 0.0f, 0.0f, Colour (0xff121214), 0.0f, 275.0f, false));
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.03f));

    for (int y = 4; y < 275; y += 8)
        g.drawHorizontalLine (y, 0.0f, 575.0f);

    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, 575, 275, 2);

    pedal (g, { 26.0f, 12.0f, 128.0f, 252.0f }, Colour (0xff3b4a5a), "GATE", { { 70.0f, "THRESH" } }, 77.0f, 32.0f);
    pedal (g, { 158.0f, 12.0f, 124.0f, 252.0f }, Colour (0xff2f6b3a), "DRIVE",
           { { 160.0f, "DRIVE" }, { 200.0f, "TONE" }, { 238.0f, "LEVEL" } }, 207.0f, 160.0f);
    pedal (g, { 288.0f, 12.0f, 124.0f, 252.0f }, Colour (0xff24466e), "ECHO",
           { { 290.0f, "TIME" }, { 330.0f, "FDBK" }, { 368.0f, "MIX" } }, 338.0f, 290.0f);
    pedal (g, { 418.0f, 12.0f, 124.0f, 252.0f }, Colour (0xff6e2430), "VERB",
           { { 420.0f, "TIME" }, { 460.0f, "TONE" }, { 500.0f, "MIX" } }, 470.0f, 420.0f);

    return image;
}

juce::Image ampFace (int ampIndex)
{
    const auto& s = faceStyle (ampIndex);
    const juce::String name (FactoryNames::amps[ampIndex].name);

    juce::Image image (juce::Image::ARGB, 1200, 600, true);
    Graphics g (image);

    tolex (g, { 0.0f, 0.0f, 1200.0f, 600.0f }, s);

    // Piping along the top strip that holds the amp and preset choosers.
    g.setColour (s.piping.withAlpha (0.7f));
    g.drawHorizontalLine (108, 24.0f, 1176.0f);

    const Rectangle<float> cloth (34.0f, 120.0f, 1132.0f, 282.0f);
    grille (g, cloth, s);

    drawText (g, "ORRIN VALE", { cloth.getX(), 136.0f, cloth.getWidth(), 30.0f }, 24.0f, s.piping, 0.45f);
    badge (g, { 600.0f, 262.0f }, name, s);

    controlPanel (g, { 24.0f, 424.0f, 1152.0f, 150.0f }, s);
    panelMarkings (g, s);

    return image;
}

juce::Image appIcon (int size)
{
    auto image = blank (size, size);
    Graphics g (image);
    const auto scale = (float) size / 128.0f;
    g.addTransform (juce::AffineTransform::scale (scale));

    const Rectangle<float> tile (4.0f, 4.0f, 120.0f, 120.0f);
    g.setGradientFill (ColourGradient (Colour (0xff303036), tile.getTopLeft(), Colour (0xff0c0c0e), tile.getBottomRight(), false));
    g.fillRoundedRectangle (tile, 26.0f);
    g.setColour (Colour (0xffe0a040).withAlpha (0.9f));
    g.drawRoundedRectangle (tile.reduced (1.5f), 25.0f, 2.0f);

    const Point<float> c (64.0f, 64.0f);
    const auto angle = pointerAngle (41); // turned up past the middle

    // Amber arc of the sweep, bright up to the pointer.
    Path track;
    track.addCentredArc (c.x, c.y, 42.0f, 42.0f, 0.0f, -sweep / 2.0f, sweep / 2.0f, true);
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    g.strokePath (track, PathStrokeType (6.0f, PathStrokeType::curved, PathStrokeType::rounded));
    Path lit;
    lit.addCentredArc (c.x, c.y, 42.0f, 42.0f, 0.0f, -sweep / 2.0f, angle, true);
    g.setColour (Colour (0xffe0a040));
    g.strokePath (lit, PathStrokeType (6.0f, PathStrokeType::curved, PathStrokeType::rounded));

    softShadow (g, c.translated (1.5f, 3.0f), 34.0f, 0.6f);
    g.setGradientFill (ColourGradient (Colour (0xffe6e6e6), 44.0f, 40.0f, Colour (0xff5c5c5c), 84.0f, 90.0f, false));
    fillCircle (g, c, 30.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    strokeCircle (g, c, 30.0f, 1.2f);

    g.setColour (Colour (0xff141414));
    strokeLine (g, polar (c, 10.0f, angle), polar (c, 28.0f, angle), 7.0f);
    g.setColour (Colour (0xfff6f1e4));
    strokeLine (g, polar (c, 10.0f, angle), polar (c, 28.0f, angle), 4.5f);

    return image;
}
}
