#pragma once

#include <juce_dsp/juce_dsp.h>

/** The delay pedal: a line of one second plus one block, into which the input
    and every repeat are written through a short convolution and a 4 dB lift, so
    the echoes lose definition with every pass. out = in + mix * tap.

    Not a graph node: the processor prepares it, runs it on the mono signal after
    the amp graph, and clears its tail (both convolutions' `reset` and
    `delayLine.clear`) on the first block in which it does not run, using
    `delayTailCleared`. Everything here runs on the audio thread or during
    preparation.
*/
class LoFiDelay
{
public:
    /** Uses the embedded delay response. */
    LoFiDelay();

    /** Uses the WAV response in the given bytes, which must outlive the delay. */
    LoFiDelay (const void* impulseResponseData, size_t impulseResponseSize);

    ~LoFiDelay();

    /** Sizes the line for the rate and block size, clears it, reloads both
        convolutions and restarts the tap with a fade-in. Ignores a rate not
        above 1 and a block size not above 0. */
    void prepare (double newSampleRate, int blockSize);

    /** Runs the delay on channel 0 of the block, in place. Before the first
        prepare the block passes unchanged. */
    void process (juce::AudioBuffer<float>& block) noexcept;

    /** Throws the tail away: both convolutions' histories and the line. */
    void clearTail() noexcept;

    /** Writes channel `sourceChannel` of the source, convolved (the write
        convolution when replacing, the feedback one when adding) and lifted by
        4 dB, into the line from `position`, with a gain ramp from startGain to
        endGain, wrapping at the line's end. */
    void writeDelayed (const juce::AudioBuffer<float>& source, int sourceChannel, int destChannel,
                       int position, float startGain, float endGain, bool replace) noexcept;

    static constexpr float repeatGain = 1.58489319f;    // 10^0.2, +4 dB

    std::atomic<float>* feedbackParameter = nullptr;    // the processor sets all three before every process
    std::atomic<float>* timeParameter = nullptr;
    std::atomic<float>* mixParameter = nullptr;

    int writePos = 0;
    int readPos = -1;                                   // -1: the next tap fades in
    double sampleRate = 44100.0;
    juce::AudioBuffer<float> delayLine;
    juce::AudioBuffer<float> tapBuffer;
    juce::AudioBuffer<float> wetBuffer;
    int numChannels = 0;
    float lastFeedback = 0.0f;
    juce::dsp::Convolution writeConvolution;
    juce::dsp::Convolution feedbackConvolution;
    bool delayTailCleared = false;

private:
    void processPiece (juce::AudioBuffer<float>& block, int start, int numSamples) noexcept;

    /** Reads n samples of the line from `position` (wrapping) into the tap, with a gain ramp. */
    void readLine (int position, int numSamples, float startGain, float endGain, bool add) noexcept;

    void prepareConvolution (juce::dsp::Convolution& convolution, const juce::dsp::ProcessSpec& spec);

    const void* irData = nullptr;
    size_t irSize = 0;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoFiDelay)
};
