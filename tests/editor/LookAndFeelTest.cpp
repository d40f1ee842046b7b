/*
 * Tests the look-and-feel classes by drawing into blank ARGB images and checking pixels. Results
 * are compared against embedded images from NamedImage::get or against fixed colours and alpha
 * values. Helpers render a slider or toggle with a given look and feel attached, and drawItem
 * calls drawPopupMenuItem directly with the fields of a MenuItemLook. The film-strip tests fix how
 * a knob position becomes a frame name and check that every such name exists at the right size.
 * The other tests cover palette colours, fonts, combo box and button backgrounds, and popup menu
 * item layout.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/EditorImageNames.h"
#include "editor/lookandfeel/AmpLookAndFeel.h"
#include "editor/lookandfeel/EffectsLookAndFeel.h"
#include "editor/lookandfeel/LeftRightSwitchLookAndFeel.h"
#include "editor/lookandfeel/NamedImage.h"
#include "editor/lookandfeel/SharedFont.h"
#include "editor/lookandfeel/SmallPresetButtonLookAndFeed.h"

namespace
{
    // Cleared to transparent, so any pixel with alpha was drawn by the code under test.
    juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

    // True when both images hold the same pixels (within one step per channel).
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Images of different sizes never count as the same.
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto pa = a.getPixelAt (x, y);
                const auto pb = b.getPixelAt (x, y);

                if (std::abs (pa.getAlpha() - pb.getAlpha()) > 1)
                    return false;

                // Colour is compared only where alpha is above 8; the colour channels of nearly
                // transparent pixels are ignored.
                if (pa.getAlpha() > 8
                    && (std::abs (pa.getRed() - pb.getRed()) > 1 || std::abs (pa.getGreen() - pb.getGreen()) > 1
                        || std::abs (pa.getBlue() - pb.getBlue()) > 1))
                    return false;
            }

        return true;
    }

    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    int maxAlpha (const juce::Image& image)
    {
        int result = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                result = juce::jmax (result, (int) image.getPixelAt (x, y).getAlpha());

        return result;
    }

    // Left and right edge of the drawn pixels.
    juce::Range<int> inkColumns (const juce::Image& image)
    {
        // Only pixels with alpha above 40 count as ink, so faint edge pixels do not widen the
        // range. If nothing passes, left stays at the width and right at -1.
        int left = image.getWidth(), right = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 40)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }

        // The end is exclusive, hence right + 1.
        return { left, right + 1 };
    }

    struct MenuItemLook
    {
        // The defaults give a plain, active, unticked item with text and no submenu.
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
        juce::String text = "Marlow 2x12";
    };

    juce::Image drawItem (AmpLookAndFeel& lookAndFeel, const MenuItemLook& item, int w = 200, int h = 24)
    {
        auto image = blank (w, h);
        juce::Graphics g (image);
        // No shortcut text, no icon and no text colour are passed.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, w, h }, item.separator, item.active, item.highlighted,
                                       item.ticked, item.subMenu, item.text, {}, nullptr, nullptr);
        return image;
    }

    juce::Image drawSlider (juce::LookAndFeel& lookAndFeel, double value, int size)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        // A continuous range with no interval, so the value reaches the look and feel unsnapped.
        slider.setRange (0.0, 1.0, 0.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setBounds (0, 0, size, size);
        auto image = EditorTest::render (slider);
        slider.setLookAndFeel (nullptr);
        return image;
    }

    juce::Image drawToggle (juce::LookAndFeel& lookAndFeel, bool on, int w, int h)
    {
        juce::ToggleButton button;
        button.setToggleState (on, juce::dontSendNotification);
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (0, 0, w, h);
        auto image = EditorTest::render (button);
        button.setLookAndFeel (nullptr);
        return image;
    }
}

TEST (FilmStripFrameName, TruncatesPositionTimes59IntoTwoDigits)
{
    struct Row { float position; const char* prefix; const char* expected; };

    // The frame is position times 59, truncated: 0.5 gives 29.5, so 29; 0.999 gives 58.94, so 58;
    // 0.17 gives 10.03, so 10; 1.0 gives 59. Two digits are appended to the prefix, then "_png".
    const Row rows[] = {
        { 0.0f, "orrin_knob_00", "orrin_knob_0000_png" },
        { 0.5f, "orrin_knob_00", "orrin_knob_0029_png" },
        { 0.999f, "orrin_knob_00", "orrin_knob_0058_png" },
        { 1.0f, "orrin_knob_00", "orrin_knob_0059_png" },
        { 0.17f, "PEDALKNOB00", "PEDALKNOB0010_png" },
        { 1.0f, "PEDALKNOB00", "PEDALKNOB0059_png" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (AmpLookAndFeelBase::makeFilmStripFrameName (row.position, row.prefix), row.expected)
            << "position " << row.position;
}

TEST (FilmStripFrameName, EveryFrameOfBothStripsIsEmbeddedAtItsSize)
{
    for (int frame = 0; frame < 60; ++frame)
    {
        // Each position is the middle of a frame: for frame 29, 29.5 / 59 = 0.5, which truncates
        // back to 29. Frame 59 is reached only at 1.0, since 59.5 / 59 would lie above the range.
        const auto position = frame == 59 ? 1.0f : ((float) frame + 0.5f) / 59.0f;
        const auto knob = NamedImage::get (AmpLookAndFeelBase::makeFilmStripFrameName (position, EditorImageNames::ampKnobPrefix).c_str());
        const auto pedal = NamedImage::get (AmpLookAndFeelBase::makeFilmStripFrameName (position, EditorImageNames::pedalKnobPrefix).c_str());

        EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (60, 60)) << "knob frame " << frame;
        EXPECT_EQ (pedal.getBounds(), juce::Rectangle<int> (40, 40)) << "pedal frame " << frame;
    }
}

TEST (NamedImageDrawing, UnknownNameDrawsNothing)
{
    auto image = blank (30, 30);
    {
        juce::Graphics g (image);
        // 60 is one past the last frame, and the empty name matches nothing; neither may draw.
        AmpLookAndFeelBase::drawNamedImage (g, "orrin_knob_0060_png");
        AmpLookAndFeelBase::drawNamedImage (g, "");
    }
    EXPECT_TRUE (isBlank (image));
}

TEST (KnobDrawing, EachLookDrawsItsStripFrameAtTheOrigin)
{
    AmpLookAndFeel amp;
    EffectsLookAndFeel effects;

    // Values map to frames as above: 0.999 to 58, 0.0 to 0, 0.5 to 29, 1.0 to 59. Each slider is
    // rendered at its frame's size, so the comparison covers the whole image.
    EXPECT_TRUE (samePixels (drawSlider (amp, 0.999, 60), NamedImage::get ("orrin_knob_0058_png")));
    EXPECT_TRUE (samePixels (drawSlider (amp, 0.0, 60), NamedImage::get ("orrin_knob_0000_png")));
    EXPECT_TRUE (samePixels (drawSlider (effects, 0.5, 40), NamedImage::get ("PEDALKNOB0029_png")));
    EXPECT_TRUE (samePixels (drawSlider (effects, 1.0, 40), NamedImage::get ("PEDALKNOB0059_png")));
}

TEST (SwitchDrawing, ToggleImagesFollowTheStateAndFootswitchesAreInvisible)
{
    AmpLookAndFeel amp;
    LeftRightSwitchLookAndFeel leftRight;
    EffectsLookAndFeel effects;

    EXPECT_TRUE (samePixels (drawToggle (amp, true, 60, 60), NamedImage::get (EditorImageNames::switchUp)));
    EXPECT_TRUE (samePixels (drawToggle (amp, false, 60, 60), NamedImage::get (EditorImageNames::switchDown)));

    // The channel images are 27x14, smaller than the 32x20 button. Only the top-left corner of
    // each render is compared, which requires the image to be drawn at the origin.
    const auto right = drawToggle (leftRight, true, 32, 20);
    const auto left = drawToggle (leftRight, false, 32, 20);
    EXPECT_TRUE (samePixels (right.getClippedImage ({ 27, 14 }), NamedImage::get (EditorImageNames::channelRight)));
    EXPECT_TRUE (samePixels (left.getClippedImage ({ 27, 14 }), NamedImage::get (EditorImageNames::channelLeft)));

    // Footswitches draw nothing in either state, which lets the pedal picture show through on the
    // pedal board.
    EXPECT_TRUE (isBlank (drawToggle (effects, true, 120, 75)));
    EXPECT_TRUE (isBlank (drawToggle (effects, false, 120, 75)));
}

TEST (AmpLookAndFeelColours, SetsTheFivePaletteColoursAndKeepsTheRest)
{
    AmpLookAndFeel lookAndFeel;
    juce::LookAndFeel_V4 plain;

    // The first five checks are the palette. The last two sample ids that must match a plain
    // LookAndFeel_V4.
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff111111));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::outlineColourId), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::textColourId), juce::Colour (0xfff2f2f2));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::textColourId), juce::Colour (0xfff2f2f2));

    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId),
               plain.findColour (juce::PopupMenu::highlightedTextColourId));
    EXPECT_EQ (lookAndFeel.findColour (juce::TextEditor::focusedOutlineColourId),
               plain.findColour (juce::TextEditor::focusedOutlineColourId));
}

TEST (AmpLookAndFeelFonts, SharedFontAtTwentyAndTwelve)
{
    AmpLookAndFeel amp;
    SmallPresetButtonLookAndFeed small;
    juce::TextButton button;
    juce::ComboBox box;

    EXPECT_EQ (getSharedFont().getTypefaceName(), "Work Sans");

    // The height argument (39 here, 16 below) does not set the font size: the amp look gives 20
    // for buttons and the small preset look gives 12.
    const auto buttonFont = amp.getTextButtonFont (button, 39);
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 20.0f);
    EXPECT_EQ (buttonFont.getTypefaceName(), getSharedFont().getTypefaceName());
    EXPECT_FLOAT_EQ (amp.getComboBoxFont (box).getHeight(), 20.0f);

    EXPECT_FLOAT_EQ (small.getTextButtonFont (button, 16).getHeight(), 12.0f);
    // The small preset look shrinks only the button font; its combo box font stays at 20.
    EXPECT_FLOAT_EQ (small.getComboBoxFont (box).getHeight(), 20.0f);

    // The shared font itself is never changed by those who use it.
    EXPECT_EQ (&getSharedFont(), &getSharedFont());
    EXPECT_NE (getSharedFont().getHeight(), 12.0f);
}

TEST (ComboBoxDrawing, FlatFillHalfTransparentWhilePressed)
{
    AmpLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setBounds (0, 0, 200, 39);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red); // the box's own colour is not used

    for (const bool pressed : { false, true })
    {
        auto image = blank (200, 39);
        {
            juce::Graphics g (image);
            // The width and height passed are 10, far smaller than the box. The corner check at
            // (199, 38) shows the fill still covers the whole box.
            lookAndFeel.drawComboBox (g, 10, 10, pressed, 0, 0, 0, 0, box);
        }

        for (const auto& point : { juce::Point<int> (0, 0), juce::Point<int> (199, 38), juce::Point<int> (100, 20) })
        {
            const auto pixel = image.getPixelAt (point.x, point.y);
            // 0x7f is half of 0xff, rounded down. Red and blue near 0x11 show the fill uses the
            // palette's background, not the box's red.
            EXPECT_EQ (pixel.getAlpha(), pressed ? 0x7f : 0xff) << point.toString();
            EXPECT_NEAR (pixel.getRed(), 0x11, 1);
            EXPECT_NEAR (pixel.getBlue(), 0x11, 1);
        }
    }
}

TEST (ComboBoxDrawing, TextLabelSpansTheWholeBoxInTheSharedFont)
{
    AmpLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setBounds (0, 0, 200, 39);
    juce::Label label;

    lookAndFeel.positionComboBoxText (box, label);

    // The label starts one pixel in from the top and left and is 37 high, leaving one pixel at the
    // bottom of the 39-high box. Its width of 200 takes it one pixel past the right edge.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 200, 37));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 20.0f);
    EXPECT_EQ (label.getFont().getTypefaceName(), getSharedFont().getTypefaceName());
}

TEST (PopupMenuItemDrawing, HighlightedItemOnFixedDarkFillWithoutTick)
{
    AmpLookAndFeel lookAndFeel;
    MenuItemLook item;
    item.highlighted = true;

    const auto image = drawItem (lookAndFeel, item);

    // Inside the one-pixel border, the fill is exactly the palette's dark colour.
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the fill leaves a one-pixel border";

    item.ticked = true;
    // Ticked items draw no tick mark, highlighted or not.
    EXPECT_TRUE (samePixels (drawItem (lookAndFeel, item), image)) << "a ticked item looks the same";

    item.highlighted = false;
    item.ticked = false;
    const auto plain = drawItem (lookAndFeel, item);
    item.ticked = true;
    EXPECT_TRUE (samePixels (drawItem (lookAndFeel, item), plain));
    EXPECT_EQ (plain.getPixelAt (1, 1).getAlpha(), 0) << "no fill unless highlighted";
}

TEST (PopupMenuItemDrawing, TextIsCentredAndInactiveTextAtHalfAlpha)
{
    AmpLookAndFeel lookAndFeel;
    MenuItemLook item;

    const auto active = drawItem (lookAndFeel, item);
    item.active = false;
    const auto inactive = drawItem (lookAndFeel, item);

    // Active text reaches nearly full alpha; inactive text peaks near half.
    EXPECT_GE (maxAlpha (active), 250);
    EXPECT_NEAR (maxAlpha (inactive), 128, 4);

    // Centred in the item less one pixel each side and three more on the right.
    const auto ink = inkColumns (active);
    const auto leftMargin = ink.getStart() - 1;
    const auto rightMargin = (200 - 1 - 3) - ink.getEnd();
    EXPECT_NEAR (leftMargin, rightMargin, 2);
    // A left margin of more than 30 pixels rules out left-aligned text.
    EXPECT_GT (leftMargin, 30);

    // An inactive highlighted item gets no fill either.
    item.highlighted = true;
    EXPECT_EQ (drawItem (lookAndFeel, item).getPixelAt (1, 1).getAlpha(), 0);
}

TEST (PopupMenuItemDrawing, SeparatorIsOneFaintRowAcrossTheMiddle)
{
    AmpLookAndFeel lookAndFeel;
    MenuItemLook item;
    item.separator = true;

    const auto image = drawItem (lookAndFeel, item, 100, 20);

    // round (20 * 0.5 - 0.5) rows are skipped.
    const int row = 10;
    // The line covers x 5 to 94 in a 100-wide item, five pixels short of each side, and is one row
    // thick.
    EXPECT_EQ (image.getPixelAt (50, row).getAlpha(), 0x4c);
    EXPECT_EQ (image.getPixelAt (5, row).getAlpha(), 0x4c);
    EXPECT_EQ (image.getPixelAt (94, row).getAlpha(), 0x4c);
    EXPECT_EQ (image.getPixelAt (4, row).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (95, row).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, row - 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, row + 1).getAlpha(), 0);
}

TEST (PopupMenuItemDrawing, SubMenuArrowOnTheRight)
{
    AmpLookAndFeel lookAndFeel;
    MenuItemLook item;
    item.text = {};

    // With empty text nothing is drawn, so any ink in the next render comes from the submenu
    // arrow.
    EXPECT_TRUE (isBlank (drawItem (lookAndFeel, item)));

    item.subMenu = true;
    const auto ink = inkColumns (drawItem (lookAndFeel, item));
    // The arrow's first inked column lies past x 170 in a 200-wide item.
    EXPECT_GT (ink.getStart(), 170);
}

TEST (ButtonBackgroundDrawing, SquareFilledBoxWithOutline)
{
    AmpLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setBounds (0, 0, 46, 16);
    // Both side edges are marked as connected; the corner checks show the box is drawn square.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    auto image = blank (46, 16);
    {
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colour (0xff111111), false, false);
    }

    // Square corners: the corner pixels are covered like any edge pixel.
    EXPECT_GT (image.getPixelAt (0, 0).getAlpha(), 0);
    // Pixels just inside the edge are fully opaque, as is the far corner interior.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0xff);
    EXPECT_EQ (image.getPixelAt (44, 14).getAlpha(), 0xff);

    // Pressed is drawn in a contrasting shade.
    auto pressed = blank (46, 16);
    {
        juce::Graphics g (pressed);
        lookAndFeel.drawButtonBackground (g, button, juce::Colour (0xff111111), false, true);
    }
    // With the same base colour, the pressed fill is brighter at the centre than the normal fill.
    EXPECT_GT (pressed.getPixelAt (20, 8).getBrightness(), image.getPixelAt (20, 8).getBrightness());
}
