/*
 * Checks that the engine's block paths give, bit for bit, what its chain gives one sample at a
 * time, and that they leave every filter and stage history exactly where that sample-by-sample run
 * would. Two amps are built from the same settings: one runs the block path, the other is driven
 * through chainSample. After several blocks the test compares each output sample with exact
 * equality and then compares the stored histories. The first suite runs processOversampled against
 * the bare chain. The second runs process against a hand-built hold, up filter, chain, mix, down
 * filter and decimation.
 */
#include "engine/tube/TubeAmp.h"

#include "engine/dsp/DspFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

// The engine's block loop runs its chain pipelined, with stages side by side
// in vectors, and with oversampling runs the anti-alias filters in the same
// loop; it must give bit for bit what the chain gives one sample at a time,
// and leave every history exactly as that would.
namespace
{

    // Only the input filter type and the number of active preamp tubes vary; drive, presence and
    // all four tube definitions stay fixed, so any mismatch comes from the block loop and not from
    // the settings.
    TubeAmpSettings settingsFor (int inputType, int numTubes)
    {
        TubeAmpSettings s;
        s.inputType = inputType;
        s.pellorDrive = 0.65;
        s.pellorPresence = 0.3;
        s.amountOfPreampTubes = numTubes;
        // Different tables and settings in every stage; the third has no feedback.
        s.preampTubes = { TubeStageSettings { 334.0, 2700.0, 2.2, 100000.0, 86.0, 3 },
                          TubeStageSettings { 320.0, 820.0, 3.3, 120000.0, 70.0, 7 },
                          TubeStageSettings { 348.0, 900.0, 1.2, 150000.0, 0.0, 10 },
                          TubeStageSettings { 340.0, 1500.0, 1.5, 100000.0, 90.0, 13 } };
        // Both power stages take this one definition, table 14.
        s.powerTube = TubeStageSettings { 450.0, 250.0, 20.0, 3000.0, 200.0, 14 };
        return s;
    }

    void prepare (TubeAmp& amp, const TubeAmpSettings& settings)
    {
        // Same order as the engine's own preparation: rate, block size and oversampling first,
        // then reset, then channels and settings, so the filters are designed for the final rate
        // before applySettings.
        amp.setSampleRate (48000);
        amp.setMaximumBlockSize (512);
        amp.setOversampling (4);
        amp.reset();
        amp.setNumChannels (1);
        amp.applySettings (settings);
        amp.master = 0.9;
    }

    // Loud enough in places to run past both ends of the tube tables.
    double input (int i)
    {
        // sin^8 stays near zero most of the time and peaks briefly, so the gain runs from 1 up to
        // 41. The peak amplitude is about 41 × 0.8 ≈ 32.8.
        const auto swell = 1.0 + 40.0 * std::pow (std::sin (0.0007 * i), 8.0);
        return swell * (0.5 * std::sin (0.021 * i) + 0.3 * std::sin (0.17 * i + 1.0));
    }

    double chainSample (TubeAmp& amp, double x)
    {
        // Master scales the preamp's output before presence, so a change in master changes what
        // reaches the power section.
        const auto q = amp.master * amp.preamp.processSample (x);
        const auto p = amp.boostPresence (q);
        // The two power stages take the signal in opposite polarity, with offsets that differ by
        // 0.01. Their difference is divided by 468 to give the output sample.
        const auto a = amp.powerStageA.processSample (p - 27.01);
        const auto b = amp.powerStageB.processSample (-p - 27.0);
        return (a - b) / 468.0;
    }

    // Exact equality on both input and output histories, so a block path that reorders any
    // arithmetic fails here even when the outputs still agree.
    void expectSameFilter (const OnePoleFilter& a, const OnePoleFilter& b, const std::string& name)
    {
        EXPECT_EQ (a.x1, b.x1) << name;
        EXPECT_EQ (a.x2, b.x2) << name;
        EXPECT_EQ (a.y1, b.y1) << name;
        EXPECT_EQ (a.y2, b.y2) << name;
    }

    void expectSameStage (const TubeStage& a, const TubeStage& b, const std::string& name)
    {
        // state is the plate value the stage keeps between samples, compared alongside its three
        // filters.
        EXPECT_EQ (a.state, b.state) << name;
        expectSameFilter (a.inputLowPass, b.inputLowPass, name + " input");
        expectSameFilter (a.feedbackLowPass, b.feedbackLowPass, name + " feedback");
        expectSameFilter (a.outputHighPass, b.outputHighPass, name + " output");
    }

    void expectSameInputFilter (InputFilter& a, InputFilter& b)
    {
        // a and b come from the same settings and so share a type. The reference-side cast is by
        // reference, so a different type would throw std::bad_cast instead of passing silently.
        if (auto* kit = dynamic_cast<InputFilterGuitarKit*> (&a))
            expectSameFilter (kit->highPass, dynamic_cast<InputFilterGuitarKit&> (b).highPass, "input filter");

        if (auto* shelf = dynamic_cast<InputFilterShelf*> (&a))
        {
            const auto& x = shelf->shelf.getState (0, 0);
            const auto& y = dynamic_cast<InputFilterShelf&> (b).shelf.getState (0, 0);
            EXPECT_EQ (x.v0, y.v0);
            EXPECT_EQ (x.v1, y.v1);
            EXPECT_EQ (x.v2, y.v2);
        }
    }
}

// Input filter type, preamp tubes, block size, whether stage 1's output high-pass is off.
class TubeAmpSampleLoop : public ::testing::TestWithParam<std::tuple<int, int, int, bool>> {};

TEST_P (TubeAmpSampleLoop, GivesWhatTheChainGivesSampleBySample)
{
    // One parameter tuple per run: input filter type, tube count, block size and whether stage 1's
    // high-pass is off.
    const auto [inputType, numTubes, blockSize, highPassOff] = GetParam();
    const auto settings = settingsFor (inputType, numTubes);

    TubeAmp blocks, reference;
    prepare (blocks, settings);
    prepare (reference, settings);

    // The change goes to both amps after prepare so that the comparison stays like for like. 0.0
    // is the value the stage tests use to switch the high-pass off.
    if (highPassOff)
        for (auto* amp : { &blocks, &reference })
            amp->preamp.stages[1].setOutputHighPass (0.0);

    int position = 0;

    // Six consecutive blocks, so that the histories carried across block boundaries, not only
    // within one block, must agree.
    for (int block = 0; block < 6; ++block)
    {
        std::vector<double> data ((size_t) blockSize);

        for (auto& v : data)
            v = input (position++);

        auto expected = data;

        for (auto& v : expected)
            v = chainSample (reference, v);

        // Works in place: data holds the block's input before the call and its output after it.
        blocks.processOversampled (data.data(), blockSize);

        for (size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ (data[i], expected[i]) << "block " << block << ", sample " << i;
    }

    // All four preamp stages are compared, including those beyond numTubes. Inactive stages must
    // be left untouched by both paths.
    for (size_t k = 0; k < 4; ++k)
        expectSameStage (blocks.preamp.stages[k], reference.preamp.stages[k], "stage " + std::to_string (k));

    expectSameStage (blocks.powerStageA, reference.powerStageA, "power A");
    expectSameStage (blocks.powerStageB, reference.powerStageB, "power B");
    expectSameFilter (blocks.presenceHighPass, reference.presenceHighPass, "presence");
    expectSameInputFilter (blocks.preamp.getInputFilter(), reference.preamp.getInputFilter());
}

// 4 input types × 4 tube counts at block size 128, giving 16 cases.
INSTANTIATE_TEST_SUITE_P (InputFiltersAndStages, TubeAmpSampleLoop,
                          ::testing::Combine (::testing::Values (0, 1, 2, 3),
                                              ::testing::Values (0, 2, 3, 4),
                                              ::testing::Values (128),
                                              ::testing::Values (false)));

// Blocks shorter than the pipeline, and stages that cannot share a vector.
INSTANTIATE_TEST_SUITE_P (BlockSizesAndUnpairedStages, TubeAmpSampleLoop,
                          ::testing::Combine (::testing::Values (2),
                                              ::testing::Values (1, 4),
                                              ::testing::Values (1, 2, 5, 9, 333),
                                              ::testing::Values (false, true)));

// The whole oversampled block, anti-alias filters included, against the
// steps one after the other: hold, up filter, the chain, the mix with the
// up-filtered values, down filter, every factor-th frame.
class TubeAmpOversampledBlock : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P (TubeAmpOversampledBlock, GivesWhatTheStepsGiveOneAfterTheOther)
{
    // factor is the oversampling factor; the input filter type is fixed at 3.
    const auto [factor, numTubes, blockSize] = GetParam();
    const auto settings = settingsFor (3, numTubes);
    constexpr int rate = 48000;

    TubeAmp blocks, reference;

    // prepare has already set factor 4. The factor is then changed and reset and applySettings are
    // repeated in prepare's order, so both amps hold filters designed for the new rate.
    for (auto* amp : { &blocks, &reference })
    {
        prepare (*amp, settings);
        amp->setOversampling (factor);
        amp->reset();
        amp->applySettings (settings);
    }

    // The engine designs both filters alike and starts them from silence.
    const auto cutoff = (rate * 0.5) / static_cast<double> (rate * factor);
    Dsp::ChebyIILowPass<6, 1> up, down;
    up.setup (6, 1.0, cutoff, 9.0);
    down.setup (6, 1.0, cutoff, 9.0);

    int position = 0;

    for (int block = 0; block < 5; ++block)
    {
        std::vector<double> data ((size_t) blockSize);

        // Scaled by 0.2, so the input swells to about 6.6 at most rather than 33.
        for (auto& v : data)
            v = 0.2 * input (position++);

        std::vector<double> held;

        // Zero-order hold: each input sample is repeated factor times, so a block of 3 at factor 2
        // becomes 6 values.
        for (auto v : data)
            held.insert (held.end(), (size_t) factor, v);

        Dsp::processCascadeBlock (up, (int) held.size(), held.data());
        // The up-filtered input is kept for the mix step that comes after the chain.
        const auto dry = held;

        for (auto& v : held)
            v = chainSample (reference, v);

        for (size_t i = 0; i < held.size(); ++i)
            held[i] = 1.0 * held[i] + (1.0 - 1.0) * dry[i];

        Dsp::processCascadeBlock (down, (int) held.size(), held.data());

        blocks.process (data.data(), blockSize);

        // Decimation keeps the first of each group of factor frames: output frame i is held[i ×
        // factor].
        for (size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ (data[i], held[i * (size_t) factor]) << "block " << block << ", frame " << i;
    }

    // Only the chain's histories are compared here. The anti-alias filters are checked through the
    // output values alone.
    for (size_t k = 0; k < 4; ++k)
        expectSameStage (blocks.preamp.stages[k], reference.preamp.stages[k], "stage " + std::to_string (k));

    expectSameStage (blocks.powerStageA, reference.powerStageA, "power A");
    expectSameStage (blocks.powerStageB, reference.powerStageB, "power B");
}

// 2 factors × 3 tube counts × 3 block sizes, giving 18 cases. Block sizes 1 and 3 leave partial
// groups in the pipelined loop.
INSTANTIATE_TEST_SUITE_P (FactorsStagesAndBlocks, TubeAmpOversampledBlock,
                          ::testing::Combine (::testing::Values (2, 4),
                                              ::testing::Values (1, 3, 4),
                                              ::testing::Values (1, 3, 128)));
