/*
 * Checks OversampledEngine through ProbeEngine, which records every call to processOversampled,
 * can keep the samples it receives and runs a test-supplied loop. Each test sets the rate, channel
 * count and factor, then calls process on mono double blocks. The checks cover factor 1 handing
 * over the caller's buffer, factors below one, the wet/dry mix, the level and image rejection of
 * the 4x up- and downsampling filters, splitting blocks above the maximum size without allocating,
 * and reset leaving the filter histories alone.
 */
#include "engine/dsp/OversampledEngine.h"

#include "engine/AudioThreadAllocations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    /** Records what the base hands to the sample loop and runs a replaceable loop. */
    class ProbeEngine final : public OversampledEngine
    {
    public:
        // Pointer and frame count of one call, used to check buffer identity and the oversampled
        // length.
        struct Call
        {
            const double* data;
            int numFrames;
        };

        // The samples are recorded before the loop runs, so seen holds the upsampled input, not
        // the loop's output.
        void processOversampled (double* data, int numFrames) noexcept override
        {
            calls.push_back ({ data, numFrames });

            if (record)
                seen.insert (seen.end(), data, data + numFrames);

            if (loop)
                loop (data, numFrames);
        }

        // Counts calls, so the tests can see how many times configuration triggered preparation.
        void prepare() override    { ++prepareCount; }

        std::function<void (double*, int)> loop;
        std::vector<Call> calls;
        std::vector<double> seen;
        bool record = false;
        int prepareCount = 0;
    };

    // The tests expect exactly one prepare call after these three setters.
    void setUp (OversampledEngine& e, int rate, int factor)
    {
        e.setSampleRate (rate);
        e.setNumChannels (1);
        e.setOversampling (factor);
    }

    std::vector<double> sine (double normalisedFrequency, int n, double amplitude = 1.0)
    {
        std::vector<double> s;

        for (int i = 0; i < n; ++i)
            s.push_back (amplitude * std::sin (twoPi * normalisedFrequency * i));

        return s;
    }

    /** Amplitude of one frequency component over the given samples. */
    double amplitudeAt (const double* x, int n, double normalisedFrequency)
    {
        std::complex<double> sum;

        for (int i = 0; i < n; ++i)
            sum += x[i] * std::polar (1.0, -twoPi * normalisedFrequency * i);

        // A sine of amplitude A over whole periods gives a sum of magnitude A*n/2, so this returns
        // A.
        return 2.0 * std::abs (sum) / n;
    }

    void processInBlocks (OversampledEngine& e, std::vector<double>& data, int blockSize)
    {
        // The last block takes whatever remains; the sizes used here divide evenly.
        for (int start = 0; start < static_cast<int> (data.size()); start += blockSize)
            e.process (data.data() + start, std::min (blockSize, static_cast<int> (data.size()) - start));
    }
}

TEST (OversampledEngine, FactorOneHandsTheCallersBlockToTheLoop)
{
    ProbeEngine e;
    setUp (e, 48000, 1);
    e.loop = [] (double* d, int n) { for (int i = 0; i < n; ++i) d[i] *= 2.0; };

    auto data = sine (0.01, 64);
    const auto input = data;
    e.process (data.data(), 64);

    ASSERT_EQ (e.calls.size(), 1u);
    // Same pointer: at factor 1 the caller's block is processed in place, with no copy.
    EXPECT_EQ (e.calls[0].data, data.data());
    EXPECT_EQ (e.calls[0].numFrames, 64);

    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ (data[i], 2.0 * input[i]);  // no filter touched it
}

TEST (OversampledEngine, FactorBelowOneActsAsOne)
{
    for (int factor : { 0, -3, 1 })
    {
        ProbeEngine e;
        setUp (e, 44100, factor);
        // Factors 0 and -3 are clamped to 1.
        EXPECT_EQ (e.getOversamplingFactor(), 1) << factor;
        EXPECT_EQ (e.prepareCount, 1);
    }
}

TEST (OversampledEngine, ResetRedesignsWithoutPreparing)
{
    ProbeEngine e;
    setUp (e, 48000, 4);
    // Reset leaves prepareCount at 1.
    e.reset();
    EXPECT_EQ (e.prepareCount, 1);
}

TEST (OversampledEngine, EmptyBlockCallsTheLoopWithNoFrames)
{
    for (int factor : { 1, 4 })
    {
        ProbeEngine e;
        setUp (e, 48000, factor);
        double untouched = 0.5;
        // Zero frames still produce one loop call and leave the data untouched.
        e.process (&untouched, 0);

        ASSERT_EQ (e.calls.size(), 1u) << factor;
        EXPECT_EQ (e.calls[0].numFrames, 0);
        EXPECT_EQ (untouched, 0.5);
    }
}

TEST (OversampledEngine, MixBlendsWetAndDry)
{
    ProbeEngine e;
    setUp (e, 48000, 1);
    e.setMix (0.25);
    e.loop = [] (double* d, int n) { for (int i = 0; i < n; ++i) d[i] = 1.0; };

    auto data = sine (0.02, 32);
    const auto dry = data;
    e.process (data.data(), 32);

    // 0.25 of the loop's 1.0 plus 0.75 of the dry signal.
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ (data[i], 0.25 * 1.0 + 0.75 * dry[i]);
}

TEST (OversampledEngine, FullMixStillCarriesNonFiniteDryValues)
{
    ProbeEngine e;
    setUp (e, 48000, 1);
    e.loop = [] (double* d, int n) { for (int i = 0; i < n; ++i) d[i] = 0.0; };

    double data[2] = { std::numeric_limits<double>::infinity(), 0.3 };
    e.process (data, 2);

    // With the default full mix the dry term is still multiplied by zero, and inf times zero is
    // NaN, so a non-finite input shows in the output.
    EXPECT_TRUE (std::isnan (data[0]));  // 0 * inf
    EXPECT_EQ (data[1], 0.0);
}

TEST (OversampledEngine, FactorFourRunsTheLoopOnceOnFourTimesTheFrames)
{
    ProbeEngine e;
    setUp (e, 48000, 4);

    std::vector<double> data (128, 0.1);
    e.process (data.data(), 128);

    ASSERT_EQ (e.calls.size(), 1u);
    // 128 input frames times 4 gives 512, in an internal buffer rather than the caller's.
    EXPECT_EQ (e.calls[0].numFrames, 512);
    EXPECT_NE (e.calls[0].data, data.data());
}

TEST (OversampledEngine, FactorFourKeepsTheLevelOfLowFrequencies)
{
    struct Case { double frequency, tolerance; };

    // A quarter of the outer Nyquist frequency loses only the hold's small droop.
    for (const auto c : { Case { 100.0 / 48000.0, 0.005 }, Case { 0.125, 0.05 } })
    {
        ProbeEngine e;
        setUp (e, 48000, 4);
        auto data = sine (c.frequency, 48000);
        processInBlocks (e, data, 128);

        // Samples 24000 to 47999 hold whole periods: 50 at 100/48000 and 3000 at 0.125.
        const auto n = 24000;  // settled half, whole periods
        EXPECT_NEAR (amplitudeAt (data.data() + 24000, n, c.frequency), 1.0, c.tolerance) << c.frequency;
    }
}

TEST (OversampledEngine, UpsamplingFilterAttenuatesTheHoldImages)
{
    ProbeEngine e;
    setUp (e, 48000, 4);
    e.record = true;

    const auto f = 0.125;  // at the outer rate
    auto data = sine (f, 4096);
    const auto input = data;
    processInBlocks (e, data, 128);

    std::vector<double> staircase;

    // Each input sample repeated four times is the bare zero-order hold, the reference the filter
    // is compared with.
    for (auto v : input)
        staircase.insert (staircase.end(), 4, v);

    // First image of the hold: outer rate minus f, i.e. (1 - f) / 4 of the inner rate.
    const auto image = (1.0 - f) / 4.0;
    // Skips the first 2048 input samples' worth of settling; the image lies at 0.875/4 = 0.21875
    // of the inner rate.
    const auto start = 8192, n = 8192;
    const auto raw = amplitudeAt (staircase.data() + start, n, image);
    const auto filtered = amplitudeAt (e.seen.data() + start, n, image);

    ASSERT_GT (raw, 0.01);
    // The filtered image must be at least 9 dB below the bare hold, matching the filter's stop
    // band.
    EXPECT_LT (20.0 * std::log10 (filtered / raw), -9.0);
}

TEST (OversampledEngine, DownsamplingFilterAttenuatesWhatTheLoopAddsAboveTheOuterNyquist)
{
    ProbeEngine e;
    setUp (e, 48000, 4);

    // The loop replaces the signal by a tone between the outer and the inner Nyquist frequency.
    const auto inner = 0.3;
    // The phase runs across blocks, so the 0.3 tone stays continuous; it lies between the outer
    // Nyquist (0.125) and the inner one (0.5).
    long long phase = 0;
    e.loop = [&] (double* d, int n) { for (int i = 0; i < n; ++i) d[i] = std::sin (twoPi * inner * static_cast<double> (phase++)); };

    std::vector<double> data (8192, 0.0);
    processInBlocks (e, data, 128);

    double peak = 0.0;

    // The first 4096 output samples are skipped as the filters' transient.
    for (size_t i = 4096; i < data.size(); ++i)
        peak = std::max (peak, std::abs (data[i]));

    EXPECT_LT (20.0 * std::log10 (peak), -9.0);
}

TEST (OversampledEngine, ProcessesOversizedBlocksInPiecesWithoutAllocating)
{
    ProbeEngine whole, blocks;

    for (auto* e : { &whole, &blocks })
    {
        // A maximum of 32 frames makes the 1000-frame call run in pieces, so whole gets more than
        // one call.
        e->setMaximumBlockSize (32);
        setUp (*e, 44100, 4);
        // Reserving room keeps push_back in processOversampled from allocating inside the counted
        // scope; 64 exceeds the 32 pieces of 1000 frames.
        e->calls.reserve (64);
        e->loop = [] (double* d, int n) { for (int i = 0; i < n; ++i) d[i] = std::tanh (3.0 * d[i]); };
    }

    auto a = sine (0.01, 1000, 0.8);
    auto b = a;

    {
        const ScopedAllocationCount allocations;
        whole.process (a.data(), 1000);
        EXPECT_EQ (allocations.getCount(), 0u);
    }

    processInBlocks (blocks, b, 25);
    // One 1000-frame call and forty 25-frame calls give bit-identical output, so splitting keeps
    // the state continuous.
    EXPECT_EQ (a, b);
    EXPECT_GT (whole.calls.size(), 1u);
}

TEST (OversampledEngine, ResetKeepsTheFilterHistories)
{
    ProbeEngine plain, reset;
    setUp (plain, 48000, 4);
    setUp (reset, 48000, 4);

    auto a = sine (0.03, 512), b = a;
    plain.process (a.data(), 256);
    reset.process (b.data(), 256);
    // A reset mid-stream gives the same output as none, so the filter histories survive it.
    reset.reset();
    plain.process (a.data() + 256, 256);
    reset.process (b.data() + 256, 256);

    EXPECT_EQ (a, b);
}
