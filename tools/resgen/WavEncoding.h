#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Writes mono 24-bit PCM WAV files byte for byte. JUCE's WAV writer always
// reserves a padding chunk in front of the data and puts metadata before it;
// the factory files want a compact header and, for the cabinets, the metadata
// after the samples, so the container is laid out here. Every file written is
// read back through JUCE's WAV reader before it is kept (see WavCheck).
namespace WavEncoding
{
    enum class Header
    {
        extensibleWithFact, // WAVE_FORMAT_EXTENSIBLE "fmt " plus a "fact" chunk: 80 bytes before the samples
        plainPcm            // classic 16-byte "fmt ": 44 bytes before the samples
    };

    struct Chunk
    {
        juce::String id;         // four ASCII characters
        juce::MemoryBlock data;  // padded to an even size when written
    };

    juce::MemoryBlock encodeMono24 (const std::vector<float>& samples,
                                    int sampleRate,
                                    Header header,
                                    const std::vector<Chunk>& chunksAfterData = {});

    // A RIFF "LIST" chunk of type "INFO" holding one text entry per (id, text) pair.
    Chunk makeInfoList (const std::vector<std::pair<juce::String, juce::String>>& entries);

    // A "JUNK" chunk of `size` zero bytes: room a reader skips.
    Chunk makeJunk (size_t size);

    // Total size in bytes of a chunk once written (header, data and pad byte).
    size_t writtenSize (const Chunk& chunk);
}
