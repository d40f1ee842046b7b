#pragma once

#include <cmath>

/** First-order IIR section used throughout the engines (triode stages, input
    filters, presence, overdrive).

    The coefficient rule forms the ratio cutoff / rate in single precision on
    purpose: the engines' tuning was made with that rounding, so the exact
    corner frequencies depend on it.
*/
struct OnePoleFilter
{
    /** Added to a filter's input by the callers that keep their recursion out
        of the denormal range; a silent input then settles at this value. */
    static constexpr double denormalOffset = 1.0e-23;

    double y1 = 0.0, y2 = 0.0;  // last and second-last output
    double x1 = 0.0, x2 = 0.0;  // last and second-last input
    double b0 = 0.0, b1 = 0.0, a1 = 0.0;

    /** The pole radius exp (-2 pi f / r), with f / r formed in single precision. */
    static double poleFor (double cutoffHz, double sampleRate) noexcept
    {
        const auto ratio = static_cast<double> (static_cast<float> (cutoffHz) / static_cast<float> (sampleRate));
        return std::pow (2.718281828459045, -6.283185307179586 * ratio);
    }

    void makeLowPass (double cutoffHz, double sampleRate) noexcept
    {
        const auto c = poleFor (cutoffHz, sampleRate);
        b0 = 1.0 - c;
        b1 = 0.0;
        a1 = c;
    }

    void makeHighPass (double cutoffHz, double sampleRate) noexcept
    {
        const auto c = poleFor (cutoffHz, sampleRate);
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c) / 2.0;
        a1 = c;
    }

    /** Forgets the inputs and outputs so far; the coefficients stay. */
    void clearHistory() noexcept    { y1 = y2 = x1 = x2 = 0.0; }

    /** One step without offset. */
    double process (double x) noexcept
    {
        const auto y = b0 * x + b1 * x1 + a1 * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** One step on x + denormalOffset; the offset input is what the history keeps. */
    double processWithOffset (double x) noexcept    { return process (x + denormalOffset); }
};
