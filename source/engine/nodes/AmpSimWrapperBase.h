#pragma once

#include "engine/nodes/VantorAudioProcessorBase.h"

/** Node base for the double-precision engines (noise gate, overdrive, tube
    amplifier): a scratch array into which a block is interleaved as doubles. */
class AmpSimWrapperBase : public VantorAudioProcessorBase
{
public:
    static constexpr int initialScratchSize = 16384;

    explicit AmpSimWrapperBase (std::shared_ptr<SoundSettings> settings);

    /** First step of the subclasses' prepareToPlay: makes room for a block of
        the given size on every input channel. Allocates only beyond the initial
        size, and then exactly what is needed. */
    void reserveScratch (int maximumBlockSize);

    int getScratchSize() const noexcept                 { return scratchSize; }

    /** destination[s * numChannels + c] = channels[c][s]. */
    static void interleaveToDouble (const float* const* channels, double* destination,
                                    int numSamples, int numChannels) noexcept;

    /** channels[c][s] = source[s * numChannels + c], as float. */
    static void deinterleaveFromDouble (const double* source, float* const* channels,
                                        int numSamples, int numChannels) noexcept;

protected:
    /** Runs `process (scratch, numFrames)` over the buffer in pieces that fit
        the scratch array: interleaved in, processed, written back. */
    template <typename ProcessFrames>
    void processInterleaved (juce::AudioBuffer<float>& buffer, ProcessFrames&& process) noexcept
    {
        const auto numChannels = buffer.getNumChannels();
        const auto numSamples = buffer.getNumSamples();

        if (numChannels <= 0 || numSamples <= 0)
            return;

        const auto piece = juce::jmax (1, scratchSize / numChannels);
        float* channels[8] {};
        const auto usable = juce::jmin (numChannels, (int) std::size (channels));

        for (int start = 0; start < numSamples; start += piece)
        {
            const auto count = juce::jmin (piece, numSamples - start);

            for (int c = 0; c < usable; ++c)
                channels[c] = buffer.getWritePointer (c, start);

            interleaveToDouble (channels, scratch.get(), count, usable);
            process (scratch.get(), count);
            deinterleaveFromDouble (scratch.get(), channels, count, usable);
        }
    }

    std::unique_ptr<double[]> scratch;
    int scratchSize = 0;
};
