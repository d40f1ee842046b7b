/*
 * Reads WAV impulse responses on the ordering thread and hands them to the audio thread as counted
 * orders. requestLoad and requestReset bump counts in one record and publish it whole;
 * carryOutOrders compares those counts with the ones already done, so each new order is carried
 * out once, load before reset. prepare orders the response again at a new rate and carries out
 * orders before preparing the engine.
 */
#include "engine/nodes/HandedOverConvolution.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    bool holdsResponse (juce::InputStream* stream)
    {
        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        // The reader takes the stream: if opening fails JUCE deletes it, otherwise the reader
        // deletes it when it goes out of scope.
        const std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream, true));

        return reader != nullptr
            && reader->numChannels > 0
            && reader->lengthInSamples > 0
            && reader->sampleRate > 0.0;
    }
}

//==============================================================================
bool ImpulseResponseSource::isReadableWav (const void* data, size_t dataSize)
{
    if (data == nullptr || dataSize == 0)
        return false;

    // The memory stream does not copy the bytes, so they only need to stay valid for this check.
    return holdsResponse (new juce::MemoryInputStream (data, dataSize, false));
}

bool ImpulseResponseSource::isReadableWav (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    return holdsResponse (file.createInputStream().release());
}

ImpulseResponseSource ImpulseResponseSource::fromMemory (const void* data, size_t dataSize, size_t maxLength)
{
    if (! isReadableWav (data, dataSize))
        return {};

    ImpulseResponseSource source;
    source.data = data;
    source.dataSize = dataSize;
    source.maxLength = maxLength;
    return source;
}

ImpulseResponseSource ImpulseResponseSource::fromFile (const juce::File& file, size_t maxLength)
{
    if (! isReadableWav (file))
        return {};

    ImpulseResponseSource source;
    source.file = file;
    source.maxLength = maxLength;
    return source;
}

NormalisedResponse ImpulseResponseSource::read() const
{
    std::unique_ptr<juce::InputStream> stream;

    if (data != nullptr)
        stream = std::make_unique<juce::MemoryInputStream> (data, dataSize, false);
    else if (file != juce::File())
        stream = file.createInputStream();

    if (stream == nullptr)
        return {};

    // Every sample takes at least a byte: a damaged header cannot make us
    // allocate for samples that are not there.
    const auto bytes = stream->getTotalLength();

    juce::WavAudioFormat wav;
    const std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 1 || ! (reader->sampleRate > 0.0))
        return {};

    // Clamped three ways; e.g. a header claiming 10,000,000 samples in a 4,000-byte stream reads
    // at most 4,000, and maxLength 2,000 then cuts that to 2,000.
    auto length = juce::jmin (reader->lengthInSamples, bytes, (juce::int64) std::numeric_limits<int>::max());

    if (maxLength > 0)
        length = juce::jmin (length, (juce::int64) maxLength);

    juce::AudioBuffer<float> firstChannel (1, (int) length);
    reader->read (&firstChannel, 0, (int) length, 0, true, false);
    return NormalisedResponse::fromSamples (firstChannel, reader->sampleRate);
}

//==============================================================================
void HandedOverConvolution::requestLoad (const ImpulseResponseSource& source)
{
    if (source.isEmpty())
        return;

    auto response = source.read();

    // An unreadable source leaves the previous response as current.
    if (response.isEmpty())
        return;

    current = std::move (response);
    orderCurrentResponse();
}

void HandedOverConvolution::orderCurrentResponse()
{
    // Before the first preparation processingRate is 0 and the response goes at its own rate; the
    // new count marks a fresh load even when the response equals the previous one.
    ordered.load = std::make_shared<NormalisedResponse> (processingRate > 0.0 ? current.at (processingRate) : current);
    ++ordered.loadCount;
    orders.publish (ordered);
}

void HandedOverConvolution::requestReset()
{
    // The record still carries the last load with its unchanged count, so the audio thread does
    // not load it again, and a reset count can only grow, so a later publish never drops it.
    ++ordered.resetCount;
    orders.publish (ordered);
}

void HandedOverConvolution::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate != processingRate)
    {
        processingRate = spec.sampleRate;

        if (! current.isEmpty())
            orderCurrentResponse();
    }

    // JUCE builds the most recently loaded response while preparing, so a load
    // issued just before is in use from the first block.
    carryOutOrders();
    convolution.prepare (spec);
}

void HandedOverConvolution::process (juce::dsp::AudioBlock<float> block) noexcept
{
    carryOutOrders();
    convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void HandedOverConvolution::carryOutOrders() noexcept
{
    const auto* newest = orders.takeNewest();

    if (newest == nullptr)
        return;

    // Counts are compared for inequality only, so wrapping past the uint32 maximum still registers
    // as a new order.
    if (newest->loadCount != loadsDone)
    {
        loadsDone = newest->loadCount;

        // Only queues the samples for the engine's background thread.
        if (newest->load != nullptr)
            newest->load->loadInto (convolution);
    }

    if (newest->resetCount != resetsDone)
    {
        resetsDone = newest->resetCount;
        convolution.reset();
    }
}
