#include <gtest/gtest.h>

#include <juce_dsp/juce_dsp.h>

#include "../AudioThreadAllocations.h"

#include <cmath>
#include <complex>
#include <vector>

// JUCE's FFT runs on the project's FFTW plans: the transforms the convolution
// uses must give the discrete Fourier transform, in place, for every size a
// host's block size can lead to, and allocate nothing while they run.
namespace
{
    std::vector<float> testSignal (int size)
    {
        std::vector<float> x ((size_t) size);

        for (int i = 0; i < size; ++i)
            x[(size_t) i] = (float) (std::sin (0.37 * i) + 0.25 * std::cos (1.9 * i + 0.3) + (i % 5 == 0 ? 0.5 : 0.0));

        return x;
    }

    std::complex<double> dft (const std::vector<float>& x, int k)
    {
        const auto n = (int) x.size();
        std::complex<double> sum;

        for (int i = 0; i < n; ++i)
            sum += (double) x[(size_t) i] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * k * i / n);

        return sum;
    }

    float tolerance (int size)  { return 2.0e-5f * (float) size; }
}

class FftSizes : public ::testing::TestWithParam<int> {};

TEST_P (FftSizes, RealForwardGivesTheTransformAndInverseRestoresTheSignal)
{
    const auto order = GetParam();
    const auto size = 1 << order;
    const juce::dsp::FFT fft (order);
    const auto x = testSignal (size);

    std::vector<float> data ((size_t) (2 * size), 0.0f);
    std::copy (x.begin(), x.end(), data.begin());

    std::size_t allocations = 0;
    {
        const ScopedAllocationCount count;
        fft.performRealOnlyForwardTransform (data.data());
        allocations += count.getCount();
    }

    // Bins up to size/2 checked everywhere; a few only for the large sizes.
    const auto step = juce::jmax (1, size / 64);

    for (int k = 0; k <= size / 2; k += step)
    {
        const auto expected = dft (x, k);
        EXPECT_NEAR (data[(size_t) (2 * k)], expected.real(), tolerance (size)) << "bin " << k;
        EXPECT_NEAR (data[(size_t) (2 * k + 1)], expected.imag(), tolerance (size)) << "bin " << k;
    }

    {
        const ScopedAllocationCount count;
        fft.performRealOnlyInverseTransform (data.data());
        allocations += count.getCount();
    }

    for (int i = 0; i < size; ++i)
        ASSERT_NEAR (data[(size_t) i], x[(size_t) i], 1.0e-5f) << "sample " << i;

    if (ScopedAllocationCount::isAvailable())
    {
        EXPECT_EQ (allocations, 0u);
    }
}

TEST_P (FftSizes, ComplexForwardAndInverse)
{
    const auto order = GetParam();
    const auto size = 1 << order;
    const juce::dsp::FFT fft (order);
    const auto x = testSignal (size);

    std::vector<juce::dsp::Complex<float>> in ((size_t) size), out ((size_t) size), back ((size_t) size);

    for (int i = 0; i < size; ++i)
        in[(size_t) i] = { x[(size_t) i], 0.0f };

    std::size_t allocations = 0;
    {
        const ScopedAllocationCount count;
        fft.perform (in.data(), out.data(), false);
        fft.perform (out.data(), back.data(), true);
        allocations += count.getCount();
    }

    const auto k = size / 3;
    EXPECT_NEAR (out[(size_t) k].real(), dft (x, k).real(), tolerance (size));
    EXPECT_NEAR (out[(size_t) k].imag(), dft (x, k).imag(), tolerance (size));

    for (int i = 0; i < size; ++i)
        ASSERT_NEAR (back[(size_t) i].real(), x[(size_t) i], 1.0e-5f) << "sample " << i;

    if (ScopedAllocationCount::isAvailable())
    {
        EXPECT_EQ (allocations, 0u);
    }
}

// Orders 1 to 17: every convolution segment from the smallest block to tails
// of long cabinet responses.
INSTANTIATE_TEST_SUITE_P (JuceFft, FftSizes, ::testing::Range (1, 18));
