/*
 * Runs the expander sample by sample: a peak envelope with separate attack and release
 * coefficients is converted to dB and sets the gain.
 */
#include "engine/effects/NoiseGate.h"

#include <cmath>

// This does not recompute the coefficients; setAttack and setRelease must follow a rate change.
void NoiseGate::init (int newSampleRate) noexcept
{
    envelope = 0.0;
    sampleRate = newSampleRate;
}

double NoiseGate::coefficientFor (int rate, double milliseconds) noexcept
{
    // One-pole coefficient for a time constant of rate * ms / 1000 samples: 10 ms at 44100 Hz
    // gives exp(-1/441), about 0.9977.
    return std::exp (-1.0 / (rate * milliseconds / 1000.0));
}

void NoiseGate::setAttack (double milliseconds) noexcept
{
    attackCoefficient = coefficientFor (sampleRate, milliseconds);
}

void NoiseGate::setRelease (double milliseconds) noexcept
{
    releaseCoefficient = coefficientFor (sampleRate, milliseconds);
}

void NoiseGate::process (double* data, int count) noexcept
{
    constexpr double dbPerNeper = 8.685889638065037;        // 20 / ln 10
    constexpr double nepersPerDb = 0.1151292546497;         // ln 10 / 20

    for (int i = 0; i < count; ++i)
    {
        auto& x = data[i];

        const auto d = std::abs (x * detectorGain);
        const auto k = d > envelope ? attackCoefficient : releaseCoefficient;
        envelope = (1.0 - k) * d + k * envelope;

        // At and below the floor (an empty envelope included) the gain is exactly 1.
        const auto level = dbPerNeper * std::log (std::abs (envelope));

        if (level > floorDb)
        {
            const auto expanded = level / ratio;
            // The gain is 10^(level (1 - 1/ratio) / 20), so ratio 2 at a level of -40 dB gives
            // 0.1.
            x *= std::exp (level * nepersPerDb) / std::exp (expanded * nepersPerDb);
        }
    }
}
