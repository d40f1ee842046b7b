#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/HandedOverConvolution.h"
#include "processor/resources/Resources.h"

#include <cmath>

using namespace NodeTestSupport;

// Every convolution of the program plays a response with one gain at every
// processing rate, and at 48 kHz with the gain JUCE's own normalisation gives
// it, where the factory sound was calibrated.
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int blockSize = 4096;

    // The impulse response of a convolution that loaded `wav` through the program's path.
    std::vector<float> playedThroughProgram (const juce::MemoryBlock& wav, double processingRate)
    {
        HandedOverConvolution convolution;
        convolution.requestLoad (ImpulseResponseSource::fromMemory (wav.getData(), wav.getSize()));
        convolution.prepare ({ processingRate, (juce::uint32) blockSize, 1 });

        auto block = impulse (blockSize);
        convolution.process (juce::dsp::AudioBlock<float> (block));
        return samples (block);
    }

    // The same with JUCE's normalisation, as every load was made before.
    std::vector<float> playedNormalisedByJuce (const juce::MemoryBlock& wav, double processingRate)
    {
        using Conv = juce::dsp::Convolution;
        Conv convolution { Conv::NonUniform { HandedOverConvolution::uniformHeadSize } };
        convolution.loadImpulseResponse (wav.getData(), wav.getSize(), Conv::Stereo::no, Conv::Trim::no, 0, Conv::Normalise::yes);
        convolution.prepare ({ processingRate, (juce::uint32) blockSize, 1 });

        auto block = impulse (blockSize);
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        return samples (block);
    }

    double gainDb (const std::vector<float>& response, double rate, double hz)
    {
        double re = 0.0, im = 0.0;

        for (size_t n = 0; n < response.size(); ++n)
        {
            re += response[n] * std::cos (2.0 * pi * hz * (double) n / rate);
            im -= response[n] * std::sin (2.0 * pi * hz * (double) n / rate);
        }

        return 10.0 * std::log10 (re * re + im * im);
    }

    // The response's power gain averaged over where it carries most (100 Hz to 4 kHz).
    double levelDb (const std::vector<float>& response, double rate)
    {
        double sum = 0.0;
        int count = 0;

        for (double hz = 100.0; hz <= 4000.0; hz *= std::pow (2.0, 1.0 / 6.0), ++count)
            sum += std::pow (10.0, gainDb (response, rate, hz) / 10.0);

        return 10.0 * std::log10 (sum / count);
    }

    struct Partial
    {
        double hz, amplitude;
    };

    // Decaying partials, 20 ms long, recorded at `rate`.
    juce::MemoryBlock ringing (double rate, std::initializer_list<Partial> partials)
    {
        std::vector<float> values ((size_t) (0.02 * rate));

        for (size_t n = 0; n < values.size(); ++n)
        {
            const auto t = (double) n / rate;
            double v = 0.0;

            for (const auto& p : partials)
                v += p.amplitude * std::sin (2.0 * pi * p.hz * t);

            // A 1 ms rise keeps the onset's clicks out of the top octave.
            values[n] = (float) (0.3 * v * std::exp (-t / 0.004) * std::min (1.0, t / 0.001));
        }

        return makeWav (values, rate);
    }

    juce::MemoryBlock embedded (const char* fileName)
    {
        int size = 0;
        const auto* data = Resources::getMemoryResource (fileName, size);
        return { data, (size_t) juce::jmax (0, size) };
    }
}

TEST (NormalisedResponse, PlaysAt48kHzWithTheLevelJucesNormalisationGaveIt)
{
    // Recorded at 48 kHz, a response plays exactly as JUCE's normalisation made it.
    {
        const auto wav = ringing (calibrationRate, { { 300.0, 1.0 }, { 2500.0, 0.5 } });
        const auto program = playedThroughProgram (wav, calibrationRate);
        const auto juce = playedNormalisedByJuce (wav, calibrationRate);

        for (size_t i = 0; i < juce.size(); ++i)
            ASSERT_NEAR (program[i], juce[i], 1.0e-6f) << i;
    }

    // Recorded at other rates, it keeps that level: JUCE's rough resampling,
    // which the program no longer uses, only made small differences.
    for (const auto& [name, wav] : { std::pair { "amp response, 192 kHz", embedded ("kstrlAmpIr") },
                                     std::pair { "cabinet, 96 kHz", embedded ("Thorne 4x12.wav") },
                                     std::pair { "delay, 192 kHz", embedded ("vantor_delay_lofi_ir_10ms.wav") },
                                     std::pair { "user file, 44.1 kHz", ringing (44100.0, { { 300.0, 1.0 }, { 2500.0, 0.5 } }) } })
    {
        SCOPED_TRACE (name);
        ASSERT_GT (wav.getSize(), 0u);
        const auto program = playedThroughProgram (wav, calibrationRate);
        const auto juce = playedNormalisedByJuce (wav, calibrationRate);

        EXPECT_NEAR (levelDb (program, calibrationRate), levelDb (juce, calibrationRate), 0.2);
    }
}

TEST (NormalisedResponse, KeepsItsGainAtEveryRateAboveAndBelowItsOwn)
{
    constexpr double processingRates[] = { 22050.0, 44100.0, 44100.7, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

    struct Case
    {
        const char* name;
        double ownRate;
        std::initializer_list<Partial> partials;
    };

    // The last one holds most of its energy at 30 kHz, which the lower rates
    // cannot hold: their resampling takes it off, while the gain where they can
    // hold the response stays the same.
    const Case cases[] = { { "44.1 kHz", 44100.0, { { 250.0, 1.0 }, { 1200.0, 0.7 }, { 3500.0, 0.4 } } },
                           { "48 kHz", 48000.0, { { 250.0, 1.0 }, { 1200.0, 0.7 }, { 3500.0, 0.4 } } },
                           { "96 kHz", 96000.0, { { 250.0, 1.0 }, { 1200.0, 0.7 }, { 3500.0, 0.4 } } },
                           { "192 kHz", 192000.0, { { 250.0, 1.0 }, { 1200.0, 0.7 }, { 3500.0, 0.4 } } },
                           { "96 kHz, mostly ultrasonic", 96000.0, { { 800.0, 0.5 }, { 30000.0, 1.0 } } } };

    for (const auto& c : cases)
    {
        const auto wav = ringing (c.ownRate, c.partials);
        const auto atCalibration = playedThroughProgram (wav, calibrationRate);

        for (auto processingRate : processingRates)
        {
            const auto played = playedThroughProgram (wav, processingRate);

            for (const auto& partial : c.partials)
            {
                if (partial.hz > 0.2 * juce::jmin (processingRate, calibrationRate))
                    continue;

                // JUCE's resampling (linear interpolation and a gentle low-pass
                // at the lower rate's Nyquist frequency) takes a little off
                // towards a fifth of the lower rate.
                EXPECT_NEAR (gainDb (played, processingRate, partial.hz), gainDb (atCalibration, calibrationRate, partial.hz), 0.25)
                    << c.name << " response at " << processingRate << " Hz, " << partial.hz << " Hz";
            }
        }
    }
}

TEST (NormalisedResponse, ReadsNoFurtherThanTheBytesOfADamagedHeaderGo)
{
    // A WAV image whose data chunk claims four gigabytes over a handful of samples.
    auto wav = makeWav ({ 0.5f, -0.25f, 0.125f, 0.0f });
    auto* bytes = static_cast<juce::uint8*> (wav.getData());

    for (size_t i = 12; i + 8 <= wav.getSize(); ++i)
    {
        if (std::memcmp (bytes + i, "data", 4) == 0)
        {
            const juce::uint8 claimed[] = { 0xf0, 0xff, 0xff, 0xff };
            std::memcpy (bytes + i + 4, claimed, 4);
            break;
        }
    }

    const auto response = ImpulseResponseSource::fromMemory (wav.getData(), wav.getSize()).read();
    ASSERT_FALSE (response.isEmpty());
    EXPECT_LE ((size_t) response.samples.getNumSamples(), wav.getSize());
    EXPECT_GT (response.samples.getSample (0, 0), 0.0f);
}
