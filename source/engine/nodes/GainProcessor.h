#pragma once

#include "engine/nodes/VantorAudioProcessorBase.h"

/** A gain in decibels between two limits of the amp definition, driven by a
    parameter: the input gain (limits pair 2) and the output gain (pair 1). */
class GainProcessor : public VantorAudioProcessorBase
{
public:
    GainProcessor (std::shared_ptr<SoundSettings> settings, int maxMinIndex);

    static std::unique_ptr<GainProcessor> create (std::shared_ptr<SoundSettings> settings, int maxMinIndex);

    const juce::String getName() const override         { return "Input Gain"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using VantorAudioProcessorBase::processBlock;
    void reset() override;
    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;

    std::atomic<float>* gainParameter = nullptr;        // 0 to 1; set by the graph builder

    struct Range
    {
        float minDb = -24.0f;
        float maxDb = 24.0f;
    };

    /** The limits the audio thread used for its last block. */
    Range getRangeInUse() const noexcept                { return rangeInUse; }

private:
    HandOver<Range> rangeHandOver;
    Range rangeInUse;                                   // audio side
    juce::dsp::Gain<float> gain;
    int maxMinIndex = 0;
};
