/*
 * Checks the input filters' derived frequency and gain against a table of drive values. It also
 * checks that the two shelves cut a constant input by their gain in dB while leaving Nyquist at
 * unity, that Fender at zero drive outputs zero, and that the guitar kit blocks DC using a plain
 * one-pole high-pass.
 */
#include "engine/tube/InputFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Sets sampleRate before setValue, so the value is applied at that rate; the default is
    // 192000.
    template <typename Filter>
    Filter filterAt (double x, int rate = 192000)
    {
        Filter f;
        f.sampleRate = rate;
        f.setValue (x);
        return f;
    }

    /** Output after a long constant input. */
    double settle (InputFilter& f, double input)
    {
        // 192000 constant samples, one second at the default rate, leave the last output as the
        // filter's DC gain.
        double y = 0.0;

        for (int i = 0; i < 192000; ++i)
        {
            y = input;
            f.processSample (y);
        }

        return y;
    }
}

TEST (InputFilters, TellingValues)
{
    struct Row
    {
        double x, guitarKitHz, fenderGain, marshallHz, marshallDb, mesaHz, mesaDb;
    };

    // The Fender gain is x squared, for example 0.25 gives 0.0625. The guitar kit falls from 4000
    // Hz at 0 to 600 Hz at 1.
    const Row rows[] = {
        { 0.0,  4000.0, 0.0,    15000.000, -63.0000, 5000.001,  -60.0001 },
        { 0.25, 2512.5, 0.0625, 2452.079,  -27.3604, 639.980,   -24.1695 },
        { 0.5,  1450.0, 0.25,   1069.635,  -14.6245, 436.564,   -11.9385 },
        { 0.75, 812.5,  0.5625, 902.424,   -7.7597,  439.043,   -4.9925 },
        { 1.0,  600.0,  1.0,    899.981,   -3.2529,  19999.996, -0.0003 },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.x);
        EXPECT_DOUBLE_EQ (filterAt<InputFilterGuitarKit> (r.x).frequency, r.guitarKitHz);
        EXPECT_DOUBLE_EQ (filterAt<InputFilterFender> (r.x).value, r.fenderGain);

        const auto marshall = filterAt<InputFilterMarshall> (r.x);
        EXPECT_NEAR (marshall.frequency, r.marshallHz, 5.0e-4);
        EXPECT_NEAR (marshall.value, r.marshallDb, 5.0e-5);

        const auto mesa = filterAt<InputFilterMesa> (r.x);
        EXPECT_NEAR (mesa.frequency, r.mesaHz, 5.0e-4);
        EXPECT_NEAR (mesa.value, r.mesaDb, 5.0e-5);
    }
}

TEST (InputFilters, ShelvesCutTheLowsByTheirGain)
{
    struct Case { double x; bool mesa; };

    for (const auto c : { Case { 0.0, false }, Case { 0.5, false }, Case { 0.0, true }, Case { 0.5, true } })
    {
        SCOPED_TRACE (c.x);
        auto marshall = filterAt<InputFilterMarshall> (c.x);
        auto mesa = filterAt<InputFilterMesa> (c.x);
        InputFilterShelf& f = c.mesa ? static_cast<InputFilterShelf&> (mesa) : marshall;

        // The settled DC output, in dB, must equal the shelf's value.
        EXPECT_NEAR (20.0 * std::log10 (settle (f, 1.0)), f.value, 1.0e-3);
        // π radians per sample is Nyquist, where the shelf's magnitude must stay 1.
        EXPECT_NEAR (std::abs (f.shelf.response (3.141592653589793)), 1.0, 1.0e-9);  // highs untouched
    }
}

TEST (InputFilters, FenderAtZeroDriveIsSilent)
{
    auto f = filterAt<InputFilterFender> (0.0);
    double s = 0.8;
    // At x = 0 the table's Fender gain is 0, so 0.8 must come out as exactly 0.
    f.processSample (s);
    EXPECT_EQ (s, 0.0);
}

TEST (InputFilters, GuitarKitBlocksDc)
{
    auto f = filterAt<InputFilterGuitarKit> (0.5);
    EXPECT_NEAR (settle (f, 1.0), 0.0, 1.0e-9);

    OnePoleFilter hp;
    // 1450 Hz is the guitar kit frequency at x = 0.5 in the table.
    hp.makeHighPass (1450.0, 192000);
    EXPECT_EQ (f.highPass.a1, hp.a1);
}
