#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

namespace FFAU
{

// Peak and RMS levels of the blocks the audio thread measures, read by meters
// on the message thread. Every shared value is atomic, and the channel storage
// is fixed, so measuring never allocates, locks or waits.
class LevelMeterSource
{
public:
    static constexpr int maxChannels = 2;

    explicit LevelMeterSource (int holdTimeMs = 500) noexcept;

    // Audio thread: measures one block. Channels beyond maxChannels are ignored.
    void measureBlock (const juce::AudioBuffer<float>& buffer) noexcept;

    int getNumChannels() const noexcept { return numChannels.load(); }
    int getHoldTimeMs() const noexcept { return holdTimeMs; }

    // Peak of the last block, held for the hold time.
    float getMaxLevel (int channel) const noexcept;
    float getRMSLevel (int channel) const noexcept;

    // Largest peak of all blocks measured since the last reset.
    float getMaxOverallLevel (int channel) const noexcept;
    // Sets the overall maximum below zero, so the next block's peak replaces it.
    void resetMaxOverallLevel (int channel) noexcept;

    bool checkNewDataFlag() const noexcept { return newDataFlag.load(); }
    void resetNewDataFlag() noexcept { newDataFlag.store (false); }

private:
    struct ChannelLevel
    {
        std::atomic<float> maxLevel { 0.0f };
        std::atomic<float> rmsLevel { 0.0f };
        std::atomic<float> maxOverall { -1.0f };
        std::atomic<juce::int64> holdUntilMs { 0 };
    };

    const ChannelLevel* channelAt (int channel) const noexcept;

    const int holdTimeMs;
    std::array<ChannelLevel, maxChannels> levels;
    std::atomic<int> numChannels { 0 };
    std::atomic<bool> newDataFlag { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (LevelMeterSource)
    JUCE_DECLARE_NON_COPYABLE (LevelMeterSource)
};

} // namespace FFAU
