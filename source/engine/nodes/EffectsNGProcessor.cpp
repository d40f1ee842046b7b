/*
 * Noise gate node: preparation sets the gate's rate, attack and release, and each block sets the
 * ratio from the threshold knob and runs the gate over interleaved double pieces of the block.
 */
#include "engine/nodes/EffectsNGProcessor.h"

EffectsNGProcessor::EffectsNGProcessor (std::shared_ptr<SoundSettings> settings)
    : AmpSimWrapperBase (std::move (settings))
{
}

void EffectsNGProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    reserveScratch (maximumBlockSize);

    gate.init ((int) sampleRate);
    gate.setAttack (attackMilliseconds);
    gate.setRelease (releaseMilliseconds);
}

void EffectsNGProcessor::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    AmpSimWrapperBase::setSoundSettings (std::move (newSettings));
}

void EffectsNGProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (thresholdParameter == nullptr)
        return;

    // Knob 0 gives ratio 1, 0.5 gives 3 and 1 gives 5.
    gate.setRatio ((double) (1.0f + 4.0f * thresholdParameter->load (std::memory_order_relaxed)));

    processInterleaved (buffer, [this] (double* frames, int numFrames) { gate.process (frames, numFrames); });
}
