/*
 * Gain node whose decibel range comes from one limits pair of the sound settings: setSoundSettings
 * publishes the pair through a hand-over, and each block takes the newest pair and maps the 0-to-1
 * parameter linearly onto it.
 */
#include "engine/nodes/GainProcessor.h"

#include "processor/model/SoundSettings.h"

GainProcessor::GainProcessor (std::shared_ptr<SoundSettings> settings, int index)
    : VantorAudioProcessorBase (std::move (settings)),
      maxMinIndex (index)
{
    // With a zero ramp, each block's new gain applies at once.
    gain.setRampDurationSeconds (0.0);
    gain.setGainDecibels (0.0f);
}

std::unique_ptr<GainProcessor> GainProcessor::create (std::shared_ptr<SoundSettings> settings, int maxMinIndex)
{
    return std::make_unique<GainProcessor> (std::move (settings), maxMinIndex);
}

void GainProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate > 0.0)
        gain.prepare ({ sampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize), 1 });
}

void GainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (const auto* newest = rangeHandOver.takeNewest())
        rangeInUse = *newest;

    if (gainParameter != nullptr)
    {
        const auto p = gainParameter->load (std::memory_order_relaxed);
        // E.g. limits -24 to 24 dB with parameter 0.25 give -24 + 48 * 0.25 = -12 dB; without a
        // parameter the last gain, initially 0 dB, stays.
        gain.setGainDecibels (rangeInUse.minDb + (rangeInUse.maxDb - rangeInUse.minDb) * p);
    }

    juce::dsp::AudioBlock<float> block (buffer);
    gain.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void GainProcessor::reset()
{
    gain.reset();
}

void GainProcessor::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    VantorAudioProcessorBase::setSoundSettings (std::move (newSettings));

    // With no settings or an index outside the list, the range in use is left as it is.
    if (soundSettings == nullptr || ! juce::isPositiveAndBelow (maxMinIndex, (int) soundSettings->MaxMinSettings.size()))
        return;

    const auto& limits = soundSettings->MaxMinSettings[(size_t) maxMinIndex];
    rangeHandOver.publish ({ limits.min, limits.max });
}
