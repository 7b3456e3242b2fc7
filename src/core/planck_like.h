// The Planck-like density Y = k1·v^k2 / (2.718^(k3·v/k4) − 1), or without the −1, on the frequency
// grid v_i = i·vMax/iMax: the checked formula, its fast twin over a block through the vectorised
// exp and log, and the rectangle sum that the drawing analog and the integral criterion of a plan
// run share.
#pragma once

#include "core/fast_blocks.h"
#include "core/planck.h"

struct PlanckLike {
    double k1, k2, k3, k4;
    bool minusOne;
};

// Y at v, checked: x = k3·v/k4, then k1·v^k2 over the Planck denominator of x.
inline Real planckLikeDensity(const PlanckLike &c, Real v) {
    const Real x = Real(c.k3) * v / Real(c.k4);
    return planckForm(Real(c.k1) * pow(v, Real(c.k2)), x, c.minusOne);
}

// The fast twin: steps start .. start + n − 1 into v and Y; false when a step of the block could
// fail, or come out otherwise, under the checked formula (an exponent near the range of a double,
// a denominator near zero, a value that is not finite).
bool planckLikeBlock(const PlanckLike &c, double vMax, double intervals, int start, int n, double *v,
                     double *Y);

// Esum ← the rectangle sum (v_i − v_(i−1))·Y_i + Esum over steps 1..last, with vGrid(i) ← v_i,
// step by step in the order of the checked formula; `onStep(i, v, Y)` follows each step's sum.
// A step that fails (an index above the grid too) throws with the steps before it done.
template <typename OnStep>
void integratePlanckLike(const PlanckLike &c, Real vMax, Int32 iMax, Int16 last, Grid &vGrid, Real &Esum,
                         OnStep onStep) {
    const Real intervals = Real(iMax);
    double v[kBlockSize], Y[kBlockSize];
    auto step = [&](int i, Real vi, Real Yi) {
        Esum = (vi - vGrid[i - 1]) * Yi + Esum;
        onStep(i, vi, Yi);
    };
    forEachBlock(
        1, last.value(),
        [&](int start, int n) {
            return start + n - 1 <= Grid::upper &&
                   planckLikeBlock(c, vMax.value(), intervals.value(), start, n, v, Y);
        },
        [&](int start, int n) {
            for (int j = 0; j < n; ++j) {
                vGrid[start + j] = v[j];
                step(start + j, v[j], Y[j]);
            }
        },
        [&](int i) {
            const Real vi = Real(i) * vMax / intervals;
            vGrid[i] = vi;
            step(i, vi, planckLikeDensity(c, vi));
        });
}

// The response of a plan run from the integral criterion: sigmaT4 ← σ·k4⁴, Esum ← 0, then the
// integral over iMax steps up to vMax (its step counter is 16-bit); the percent error of Esum
// against sigmaT4.
Real integralCriterion(const PlanckLike &c, Real sigmaSB, Real vMax, Int32 iMax, Grid &vGrid, Real &sigmaT4,
                       Real &Esum);
