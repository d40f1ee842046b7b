/*
 * Forwards resource lookups to the compiled binary data: by resource name directly, or by original
 * file name through a linear search of the parallel file-name table, whose match is then fetched
 * by its resource name.
 */
#include "processor/resources/Resources.h"

#include <BinaryData.h>

namespace Resources
{

const char** const resourceNames = BinaryData::namedResourceList;
const char** const resourceFileNames = BinaryData::originalFilenames;
const int numResources = BinaryData::namedResourceListSize;

const char* getNamedResource (const char* resourceName, int& size)
{
    return BinaryData::getNamedResource (resourceName, size);
}

const char* getMemoryResource (juce::String fileName, int& size)
{
    // Only the first "memory:" goes, wherever it stands in the name; "memory:amp.xml" becomes
    // "amp.xml".
    fileName = fileName.replaceFirstOccurrenceOf (memoryPrefix, {});

    for (int i = 0; i < numResources; ++i)
        if (fileName == juce::CharPointer_UTF8 (resourceFileNames[i]))
            return getNamedResource (resourceNames[i], size);

    return nullptr;
}

juce::String makeResourceFileName (const juce::String& path, const juce::String& prefix)
{
    auto part = path.fromLastOccurrenceOf ("\\", false, false);

    if (part.isEmpty())
        part = path.fromLastOccurrenceOf ("/", false, false);

    return prefix + part;
}

} // namespace Resources
