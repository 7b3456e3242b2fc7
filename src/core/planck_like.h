// The Planck-like density Y = k1·v^k2 / (2.718^(k3·v/k4) − 1), or without the −1, on the frequency
// grid v_i = i·vMax/iMax: the checked formula, its fast twin over a block through the vectorised
// exp and log, and the rectangle sum that the drawing analog and the integral criterion of a plan
// run share.
#pragma once

#include "core/fast_blocks.h"
#include "core/planck.h"

#include <vector>

struct PlanckLike {
    double k1, k2, k3, k4;
    bool minusOne;
};

// The exponent x = k3·v/k4 and the numerator k1·v^k2 of Y, the power v^k2 given.
template <typename R> R planckLikeExponent(R k3, R v, R k4) {
    return k3 * v / k4;
}
template <typename R> R planckLikeNumerator(R k1, R powerOfV) {
    return k1 * powerOfV;
}

// Y at v, checked: x, then k1·v^k2 over the Planck denominator of x.
inline Real planckLikeDensity(const PlanckLike &c, Real v) {
    const Real x = planckLikeExponent(Real(c.k3), v, Real(c.k4));
    return planckForm(planckLikeNumerator(Real(c.k1), pow(v, Real(c.k2))), x, c.minusOne);
}

// The fast twin: steps start .. start + n − 1 into v and Y; false when a step of the block could
// fail, or come out otherwise, under the checked formula (an exponent near the range of a double,
// a denominator near zero, a value that is not finite).
bool planckLikeBlock(const PlanckLike &c, double vMax, double intervals, int start, int n, double *v,
                     double *Y);

// The same steps over arrays, vectorised (planck_block.cpp), for the criteria summed ahead:
// out = planckLikeExponent(k3, v, k4) · ln 2.718, and out = planckQuotient(planckLikeNumerator(k1,
// power), base, one).
void planckLikeExponents(const double *v, double k3, double k4, double *out, int n);
void planckLikeValues(const double *power, double k1, const double *base, double one, double *out, int n);

// Esum ← the rectangle sum (v_i − v_(i−1))·Y_i + Esum over steps 1..last, with vGrid(i) ← v_i,
// step by step in the order of the checked formula; `onStep(i, v, Y)` follows each step's sum.
// A step that fails (an index above the grid too) throws with the steps before it done.
template <typename OnStep>
void integratePlanckLike(const PlanckLike &c, Real vMax, Int32 iMax, Int16 last, Grid &vGrid, Real &Esum,
                         OnStep onStep) {
    const Real intervals = Real(iMax);
    double v[kBlockSize], Y[kBlockSize];
    auto step = [&](int i, Real vi, Real Yi) {
        Esum = rectangleStep(Esum, vi - vGrid[i - 1], Yi);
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
            const Real vi = gridPoint(Real(i), vMax, intervals);
            vGrid[i] = vi;
            step(i, vi, planckLikeDensity(c, vi));
        });
}

// |Esum − σT⁴| × 100 / σT⁴: the percent by which an integral misses σ·T⁴ (the integral criterion).
Real percentError(Real Esum, Real sigmaT4);

// The response of a plan run from the integral criterion: sigmaT4 ← σ·k4⁴, Esum ← 0, then the
// integral over iMax steps up to vMax (its step counter is 16-bit); the percent error of Esum
// against sigmaT4.
Real integralCriterion(const PlanckLike &c, Real sigmaSB, Real vMax, Int32 iMax, Grid &vGrid, Real &sigmaT4,
                       Real &Esum);

// The integral criteria of a plan run, summed ahead side by side in plain doubles: log v once per
// step for all curves, each distinct power of v and each distinct exponent once per block, every
// curve's own sum in the order of its steps. Each step takes the value integralCriterion takes
// (the fast twin in a sound block, the checked formula in a doubtful one), so a sum summed ahead
// is that of integralCriterion bit for bit; a curve whose sum could fail is left to it.
class PlanckLikeCriteria {
  public:
    // The sums of `curves` over steps 1..iMax up to vMax, the first rectangle starting at grid0,
    // the grid's point 0.
    PlanckLikeCriteria(const std::vector<PlanckLike> &curves, Real vMax, Int32 iMax, Real grid0);

    // integralCriterion(c, sigmaSB, vMax, iMax, vGrid, sigmaT4, Esum): the same outputs, the same
    // failure. Its sum is taken from those summed ahead when c is one of the curves and vMax,
    // iMax and vGrid(0) are those they were summed for. Between the calls only these criteria
    // write vGrid, so its points 1..iMax are written once.
    Real criterion(const PlanckLike &c, Real sigmaSB, Real vMax, Int32 iMax, Grid &vGrid, Real &sigmaT4,
                   Real &Esum);

    // Whether c's sum was summed ahead (a curve whose sum could fail is not).
    bool summedAhead(const PlanckLike &c) const {
        return find(c, Real(vMax_), iMax_, Real(grid0_)) != nullptr;
    }

  private:
    struct Summed {
        PlanckLike curve;
        double esum;
    };
    const Summed *find(const PlanckLike &c, Real vMax, Int32 iMax, Real grid0) const;

    std::vector<Summed> summed_; // only the curves whose sum cannot fail
    double vMax_, grid0_;
    int iMax_;
    bool gridWritten_ = false;
};
