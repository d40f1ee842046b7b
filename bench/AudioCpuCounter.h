#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

// Reports the calling thread's CPU time per second of audio it processed as
// the counter "cpu_s_per_audio_s" (below 1 is faster than real time on one core).
class AudioCpuCounter
{
public:
    explicit AudioCpuCounter (double sampleRateToUse) : sampleRate (sampleRateToUse), start (threadCpuSeconds()) {}

    void addSamples (long long numSamples) noexcept { samples += numSamples; }

    void report (benchmark::State& state) const
    {
        const auto audioSeconds = (double) samples / sampleRate;
        state.counters["cpu_s_per_audio_s"] = audioSeconds > 0.0 ? (threadCpuSeconds() - start) / audioSeconds : 0.0;
    }

    static double threadCpuSeconds() noexcept
    {
        timespec ts {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
    }

private:
    double sampleRate;
    double start;
    long long samples = 0;
};
