/*
 * A lamp drawn from one image when on and left blank when off.
 */
#include "editor/OnOffLed.h"

#include "editor/EditorImageNames.h"
#include "editor/lookandfeel/NamedImage.h"

OnOffLed::OnOffLed() = default;

void OnOffLed::setOn (bool shouldBeOn)
{
    // An unchanged state skips the repaint.
    if (shouldBeOn == on)
        return;

    on = shouldBeOn;
    repaint();
}

void OnOffLed::paint (juce::Graphics& g)
{
    if (on)
        NamedImage::draw (g, EditorImageNames::ledOn);
}
