#pragma once

#include "engine/effects/ts9.h"
#include "engine/nodes/AmpSimWrapperBase.h"

/** The overdrive pedal node of the effects graph. */
class EffectsODProcessor : public AmpSimWrapperBase
{
public:
    explicit EffectsODProcessor (std::shared_ptr<SoundSettings> settings);

    const juce::String getName() const override         { return "Effects_OD"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AmpSimWrapperBase::processBlock;
    void reset() override {}
    void clearHistories() override                      { engine.clearHistories(); }
    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;

    /** Writes the engine's block values from the three knob values. */
    void applyKnobs (float drive, float tone, float level) noexcept;

    const ts9& getEngine() const noexcept               { return engine; }

    std::atomic<float>* driveParameter = nullptr;       // set by the graph builder
    std::atomic<float>* toneParameter = nullptr;
    std::atomic<float>* levelParameter = nullptr;

private:
    ts9 engine;
};
