#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing helpers shared by the pictures: lettering in the embedded font,
// reproducible noise for materials, shadows, bevels and small hardware.
namespace Art
{
    using juce::Colour;
    using juce::ColourGradient;
    using juce::Graphics;
    using juce::Path;
    using juce::PathStrokeType;
    using juce::Point;
    using juce::Rectangle;

    constexpr float pi = juce::MathConstants<float>::pi;

    juce::Font font (float height);
    juce::Image blank (int width, int height);

    //==========================================================================
    // Noise from integer hashing: the same on every machine and every run.
    float hash01 (int x, int y, juce::uint32 seed) noexcept;              // 0 to 1
    float valueNoise (float x, float y, juce::uint32 seed) noexcept;      // smooth, 0 to 1
    float fractalNoise (float x, float y, int octaves, juce::uint32 seed) noexcept;

    // Linear colour arithmetic for materials computed pixel by pixel.
    struct Rgb
    {
        float r, g, b;

        Rgb operator+ (Rgb o) const noexcept { return { r + o.r, g + o.g, b + o.b }; }
        Rgb operator* (float k) const noexcept { return { r * k, g * k, b * k }; }
        Rgb operator* (Rgb o) const noexcept { return { r * o.r, g * o.g, b * o.b }; }

        Colour toColour() const noexcept
        {
            const auto c = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v * 255.0f)); };
            return Colour (c (r), c (g), c (b));
        }

        static Rgb of (Colour c) noexcept { return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() }; }
        static Rgb grey (float v) noexcept { return { v, v, v }; }
    };

    inline Rgb blend (Rgb a, Rgb b, float t) noexcept { return a * (1.0f - t) + b * t; }

    // An image whose every pixel comes from colourAt (x, y), called at pixel centres.
    template <typename ColourAt>
    juce::Image renderPixels (int width, int height, ColourAt&& colourAt)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.setPixelColour (x, y, colourAt (x, y));

        return image;
    }

    // An opaque image averaged from n x n samples per pixel of surfaceAt (x, y),
    // for materials with sharp detail (perforations, flutes).
    template <typename SurfaceAt>
    juce::Image renderSupersampled (int width, int height, int n, SurfaceAt&& surfaceAt)
    {
        return renderPixels (width, height, [&] (int x, int y)
        {
            Rgb sum { 0.0f, 0.0f, 0.0f };

            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    sum = sum + surfaceAt ((float) x + ((float) sx + 0.5f) / (float) n,
                                           (float) y + ((float) sy + 0.5f) / (float) n);

            return (sum * (1.0f / (float) (n * n))).toColour();
        });
    }

    // Fills a path with an image placed at `origin`, anti-aliased at the path's edge.
    void fillWithImage (Graphics&, const Path&, const juce::Image&, Point<float> origin = {});

    Colour scaled (Colour c, float brightness) noexcept;                  // multiplies r, g, b

    //==========================================================================
    Point<float> polar (Point<float> centre, float radius, float angle);  // angle clockwise from up
    Path circle (Point<float> centre, float radius);
    void fillCircle (Graphics&, Point<float> centre, float radius);
    void strokeLine (Graphics&, Point<float> a, Point<float> b, float thickness);

    void dropShadow (Graphics&, const Path&, Colour, int radius, Point<int> offset);
    void innerShadow (Graphics&, const Path&, Colour, int radius, Point<int> offset);

    // Outline light: a bright edge where the shape faces the light (up, left)
    // and a dark one where it faces away.
    void bevel (Graphics&, const Path&, float thickness, Colour light, Colour dark);

    //==========================================================================
    // Lettering as a path, so it can be filled with gradients, outlined and shadowed.
    Path textPath (const juce::String& text, const juce::Font&, Rectangle<float> area,
                   juce::Justification = juce::Justification::centred);
    float textWidth (const juce::String& text, const juce::Font&);

    // Ink on a surface: a faint light edge below the letters lifts them off the material.
    void printedText (Graphics&, const juce::String& text, const juce::Font&, Rectangle<float> area,
                      Colour ink, float lift = 0.25f, juce::Justification = juce::Justification::centred);

    // Spaced capitals as used on hardware lettering.
    juce::Font spacedFont (float height, float kerning);

    //==========================================================================
    // A cross-head screw, turned by `angle`.
    void screw (Graphics&, Point<float> centre, float radius, float angle);

    // A round chrome bezel around a lamp socket.
    void lampBezel (Graphics&, Point<float> centre, float radius, Colour lens);
}
