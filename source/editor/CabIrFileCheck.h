#pragma once

#include <juce_core/juce_core.h>

// Which files the cabinet selector accepts as a cabinet impulse response.
namespace CabIrFileCheck
{
    // True for a file that the WAV reader opens (".wav" or ".bwf") with 16 or
    // 24 bits at exactly 44100, 48000 or 96000 Hz; channel count and length
    // are not examined.
    bool isSupported (const juce::File& file);

    inline constexpr const char* unsupportedTitle = "Not supported file format";
    inline constexpr const char* unsupportedMessage = "Supported file format: Wav file, 16/24 bits, 44.1khz, 48khz, 96khz.";
}
