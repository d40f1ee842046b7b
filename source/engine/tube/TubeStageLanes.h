#pragma once

#include "engine/dsp/DoubleLanes.h"
#include "engine/tube/TubeStage.h"

#include <array>

/** Stage kernels run side by side, one in each lane of a vector: every step
    of TubeStage::Kernel::process done for all at once, with the same
    operations in the same order per lane, so each lane gives exactly what its
    kernel would. The lanes may hold different tubes and settings; they work
    on different samples.

    Made for the pipelined sample loop, where the stages of one iteration are
    independent of each other. Only for kernels whose output high-pass is on
    (see canRun).

    The filters' second-last values, which nothing reads, are not kept: the
    loop ends every block with single-kernel steps, and a kernel's step sets
    them from the last values, which the lanes do keep.
*/
template <int NumLanes>
class TubeStageLanes
{
public:
    using Doubles = typename Dsp::Lanes<NumLanes>::Doubles;
    using Kernels = std::array<TubeStage::Kernel*, (size_t) NumLanes>;

    /** Whether kernels can share the lanes. A switched-off output high-pass
        leaves its history untouched, which the lanes do not do. */
    static bool canRun (const Kernels& kernels) noexcept
    {
        for (const auto* k : kernels)
            if (k->outputHighPassOff)
                return false;

        return true;
    }

    explicit TubeStageLanes (const Kernels& kernels) noexcept
        : inputLowPass (kernels, &TubeStage::Kernel::inputLowPass),
          feedbackLowPass (kernels, &TubeStage::Kernel::feedbackLowPass),
          outputHighPass (kernels, &TubeStage::Kernel::outputHighPass)
    {
        for (int i = 0; i < NumLanes; ++i)
        {
            const auto& k = *kernels[(size_t) i];
            state[i] = k.state;
            feedbackScale[i] = k.feedbackScale;
            plateOffset[i] = k.plateOffset;
            vk0[i] = k.vk0;
            curveMin[i] = k.curve.min;
            curveScale[i] = k.curve.scale;
            lastPosition[i] = k.curve.lastPosition;
            firstValue[i] = k.curve.values[0];
            lastValue[i] = k.curve.values[k.curve.last];
            feedbackOn[i] = k.feedbackOff ? 0 : -1;
            values[(size_t) i] = k.curve.values;
        }
    }

    /** Steps every lane: x holds the inputs and receives the outputs. */
    __attribute__ ((always_inline)) void process (Doubles& x) noexcept
    {
        auto u = x;
        inputLowPass.processWithOffset (u);

        // Where the feedback is off its filter still runs, but adds +0.0.
        Doubles filteredFeedback = feedbackScale * state;
        feedbackLowPass.processWithOffset (filteredFeedback);
        const auto f = (Doubles) ((Mask) filteredFeedback & feedbackOn);

        auto plate = u + f - vk0;
        lookup (plate);
        const auto out = plateOffset + plate;
        state = out;

        x = out;
        outputHighPass.processWithOffset (x);
    }

    /** Writes the lanes' histories back into their kernels. */
    void storeInto (const Kernels& kernels) const noexcept
    {
        inputLowPass.storeInto (kernels, &TubeStage::Kernel::inputLowPass);
        feedbackLowPass.storeInto (kernels, &TubeStage::Kernel::feedbackLowPass);
        outputHighPass.storeInto (kernels, &TubeStage::Kernel::outputHighPass);

        for (int i = 0; i < NumLanes; ++i)
            kernels[(size_t) i]->state = state[i];
    }

private:
    using Mask = typename Dsp::Lanes<NumLanes>::Mask;
    using Ints = typename Dsp::Lanes<NumLanes>::Ints;

    /** One-pole filters, lane by lane as OnePoleFilter::processWithOffset,
        without the second-last values. */
    struct Filters
    {
        Filters (const Kernels& kernels, OnePoleFilter TubeStage::Kernel::* filter) noexcept
        {
            for (int i = 0; i < NumLanes; ++i)
            {
                const auto& f = kernels[(size_t) i]->*filter;
                b0[i] = f.b0;
                b1[i] = f.b1;
                a1[i] = f.a1;
                x1[i] = f.x1;
                y1[i] = f.y1;
            }
        }

        /** In place: value holds the input and receives the output. */
        __attribute__ ((always_inline)) void processWithOffset (Doubles& value) noexcept
        {
            const auto x = value + OnePoleFilter::denormalOffset;
            const auto y = b0 * x + b1 * x1 + a1 * y1;
            x1 = x;
            y1 = y;
            value = y;
        }

        void storeInto (const Kernels& kernels, OnePoleFilter TubeStage::Kernel::* filter) const noexcept
        {
            for (int i = 0; i < NumLanes; ++i)
            {
                auto& f = kernels[(size_t) i]->*filter;
                f.x1 = x1[i];
                f.y1 = y1[i];
            }
        }

        Doubles b0, b1, a1, x1, y1;
    };

    /** TubeTable::Curve::lookup in every lane, in place: the interpolation
        where the position lies inside the table, its end values outside. */
    __attribute__ ((always_inline)) void lookup (Doubles& voltage) const noexcept
    {
        const auto t = (voltage - curveMin) * curveScale;
        const Mask above = t > -1.0;            // false for NaN
        const Mask atTop = t >= lastPosition;
        const Mask inside = above & ~atTop;

        // Outside lanes read entry 0 and are then replaced.
        const auto i = __builtin_convertvector (inside ? t : Doubles {}, Ints);
        const auto frac = t - __builtin_convertvector (i, Doubles);

        Doubles low, high;

        for (int lane = 0; lane < NumLanes; ++lane)
        {
            low[lane] = values[(size_t) lane][i[lane]];
            high[lane] = values[(size_t) lane][i[lane] + 1];
        }

        const auto interpolated = low * (1.0 - frac) + high * frac;
        voltage = inside ? interpolated : (above ? lastValue : firstValue);
    }

    Filters inputLowPass, feedbackLowPass, outputHighPass;
    Doubles state;
    Doubles feedbackScale, plateOffset, vk0;
    Doubles curveMin, curveScale, lastPosition, firstValue, lastValue;
    Mask feedbackOn;
    std::array<const float*, (size_t) NumLanes> values;
};
