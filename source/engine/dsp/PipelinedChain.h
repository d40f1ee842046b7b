#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

/** Runs a chain of per-sample steps over a block, software-pipelined.

    Each step is a callable double (double) with its own history, and step k
    takes what step k - 1 gives for the same sample. Run one sample at a time,
    the whole chain is one long dependency: the processor waits for each step
    in turn. Here step k works on sample n - k while step 0 works on sample n,
    so the steps of one iteration are independent of each other and the
    processor overlaps them; the iterations form a wavefront through the block.

    Every step still sees its samples in order and with the same values, so the
    result is exactly that of running the chain sample by sample.
*/
namespace Dsp
{
    template <typename... Steps>
    class PipelinedChain
    {
    public:
        static constexpr std::size_t numSteps = sizeof... (Steps);
        static constexpr int depth = static_cast<int> (numSteps) - 1;

        /** What each step gave in the previous iteration: carried[k] is step
            k's output, the next iteration's input of step k + 1. */
        using Carried = std::array<double, numSteps>;

        explicit PipelinedChain (Steps&... stepList) noexcept : steps (stepList...) {}

        /** Runs steps[0], steps[1], ... over every value of data in turn, in place. */
        void process (double* data, int count) noexcept
        {
            process (data, count, [this] (double* d, int from, int to) { runBusy (d, from, to); });
        }

        /** The same, with busy (data, from, to) doing the iterations from to to - 1,
            in which every step has a sample: for a loop that does them its own
            way, on carried. */
        template <typename Busy>
        void process (double* data, int count, Busy&& busy) noexcept
        {
            const auto total = count + depth;
            int n = 0;

            // Filling: the later steps have no sample yet.
            for (; n < std::min (depth, total); ++n)
                runIteration<true> (data, n, count);

            // Every step busy. The last sample of the block is left to the
            // guarded loop, so that each step ends the block through the same code.
            if (n < count - 1)
            {
                busy (data, n, count - 1);
                n = count - 1;
            }

            // Draining: the earlier steps have run out of samples.
            for (; n < total; ++n)
                runIteration<true> (data, n, count);
        }

        /** The iterations from to to - 1 when every step has a sample. */
        void runBusy (double* data, int from, int to) noexcept
        {
            for (int n = from; n < to; ++n)
                runIteration<false> (data, n, 0);
        }

        Carried carried {};

    private:
        template <bool Guarded>
        void runIteration (double* data, int n, int count) noexcept
        {
            runSteps<Guarded> (data, n, count, std::make_index_sequence<numSteps>());
        }

        template <bool Guarded, std::size_t... I>
        void runSteps (double* data, int n, int count, std::index_sequence<I...>) noexcept
        {
            // The last step first: each step reads what the one before it gave
            // in the previous iteration, before this iteration overwrites it.
            (runStep<Guarded, numSteps - 1 - I> (data, n, count), ...);
        }

        template <bool Guarded, std::size_t Index>
        void runStep (double* data, int n, int count) noexcept
        {
            const auto sample = n - static_cast<int> (Index);

            if constexpr (Guarded)
                if (sample < 0 || sample >= count)
                    return;

            double in;

            if constexpr (Index == 0)
                in = data[n];
            else
                in = carried[Index - 1];

            const auto out = std::get<Index> (steps) (in);

            if constexpr (Index + 1 == numSteps)
                data[sample] = out;
            else
                carried[Index] = out;
        }

        std::tuple<Steps&...> steps;
    };

    template <typename... Steps>
    void processPipelined (double* data, int count, Steps&... steps) noexcept
    {
        PipelinedChain<Steps...> (steps...).process (data, count);
    }
}
