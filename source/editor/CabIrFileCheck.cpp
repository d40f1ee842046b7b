/*
 * Decides whether a file is accepted as a cabinet impulse response by opening it through a
 * WAV-only reader and testing its header values.
 */
#include "editor/CabIrFileCheck.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace CabIrFileCheck
{

bool isSupported (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return false;

    const auto bits = reader->bitsPerSample;
    const auto rate = reader->sampleRate;

    // Rates are compared exactly, so a file that reports 88200 Hz is refused.
    return (bits == 16 || bits == 24)
        && (rate == 44100.0 || rate == 48000.0 || rate == 96000.0);
}

} // namespace CabIrFileCheck
