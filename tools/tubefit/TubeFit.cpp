/*  vantor_tubefit: fits the triode model of TriodeModel.h to the target points
    of the 16 tube transfer tables and writes the tables as a C++ source.

    Usage: vantor_tubefit <output.cpp>

    The tables come in pairs (0/1, 2/3, ...) that share one triode: the odd
    table's grid sits behind a larger source resistance than the even one's
    (its input low-pass is lower by the same ratio), so grid current limits
    it harder above the onset, while below the onset both tables are equal.
    Per pair the tool fits ten model parameters plus the resistance ratio to
    the pair's target points, then removes what little residual is left with
    a smooth correction (shared below the onset) so the tables pass through
    the target points to single precision. A fit report goes to stdout.

    Deterministic: the same build writes the same file byte for byte.
*/

#include "LevenbergMarquardt.h"
#include "TriodeModel.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace tubefit
{
namespace
{
    constexpr int numTables = 16;
    constexpr int numEntries = 2001;
    constexpr double gridOnsetVolts = -2.5;

    struct TableRecord
    {
        float min, max, scale;
        float inputLowPassHz;
        std::array<double, 5> targets;   // plate volts at entries 0, 500, 1000, 1500, 2000
    };

    constexpr std::array<int, 5> targetEntries { 0, 500, 1000, 1500, 2000 };

    const TableRecord records[numTables] = {
        { -5.0f,  5.0f,  200.0f,    16264.863f, { 338.4968, 275.3536, 133.5960, 112.9967, 106.6543 } },
        { -5.0f,  5.0f,  200.0f,    4424.043f,  { 338.4968, 275.3536, 142.2762, 124.5850, 118.5292 } },
        { -5.0f,  5.0f,  200.0f,    31628.566f, { 238.0392, 156.5786, 77.8363,  67.8325,  64.7911 } },
        { -5.0f,  5.0f,  200.0f,    8602.970f,  { 238.0392, 156.5786, 82.1122,  73.4363,  70.5003 } },
        { -5.0f,  5.0f,  200.0f,    16367.229f, { 255.0799, 163.6823, 58.9009,  44.4164,  40.1211 } },
        { -5.0f,  5.0f,  200.0f,    4451.887f,  { 255.0799, 163.6823, 65.1095,  52.5003,  48.2470 } },
        { -5.0f,  5.0f,  200.0f,    23405.139f, { 339.7568, 290.2662, 159.9131, 141.3317, 135.5910 } },
        { -5.0f,  5.0f,  200.0f,    6366.198f,  { 339.7568, 290.2662, 167.7348, 151.7921, 146.3293 } },
        { -5.0f,  5.0f,  200.0f,    19343.090f, { 244.1066, 160.8428, 54.6335,  37.7652,  32.7249 } },
        { -5.0f,  5.0f,  200.0f,    5261.320f,  { 244.1066, 160.8428, 61.6309,  47.2597,  42.2801 } },
        { -5.0f,  5.0f,  200.0f,    20352.295f, { 339.8772, 294.7624, 160.4581, 141.2274, 135.2842 } },
        { -5.0f,  5.0f,  200.0f,    5535.824f,  { 339.8772, 294.7624, 168.5516, 152.0542, 146.4004 } },
        { -42.0f, 42.0f, 23.8095f,  19834.863f, { 380.2767, 275.5648, 150.0630, 146.5701, 146.0068 } },
        { -42.0f, 42.0f, 23.8095f,  5395.083f,  { 380.2767, 275.5648, 150.8194, 147.6147, 147.0545 } },
        { -42.0f, 42.0f, 23.8095f,  13223.242f, { 413.5527, 290.8911, 118.6272, 113.8959, 113.1372 } },
        { -42.0f, 42.0f, 23.8095f,  3596.722f,  { 413.5527, 290.8911, 119.6573, 115.3061, 114.5494 } },
    };

    // The first pair is also pinned one entry in, where its cut-off slope shows.
    struct ExtraTarget
    {
        int pair, entry;
        double volts;
    };

    const ExtraTarget extraTargets[] = { { 0, 1, 338.4796 } };

    double inputAt (const TableRecord& record, int entry)
    {
        return static_cast<double> (record.min) + entry / static_cast<double> (record.scale);
    }

    //==============================================================================
    /** A fitted quantity, kept inside its range through a logistic map of an
        unbounded variable (log-spaced for quantities spanning decades). */
    struct Range
    {
        const char* name;
        double lo, hi;
        bool logarithmic;

        double toValue (double z) const
        {
            const auto s = 1.0 / (1.0 + std::exp (-z));
            return logarithmic ? std::exp (std::log (lo) + (std::log (hi) - std::log (lo)) * s)
                               : lo + (hi - lo) * s;
        }

        double toVariable (double value) const
        {
            const auto s = logarithmic ? (std::log (value) - std::log (lo)) / (std::log (hi) - std::log (lo))
                                       : (value - lo) / (hi - lo);
            return std::log (s / (1.0 - s));
        }
    };

    enum Parameter { supplyHeadroom, loadOverKg1, mu, kp, kvb, ex, gridContact, gridSoftness, gridExponent, rsTimesKg, rsRatio, numParameters };

    const Range ranges[numParameters] = {
        { "supply-v0",  1.0e-3, 500.0,  true },
        { "load/kg1",   1.0e-2, 1.0e5,  true },
        { "mu",         2.0,    200.0,  true },
        { "kp",         1.0,    5000.0, true },
        { "kvb",        1.0e-3, 1.0e5,  true },
        { "ex",         1.0,    3.0,    false },
        { "contact",    -2.0,   3.0,    false },
        { "vt",         0.05,   2.0,    true },
        { "xi",         1.0,    2.5,    false },
        { "rs*kg",      1.0e-3, 1.0e12, true },
        { "rs-ratio",   2.0,    6.0,    true },
    };

    TriodeParameters toTriode (const Vector& z, double firstTarget, bool odd)
    {
        const auto value = [&z] (Parameter p) { return ranges[p].toValue (z[static_cast<size_t> (p)]); };

        TriodeParameters t;
        t.supply = firstTarget + value (supplyHeadroom);
        t.loadOverKg1 = value (loadOverKg1);
        t.mu = value (mu);
        t.kp = value (kp);
        t.kvb = value (kvb);
        t.ex = value (ex);
        t.gridOnset = gridOnsetVolts;
        t.gridContact = value (gridContact);
        t.gridSoftness = value (gridSoftness);
        t.gridExponent = value (gridExponent);
        t.rsTimesKg = value (rsTimesKg) * (odd ? value (rsRatio) : 1.0);
        return t;
    }

    //==============================================================================
    struct Target
    {
        bool odd;
        int entry;
        double volts;
    };

    struct PairFit
    {
        Vector variables;
        TriodeParameters even, odd;
        std::vector<Target> targets;
        std::vector<double> residuals;  // model minus target, per target
    };

    std::vector<Target> targetsOfPair (int pair)
    {
        const auto& even = records[2 * pair];
        const auto& odd = records[2 * pair + 1];
        std::vector<Target> targets;

        for (size_t k = 0; k < targetEntries.size(); ++k)
            targets.push_back ({ false, targetEntries[k], even.targets[k] });

        for (const auto& extra : extraTargets)
            if (extra.pair == pair)
                targets.push_back ({ false, extra.entry, extra.volts });

        // Below the onset the odd table equals the even one; only its upper targets add information.
        for (size_t k = 0; k < targetEntries.size(); ++k)
            if (inputAt (odd, targetEntries[k]) > gridOnsetVolts)
                targets.push_back ({ true, targetEntries[k], odd.targets[k] });

        return targets;
    }

    PairFit fitPair (int pair)
    {
        const auto& record = records[2 * pair];
        const auto power = record.min < -10.0f;
        const auto targets = targetsOfPair (pair);
        const auto firstTarget = record.targets[0];

        const auto modelResiduals = [&] (const Vector& z)
        {
            const auto even = toTriode (z, firstTarget, false);
            const auto odd = toTriode (z, firstTarget, true);
            Vector r;

            for (const auto& t : targets)
                r.push_back (plateVoltage (t.odd ? odd : even, inputAt (record, t.entry)) - t.volts);

            return r;
        };

        // Starts around textbook values of small-signal and power triodes.
        const std::vector<double> muStarts = power ? std::vector<double> { 6.0, 10.0, 16.0 }
                                                   : std::vector<double> { 40.0, 70.0, 100.0 };
        PairFit best;
        double bestCost = HUGE_VAL;

        for (auto kvbStart : { 30.0, 1000.0 })
        {
            for (auto exStart : { 1.4, 2.0 })
            {
                for (auto muStart : muStarts)
                {
                    Vector prior (numParameters);
                    prior[supplyHeadroom] = ranges[supplyHeadroom].toVariable (30.0);
                    prior[loadOverKg1] = ranges[loadOverKg1].toVariable (power ? 5.0 : 50.0);
                    prior[mu] = ranges[mu].toVariable (muStart);
                    prior[kp] = ranges[kp].toVariable (power ? 60.0 : 400.0);
                    prior[kvb] = ranges[kvb].toVariable (kvbStart);
                    prior[ex] = ranges[ex].toVariable (exStart);
                    prior[gridContact] = ranges[gridContact].toVariable (0.8);
                    prior[gridSoftness] = ranges[gridSoftness].toVariable (0.2);
                    prior[gridExponent] = ranges[gridExponent].toVariable (1.5);
                    prior[rsTimesKg] = ranges[rsTimesKg].toVariable (power ? 1.0e5 : 2.0e3);
                    prior[rsRatio] = ranges[rsRatio].toVariable (125.0 / 34.0);

                    // First a fit held loosely to the start, to land among plausible
                    // values; then the nearest exact solution from there.
                    const auto regularised = [&] (const Vector& z)
                    {
                        auto r = modelResiduals (z);

                        for (size_t j = 0; j < z.size(); ++j)
                            r.push_back (1.0e-2 * (z[j] - prior[j]));

                        return r;
                    };

                    const auto loose = levenbergMarquardt (regularised, prior, 300);
                    const auto exact = minimumNormNewton (modelResiduals, loose.parameters, 200);

                    if (exact.sumOfSquares < bestCost)
                    {
                        bestCost = exact.sumOfSquares;
                        best.variables = exact.parameters;
                    }

                    if (bestCost < 1.0e-24)
                        break;
                }

                if (bestCost < 1.0e-24)
                    break;
            }

            if (bestCost < 1.0e-24)
                break;
        }

        best.even = toTriode (best.variables, firstTarget, false);
        best.odd = toTriode (best.variables, firstTarget, true);
        best.targets = targets;
        best.residuals = modelResiduals (best.variables);
        return best;
    }

    //==============================================================================
    /** Polynomial through the given points (x, y), evaluated in Newton form. */
    struct Interpolant
    {
        std::vector<double> xs, coefficients;

        static Interpolant through (const std::vector<double>& x, const std::vector<double>& y)
        {
            Interpolant p { x, y };

            for (size_t level = 1; level < x.size(); ++level)
                for (size_t i = x.size() - 1; i >= level; --i)
                    p.coefficients[i] = (p.coefficients[i] - p.coefficients[i - 1]) / (x[i] - x[i - level]);

            return p;
        }

        double operator() (double x) const
        {
            double result = 0.0;

            for (size_t i = coefficients.size(); i-- > 0;)
                result = result * (x - xs[i]) + coefficients[i];

            return result;
        }
    };

    /** The finished pair: model plus a correction that takes out the fit's
        residual. The even table's correction is a polynomial through its
        residuals; the odd table adds one that starts flat at the onset, so
        both stay equal below it. */
    struct TablePair
    {
        std::vector<double> even, odd;
        double largestCorrection = 0.0;
    };

    TablePair buildPair (int pair, const PairFit& fit)
    {
        const auto& record = records[2 * pair];
        std::vector<double> ex, ey, ox, oy;

        for (size_t k = 0; k < fit.targets.size(); ++k)
        {
            const auto& t = fit.targets[k];
            (t.odd ? ox : ex).push_back (inputAt (record, t.entry));
            (t.odd ? oy : ey).push_back (-fit.residuals[k]);
        }

        const auto evenCorrection = Interpolant::through (ex, ey);

        // (x - onset)^2 times a polynomial through the remaining odd residuals.
        std::vector<double> scaled;

        for (size_t k = 0; k < ox.size(); ++k)
        {
            const auto d = ox[k] - gridOnsetVolts;
            scaled.push_back ((oy[k] - evenCorrection (ox[k])) / (d * d));
        }

        const auto oddExtra = Interpolant::through (ox, scaled);

        TablePair result;

        for (int i = 0; i < numEntries; ++i)
        {
            const auto x = inputAt (record, i);
            const auto shared = evenCorrection (x);
            const auto d = x - gridOnsetVolts;
            const auto extra = d > 0.0 ? d * d * oddExtra (x) : 0.0;

            result.even.push_back (plateVoltage (fit.even, x) + shared);
            result.odd.push_back (plateVoltage (fit.odd, x) + shared + extra);
            result.largestCorrection = std::max ({ result.largestCorrection, std::abs (shared), std::abs (shared + extra) });
        }

        return result;
    }

    //==============================================================================
    bool checkTable (int index, const std::vector<float>& values)
    {
        bool ok = true;
        const auto& record = records[index];

        for (size_t k = 0; k < targetEntries.size(); ++k)
        {
            const auto v = static_cast<double> (values[static_cast<size_t> (targetEntries[k])]);

            if (std::abs (v - record.targets[k]) >= 5.0e-5)
            {
                std::fprintf (stderr, "table %d misses its target at entry %d: %.6f\n", index, targetEntries[k], v);
                ok = false;
            }
        }

        for (const auto& extra : extraTargets)
        {
            const auto v = static_cast<double> (values[static_cast<size_t> (extra.entry)]);

            if (index / 2 == extra.pair && std::abs (v - extra.volts) >= 5.0e-5)
            {
                std::fprintf (stderr, "table %d misses its target at entry %d: %.6f\n", index, extra.entry, v);
                ok = false;
            }
        }

        for (size_t i = 1; i < values.size(); ++i)
        {
            if (! (values[i] < values[i - 1]))
            {
                std::fprintf (stderr, "table %d does not fall at entry %zu\n", index, i);
                ok = false;
                break;
            }
        }

        return ok;
    }

    int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return static_cast<int> (i);

        return -1;
    }

    std::string formatFloat (float f)
    {
        char buffer[32];
        std::snprintf (buffer, sizeof (buffer), "%.9g", static_cast<double> (f));
        std::string s (buffer);

        if (s.find_first_of (".e") == std::string::npos)
            s += ".0";

        return s + "f";
    }

    std::string describe (const TriodeParameters& p)
    {
        char buffer[400];
        std::snprintf (buffer, sizeof (buffer),
                       "supply %.4f V, load/kg1 %.6g, mu %.6g, ex %.6g, kp %.6g, kvb %.6g; "
                       "grid: onset %.2f V, contact %.6g V, vt %.6g V, xi %.6g, rs*kg %.6g",
                       p.supply, p.loadOverKg1, p.mu, p.ex, p.kp, p.kvb,
                       p.gridOnset, p.gridContact, p.gridSoftness, p.gridExponent, p.rsTimesKg);
        return buffer;
    }

    void writeSource (std::FILE* out, const std::vector<std::vector<float>>& tables,
                      const std::vector<std::string>& notes)
    {
        std::fprintf (out, "// Written by tools/tubefit (vantor_tubefit) through scripts/regenerate-tube-tables; do not edit.\n");
        std::fprintf (out, "// Plate voltage over grid-cathode voltage of a Koren triode on a resistive load line,\n");
        std::fprintf (out, "// with grid current through the source resistance; one triode per table pair.\n\n");
        std::fprintf (out, "#include \"engine/tube/TubeTable.h\"\n\n");
        std::fprintf (out, "namespace\n{\n");

        for (size_t t = 0; t < tables.size(); ++t)
        {
            std::fprintf (out, "    // %s\n", notes[t].c_str());
            std::fprintf (out, "    const float values%zu[%d] = {\n", t, numEntries);

            for (size_t i = 0; i < tables[t].size(); i += 8)
            {
                std::fprintf (out, "       ");

                for (size_t j = i; j < std::min (i + 8, tables[t].size()); ++j)
                    std::fprintf (out, " %s,", formatFloat (tables[t][j]).c_str());

                std::fprintf (out, "\n");
            }

            std::fprintf (out, "    };\n\n");
        }

        std::fprintf (out, "}\n\n");
        std::fprintf (out, "const TubeTable TubeTable::tables[TubeTable::numTables] = {\n");

        for (size_t t = 0; t < tables.size(); ++t)
        {
            const auto& s = records[t];
            std::fprintf (out, "    { %s, %s, %s, %d, %.3ff, values%zu },\n",
                          formatFloat (s.min).c_str(), formatFloat (s.max).c_str(), formatFloat (s.scale).c_str(),
                          numEntries, static_cast<double> (s.inputLowPassHz), t);
        }

        std::fprintf (out, "};\n");
    }
}
}

int main (int argc, char** argv)
{
    using namespace tubefit;

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }

    std::vector<std::vector<float>> tables (numTables);
    std::vector<std::string> notes (numTables);
    bool ok = true;

    for (int pair = 0; pair < numTables / 2; ++pair)
    {
        const auto fit = fitPair (pair);
        const auto built = buildPair (pair, fit);

        for (auto d : built.even)
            tables[static_cast<size_t> (2 * pair)].push_back (static_cast<float> (d));

        for (auto d : built.odd)
            tables[static_cast<size_t> (2 * pair + 1)].push_back (static_cast<float> (d));

        double largest = 0.0;

        for (auto r : fit.residuals)
            largest = std::max (largest, std::abs (r));

        const auto ratio = ranges[rsRatio].toValue (fit.variables[rsRatio]);
        notes[static_cast<size_t> (2 * pair)] = describe (fit.even);
        notes[static_cast<size_t> (2 * pair + 1)] = describe (fit.odd);

        std::printf ("pair %d/%d: %s, rs ratio %.5g\n", 2 * pair, 2 * pair + 1, describe (fit.even).c_str(), ratio);
        std::printf ("    largest fit residual %.3g V, largest correction %.3g V, residuals (V):",
                     largest, built.largestCorrection);

        for (auto r : fit.residuals)
            std::printf (" %.2g", r);

        const auto& even = tables[static_cast<size_t> (2 * pair)];
        const auto& odd = tables[static_cast<size_t> (2 * pair + 1)];
        const auto split = firstDifference (even, odd);
        std::printf ("\n    tables first differ at entry %d (%.3f V)\n", split, inputAt (records[2 * pair], split));

        ok = checkTable (2 * pair, even) && ok;
        ok = checkTable (2 * pair + 1, odd) && ok;
    }

    if (! ok)
        return 1;

    std::FILE* out = std::fopen (argv[1], "wb");

    if (out == nullptr)
    {
        std::fprintf (stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    writeSource (out, tables, notes);
    return std::fclose (out) == 0 ? 0 : 1;
}
