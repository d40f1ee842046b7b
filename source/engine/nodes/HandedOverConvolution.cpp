#include "engine/nodes/HandedOverConvolution.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    bool holdsResponse (juce::InputStream* stream)
    {
        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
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

//==============================================================================
void HandedOverConvolution::requestLoad (const ImpulseResponseSource& source)
{
    if (source.isEmpty())
        return;

    ordered.load = source;
    ++ordered.loadCount;
    orders.publish (ordered);
}

void HandedOverConvolution::requestReset()
{
    ++ordered.resetCount;
    orders.publish (ordered);
}

void HandedOverConvolution::prepare (const juce::dsp::ProcessSpec& spec)
{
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

    if (newest->loadCount != loadsDone)
    {
        loadsDone = newest->loadCount;
        carryOut (newest->load);
    }

    if (newest->resetCount != resetsDone)
    {
        resetsDone = newest->resetCount;
        convolution.reset();
    }
}

void HandedOverConvolution::carryOut (const ImpulseResponseSource& source) noexcept
{
    using Conv = juce::dsp::Convolution;

    // Both forms only queue the request for the engine's background thread.
    if (source.data != nullptr)
        convolution.loadImpulseResponse (source.data, source.dataSize,
                                         Conv::Stereo::no, Conv::Trim::no, source.maxLength, Conv::Normalise::yes);
    else if (source.file != juce::File())
        convolution.loadImpulseResponse (source.file,
                                         Conv::Stereo::no, Conv::Trim::no, source.maxLength, Conv::Normalise::yes);
}
