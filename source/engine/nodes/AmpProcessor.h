#pragma once

#include <array>

#include "engine/nodes/AmpSimWrapperBase.h"
#include "engine/tube/TubeAmp.h"

struct InternalAmpSettings;

/** The tube amplifier node: turns an amp definition into engine settings,
    picks the oversampling factor from the rate, sets the engine's master gain
    from "drive" and "master" every block, and mutes its output for 200 ms after
    every settings hand-over, then fades back in over one block.

    The engine settings are built on the message thread and handed over whole;
    the audio thread applies them at the start of a block. The mute request is
    raised before they are published, so a block that sees new settings is
    always muted.
*/
class AmpProcessor : public AmpSimWrapperBase
{
public:
    /** The master-multiplier curve at drive 0, 0.25, 0.5, 0.75 and 1. */
    using MasterCurve = std::array<float, 5>;

    /** What one hand-over gives the audio thread. */
    struct EngineSettings
    {
        TubeAmpSettings tubes;
        MasterCurve masterCurve { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    };

    enum FadeState : juce::int32 { idle = 0, requested = 1, muting = 2 };

    static constexpr double muteSeconds = 0.2;

    explicit AmpProcessor (std::shared_ptr<SoundSettings> settings);

    const juce::String getName() const override         { return "Amp"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AmpSimWrapperBase::processBlock;
    void reset() override {}
    void clearHistories() override                      { tubeAmp.clearHistories(); }
    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;

    /** Last step of processBlock: the settings-change mute and fade-in. */
    void applySettingsFade (juce::AudioBuffer<float>& buffer) noexcept;

    /** The length of the mute in samples at the prepared rate. */
    int getMuteLength() const noexcept                  { return muteLength; }

    //==============================================================================
    static EngineSettings makeEngineSettings (const InternalAmpSettings& amp);
    static float masterGainFor (const MasterCurve& curve, float drive, float master) noexcept;
    static int oversamplingFor (double sampleRate, int definitionFactor) noexcept;

    const TubeAmp& getEngine() const noexcept           { return tubeAmp; }
    FadeState getFadeState() const noexcept             { return (FadeState) fadeState.load(); }

    std::atomic<float>* masterParameter = nullptr;      // set by the graph builder
    std::atomic<float>* driveParameter = nullptr;

private:
    void takeNewestSettings() noexcept;

    TubeAmp tubeAmp;
    std::atomic<juce::int32> fadeState { muting };

    // Audio side: the mute counts audio, not wall-clock time, so an offline
    // render hears exactly what a real-time one does.
    int muteLength = (int) (muteSeconds * 44100.0);
    int samplesMuted = 0;

    HandOver<EngineSettings> settingsHandOver;
    MasterCurve masterCurve { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f };     // audio side
};
