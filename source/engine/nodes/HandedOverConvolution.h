#pragma once

#include <juce_dsp/juce_dsp.h>

#include "engine/nodes/HandOver.h"
#include "engine/nodes/NormalisedResponse.h"

/** Where an impulse response comes from: WAV bytes in memory or a WAV file.

    The factory functions read the WAV header on the calling thread and give an
    empty source when there is no readable WAV response, so a bad name or file
    never reaches the convolution engine (which would replace the response it
    has with a unit impulse).
*/
struct ImpulseResponseSource
{
    const void* data = nullptr;     // not owned: must outlive the load (embedded resources do)
    size_t dataSize = 0;
    juce::File file;
    size_t maxLength = 0;           // samples of the source; 0 loads the whole response

    bool isEmpty() const noexcept   { return data == nullptr && file == juce::File(); }

    static ImpulseResponseSource fromMemory (const void* data, size_t dataSize, size_t maxLength = 0);
    static ImpulseResponseSource fromFile (const juce::File& file, size_t maxLength = 0);

    /** Reads the first channel, up to `maxLength` samples, and normalises it.
        Empty when the source holds no readable WAV response (any longer). A
        header that claims more samples than the bytes can hold reads no further
        than the bytes go. */
    NormalisedResponse read() const;

    /** True when the bytes or the file hold a WAV response of at least one sample. */
    static bool isReadableWav (const void* data, size_t dataSize);
    static bool isReadableWav (const juce::File& file);
};

/** A juce::dsp::Convolution whose loads and resets are ordered from the message
    thread and carried out by the audio thread at the start of its next block.

    JUCE's convolution must not be driven from two threads at once: its load
    calls touch state that processing also touches. Its loads are wait-free, so
    the audio thread can issue them itself; the engine then builds the new
    convolution on its own background thread, and swaps it in (with a short
    crossfade) at a later block. The ordering thread reads the response,
    normalises it and resamples it to the processing rate (NormalisedResponse:
    one channel, no trimming of silence, the same gain at every rate); the audio
    thread only moves its samples into the engine.

    The orders travel as one complete record through a HandOver: the newest load
    and a count of resets. A load that was superseded before the audio thread saw
    it is skipped; a reset is never lost. The record shares the response with the
    ordering side; the audio thread empties it when it hands the samples on, and
    only the ordering side ever frees it.
*/
class HandedOverConvolution
{
public:
    HandedOverConvolution() = default;

    //==============================================================================
    /** Message thread: reads the source now and loads it at the next block,
        at the prepared rate (before the first preparation, at its own rate
        until the preparation resamples it). A source that gives no response
        is ignored. */
    void requestLoad (const ImpulseResponseSource& source);

    /** Message thread: resets the convolution at the next block, after any load. */
    void requestReset();

    //==============================================================================
    /** Preparation (no block running): orders the response again at the new
        rate when the rate changes, carries out outstanding orders and then
        prepares, so that a response ordered before is in use from the first block. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Audio thread or preparation: clears the convolution's history now. */
    void reset() noexcept                               { convolution.reset(); }

    /** Audio thread: carries out outstanding orders, then convolves in place. */
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    /** Audio thread: carries out the loads and resets ordered since the last block. */
    void carryOutOrders() noexcept;

    juce::dsp::Convolution& getConvolution() noexcept   { return convolution; }

    /** Responses longer than this are split: the first part convolved in
        partitions of the block size, the rest in partitions of this size, one
        block of this size late, which is just when its part of the response
        begins. Together there is no latency, and a cabinet-length response
        costs a fraction of what partitions of the block size would. */
    static constexpr int uniformHeadSize = 2048;

private:
    struct Orders
    {
        std::shared_ptr<NormalisedResponse> load;
        juce::uint32 loadCount = 0;
        juce::uint32 resetCount = 0;
    };

    void orderCurrentResponse();

    Orders ordered;                     // message side: every order so far
    NormalisedResponse current;         // message side: the last response read, at its own rate
    double processingRate = 0.0;        // message side: the prepared rate, 0 before the first preparation
    HandOver<Orders> orders;
    juce::uint32 loadsDone = 0;         // audio side
    juce::uint32 resetsDone = 0;

    juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { uniformHeadSize } };

    JUCE_DECLARE_NON_COPYABLE (HandedOverConvolution)
};
