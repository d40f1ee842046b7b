#pragma once

#include "engine/dsp/DoubleLanes.h"
#include "engine/dsp/DspFilters.h"

#include <array>

namespace Dsp
{
    /** One stage of a one-channel cascade in direct form II, as a sample loop
        runs it: the stage step of processCascadeBlock with the coefficients
        and history in fields of its own. Made from a cascade stage before a
        block and stored back after it. */
    struct BiquadKernel
    {
        BiquadKernel (const Stage& stageToUse, const StageState& history) noexcept
            : stage (stageToUse), state (history)
        {
        }

        double process (double x) noexcept
        {
            const auto w = x + stage.s1 * state.v0 + stage.s2 * state.v1 + cascadeDenormalOffset;
            const auto y = stage.b0 * w + stage.b1 * state.v0 + stage.b2 * state.v1;
            state.v2 = state.v1;
            state.v1 = state.v0;
            state.v0 = w;
            return y;
        }

        Stage stage;
        StageState state;   // v0 = w[-1], v1 = w[-2], v2 = w[-3]
    };

    /** BiquadKernels side by side, one in each lane, each giving exactly what
        its kernel gives. The oldest value w[-3], which nothing reads, is not
        kept: the loops using lanes end every block with single-kernel steps,
        and those set it from the values the lanes do keep. */
    template <int NumLanes>
    struct BiquadLanes
    {
        using Doubles = typename Lanes<NumLanes>::Doubles;
        using Kernels = std::array<BiquadKernel*, (size_t) NumLanes>;

        explicit BiquadLanes (const Kernels& kernels) noexcept
        {
            for (int i = 0; i < NumLanes; ++i)
            {
                const auto& k = *kernels[(size_t) i];
                s1[i] = k.stage.s1;
                s2[i] = k.stage.s2;
                b0[i] = k.stage.b0;
                b1[i] = k.stage.b1;
                b2[i] = k.stage.b2;
                v0[i] = k.state.v0;
                v1[i] = k.state.v1;
            }
        }

        /** Steps every lane: x holds the inputs and receives the outputs. */
        __attribute__ ((always_inline)) void process (Doubles& x) noexcept
        {
            const auto w = x + s1 * v0 + s2 * v1 + cascadeDenormalOffset;
            x = b0 * w + b1 * v0 + b2 * v1;
            v1 = v0;
            v0 = w;
        }

        void storeInto (const Kernels& kernels) const noexcept
        {
            for (int i = 0; i < NumLanes; ++i)
            {
                kernels[(size_t) i]->state.v0 = v0[i];
                kernels[(size_t) i]->state.v1 = v1[i];
            }
        }

        Doubles s1, s2, b0, b1, b2;
        Doubles v0, v1;
    };
}
