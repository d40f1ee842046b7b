/*
 * Builds mono 24-bit PCM WAV files in memory so the exact byte layout stays under the caller's
 * control. encodeMono24 first builds a "fmt " chunk (plain or extensible) and, for the extensible
 * header, a "fact" chunk. It then sums every chunk's writtenSize so the RIFF size is known before
 * any byte is written, and writes the header chunks, the converted samples and the trailing chunks
 * in that order. makeInfoList and makeJunk produce Chunks for chunksAfterData. writeChunk and
 * writtenSize must agree on the pad byte that every odd-sized chunk gets.
 */
#include "WavEncoding.h"

namespace WavEncoding
{
namespace
{
    void writeId (juce::MemoryOutputStream& out, const juce::String& id)
    {
        jassert (id.length() == 4);
        out.write (id.toRawUTF8(), 4);
    }

    void writeChunk (juce::MemoryOutputStream& out, const Chunk& chunk)
    {
        writeId (out, chunk.id);
        out.writeInt ((int) chunk.data.getSize());
        out.write (chunk.data.getData(), chunk.data.getSize());

        if ((chunk.data.getSize() & 1) != 0)
            out.writeByte (0);
    }

    int toInt24 (float sample) noexcept
    {
        // Full scale 1.0 maps to 8388607, the largest 24-bit value, and anything beyond is
        // clamped: 0.25 gives 2097151.75, rounded to 2097152, and -1.1 ends at the floor -8388608.
        const auto scaled = juce::roundToInt ((double) sample * 8388607.0);
        return juce::jlimit (-8388608, 8388607, scaled);
    }
}

size_t writtenSize (const Chunk& chunk)
{
    // Counts what writeChunk emits, pad byte included, because encodeMono24 adds these sizes into
    // the RIFF header before writing: a 5-byte chunk counts 8 + 5 + 1 = 14.
    return 8 + chunk.data.getSize() + (chunk.data.getSize() & 1);
}

juce::MemoryBlock encodeMono24 (const std::vector<float>& samples, int sampleRate,
                                Header header, const std::vector<Chunk>& chunksAfterData)
{
    constexpr int bytesPerFrame = 3;
    const auto dataSize = samples.size() * bytesPerFrame;
    const bool extensible = header == Header::extensibleWithFact;

    juce::MemoryOutputStream fmt;
    fmt.writeShort ((short) (extensible ? 0xfffe : 1));
    fmt.writeShort (1);                                     // channels
    fmt.writeInt (sampleRate);
    fmt.writeInt (sampleRate * bytesPerFrame);              // bytes per second
    fmt.writeShort ((short) bytesPerFrame);                 // block align
    fmt.writeShort (24);                                    // bits per sample

    if (extensible)
    {
        // The extension makes "fmt " 40 bytes instead of 16. With the 12-byte "fact" chunk and the
        // RIFF and data headers, the samples start at 12 + 48 + 12 + 8 = 80 bytes, against 12 + 24
        // + 8 = 44 for plain PCM.
        fmt.writeShort (22);                                // extension size
        fmt.writeShort (24);                                // valid bits
        fmt.writeInt (4);                                   // channel mask: front centre
        // KSDATAFORMAT_SUBTYPE_PCM
        const juce::uint8 pcmGuid[] = { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        fmt.write (pcmGuid, sizeof (pcmGuid));
    }

    std::vector<Chunk> headerChunks;
    headerChunks.push_back ({ "fmt ", fmt.getMemoryBlock() });

    if (extensible)
    {
        juce::MemoryOutputStream fact;
        fact.writeInt ((int) samples.size());
        headerChunks.push_back ({ "fact", fact.getMemoryBlock() });
    }

    // Everything after the RIFF size field: 4 for "WAVE", 8 for the data header, the samples and
    // their pad, then every other chunk. For 1000 plain samples that is 4 + 8 + 3000 + 24 = 3036,
    // a 3044-byte file.
    size_t riffSize = 4 + 8 + dataSize + (dataSize & 1);

    for (const auto& c : headerChunks)
        riffSize += writtenSize (c);

    for (const auto& c : chunksAfterData)
        riffSize += writtenSize (c);

    juce::MemoryOutputStream out;
    writeId (out, "RIFF");
    out.writeInt ((int) riffSize);
    writeId (out, "WAVE");

    for (const auto& c : headerChunks)
        writeChunk (out, c);

    writeId (out, "data");
    out.writeInt ((int) dataSize);

    for (auto s : samples)
    {
        const auto v = toInt24 (s);
        out.writeByte ((char) (v & 0xff));
        out.writeByte ((char) ((v >> 8) & 0xff));
        out.writeByte ((char) ((v >> 16) & 0xff));
    }

    if ((dataSize & 1) != 0)
        out.writeByte (0);

    for (const auto& c : chunksAfterData)
        writeChunk (out, c);

    return out.getMemoryBlock();
}

Chunk makeInfoList (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::MemoryOutputStream list;
    writeId (list, "INFO");

    for (const auto& [id, text] : entries)
    {
        // The value keeps its terminating zero, so "ab" becomes 3 bytes and writeChunk pads it to
        // 4.
        juce::MemoryBlock value (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1); // text with its terminator
        writeChunk (list, { id, value });
    }

    return { "LIST", list.getMemoryBlock() };
}

Chunk makeJunk (size_t size)
{
    return { "JUNK", juce::MemoryBlock (size, true) };
}
}
