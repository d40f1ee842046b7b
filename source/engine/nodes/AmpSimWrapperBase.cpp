/*
 * Keeps the double scratch array that the double-precision engine nodes share, and converts
 * between JUCE's separate float channels and interleaved double frames; the constructor allocates
 * the initial size and reserveScratch may replace it before processing.
 */
#include "engine/nodes/AmpSimWrapperBase.h"

AmpSimWrapperBase::AmpSimWrapperBase (std::shared_ptr<SoundSettings> settings)
    : VantorAudioProcessorBase (std::move (settings)),
      scratch (new double[(size_t) initialScratchSize]),
      scratchSize (initialScratchSize)
{
}

void AmpSimWrapperBase::reserveScratch (int maximumBlockSize)
{
    // The product is taken in 64 bits so a large block on many channels cannot overflow; e.g. 512
    // samples on 2 channels need 1024 doubles, which fits the initial 16384 and allocates nothing.
    const auto needed = (juce::int64) maximumBlockSize * getTotalNumInputChannels();

    if (needed > initialScratchSize && needed <= std::numeric_limits<int>::max())
    {
        scratch.reset (new double[(size_t) needed]);
        scratchSize = (int) needed;
    }
}

void AmpSimWrapperBase::interleaveToDouble (const float* const* channels, double* destination,
                                            int numSamples, int numChannels) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto* source = channels[c];

        for (int s = 0; s < numSamples; ++s)
            destination[s * numChannels + c] = (double) source[s];
    }
}

void AmpSimWrapperBase::deinterleaveFromDouble (const double* source, float* const* channels,
                                                int numSamples, int numChannels) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto* destination = channels[c];

        for (int s = 0; s < numSamples; ++s)
            destination[s] = (float) source[s * numChannels + c];
    }
}
