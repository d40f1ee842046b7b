/*
 * Turns a knob position into the resource name of a film-strip frame, and draws embedded images by
 * name through NamedImage.
 */
#include "editor/lookandfeel/AmpLookAndFeelBase.h"

#include "editor/lookandfeel/NamedImage.h"

std::string AmpLookAndFeelBase::makeFilmStripFrameName (float position, const char* prefix)
{
    // For example, 0.5 * 59 = 29.5 truncates to frame 29, giving prefix + "29_png". Position 0.05
    // gives frame 2, which is padded to "02".
    const auto frame = (int) ((double) position * 59.0);
    auto digits = std::to_string (frame);

    if (digits.size() < 2)
        digits.insert (0, 2 - digits.size(), '0');

    return std::string (prefix) + digits + "_png";
}

void AmpLookAndFeelBase::drawNamedImage (juce::Graphics& g, const char* resourceName)
{
    NamedImage::draw (g, resourceName);
}
