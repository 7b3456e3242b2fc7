// The Planck-like density Y = k1·v^k2 / (2.718^(k3·v/k4) − 1), or without the −1, on the frequency
// grid v_i = i·vMax/iMax, in blocks through the vectorised exp and log. The drawing analog and the
// integral criterion of a plan run both integrate it, a block at a time.
#pragma once

#include <algorithm>

struct PlanckLike {
    double k1, k2, k3, k4;
    bool minusOne;
};

inline constexpr int kPlanckLikeBlock = 256;

// Steps first .. first + n − 1 (n ≤ kPlanckLikeBlock) into v and Y. Returns false when a step of
// the block could fail, or come out otherwise, under the checked formula (an exponent near the
// range of a double, a denominator near zero, a value that is not finite): the caller then takes
// that block step by step with the checked formula, which stops at the failing step.
bool planckLikeBlock(const PlanckLike &c, double vMax, double intervals, int first, int n, double *v,
                     double *Y);

// Steps 1 .. last of the curve: a block that planckLikeBlock vouches for writes vGrid(i) and calls
// commit(i, v, Y) for each step; any other block is taken by exactStep(i), the checked formula
// step by step, which stops the command where an operation fails (an index above the grid too).
template <typename Grid, typename Commit, typename ExactStep>
void planckLikeSteps(const PlanckLike &c, double vMax, double intervals, int last, Grid &vGrid, Commit commit,
                     ExactStep exactStep) {
    double v[kPlanckLikeBlock], Y[kPlanckLikeBlock];
    for (int first = 1; first <= last; first += kPlanckLikeBlock) {
        const int n = std::min(kPlanckLikeBlock, last - first + 1);
        if (first + n - 1 <= Grid::upper && planckLikeBlock(c, vMax, intervals, first, n, v, Y)) {
            for (int j = 0; j < n; ++j) {
                vGrid[first + j] = v[j];
                commit(first + j, v[j], Y[j]);
            }
        } else {
            for (int i = first; i < first + n; ++i)
                exactStep(i);
        }
    }
}
