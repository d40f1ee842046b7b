#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/HandedOverConvolution.h"

#include <cmath>

using namespace NodeTestSupport;

// A response longer than the uniform head is convolved in two parts with
// partitions of different sizes; the output must still be the plain
// convolution, without a sample of latency, whatever the host's block size.
namespace
{
    constexpr double cabinetRate = 48000.0;

    std::vector<float> decayingNoise (int length)
    {
        juce::Random random (7);
        std::vector<float> values ((size_t) length);

        for (int i = 0; i < length; ++i)
            values[(size_t) i] = (random.nextFloat() - 0.5f) * std::exp (-6.0f * (float) i / (float) length);

        return values;
    }

    // The response as the engine holds it: read back from the WAV image and
    // normalised to a total energy of 1/64.
    std::vector<double> loadedResponse (const juce::MemoryBlock& wav)
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (
            format.createReaderFor (new juce::MemoryInputStream (wav, false), true));

        juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);

        double energy = 0.0;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            energy += (double) buffer.getSample (0, i) * buffer.getSample (0, i);

        std::vector<double> response ((size_t) buffer.getNumSamples());

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            response[(size_t) i] = buffer.getSample (0, i) * 0.125 / std::sqrt (energy);

        return response;
    }
}

class LongResponse : public ::testing::TestWithParam<int> {};

TEST_P (LongResponse, IsConvolvedWithoutLatency)
{
    const auto blockSize = GetParam();
    const auto length = (int) cabinetRate / 2;
    ASSERT_GT (length, HandedOverConvolution::uniformHeadSize);

    const auto wav = makeWav (decayingNoise (length), cabinetRate);
    const auto response = loadedResponse (wav);

    HandedOverConvolution convolution;
    convolution.requestLoad (ImpulseResponseSource::fromMemory (wav.getData(), wav.getSize()));
    convolution.prepare ({ cabinetRate, (juce::uint32) blockSize, 1 });

    // A short burst, then silence through the whole response.
    std::vector<double> input ((size_t) (length + 3 * blockSize), 0.0);
    juce::Random random (3);

    for (size_t i = 0; i < 300; ++i)
        input[i] = random.nextFloat() - 0.5f;

    std::vector<float> output;
    juce::AudioBuffer<float> block (1, blockSize);

    for (size_t start = 0; start + (size_t) blockSize <= input.size(); start += (size_t) blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            block.setSample (0, i, (float) input[start + (size_t) i]);

        convolution.process (juce::dsp::AudioBlock<float> (block));
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
    }

    double worst = 0.0, peak = 0.0;

    for (size_t n = 0; n < output.size(); ++n)
    {
        double expected = 0.0;

        for (size_t k = 0; k < 300 && k <= n; ++k)
            if (n - k < response.size())
                expected += response[n - k] * input[k];

        worst = std::max (worst, std::abs (output[n] - expected));
        peak = std::max (peak, std::abs (expected));
    }

    EXPECT_LT (worst, 1.0e-5 * std::max (1.0, peak)) << "peak " << peak;
    EXPECT_GT (peak, 1.0e-3);
}

// Block sizes below, at and above the uniform head, and one that is no power of two.
INSTANTIATE_TEST_SUITE_P (HandedOverConvolution, LongResponse, ::testing::Values (128, 100, 512, 2048, 4096));
