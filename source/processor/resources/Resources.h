#pragma once

#include <juce_core/juce_core.h>

// Lookup of the resources compiled into the program. Every resource has a
// file name (the file it was made from) and a resource name (an identifier
// made from the file name). Nothing here copies or frees resource bytes.
namespace Resources
{
    // By resource name: selects by the name's 31-hash alone. Null and size 0
    // when nothing matches.
    const char* getNamedResource (const char* resourceName, int& size);

    // By file name, with the first "memory:" removed. Null, and size left as
    // it was, when no resource has that file name.
    const char* getMemoryResource (juce::String fileName, int& size);

    // The last path component after a backslash (or, failing that, a slash),
    // with the prefix put in front.
    juce::String makeResourceFileName (const juce::String& path, const juce::String& prefix);

    // The two parallel tables: entry i of each names the same resource.
    extern const char** const resourceNames;
    extern const char** const resourceFileNames;
    extern const int numResources;

    inline constexpr const char* memoryPrefix = "memory:";
}
