#pragma once

#include <juce_dsp/juce_dsp.h>

#include "engine/nodes/HandOver.h"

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

    /** True when the bytes or the file hold a WAV response of at least one sample. */
    static bool isReadableWav (const void* data, size_t dataSize);
    static bool isReadableWav (const juce::File& file);
};

/** A juce::dsp::Convolution whose loads and resets are ordered from the message
    thread and carried out by the audio thread at the start of its next block.

    JUCE's convolution must not be driven from two threads at once: its load
    calls touch state that processing also touches. Its loads are wait-free, so
    the audio thread can issue them itself; the engine then reads the response
    and builds the new convolution on its own background thread, and swaps it in
    (with a short crossfade) at a later block. Every load uses one channel of
    the response, no trimming of silence, and normalisation.

    The orders travel as one complete record through a HandOver: the newest load
    and a count of resets. A load that was superseded before the audio thread saw
    it is skipped; a reset is never lost.
*/
class HandedOverConvolution
{
public:
    HandedOverConvolution() = default;

    //==============================================================================
    /** Message thread: loads the source at the next block. An empty source is ignored. */
    void requestLoad (const ImpulseResponseSource& source);

    /** Message thread: resets the convolution at the next block, after any load. */
    void requestReset();

    //==============================================================================
    /** Preparation (no block running): carries out outstanding orders and then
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
        ImpulseResponseSource load;
        juce::uint32 loadCount = 0;
        juce::uint32 resetCount = 0;
    };

    void carryOut (const ImpulseResponseSource& source) noexcept;

    Orders ordered;                     // message side: every order so far
    HandOver<Orders> orders;
    juce::uint32 loadsDone = 0;         // audio side
    juce::uint32 resetsDone = 0;

    juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { uniformHeadSize } };

    JUCE_DECLARE_NON_COPYABLE (HandedOverConvolution)
};
