#include "core/planck_like.h"

#include "core/vector_math.h"

#include <cmath>

namespace {
// Powers are taken as exp(y · ln base); beyond this the checked power may overflow or underflow.
constexpr double kSafeExponent = 700;
// Below this 2.718^x − 1 loses too many digits to the subtraction to agree with the checked form.
constexpr double kSmallestMinusOneExponent = 1e-3;
const double kLnBase = std::log(2.718);
} // namespace

bool planckLikeBlock(const PlanckLike &c, double vMax, double intervals, int first, int n, double *v,
                     double *Y) {
    double logV[kPlanckLikeBlock], powerArg[kPlanckLikeBlock], baseArg[kPlanckLikeBlock];
    double power[kPlanckLikeBlock], base[kPlanckLikeBlock];
    for (int j = 0; j < n; ++j) {
        v[j] = double(first + j) * vMax / intervals; // as the checked i × vMax / iMax
        baseArg[j] = c.k3 * v[j] / c.k4 * kLnBase;
    }
    logArray(v, logV, n);
    for (int j = 0; j < n; ++j)
        powerArg[j] = c.k2 * logV[j];
    expArray(powerArg, power, n);
    expArray(baseArg, base, n);
    bool sound = true;
    for (int j = 0; j < n; ++j) {
        const double denominator = c.minusOne ? base[j] - 1 : base[j];
        Y[j] = power[j] * c.k1 / denominator;
        sound &= v[j] > 0 && std::abs(powerArg[j]) <= kSafeExponent &&
                 std::abs(baseArg[j]) <= kSafeExponent &&
                 (!c.minusOne || std::abs(baseArg[j]) >= kSmallestMinusOneExponent) && std::isfinite(Y[j]);
    }
    return sound;
}
