/*
 * Looks up embedded image data by resource name and decodes it through JUCE's image cache. draw
 * calls get and skips any invalid result.
 */
#include "editor/lookandfeel/NamedImage.h"

#include "processor/resources/Resources.h"

namespace NamedImage
{

juce::Image get (const char* resourceName)
{
    int size = 0;
    const auto* data = Resources::getNamedResource (resourceName, size);

    // An unknown name or empty data returns an invalid image instead of attempting a decode.
    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

void draw (juce::Graphics& g, const char* resourceName)
{
    const auto image = get (resourceName);

    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

} // namespace NamedImage
