/*
 * Checks that TubeStageLanes and BiquadLanes, run with 2 or 4 lanes, give bit for bit the output
 * and filter histories that each lane's own stage gives one sample at a time. The lanes are built
 * from pointers to kernels copied from those stages, process advances all lanes at once, and
 * storeInto writes the histories back to the kernels. Here storeInto runs after every sample so
 * each kernel can be compared with its stage. canRun is expected to refuse a set that mixes output
 * high-pass on and off.
 */
#include "engine/dsp/BiquadKernel.h"
#include "engine/tube/TubeStageLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Each lane must give bit for bit what its own stage gives, also in silence,
// where only the denormal offsets keep the histories apart from zero, for
// tiny and huge values and for values outside the tube tables.
namespace
{
    // Equal to the last bit (so +0 and -0 differ); any two NaNs count as the
    // same, since which operand's NaN an operation passes on is not arithmetic.
    bool sameBits (double a, double b)
    {
        // The NaN check comes first because memcmp of two NaNs with different payloads would
        // report a difference.
        return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    // The input runs 64 zeros, then 64 values cycling -1e-300, 0, 1e-300, then 400 sine samples
    // with a spike of 40 times scale every 50th. It ends with 64 zeros, a NaN, and a 1.0 to see
    // what follows the NaN, for 594 samples in all.
    std::vector<double> testInput (double scale)
    {
        std::vector<double> x (64, 0.0);                            // silence first

        for (int i = 0; i < 64; ++i)
            x.push_back (1.0e-300 * (i % 3 - 1));                   // next to nothing

        for (int i = 0; i < 400; ++i)
            x.push_back (scale * (0.8 * std::sin (0.05 * i) + (i % 50 == 0 ? 40.0 : 0.0)));

        x.insert (x.end(), 64, 0.0);
        x.push_back (std::numeric_limits<double>::quiet_NaN());
        x.push_back (1.0);
        return x;
    }

    // Lane k sees the input from a different place, as lanes do in the engine's loop.
    double inputOfLane (const std::vector<double>& x, size_t i, int lane)
    {
        // Lane k reads 37k samples ahead, wrapping around, and odd lanes are negated; for example,
        // lane 1 at i = 0 reads -x[37].
        return (lane % 2 == 0 ? 1.0 : -1.0) * x[(i + 37 * (size_t) lane) % x.size()];
    }

    // A feedbackHz of 0 is used below for a stage without feedback; rk and vk0 are set after the
    // filters.
    TubeStage stageWith (int tubeType, double feedbackHz, double rk, double vk0)
    {
        TubeStage s;
        s.setTubeType (tubeType);
        s.setSampleRate (192000);
        s.setFeedbackLowPass (feedbackHz);
        s.setOutputHighPass (30.0);
        s.rk = rk;
        s.vk0 = vk0;
        return s;
    }

    // Compares the stage state and both one-pole histories, x1 and y1, of all three filters.
    bool sameHistories (const TubeStage::Kernel& k, const TubeStage& s)
    {
        return sameBits (k.state, s.state)
            && sameBits (k.inputLowPass.x1, s.inputLowPass.x1) && sameBits (k.inputLowPass.y1, s.inputLowPass.y1)
            && sameBits (k.feedbackLowPass.x1, s.feedbackLowPass.x1) && sameBits (k.feedbackLowPass.y1, s.feedbackLowPass.y1)
            && sameBits (k.outputHighPass.x1, s.outputHighPass.x1) && sameBits (k.outputHighPass.y1, s.outputHighPass.y1);
    }

    template <int NumLanes>
    void expectLanesAreTheirStages()
    {
        // Different tables (some with the wider input range), some without feedback.
        const TubeStage settings[] = { stageWith (3, 86.0, 820.0, 1.2), stageWith (13, 0.0, 2700.0, 2.2),
                                       stageWith (0, 60.0, 1500.0, 1.5), stageWith (14, 338.0, 1.0, 0.0) };

        // NumLanes 2 takes only the first two settings.
        std::vector<TubeStage> singles (settings, settings + NumLanes);
        // The kernels are built from the singles, so each lane starts from its stage's exact
        // state.
        std::vector<TubeStage::Kernel> kernels (singles.begin(), singles.end());
        typename TubeStageLanes<NumLanes>::Kernels pointers;

        for (int k = 0; k < NumLanes; ++k)
            pointers[(size_t) k] = &kernels[(size_t) k];

        TubeStageLanes<NumLanes> lanes (pointers);
        const auto x = testInput (2.0);

        for (size_t i = 0; i < x.size(); ++i)
        {
            typename TubeStageLanes<NumLanes>::Doubles values;

            for (int k = 0; k < NumLanes; ++k)
                values[k] = inputOfLane (x, i, k);

            lanes.process (values);
            // Written back after every sample, so the histories can be checked each time.
            lanes.storeInto (pointers);

            for (int k = 0; k < NumLanes; ++k)
            {
                auto& single = singles[(size_t) k];
                // The single stage is fed the same lane input after the lanes have run, so both
                // see identical sequences.
                ASSERT_TRUE (sameBits (values[k], single.processSample (inputOfLane (x, i, k)))) << "lane " << k << ", " << i;
                ASSERT_TRUE (sameHistories (kernels[(size_t) k], single)) << "lane " << k << ", " << i;
            }
        }
    }

    template <int NumLanes>
    void expectLanesAreTheirCascadeStages()
    {
        // The anti-alias design: three stages with very different coefficients.
        Dsp::ChebyIILowPass<6, 1> design;
        design.setup (6, 1.0, 0.125, 9.0);

        std::vector<Dsp::Cascade<1, 1>> singles ((size_t) NumLanes);
        std::vector<Dsp::BiquadKernel> kernels;

        for (int k = 0; k < NumLanes; ++k)
        {
            // Lane k takes design stage k modulo 3, so with four lanes, lane 3 repeats stage 0
            // with its own history.
            const auto& s = design.getStage (k % 3);
            singles[(size_t) k].setStageCoefficients (0, s.s1, s.s2, s.b0, s.b1, s.b2);
            kernels.emplace_back (singles[(size_t) k].getStage (0), singles[(size_t) k].getState (0, 0));
        }

        typename Dsp::BiquadLanes<NumLanes>::Kernels pointers;

        for (int k = 0; k < NumLanes; ++k)
            pointers[(size_t) k] = &kernels[(size_t) k];

        Dsp::BiquadLanes<NumLanes> lanes (pointers);
        const auto x = testInput (0.5);

        for (size_t i = 0; i < x.size(); ++i)
        {
            typename Dsp::BiquadLanes<NumLanes>::Doubles values;

            for (int k = 0; k < NumLanes; ++k)
                values[k] = inputOfLane (x, i, k);

            lanes.process (values);
            lanes.storeInto (pointers);

            for (int k = 0; k < NumLanes; ++k)
            {
                auto expected = inputOfLane (x, i, k);
                auto& single = singles[(size_t) k];
                // Runs the one-sample cascade in place, which turns expected into the reference
                // output.
                Dsp::processCascadeBlock (single, 1, &expected);
                ASSERT_TRUE (sameBits (values[k], expected)) << "lane " << k << ", " << i;
                ASSERT_TRUE (sameBits (kernels[(size_t) k].state.v0, single.getState (0, 0).v0)) << "lane " << k << ", " << i;
                ASSERT_TRUE (sameBits (kernels[(size_t) k].state.v1, single.getState (0, 0).v1)) << "lane " << k << ", " << i;
            }
        }
    }
}

TEST (TubeStageLanes, EachLaneIsItsStage)
{
    expectLanesAreTheirStages<2>();
    expectLanesAreTheirStages<4>();
}

TEST (TubeStageLanes, StagesWithTheOutputHighPassOffCannotShareLanes)
{
    auto off = stageWith (0, 86.0, 820.0, 1.2);
    off.setOutputHighPass (0.0);
    const auto on = stageWith (0, 86.0, 820.0, 1.2);

    TubeStage::Kernel offKernel (off), onKernel (on);
    // A kernel with the output high-pass on cannot share lanes with one that has it off. The same
    // kernel twice is accepted.
    EXPECT_FALSE (TubeStageLanes<2>::canRun ({ &onKernel, &offKernel }));
    EXPECT_TRUE (TubeStageLanes<2>::canRun ({ &onKernel, &onKernel }));
}

TEST (BiquadLanes, EachLaneIsItsCascadeStage)
{
    expectLanesAreTheirCascadeStages<2>();
    expectLanesAreTheirCascadeStages<4>();
}
