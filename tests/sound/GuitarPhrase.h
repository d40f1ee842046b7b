#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

// A played electric-guitar phrase as a DI signal, the same at every sample
// rate: riffs on the low strings, a strummed chord and single notes up the
// neck. Each note is a plucked string made of its harmonics (pluck and pickup
// positions shape them, a pickup resonance near 3.5 kHz lifts the top, the
// higher ones die away faster), so the sound holds what a guitarist hears in
// every tone band, up to about 6 kHz. It peaks near -10 dBFS.
namespace GuitarPhrase
{
    struct Note
    {
        double start, length, hz;
    };

    inline const std::vector<Note>& notes()
    {
        // Onset (s), length (s), pitch (Hz): E2 A2 D3 G3 B3 E4 and above.
        static const std::vector<Note> phrase = [] {
            std::vector<Note> n { { 0.00, 0.30, 82.41 },  { 0.30, 0.30, 82.41 },  { 0.60, 0.30, 98.00 },
                                  { 0.90, 0.30, 110.00 }, { 1.20, 0.60, 146.83 }, { 1.20, 0.60, 220.00 } };

            // An E major chord strummed down, string by string.
            const double chord[] = { 82.41, 123.47, 164.81, 207.65, 246.94, 329.63 };

            for (int s = 0; s < 6; ++s)
                n.push_back ({ 1.80 + 0.012 * s, 1.2 - 0.012 * s, chord[s] });

            // A lead line up the neck.
            const double line[] = { 329.63, 392.00, 440.00, 493.88, 587.33, 659.26, 587.33, 493.88 };

            for (int i = 0; i < 8; ++i)
                n.push_back ({ 3.00 + 0.25 * i, 0.25, line[i] });

            return n;
        }();

        return phrase;
    }

    inline double lengthInSeconds()     { return 5.0; }

    inline std::vector<float> render (double rate)
    {
        constexpr double pi = 3.14159265358979323846;
        constexpr double pluckPosition = 0.14, pickupPosition = 0.22;
        constexpr double resonanceHz = 3500.0, resonanceQ = 2.0;
        constexpr double highestHz = 6000.0, attackSeconds = 0.002, releaseSeconds = 0.03;

        std::vector<double> out ((size_t) (lengthInSeconds() * rate), 0.0);

        for (const auto& note : notes())
        {
            const auto first = (size_t) (note.start * rate);
            const auto count = std::min ((size_t) (note.length * rate), out.size() - first);

            for (int h = 1; h * note.hz < highestHz; ++h)
            {
                const auto hz = h * note.hz;
                const auto x = hz / resonanceHz;
                const auto pickup = 1.0 / std::abs (std::complex<double> (1.0 - x * x, x / resonanceQ));
                const auto amplitude = std::sin (h * pi * pluckPosition) * std::sin (h * pi * pickupPosition) / h * pickup;
                const auto decaySeconds = 1.5 / (1.0 + hz / 500.0);

                // A rotating phasor that also decays: one multiplication per sample.
                const auto step = std::polar (std::exp (-1.0 / (decaySeconds * rate)), 2.0 * pi * hz / rate);
                std::complex<double> phasor (0.0, amplitude);

                for (size_t i = 0; i < count; ++i)
                {
                    const auto t = (double) i / rate;
                    const auto envelope = std::min ({ 1.0, t / attackSeconds, (note.length - t) / releaseSeconds });
                    out[first + i] += envelope * phasor.imag();
                    phasor *= step;
                }
            }
        }

        // A fixed scale rather than the sampled peak, which differs a little
        // from rate to rate: the same phrase at every rate.
        constexpr double scale = 0.0565;
        std::vector<float> samples (out.size());

        for (size_t i = 0; i < out.size(); ++i)
            samples[i] = (float) (scale * out[i]);

        return samples;
    }
}
