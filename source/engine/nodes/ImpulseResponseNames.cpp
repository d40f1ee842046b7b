/*
 * Turns an impulse-response name into a source that can be loaded: a "memory:" name becomes an
 * embedded resource, an absolute path becomes a WAV file, and anything else becomes an empty
 * source.
 */
#include "engine/nodes/ImpulseResponseNames.h"

#include "processor/resources/Resources.h"

namespace ImpulseResponseNames
{

bool isMemoryName (const juce::String& name)
{
    return name.startsWith (Resources::memoryPrefix);
}

ImpulseResponseSource embedded (const juce::String& name, size_t maxLength)
{
    int size = 0;
    const auto* data = Resources::getMemoryResource (name, size);

    // A missing or zero-sized resource gives an empty source instead of a zero-length load.
    if (data == nullptr || size <= 0)
        return {};

    return ImpulseResponseSource::fromMemory (data, (size_t) size, maxLength);
}

ImpulseResponseSource file (const juce::String& path, size_t maxLength)
{
    // Relative paths, the empty name among them, give an empty source without touching the file
    // system.
    if (! juce::File::isAbsolutePath (path))
        return {};

    return ImpulseResponseSource::fromFile (juce::File (path), maxLength);
}

} // namespace ImpulseResponseNames
