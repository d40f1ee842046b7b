/*
 * Checks OnePoleFilter. poleFor gives exp(-2 pi f/rate) with the ratio formed in float, and
 * makeLowPass and makeHighPass derive b0, b1 and a1 from that pole. The filters settle to unity or
 * zero gain at DC, and processWithOffset keeps silence out of the denormal range.
 */
#include "engine/dsp/OnePoleFilter.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (OnePoleFilter, RatioIsFormedInSinglePrecision)
{
    // 1000 / 44100 rounds differently in float and double; the pole follows the float.
    const auto floatRatio = static_cast<double> (1000.0f / 44100.0f);
    const auto doubleRatio = 1000.0 / 44100.0;
    // Guards the premise: if the two ratios were equal, the test could not tell the precisions
    // apart.
    ASSERT_NE (floatRatio, doubleRatio);

    const auto expected = std::pow (2.718281828459045, -6.283185307179586 * floatRatio);
    EXPECT_EQ (OnePoleFilter::poleFor (1000.0, 44100.0), expected);
    EXPECT_NE (OnePoleFilter::poleFor (1000.0, 44100.0), std::exp (-2.0 * 3.141592653589793 * doubleRatio));
}

TEST (OnePoleFilter, LowAndHighPassCoefficients)
{
    const auto c = OnePoleFilter::poleFor (86.0, 192000.0);

    OnePoleFilter lp;
    lp.makeLowPass (86.0, 192000.0);
    // DC gain (1 - c)/(1 - c) = 1.
    EXPECT_EQ (lp.b0, 1.0 - c);
    EXPECT_EQ (lp.b1, 0.0);
    EXPECT_EQ (lp.a1, c);

    OnePoleFilter hp;
    hp.makeHighPass (86.0, 192000.0);
    // b0 + b1 = 0 cancels DC, and (b0 - b1)/(1 + c) = 1 gives unity at Nyquist.
    EXPECT_EQ (hp.b0, (1.0 + c) / 2.0);
    EXPECT_EQ (hp.b1, -(1.0 + c) / 2.0);
    EXPECT_EQ (hp.a1, c);
}

TEST (OnePoleFilter, DcBehaviour)
{
    OnePoleFilter lp, hp;
    lp.makeLowPass (100.0, 48000.0);
    hp.makeHighPass (100.0, 48000.0);

    double low = 0.0, high = 0.0;

    // At 100 Hz and 48 kHz c is about 0.987; after 48000 steps c^n is about exp(-628), so only the
    // steady state remains.
    for (int i = 0; i < 48000; ++i)
    {
        low = lp.process (1.0);
        high = hp.process (1.0);
    }

    EXPECT_NEAR (low, 1.0, 1.0e-12);
    EXPECT_NEAR (high, 0.0, 1.0e-12);
}

TEST (OnePoleFilter, SilenceSettlesAtTheOffsetNeverDenormal)
{
    OnePoleFilter lp;
    lp.makeLowPass (20.0, 192000.0);
    lp.processWithOffset (1.0);

    double y = 1.0;

    for (int i = 0; i < 400000; ++i)
    {
        y = lp.processWithOffset (0.0);
        ASSERT_TRUE (std::isnormal (y));
    }

    // At 20 Hz and 192 kHz, 400000 steps decay the initial 1.0 by about exp(-261), leaving just
    // the 1e-23 offset.
    EXPECT_NEAR (y, 1.0e-23, 1.0e-23 * 1.0e-9);
    EXPECT_EQ (lp.x1, 1.0e-23);  // the history holds the offset input
}
