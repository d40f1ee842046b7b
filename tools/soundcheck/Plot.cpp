/*
 * Renders one or more Plot panels into a single PNG. write sizes an RGB image from the panel and
 * column counts, draws the title header, then gives each panel a grid cell in row-major order and
 * hands it to drawPanel. drawPanel draws the background, title, optional shaded band, decade
 * frequency grid and decibel grid, then samples each curve and adds a legend entry for it. xOf and
 * yOf are the shared mapping from frequency and decibels into the plot area, so grid lines and
 * curves line up. The font comes from an embedded resource and is loaded once.
 */
#include "Plot.h"

#include "processor/resources/Resources.h"

#include <cmath>

namespace Plot
{
namespace
{
    constexpr double lowHz = 20.0, highHz = 20000.0;

    // The typeface is built on the first call, in a function-local static; every later call only
    // sets the height.
    juce::Font font (float height)
    {
        // The program's own font, so the plots look the same on every machine.
        static const auto typeface = []
        {
            int size = 0;
            const auto* data = Resources::getNamedResource ("WorkSansRegular_ttf", size);
            return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        }();

        return juce::Font (typeface).withHeight (height);
    }

    float xOf (juce::Rectangle<float> area, double hz)
    {
        // Logarithmic axis: 20 Hz maps to the left edge, 20 kHz to the right, and about 632 Hz to
        // the middle, since log(31.6) / log(1000) = 0.5. Values outside 20 Hz to 20 kHz are not
        // clamped, and hz must be positive.
        return area.getX() + area.getWidth() * (float) (std::log (hz / lowHz) / std::log (highHz / lowHz));
    }

    float yOf (juce::Rectangle<float> area, const Panel& p, double db)
    {
        // Clamping keeps out-of-range curves on the panel's top or bottom edge. maxDb must exceed
        // minDb, or this divides by zero. Example: with a range of -30 to 10, 0 dB gives t = 0.75,
        // three quarters of the way up.
        const auto t = (juce::jlimit (p.minDb, p.maxDb, db) - p.minDb) / (p.maxDb - p.minDb);
        return area.getBottom() - area.getHeight() * (float) t;
    }

    void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const Panel& p)
    {
        g.setColour (juce::Colour (0xff1d2024));
        g.fillRoundedRectangle (bounds, 6.0f);

        g.setColour (juce::Colours::white);
        g.setFont (font (17.0f));
        // removeFromTop shrinks bounds, so the title strip must come off before the legend and
        // plot area are carved from what is left.
        g.drawText (p.title, bounds.removeFromTop (28.0f).reduced (10.0f, 0.0f), juce::Justification::centredLeft);

        auto legend = bounds.removeFromBottom (24.0f).reduced (10.0f, 0.0f);
        // The negative left trim widens the area by 10 px back into the 48 px margin. That leaves
        // 38 px on the left for the dB labels drawn at x - 56, and 14 px below for the frequency
        // labels.
        auto area = bounds.reduced (48.0f, 8.0f).withTrimmedBottom (14.0f).withTrimmedLeft (-10.0f);

        // The default equal values (0, 0) draw no shading.
        if (p.shadeHighHz > p.shadeLowHz)
        {
            g.setColour (juce::Colour (0x22ffffff));
            const auto x0 = xOf (area, p.shadeLowHz), x1 = xOf (area, p.shadeHighHz);
            g.fillRect (juce::Rectangle<float> (x0, area.getY(), x1 - x0, area.getHeight()));
        }

        g.setFont (font (12.0f));

        for (double hz : { 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
        {
            const auto x = xOf (area, hz);
            g.setColour (juce::Colour (0xff3a3f46));
            g.drawVerticalLine ((int) x, area.getY(), area.getBottom());
            g.setColour (juce::Colour (0xffa0a6ad));
            // Frequencies from 1 kHz up are shown in kHz with no decimals, so 2000 reads "2k" and
            // 500 reads "500".
            const auto text = hz >= 1000.0 ? juce::String (hz / 1000.0, 0) + "k" : juce::String (hz, 0);
            g.drawText (text, juce::Rectangle<float> (x - 20.0f, area.getBottom() + 2.0f, 40.0f, 14.0f),
                        juce::Justification::centred);
        }

        // A span over 40 dB gets 10 dB grid lines, otherwise 5 dB. For example, -60 to 10 (70 dB)
        // gets 10 dB lines.
        const auto step = (p.maxDb - p.minDb) > 40.0 ? 10.0 : 5.0;

        // Starts at the first multiple of step at or above minDb. Example: minDb -33 with step 5
        // gives ceil(-6.6) * 5 = -30.
        for (auto db = std::ceil (p.minDb / step) * step; db <= p.maxDb; db += step)
        {
            const auto y = yOf (area, p, db);
            // The 0 dB line is drawn lighter as a reference.
            g.setColour (db == 0.0 ? juce::Colour (0xff6a717a) : juce::Colour (0xff3a3f46));
            g.drawHorizontalLine ((int) y, area.getX(), area.getRight());
            g.setColour (juce::Colour (0xffa0a6ad));
            g.drawText (juce::String (db, 0) + " dB", juce::Rectangle<float> (area.getX() - 56.0f, y - 7.0f, 50.0f, 14.0f),
                        juce::Justification::centredRight);
        }

        float legendX = legend.getX();

        for (const auto& c : p.curves)
        {
            juce::Path path;

            // Samples 401 points evenly spaced on the log axis from 20 Hz to 20 kHz. Each curve's
            // db function is called at every point, so it must be set.
            for (int i = 0; i <= 400; ++i)
            {
                const auto hz = lowHz * std::pow (highHz / lowHz, i / 400.0);
                const juce::Point<float> pt (xOf (area, hz), yOf (area, p, c.db (hz)));

                if (i == 0)
                    path.startNewSubPath (pt);
                else
                    path.lineTo (pt);
            }

            g.setColour (c.colour);
            g.strokePath (path, juce::PathStrokeType (2.0f));

            // The legend swatch still uses the curve colour set for strokePath; white is set only
            // after it.
            g.fillRect (juce::Rectangle<float> (legendX, legend.getCentreY() - 2.0f, 16.0f, 4.0f));
            g.setColour (juce::Colours::white);
            g.setFont (font (13.0f));
            const auto width = (float) font (13.0f).getStringWidth (c.label) + 12.0f;
            g.drawText (c.label, juce::Rectangle<float> (legendX + 20.0f, legend.getY(), width, legend.getHeight()),
                        juce::Justification::centredLeft);
            // Legend entries advance by label width plus 42 px and never wrap, so many curves can
            // run past the panel's right edge.
            legendX += width + 30.0f;
        }
    }
}

bool write (const juce::File& file, const juce::String& title, const std::vector<Panel>& panels, int columns)
{
    constexpr int panelWidth = 620, panelHeight = 330, gap = 12, header = 44;
    // Ceiling division, so 5 panels in 2 columns give 3 rows. columns must be positive.
    const auto rows = ((int) panels.size() + columns - 1) / columns;
    // Example: 2 columns give a width of 2 * 620 + 3 * 12 = 1276. The final true clears the image
    // before drawing.
    juce::Image image (juce::Image::RGB, columns * panelWidth + (columns + 1) * gap,
                       header + rows * (panelHeight + gap), true);

    {
        // The inner braces end the Graphics context before the image is encoded.
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff2b2f35));
        g.setColour (juce::Colours::white);
        g.setFont (font (22.0f));
        g.drawText (title, juce::Rectangle<int> (gap, 0, image.getWidth() - 2 * gap, header),
                    juce::Justification::centredLeft);

        for (size_t i = 0; i < panels.size(); ++i)
        {
            const auto col = (int) i % columns, row = (int) i / columns;
            drawPanel (g, juce::Rectangle<int> (gap + col * (panelWidth + gap), header + row * (panelHeight + gap),
                                                panelWidth, panelHeight).toFloat(), panels[i]);
        }
    }

    // Deleted first because a JUCE FileOutputStream on an existing file writes from its end.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // Returns false if the stream cannot open or the PNG encoder fails.
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
}
