#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Helpers for tests that run the whole processor: a synthetic guitar and block
// rendering.
namespace ProcessorRender
{
    // Plucked notes: decaying harmonic tones every 0.4 s over a low E string's range.
    inline float guitarSample (int index, double rate)
    {
        static const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
        const auto t = (double) index / rate;
        const auto noteIndex = (int) (t / 0.4);
        const auto f = notes[noteIndex % 6];
        const auto local = t - 0.4 * noteIndex;
        double v = 0.0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin (2.0 * juce::MathConstants<double>::pi * f * h * local) / (h * h);
        return (float) (0.25 * v * std::exp (-4.0 * local));
    }

    inline void fill (juce::AudioBuffer<float>& block, int startIndex, double rate)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto v = guitarSample (startIndex + i, rate);
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                block.setSample (ch, i, v);
        }
    }

    struct Rendered
    {
        std::vector<float> left, right;
    };

    // Renders `seconds` of guitar through the processor, from its preparation on.
    inline Rendered render (juce::AudioProcessor& processor, double rate, int blockSize, double seconds)
    {
        processor.prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        Rendered out;
        const auto total = (int) (seconds * rate);

        for (int start = 0; start < total; start += blockSize)
        {
            fill (block, start, rate);
            processor.processBlock (block, midi);
            out.left.insert (out.left.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            out.right.insert (out.right.end(), block.getReadPointer (1), block.getReadPointer (1) + blockSize);
        }

        return out;
    }
}
