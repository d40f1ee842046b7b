/*
 * Checks the Dsp filter code: the sixth-order Chebyshev type II low pass used as the quarter-band
 * anti-alias design, its analog prototype, the two cascade processing forms, and the low and high
 * shelves. Designs are compared with fixed stage coefficients and with response(), which takes an
 * angle in radians per sample. Processing is checked by running one signal through both forms,
 * across a redesign and through long silence.
 */
#include "engine/dsp/DspFilters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    double dB (double gain)    { return 20.0 * std::log10 (gain); }

    double gainAt (const Dsp::ChebyIILowPass<6, 1>& f, double normalisedFrequency)
    {
        // The frequency is a fraction of the sample rate, so 0.125 becomes pi/4 radians and 0.5 is
        // Nyquist.
        return std::abs (f.response (2.0 * Dsp::pi * normalisedFrequency));
    }

    // The anti-alias design of a 4x oversampler: stop band from the outer Nyquist frequency.
    Dsp::ChebyIILowPass<6, 1> quarterBandLowPass()
    {
        Dsp::ChebyIILowPass<6, 1> f;
        // Order 6, with the band edge at 0.125 of the oversampled rate; at 4x that is the original
        // Nyquist, since 1/4 of 1/2 is 1/8. The 9.0 is the stop-band attenuation in dB that the
        // response test checks, and 1.0 is passed as it stands.
        f.setup (6, 1.0, 0.125, 9.0);
        return f;
    }

    // A slow sine, a fast one above the band edge and a spike every 17 samples, so both pass band
    // and stop band are excited.
    std::vector<double> testSignal (int n)
    {
        std::vector<double> s;

        for (int i = 0; i < n; ++i)
            s.push_back (std::sin (0.05 * i) + 0.3 * std::sin (1.3 * i) + (i % 17 == 0 ? 0.5 : 0.0));

        return s;
    }
}

TEST (ChebyshevLowPass, StagesMatchTheQuarterBandDesign)
{
    struct Expected { double s1, s2, b0, b1, b2; };
    // Only stage 0 carries the overall gain in b0 and b2; the other stages keep them at 1.
    const Expected expected[] = {
        { 1.351692, -0.901567, 0.279831, -0.273698, 0.279831 },
        { 0.890974, -0.635754, 1.0,      -1.378689, 1.0 },
        { -0.081874, -0.166196, 1.0,     0.876807,  1.0 },
    };

    const auto f = quarterBandLowPass();
    // Six poles pair into three second-order stages.
    ASSERT_EQ (f.getNumStages(), 3);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto& s = f.getStage (i);
        const auto& e = expected[i];
        EXPECT_NEAR (s.s1, e.s1, 5.0e-7);
        EXPECT_NEAR (s.s2, e.s2, 5.0e-7);
        EXPECT_NEAR (s.b0, e.b0, 5.0e-7);
        EXPECT_NEAR (s.b1, e.b1, 5.0e-7);
        EXPECT_NEAR (s.b2, e.b2, 5.0e-7);
    }
}

TEST (ChebyshevLowPass, ResponseHasUnityDcAndStopBandFromTheCutoff)
{
    const auto f = quarterBandLowPass();

    EXPECT_NEAR (gainAt (f, 0.0), 1.0, 1.0e-12);
    // For this filter type the gain at the band edge equals the stop-band level, here -9 dB, while
    // 0.1 still lies in the pass band.
    EXPECT_NEAR (dB (gainAt (f, 0.125)), -9.00, 0.005);
    EXPECT_NEAR (dB (gainAt (f, 0.1)), -0.02, 0.005);

    // Stop band: at least the design attenuation everywhere past the cutoff.
    for (double nf = 0.125; nf <= 0.5; nf += 0.001)
        EXPECT_LE (dB (gainAt (f, nf)), -9.0 + 1.0e-9) << nf;
}

TEST (ChebyshevLowPass, ZerosLieOnTheUnitCircle)
{
    // Unnormalised stages hold b0 = b2 = 1; normalisation scales only stage 0.
    const auto f = quarterBandLowPass();
    // Equal b0 and b2 make the product of a stage's zeros b2/b0 = 1, which puts a
    // complex-conjugate pair on the unit circle.
    EXPECT_DOUBLE_EQ (f.getStage (0).b0, f.getStage (0).b2);

    for (int i = 1; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ (f.getStage (i).b0, 1.0);
        EXPECT_EQ (f.getStage (i).b2, 1.0);
    }
}

TEST (ChebyshevPrototype, SixthOrderZeros)
{
    Dsp::Layout<6> analog;
    // The analog prototype with six zeros and a 9 dB stop band, before any frequency mapping.
    Dsp::ChebyII::designPrototype (analog, 6, 9.0);

    ASSERT_EQ (analog.getNumZeros(), 6);
    std::vector<double> imag;

    for (int i = 0; i < 6; ++i)
    {
        // Zeros sit on the imaginary axis, and so give true notches.
        EXPECT_EQ (analog.getZero (i).real(), 0.0);
        imag.push_back (std::abs (analog.getZero (i).imag()));
    }

    // Conjugate zeros give each magnitude twice, so sorting allows a comparison that does not
    // depend on order.
    std::sort (imag.begin(), imag.end());
    const double expected[] = { 1.0353, 1.0353, 1.4142, 1.4142, 3.8637, 3.8637 };

    for (size_t i = 0; i < imag.size(); ++i)
        EXPECT_NEAR (imag[i], expected[i], 5.0e-5);

    // All poles in the left half plane: the prototype is stable.
    for (int i = 0; i < analog.getNumPoles(); ++i)
        EXPECT_LT (analog.getPole (i).real(), 0.0);
}

TEST (ChebyshevLowPass, RedesignKeepsTheHistory)
{
    // A redesign with the same parameters must not disturb a running filter.
    auto continuous = quarterBandLowPass();
    auto redesigned = quarterBandLowPass();
    auto a = testSignal (200), b = a;

    Dsp::processCascadeBlock (continuous, 100, a.data());
    Dsp::processCascadeBlock (redesigned, 100, b.data());
    // A redesign mid-stream with identical parameters must leave coefficients and state untouched,
    // otherwise the bit-exact comparison below fails.
    redesigned.setup (6, 1.0, 0.125, 9.0);
    Dsp::processCascadeBlock (continuous, 100, a.data() + 100);
    Dsp::processCascadeBlock (redesigned, 100, b.data() + 100);

    EXPECT_EQ (a, b);
}

TEST (CascadeForms, PassThroughAndOffsets)
{
    auto f = quarterBandLowPass();
    f.setIdentity();

    // Direct form I adds nothing.
    for (double x : { 0.0, 0.75, -1.0e-30 })
    {
        auto y = x;
        Dsp::processCascadeFrame (f, &y);
        EXPECT_EQ (y, x);
    }

    // Direct form II adds its offset once in each of the three stages.
    auto identity = quarterBandLowPass();
    identity.setIdentity();
    double silent = 0.0;
    Dsp::processCascadeBlock (identity, 1, &silent);
    // The parentheses follow the order of the three additions, so the exact comparison holds for
    // the rounded sum.
    EXPECT_EQ (silent, ((0.0 + 1.0e-25) + 1.0e-25) + 1.0e-25);

    double loud = 0.75;
    Dsp::processCascadeBlock (identity, 1, &loud);
    // 3e-25 is far below half an ulp of 0.75 (about 5.6e-17), so the offsets vanish in rounding.
    EXPECT_EQ (loud, 0.75);
}

TEST (CascadeForms, BothFormsComputeTheSameFilter)
{
    auto df1 = quarterBandLowPass();
    auto df2 = quarterBandLowPass();
    auto a = testSignal (500), b = a;

    for (auto& v : a)
        Dsp::processCascadeFrame (df1, &v);

    Dsp::processCascadeBlock (df2, static_cast<int> (b.size()), b.data());

    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 1.0e-12) << i;
}

TEST (CascadeForms, DirectFormTwoStaysOutOfTheDenormalRange)
{
    auto f = quarterBandLowPass();
    // 20000 zeros would let an undamped state decay into denormals; the offset keeps every stage's
    // v0 normal.
    std::vector<double> silence (20000, 0.0);
    Dsp::processCascadeBlock (f, static_cast<int> (silence.size()), silence.data());

    for (int i = 0; i < f.getNumStages(); ++i)
        EXPECT_TRUE (std::isnormal (f.getState (0, i).v0));

    // The output after the silence also stays normal, because of the offset.
    EXPECT_TRUE (std::isnormal (silence.back()));
}

TEST (Shelves, GainAtTheEndsOfTheBand)
{
    struct Case { bool low; double gainDb; };

    for (const auto c : { Case { true, -12.0 }, Case { true, 6.0 }, Case { false, 15.0 }, Case { false, -9.0 } })
    {
        SCOPED_TRACE (c.gainDb);
        Dsp::Cascade<1, 1> shelf;

        if (c.low)
            Dsp::setupLowShelf (shelf, 1000.0 / 48000.0, c.gainDb, 0.5);
        else
            Dsp::setupHighShelf (shelf, 1600.0 / 48000.0, c.gainDb, 0.707);

        // Angle 0 is DC and pi is Nyquist.
        const auto dc = dB (std::abs (shelf.response (0.0)));
        const auto nyquist = dB (std::abs (shelf.response (Dsp::pi)));
        // A low shelf reaches its gain at DC and a high shelf at Nyquist; the opposite end stays
        // within 0.1 dB of unity.
        EXPECT_NEAR (c.low ? dc : nyquist, c.gainDb, 1.0e-9);
        EXPECT_NEAR (c.low ? nyquist : dc, 0.0, 0.1);
    }
}
