#pragma once

#include "engine/effects/NoiseGate.h"
#include "engine/nodes/AmpSimWrapperBase.h"

/** The noise gate pedal node of the effects graph; its knob sets the
    expansion ratio from 1 (no effect) to 5. */
class EffectsNGProcessor : public AmpSimWrapperBase
{
public:
    static constexpr double attackMilliseconds = 1.0;
    static constexpr double releaseMilliseconds = 50.0;

    explicit EffectsNGProcessor (std::shared_ptr<SoundSettings> settings);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AmpSimWrapperBase::processBlock;
    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;
    void clearHistories() override                      { gate.clearHistory(); }

    const NoiseGate& getGate() const noexcept           { return gate; }

    std::atomic<float>* thresholdParameter = nullptr;   // set by the graph builder

private:
    NoiseGate gate;
};
