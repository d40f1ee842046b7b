#include <gtest/gtest.h>

#include "engine/nodes/ImpulseResponseEq.h"
#include "processor/VantorAudioProcessor.h"
#include "processor/model/FactoryNames.h"
#include "processor/model/SoundSettings.h"

#include <chrono>
#include <cmath>
#include <thread>

// The factory voicing as the program plays it, at 48 kHz: the tone knobs do
// what their names say, and the four amps' default presets come out at
// matching, safe levels.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double pi = 3.14159265358979323846;

    // Where each tone band acts (bass, middle, treble, presence); the factory
    // band responses are designed around these ranges.
    struct Range { double lowHz, highHz; };
    constexpr Range bandRanges[4] = { { 50.0, 150.0 }, { 400.0, 1000.0 }, { 1800.0, 3500.0 }, { 5500.0, 9000.0 } };
    const char* bandNames[4] = { "bass", "middle", "treble", "presence" };

    // The amp's settings mute and the convolutions' background loads.
    void waitForLoads()
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    }

    double magnitudeDb (const std::vector<float>& response, double hz)
    {
        const auto w = 2.0 * pi * hz / rate;
        double re = 0.0, im = 0.0;

        for (size_t n = 0; n < response.size(); ++n)
        {
            re += response[n] * std::cos (w * (double) n);
            im -= response[n] * std::sin (w * (double) n);
        }

        return 10.0 * std::log10 (re * re + im * im + 1.0e-30);
    }

    double meanDb (const std::vector<float>& response, Range range)
    {
        double sum = 0.0;
        int count = 0;

        for (auto hz = range.lowHz; hz <= range.highHz * 1.0001; hz *= std::pow (2.0, 1.0 / 6.0), ++count)
            sum += magnitudeDb (response, hz);

        return sum / count;
    }

    struct Band
    {
        Band (std::shared_ptr<SoundSettings> amp, int bandIndex)
            : node (amp, 6.5f, bandIndex)
        {
            node.bandParameter = &knob;
            node.setPlayConfigDetails (1, 1, rate, blockSize);
            node.enableAllBuses();
            node.prepareToPlay (rate, blockSize);
            node.setSoundSettings (amp);
        }

        void run (float knobValue, double seconds)
        {
            knob = knobValue;
            juce::AudioBuffer<float> block (1, blockSize);
            juce::MidiBuffer midi;

            for (int i = 0; i <= (int) (seconds * rate / blockSize); ++i)
            {
                block.clear();
                node.processBlock (block, midi);
            }
        }

        std::vector<float> impulseResponse (float knobValue)
        {
            knob = knobValue;
            node.reset();
            juce::AudioBuffer<float> block (1, blockSize);
            juce::MidiBuffer midi;
            std::vector<float> out;

            for (int start = 0; start < 4096; start += blockSize)
            {
                block.clear();
                block.setSample (0, 0, start == 0 ? 1.0f : 0.0f);
                node.processBlock (block, midi);
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            }

            return out;
        }

        // Own band against the mean of the others, in dB.
        double contrast (int bandIndex, float knobValue)
        {
            const auto r = impulseResponse (knobValue);
            double others = 0.0;

            for (int b = 0; b < 4; ++b)
                if (b != bandIndex)
                    others += meanDb (r, bandRanges[b]) / 3.0;

            return meanDb (r, bandRanges[bandIndex]) - others;
        }

        // Runs on until both ends of the knob show their band's shape (the
        // responses load on background threads), or a few seconds have passed.
        void settle (int bandIndex)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);

            while (std::chrono::steady_clock::now() < deadline
                   && (contrast (bandIndex, 0.0f) > -3.0 || contrast (bandIndex, 1.0f) < 3.0))
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
                run (0.0f, 0.2);
                run (1.0f, 0.2);
            }
        }

        std::atomic<float> knob { 0.0f };
        EQWithIR node;
    };
}

TEST (FactorySound, EachToneKnobMovesItsOwnBandAndLeavesTheOthers)
{
    VantorAudioProcessor processor;
    const auto amps = processor.getAmpCatalogue().amps;
    ASSERT_EQ (amps.size(), std::size (FactoryNames::amps));

    std::vector<std::unique_ptr<Band>> bands;

    for (const auto& amp : amps)
        for (int b = 0; b < 4; ++b)
            bands.push_back (std::make_unique<Band> (amp, b));

    // Each of a band's two convolutions takes its load when it first runs.
    for (auto& band : bands)
    {
        band->run (0.0f, 0.0);
        band->run (1.0f, 0.0);
    }

    waitForLoads();

    for (size_t i = 0; i < bands.size(); ++i)
        bands[i]->settle ((int) (i % 4));

    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto b = (int) (i % 4);
        SCOPED_TRACE (amps[i / 4]->name + " " + bandNames[b]);

        const auto down = bands[i]->impulseResponse (0.0f);
        const auto up = bands[i]->impulseResponse (1.0f);
        EXPECT_GE (meanDb (up, bandRanges[b]) - meanDb (down, bandRanges[b]), 10.0);

        for (auto knob : { 0.0f, 0.25f, 0.75f, 1.0f })
        {
            const auto response = knob == 0.0f ? down : knob == 1.0f ? up : bands[i]->impulseResponse (knob);

            for (int other = 0; other < 4; ++other)
            {
                if (other == b)
                    continue;

                EXPECT_NEAR (meanDb (response, bandRanges[other]), 0.0, 3.0) << bandNames[other] << " at knob " << knob;
            }
        }
    }
}

namespace
{
    // Plucked notes over a guitar's range, peaking near -10 dBFS.
    float pluckedNotes (int index)
    {
        static const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
        const auto t = (double) index / rate;
        const auto noteIndex = (int) (t / 0.4);
        const auto local = t - 0.4 * noteIndex;
        double v = 0.0;

        for (int h = 1; h <= 6; ++h)
            v += std::sin (2.0 * pi * notes[noteIndex % 6] * h * local) / (h * h);

        return (float) (0.25 * v * std::exp (-4.0 * local));
    }

    struct Take
    {
        std::vector<float> samples;

        void process (VantorAudioProcessor& processor, int start)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;

            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, pluckedNotes (start + i));

            processor.processBlock (block, midi);
            samples.insert (samples.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }
    };
}

TEST (FactorySound, DefaultPresetsPlayAtMatchingLevelsWithoutDcOrOverload)
{
    constexpr auto numAmps = (int) std::size (FactoryNames::amps);
    std::vector<std::unique_ptr<VantorAudioProcessor>> processors;
    std::vector<Take> takes ((size_t) numAmps);

    for (int a = 0; a < numAmps; ++a)
    {
        processors.push_back (std::make_unique<VantorAudioProcessor>());
        processors.back()->selectAmp (a);
        processors.back()->presetChanged();   // the amp's default preset, output knob at its default
        processors.back()->prepareToPlay (rate, blockSize);
        takes[(size_t) a].process (*processors.back(), 0);
    }

    waitForLoads();

    for (int start = blockSize; start < (int) (3.2 * rate); start += blockSize)
        for (int a = 0; a < numAmps; ++a)
            takes[(size_t) a].process (*processors[(size_t) a], start);

    std::vector<double> levelsDb;

    for (int a = 0; a < numAmps; ++a)
    {
        SCOPED_TRACE (FactoryNames::amps[a].name);
        const auto& s = takes[(size_t) a].samples;
        const auto first = s.size() - (size_t) (2.4 * rate);   // six whole notes, long after the mute
        double sum = 0.0, sumOfSquares = 0.0, peak = 0.0;

        for (auto i = first; i < s.size(); ++i)
        {
            sum += s[i];
            sumOfSquares += (double) s[i] * s[i];
            peak = std::max (peak, (double) std::abs (s[i]));
        }

        const auto n = (double) (s.size() - first);
        levelsDb.push_back (10.0 * std::log10 (sumOfSquares / n));
        EXPECT_LT (peak, 1.0);
        EXPECT_LT (std::abs (sum / n), 0.001);   // DC below -60 dBFS
        EXPECT_GT (levelsDb.back(), -30.0);
    }

    const auto [quietest, loudest] = std::minmax_element (levelsDb.begin(), levelsDb.end());
    EXPECT_LE (*loudest - *quietest, 6.0);
}
