/*
 * Measures a signal's spectral power in four guitar tone bands and returns each level in dB.
 * measure picks a power-of-two FFT size near 85 ms at the given rate and sums the squared
 * magnitudes of Hann-windowed frames taken at half-frame hops. It then adds up the bins whose
 * frequency falls inside each band; treble and presence overlap between 3500 and 5000 Hz.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <vector>

// How loud a signal is in the bands a guitarist hears each tone knob in: the
// power of its spectrum summed over each band (Hann-windowed frames of about
// 85 ms, half overlapping), in dB.
namespace BandLevels
{
    struct Band
    {
        const char* name;
        double lowHz, highHz;
    };

    // Bass, middle, treble, presence.
    inline constexpr Band guitarBands[4] = { { "bass", 80.0, 250.0 },
                                             { "middle", 500.0, 1500.0 },
                                             { "treble", 2000.0, 5000.0 },
                                             { "presence", 3500.0, 8000.0 } };

    using Levels = std::array<double, 4>;

    inline Levels measure (const std::vector<float>& signal, double rate)
    {
        // At 48 kHz, 4080 samples round to order 12, a size of 4096.
        const auto order = juce::roundToInt (std::log2 (rate * 0.085));
        const auto size = 1 << order;
        juce::dsp::FFT fft (order);
        // JUCE's frequency-only transform needs a buffer twice the FFT size.
        std::vector<float> frame ((size_t) (2 * size));
        std::vector<double> power ((size_t) (size / 2 + 1), 0.0);

        // A signal shorter than one frame adds nothing, leaving every band at the floor.
        for (size_t start = 0; start + (size_t) size <= signal.size(); start += (size_t) size / 2)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);

            for (int i = 0; i < size; ++i)
                frame[(size_t) i] = signal[start + (size_t) i]
                                    * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size));

            fft.performFrequencyOnlyForwardTransform (frame.data());

            for (size_t k = 0; k < power.size(); ++k)
                power[k] += (double) frame[k] * frame[k];
        }

        Levels levels {};

        for (size_t b = 0; b < levels.size(); ++b)
        {
            // The floor keeps log10 finite, so an empty band reads -300 dB.
            double sum = 1.0e-30;

            for (size_t k = 0; k < power.size(); ++k)
            {
                // At 48 kHz and size 4096, each bin is about 11.7 Hz wide.
                const auto hz = (double) k * rate / size;

                if (hz >= guitarBands[b].lowHz && hz <= guitarBands[b].highHz)
                    sum += power[k];
            }

            levels[b] = 10.0 * std::log10 (sum);
        }

        return levels;
    }
}
