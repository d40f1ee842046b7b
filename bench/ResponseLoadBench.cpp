// What a load costs the thread that orders it (an amp, preset or cabinet
// change, or a preparation): reading a WAV response, normalising it and
// resampling it to the processing rate (NormalisedResponse).
//   args: the response's rate, its length in samples, the processing rate

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/nodes/HandedOverConvolution.h"

static void responseLoad (benchmark::State& state)
{
    const auto fileRate = (double) state.range (0);
    const auto length = (int) state.range (1);
    const auto processingRate = (double) state.range (2);

    juce::AudioBuffer<float> response (1, length);
    juce::Random random (1);

    for (int i = 0; i < length; ++i)
        response.setSample (0, i, 0.5f * (random.nextFloat() - 0.5f) * std::exp (-8.0f * (float) i / (float) length));

    juce::MemoryBlock wav;
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::MemoryOutputStream (wav, false), fileRate, 1, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (response, 0, length);
    }

    const auto source = ImpulseResponseSource::fromMemory (wav.getData(), wav.getSize());

    for (auto _ : state)
    {
        auto played = source.read().at (processingRate);
        benchmark::DoNotOptimize (played.samples.getReadPointer (0));
    }
}

// A band response (20 ms at 192 kHz), a factory cabinet (0.5 s at 96 kHz) and
// a user's cabinet file of five seconds at 44.1 kHz, at common session rates.
BENCHMARK (responseLoad)->ArgsProduct ({ { 192000 }, { 3840 }, { 44100, 48000, 96000, 192000 } })
    ->ArgsProduct ({ { 96000 }, { 48000 }, { 44100, 48000, 96000, 192000 } })
    ->ArgsProduct ({ { 44100 }, { 220500 }, { 48000, 96000 } })
    ->Unit (benchmark::kMillisecond);
