#include "engine/dsp/BandLimitedResampler.h"

#include <numeric>
#include <vector>

namespace
{
    // The interpolation kernel: a sinc under a Kaiser window, reaching 24 zero
    // crossings to either side (at the lower rate, 24 samples), tabulated
    // finely enough that interpolating the table costs nothing audible.
    class Kernel
    {
    public:
        static constexpr int zeroCrossings = 24;

        Kernel()
            : table ((size_t) (zeroCrossings * stepsPerCrossing + 2))
        {
            constexpr double beta = 9.0;
            const auto norm = besselI0 (beta);

            for (size_t i = 0; i < table.size(); ++i)
            {
                const auto x = (double) i / stepsPerCrossing;
                const auto r = x / zeroCrossings;
                const auto window = r < 1.0 ? besselI0 (beta * std::sqrt (1.0 - r * r)) / norm : 0.0;
                const auto sinc = x == 0.0 ? 1.0 : std::sin (juce::MathConstants<double>::pi * x) / (juce::MathConstants<double>::pi * x);
                table[i] = sinc * window;
            }
        }

        // x in zero crossings from the kernel's centre.
        double operator() (double x) const noexcept
        {
            const auto position = std::abs (x) * stepsPerCrossing;
            const auto index = (size_t) position;

            if (index + 1 >= table.size())
                return 0.0;

            const auto fraction = position - (double) index;
            return table[index] + fraction * (table[index + 1] - table[index]);
        }

    private:
        static constexpr int stepsPerCrossing = 512;

        static double besselI0 (double x)
        {
            double sum = 1.0, term = 1.0;

            for (int k = 1; k < 60; ++k)
            {
                term *= (x / (2.0 * k)) * (x / (2.0 * k));
                sum += term;
            }

            return sum;
        }

        std::vector<double> table;
    };

    const Kernel& kernel()
    {
        static const Kernel instance;
        return instance;
    }

    // The time grid of a resampling: output sample m falls at input position
    // m * down / up. Between whole-number rates (every common one) that
    // position takes only `up` different fractions, so the kernel's taps are
    // worked out once per fraction; other rates get them for every sample.
    struct Grid
    {
        Grid (double fromRate, double toRate)
        {
            const auto whole = [] (double r) { return r == std::floor (r) && r < 1.0e7; };

            if (whole (fromRate) && whole (toRate))
            {
                const auto divisor = std::gcd ((juce::int64) fromRate, (juce::int64) toRate);
                up = (juce::int64) toRate / divisor;
                down = (juce::int64) fromRate / divisor;
            }
        }

        bool isRational() const noexcept    { return up > 0 && up <= 4096; }

        juce::int64 up = 0, down = 0;
    };

    juce::int64 floorDivide (juce::int64 a, juce::int64 b) noexcept
    {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }
}

juce::AudioBuffer<float> BandLimitedResampler::resample (const juce::AudioBuffer<float>& response, double fromRate, double toRate)
{
    const auto length = response.getNumSamples();
    juce::AudioBuffer<float> result;

    if (length < 1 || response.getNumChannels() < 1 || ! (fromRate > 0.0) || ! (toRate > 0.0))
        return result;

    if (fromRate == toRate)
    {
        result.setSize (1, length);
        result.copyFrom (0, 0, response, 0, 0, length);
        return result;
    }

    // The band edge is the lower rate's Nyquist frequency; the kernel counts
    // time in that rate's samples (its zero crossings).
    const auto crossingRate = juce::jmin (fromRate, toRate);
    const auto reach = Kernel::zeroCrossings / crossingRate;                        // seconds to either side
    const auto reachInInput = reach * fromRate;
    const auto lastInputTime = (double) (length - 1) / fromRate;
    const auto outputLength = (int) std::floor ((lastInputTime + reach) * toRate) + 1;
    const auto outputsBefore = (int) std::ceil (reach * toRate);
    const auto gain = crossingRate / toRate;
    const auto* input = response.getReadPointer (0);
    const auto& k = kernel();

    result.setSize (1, outputLength);
    result.clear();
    auto* output = result.getWritePointer (0);

    // What rings before the start joins the first sample.
    auto write = [output] (int m, double value) { output[juce::jmax (0, m)] += (float) value; };

    const Grid grid (fromRate, toRate);

    if (grid.isRational())
    {
        // Taps j = first .. first + count - 1 around the whole input position,
        // one row per fraction.
        const auto first = (int) std::ceil (-reachInInput);
        const auto count = (int) std::floor (1.0 + reachInInput) - first + 1;
        std::vector<double> taps ((size_t) (grid.up * count));

        for (juce::int64 phase = 0; phase < grid.up; ++phase)
            for (int j = 0; j < count; ++j)
                taps[(size_t) (phase * count + j)] = gain * k (((double) phase / (double) grid.up - (first + j)) * crossingRate / fromRate);

        for (int m = -outputsBefore; m < outputLength; ++m)
        {
            const auto position = (juce::int64) m * grid.down;
            const auto whole = floorDivide (position, grid.up);
            const auto* row = taps.data() + (position - whole * grid.up) * count;
            const auto from = (int) juce::jmax ((juce::int64) 0, whole + first);
            const auto to = (int) juce::jmin ((juce::int64) length - 1, whole + first + count - 1);
            double sum = 0.0;

            for (int n = from; n <= to; ++n)
                sum += (double) input[n] * row[n - (whole + first)];

            write (m, sum);
        }

        return result;
    }

    for (int m = -outputsBefore; m < outputLength; ++m)
    {
        const auto time = (double) m / toRate;
        const auto from = juce::jmax (0, (int) std::ceil ((time - reach) * fromRate));
        const auto to = juce::jmin (length - 1, (int) std::floor ((time + reach) * fromRate));
        double sum = 0.0;

        for (int n = from; n <= to; ++n)
            sum += (double) input[n] * k ((time - (double) n / fromRate) * crossingRate);

        write (m, gain * sum);
    }

    return result;
}
