/*
 * Draws the main window's controls. Buttons are flat tinted rectangles with a thin double outline.
 * Toggles and knobs are embedded images chosen by state or position. Combo boxes and menus are
 * flat and dark, using the shared font. The draw methods read their colours back through
 * findColour from the palette that the constructor installs.
 */
#include "editor/lookandfeel/AmpLookAndFeel.h"

#include "editor/EditorImageNames.h"
#include "editor/lookandfeel/SharedFont.h"

AmpLookAndFeel::AmpLookAndFeel()
{
    // This must run before any drawing, because drawComboBox, the menu drawing and the separators
    // all look these colours up.
    setPaletteColours (*this);
}

void AmpLookAndFeel::setPaletteColours (juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff111111));
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff1a1a1a));
    lookAndFeel.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff1a1a1a));
    lookAndFeel.setColour (juce::ComboBox::textColourId, juce::Colour (0xfff2f2f2));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xfff2f2f2));
}

juce::Colour AmpLookAndFeel::withScaledAlpha (juce::Colour colour, float multiplier)
{
    // For example, alpha 255 times 0.5 is 127.5, which rounds to 128. jlimit caps a multiplier
    // above 1, so 255 times 1.3 stays at 255.
    const auto alpha = juce::jlimit (0, 255, juce::roundToInt ((float) colour.getAlpha() * multiplier));
    return colour.withAlpha ((juce::uint8) alpha);
}

//==============================================================================
void AmpLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& backgroundColour,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The half-pixel inset puts the 1-px stroke on whole pixels, so a 100 x 30 button gives a
    // rectangle at 0.5, 0.5 that is 99 x 29. jmax keeps a zero-sized button from giving a negative
    // size.
    const juce::Rectangle<float> bounds (0.5f, 0.5f,
                                         (float) juce::jmax (0, button.getWidth() - 1),
                                         (float) juce::jmax (0, button.getHeight() - 1));

    // Keyboard focus raises the saturation (1.3) while the normal state lowers it (0.9). A
    // disabled button is drawn at half alpha.
    auto base = withScaledAlpha (backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f),
                                 button.isEnabled() ? 1.0f : 0.5f);

    // The pressed state takes precedence over hover; each one shifts the colour toward its
    // contrast by a different amount.
    if (shouldDrawButtonAsDown)
        base = base.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        base = base.contrasting (0.05f);

    g.setColour (base);
    g.fillRect (bounds);

    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (bounds, 1.0f);

    // A faint translucent line is drawn over the palette outline.
    g.setColour (juce::Colour (0x4400ffd8));
    g.drawRect (bounds, 0.5f);
}

juce::Font AmpLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return getSharedFont().withHeight (20.0f);
}

void AmpLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // The focus outline is drawn first, so the switch image covers it wherever the image is
    // opaque.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, button.getWidth(), button.getHeight(), 1);
    }

    drawNamedImage (g, button.getToggleState() ? EditorImageNames::switchUp : EditorImageNames::switchDown);
}

//==============================================================================
void AmpLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                        bool isSeparator, bool isActive, bool isHighlighted, bool,
                                        bool hasSubMenu, const juce::String& text,
                                        const juce::String& shortcutKeyText,
                                        const juce::Drawable*, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        // A separator is a one-pixel line inset 5 px at each side at mid-height. With a 9-high
        // row, 9 * 0.5 - 0.5 = 4 rows are removed, so the line lands on row 4.
        auto line = area.withTrimmedLeft (5).withTrimmedRight (5);
        line.removeFromTop (juce::roundToInt ((float) line.getHeight() * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4c));
        g.fillRect (line.removeFromTop (1));
        return;
    }

    auto r = area.reduced (1);
    const auto textColour = textColourToUse != nullptr ? *textColourToUse
                                                       : findColour (juce::PopupMenu::textColourId);

    // Only active items get the highlight fill; an inactive item stays at half alpha even when
    // hovered.
    if (isActive && isHighlighted)
    {
        g.setColour (juce::Colour (0xff1a1a1a));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (withScaledAlpha (textColour, isActive ? 1.0f : 0.5f));
    }

    auto font = getPopupMenuFont();
    // The font is capped so the text fits the row. A 26-high area reduced to 24 allows a height of
    // about 18.5.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    if (hasSubMenu)
    {
        // The arrow is sized from the uncapped popup font. It reserves arrowH pixels at the right
        // and is stroked as a right-pointing chevron.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) (r.getY() + r.getHeight() / 2);

        juce::Path path;
        path.startNewSubPath (x, halfH - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, halfH);
        path.lineTo (x, halfH + arrowH * 0.5f);

        g.strokePath (path, juce::PathStrokeType (2.0f));
    }

    // A 3-px right margin is kept. The text is centred in what remains, and any shortcut is
    // right-aligned in the same rectangle.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centred, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void AmpLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    // The menu bar shares the combo-box background so the two match.
    g.setColour (findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

//==============================================================================
void AmpLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool isButtonDown,
                                   int, int, int, int, juce::ComboBox& box)
{
    auto colour = findColour (juce::ComboBox::backgroundColourId);

    // A pressed box is filled at about half alpha. This draws no arrow, only the fill.
    if (isButtonDown)
        colour = colour.withAlpha ((juce::uint8) 0x7f);

    g.setColour (colour);
    g.fillRect (0, 0, box.getWidth(), box.getHeight());
}

juce::Font AmpLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getSharedFont().withHeight (20.0f);
}

void AmpLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label spans the full width, inset one pixel at the top and the bottom.
    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void AmpLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPosProportional,
                                       float, float, juce::Slider&)
{
    // The knob's position picks its frame in the amp film strip.
    drawNamedImage (g, makeFilmStripFrameName (sliderPosProportional, EditorImageNames::ampKnobPrefix).c_str());
}
