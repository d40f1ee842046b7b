/*
 * Checks a single tube stage. The plate value is a table lookup of the filtered grid input less
 * vk0, shifted by rp / rk × vk0 − vPlus. The tests also cover cathode feedback, the output
 * high-pass and which filters a change of rate or table redesigns. applyTubeSetting is checked for
 * replacing bad divisors and for keeping the table. Stages are built with preparedStage, which
 * fixes table 0, a rate and an 86 Hz feedback low-pass.
 */
#include "engine/tube/TubeStage.h"
#include "engine/tube/TubeTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // setTubeType comes before setSampleRate so the input low-pass is designed with the table's
    // cutoff at the final rate.
    TubeStage preparedStage (int rate = 192000)
    {
        TubeStage s;
        s.setTubeType (0);
        s.setSampleRate (rate);
        s.setFeedbackLowPass (86.0);
        return s;
    }

    /** Output settled for a constant input. */
    double settle (TubeStage& s, double input, int samples = 192000)
    {
        // Returns only the last output, so enough samples must pass for the filters to settle; the
        // default is 1 s at 192000.
        double y = 0.0;

        for (int i = 0; i < samples; ++i)
            y = s.processSample (input);

        return y;
    }
}

TEST (TubeStage, OutputIsThePlateValueShiftedByTheOperatingPoint)
{
    auto s = preparedStage();
    s.setFeedbackLowPass (0.0);
    s.setOutputHighPass (0.0);
    s.rk = 820.0;
    s.rp = 100000.0;
    s.vk0 = 1.2;
    s.vPlus = 334.0;

    // On the first sample from rest the input low-pass outputs b0 times its input.
    const auto u = s.inputLowPass.b0 * (0.3 + 1.0e-23);
    // The plate offset here is 100000 / 820 × 1.2 − 334 ≈ 146.34 − 334 ≈ −187.66, plus the table
    // value at the grid input less vk0.
    const auto expected = 100000.0 / 820.0 * 1.2 - 334.0 + TubeTable::lookup (0, u - 1.2);
    EXPECT_DOUBLE_EQ (s.processSample (0.3), expected);
    EXPECT_EQ (s.state, s.processSample (0.3));  // without the high-pass the output is the plate value

    // With the feedback off rk and rp still set the offset.
    auto other = preparedStage();
    other.setFeedbackLowPass (0.0);
    other.setOutputHighPass (0.0);
    other.rk = 1640.0;
    other.rp = 100000.0;
    other.vk0 = 1.2;
    other.vPlus = 334.0;
    // Doubling rk to 1640 halves the rp / rk × vk0 term from about 146.34 to 73.17, so the outputs
    // differ by about −73.17 even with feedback off.
    EXPECT_DOUBLE_EQ (other.processSample (0.3) - expected, 100000.0 / 1640.0 * 1.2 - 100000.0 / 820.0 * 1.2);
}

TEST (TubeStage, CathodeFeedbackWorksAgainstTheInput)
{
    // Compare the plate swing for a small input step with and without feedback.
    const auto swing = [] (bool feedback)
    {
        auto s = preparedStage();
        s.setOutputHighPass (0.0);
        s.setFeedbackLowPass (feedback ? 86.0 : 0.0);
        // Each run settles at 0 first, so the swing measures only the response to the 0.1 step.
        const auto before = settle (s, 0.0);
        return settle (s, 0.1) - before;
    };

    const auto open = swing (false);
    const auto closed = swing (true);
    EXPECT_LT (open, 0.0);     // the tables fall: a rising grid lowers the plate
    EXPECT_LT (closed, 0.0);
    // Feedback must cut the swing to under 90 % of the open-loop swing.
    EXPECT_LT (std::abs (closed), 0.9 * std::abs (open));
}

TEST (TubeStage, SilenceSettlesAtZeroBehindTheHighPass)
{
    auto s = preparedStage (48000);
    // 48000 Hz with a 5 Hz high-pass, settled over 96000 samples, that is 2 s.
    s.setOutputHighPass (5.0);
    EXPECT_NEAR (settle (s, 0.0, 96000), 0.0, 1.0e-9);
    EXPECT_NE (s.state, 0.0);  // the plate itself sits at its operating point
}

TEST (TubeStage, SetSampleRateRecomputesInputAndOutputFiltersOnly)
{
    auto s = preparedStage (44100);
    s.inputLowPassHz = 4424.043;
    s.outputHighPassHz = 30;
    // Copied before the rate change so its coefficients can be compared after it.
    const auto feedbackBefore = s.feedbackLowPass;
    s.setSampleRate (96000);

    OnePoleFilter lp, hp;
    lp.makeLowPass (4424.043, 96000);
    hp.makeHighPass (30.0, 96000);
    EXPECT_EQ (s.inputLowPass.a1, lp.a1);
    EXPECT_EQ (s.outputHighPass.a1, hp.a1);
    // The feedback low-pass keeps the coefficients it got at 44100.
    EXPECT_EQ (s.feedbackLowPass.a1, feedbackBefore.a1);
    EXPECT_EQ (s.sampleRate, 96000);
}

TEST (TubeStage, OutputHighPassKeepsTheUnroundedCutoff)
{
    auto s = preparedStage (48000);
    s.setOutputHighPass (10.7);

    OnePoleFilter hp;
    hp.makeHighPass (10.7, 48000);
    // The stored cutoff is an integer, 10, while the filter itself is designed at 10.7 Hz.
    EXPECT_EQ (s.outputHighPassHz, 10);
    EXPECT_EQ (s.outputHighPass.a1, hp.a1);
    EXPECT_FALSE (s.outputHighPassOff);
}

TEST (TubeStage, ApplyTubeSettingGuardsTheDivisors)
{
    auto s = preparedStage (48000);
    // Table 7 brings its own input low-pass, which must survive the setting below.
    s.setTubeType (7);
    const auto inputCutoff = s.inputLowPassHz;

    TubeStageSettings setting;
    setting.rk = 0.0;
    setting.rp = -5.0;
    setting.vk0 = 1.7;
    setting.vPlus = 300.0;
    setting.lowPassFbk = 120.0;
    setting.tubeType = 3;
    s.applyTubeSetting (setting);

    // Zero and negative values for rk and rp are replaced by 1.0, so rp / rk never divides by
    // zero.
    EXPECT_EQ (s.rk, 1.0);
    EXPECT_EQ (s.rp, 1.0);
    EXPECT_EQ (s.vk0, 1.7);
    EXPECT_EQ (s.vPlus, 300.0);
    EXPECT_FALSE (s.feedbackOff);
    // The setting asks for table 3, but applyTubeSetting leaves the table and its input cutoff as
    // they were.
    EXPECT_EQ (s.tubeType, 7);                // the table stays
    EXPECT_EQ (s.inputLowPassHz, inputCutoff);

    setting.lowPassFbk = 0.0;
    const auto coefficients = s.feedbackLowPass;
    s.applyTubeSetting (setting);
    EXPECT_TRUE (s.feedbackOff);
    // lowPassFbk 0 only switches feedback off and leaves the coefficients as they were.
    EXPECT_EQ (s.feedbackLowPass.a1, coefficients.a1);
}

TEST (TubeStage, TubeTypeBringsItsInputLowPass)
{
    auto s = preparedStage (192000);
    s.setTubeType (9);

    OnePoleFilter lp;
    lp.makeLowPass (TubeTable::tables[9].inputLowPassHz, 192000);
    EXPECT_EQ (s.inputLowPassHz, static_cast<double> (TubeTable::tables[9].inputLowPassHz));
    EXPECT_EQ (s.inputLowPass.a1, lp.a1);
}
