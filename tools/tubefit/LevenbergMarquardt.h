/*
 * Dense least-squares solvers on nested std::vector matrices. solveLinear solves square systems.
 * jacobian builds a finite-difference Jacobian from two residual calls per parameter.
 * levenbergMarquardt and minimumNormNewton share one loop: take the Jacobian at the current
 * parameters, form a damped system (J^T J for the first, J J^T for the second), solve it, and
 * accept the trial only if its sum of squares is finite and lower, else raise the damping and
 * retry. Both stop at the iteration cap, at the tolerance, or after a round with no accepted step.
 * The residual function must return the same length on every call.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace tubefit
{
    using Vector = std::vector<double>;

    /** Solves A x = b in place by Gaussian elimination with partial pivoting;
        returns false for a singular system. */
    inline bool solveLinear (std::vector<Vector> a, Vector b, Vector& x)
    {
        /* a and b are copies, so the caller's system is untouched. a must be n by n, with n taken
           from b's size. */
        const auto n = b.size();

        for (size_t col = 0; col < n; ++col)
        {
            /* Partial pivoting picks the largest magnitude at or below the diagonal, which limits
               round-off growth. */
            auto pivot = col;

            for (size_t row = col + 1; row < n; ++row)
                if (std::abs (a[row][col]) > std::abs (a[pivot][col]))
                    pivot = row;

            /* Only an exact zero pivot reports singular; a nearly singular system returns very
               large values instead. */
            if (a[pivot][col] == 0.0)
                return false;

            std::swap (a[pivot], a[col]);
            std::swap (b[pivot], b[col]);

            for (size_t row = col + 1; row < n; ++row)
            {
                const auto f = a[row][col] / a[col][col];

                /* k starts at col because the entries left of it are already eliminated. */
                for (size_t k = col; k < n; ++k)
                    a[row][k] -= f * a[col][k];

                b[row] -= f * b[col];
            }
        }

        x.assign (n, 0.0);

        /* Back substitution runs from the last row up. The i-- > 0 form stops after row 0 without
           unsigned wraparound. */
        for (size_t i = n; i-- > 0;)
        {
            auto s = b[i];

            for (size_t k = i + 1; k < n; ++k)
                s -= a[i][k] * x[k];

            x[i] = s / a[i][i];
        }

        return true;
    }

    inline double sumOfSquares (const Vector& r)
    {
        double s = 0.0;

        for (auto v : r)
            s += v * v;

        return s;
    }

    /** Central-difference Jacobian, one row per residual. */
    inline std::vector<Vector> jacobian (const std::function<Vector (const Vector&)>& residuals,
                                         const Vector& params, size_t numResiduals)
    {
        const auto n = params.size();
        std::vector<Vector> jac (numResiduals, Vector (n, 0.0));

        for (size_t j = 0; j < n; ++j)
        {
            /* The step is relative to the parameter's size: 1e3 gives h = 1e-3, while values near
               zero use the 1e-6 floor. Central differences have error of order h squared. */
            const auto h = 1.0e-6 * std::max (1.0, std::abs (params[j]));
            auto up = params, down = params;
            up[j] += h;
            down[j] -= h;
            const auto rUp = residuals (up);
            const auto rDown = residuals (down);

            /* Each residual call must return at least numResiduals entries. */
            for (size_t i = 0; i < numResiduals; ++i)
                jac[i][j] = (rUp[i] - rDown[i]) / (2.0 * h);
        }

        return jac;
    }

    struct FitResult
    {
        Vector parameters;
        double sumOfSquares = 0.0;
        int iterations = 0;
    };

    /** Levenberg-Marquardt least squares with a central-difference Jacobian.
        Deterministic: the same start gives the same result on every run. */
    inline FitResult levenbergMarquardt (const std::function<Vector (const Vector&)>& residuals,
                                         Vector start, int maxIterations = 500, double tolerance = 1.0e-26)
    {
        const auto& sumSq = sumOfSquares;
        auto params = std::move (start);
        auto r = residuals (params);
        auto cost = sumSq (r);
        /* lambda carries over between iterations, so damping learned in one round seeds the next. */
        double lambda = 1.0e-3;
        int iteration = 0;

        /* If the starting cost is already at or below the tolerance, the start is returned with 0
           iterations. */
        for (; iteration < maxIterations && cost > tolerance; ++iteration)
        {
            const auto n = params.size();
            const auto m = r.size();
            const auto jac = jacobian (residuals, params, m);

            std::vector<Vector> jtj (n, Vector (n, 0.0));
            Vector jtr (n, 0.0);

            /* Builds the normal equations J^T J and J^T r in O(m n^2) per iteration. */
            for (size_t i = 0; i < m; ++i)
                for (size_t j = 0; j < n; ++j)
                {
                    jtr[j] += jac[i][j] * r[i];

                    for (size_t k = 0; k < n; ++k)
                        jtj[j][k] += jac[i][j] * jac[i][k];
                }

            bool improved = false;

            for (int attempt = 0; attempt < 30 && ! improved; ++attempt)
            {
                auto damped = jtj;

                for (size_t j = 0; j < n; ++j)
                    damped[j][j] += lambda * std::max (jtj[j][j], 1.0e-12);

                Vector negJtr (n);

                for (size_t j = 0; j < n; ++j)
                    negJtr[j] = -jtr[j];

                Vector step;

                /* Solves (J^T J + lambda D) step = -J^T r. */
                if (solveLinear (damped, negJtr, step))
                {
                    auto trial = params;

                    for (size_t j = 0; j < n; ++j)
                        trial[j] += step[j];

                    const auto trialR = residuals (trial);
                    const auto trialCost = sumSq (trialR);

                    if (std::isfinite (trialCost) && trialCost < cost)
                    {
                        params = trial;
                        r = trialR;
                        cost = trialCost;
                        /* Success moves lambda 0.3 times toward Gauss-Newton, floored at 1e-12.
                           The break skips the tenfold increase below. */
                        lambda = std::max (lambda * 0.3, 1.0e-12);
                        improved = true;
                        break;
                    }
                }

                /* Failed or singular attempts multiply lambda by 10; after 30 of them it has grown
                   by 1e30. */
                lambda *= 10.0;
            }

            /* No damping level lowered the cost, so the fit stops here. */
            if (! improved)
                break;
        }

        /* The loop increment runs only after an accepted step, so iterations counts accepted
           steps. */
        return { params, cost, iteration };
    }

    /** Damped Gauss-Newton for a system with more unknowns than equations:
        each step is -J^T (J J^T + mu I)^-1 r, which tends to the smallest
        parameter change that zeroes the linearised residuals, so the solution
        stays close to the start. */
    inline FitResult minimumNormNewton (const std::function<Vector (const Vector&)>& residuals,
                                        Vector start, int maxIterations = 200, double tolerance = 1.0e-26)
    {
        auto params = std::move (start);
        auto r = residuals (params);
        auto cost = sumOfSquares (r);
        /* mu is scaled by the mean diagonal of J J^T (trace / m) below, so its size does not
           depend on the units of the residuals. */
        double mu = 1.0e-6;
        int iteration = 0;

        for (; iteration < maxIterations && cost > tolerance; ++iteration)
        {
            const auto n = params.size();
            const auto m = r.size();
            const auto jac = jacobian (residuals, params, m);

            /* The matrix is m by m, sized by the residual count rather than the parameter count. */
            std::vector<Vector> jjt (m, Vector (m, 0.0));
            double trace = 0.0;

            for (size_t i = 0; i < m; ++i)
            {
                for (size_t k = 0; k < m; ++k)
                    for (size_t j = 0; j < n; ++j)
                        jjt[i][k] += jac[i][j] * jac[k][j];

                trace += jjt[i][i];
            }

            bool improved = false;

            /* mu is multiplied by 4 after every attempt, including a successful one. A success
               therefore nets mu / 16 * 4, a quarter of its value. */
            for (int attempt = 0; attempt < 40 && ! improved; ++attempt, mu *= 4.0)
            {
                auto damped = jjt;

                for (size_t i = 0; i < m; ++i)
                    damped[i][i] += mu * trace / static_cast<double> (m);

                Vector y;

                /* A singular system skips the trial; mu still grows in the loop increment. */
                if (! solveLinear (damped, r, y))
                    continue;

                auto trial = params;

                for (size_t j = 0; j < n; ++j)
                    for (size_t i = 0; i < m; ++i)
                        trial[j] -= jac[i][j] * y[i];

                const auto trialR = residuals (trial);
                const auto trialCost = sumOfSquares (trialR);

                if (std::isfinite (trialCost) && trialCost < cost)
                {
                    params = trial;
                    r = trialR;
                    cost = trialCost;
                    improved = true;
                    mu = std::max (mu / 16.0, 1.0e-15);
                }
            }

            if (! improved)
                break;
        }

        /* As above, iterations counts accepted steps only. */
        return { params, cost, iteration };
    }
}
