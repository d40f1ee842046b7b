#pragma once

#include "engine/dsp/DoubleLanes.h"
#include "engine/tube/TubeStage.h"

/** Two stage kernels run side by side, one in each lane of a two-double
    vector: every step of TubeStage::Kernel::process done for both at once,
    with the same operations in the same order per lane, so each lane gives
    exactly what its kernel would. The lanes may hold different tubes and
    settings; they work on different samples.

    Made for the pipelined sample loop, where the stages of one iteration are
    independent of each other. Only for kernels whose output high-pass is on
    (see canPair).

    The filters' second-last values, which nothing reads, are not kept: the
    loop ends every block with single-kernel steps, and a kernel's step sets
    them from the last values, which the pair does keep.
*/
class TubeStagePair
{
public:
    using Lanes = Dsp::DoubleLanes;

    /** Whether two kernels can share a pair. A switched-off output high-pass
        leaves its history untouched, which the pair does not do. */
    static bool canPair (const TubeStage::Kernel& a, const TubeStage::Kernel& b) noexcept
    {
        return ! a.outputHighPassOff && ! b.outputHighPassOff;
    }

    TubeStagePair (const TubeStage::Kernel& a, const TubeStage::Kernel& b) noexcept
        : inputLowPass (a.inputLowPass, b.inputLowPass),
          feedbackLowPass (a.feedbackLowPass, b.feedbackLowPass),
          outputHighPass (a.outputHighPass, b.outputHighPass),
          state { a.state, b.state },
          feedbackScale { a.feedbackScale, b.feedbackScale },
          plateOffset { a.plateOffset, b.plateOffset },
          vk0 { a.vk0, b.vk0 },
          curveMin { a.curve.min, b.curve.min },
          curveScale { a.curve.scale, b.curve.scale },
          lastPosition { a.curve.lastPosition, b.curve.lastPosition },
          firstValue { a.curve.values[0], b.curve.values[0] },
          lastValue { a.curve.values[a.curve.last], b.curve.values[b.curve.last] },
          feedbackOn { a.feedbackOff ? 0 : -1, b.feedbackOff ? 0 : -1 },
          values { a.curve.values, b.curve.values }
    {
    }

    Lanes process (Lanes x) noexcept
    {
        const auto u = inputLowPass.processWithOffset (x);

        // Where the feedback is off its filter still runs, but adds +0.0.
        const auto filteredFeedback = feedbackLowPass.processWithOffset (feedbackScale * state);
        const auto f = (Lanes) ((Mask) filteredFeedback & feedbackOn);

        const auto plate = lookup (u + f - vk0);
        const auto out = plateOffset + plate;
        state = out;

        return outputHighPass.processWithOffset (out);
    }

    /** Writes the lanes' histories back into the two kernels. */
    void storeInto (TubeStage::Kernel& a, TubeStage::Kernel& b) const noexcept
    {
        inputLowPass.storeInto (a.inputLowPass, b.inputLowPass);
        feedbackLowPass.storeInto (a.feedbackLowPass, b.feedbackLowPass);
        outputHighPass.storeInto (a.outputHighPass, b.outputHighPass);
        a.state = state[0];
        b.state = state[1];
    }

private:
    using Mask = Dsp::LaneMask;
    using Index = int __attribute__ ((vector_size (8)));

    /** Two one-pole filters, lane by lane as OnePoleFilter::processWithOffset,
        without the second-last values. */
    struct Filters
    {
        Filters (const OnePoleFilter& a, const OnePoleFilter& b) noexcept
            : b0 { a.b0, b.b0 }, b1 { a.b1, b.b1 }, a1 { a.a1, b.a1 }, x1 { a.x1, b.x1 }, y1 { a.y1, b.y1 }
        {
        }

        Lanes processWithOffset (Lanes input) noexcept
        {
            const auto x = input + OnePoleFilter::denormalOffset;
            const auto y = b0 * x + b1 * x1 + a1 * y1;
            x1 = x;
            y1 = y;
            return y;
        }

        void storeInto (OnePoleFilter& a, OnePoleFilter& b) const noexcept
        {
            a.x1 = x1[0];
            a.y1 = y1[0];
            b.x1 = x1[1];
            b.y1 = y1[1];
        }

        Lanes b0, b1, a1, x1, y1;
    };

    /** TubeTable::Curve::lookup in both lanes: the interpolation where the
        position lies inside the table, its end values outside. */
    Lanes lookup (Lanes voltage) const noexcept
    {
        const auto t = (voltage - curveMin) * curveScale;
        const Mask above = t > -1.0;            // false for NaN
        const Mask atTop = t >= lastPosition;
        const Mask inside = above & ~atTop;

        // Outside lanes read entry 0 and are then replaced.
        const auto i = __builtin_convertvector (inside ? t : Lanes {}, Index);
        const auto frac = t - __builtin_convertvector (i, Lanes);

        const Lanes low { values[0][i[0]], values[1][i[1]] };
        const Lanes high { values[0][i[0] + 1], values[1][i[1] + 1] };
        const auto interpolated = low * (1.0 - frac) + high * frac;

        return inside ? interpolated : (above ? lastValue : firstValue);
    }

    Filters inputLowPass, feedbackLowPass, outputHighPass;
    Lanes state;
    Lanes feedbackScale, plateOffset, vk0;
    Lanes curveMin, curveScale, lastPosition, firstValue, lastValue;
    Mask feedbackOn;
    const float* values[2];
};
