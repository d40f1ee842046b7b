/*
 * Decodes each generated file with the JUCE readers and compares it with what the generator meant
 * to write. Each check returns text describing the first problem it meets, or an empty string when
 * it finds none.
 */
#include "ResourceChecks.h"

#include "Definitions.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace ResourceChecks
{
juce::String checkImpulseResponse (const juce::MemoryBlock& wav, int sampleRate, int numFrames)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (wav, false), true));

    if (reader == nullptr)
        return "not readable as WAV";

    // Any mismatch in rate, depth, channels, sample type or length fails, and the message reports
    // all four values that were read.
    if ((int) reader->sampleRate != sampleRate || reader->bitsPerSample != 24 || reader->numChannels != 1
        || reader->usesFloatingPointData || reader->lengthInSamples != numFrames)
        return "format differs: " + juce::String (reader->sampleRate) + " Hz, " + juce::String (reader->bitsPerSample)
               + " bits, " + juce::String (reader->numChannels) + " channels, " + juce::String (reader->lengthInSamples) + " frames";

    juce::AudioBuffer<float> samples (1, numFrames);
    reader->read (&samples, 0, numFrames, 0, true, false);

    const auto* s = samples.getReadPointer (0);
    // Head and tail are the first and last quarters. For 1000 frames these are samples 0 to 249
    // and 750 to 999.
    const auto quarter = numFrames / 4;
    double head = 0.0, tail = 0.0, peak = 0.0;

    for (int i = 0; i < numFrames; ++i)
    {
        if (! std::isfinite (s[i]))
            return "holds a sample that is not finite";

        peak = std::max (peak, (double) std::abs (s[i]));

        if (i < quarter)
            head += (double) s[i] * s[i];
        else if (i >= numFrames - quarter)
            tail += (double) s[i] * s[i];
    }

    // A peak below 0.01 (-40 dB) counts as silent.
    if (peak < 0.01)
        return "is (nearly) silent";

    // The tail's energy may be at most 1 % (-20 dB) of the head's.
    if (tail > 0.01 * head)
        return "does not decay";

    // The last sample must be exactly zero after the 24-bit read.
    if (s[numFrames - 1] != 0.0f)
        return "does not end at zero";

    return {};
}

juce::String checkPng (const juce::MemoryBlock& png, int width, int height)
{
    juce::PNGImageFormat format;
    juce::MemoryInputStream in (png, false);
    const auto image = format.decodeImage (in);

    if (! image.isValid())
        return "not readable as PNG";

    if (image.getWidth() != width || image.getHeight() != height)
        return "is " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight());

    return {};
}

juce::String checkDefinition (const juce::String& stored, const juce::String& expectedXml)
{
    const auto decrypted = Definitions::decrypt (stored);

    // The decrypted text is compared with the expected XML before it is parsed, so an exact round
    // trip is required, not merely valid XML.
    if (decrypted != expectedXml)
        return "does not decrypt to its XML";

    if (juce::XmlDocument::parse (decrypted) == nullptr)
        return "is not an XML document";

    return {};
}
}
