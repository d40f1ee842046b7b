/*
 * Builds the typeface from the embedded font resource in a function-local static, so it is made
 * once, on the first call, even across threads.
 */
#include "editor/lookandfeel/SharedFont.h"

#include "editor/EditorImageNames.h"
#include "processor/resources/Resources.h"

const juce::Font& getSharedFont()
{
    static const juce::Font font = []
    {
        int size = 0;
        const auto* data = Resources::getNamedResource (EditorImageNames::font, size);

        // When the resource is missing, JUCE's default font is used instead.
        if (data == nullptr || size <= 0)
            return juce::Font();

        return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size));
    }();

    return font;
}
