#pragma once

#include <juce_core/juce_core.h>

// Reads every generated file back the way the program will, so a broken
// resource stops the generator instead of reaching the build. Each check
// returns an empty string when the file is fine, else what is wrong.
namespace ResourceChecks
{
    // A mono 24-bit PCM WAV of the given rate and length whose samples are
    // finite, not silent, decaying and ending at zero.
    juce::String checkImpulseResponse (const juce::MemoryBlock& wav, int sampleRate, int numFrames);

    // A PNG of the given pixel size.
    juce::String checkPng (const juce::MemoryBlock& png, int width, int height);

    // An encrypted definition that decrypts to `expectedXml` and parses.
    juce::String checkDefinition (const juce::String& stored, const juce::String& expectedXml);
}
