/*
 * Implements the Art drawing helpers: lettering in an embedded font, noise built from integer
 * hashing, and shadows, bevels and small hardware painted into a juce::Graphics. hash01 feeds
 * valueNoise, which feeds fractalNoise, so each result depends only on (x, y, seed). textPath
 * turns text into a Path that printedText fills. screw and lampBezel are layered from circle,
 * fillCircle, strokeLine and dropShadow, drawn back to front.
 */
#include "ArtCommon.h"

#include "ResgenFont.h"

namespace Art
{
juce::Font font (float height)
{
    // The typeface is built once, on the first call, and every later font shares it.
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (ResgenFont::WorkSansRegular_ttf,
                                                                          (size_t) ResgenFont::WorkSansRegular_ttfSize);
    return juce::Font (typeface).withHeight (height);
}

juce::Font spacedFont (float height, float kerning)
{
    return font (height).withExtraKerningFactor (kerning);
}

juce::Image blank (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

//==============================================================================
float hash01 (int x, int y, juce::uint32 seed) noexcept
{
    // The xor-shift and multiply rounds below spread each input bit across the whole word, so
    // neighbouring cells get unrelated values.
    auto h = (juce::uint32) x * 0x8da6b343u ^ (juce::uint32) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The top 24 bits over 2^24 give a value in [0, 1). The largest, 16777215, maps to just under
    // 1, and 24 bits fit a float's mantissa exactly.
    return (float) (h >> 8) / 16777216.0f;
}

float valueNoise (float x, float y, juce::uint32 seed) noexcept
{
    // floor rather than truncation keeps negative coordinates in the cell below: x = -0.3 gives
    // cell -1 and tx 0.7.
    const auto fx = std::floor (x), fy = std::floor (y);
    const auto ix = (int) fx, iy = (int) fy;
    auto tx = x - fx, ty = y - fy;
    // Smoothstep, 3t² - 2t³, has zero slope at the cell edges, so the blended surface has no
    // creases. tx 0.25 becomes 0.15625, and 0.5 stays 0.5.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);

    const auto a = hash01 (ix, iy, seed), b = hash01 (ix + 1, iy, seed);
    const auto c = hash01 (ix, iy + 1, seed), d = hash01 (ix + 1, iy + 1, seed);
    return juce::jmap (ty, juce::jmap (tx, a, b), juce::jmap (tx, c, d));
}

float fractalNoise (float x, float y, int octaves, juce::uint32 seed) noexcept
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;

    for (int i = 0; i < octaves; ++i)
    {
        // Each octave gets its own seed offset, a 2.03 times finer grid and half the weight.
        // Dividing by the summed weights (1.75 for three octaves) keeps the result in 0 to 1.
        // octaves must be at least 1, since with none both sums stay 0.
        sum += weight * valueNoise (x, y, seed + (juce::uint32) i * 101u);
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }

    return sum / total;
}

void fillWithImage (Graphics& g, const Path& path, const juce::Image& image, Point<float> origin)
{
    // The translation puts the image's pixel (0, 0) at origin, and fillPath limits the fill to the
    // path's anti-aliased shape.
    g.setFillType (juce::FillType (image, juce::AffineTransform::translation (origin)));
    g.fillPath (path);
}

Colour scaled (Colour c, float brightness) noexcept
{
    const auto channel = [brightness] (juce::uint8 v)
    {
        // Each colour channel is scaled and clamped, while alpha passes through unchanged: 200 at
        // brightness 1.5 gives 300, clamped to 255.
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) v * brightness));
    };

    return Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

//==============================================================================
Point<float> polar (Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

Path circle (Point<float> centre, float radius)
{
    Path p;
    p.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    return p;
}

void fillCircle (Graphics& g, Point<float> centre, float radius)
{
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

void strokeLine (Graphics& g, Point<float> a, Point<float> b, float thickness)
{
    Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    // Rounded caps reach half the thickness past each end point.
    g.strokePath (p, PathStrokeType (thickness, PathStrokeType::curved, PathStrokeType::rounded));
}

void dropShadow (Graphics& g, const Path& path, Colour colour, int radius, Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, path);
}

void innerShadow (Graphics& g, const Path& path, Colour colour, int radius, Point<int> offset)
{
    // The state is saved because the reduced clip can only be undone by restoreState.
    g.saveState();
    g.reduceClipRegion (path);

    Path outside;
    // A frame is built as a rectangle with the path as its hole, using even-odd winding. Its
    // shadow falls inward and the clip keeps only the part inside the path. The margin keeps the
    // rectangle's own outer shadow away: radius 3 with offset (0, 2) gives 12 px.
    outside.addRectangle (path.getBounds().expanded ((float) (radius * 2 + std::abs (offset.x) + std::abs (offset.y) + 4)));
    outside.addPath (path);
    outside.setUsingNonZeroWinding (false);
    juce::DropShadow (colour, radius, offset).drawForPath (g, outside);

    g.restoreState();
}

void bevel (Graphics& g, const Path& path, float thickness, Colour light, Colour dark)
{
    const auto b = path.getBounds();
    ColourGradient edge (light, b.getX(), b.getY(), dark, b.getRight(), b.getBottom(), false);
    // The halfway colour is faint, so the edge fades out where the light and dark sides meet.
    edge.addColour (0.5, light.interpolatedWith (dark, 0.5f).withMultipliedAlpha (0.3f));
    g.setGradientFill (edge);
    g.strokePath (path, PathStrokeType (thickness));
}

//==============================================================================
Path textPath (const juce::String& text, const juce::Font& f, Rectangle<float> area, juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (f, text, 0.0f, 0.0f);

    Path p;
    glyphs.createPath (p);

    // Place by the letters' own outline, so capitals sit optically centred.
    const auto ink = p.getBounds();
    // Width comes from the advance box, whitespace included, and height from the ink outline. The
    // translation moves the advance box's left edge and the ink's top to the justified rectangle.
    const auto advance = glyphs.getBoundingBox (0, -1, true);
    const auto box = Rectangle<float> (advance.getWidth(), ink.getHeight());
    const auto placed = justification.appliedToRectangle (box, area);
    p.applyTransform (juce::AffineTransform::translation (placed.getX() - advance.getX(), placed.getY() - ink.getY()));
    return p;
}

float textWidth (const juce::String& text, const juce::Font& f)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (f, text, 0.0f, 0.0f);
    // Whitespace glyphs are left out, so trailing spaces add no width.
    return glyphs.getBoundingBox (0, -1, false).getWidth();
}

void printedText (Graphics& g, const juce::String& text, const juce::Font& f, Rectangle<float> area,
                  Colour ink, float lift, juce::Justification justification)
{
    const auto p = textPath (text, f, area, justification);

    // The light copy is drawn first and 0.8 px lower, so the ink covers all but its lower edge. A
    // lift of 0 skips it.
    if (lift > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (lift));
        g.fillPath (p, juce::AffineTransform::translation (0.0f, 0.8f));
    }

    g.setColour (ink);
    g.fillPath (p);
}

//==============================================================================
void screw (Graphics& g, Point<float> centre, float radius, float angle)
{
    // The shadow goes down first, and the head then covers all but its offset rim.
    dropShadow (g, circle (centre, radius), juce::Colours::black.withAlpha (0.6f), 2, { 0, 1 });

    ColourGradient head (Colour (0xfff0f0ee), centre.translated (-radius * 0.5f, -radius * 0.6f),
                         Colour (0xff4c4c4c), centre.translated (radius * 0.7f, radius * 0.9f), true);
    head.addColour (0.45, Colour (0xffa8a8a6));
    g.setGradientFill (head);
    fillCircle (g, centre, radius);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, 0.7f);

    // The cross: dark slots with a light lower lip.
    for (auto a : { angle, angle + pi * 0.5f })
    {
        const auto p1 = polar (centre, radius * 0.68f, a), p2 = polar (centre, radius * 0.68f, a + pi);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // A slightly wider light slot, 0.6 px lower and drawn first, leaves a lip below the dark
        // slot.
        strokeLine (g, p1.translated (0.0f, 0.6f), p2.translated (0.0f, 0.6f), radius * 0.32f);
        g.setColour (Colour (0xff262626));
        strokeLine (g, p1, p2, radius * 0.3f);
    }
}

void lampBezel (Graphics& g, Point<float> centre, float radius, Colour lens)
{
    dropShadow (g, circle (centre, radius), juce::Colours::black.withAlpha (0.7f), 3, { 0, 1 });

    ColourGradient ring (Colour (0xfff4f4f2), centre.translated (-radius * 0.6f, -radius * 0.8f),
                         Colour (0xff3e3e3e), centre.translated (radius * 0.6f, radius * 0.9f), false);
    ring.addColour (0.5, Colour (0xff9a9a98));
    g.setGradientFill (ring);
    fillCircle (g, centre, radius);

    const auto inner = radius * 0.72f;
    // The dark top and light bottom make the well read as recessed under light from above.
    ColourGradient well (Colour (0xff2a2a2a), centre.translated (0.0f, -inner),
                         Colour (0xffd8d8d6), centre.translated (0.0f, inner), false);
    g.setGradientFill (well);
    fillCircle (g, centre, inner);

    // Unlit lens: deep colour with a glassy highlight.
    const auto glass = inner * 0.82f;
    // The lens body runs from 55% down to 12% of the lens colour's brightness, darkest towards the
    // lower right.
    ColourGradient body (scaled (lens, 0.55f), centre.translated (-glass * 0.3f, -glass * 0.4f),
                         scaled (lens, 0.12f), centre.translated (glass, glass), true);
    g.setGradientFill (body);
    fillCircle (g, centre, glass);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    fillCircle (g, centre.translated (-glass * 0.35f, -glass * 0.4f), glass * 0.28f);
}
}
