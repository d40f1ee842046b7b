#pragma once

#include "engine/nodes/DryWetDsp.h"
#include "engine/nodes/VantorAudioProcessorBase.h"

struct EQSetting;

/** The post-amp equaliser: above the middle of the "master" knob it fades in a
    convolution with a response chosen by the amp's name. */
class Torva800PreAndPostAmpEq : public VantorAudioProcessorBase
{
public:
    Torva800PreAndPostAmpEq (std::shared_ptr<SoundSettings> settings, int isPostAmp, float gainOffset);

    static std::unique_ptr<Torva800PreAndPostAmpEq> create (std::shared_ptr<SoundSettings> settings,
                                                            int isPostAmp, float gainOffset);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using VantorAudioProcessorBase::processBlock;
    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;
    void clearHistories() override;

    /** The response of the current amp: the factory amps each have their own;
        any other name gives none. */
    juce::String getIrName() const;

    std::atomic<float>* masterParameter = nullptr;      // set by the graph builder

    const int isPostAmp;
    const float gainOffset;

private:
    HandedOverConvolution convolution;
    std::atomic<bool> prepared { false };
    DryWetDsp dryWet;
};

//==============================================================================
/** One tone band ("bass", "middle", "trebble", "presence"): below the knob's
    middle it fades towards the band's low response, above it towards the high
    one; at the middle the block passes dry. */
class EQWithIR : public VantorAudioProcessorBase
{
public:
    EQWithIR (std::shared_ptr<SoundSettings> settings, float initialGain, int band);

    static std::unique_ptr<EQWithIR> create (std::shared_ptr<SoundSettings> settings, float initialGain, int band);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using VantorAudioProcessorBase::processBlock;
    void reset() override;
    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;

    struct Gains
    {
        float gain = 6.5f;
        float realisticGain = 0.0f;
    };

    /** The gains the audio thread used for its last block. */
    Gains getGainsInUse() const noexcept                { return gainsInUse; }

    std::atomic<float>* bandParameter = nullptr;        // set by the graph builder

    const int band;

private:
    void prepareAndLoadIr (const juce::String& name, const juce::dsp::ProcessSpec& spec,
                           HandedOverConvolution& convolution);
    const EQSetting* getBandSetting() const noexcept;

    DryWetDsp dryWet;
    HandedOverConvolution lowConvolution, highConvolution;
    Gains gains;                                        // message side
    HandOver<Gains> gainsHandOver;
    Gains gainsInUse;                                   // audio side
    std::atomic<bool> prepared { false };
};
