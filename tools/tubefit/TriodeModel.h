#pragma once

#include <cmath>

/** Triode model of the tube tables: a Koren plate-current law solved against a
    resistive load line, driven through a grid whose current (above its onset)
    drops voltage across the source resistance in front of it. */
namespace tubefit
{
    struct TriodeParameters
    {
        // Koren plate current Ip = E1^ex / kg1 with
        // E1 = Vp / kp * ln (1 + exp (kp * (1 / mu + Vg / sqrt (kvb + Vp^2)))).
        double mu = 100.0;
        double ex = 1.5;
        double kp = 600.0;
        double kvb = 300.0;

        // Load line Vp = supply - load * Ip; only load / kg1 matters.
        double supply = 350.0;
        double loadOverKg1 = 100.0;

        // Grid current Ig = kg * (F (Vg) - F (onset)) above the onset, zero below,
        // with F (v) = (vt * ln (1 + exp ((v - contact) / vt)))^gridExponent: a
        // Child-law current past the contact voltage with a soft, exponential
        // foot. Below the onset the current is too small to show in the tables
        // and is taken as zero. The source resistance rs in front of the grid
        // drops rs * Ig.
        double gridOnset = -2.5;
        double gridContact = 0.0;
        double gridSoftness = 0.3;
        double gridExponent = 1.5;
        double rsTimesKg = 0.0;
    };

    /** Solves f (x) = 0 for an increasing f on [lo, hi] by bisection down to the
        last representable step, so results never depend on a starting guess. */
    template <typename F>
    double solveIncreasing (F&& f, double lo, double hi)
    {
        for (int i = 0; i < 200; ++i)
        {
            const auto mid = 0.5 * (lo + hi);

            if (mid <= lo || mid >= hi)
                break;

            if (f (mid) < 0.0)
                lo = mid;
            else
                hi = mid;
        }

        return 0.5 * (lo + hi);
    }

    inline double softplus (double x)
    {
        return x > 30.0 ? x + std::log1p (std::exp (-x)) : std::log1p (std::exp (x));
    }

    /** Koren E1 term; the plate current is E1^ex / kg1. */
    inline double korenE1 (const TriodeParameters& p, double vg, double vp)
    {
        if (vp <= 0.0)
            return 0.0;

        return vp / p.kp * softplus (p.kp * (1.0 / p.mu + vg / std::sqrt (p.kvb + vp * vp)));
    }

    inline double gridCurrentShape (const TriodeParameters& p, double vg)
    {
        return std::pow (p.gridSoftness * softplus ((vg - p.gridContact) / p.gridSoftness), p.gridExponent);
    }

    /** Grid current divided by kg. */
    inline double gridCurrent (const TriodeParameters& p, double vg)
    {
        if (vg <= p.gridOnset)
            return 0.0;

        return gridCurrentShape (p, vg) - gridCurrentShape (p, p.gridOnset);
    }

    /** Voltage at the grid itself for a voltage vs applied through the source resistance. */
    inline double gridVoltage (const TriodeParameters& p, double vs)
    {
        if (vs <= p.gridOnset || p.rsTimesKg <= 0.0)
            return vs;

        return solveIncreasing ([&] (double vg) { return vg + p.rsTimesKg * gridCurrent (p, vg) - vs; },
                                p.gridOnset, vs);
    }

    /** Plate voltage where the load line meets the plate curve of grid voltage vg. */
    inline double plateVoltageAtGrid (const TriodeParameters& p, double vg)
    {
        return solveIncreasing ([&] (double vp) { return vp + p.loadOverKg1 * std::pow (korenE1 (p, vg, vp), p.ex) - p.supply; },
                                0.0, p.supply);
    }

    /** Plate voltage for a grid-cathode voltage applied through the source resistance. */
    inline double plateVoltage (const TriodeParameters& p, double vs)
    {
        return plateVoltageAtGrid (p, gridVoltage (p, vs));
    }
}
