#include <gtest/gtest.h>

#include <juce_dsp/juce_dsp.h>

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <complex>
#include <thread>
#include <vector>

// FFTW's planner is one per process. Another plug-in in the same host that uses
// the system's FFTW may make and destroy plans at any moment, also while ours
// are made on another thread; neither may corrupt the other's plans.
namespace
{
    // The convolutions' FFT sizes: head partitions for host blocks of 32 to
    // 4096 samples, and the 4096-point transforms of the long tails.
    constexpr int firstOrder = 7, lastOrder = 13;
    constexpr int rounds = 150;

    bool isImpulseSpectrum (const std::complex<float>* bins, int numBins)
    {
        for (int k = 0; k < numBins; ++k)
            if (std::abs (bins[k] - std::complex<float> (1.0f, 0.0f)) > 1.0e-5f)
                return false;

        return true;
    }

    // One round of what the convolution does while it prepares: an FFT made
    // through JUCE (and so through our plans), used once, destroyed.
    bool planAndUseThroughJuce (int order)
    {
        const auto size = 1 << order;
        const juce::dsp::FFT fft (order);

        std::vector<float> data ((size_t) (2 * size), 0.0f);
        data[0] = 1.0f;
        fft.performRealOnlyForwardTransform (data.data(), true);

        return isImpulseSpectrum (reinterpret_cast<const std::complex<float>*> (data.data()), size / 2 + 1);
    }

    // The same as another FFTW-based plug-in would do it: FFTW called directly,
    // with its own buffers, a forward and an inverse plan.
    bool planAndUseAsAnotherPlugin (int order)
    {
        const auto size = 1 << order;
        const auto numBins = size / 2 + 1;
        auto* real = fftwf_alloc_real ((size_t) size);
        auto* bins = fftwf_alloc_complex ((size_t) numBins);
        auto* forward = fftwf_plan_dft_r2c_1d (size, real, bins, FFTW_ESTIMATE);
        auto* inverse = fftwf_plan_dft_c2r_1d (size, bins, real, FFTW_ESTIMATE);

        auto ok = forward != nullptr && inverse != nullptr;

        if (ok)
        {
            std::fill (real, real + size, 0.0f);
            real[0] = 1.0f;
            fftwf_execute (forward);
            ok = isImpulseSpectrum (reinterpret_cast<const std::complex<float>*> (bins), numBins);

            fftwf_execute (inverse);
            ok = ok && std::abs (real[0] - (float) size) < 1.0e-3f && std::abs (real[1]) < 1.0e-3f;
        }

        fftwf_destroy_plan (forward);
        fftwf_destroy_plan (inverse);
        fftwf_free (bins);
        fftwf_free (real);
        return ok;
    }

    template <typename PlanAndUse>
    int runRounds (const std::atomic<bool>& go, PlanAndUse&& planAndUse)
    {
        while (! go.load())
            std::this_thread::yield();

        int failures = 0;

        for (int round = 0; round < rounds; ++round)
            for (int order = firstOrder; order <= lastOrder; ++order)
                if (! planAndUse (order))
                    ++failures;

        return failures;
    }
}

TEST (FftwSharedPlanner, OurPlansAndAnotherPluginsPlansMadeAtOnceStayCorrect)
{
    // Our first plan comes before the other plug-in starts, as when a host has
    // loaded us: from then on FFTW's planner lock guards both sides.
    ASSERT_TRUE (planAndUseThroughJuce (firstOrder));

    std::atomic<bool> go { false };
    int ourFailures = -1, otherFailures = -1;

    std::thread ours ([&] { ourFailures = runRounds (go, planAndUseThroughJuce); });
    std::thread other ([&] { otherFailures = runRounds (go, planAndUseAsAnotherPlugin); });

    go = true;
    ours.join();
    other.join();

    EXPECT_EQ (ourFailures, 0);
    EXPECT_EQ (otherFailures, 0);
}
