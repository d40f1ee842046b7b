/*
 * Overdrive node: each block turns the drive, tone and level knobs into the engine's values, then
 * runs the engine over interleaved double pieces of the block; preparation gives the engine its
 * rate, block size and channel count.
 */
#include "engine/nodes/EffectsODProcessor.h"

#include <cmath>

namespace
{
    // 41 dB and 21 dB as natural exponents: gain = 112.2 d^4 + 11.22.
    const double driveGain = std::exp (4.7202994406377);
    const double baseGain = std::exp (2.4177143476437);
}

EffectsODProcessor::EffectsODProcessor (std::shared_ptr<SoundSettings> settings)
    : AmpSimWrapperBase (std::move (settings))
{
}

void EffectsODProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    reserveScratch (maximumBlockSize);

    // Below 1 Hz the engine is left unprepared, though the scratch is already reserved.
    if ((int) sampleRate < 1)
        return;

    engine.setSampleRate ((int) sampleRate);
    engine.setMaximumBlockSize (juce::jmax (1, maximumBlockSize));
    engine.setNumChannels (juce::jmax (1, getTotalNumInputChannels()));
    engine.prepare();
}

void EffectsODProcessor::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    AmpSimWrapperBase::setSoundSettings (std::move (newSettings));
}

void EffectsODProcessor::applyKnobs (float drive, float tone, float level) noexcept
{
    // Drive enters as its fourth power; e.g. drive 0.5 gives d4 0.0625, gain 112.2 * 0.0625 +
    // 11.22 = 18.2 and cutoff 19250 Hz, while drive 1 gives gain 123.4 and cutoff 8000 Hz.
    const auto d4 = std::pow ((double) drive, 4.0);

    engine.tone = tone;
    engine.level = (double) (level / 10.0f);
    engine.driveCurve = d4;
    engine.gain = driveGain * d4 + baseGain;
    engine.cutoff = 20000.0 - 12000.0 * d4;
    engine.updateDriveLowPass();
}

void EffectsODProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (driveParameter == nullptr || toneParameter == nullptr || levelParameter == nullptr)
        return;

    applyKnobs (driveParameter->load (std::memory_order_relaxed),
                toneParameter->load (std::memory_order_relaxed),
                levelParameter->load (std::memory_order_relaxed));

    processInterleaved (buffer, [this] (double* frames, int numFrames) { engine.process (frames, numFrames); });
}
