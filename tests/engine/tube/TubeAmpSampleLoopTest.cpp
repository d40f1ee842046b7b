#include "engine/tube/TubeAmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

// The engine's block loop runs its chain pipelined, with stages side by side
// in vectors; it must give bit for bit what the chain gives one sample at a
// time, and leave every history exactly as that would.
namespace
{
    TubeStageSettings tube (double vPlus, double rk, double vk0, double rp, double feedbackHz, int type)
    {
        TubeStageSettings t;
        t.vPlus = vPlus;
        t.rk = rk;
        t.vk0 = vk0;
        t.rp = rp;
        t.lowPassFbk = feedbackHz;
        t.tubeType = type;
        return t;
    }

    TubeAmpSettings settingsFor (int inputType, int numTubes)
    {
        TubeAmpSettings s;
        s.inputType = inputType;
        s.pellorDrive = 0.65;
        s.pellorPresence = 0.3;
        s.amountOfPreampTubes = numTubes;
        // Different tables and settings in every stage; the third has no feedback.
        s.preampTubes = { tube (334.0, 2700.0, 2.2, 100000.0, 86.0, 3),
                          tube (320.0, 820.0, 3.3, 120000.0, 70.0, 7),
                          tube (348.0, 900.0, 1.2, 150000.0, 0.0, 10),
                          tube (340.0, 1500.0, 1.5, 100000.0, 90.0, 13) };
        s.powerTube = tube (450.0, 250.0, 20.0, 3000.0, 200.0, 14);
        return s;
    }

    void prepare (TubeAmp& amp, const TubeAmpSettings& settings)
    {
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
        const auto swell = 1.0 + 40.0 * std::pow (std::sin (0.0007 * i), 8.0);
        return swell * (0.5 * std::sin (0.021 * i) + 0.3 * std::sin (0.17 * i + 1.0));
    }

    double chainSample (TubeAmp& amp, double x)
    {
        const auto q = amp.master * amp.preamp.processSample (x);
        const auto p = amp.boostPresence (q);
        const auto a = amp.powerStageA.processSample (p - 27.01);
        const auto b = amp.powerStageB.processSample (-p - 27.0);
        return (a - b) / 468.0;
    }

    void expectSameFilter (const OnePoleFilter& a, const OnePoleFilter& b, const std::string& name)
    {
        EXPECT_EQ (a.x1, b.x1) << name;
        EXPECT_EQ (a.x2, b.x2) << name;
        EXPECT_EQ (a.y1, b.y1) << name;
        EXPECT_EQ (a.y2, b.y2) << name;
    }

    void expectSameStage (const TubeStage& a, const TubeStage& b, const std::string& name)
    {
        EXPECT_EQ (a.state, b.state) << name;
        expectSameFilter (a.inputLowPass, b.inputLowPass, name + " input");
        expectSameFilter (a.feedbackLowPass, b.feedbackLowPass, name + " feedback");
        expectSameFilter (a.outputHighPass, b.outputHighPass, name + " output");
    }

    void expectSameInputFilter (InputFilter& a, InputFilter& b)
    {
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
    const auto [inputType, numTubes, blockSize, highPassOff] = GetParam();
    const auto settings = settingsFor (inputType, numTubes);

    TubeAmp blocks, reference;
    prepare (blocks, settings);
    prepare (reference, settings);

    if (highPassOff)
        for (auto* amp : { &blocks, &reference })
            amp->preamp.stages[1].setOutputHighPass (0.0);

    int position = 0;

    for (int block = 0; block < 6; ++block)
    {
        std::vector<double> data ((size_t) blockSize);

        for (auto& v : data)
            v = input (position++);

        auto expected = data;

        for (auto& v : expected)
            v = chainSample (reference, v);

        blocks.processOversampled (data.data(), blockSize);

        for (size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ (data[i], expected[i]) << "block " << block << ", sample " << i;
    }

    for (size_t k = 0; k < 4; ++k)
        expectSameStage (blocks.preamp.stages[k], reference.preamp.stages[k], "stage " + std::to_string (k));

    expectSameStage (blocks.powerStageA, reference.powerStageA, "power A");
    expectSameStage (blocks.powerStageB, reference.powerStageB, "power B");
    expectSameFilter (blocks.presenceHighPass, reference.presenceHighPass, "presence");
    expectSameInputFilter (blocks.preamp.getInputFilter(), reference.preamp.getInputFilter());
}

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
