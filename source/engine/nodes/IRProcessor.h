#pragma once

#include "engine/nodes/VantorAudioProcessorBase.h"

struct CabIrSettings;

/** A node that convolves its block with one impulse response and multiplies
    the result by gain + 1. The response comes from WAV bytes in memory
    (`irData`, which wins when set), from an embedded resource ("memory:" name)
    or from a WAV file (`irName` holding a path).

    `irName`, `irData`, `irSize` and the gain belong to the message thread; the
    loads and resets they lead to, and the gain, reach the audio thread through
    hand-overs (HandedOverConvolution, HandOver).
*/
class IRProcessor : public VantorAudioProcessorBase
{
public:
    IRProcessor (std::shared_ptr<SoundSettings> settings, float initialGain);

    const juce::String getName() const override         { return "IR"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using VantorAudioProcessorBase::processBlock;
    void reset() override;

    /** Message thread: orders the load of the recorded response. Does nothing
        before the node has a usable sample rate. A file that cannot be read as a
        WAV response leaves the current response and its state alone. */
    void loadIr();

    /** Message thread: the factor after the convolution becomes gain + 1. */
    void setGain (float newGain);
    float getGain() const noexcept                      { return gain; }

    /** The gain the audio thread used for its last block. */
    float getGainInUse() const noexcept                 { return gainInUse; }

    bool isPrepared() const noexcept                    { return prepared.load(); }

    /** Longest custom file response: five seconds at the node's rate. */
    size_t getFileSizeLimit() const noexcept;

    juce::String irName;
    const void* irData = nullptr;       // not owned
    int irSize = 0;

protected:
    HandedOverConvolution convolution;

private:
    float gain = 0.0f;                  // message side
    HandOver<float> gainHandOver;
    float gainInUse = 0.0f;             // audio side
    std::atomic<bool> prepared { false };
    std::atomic<double> sampleRate { 0.0 };
};

//==============================================================================
/** The amp's own impulse response, named by its definition. */
class AmpIr : public IRProcessor
{
public:
    AmpIr (std::shared_ptr<SoundSettings> settings, float initialGain);

    /** A node with the amp's impulse-response gain. */
    static std::unique_ptr<AmpIr> create (std::shared_ptr<SoundSettings> settings);

    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;
};

//==============================================================================
/** The speaker cabinet: a factory response or the user's WAV file, as the
    shared cabinet selection says. The gain belongs to the amp. */
class CabSimIr : public IRProcessor
{
public:
    CabSimIr (std::shared_ptr<SoundSettings> settings, float initialGain, CabIrSettings* cabinetSelection);

    /** A node with the amp's cabinet gain, following the processor's selection. */
    static std::unique_ptr<CabSimIr> create (std::shared_ptr<SoundSettings> settings, CabIrSettings& cabinetSelection);

    void setSoundSettings (std::shared_ptr<SoundSettings> newSettings) override;

    /** Message thread: takes the current cabinet selection and loads it. A
        factory number outside the list selects the first factory cabinet. */
    void selectCabinetIr();

    CabIrSettings* const cabIrSettings;
};
