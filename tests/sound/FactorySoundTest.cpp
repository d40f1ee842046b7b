/*
 * Checks the factory sound through the whole processor. Default presets must keep their level
 * across sample rates and match each other without overload or DC, each tone knob must move its
 * own band and leave the others, and each band node must keep its frequency response across rates
 * and between settings. defaultPreset builds a processor with the amp's preset applied, playPhrase
 * renders GuitarPhrase through it offline, and BandLevels and rmsDb turn the output into levels.
 * The band tests drive one EQWithIR directly with impulses and read gains from a single-frequency
 * DFT of its response.
 */
#include <gtest/gtest.h>

#include "BandLevels.h"
#include "GuitarPhrase.h"
#include "../processor/graphs/ProcessorRenderSupport.h"
#include "engine/nodes/ImpulseResponseEq.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"
#include "processor/model/FactoryNames.h"
#include "processor/model/SoundSettings.h"

#include <cmath>

// The factory sound as the program plays it: the four amps' default presets
// at matching, safe levels, the same at every rate; tone knobs that move the
// band a guitarist hears by their names, and only that band.
namespace
{
    constexpr double calibrationRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double pi = 3.14159265358979323846;
    constexpr auto numAmps = (int) std::size (FactoryNames::amps);

    std::string ampName (const ::testing::TestParamInfo<int>& info)
    {
        // Spaces are removed because gtest names allow only letters, digits and underscores.
        return juce::String (FactoryNames::amps[info.param].name).removeCharacters (" ").toStdString();
    }

    //==============================================================================
    // The amp's default preset with its factory cabinet, as a player starts it.
    std::unique_ptr<VantorAudioProcessor> defaultPreset (int amp)
    {
        auto processor = std::make_unique<VantorAudioProcessor>();
        processor->selectAmp (amp);
        processor->presetChanged();   // without an editor, selecting an amp applies no preset
        return processor;
    }

    void setParameter (VantorAudioProcessor& processor, const char* id, float value)
    {
        // The value is already on the host's 0 to 1 scale and is set without conversion.
        processor.getParameterState().getParameter (id)->setValueNotifyingHost (value);
    }

    // The guitar phrase through the processor, offline, after the amp's
    // settings mute that follows preparation; the left channel.
    std::vector<float> playPhrase (VantorAudioProcessor& processor, double rate)
    {
        processor.prepareToPlay (rate, blockSize);
        const auto phrase = GuitarPhrase::render (rate);
        // 0.25 s of silence leads, followed by the phrase and then 0.5 s of tail.
        const auto lead = (int) (0.25 * rate);
        const auto total = lead + (int) phrase.size() + (int) (0.5 * rate);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        std::vector<float> out;

        for (int start = 0; start < total; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto index = start + i - lead;
                const auto v = index >= 0 && index < (int) phrase.size() ? phrase[(size_t) index] : 0.0f;
                block.setSample (0, i, v);
                block.setSample (1, i, v);
            }

            processor.processBlock (block, midi);

            // Whole blocks that start before the lead ends are dropped. At 48 kHz the lead is
            // 12000 samples, so output begins at the block starting at 12288, which is 288 samples
            // into the phrase.
            if (start >= lead)
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        return out;
    }

    double rmsDb (const std::vector<float>& samples)
    {
        double sum = 0.0;

        for (auto v : samples)
            sum += (double) v * v;

        // This is the mean square in dB (10 log10), which equals 20 log10 of the RMS.
        return 10.0 * std::log10 (sum / (double) samples.size());
    }
}

//==============================================================================
class FactorySoundAtEveryRate : public ::testing::TestWithParam<int> {};

TEST_P (FactorySoundAtEveryRate, DefaultPresetPlaysAtTheLevelOf48kHz)
{
    // Each rate starts from a fresh processor, so the reference take leaves no state behind.
    const auto reference = rmsDb (playPhrase (*defaultPreset (GetParam()), calibrationRate));

    for (auto rate : { 44100.0, 96000.0, 192000.0 })
        EXPECT_NEAR (rmsDb (playPhrase (*defaultPreset (GetParam()), rate)), reference, 0.5) << rate << " Hz";
}

INSTANTIATE_TEST_SUITE_P (FactoryAmps, FactorySoundAtEveryRate, ::testing::Range (0, numAmps), ampName);

//==============================================================================
class FactoryToneKnobs : public ::testing::TestWithParam<int> {};

// One knob at a time, the others at their middle, where they pass the signal dry.
TEST_P (FactoryToneKnobs, EachMovesTheBandAGuitaristHearsAndLeavesTheOthers)
{
    static const char* knobs[] = { ParameterIds::bass, ParameterIds::middle, ParameterIds::treble, ParameterIds::presence };

    auto levelsWith = [&] (int band, float knob)
    {
        auto processor = defaultPreset (GetParam());

        for (int b = 0; b < 4; ++b)
            setParameter (*processor, knobs[b], b == band ? knob : 0.5f);

        return BandLevels::measure (playPhrase (*processor, calibrationRate), calibrationRate);
    };

    // All four knobs at 0.5 give the baseline band levels.
    const auto middle = levelsWith (0, 0.5f);

    for (int band = 0; band < 4; ++band)
    {
        SCOPED_TRACE (BandLevels::guitarBands[band].name);
        const auto down = levelsWith (band, 0.0f), up = levelsWith (band, 1.0f);
        // Sweeping a band's own knob from end to end must change that band by at least 10 dB.
        EXPECT_GE (up[(size_t) band] - down[(size_t) band], 10.0);

        for (int other = 0; other < 4; ++other)
        {
            if (other == band)
                continue;

            // Every other band must stay within 3 dB of the baseline, even treble and presence,
            // whose ranges overlap.
            EXPECT_NEAR (down[(size_t) other], middle[(size_t) other], 3.0) << BandLevels::guitarBands[other].name << " at 0";
            EXPECT_NEAR (up[(size_t) other], middle[(size_t) other], 3.0) << BandLevels::guitarBands[other].name << " at 1";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (FactoryAmps, FactoryToneKnobs, ::testing::Range (0, numAmps), ampName);

//==============================================================================
namespace
{
    // One band node of a factory amp, prepared at a rate, measured from impulses.
    struct BandNode
    {
        BandNode (std::shared_ptr<SoundSettings> amp, int band, double sampleRate)
            : rate (sampleRate), node (amp, 6.5f, band)
        {
            // The node reads the knob through this pointer, so impulseResponse changes its setting
            // just by storing to knob.
            node.bandParameter = &knob;
            node.setSoundSettings (amp);
            node.setPlayConfigDetails (1, 1, rate, blockSize);
            node.enableAllBuses();
            node.prepareToPlay (rate, blockSize);
        }

        std::vector<float> impulseResponse (float knobValue)
        {
            knob = knobValue;
            // Clears any state left by the previous response.
            node.reset();
            juce::AudioBuffer<float> block (1, blockSize);
            juce::MidiBuffer midi;
            std::vector<float> out;

            // Covers at least 30 ms in whole blocks: at 48 kHz that is 1440 samples, rounded up to
            // three blocks or 1536 samples.
            for (int start = 0; start < (int) (0.03 * rate); start += blockSize)
            {
                block.clear();
                block.setSample (0, 0, start == 0 ? 1.0f : 0.0f);
                node.processBlock (block, midi);
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            }

            return out;
        }

        double gainDb (const std::vector<float>& response, double hz) const
        {
            double re = 0.0, im = 0.0;

            for (size_t n = 0; n < response.size(); ++n)
            {
                // A single-bin DFT of the response at hz; the gain is its squared magnitude in dB.
                re += response[n] * std::cos (2.0 * pi * hz * (double) n / rate);
                im -= response[n] * std::sin (2.0 * pi * hz * (double) n / rate);
            }

            return 10.0 * std::log10 (re * re + im * im);
        }

        double rate;
        // knob is declared before node, so it exists before the node is pointed at it.
        std::atomic<float> knob { 0.5f };
        EQWithIR node;
    };

    std::shared_ptr<SoundSettings> factoryAmp (int amp)
    {
        VantorAudioProcessor processor;
        // The processor is destroyed here, but the shared pointer keeps the amp's settings alive.
        return processor.getAmpCatalogue().amps[(size_t) amp];
    }
}

class FactoryToneBands : public ::testing::TestWithParam<int> {};

TEST_P (FactoryToneBands, KeepTheirShapeAtEveryRate)
{
    const auto amp = factoryAmp (GetParam());

    for (int band = 0; band < 4; ++band)
    {
        BandNode reference (amp, band, calibrationRate);

        for (auto rate : { 44100.0, 96000.0, 192000.0 })
        {
            BandNode other (amp, band, rate);

            for (auto knob : { 0.0f, 0.25f, 0.75f, 1.0f })
            {
                const auto expected = reference.impulseResponse (knob);
                const auto actual = other.impulseResponse (knob);

                // Steps by a semitone from 50 Hz to 10 kHz, about 92 frequencies.
                for (double hz = 50.0; hz <= 10000.0; hz *= std::pow (2.0, 1.0 / 12.0))
                    ASSERT_NEAR (other.gainDb (actual, hz), reference.gainDb (expected, hz), 1.0)
                        << "band " << band << ", knob " << knob << ", " << rate << " Hz, at " << hz << " Hz";
            }
        }
    }
}

// Between its middle and either end a knob blends the dry signal with the
// band's response: where both are flat, at the top, they must not cancel.
TEST_P (FactoryToneBands, KeepTheTopAtInBetweenSettings)
{
    const auto amp = factoryAmp (GetParam());

    for (int band = 0; band < 4; ++band)
    {
        BandNode node (amp, band, calibrationRate);
        const auto down = node.impulseResponse (0.0f), up = node.impulseResponse (1.0f);

        for (auto knob : { 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f })
        {
            const auto between = node.impulseResponse (knob);

            // From 12 to 18 kHz, the in-between response must lie within 3 dB of the mean of the
            // two end settings' gains in dB.
            for (double hz = 12000.0; hz <= 18000.0; hz += 250.0)
                ASSERT_NEAR (node.gainDb (between, hz), 0.5 * (node.gainDb (down, hz) + node.gainDb (up, hz)), 3.0)
                    << "band " << band << ", knob " << knob << " at " << hz << " Hz";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (FactoryAmps, FactoryToneBands, ::testing::Range (0, numAmps), ampName);

//==============================================================================
// Plucked notes peaking near -10 dBFS, the signal the presets' output levels were set with.
TEST (FactorySound, DefaultPresetsPlayAtMatchingLevelsWithoutDcOrOverload)
{
    std::vector<double> levelsDb;

    for (int amp = 0; amp < numAmps; ++amp)
    {
        SCOPED_TRACE (FactoryNames::amps[amp].name);
        auto processor = defaultPreset (amp);
        const auto take = ProcessorRender::render (*processor, calibrationRate, blockSize, 3.2).left;
        // 3.2 s at 48 kHz is 153600 samples; the last 2.4 s, or 115200 samples, start on a note
        // boundary at 0.8 s.
        const std::vector<float> out (take.end() - (int) (2.4 * calibrationRate), take.end());   // six whole notes
        double sum = 0.0, peak = 0.0;

        for (auto v : out)
        {
            sum += v;
            peak = std::max (peak, (double) std::abs (v));
        }

        levelsDb.push_back (rmsDb (out));
        EXPECT_LT (peak, 1.0);
        EXPECT_LT (std::abs (sum / (double) out.size()), 0.001);   // DC below -60 dBFS
        EXPECT_GT (levelsDb.back(), -30.0);
    }

    const auto [quietest, loudest] = std::minmax_element (levelsDb.begin(), levelsDb.end());
    // The loudest and quietest presets may differ by at most 6 dB.
    EXPECT_LE (*loudest - *quietest, 6.0);
}
