#pragma once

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
    namespace detail
    {
        template <bool Guarded, std::size_t K, std::size_t Index, typename Steps>
        inline void runPipelinedStep (Steps& steps, std::array<double, K>& carried,
                                      double* data, int n, int count) noexcept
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

            if constexpr (Index + 1 == K)
                data[sample] = out;
            else
                carried[Index] = out;
        }

        template <bool Guarded, std::size_t K, typename Steps, std::size_t... I>
        inline void runPipelinedIteration (Steps& steps, std::array<double, K>& carried, double* data,
                                           int n, int count, std::index_sequence<I...>) noexcept
        {
            // The last step first: each step reads what the one before it gave
            // in the previous iteration, before this iteration overwrites it.
            (runPipelinedStep<Guarded, K, K - 1 - I> (steps, carried, data, n, count), ...);
        }
    }

    /** Runs steps[0], steps[1], ... over every value of data in turn, in place. */
    template <typename... Steps>
    void processPipelined (double* data, int count, Steps&... stepList) noexcept
    {
        constexpr auto numSteps = sizeof... (Steps);
        constexpr auto depth = static_cast<int> (numSteps) - 1;
        const auto indices = std::make_index_sequence<numSteps>();

        std::tuple<Steps&...> steps (stepList...);
        std::array<double, numSteps> carried {};

        const auto total = count + depth;
        int n = 0;

        // Filling: the later steps have no sample yet.
        for (; n < std::min (depth, total); ++n)
            detail::runPipelinedIteration<true> (steps, carried, data, n, count, indices);

        // Every step busy. The last sample of the block is left to the guarded
        // loop, so that each step ends the block through the same code.
        for (; n < count - 1; ++n)
            detail::runPipelinedIteration<false> (steps, carried, data, n, count, indices);

        // Draining: the earlier steps have run out of samples.
        for (; n < total; ++n)
            detail::runPipelinedIteration<true> (steps, carried, data, n, count, indices);
    }
}
