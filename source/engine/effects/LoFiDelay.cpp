/*
 * Runs the delay one piece at a time, each piece at most one prepared block. The input is written
 * into the line through the write convolution, the tap is read back at the chosen time, and the
 * tap is added into the line again through the feedback convolution. The tap is then mixed into
 * the input. Write position, read position and the last feedback value carry over between pieces,
 * so tap jumps and feedback changes fade over one piece.
 */
#include "engine/effects/LoFiDelay.h"

#include "engine/nodes/HandedOverConvolution.h"
#include "processor/resources/Resources.h"

namespace
{
    std::pair<const void*, size_t> embeddedResponse()
    {
        int size = 0;
        const auto* data = Resources::getNamedResource ("vantor_delay_lofi_ir_10ms_wav", size);
        // A missing or empty resource gives size 0.
        return { data, data != nullptr && size > 0 ? (size_t) size : 0 };
    }

    /** Splits a ramp over n samples that starts at `position` of a line of
        `length` samples into the part before the line's end and the part after. */
    struct WrappedRamp
    {
        // middleGain is the ramp's value where the line wraps. For example, position 90, 20
        // samples, length 100 and gains 0 to 1 give first 10, second 10 and middleGain 0.5.
        // Without a wrap, middleGain is endGain.
        WrappedRamp (int position, int numSamples, int length, float startGain, float endGain) noexcept
            : first (juce::jmin (numSamples, length - position)),
              second (numSamples - first),
              middleGain (startGain + (endGain - startGain) * (float) first / (float) numSamples)
        {
        }

        int first, second;
        float middleGain;
    };
}

LoFiDelay::LoFiDelay()
{
    std::tie (irData, irSize) = embeddedResponse();
}

LoFiDelay::LoFiDelay (const void* impulseResponseData, size_t impulseResponseSize)
    : irData (impulseResponseData),
      irSize (impulseResponseSize)
{
}

LoFiDelay::~LoFiDelay() = default;

void LoFiDelay::prepareConvolution (juce::dsp::Convolution& convolution, const juce::dsp::ProcessSpec& spec)
{
    // Loaded before prepare, so the response is in use from the first block.
    // Its repeats keep one level at every rate: with more gain, full feedback
    // would grow without bound.
    ImpulseResponseSource::fromMemory (irData, irSize).read().at (spec.sampleRate).loadInto (convolution);

    convolution.prepare (spec);
    convolution.reset();
}

void LoFiDelay::prepare (double newSampleRate, int blockSize)
{
    // The negated comparison also turns away a NaN rate.
    if (! (newSampleRate > 1.0) || blockSize <= 0)
        return;

    sampleRate = newSampleRate;
    numChannels = 1;
    preparedBlockSize = blockSize;

    // At 48000 Hz with blocks of 512 the line is 48512 samples, so a 1000 ms tap starts 512
    // samples ahead of the write position, just past the piece being written.
    const auto length = (int) (newSampleRate + 0.5) + blockSize;

    if (delayLine.getNumChannels() != 1 || delayLine.getNumSamples() != length)
        delayLine.setSize (1, length);

    delayLine.clear();
    tapBuffer.setSize (1, blockSize);
    tapBuffer.clear();
    wetBuffer.setSize (1, blockSize);
    wetBuffer.clear();

    const juce::dsp::ProcessSpec spec { newSampleRate, (juce::uint32) blockSize, 1 };
    prepareConvolution (writeConvolution, spec);
    prepareConvolution (feedbackConvolution, spec);

    // With readPos at -1 the next piece has no old tap to fade out, and the tap fades in from
    // silence.
    readPos = -1;
    delayTailCleared = true;

    // A shorter line than before: start writing at its beginning.
    if (writePos >= length)
        writePos = 0;
}

void LoFiDelay::clearTail() noexcept
{
    writeConvolution.reset();
    feedbackConvolution.reset();
    delayLine.clear();
}

void LoFiDelay::process (juce::AudioBuffer<float>& block) noexcept
{
    delayTailCleared = false;

    if (numChannels == 0 || block.getNumChannels() < 1
        || feedbackParameter == nullptr || timeParameter == nullptr || mixParameter == nullptr)
        return;

    // The line and the convolutions hold one prepared block; larger ones go in pieces.
    const auto numSamples = block.getNumSamples();

    // A piece never exceeds preparedBlockSize, the size the tap and wet buffers and the
    // convolutions were prepared for.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
        processPiece (block, start, juce::jmin (preparedBlockSize, numSamples - start));
}

void LoFiDelay::processPiece (juce::AudioBuffer<float>& block, int start, int n) noexcept
{
    const auto length = delayLine.getNumSamples();
    const auto feedback = feedbackParameter->load (std::memory_order_relaxed);
    // The time parameter is a 0..1 fraction of one second, so 0 to 1000 ms.
    const auto timeMs = juce::jlimit (0.0f, 1.0f, timeParameter->load (std::memory_order_relaxed)) * 1000.0f;

    tapBuffer.setSize (1, n, false, false, true);
    tapBuffer.copyFrom (0, 0, block, 0, start, n);

    // The input goes in first, replacing what the line held there, at gain 1 through the write
    // convolution.
    for (int channel = 0; channel < delayLine.getNumChannels(); ++channel)
        writeDelayed (tapBuffer, 0, channel, writePos, 1.0f, 1.0f, true);

    // This is the delay in samples behind the write position, wrapped into the line: writePos 1000
    // with 250 ms at 48000 Hz gives -11000, then 37512 on a 48512-sample line.
    auto tapPos = juce::roundToInt ((double) writePos - (double) timeMs * sampleRate / 1000.0);

    if (tapPos < 0)
        tapPos += length;

    const auto continuing = readPos >= 0;

    // The old tap fades out, or holds at gain 1 if the time is unchanged; this read overwrites the
    // input copy in tapBuffer.
    if (continuing)
        readLine (readPos, n, 1.0f, tapPos == readPos ? 1.0f : 0.0f, false);

    // A moved tap, and always the first piece, fades in from 0 over the old tap's fade-out, after
    // both convolution histories are dropped.
    if (tapPos != readPos)
    {
        writeConvolution.reset();
        feedbackConvolution.reset();
        readLine (tapPos, n, 0.0f, 1.0f, continuing);
    }

    // The tap is added on top of the input just written, its gain ramping from the previous
    // piece's feedback to the current one.
    for (int channel = 0; channel < numChannels; ++channel)
        writeDelayed (tapBuffer, 0, channel, writePos, lastFeedback, feedback, false);

    writePos += n;

    if (writePos >= length)
        writePos -= length;

    lastFeedback = feedback;
    readPos = tapPos + n;

    if (readPos >= length)
        readPos -= length;

    const auto mix = mixParameter->load (std::memory_order_relaxed);

    // Channel 0 keeps the dry input; only the tap is added, scaled by mix.
    if (mix != 0.0f)
        block.addFrom (0, start, tapBuffer, 0, 0, n, mix);
}

void LoFiDelay::readLine (int position, int n, float startGain, float endGain, bool add) noexcept
{
    const WrappedRamp ramp (position, n, delayLine.getNumSamples(), startGain, endGain);
    const auto* line = delayLine.getReadPointer (0);

    if (add)
    {
        tapBuffer.addFromWithRamp (0, 0, line + position, ramp.first, startGain, ramp.middleGain);

        if (ramp.second > 0)
            tapBuffer.addFromWithRamp (0, ramp.first, line, ramp.second, ramp.middleGain, endGain);
    }
    else
    {
        tapBuffer.copyFromWithRamp (0, 0, line + position, ramp.first, startGain, ramp.middleGain);

        if (ramp.second > 0)
            tapBuffer.copyFromWithRamp (0, ramp.first, line, ramp.second, ramp.middleGain, endGain);
    }
}

void LoFiDelay::writeDelayed (const juce::AudioBuffer<float>& source, int sourceChannel, int destChannel,
                              int position, float startGain, float endGain, bool replace) noexcept
{
    wetBuffer.setSize (source.getNumChannels(), source.getNumSamples(), false, false, true);
    wetBuffer.clear();

    const juce::dsp::AudioBlock<const float> input (source.getArrayOfReadPointers(),
                                                    (size_t) source.getNumChannels(),
                                                    (size_t) source.getNumSamples());
    juce::dsp::AudioBlock<float> output (wetBuffer);
    (replace ? writeConvolution : feedbackConvolution).process (juce::dsp::ProcessContextNonReplacing<float> (input, output));

    wetBuffer.applyGain (repeatGain);

    const auto n = wetBuffer.getNumSamples();

    if (n <= 0)
        return;

    const WrappedRamp ramp (position, n, delayLine.getNumSamples(), startGain, endGain);
    const auto* wet = wetBuffer.getReadPointer (sourceChannel);

    // Replacing overwrites the samples the line held one turn ago; adding mixes the feedback into
    // the input already there.
    if (replace)
    {
        delayLine.copyFromWithRamp (destChannel, position, wet, ramp.first, startGain, ramp.middleGain);

        if (ramp.second > 0)
            delayLine.copyFromWithRamp (destChannel, 0, wet + ramp.first, ramp.second, ramp.middleGain, endGain);
    }
    else
    {
        delayLine.addFromWithRamp (destChannel, position, wet, ramp.first, startGain, ramp.middleGain);

        if (ramp.second > 0)
            delayLine.addFromWithRamp (destChannel, 0, wet + ramp.first, ramp.second, ramp.middleGain, endGain);
    }
}
