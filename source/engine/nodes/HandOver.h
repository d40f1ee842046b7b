#pragma once

#include <array>
#include <atomic>

/** Passes complete values from one producer thread to the audio thread.

    How the nodes hand their settings to the audio thread: whatever the message
    thread decides for a node (gain limits, engine settings, impulse-response
    loads and resets) is built there as one plain value and published whole;
    the node's processBlock takes the newest value at the start of a block and
    uses it for the whole block. A value published while the audio thread is
    busy waits for the next block; a value superseded before it was taken is
    skipped, so what gets published must always be the complete current state.

    Three slots rotate between the producer, the consumer and the hand-over
    position (a triple buffer): publishing copies into the producer's own slot,
    taking swaps an index. Nothing is allocated, freed, locked or waited for on
    either side, and the consumer never writes or destroys a slot, so the
    values it holds are released only on the producer's thread, when the
    producer overwrites them.

    One producer and one consumer at a time. A node's preparation may act as the
    consumer, since it never runs while that node processes a block.
*/
template <typename Value>
class HandOver
{
public:
    HandOver() = default;

    HandOver (const HandOver&) = delete;
    HandOver& operator= (const HandOver&) = delete;

    /** Producer: makes a copy of the value the newest one. */
    void publish (const Value& value)
    {
        slots[(size_t) back] = value;
        back = middle.exchange (back | freshFlag, std::memory_order_acq_rel) & indexMask;
    }

    /** Consumer: the newest value when one was published since the last call,
        otherwise null. The value stays valid until the next call. */
    const Value* takeNewest() noexcept
    {
        if ((middle.load (std::memory_order_acquire) & freshFlag) == 0)
            return nullptr;

        front = middle.exchange (front, std::memory_order_acq_rel) & indexMask;
        return &slots[(size_t) front];
    }

private:
    static constexpr int indexMask = 3;
    static constexpr int freshFlag = 4;

    std::array<Value, 3> slots {};
    int back = 0;                       // producer's slot
    int front = 1;                      // consumer's slot
    std::atomic<int> middle { 2 };      // slot waiting to be taken, with the fresh flag

    static_assert (std::atomic<int>::is_always_lock_free);
};
