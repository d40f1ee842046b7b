/*
 * Checks the tube tables and their lookup. Each table holds 2001 strictly falling plate values
 * over an input range min to max. Entry i sits at input min + i / scale. The tables come in
 * even/odd pairs that agree at low inputs and part where grid current starts. Lookup interpolates
 * linearly between entries, extends the line half a step below the first entry, clamps beyond that
 * and above the last, sends NaN to the first entry and clamps the table index.
 */
#include "engine/tube/TubeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Expected record values for one table; anchors are checked to within 5e-5.
    struct TableRow
    {
        float min, max, scale, inputLowPassHz;
        double anchors[5];  // plate volts at entries 0, 500, 1000, 1500, 2000
    };

    const TableRow rows[TubeTable::numTables] = {
        { -5.0f,  5.0f,  200.0f,   16264.863f, { 338.4968, 275.3536, 133.5960, 112.9967, 106.6543 } },
        { -5.0f,  5.0f,  200.0f,   4424.043f,  { 338.4968, 275.3536, 142.2762, 124.5850, 118.5292 } },
        { -5.0f,  5.0f,  200.0f,   31628.566f, { 238.0392, 156.5786, 77.8363,  67.8325,  64.7911 } },
        { -5.0f,  5.0f,  200.0f,   8602.970f,  { 238.0392, 156.5786, 82.1122,  73.4363,  70.5003 } },
        { -5.0f,  5.0f,  200.0f,   16367.229f, { 255.0799, 163.6823, 58.9009,  44.4164,  40.1211 } },
        { -5.0f,  5.0f,  200.0f,   4451.887f,  { 255.0799, 163.6823, 65.1095,  52.5003,  48.2470 } },
        { -5.0f,  5.0f,  200.0f,   23405.139f, { 339.7568, 290.2662, 159.9131, 141.3317, 135.5910 } },
        { -5.0f,  5.0f,  200.0f,   6366.198f,  { 339.7568, 290.2662, 167.7348, 151.7921, 146.3293 } },
        { -5.0f,  5.0f,  200.0f,   19343.090f, { 244.1066, 160.8428, 54.6335,  37.7652,  32.7249 } },
        { -5.0f,  5.0f,  200.0f,   5261.320f,  { 244.1066, 160.8428, 61.6309,  47.2597,  42.2801 } },
        { -5.0f,  5.0f,  200.0f,   20352.295f, { 339.8772, 294.7624, 160.4581, 141.2274, 135.2842 } },
        { -5.0f,  5.0f,  200.0f,   5535.824f,  { 339.8772, 294.7624, 168.5516, 152.0542, 146.4004 } },
        { -42.0f, 42.0f, 23.8095f, 19834.863f, { 380.2767, 275.5648, 150.0630, 146.5701, 146.0068 } },
        { -42.0f, 42.0f, 23.8095f, 5395.083f,  { 380.2767, 275.5648, 150.8194, 147.6147, 147.0545 } },
        { -42.0f, 42.0f, 23.8095f, 13223.242f, { 413.5527, 290.8911, 118.6272, 113.8959, 113.1372 } },
        { -42.0f, 42.0f, 23.8095f, 3596.722f,  { 413.5527, 290.8911, 119.6573, 115.3061, 114.5494 } },
    };

    // For a table with min −5 and scale 200, entry 700 lies at −5 + 700 / 200 = −1.5.
    double inputAt (const TubeTable& t, int entry)
    {
        return static_cast<double> (t.min) + entry / static_cast<double> (t.scale);
    }
}

TEST (TubeTables, RecordsAndAnchors)
{
    for (int k = 0; k < TubeTable::numTables; ++k)
    {
        SCOPED_TRACE (k);
        const auto& t = TubeTable::tables[k];
        const auto& row = rows[k];

        EXPECT_EQ (t.min, row.min);
        EXPECT_EQ (t.max, row.max);
        EXPECT_EQ (t.scale, row.scale);
        // 2001 entries, so entries 0 to 2000, and the anchors every 500 reach both ends.
        EXPECT_EQ (t.count, 2001);
        EXPECT_EQ (t.inputLowPassHz, row.inputLowPassHz);

        for (int a = 0; a < 5; ++a)
            EXPECT_NEAR (t.values[500 * a], row.anchors[a], 5.0e-5) << "entry " << 500 * a;
    }

    // Exact float comparison: the cutoff must be stored as this exact float value.
    EXPECT_EQ (TubeTable::tables[0].inputLowPassHz, 16264.86328125f);
    // Table 12's stored scale is a rounded value, not the exact float of 2000 / 84; the lookup
    // test near 42 V depends on that.
    EXPECT_NE (TubeTable::tables[12].scale, 2000.0f / 84.0f);
}

TEST (TubeTables, FallStrictly)
{
    for (int k = 0; k < TubeTable::numTables; ++k)
        for (int i = 1; i < TubeTable::numEntries; ++i)
            ASSERT_LT (TubeTable::tables[k].values[i], TubeTable::tables[k].values[i - 1]) << "table " << k << " entry " << i;
}

TEST (TubeTables, PairsShareTheLowerPartAndPartAboveIt)
{
    for (int pair = 0; pair < TubeTable::numTables / 2; ++pair)
    {
        SCOPED_TRACE (pair);
        const auto& even = TubeTable::tables[2 * pair];
        const auto& odd = TubeTable::tables[2 * pair + 1];

        int firstDifference = -1;

        for (int i = 0; i < TubeTable::numEntries; ++i)
        {
            const auto v = inputAt (even, i);

            // Inputs at or below −2.5 must agree exactly; those at or above −2.0 must have odd
            // above even; the band between is left free.
            if (v <= -2.5)
            {
                EXPECT_EQ (even.values[i], odd.values[i]) << "entry " << i;
            }
            else if (v >= -2.0)
            {
                EXPECT_GT (odd.values[i], even.values[i]) << "entry " << i;  // grid current holds the odd one back
            }

            if (firstDifference < 0 && even.values[i] != odd.values[i])
                firstDifference = i;
        }

        // The tables part in the region where grid current starts.
        EXPECT_GE (inputAt (even, firstDifference), -2.8);
        EXPECT_LE (inputAt (even, firstDifference), -2.0);

        // The even tube goes with the higher input low-pass, by 125 / 34 to a few float steps.
        EXPECT_NEAR (static_cast<double> (even.inputLowPassHz) / static_cast<double> (odd.inputLowPassHz),
                     125.0 / 34.0, 125.0 / 34.0 * 4.0e-7);
    }
}

TEST (TubeTableLookup, InterpolatesBetweenEntries)
{
    const auto& t = TubeTable::tables[3];
    // Table 3 has a step of 1 / 200, so this is a quarter step past entry 700, at −1.5 + 0.00125.
    const auto mid = inputAt (t, 700) + 0.25 / 200.0;
    EXPECT_NEAR (TubeTable::lookup (3, mid), 0.75 * t.values[700] + 0.25 * t.values[701], 1.0e-9);
    // Exactly on an entry the lookup returns the stored float with no interpolation error.
    EXPECT_EQ (TubeTable::lookup (3, inputAt (t, 1234)), static_cast<double> (t.values[1234]));
}

TEST (TubeTableLookup, BelowTheFirstEntry)
{
    // Within one step below min the line through the first two entries continues ...
    EXPECT_NEAR (TubeTable::lookup (0, -5.0025), 338.5054, 5.0e-5);
    EXPECT_NEAR (TubeTable::tables[0].values[1], 338.4796, 5.0e-5);

    // ... and from one full step below it the first entry holds.
    const auto first = static_cast<double> (TubeTable::tables[0].values[0]);
    // −5.0051 is just over one full step below min, so the result clamps to entry 0.
    EXPECT_EQ (TubeTable::lookup (0, -5.0051), first);
    EXPECT_EQ (TubeTable::lookup (0, -1.0e6), first);
    EXPECT_EQ (TubeTable::lookup (0, -std::numeric_limits<double>::infinity()), first);
    // NaN falls to the first entry, the same as any input below the range.
    EXPECT_EQ (TubeTable::lookup (0, std::numeric_limits<double>::quiet_NaN()), first);
}

TEST (TubeTableLookup, AtAndAboveTheLastEntry)
{
    const auto& t = TubeTable::tables[5];
    const auto last = static_cast<double> (t.values[2000]);
    // 5.0 is table 5's max; the lookup returns the last entry exactly there and above it.
    EXPECT_EQ (TubeTable::lookup (5, 5.0), last);
    EXPECT_EQ (TubeTable::lookup (5, 1.0e9), last);
    EXPECT_EQ (TubeTable::lookup (5, std::numeric_limits<double>::infinity()), last);

    // The power tables' stored scale puts 42 V just short of the last entry.
    for (int k = 12; k < 16; ++k)
    {
        const auto& p = TubeTable::tables[k];
        // With the stored scale, (42 − min) × scale comes out just under 2000, so 42 V
        // interpolates between entries 1999 and 2000.
        const auto pos = (42.0 - static_cast<double> (p.min)) * static_cast<double> (p.scale);
        ASSERT_LT (pos, 2000.0);
        const auto frac = pos - 1999.0;
        EXPECT_DOUBLE_EQ (TubeTable::lookup (k, 42.0), p.values[1999] * (1.0 - frac) + p.values[2000] * frac);
        EXPECT_NE (TubeTable::lookup (k, 42.0), static_cast<double> (p.values[2000]));
    }
}

TEST (TubeTableLookup, IndexOutsideTheTablesIsClamped)
{
    // get clamps the index to 0..15; lookup does the same, so 99 reads table 15.
    EXPECT_EQ (&TubeTable::get (-1), &TubeTable::tables[0]);
    EXPECT_EQ (&TubeTable::get (16), &TubeTable::tables[15]);
    EXPECT_EQ (TubeTable::lookup (99, 0.0), TubeTable::lookup (15, 0.0));
}
