/*
 * Evaluates analogue filter sections on the frequency axis and turns a magnitude or a complex
 * response into a sampled impulse response with a radix-2 FFT. minimumPhase and fromResponse both
 * sample the spectrum on a grid far longer than the result. They then keep only the first
 * numFrames samples of the inverse transform. fadeOut, toFloat and magnitudeAt finish and measure
 * the samples that come out.
 */
#include "IrDesign.h"

#include <algorithm>
#include <cmath>

namespace IrDesign
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Long enough that the designs' time aliasing is far below the 24-bit floor.
    int transformSize (int numFrames)
    {
        // At least 65536 and at least eight times the length asked for. For example, 10000 frames
        // need 80000, which gives 131072.
        int n = 1 << 16;

        while (n < 8 * numFrames)
            n *= 2;

        return n;
    }
}

Complex response (const Section& section, double hz)
{
    using Type = Section::Type;
    // s is normalised, so it equals j at the section's own frequency.
    const Complex s (0.0, hz / section.hz);
    const auto q = section.q;
    // a is the square root of the linear gain. For a peak at s = j the numerator is j·a/q and the
    // denominator is j/(a·q), so the gain there is a² = 10^(gainDb/20).
    const auto a = std::pow (10.0, section.gainDb / 40.0);
    const auto sqrtA = std::sqrt (a);

    switch (section.type)
    {
        case Type::lowPass1:  return 1.0 / (1.0 + s);
        case Type::highPass1: return s / (1.0 + s);
        case Type::lowPass:   return 1.0 / (s * s + s / q + 1.0);
        case Type::highPass:  return s * s / (s * s + s / q + 1.0);
        case Type::peak:      return (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
        case Type::lowShelf:  return a * (s * s + s * (sqrtA / q) + a) / (a * s * s + s * (sqrtA / q) + 1.0);
        case Type::highShelf: return a * (a * s * s + s * (sqrtA / q) + 1.0) / (s * s + s * (sqrtA / q) + a);
        case Type::allPass:   return (s * s - s / q + 1.0) / (s * s + s / q + 1.0);
    }

    // Only reached for a value outside the enum; that value passes as unity.
    return 1.0;
}

Complex response (const std::vector<Section>& sections, double hz)
{
    Complex h (1.0, 0.0);

    for (const auto& s : sections)
        h *= response (s, hz);

    return h;
}

Magnitude magnitudeOf (std::vector<Section> sections)
{
    // The sections are moved into the lambda, so the returned function owns them.
    return [sections = std::move (sections)] (double hz) { return std::abs (response (sections, hz)); };
}

void fft (std::vector<Complex>& data, bool inverse)
{
    const auto n = data.size();

    // Bit-reversal permutation: j is incremented from its top bit to follow the reversed index of
    // i. Swapping only when i < j exchanges each pair once.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;

        if (i < j)
            std::swap (data[i], data[j]);
    }

    for (size_t len = 2; len <= n; len <<= 1)
    {
        // The forward transform turns with e^{-j}, the inverse with e^{+j}.
        const auto angle = 2.0 * pi / (double) len * (inverse ? 1.0 : -1.0);

        for (size_t k = 0; k < len / 2; ++k)
        {
            // Each twiddle from its own angle: no drift over long transforms.
            const Complex w (std::cos (angle * (double) k), std::sin (angle * (double) k));

            for (size_t start = 0; start < n; start += len)
            {
                const auto u = data[start + k];
                const auto v = data[start + k + len / 2] * w;
                data[start + k] = u + v;
                data[start + k + len / 2] = u - v;
            }
        }
    }
}

std::vector<double> minimumPhase (const Magnitude& magnitude, double sampleRate, int numFrames)
{
    const auto n = (size_t) transformSize (numFrames);
    std::vector<Complex> x (n);

    // Log magnitude on the full circle (real and even), floored at -200 dB.
    for (size_t k = 0; k <= n / 2; ++k)
    {
        const auto hz = (double) k * sampleRate / (double) n;
        const auto logMag = std::log (std::max (magnitude (hz), 1.0e-10));
        x[k] = logMag;

        if (k > 0 && k < n / 2)
            x[n - k] = logMag;
    }

    // Real cepstrum, folded onto positive quefrencies: the minimum-phase log spectrum.
    fft (x, true);

    // fft leaves the inverse unscaled.
    for (auto& c : x)
        c /= (double) n;

    // Doubles quefrencies 1 to n/2-1 and zeroes their negatives, keeping c[0] and c[n/2] once. The
    // exponential of this causal cepstrum's spectrum is minimum phase.
    for (size_t i = 1; i < n / 2; ++i)
    {
        x[i] *= 2.0;
        x[n - i] = 0.0;
    }

    fft (x, false);

    for (auto& c : x)
        c = std::exp (c);

    fft (x, true);

    std::vector<double> h ((size_t) numFrames);

    for (size_t i = 0; i < h.size(); ++i)
        h[i] = x[i].real() / (double) n;

    return h;
}

std::vector<double> fromResponse (const Response& responseAt, double sampleRate, int numFrames)
{
    const auto n = (size_t) transformSize (numFrames);
    std::vector<Complex> x (n);

    // Conjugate mirroring gives a real output. Bin n/2 stays zero, which is the zero from the
    // Nyquist frequency on.
    for (size_t k = 1; k < n / 2; ++k)
    {
        const auto h = responseAt ((double) k * sampleRate / (double) n);
        x[k] = h;
        x[n - k] = std::conj (h);
    }

    // A real signal's DC bin is real, so only the real part is used.
    x[0] = responseAt (0.0).real();

    fft (x, true);

    std::vector<double> h ((size_t) numFrames);

    for (size_t i = 0; i < h.size(); ++i)
        h[i] = x[i].real() / (double) n;

    return h;
}

void fadeOut (std::vector<double>& samples, double fraction)
{
    const auto numFrames = (int) samples.size();
    // At least one sample fades. For 1000 samples and fraction 0.1, fadeStart is 900 and t runs
    // from 0.01 to 1, so the last sample is multiplied by 0.5·(1 + cos π) = 0.
    const auto fadeLength = std::max (1, (int) std::lround (fraction * numFrames));
    const auto fadeStart = numFrames - fadeLength;

    for (int i = fadeStart; i < numFrames; ++i)
    {
        const auto t = (double) (i - fadeStart + 1) / (double) fadeLength;
        samples[(size_t) i] *= 0.5 * (1.0 + std::cos (pi * t));
    }
}

std::vector<float> toFloat (const std::vector<double>& samples, double peak)
{
    double largest = 0.0;

    for (auto s : samples)
        largest = std::max (largest, std::abs (s));

    // An all-zero input gives all zeros instead of dividing by zero.
    const auto scale = largest > 0.0 ? peak / largest : 0.0;
    std::vector<float> out (samples.size());

    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = (float) (samples[i] * scale);

    return out;
}

double magnitudeAt (const std::vector<float>& ir, double sampleRate, double hz)
{
    // Evaluated at any frequency, not only at FFT bins; each call costs one pass over the
    // response.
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
