/*
 * Measures each audio block's per-channel peak, RMS, held peak and overall maximum into atomics,
 * for meters to read on another thread. measureBlock writes the channel count, then each channel's
 * values, then sets the new-data flag. Readers poll that flag and read through the getters, which
 * bound-check the channel; readers also reset the flag and the overall maximum themselves.
 */
#include "processor/meter/LevelMeterSource.h"

namespace FFAU
{

LevelMeterSource::LevelMeterSource (int holdTime) noexcept
    : holdTimeMs (holdTime)
{
}

const LevelMeterSource::ChannelLevel* LevelMeterSource::channelAt (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, maxChannels) ? &levels[(size_t) channel] : nullptr;
}

void LevelMeterSource::measureBlock (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = juce::jmin (buffer.getNumChannels(), maxChannels);
    const auto numSamples = buffer.getNumSamples();
    const auto nowMs = (juce::int64) juce::Time::getMillisecondCounter();

    numChannels.store (channels);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto& level = levels[(size_t) ch];
        const auto peak = numSamples > 0 ? buffer.getMagnitude (ch, 0, numSamples) : 0.0f;
        const auto rms = numSamples > 0 ? buffer.getRMSLevel (ch, 0, numSamples) : 0.0f;

        // The held peak is replaced by a peak at least as high, or by any peak once its hold ran
        // out. With a 500 ms hold, 0.8 at 1000 ms holds until 1500; 0.3 at 1200 ms is ignored, and
        // 0.3 at 1500 ms replaces it.
        if (peak >= level.maxLevel.load() || nowMs >= level.holdUntilMs.load())
        {
            level.maxLevel.store (peak);
            level.holdUntilMs.store (nowMs + holdTimeMs);
        }

        level.rmsLevel.store (rms);

        // The reader may reset the maximum at any moment: only raise it.
        auto overall = level.maxOverall.load();
        while (peak > overall && ! level.maxOverall.compare_exchange_weak (overall, peak)) {}
    }

    newDataFlag.store (true);
}

float LevelMeterSource::getMaxLevel (int channel) const noexcept
{
    const auto* level = channelAt (channel);
    return level != nullptr ? level->maxLevel.load() : 0.0f;
}

float LevelMeterSource::getRMSLevel (int channel) const noexcept
{
    const auto* level = channelAt (channel);
    return level != nullptr ? level->rmsLevel.load() : 0.0f;
}

float LevelMeterSource::getMaxOverallLevel (int channel) const noexcept
{
    const auto* level = channelAt (channel);
    // -1 is the reset value, so it means no block has been measured since the last reset.
    return level != nullptr ? level->maxOverall.load() : -1.0f;
}

void LevelMeterSource::resetMaxOverallLevel (int channel) noexcept
{
    if (juce::isPositiveAndBelow (channel, maxChannels))
        levels[(size_t) channel].maxOverall.store (-1.0f);
}

} // namespace FFAU
