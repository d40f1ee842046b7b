#pragma once

#include "engine/nodes/HandedOverConvolution.h"

/** Impulse-response names as amp definitions and the cabinet selection give
    them: "memory:" and the file name of an embedded resource, or a path. */
namespace ImpulseResponseNames
{
    bool isMemoryName (const juce::String& name);

    /** The embedded response a "memory:" name refers to; empty when it names none. */
    ImpulseResponseSource embedded (const juce::String& name, size_t maxLength);

    /** The WAV file at an absolute path; empty when it cannot be read. */
    ImpulseResponseSource file (const juce::String& path, size_t maxLength);
}
