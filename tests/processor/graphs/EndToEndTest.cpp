/*
 * Renders every factory amp through the whole processor and checks the output, then checks
 * repeatability, allocation-free blocks and state transfer under a running audio thread. allCases
 * crosses each amp with two rates and five block sizes. renderCase builds a fresh processor,
 * applies the amp's preset, turns the reverb off and renders through ProcessorRender::render, and
 * the parameterised test checks the two channels, the peak and the tail level. The real-time tests
 * drive processBlock directly: one counts allocations per block while parameters sweep, and the
 * other copies state from one processor into another that a second thread keeps rendering.
 */
#include <gtest/gtest.h>

#include "ProcessorRenderSupport.h"
#include "engine/AudioThreadAllocations.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"
#include "processor/model/FactoryNames.h"

#include <atomic>
#include <thread>

namespace
{
    struct RenderCase
    {
        // Index into FactoryNames::amps.
        int amp;
        double rate;
        int blockSize;
    };

    // gtest calls this to show a case in failure messages, naming the amp by its display name
    // rather than its index.
    void PrintTo (const RenderCase& c, std::ostream* os)
    {
        *os << FactoryNames::amps[c.amp].name << ", " << c.rate << " Hz, block " << c.blockSize;
    }

    std::string caseName (const ::testing::TestParamInfo<RenderCase>& info)
    {
        // Test names may hold only letters, digits and underscores, so the rate is cast to int:
        // {0, 44100.0, 64} becomes amp0_44100Hz_block64.
        return "amp" + std::to_string (info.param.amp) + "_" + std::to_string ((int) info.param.rate)
             + "Hz_block" + std::to_string (info.param.blockSize);
    }

    std::vector<RenderCase> allCases()
    {
        std::vector<RenderCase> cases;
        // Ten cases per amp: two rates times five block sizes, one of which (441) is no power of
        // two.
        for (int amp = 0; amp < (int) std::size (FactoryNames::amps); ++amp)
            for (auto rate : { 44100.0, 48000.0 })
                for (auto block : { 1, 64, 128, 441, 512 })
                    cases.push_back ({ amp, rate, block });
        return cases;
    }

    void selectFactoryAmp (VantorAudioProcessor& processor, int amp)
    {
        processor.selectAmp (amp);
        processor.presetChanged();   // without an editor, selecting an amp applies no preset
    }

    ProcessorRender::Rendered renderCase (const RenderCase& c)
    {
        VantorAudioProcessor processor;
        selectFactoryAmp (processor, c.amp);
        // The reverb is the one stereo stage (its width spreads the sides); without it
        // both outputs carry the one processed channel.
        auto* reverbOn = processor.getParameterState().getParameter (ParameterIds::reverbOn);
        reverbOn->setValueNotifyingHost (0.0f);
        // Block size 1 runs every convolution per sample: a shorter take keeps it quick.
        return ProcessorRender::render (processor, c.rate, c.blockSize, c.blockSize == 1 ? 0.6 : 1.6);
    }

    struct EndToEnd : ::testing::TestWithParam<RenderCase> {};
}

TEST_P (EndToEnd, EveryFactoryAmpRendersFiniteAudibleBoundedAndEqualOnBothSides)
{
    const auto c = GetParam();
    const auto out = renderCase (c);

    ASSERT_FALSE (out.left.empty());
    // This holds only with the reverb off, as renderCase sets it, and the comparison is exact.
    EXPECT_EQ (out.left, out.right);

    float peak = 0.0f;
    for (auto v : out.left)
    {
        ASSERT_TRUE (std::isfinite (v));
        peak = std::max (peak, std::abs (v));
    }
    // 24 dB is a gain of about 15.85, so any sample beyond ±15.85 fails.
    EXPECT_LT (peak, juce::Decibels::decibelsToGain (24.0f));

    // After the settings mute the amp is heard.
    const auto tailStart = out.left.size() / 2;
    // The RMS is taken over the second half of the take: at 48 kHz a 1.6 s take has 76800 samples,
    // so the sum runs from sample 38400. The bound 1e-3 is -60 dBFS.
    double energy = 0.0;
    for (auto i = tailStart; i < out.left.size(); ++i)
        energy += (double) out.left[i] * out.left[i];
    EXPECT_GT (std::sqrt (energy / (double) (out.left.size() - tailStart)), 1.0e-3);
}

// caseName gives each instantiation its readable name.
INSTANTIATE_TEST_SUITE_P (FactoryAmps, EndToEnd, ::testing::ValuesIn (allCases()), caseName);

TEST (EndToEndDeterminism, TheSameTakeRendersTheSameSamples)
{
    for (int amp = 0; amp < (int) std::size (FactoryNames::amps); ++amp)
    {
        // Two separate processors render the same case, and their left channels must match sample
        // for sample.
        const RenderCase c { amp, 44100.0, 441 };
        const auto first = renderCase (c);
        EXPECT_EQ (first.left, renderCase (c).left) << FactoryNames::amps[amp].name;
    }
}

//==============================================================================
namespace
{
    void setParameter (VantorAudioProcessor& processor, const char* id, float value)
    {
        auto* p = processor.getParameterState().getParameter (id);
        // The value is in the parameter's own units and is converted to the host's 0 to 1 range
        // before it is set.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
}

TEST (EndToEndRealTime, BlocksAllocateNothingWithEveryPedalOnWhileParametersMove)
{
    VantorAudioProcessor processor;
    // All four pedals are on, so every stage runs in the measured blocks.
    for (auto* id : { ParameterIds::ngOn, ParameterIds::odOn, ParameterIds::delayOn, ParameterIds::reverbOn })
        setParameter (processor, id, 1.0f);

    constexpr int blockSize = 256;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    auto runBlock = [&] (int index)
    {
        ProcessorRender::fill (block, index * blockSize, 48000.0);
        processor.processBlock (block, midi);
    };

    // Twenty blocks run before counting starts, so only blocks 20 to 399 are measured.
    for (int i = 0; i < 20; ++i)
        runBlock (i);

    const char* moving[] = { ParameterIds::drive, ParameterIds::bass, ParameterIds::middle, ParameterIds::treble,
                             ParameterIds::presence, ParameterIds::master, ParameterIds::output, ParameterIds::input,
                             ParameterIds::odDrive, ParameterIds::odTone, ParameterIds::odLevel, ParameterIds::ngThreshold,
                             ParameterIds::delayTime, ParameterIds::delayFeedback, ParameterIds::delayMix,
                             ParameterIds::reverbTime, ParameterIds::reverbTone, ParameterIds::reverbMix };

    std::size_t allocations = 0;
    for (int i = 20; i < 400; ++i)
    {
        // Every moving parameter sweeps together between 0 and 1 in its own units: i = 20 gives
        // 0.5 + 0.5 sin 1.0 ≈ 0.92.
        const auto value = 0.5f + 0.5f * std::sin ((float) i * 0.05f);
        for (auto* id : moving)
            setParameter (processor, id, value);

        // The count covers only this scope, so the parameter changes above are not counted, only
        // processBlock.
        ScopedAllocationCount count;
        runBlock (i);
        allocations += count.getCount();
    }

    // Sanitizer builds own the allocation functions and count nothing; the
    // sweep above still runs there for their own checks.
    if (ScopedAllocationCount::isAvailable())
    {
        EXPECT_EQ (allocations, 0u);
    }
}

TEST (EndToEndRealTime, StateRoundTripsWhileAudioRuns)
{
    // Both are prepared before the audio thread starts, so target renders from its first block.
    VantorAudioProcessor source, target;
    for (auto* p : { &source, &target })
        p->prepareToPlay (48000.0, 128);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 128);
        juce::MidiBuffer midi;
        for (int i = 0; running; ++i)
        {
            ProcessorRender::fill (block, i * 128, 48000.0);
            target.processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < 128; ++s)
                    ASSERT_TRUE (std::isfinite (block.getSample (ch, s)));
        }
    });

    juce::MemoryBlock state;
    for (int round = 0; round < 40; ++round)
    {
        // Each round changes the amp, the bass and the factory IR index, so each state blob
        // differs from the one before in several fields.
        source.selectAmp (round % (int) std::size (FactoryNames::amps));
        setParameter (source, ParameterIds::bass, (float) (round % 10) / 10.0f);
        source.getAmpCatalogue().cabIrSettings.selectedFactoryIr = round % 4;
        source.getStateInformation (state);
        target.setStateInformation (state.getData(), (int) state.getSize());
    }

    // The audio thread must be joined before target is read, so that the final comparison sees no
    // block in flight.
    running = false;
    audio.join();

    juce::MemoryBlock fromTarget;
    target.getStateInformation (fromTarget);
    // state holds the blob from the last round, so target must hand back exactly that after all
    // forty loads.
    EXPECT_EQ (fromTarget, state);
    EXPECT_EQ (target.getAmpCatalogue().selectedAmp.load(), source.getAmpCatalogue().selectedAmp.load());
}
