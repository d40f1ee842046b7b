#pragma once

#include "engine/dsp/DoubleLanes.h"
#include "engine/dsp/DspFilters.h"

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

    /** Two BiquadKernels side by side, one in each lane, each giving exactly
        what its kernel gives. The oldest value w[-3], which nothing reads, is
        not kept: the loops using pairs end every block with single-kernel
        steps, and those set it from the values the pair does keep. */
    struct BiquadPair
    {
        BiquadPair (const BiquadKernel& a, const BiquadKernel& b) noexcept
            : s1 { a.stage.s1, b.stage.s1 }, s2 { a.stage.s2, b.stage.s2 },
              b0 { a.stage.b0, b.stage.b0 }, b1 { a.stage.b1, b.stage.b1 }, b2 { a.stage.b2, b.stage.b2 },
              v0 { a.state.v0, b.state.v0 }, v1 { a.state.v1, b.state.v1 }
        {
        }

        DoubleLanes process (DoubleLanes x) noexcept
        {
            const auto w = x + s1 * v0 + s2 * v1 + cascadeDenormalOffset;
            const auto y = b0 * w + b1 * v0 + b2 * v1;
            v1 = v0;
            v0 = w;
            return y;
        }

        void storeInto (BiquadKernel& a, BiquadKernel& b) const noexcept
        {
            a.state.v0 = v0[0];
            a.state.v1 = v1[0];
            b.state.v0 = v0[1];
            b.state.v1 = v1[1];
        }

        DoubleLanes s1, s2, b0, b1, b2;
        DoubleLanes v0, v1;
    };
}
