#pragma once

#include <complex>
#include <functional>
#include <vector>

// Designs impulse responses from frequency responses. A response is described
// as a product of analogue filter sections (evaluated exactly on the frequency
// axis, without the warping of a digital design), plus pure delays where a
// model needs them. Two ways lead to samples:
// - minimumPhase: from a magnitude alone, the minimum-phase filter (real
//   cepstrum), which has no pre-ringing and no bulk delay, so it blends with
//   the dry signal without comb filtering;
// - fromResponse: from a complete (causal) complex response, by inverse FFT,
//   for physical models whose phase matters (delays, reflections).
// All arithmetic is in double precision and deterministic.
namespace IrDesign
{
    using Complex = std::complex<double>;
    using Response = std::function<Complex (double hz)>;
    using Magnitude = std::function<double (double hz)>;

    struct Section
    {
        enum class Type
        {
            lowPass1, highPass1,    // first order at hz
            lowPass, highPass,      // second order at hz with quality q
            peak,                   // bell of gainDb at hz, bandwidth set by q
            lowShelf, highShelf,    // shelf of gainDb around hz, q 0.707 for the smoothest
            allPass                 // second order: flat magnitude, group delay around hz
        };

        Type type;
        double hz;
        double q = 0.7071;
        double gainDb = 0.0;
    };

    // The analogue section's response at `hz`.
    Complex response (const Section& section, double hz);

    // The product of the sections' responses at `hz`.
    Complex response (const std::vector<Section>& sections, double hz);

    // Magnitude of the product of the sections.
    Magnitude magnitudeOf (std::vector<Section> sections);

    // The minimum-phase response of `magnitude`, `numFrames` long at `sampleRate`.
    std::vector<double> minimumPhase (const Magnitude& magnitude, double sampleRate, int numFrames);

    // The impulse response whose spectrum is `response` (taken as zero from the
    // Nyquist frequency on), `numFrames` long at `sampleRate`.
    std::vector<double> fromResponse (const Response& response, double sampleRate, int numFrames);

    // Half-cosine fade over the last `fraction` of the samples, so the response
    // stops at exactly zero.
    void fadeOut (std::vector<double>& samples, double fraction);

    // The samples as floats, scaled so that the largest has magnitude `peak`.
    std::vector<float> toFloat (const std::vector<double>& samples, double peak = 0.9);

    // Magnitude of the response's transfer function at `hz` (plain DFT sum).
    double magnitudeAt (const std::vector<float>& ir, double sampleRate, double hz);

    // In-place radix-2 FFT; inverse without the 1/N scaling. size must be a power of two.
    void fft (std::vector<Complex>& data, bool inverse);
}
