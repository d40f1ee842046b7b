#include "engine/dsp/BiquadKernel.h"
#include "engine/tube/TubeStagePair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Each lane of a pair must give bit for bit what its own stage gives, also in
// silence, where only the denormal offsets keep the histories apart from zero,
// for tiny and huge values and for values outside the tube tables.
namespace
{
    // Equal to the last bit (so +0 and -0 differ); any two NaNs count as the
    // same, since which operand's NaN an operation passes on is not arithmetic.
    bool sameBits (double a, double b)
    {
        return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (double)) == 0;
    }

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
}

TEST (TubeStagePair, EachLaneIsItsStage)
{
    // Different tables (one with the wider input range), one lane without feedback.
    const auto first = stageWith (3, 86.0, 820.0, 1.2);
    const auto second = stageWith (13, 0.0, 2700.0, 2.2);

    auto singleA = first, singleB = second;
    TubeStage::Kernel kernelA (first), kernelB (second);
    TubeStagePair pair (kernelA, kernelB);

    const auto x = testInput (2.0);

    const auto sameHistories = [] (const TubeStage::Kernel& k, const TubeStage& s)
    {
        return sameBits (k.state, s.state)
            && sameBits (k.inputLowPass.x1, s.inputLowPass.x1) && sameBits (k.inputLowPass.y1, s.inputLowPass.y1)
            && sameBits (k.feedbackLowPass.x1, s.feedbackLowPass.x1) && sameBits (k.feedbackLowPass.y1, s.feedbackLowPass.y1)
            && sameBits (k.outputHighPass.x1, s.outputHighPass.x1) && sameBits (k.outputHighPass.y1, s.outputHighPass.y1);
    };

    for (size_t i = 0; i < x.size(); ++i)
    {
        // The lanes work on different samples, as in the engine's loop.
        const auto y = pair.process (TubeStagePair::Lanes { x[i], -x[x.size() - 1 - i] });
        ASSERT_TRUE (sameBits (y[0], singleA.processSample (x[i]))) << i;
        ASSERT_TRUE (sameBits (y[1], singleB.processSample (-x[x.size() - 1 - i]))) << i;

        pair.storeInto (kernelA, kernelB);
        ASSERT_TRUE (sameHistories (kernelA, singleA)) << i;
        ASSERT_TRUE (sameHistories (kernelB, singleB)) << i;
    }
}

TEST (TubeStagePair, StagesWithTheOutputHighPassOffAreNotPaired)
{
    auto off = stageWith (0, 86.0, 820.0, 1.2);
    off.setOutputHighPass (0.0);
    const auto on = stageWith (0, 86.0, 820.0, 1.2);

    EXPECT_FALSE (TubeStagePair::canPair (TubeStage::Kernel (off), TubeStage::Kernel (on)));
    EXPECT_TRUE (TubeStagePair::canPair (TubeStage::Kernel (on), TubeStage::Kernel (on)));
}

TEST (BiquadPair, EachLaneIsItsCascadeStage)
{
    // The anti-alias design: three stages with very different coefficients.
    Dsp::ChebyIILowPass<6, 1> reference;
    reference.setup (6, 1.0, 0.125, 9.0);

    Dsp::Cascade<1, 1> first, second;
    first.setStageCoefficients (0, reference.getStage (0).s1, reference.getStage (0).s2, reference.getStage (0).b0,
                                reference.getStage (0).b1, reference.getStage (0).b2);
    second.setStageCoefficients (0, reference.getStage (2).s1, reference.getStage (2).s2, reference.getStage (2).b0,
                                 reference.getStage (2).b1, reference.getStage (2).b2);

    Dsp::BiquadKernel kernelA (first.getStage (0), first.getState (0, 0));
    Dsp::BiquadKernel kernelB (second.getStage (0), second.getState (0, 0));
    Dsp::BiquadPair pair (kernelA, kernelB);

    const auto x = testInput (0.5);

    const auto sameHistory = [] (const Dsp::BiquadKernel& k, Dsp::Cascade<1, 1>& c)
    {
        return sameBits (k.state.v0, c.getState (0, 0).v0) && sameBits (k.state.v1, c.getState (0, 0).v1);
    };

    for (size_t i = 0; i < x.size(); ++i)
    {
        auto a = x[i], b = x[x.size() - 1 - i];
        const auto y = pair.process (Dsp::DoubleLanes { a, b });
        Dsp::processCascadeBlock (first, 1, &a);
        Dsp::processCascadeBlock (second, 1, &b);
        ASSERT_TRUE (sameBits (y[0], a)) << i;
        ASSERT_TRUE (sameBits (y[1], b)) << i;

        pair.storeInto (kernelA, kernelB);
        ASSERT_TRUE (sameHistory (kernelA, first)) << i;
        ASSERT_TRUE (sameHistory (kernelB, second)) << i;
    }
}
