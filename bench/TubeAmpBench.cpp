// CPU cost of the tube amplifier engine at 48 kHz, factor 4, blocks of 128:
// the counter cpu_s_per_audio_s is the thread's CPU time spent per second of
// audio processed (below 1 means faster than real time on one core).

#include "AudioCpuCounter.h"
#include "engine/tube/TubeAmp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int sampleRate = 48000;
    constexpr int blockSize = 128;
    constexpr double twoPi = 6.283185307179586;



    // Four preamp stages and a shelving input filter make a high-gain amp;
    // three stages and the plain high-pass input filter are the default amp's.
    TubeAmpSettings ampWith (int numPreampTubes, int inputType)
    {
        TubeAmpSettings s;
        s.inputType = inputType;
        s.pellorDrive = 0.7;
        s.pellorPresence = 0.5;
        s.amountOfPreampTubes = numPreampTubes;
        s.preampTubes = { TubeStageSettings { 334.0, 2700.0, 2.2, 100000.0, 86.0, 0 },
                          TubeStageSettings { 334.0, 820.0, 3.3, 100000.0, 86.0, 1 },
                          TubeStageSettings { 348.0, 820.0, 1.2, 100000.0, 86.0, 2 },
                          TubeStageSettings { 348.0, 1500.0, 1.5, 100000.0, 86.0, 3 } };
        s.powerTube = TubeStageSettings { 468.0, 1.0, 0.0, 3400.0, 338.0, 12 };
        return s;
    }
}

static void TubeAmpAt48kFactor4Block128 (benchmark::State& state)
{
    TubeAmp amp;
    amp.setSampleRate (sampleRate);
    amp.setMaximumBlockSize (blockSize);
    amp.setOversampling (4);
    amp.reset();
    amp.setNumChannels (1);
    amp.applySettings (ampWith ((int) state.range (0), (int) state.range (1)));
    amp.master = 0.5;

    // One second of a plucked-string-like test signal, replayed block by block.
    std::vector<double> input (sampleRate);

    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        input[i] = 0.3 * std::exp (-3.0 * t) * (std::sin (twoPi * 110.0 * t) + 0.5 * std::sin (twoPi * 247.0 * t));
    }

    std::vector<double> block (blockSize);
    size_t position = 0;
    AudioCpuCounter counter (sampleRate);

    for (auto _ : state)
    {
        std::copy_n (input.begin() + static_cast<std::ptrdiff_t> (position), blockSize, block.begin());
        position = (position + blockSize) % (input.size() - blockSize);
        amp.process (block.data(), blockSize);
        benchmark::DoNotOptimize (block.data());
        counter.addSamples (blockSize);
    }

    counter.report (state);
}

BENCHMARK (TubeAmpAt48kFactor4Block128)->Args ({ 4, 2 })->Args ({ 3, 0 })->Unit (benchmark::kMicrosecond);
