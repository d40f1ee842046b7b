#pragma once

#include <cstdint>
#include <vector>

// Renders impulse responses from a short description: an excitation (a unit
// impulse, optional early reflections and an optional decaying noise tail)
// passed through a cascade of RBJ biquads, then faded out to exact silence.
// All arithmetic is in double precision and uses no randomness beyond a fixed
// seed, so the same recipe always gives the same samples.
namespace IrDesign
{
    struct FilterStage
    {
        enum class Type { lowPass, highPass, peak, lowShelf, highShelf };

        Type type;
        double hz;
        double q;          // for shelves: the shelf slope S
        double gainDb = 0; // peak and shelves only
    };

    struct Reflection
    {
        double delayMs;
        double gain;       // relative to the direct impulse
    };

    struct NoiseTail
    {
        double levelDb = -200.0; // peak level of the tail relative to the impulse; -200 means none
        double decayMs = 1.0;    // time for the tail to fall by 1/e
        std::uint32_t seed = 1;
    };

    struct Recipe
    {
        std::vector<FilterStage> stages;
        std::vector<Reflection> reflections;
        NoiseTail tail;
        double fadeFraction = 0.25; // share of the length over which the response fades to zero
    };

    // The response of `recipe` at `sampleRate`, `numFrames` long, scaled so that
    // its largest sample has magnitude `peak`.
    std::vector<float> render (const Recipe& recipe, double sampleRate, int numFrames, double peak = 0.9);

    // Magnitude of the response's transfer function at `hz` (plain DFT sum).
    double magnitudeAt (const std::vector<float>& ir, double sampleRate, double hz);
}
