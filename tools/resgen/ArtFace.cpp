// The amplifier faces: covering, top rail with the choosers' recesses, grille
// cloth with the amp's logo, and the control panel under the knob row.

#include "ArtCommon.h"
#include "ArtLayout.h"
#include "ImageArt.h"

#include "processor/model/FactoryNames.h"

#include <iterator>
#include <vector>

namespace ImageArt
{
using namespace Art;

namespace
{
    // Every full-face picture is drawn at this fixed size. The covering textures, shapeImage and
    // the face canvas all use it, and the fixed positions below (logo centre 600,262; pilot lamp
    // 1092,494; falloff centre 600,240) only line up at this size.
    constexpr int faceWidth = 1200, faceHeight = 600;

    // The rail covers the top 104 px across the whole width. rail() paints it last, so it lies
    // over whatever the covering put there.
    const Rectangle<float> railArea { 0.0f, 0.0f, 1200.0f, 104.0f };
    // clothImage renders a texture exactly this size (rounded to whole pixels), and grille()
    // places it at this rectangle's top left. Cloth coordinates are therefore relative to this
    // corner, not to the face.
    const Rectangle<float> grilleArea { 34.0f, 126.0f, 1132.0f, 286.0f };
    // The control plate sits in an opening 3.5 px wider than itself. The
    // opening starts a little below the open pedal board, so the board's
    // frame never covers it, and ends above the input switch's plate.
    constexpr float openingMargin = 3.5f;
    // Worked example: the plate starts 4.5 + 3.5 = 8 px below the pedal board's bottom edge. The
    // opening, grown by openingMargin, therefore starts 4.5 px below it.
    const auto panelTop = (float) (ArtLayout::pedalBoard.y + ArtLayout::pedalBoard.h) + 4.5f + openingMargin;
    // The height is measured down to y = 570, so the plate's lower edge stays fixed however the
    // pedal board moves. Only its top follows the board.
    const Rectangle<float> panelArea { 28.0f, panelTop, 1144.0f, 570.0f - panelTop };

    // Each enum picks a branch: Covering in covering(), Cloth in clothSurface(), Logo in logo().
    enum class Covering { levant, tweed };
    enum class Cloth { stripedWeave, sparkleWeave, saltAndPepper, hexMesh };
    enum class Logo { chromeScript, enamelPlate, creamScript, chromeCapitals };

    // The whole look of one amplifier's face. Its fields are grouped by the part of the face they
    // colour, and a single static instance per amp is shared by every drawing step.
    struct FaceStyle
    {
        Covering covering;
        Colour coveringColour;
        // Only levant() reads these. Pixel coordinates are divided by grainSize, so a larger value
        // gives larger pebbles; grainDepth scales the shading. The tweed entry sets both to zero.
        float grainSize, grainDepth;

        Cloth cloth;
        // The roles of these colours depend on the cloth. For hexMesh, A is the steel and B the
        // cloth seen through the holes. For saltAndPepper they are the two plies. For
        // stripedWeave, A is the base yarn and B the stripe. For sparkleWeave, A is the warp and B
        // the weft.
        Colour clothA, clothB;
        Colour piping;

        Colour panelMetal;
        // Passed as brushedMetal's depth, the largest fractional brightness swing of the streaks.
        float brushDepth;
        // ink colours all printed text on the panel. accent colours the printed frame line, the
        // rule under the model name, and the enamel plate's rims.
        Colour ink, accent;

        Logo logo;
        Colour logoInk;
        Colour jewel;
        // Printed under the model's name on the panel.
        const char* subtitle;
    };

    // ampIndex is used directly as an array index with no range check, so callers must pass a
    // valid amp index.
    const FaceStyle& faceStyle (int ampIndex)
    {
        static const FaceStyle styles[] = {
            // Kestrel 50: lacquered tweed, oxblood cloth with gold stripes, chrome panel.
            { Covering::tweed, Colour (0xffcfae6e), 0.0f, 0.0f,
              Cloth::stripedWeave, Colour (0xff4a211c), Colour (0xffb89050), Colour (0xffeadcc0),
              Colour (0xffcfd0cc), 0.07f, Colour (0xff2b1a10), Colour (0xff8a2c1e),
              Logo::chromeScript, Colour (0xff2b1a10), Colour (0xffffa024), "50 WATT  /  TWEED" },
            // Heron Clean: cream tolex, silver-blue cloth, brushed aluminium with navy print.
            { Covering::levant, Colour (0xffe3d7bd), 2.4f, 0.55f,
              Cloth::sparkleWeave, Colour (0xffaab3be), Colour (0xff4e5a6e), Colour (0xffbfc5cc),
              Colour (0xffd6d9dc), 0.09f, Colour (0xff19315a), Colour (0xff2d68b0),
              Logo::enamelPlate, Colour (0xff19315a), Colour (0xff58a8ff), "CLEAN  /  TWO VOICE" },
            // Rook Crunch: black levant, salt-and-pepper cloth, gold plexi panel.
            { Covering::levant, Colour (0xff1d1c1b), 2.6f, 1.0f,
              Cloth::saltAndPepper, Colour (0xffc9c0a8), Colour (0xff1a1816), Colour (0xfff1ece0),
              Colour (0xffd9b458), 0.11f, Colour (0xff16110a), Colour (0xff16110a),
              Logo::creamScript, Colour (0xfff3eddc), Colour (0xffff3422), "CRUNCH  /  PLEXI" },
            // Raven Lead: fine black grain, black steel mesh, black anodised panel in red.
            { Covering::levant, Colour (0xff161617), 1.5f, 0.9f,
              Cloth::hexMesh, Colour (0xff3c3d41), Colour (0xff070708), Colour (0xffc8202a),
              Colour (0xff2b2c30), 0.05f, Colour (0xffeeeeee), Colour (0xffd42a30),
              Logo::chromeCapitals, Colour (0xffd42a30), Colour (0xffff2638), "HIGH GAIN  /  LEAD" },
        };

        // Keeps the style table and the list of factory amps the same length. An amp added to one
        // without the other fails to compile.
        static_assert (std::size (styles) == std::size (FactoryNames::amps));
        return styles[ampIndex];
    }

    // Dark panels get no lift under their printed text and a weaker highlight gradient on the
    // plate.
    bool darkPanel (const FaceStyle& s) { return s.panelMetal.getPerceivedBrightness() < 0.4f; }

    //==========================================================================
    // Coverings, computed over the whole face.
    juce::Image levant (const FaceStyle& s)
    {
        // Pebbled grain as a height field, lit from the upper left.
        std::vector<float> height ((size_t) (faceWidth + 2) * (faceHeight + 2));
        // The height field has a one-pixel border on every side, so indices -1..faceWidth map to
        // 0..faceWidth+1. This lets the diagonal lookups at x±1, y±1 work on the image's edge
        // pixels. For example, at(-1,-1) is element 0 and at(0,0) is element 1203.
        const auto at = [&] (int x, int y) -> float& { return height[(size_t) (y + 1) * (faceWidth + 2) + (size_t) (x + 1)]; };

        // The loops run from -1 to faceHeight and faceWidth inclusive, so the border cells are
        // filled as well.
        for (int y = -1; y <= faceHeight; ++y)
            for (int x = -1; x <= faceWidth; ++x)
            {
                const auto fx = (float) x / s.grainSize, fy = (float) y / s.grainSize;
                // For a noise value n, 1 - |2n - 1| peaks where n is 0.5 and falls off either
                // side. n = 0.5 gives 1 and n = 0.25 or 0.75 gives 0.5, which raises ridged
                // pebbles rather than smooth bumps.
                const auto pebble = 1.0f - std::abs (2.0f * valueNoise (fx, fy, 0x1e7a) - 1.0f);
                // Seventy percent pebble plus thirty percent of a finer layer at 2.1 times the
                // frequency, with its own seed.
                at (x, y) = 0.7f * pebble + 0.3f * valueNoise (fx * 2.1f, fy * 2.1f, 0x2b51);
            }

        const auto base = Rgb::of (s.coveringColour);
        const auto dark = s.coveringColour.getPerceivedBrightness() < 0.3f;

        return renderPixels (faceWidth, faceHeight, [&] (int x, int y)
        {
            // The slope is the height difference along the diagonal the light comes from: the
            // upper-left neighbour minus the lower-right one.
            const auto slope = at (x - 1, y - 1) - at (x + 1, y + 1);
            // Dark coverings show the grain more strongly (factor 0.9 against 0.35). Example:
            // grainDepth 1.0 and slope 0.2 on a dark covering give shade 1.18.
            const auto shade = 1.0f + s.grainDepth * (dark ? 0.9f : 0.35f) * slope;
            const auto mottling = 0.96f + 0.08f * valueNoise ((float) x / 90.0f, (float) y / 90.0f, 0x77);
            // Only dark coverings get this extra grey sheen, and only where the slope is positive.
            const auto sheen = dark ? juce::jmax (0.0f, slope) * 0.05f * s.grainDepth : 0.0f;
            return (base * (shade * mottling) + Rgb::grey (sheen)).toColour();
        });
    }

    // The tweed takes nothing from the style: its yarn and lacquer colours are fixed here.
    juce::Image tweed()
    {
        // 2/2 twill of light warp and dark weft yarns, under amber lacquer.
        constexpr int cell = 3;
        const Rgb warp = Rgb::of (Colour (0xffe2c98e)), weft = Rgb::of (Colour (0xff6e4b2a));
        const Rgb lacquer { 1.0f, 0.93f, 0.78f };

        return renderPixels (faceWidth, faceHeight, [&] (int x, int y)
        {
            // i and j index 3-px yarn cells; fx and fy are the pixel's centre within its cell, in
            // 0..1.
            const auto i = x / cell, j = y / cell;
            const auto fx = ((float) (x % cell) + 0.5f) / cell, fy = ((float) (y % cell) + 0.5f) / cell;
            // (i + j) & 3 < 2 gives runs of two warp cells then two weft cells along each row.
            // Each row shifts by one cell, which forms the twill diagonal. Example: i + j = 0 or 1
            // is warp, 2 or 3 is weft, 4 is warp again.
            const auto warpOnTop = ((i + j) & 3) < 2;
            // Warp yarns run vertically, so their cross-section runs along x; weft yarns are the
            // other way round.
            const auto across = warpOnTop ? fx : fy;
            // Rounds each yarn. With 3-px cells, across takes the values 1/6, 1/2 and 5/6, giving
            // 0.5, 1 and 0.5, so the middle pixel of a yarn is brightest.
            const auto round = std::sin (pi * across);
            // Each yarn gets its own brightness. The hash uses j / 7 (or i / 7), so a warp yarn
            // changes tone every seven cells along its length rather than every cell.
            const auto yarn = warpOnTop ? warp * (0.86f + 0.2f * hash01 (i, j / 7, 0x7a)) : weft * (0.8f + 0.35f * hash01 (j, i / 7, 0x7b));
            // Slow blotches over about 160 px, like uneven lacquer.
            const auto age = 0.86f + 0.22f * fractalNoise ((float) x / 160.0f, (float) y / 160.0f, 3, 0x7c);
            // lacquer multiplies each channel separately, tinting every yarn the same amber.
            return (yarn * lacquer * ((0.68f + 0.42f * round) * age)).toColour();
        });
    }

    //==========================================================================
    // Grille cloths and the steel mesh, computed over the grille area.
    Rgb clothSurface (const FaceStyle& s, float x, float y)
    {
        const auto a = Rgb::of (s.clothA), b = Rgb::of (s.clothB);

        if (s.cloth == Cloth::hexMesh)
        {
            // Perforated steel: round holes on a hexagonal lattice, each lip lit from the upper left.
            constexpr float pitch = 7.0f, holeRadius = 2.55f;
            // Rows of a hexagonal lattice are pitch × √3/2 ≈ 6.06 px apart.
            const auto rowHeight = pitch * 0.8660254f;
            const auto row = (int) std::floor (y / rowHeight);
            float best = 1.0e9f;
            Point<float> offset;

            // The nearest hole lies in this row or in the row above or below. Odd rows are shifted
            // half a pitch, so checking the rounded column in each of the three rows finds it.
            for (int r = row - 1; r <= row + 1; ++r)
            {
                const auto shift = (r & 1) != 0 ? pitch * 0.5f : 0.0f;
                const auto col = std::round ((x - shift) / pitch);
                // Hole centres sit halfway down their row, at (r + 0.5) × rowHeight.
                const Point<float> centre (col * pitch + shift, ((float) r + 0.5f) * rowHeight);
                // Squared distances are compared, and the square root is taken only once the
                // nearest hole is known.
                const auto d = centre.getDistanceSquaredFrom ({ x, y });

                if (d < best)
                {
                    best = d;
                    offset = Point<float> (x, y) - centre;
                }
            }

            const auto dist = std::sqrt (best);

            if (dist < holeRadius)
            {
                // Inside a hole: the dark speaker cloth, its upper left edge in the lip's shadow.
                const auto lip = juce::jlimit (0.0f, 1.0f, (dist - (holeRadius - 0.9f)) / 0.9f);
                // Offsets toward the lower right, where x + y > 0, are lit at 0.9. The upper-left
                // side of the hole, shaded by its lip, gets 0.4.
                const auto lit = (offset.x + offset.y) > 0.0f ? 0.9f : 0.4f;
                return blend (b, a * lit, lip * 0.6f);
            }

            // rim is 1 at the hole's edge and falls to 0 at 1.2 px outside it, so the steel is
            // shaded only in that band.
            const auto rim = juce::jlimit (0.0f, 1.0f, 1.0f - (dist - holeRadius) / 1.2f);
            // This is the dot product of the unit offset with the diagonal (-1,-1)/√2. Steel on a
            // hole's upper-left side gets up to +1, the lower-right side -1, and within the rim
            // band that brightens or darkens it by up to 45%.
            const auto facing = dist > 0.0f ? -(offset.x + offset.y) / (dist * 1.4142f) : 0.0f;
            // Grain varies per pixel column and every 3 px down, giving fine vertical streaks.
            const auto grain = 0.94f + 0.12f * hash01 ((int) x, (int) (y / 3.0f), 0x3c);
            return a * (grain * (1.0f + 0.45f * rim * facing));
        }

        constexpr float cell = 3.0f;
        // i and j index 3-px cells; fx and fy are the fractional position inside the cell.
        const auto i = (int) std::floor (x / cell), j = (int) std::floor (y / cell);
        const auto fx = x / cell - (float) i, fy = y / cell - (float) j;

        if (s.cloth == Cloth::saltAndPepper)
        {
            // Basket weave of yarns spun from light and dark fibres: pairs of
            // 4-pixel yarns cross in 8-pixel squares.
            const auto bi = (int) std::floor (x / 4.0f), bj = (int) std::floor (y / 4.0f);
            const auto bx = x / 4.0f - (float) bi, by = y / 4.0f - (float) bj;
            // Halving the 4-px indices groups them into 8-px squares. Squares alternate direction
            // like a checkerboard, and each holds two parallel yarns.
            const auto warpOnTop = (((bi >> 1) + (bj >> 1)) & 1) == 0;
            const auto along = warpOnTop ? y : x;
            const auto across = warpOnTop ? bx : by;
            const auto thread = warpOnTop ? bi : bj;

            // Each yarn is two plies, one light and one dark, twisted round each other.
            const auto twist = along / 4.0f + across * 1.3f + hash01 (thread, 3, warpOnTop ? 0x5a : 0x5b) * 4.0f;
            // One full twist every 4 px along the yarn, slanted across it. The per-thread hash
            // offset keeps neighbouring yarns from twisting in step.
            const auto ply = 0.5f + 0.5f * std::sin (2.0f * pi * twist);
            // Scaling (ply - 0.3) by 1.5 and clamping to 0..1 flattens the wave. Ply values up to
            // 0.3 all give 0 and those above about 0.97 give 1, so each ply shows as a solid
            // stretch rather than a smooth fade.
            const auto yarn = blend (b, a, juce::jlimit (0.0f, 1.0f, (ply - 0.3f) * 1.5f));
            const auto round = std::sin (pi * across);
            // Shading runs from 0.45 at a yarn's edges to 1.1 at its middle.
            return yarn * (0.45f + 0.65f * round);
        }

        // Plain weave: warp and weft alternate cell by cell in a checkerboard.
        const auto warpOnTop = ((i + j) & 1) == 0;
        const auto round = std::sin (pi * (warpOnTop ? fx : fy));

        if (s.cloth == Cloth::stripedWeave)
        {
            // Dark warp, weft with a light stripe every ten yarns.
            const auto stripe = (j % 10) < 2;
            // Worked example: rows j = 10 and 11 are stripe, 12 to 19 are not, and 20 and 21 are
            // stripe again. Warp cells never take the stripe colour.
            const auto yarn = warpOnTop ? a * 0.85f : (stripe ? b : a * 1.15f);
            return yarn * (0.55f + 0.55f * round) * (0.9f + 0.18f * hash01 (i, j, 0x4a));
        }

        // Silver and blue-grey yarns with an odd glint of metal thread.
        const auto yarn = warpOnTop ? a : b;
        // Only cells whose hash exceeds 0.996 glint, adding grey that is brightest at the yarn's
        // middle.
        const auto glint = hash01 (i, j, 0x4b) > 0.996f ? 0.3f * round : 0.0f;
        return yarn * (0.7f + 0.36f * round) * (0.94f + 0.1f * hash01 (i, j, 0x4c)) + Rgb::grey (glint);
    }

    juce::Image clothImage (const FaceStyle& s)
    {
        const auto area = grilleArea.toNearestInt();
        // Only the mesh is supersampled (3 per axis), because its round holes alias; the woven
        // cloths are square cells.
        const auto samples = s.cloth == Cloth::hexMesh ? 3 : 1;
        return renderSupersampled (area.getWidth(), area.getHeight(), samples, [&] (float x, float y)
        {
            return clothSurface (s, x, y);
        });
    }

    //==========================================================================
    // Brushed metal: long streaks along x.
    juce::Image brushedMetal (int width, int height, Colour metal, float depth, juce::uint32 seed)
    {
        const auto base = Rgb::of (metal);

        return renderPixels (width, height, [&] (int x, int y)
        {
            const auto fx = (float) x, fy = (float) y;
            // x is divided by 140 and 23 while y is only scaled by 0.8 and 1.1, so the noise
            // changes slowly along x and quickly down y, drawing horizontal streaks. The hash on x
            // / 3 adds 3-px flecks in each row.
            const auto streak = 0.55f * valueNoise (fx / 140.0f, fy * 0.8f, seed)
                              + 0.3f * valueNoise (fx / 23.0f, fy * 1.1f, seed + 1)
                              + 0.15f * hash01 (x / 3, y, seed + 2);
            // The three weights sum to 1, so streak values around 0.5 leave the base colour
            // unchanged. Example: depth 0.07 and streak 0.8 give light 1.042.
            const auto light = 1.0f + depth * (streak - 0.5f) * 2.0f;
            return (base * light).toColour();
        });
    }

    //==========================================================================
    void rail (Graphics& g, const FaceStyle& s)
    {
        namespace L = ArtLayout;
        const auto area = railArea;

        // The rail metal and its depth are fixed, the same for every amp. Its seed differs from
        // the panel's, so the two surfaces show different streaks.
        g.drawImageAt (brushedMetal ((int) area.getWidth(), (int) area.getHeight(), Colour (0xff222326), 0.12f, 0x9a), 0, 0);
        g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.07f), 0.0f, 0.0f,
                                           juce::Colours::black.withAlpha (0.3f), 0.0f, area.getBottom(), false));
        g.fillRect (area);

        // Lower edge: a rolled lip in the amp's piping colour, then the shadow on the covering.
        g.setGradientFill (ColourGradient (juce::Colours::black.withAlpha (0.6f), 0.0f, area.getBottom(),
                                           juce::Colours::transparentBlack, 0.0f, area.getBottom() + 14.0f, false));
        // A 14-px band below the rail fades from 60% black to clear, shading the covering under
        // the rail's edge.
        g.fillRect (area.withY (area.getBottom()).withHeight (14.0f));

        // The lip is built in layers: a 4-px darkened piping strip, then 2 px of full piping
        // colour inside it, then a 0.7-px white highlight on its upper edge.
        g.setColour (scaled (s.piping, 0.55f));
        g.fillRect (0.0f, area.getBottom() - 4.0f, area.getWidth(), 4.0f);
        g.setColour (s.piping);
        g.fillRect (0.0f, area.getBottom() - 3.5f, area.getWidth(), 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (0.0f, area.getBottom() - 3.5f, area.getWidth(), 0.7f);
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.fillRect (0.0f, 0.0f, area.getWidth(), 1.0f);

        // Recesses that seat the choosers and buttons.
        for (const auto& box : { L::ampBox, L::presetBox, L::pedalboardButton, L::saveButton, L::deleteButton })
        {
            // Buttons under 20 px high get a tighter well (2 px margin) and a smaller corner (2.5
            // against 4).
            const auto small = box.h < 20;
            const auto well = box.toFloat().expanded (small ? 2.0f : 3.0f);
            Path p;
            p.addRoundedRectangle (well, small ? 2.5f : 4.0f);
            g.setColour (Colour (0xff08080a));
            g.fillPath (p);
            // The inner shadow and the bevel come after the dark fill, so they sit on top of it.
            innerShadow (g, p, juce::Colours::black, 3, { 0, 2 });
            bevel (g, p, 1.0f, juce::Colours::black.withAlpha (0.6f), juce::Colours::white.withAlpha (0.16f));
        }

        // Rules either side of the choosers' captions; the captions themselves are the editor's labels.
        for (const auto& caption : { L::ampCaption, L::presetCaption })
        {
            const auto b = caption.toFloat();
            // Each rule is 44 px long, inset 4 px from either end of the caption's box, at its
            // vertical centre.
            const auto y = b.getCentreY() + 0.5f;
            g.setColour (s.piping.withAlpha (0.35f));
            g.fillRect (b.getX() + 4.0f, y, 44.0f, 1.0f);
            g.fillRect (b.getRight() - 48.0f, y, 44.0f, 1.0f);
        }

        // The product's wordmark on the right of the rail.
        const Rectangle<float> mark (960.0f, 20.0f, 220.0f, 64.0f);
        g.setColour (s.piping.withAlpha (0.85f));
        // A small spaced line in the top 12 px of the mark. The large word takes the 26 px
        // starting 20 px lower.
        g.fillPath (textPath ("VANTOR", spacedFont (10.0f, 0.6f), mark.withHeight (12.0f)));
        const auto word = textPath ("ORRIN VALE", spacedFont (27.0f, 0.22f), mark.withTrimmedTop (20.0f).withHeight (26.0f));
        // The shadow is drawn before the fill, so it lands behind the letters.
        dropShadow (g, word, juce::Colours::black.withAlpha (0.8f), 2, { 0, 1 });
        // The gradient's ends are in face coordinates: 40 = mark top 20 + 20, and 66 = 40 + 26,
        // exactly the word's band.
        g.setGradientFill (ColourGradient (Colour (0xfffbfbf8), 0.0f, 40.0f, Colour (0xff9a9ca0), 0.0f, 66.0f, false));
        g.fillPath (word);
        g.setColour (s.piping.withAlpha (0.6f));
        // A rule at y = 76, inset 30 px at each end of the mark.
        g.fillRect (mark.getX() + 30.0f, 76.0f, mark.getWidth() - 60.0f, 1.0f);
    }

    //==========================================================================
    void pipingAround (Graphics& g, const Path& outline, Colour piping)
    {
        Path band;
        // The stroked band is used only as the shadow's shape, since the shadow is cast from a
        // filled path the piping's full width.
        PathStrokeType (5.0f).createStrokedPath (band, outline);
        dropShadow (g, band, juce::Colours::black.withAlpha (0.7f), 3, { 0, 2 });
        // Layers from widest to narrowest: a 5-px dark edge, 3.4 px of piping, then a 1-px
        // highlight nudged up and to the left toward the light.
        g.setColour (scaled (piping, 0.45f));
        g.strokePath (outline, PathStrokeType (5.0f));
        g.setColour (piping);
        g.strokePath (outline, PathStrokeType (3.4f));
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        g.strokePath (outline, PathStrokeType (1.0f), juce::AffineTransform::translation (-0.3f, -0.8f));
    }

    void grille (Graphics& g, const FaceStyle& s)
    {
        const auto area = grilleArea;
        Path outline;
        outline.addRoundedRectangle (area, 10.0f);

        // Offsetting by the grille's top left makes cloth pixel (0,0) land on the grille's corner.
        fillWithImage (g, outline, clothImage (s), area.getTopLeft());

        // The cloth lies in shadow behind the frame, lit from above.
        g.saveState();
        // The clip keeps both gradients on the cloth. restoreState removes it before the inner
        // shadow and the piping, which reach outside the outline.
        g.reduceClipRegion (outline);
        g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.08f), 0.0f, area.getY(),
                                           juce::Colours::black.withAlpha (0.32f), 0.0f, area.getBottom(), false));
        g.fillRect (area);
        // A radial gradient, clear at the centre and 35% black at the distance of the corners.
        ColourGradient vignette (juce::Colours::transparentBlack, area.getCentre(),
                                 juce::Colours::black.withAlpha (0.35f), area.getTopLeft(), true);
        g.setGradientFill (vignette);
        g.fillRect (area);
        g.restoreState();
        innerShadow (g, outline, juce::Colours::black.withAlpha (0.85f), 9, { 0, 4 });

        pipingAround (g, outline, s.piping);
    }

    //==========================================================================
    // Logos: the amp's name as the biggest lettering on the face.
    juce::Image shapeImage (const Path& fill, const Path& stroke, float strokeWidth)
    {
        // Draws a full-face black silhouette whose alpha feeds DropShadow::drawForImage. The
        // optional stroke widens it so the shadow also covers the outline strokes drawn later.
        auto image = blank (faceWidth, faceHeight);
        Graphics g (image);
        g.setColour (juce::Colours::black);
        g.fillPath (fill);

        if (strokeWidth > 0.0f)
            g.strokePath (stroke, PathStrokeType (strokeWidth, PathStrokeType::curved, PathStrokeType::rounded));

        return image;
    }

    // Only sets the fill. The caller's next stroke or fill uses it, so the call must come right
    // before them. The dark stop at 0.5 makes the sharp horizon of a chrome reflection.
    void chromeFill (Graphics& g, const Rectangle<float> b)
    {
        ColourGradient chrome (Colour (0xffffffff), 0.0f, b.getY(), Colour (0xffd8dade), 0.0f, b.getBottom(), false);
        chrome.addColour (0.42, Colour (0xffc2c6cc));
        chrome.addColour (0.5, Colour (0xff4c5058));
        chrome.addColour (0.62, Colour (0xff7c8088));
        chrome.addColour (0.85, Colour (0xffeef0f2));
        g.setGradientFill (chrome);
    }

    Path logoText (const juce::String& name, const juce::Font& f, Point<float> centre, float shear)
    {
        // The text is laid out in a box as wide as the whole face and centred on centre.
        auto p = textPath (name, f, Rectangle<float> (1200.0f, f.getHeight()).withCentre (centre));
        // The transform maps x to x + shear × (y - centre.y), so points level with the centre stay
        // in place. Example: shear -0.2 moves a point 40 px above the centre 8 px right, giving
        // italic letters.
        p.applyTransform (juce::AffineTransform::shear (shear, 0.0f).translated (-shear * centre.y, 0.0f));
        return p;
    }

    void logo (Graphics& g, const FaceStyle& s, const juce::String& name)
    {
        // x 600 is half the face's width; y 262 lies inside the grille (126 to 412).
        const Point<float> centre (600.0f, 262.0f);

        switch (s.logo)
        {
            case Logo::chromeScript:
            case Logo::creamScript:
            {
                const auto cream = s.logo == Logo::creamScript;
                // The cream script is set slightly larger (100 against 96) and gets a wider edge
                // (9 against 7).
                const auto p = logoText (name, font (cream ? 100.0f : 96.0f).withExtraKerningFactor (0.02f), centre, -0.2f);
                const auto edge = cream ? 9.0f : 7.0f;
                // The shadow comes from the silhouette, widened by the edge stroke, and is drawn
                // before any letter layer.
                juce::DropShadow (juce::Colours::black.withAlpha (0.75f), 8, { 3, 6 }).drawForImage (g, shapeImage (p, p, edge));

                if (cream)
                {
                    // Gold-edged cream letters.
                    const auto b = p.getBounds();
                    // Layers from outside in: a gold edge the full edge width, a 3.2-px dark line,
                    // then a 1.6-px ink stroke and the ink fill. Each stroke is centred on the
                    // outline, so the wider layer shows as a rim round the narrower one.
                    ColourGradient gold (Colour (0xfff6dc8a), 0.0f, b.getY(), Colour (0xff8a6420), 0.0f, b.getBottom(), false);
                    gold.addColour (0.5, Colour (0xffc89a3c));
                    g.setGradientFill (gold);
                    g.strokePath (p, PathStrokeType (edge, PathStrokeType::curved, PathStrokeType::rounded));
                    g.setColour (Colour (0xff2a1e0c));
                    g.strokePath (p, PathStrokeType (3.2f, PathStrokeType::curved, PathStrokeType::rounded));
                    g.setGradientFill (ColourGradient (s.logoInk, 0.0f, b.getY(), scaled (s.logoInk, 0.86f), 0.0f, b.getBottom(), false));
                    g.strokePath (p, PathStrokeType (1.6f, PathStrokeType::curved, PathStrokeType::rounded));
                    g.fillPath (p);
                }
                else
                {
                    const auto b = p.getBounds();
                    // The chrome stroke is 2.4 px narrower than the dark one, leaving a 1.2-px
                    // dark rim each side: (7 - 4.6) / 2.
                    g.setColour (Colour (0xff1a1410));
                    g.strokePath (p, PathStrokeType (edge, PathStrokeType::curved, PathStrokeType::rounded));
                    chromeFill (g, b);
                    g.strokePath (p, PathStrokeType (edge - 2.4f, PathStrokeType::curved, PathStrokeType::rounded));
                    g.fillPath (p);
                }
                break;
            }

            case Logo::enamelPlate:
            {
                const auto f = spacedFont (52.0f, 0.06f);
                // The plate leaves 60 px either side of the text and is 96 high. A corner of 48,
                // half the height, makes round pill ends.
                const auto plate = Rectangle<float> (textWidth (name, f) + 120.0f, 96.0f).withCentre (centre);
                Path p;
                p.addRoundedRectangle (plate, 48.0f);
                dropShadow (g, p, juce::Colours::black.withAlpha (0.7f), 8, { 2, 6 });
                chromeFill (g, plate);
                g.fillPath (p);

                // A 6-px chrome ring. The inner corner of 42 (48 - 6) keeps the curves concentric.
                const auto inner = plate.reduced (6.0f);
                Path enamel;
                enamel.addRoundedRectangle (inner, 42.0f);
                // The enamel takes the panel's metal colour, so the plate matches the control
                // panel.
                g.setGradientFill (ColourGradient (s.panelMetal.brighter (0.1f), 0.0f, inner.getY(),
                                                   scaled (s.panelMetal, 0.8f), 0.0f, inner.getBottom(), false));
                g.fillPath (enamel);
                innerShadow (g, enamel, juce::Colours::black.withAlpha (0.6f), 3, { 0, 2 });
                g.setColour (s.accent.withAlpha (0.9f));
                g.strokePath (enamel, PathStrokeType (2.0f));

                Path stripe;
                // A further 10 px in, with corner 32 (42 - 10), again concentric.
                stripe.addRoundedRectangle (inner.reduced (10.0f), 32.0f);
                g.setColour (s.accent.withAlpha (0.5f));
                g.strokePath (stripe, PathStrokeType (1.0f));

                printedText (g, name, f, plate, s.logoInk, 0.5f);
                break;
            }

            case Logo::chromeCapitals:
            {
                // Upright capitals, with no shear.
                const auto p = logoText (name.toUpperCase(), spacedFont (78.0f, 0.16f), centre, 0.0f);
                const auto b = p.getBounds();
                const auto shape = shapeImage (p, p, 6.0f);
                // First a 22-px halo in the logo ink with no offset, then a tight black shadow
                // offset down and to the right.
                juce::DropShadow (s.logoInk.withAlpha (0.9f), 22, {}).drawForImage (g, shape);
                juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 5, { 2, 4 }).drawForImage (g, shape);
                g.setColour (Colour (0xff0c0c0e));
                // Mitred joins and square caps keep the capitals angular. The 3.6-px ink stroke
                // leaves 1.2 px of the dark stroke outside it, and the 1.4-px chrome leaves 1.1 px
                // of ink.
                g.strokePath (p, PathStrokeType (6.0f, PathStrokeType::mitered, PathStrokeType::square));
                g.setColour (s.logoInk);
                g.strokePath (p, PathStrokeType (3.6f, PathStrokeType::mitered, PathStrokeType::square));
                chromeFill (g, b);
                g.strokePath (p, PathStrokeType (1.4f, PathStrokeType::mitered, PathStrokeType::square));
                g.fillPath (p);
                break;
            }
        }    }

    //==========================================================================
    void panelMarkings (Graphics& g, const FaceStyle& s)
    {
        namespace L = ArtLayout;
        // Passed to every printedText on the panel: 0 on a dark panel, 0.35 on a light one.
        const auto lift = darkPanel (s) ? 0.0f : 0.35f;
        const auto labelFont = spacedFont (12.5f, 0.14f);
        const auto smallFont = spacedFont (8.5f, 0.18f);

        for (const auto& c : L::panelControls)
        {
            const auto box = c.box().toFloat();
            const auto centre = box.getCentre();

            if (c.rotary)
            {
                // Scale of eleven ticks over the knob's sweep, longer at 0, 5 and 10.
                for (int i = 0; i <= 10; ++i)
                {
                    // From -150° at i = 0 through 0° at i = 5 to +150° at i = 10, the same range
                    // pointerAngle gives the knob frames.
                    const auto angle = pi * (-150.0f + 30.0f * (float) i) / 180.0f;
                    const auto major = i % 5 == 0;
                    g.setColour (s.ink.withAlpha (major ? 1.0f : 0.8f));
                    // Major ticks start 0.5 px nearer the knob, end 2 px further out, and are
                    // drawn thicker.
                    strokeLine (g, polar (centre, major ? 30.5f : 31.0f, angle), polar (centre, major ? 36.0f : 34.0f, angle),
                                major ? 2.0f : 1.3f);
                }
            }
            else
            {
                // Both switches bypass when up.
                printedText (g, "BYPASS", smallFont, { centre.x - 30.0f, box.getY() - 8.0f, 60.0f, 10.0f }, s.ink, lift);
            }

            // The label's box reaches 30 px past the control on each side and sits 8 px below it.
            printedText (g, c.label, labelFont, { box.getX() - 30.0f, box.getBottom() + 8.0f, box.getWidth() + 60.0f, 14.0f },
                         s.ink, lift);
        }

        // Clip lamp socket, captioned on its right where the input knob's
        // scale leaves room; the lit lamp is drawn over it.
        const auto led = L::clipLed.centre();
        lampBezel (g, led, 7.5f, Colour (0xffff3020));
        // The caption's box starts 11 px right of the lamp's centre, left-justified.
        printedText (g, "CLIP", smallFont, { led.x + 11.0f, led.y - 5.0f, 30.0f, 10.0f }, s.ink, lift,
                     juce::Justification::centredLeft);
    }

    void jewelLamp (Graphics& g, Point<float> c, Colour colour)
    {
        // Chrome bezel.
        const auto outer = circle (c, 15.0f);
        dropShadow (g, outer, juce::Colours::black.withAlpha (0.7f), 4, { 1, 2 });
        ColourGradient ring (Colour (0xffffffff), c.translated (-8.0f, -10.0f), Colour (0xff3a3a3a), c.translated (8.0f, 12.0f), false);
        ring.addColour (0.5, Colour (0xff9c9c9c));
        g.setGradientFill (ring);
        g.fillPath (outer);

        // Glow around the jewel, then the faceted glass.
        ColourGradient glow (colour.withAlpha (0.7f), c, colour.withAlpha (0.0f), c.translated (26.0f, 0.0f), true);
        g.setGradientFill (glow);
        fillCircle (g, c, 26.0f);

        const auto r = 10.5f;
        // A radial gradient from near-white, just up and left of the centre, to the darkened lamp
        // colour at the jewel's edge.
        ColourGradient body (Colour (0xfffff6e0), c.translated (-1.0f, -1.5f), scaled (colour, 0.55f), c.translated (r, r * 0.4f), true);
        body.addColour (0.3, colour.brighter (0.6f));
        body.addColour (0.7, colour);
        g.setGradientFill (body);
        fillCircle (g, c, r);

        // Eight 45° wedges alternate between white and dark lamp colour at 16% alpha to suggest
        // cut glass.
        for (int i = 0; i < 8; ++i)
        {
            const auto a = pi / 4.0f * (float) i;
            Path facet;
            facet.startNewSubPath (c);
            facet.lineTo (polar (c, r, a));
            facet.lineTo (polar (c, r, a + pi / 4.0f));
            facet.closeSubPath();
            g.setColour ((i % 2 == 0 ? juce::Colours::white : scaled (colour, 0.4f)).withAlpha (0.16f));
            g.fillPath (facet);
        }

        g.setColour (juce::Colours::white.withAlpha (0.8f));
        fillCircle (g, c.translated (-3.5f, -4.0f), 2.0f);
    }

    void panel (Graphics& g, const FaceStyle& s, const juce::String& name)
    {
        const auto area = panelArea;

        // The opening in the cabinet, then the plate in it.
        Path opening;
        // The opening is openingMargin larger than the plate on every side and is filled with the
        // covering colour darkened to 20%.
        opening.addRoundedRectangle (area.expanded (openingMargin), 7.0f);
        g.setColour (scaled (s.coveringColour, 0.2f));
        g.fillPath (opening);
        innerShadow (g, opening, juce::Colours::black, 4, { 0, 2 });
        bevel (g, opening, 1.2f, juce::Colours::black.withAlpha (0.5f), juce::Colours::white.withAlpha (0.18f));

        Path plate;
        plate.addRoundedRectangle (area, 5.0f);
        dropShadow (g, plate, juce::Colours::black.withAlpha (0.8f), 4, { 0, 2 });
        // The plate's own seed keeps its streaks different from the rail's.
        fillWithImage (g, plate, brushedMetal ((int) area.getWidth(), (int) area.getHeight(), s.panelMetal, s.brushDepth, 0x5e),
                       area.getTopLeft());

        g.saveState();
        // The clip confines the light gradient to the plate. It is lifted before the bevel, which
        // runs along the edge.
        g.reduceClipRegion (plate);
        g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (darkPanel (s) ? 0.08f : 0.18f), 0.0f, area.getY(),
                                           juce::Colours::black.withAlpha (0.18f), 0.0f, area.getBottom(), false));
        g.fillRect (area);
        g.restoreState();
        bevel (g, plate, 1.5f, juce::Colours::white.withAlpha (0.55f), juce::Colours::black.withAlpha (0.5f));

        // A printed frame line inset from the edge, broken by nothing.
        Path frame;
        frame.addRoundedRectangle (area.reduced (7.0f), 3.0f);
        g.setColour (s.accent.withAlpha (0.7f));
        g.strokePath (frame, PathStrokeType (1.2f));

        // Four screws, 17 px in from each corner. Their last argument is derived from the
        // position, so no two get the same value.
        for (auto x : { area.getX() + 17.0f, area.getRight() - 17.0f })
            for (auto y : { area.getY() + 17.0f, area.getBottom() - 17.0f })
                screw (g, { x, y }, 5.0f, 0.35f + x * 0.013f + y * 0.007f);

        // Drawn after the plate so the ticks and labels lie on the metal.
        panelMarkings (g, s);

        // The model's name on the left, the pilot lamp on the right.
        const auto lift = darkPanel (s) ? 0.0f : 0.35f;
        // Fixed face coordinates: the name at y 470, a rule at 496, the subtitle at 503.
        const Rectangle<float> nameArea (area.getX() + 30.0f, 470.0f, 130.0f, 20.0f);
        printedText (g, name.toUpperCase(), spacedFont (16.0f, 0.12f), nameArea, s.ink, lift);
        g.setColour (s.accent);
        g.fillRect (nameArea.getX() + 12.0f, 496.0f, nameArea.getWidth() - 24.0f, 1.5f);
        printedText (g, s.subtitle, spacedFont (8.5f, 0.2f), nameArea.withY (503.0f).withHeight (10.0f), s.ink, lift);

        // The POWER caption sits at y 532, below the lamp's 15-px bezel.
        const Point<float> lamp (1092.0f, 494.0f);
        jewelLamp (g, lamp, s.jewel);
        printedText (g, "POWER", spacedFont (12.5f, 0.14f), { lamp.x - 40.0f, 532.0f, 80.0f, 14.0f }, s.ink, lift);
    }

    // A small dark plate on the covering, where small print must read on any covering.
    void darkPlate (Graphics& g, Rectangle<float> plate)
    {
        Path p;
        // Shadow, dark gradient, then a bevel lit on top and dark below.
        p.addRoundedRectangle (plate, 3.0f);
        dropShadow (g, p, juce::Colours::black.withAlpha (0.6f), 2, { 0, 1 });
        g.setGradientFill (ColourGradient (Colour (0xff1e1e20), 0.0f, plate.getY(), Colour (0xff0e0e10), 0.0f, plate.getBottom(), false));
        g.fillPath (p);
        bevel (g, p, 1.0f, juce::Colours::white.withAlpha (0.18f), juce::Colours::black.withAlpha (0.6f));
    }

    void versionPlate (Graphics& g)
    {
        const auto label = ArtLayout::versionLabel.toFloat();
        // The plate's right edge lies 3 px past the label's and its left 36 px before that. It is
        // 14 px high, starting 3 px below the label's top.
        darkPlate (g, { label.getRight() - 36.0f, label.getY() + 3.0f, 39.0f, 14.0f });
    }

    // The standalone program's input channel switch: a plate hanging from
    // under the control plate, with a recess and a caption. The plug-in has no
    // switch, so the recess holds a blank cover of the switch's own shape,
    // which the switch hides where it exists.
    void inputSwitchPlate (Graphics& g)
    {
        // The switch draws its 27 x 14 picture at the top left of its bounds.
        const auto switchArea = ArtLayout::inputSwitch.toFloat().withSize (27.0f, 14.0f);
        const auto caption = juce::String ("INPUT L/R");
        const auto captionFont = spacedFont (8.5f, 0.18f);
        // The caption starts 7 px right of the switch. It is 2 px wider than its text and as high
        // as the switch.
        const auto captionArea = Rectangle<float> (switchArea.getRight() + 7.0f, switchArea.getY(),
                                                   textWidth (caption, captionFont) + 2.0f, switchArea.getHeight());

        // Runs off the window's lower edge, so only its top corners show.
        darkPlate (g, { switchArea.getX() - 6.0f, switchArea.getY() - 4.5f,
                        captionArea.getRight() + 7.0f - (switchArea.getX() - 6.0f), 30.0f });

        // The recess is 1.5 px larger than the switch all round and is drawn after the plate so it
        // cuts into it.
        Path recess;
        recess.addRoundedRectangle (switchArea.expanded (1.5f), 3.0f);
        g.setColour (Colour (0xff050506));
        g.fillPath (recess);
        innerShadow (g, recess, juce::Colours::black, 2, { 0, 1 });
        bevel (g, recess, 1.0f, juce::Colours::black.withAlpha (0.7f), juce::Colours::white.withAlpha (0.2f));

        const auto cover = switchArea.reduced (0.5f);
        g.setGradientFill (ColourGradient (Colour (0xffb8b8b6), 0.0f, cover.getY(), Colour (0xff5a5a5a), 0.0f, cover.getBottom(), false));
        g.fillRoundedRectangle (cover, 3.0f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawRoundedRectangle (cover, 3.0f, 0.8f);

        // Two small screws, 4.5 px in from each end of the cover, on its centre line.
        for (auto x : { cover.getX() + 4.5f, cover.getRight() - 4.5f })
            screw (g, { x, cover.getCentreY() }, 2.2f, 0.6f + x * 0.01f);

        printedText (g, caption, captionFont, captionArea, Colour (0xffc9c9c6), 0.0f, juce::Justification::centredLeft);
    }

    //==========================================================================
    void covering (Graphics& g, const FaceStyle& s)
    {
        // Only levant reads the style; tweed is the same for every amp.
        g.drawImageAt (s.covering == Covering::tweed ? tweed() : levant (s), 0, 0);

        // Large-scale light: brighter towards the top, darker towards the corners.
        const auto dark = s.coveringColour.getPerceivedBrightness() < 0.3f;
        // The radius reaches from (600, 240) to (0, 640), about 721 px, so the face's corners get
        // the full darkening. Dark coverings get 45% rather than 35%.
        ColourGradient falloff (juce::Colours::transparentBlack, 600.0f, 240.0f,
                                juce::Colours::black.withAlpha (dark ? 0.45f : 0.35f), 0.0f, 640.0f, true);
        g.setGradientFill (falloff);
        // Covers the whole face. Everything drawn afterwards sits above this shading and is not
        // darkened by it.
        g.fillAll();
    }
}

// The order matters: each step paints over the last. The grille goes on the covering, the logo on
// the grille, then the panel and the small plates. The rail comes last, with its shadow band over
// the covering.
juce::Image ampFace (int ampIndex)
{
    const auto& s = faceStyle (ampIndex);
    // The same index picks both the style and the name, so it must be valid for both tables.
    const juce::String name (FactoryNames::amps[ampIndex].name);

    // A cleared ARGB image, so any pixel no step paints stays transparent.
    juce::Image image (juce::Image::ARGB, faceWidth, faceHeight, true);
    Graphics g (image);

    covering (g, s);
    grille (g, s);
    logo (g, s, name);
    panel (g, s, name);
    versionPlate (g);
    inputSwitchPlate (g);
    rail (g, s);

    return image;
}
}
