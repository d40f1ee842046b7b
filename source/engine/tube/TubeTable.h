#pragma once

/** Transfer curve of one triode: plate voltage over grid-cathode voltage,
    sampled at count points from min to beyond max at scale points per volt.

    The 16 curves are generated data (see TubeTableData.cpp). They come in
    pairs: the odd table of a pair adds grid-current limiting to the upper part
    of its even partner and pairs with a lower input low-pass.
*/
struct TubeTable
{
    static constexpr int numTables = 16;
    static constexpr int numEntries = 2001;

    float min;
    float max;
    float scale;            // entries per volt, stored rather than derived from min and max
    int count;
    float inputLowPassHz;   // grid low-pass that goes with this tube
    const float* values;

    /** The table with this index; an index outside 0..15 is clamped to that range. */
    static const TubeTable& get (int index) noexcept
    {
        return tables[index < 0 ? 0 : (index >= numTables ? numTables - 1 : index)];
    }

    /** The table as the lookup uses it, with its limits already widened to
        double: a sample loop makes it once instead of on every sample. */
    struct Curve
    {
        double min;
        double scale;
        double lastPosition;    // count - 1
        int last;
        const float* values;

        /** Plate voltage for a grid-cathode voltage, linearly interpolated. Below the
            first entry the line through the first two entries extends for one step,
            beyond that the end values hold. */
        double lookup (double voltage) const noexcept
        {
            const auto t = (voltage - min) * scale;

            if (! (t > -1.0))   // also catches NaN
                return values[0];

            if (t >= lastPosition)
                return values[last];

            const auto i = static_cast<int> (t);
            const auto frac = t - i;
            return values[i] * (1.0 - frac) + values[i + 1] * frac;
        }
    };

    Curve getCurve() const noexcept
    {
        return { static_cast<double> (min), static_cast<double> (scale), static_cast<double> (count - 1), count - 1, values };
    }

    static double lookup (int index, double voltage) noexcept    { return get (index).lookup (voltage); }
    double lookup (double voltage) const noexcept                { return getCurve().lookup (voltage); }

    static const TubeTable tables[numTables];
};
