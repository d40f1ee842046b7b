#include "IrDesign.h"

#include <algorithm>
#include <cmath>

namespace IrDesign
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    struct Biquad
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1 = 0, z2 = 0;

        double process (double x) noexcept
        {
            // Transposed direct form II: well behaved for the low cutoffs used here.
            const auto y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };

    Biquad makeBiquad (const FilterStage& stage, double sampleRate)
    {
        const auto w0 = 2.0 * pi * stage.hz / sampleRate;
        const auto cosW0 = std::cos (w0);
        const auto sinW0 = std::sin (w0);
        const auto a = std::pow (10.0, stage.gainDb / 40.0);

        double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;

        switch (stage.type)
        {
            case FilterStage::Type::lowPass:
            {
                const auto alpha = sinW0 / (2.0 * stage.q);
                b0 = (1.0 - cosW0) / 2.0; b1 = 1.0 - cosW0; b2 = b0;
                a0 = 1.0 + alpha; a1 = -2.0 * cosW0; a2 = 1.0 - alpha;
                break;
            }
            case FilterStage::Type::highPass:
            {
                const auto alpha = sinW0 / (2.0 * stage.q);
                b0 = (1.0 + cosW0) / 2.0; b1 = -(1.0 + cosW0); b2 = b0;
                a0 = 1.0 + alpha; a1 = -2.0 * cosW0; a2 = 1.0 - alpha;
                break;
            }
            case FilterStage::Type::peak:
            {
                const auto alpha = sinW0 / (2.0 * stage.q);
                b0 = 1.0 + alpha * a; b1 = -2.0 * cosW0; b2 = 1.0 - alpha * a;
                a0 = 1.0 + alpha / a; a1 = -2.0 * cosW0; a2 = 1.0 - alpha / a;
                break;
            }
            case FilterStage::Type::lowShelf:
            case FilterStage::Type::highShelf:
            {
                const auto alpha = sinW0 / 2.0 * std::sqrt ((a + 1.0 / a) * (1.0 / stage.q - 1.0) + 2.0);
                const auto twoSqrtAAlpha = 2.0 * std::sqrt (a) * alpha;
                const auto sign = stage.type == FilterStage::Type::lowShelf ? 1.0 : -1.0;

                b0 = a * ((a + 1) - sign * (a - 1) * cosW0 + twoSqrtAAlpha);
                b1 = sign * 2 * a * ((a - 1) - sign * (a + 1) * cosW0);
                b2 = a * ((a + 1) - sign * (a - 1) * cosW0 - twoSqrtAAlpha);
                a0 = (a + 1) + sign * (a - 1) * cosW0 + twoSqrtAAlpha;
                a1 = -sign * 2 * ((a - 1) + sign * (a + 1) * cosW0);
                a2 = (a + 1) + sign * (a - 1) * cosW0 - twoSqrtAAlpha;
                break;
            }
        }

        Biquad q;
        q.b0 = b0 / a0; q.b1 = b1 / a0; q.b2 = b2 / a0;
        q.a1 = a1 / a0; q.a2 = a2 / a0;
        return q;
    }

    // A small linear congruential generator: its sequence is fixed by the
    // standard constants, unlike the library distributions.
    struct NoiseSource
    {
        std::uint32_t state;

        double next() noexcept
        {
            state = state * 1664525u + 1013904223u;
            return (double) (state >> 8) / (double) (1u << 23) - 1.0;
        }
    };

    std::vector<double> makeExcitation (const Recipe& recipe, double sampleRate, int numFrames)
    {
        std::vector<double> x ((size_t) numFrames, 0.0);
        x[0] = 1.0;

        for (const auto& r : recipe.reflections)
        {
            const auto pos = (size_t) std::lround (r.delayMs * 0.001 * sampleRate);

            if (pos < x.size())
                x[pos] += r.gain;
        }

        if (recipe.tail.levelDb > -199.0)
        {
            NoiseSource noise { recipe.tail.seed };
            const auto level = std::pow (10.0, recipe.tail.levelDb / 20.0);
            const auto decaySamples = recipe.tail.decayMs * 0.001 * sampleRate;

            for (size_t i = 1; i < x.size(); ++i)
                x[i] += level * std::exp (-(double) i / decaySamples) * noise.next();
        }

        return x;
    }
}

std::vector<float> render (const Recipe& recipe, double sampleRate, int numFrames, double peak)
{
    auto y = makeExcitation (recipe, sampleRate, numFrames);

    for (const auto& stage : recipe.stages)
    {
        auto filter = makeBiquad (stage, sampleRate);

        for (auto& s : y)
            s = filter.process (s);
    }

    // Half-cosine fade over the end, so the response stops at exactly zero.
    const auto fadeLength = std::max (1, (int) std::lround (recipe.fadeFraction * numFrames));
    const auto fadeStart = numFrames - fadeLength;

    for (int i = fadeStart; i < numFrames; ++i)
    {
        const auto t = (double) (i - fadeStart + 1) / (double) fadeLength;
        y[(size_t) i] *= 0.5 * (1.0 + std::cos (pi * t));
    }

    double largest = 0.0;

    for (auto s : y)
        largest = std::max (largest, std::abs (s));

    const auto scale = largest > 0.0 ? peak / largest : 0.0;

    std::vector<float> out (y.size());

    for (size_t i = 0; i < y.size(); ++i)
        out[i] = (float) (y[i] * scale);

    return out;
}

double magnitudeAt (const std::vector<float>& ir, double sampleRate, double hz)
{
    const auto w = 2.0 * pi * hz / sampleRate;
    double re = 0.0, im = 0.0;

    for (size_t n = 0; n < ir.size(); ++n)
    {
        re += ir[n] * std::cos (w * (double) n);
        im -= ir[n] * std::sin (w * (double) n);
    }

    return std::sqrt (re * re + im * im);
}
}
