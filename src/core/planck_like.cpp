#include "core/planck_like.h"

#include "core/vector_math.h"

#include <cmath>

bool planckLikeBlock(const PlanckLike &c, double vMax, double intervals, int start, int n, double *v,
                     double *Y) {
    double logV[kBlockSize], powerArg[kBlockSize], baseArg[kBlockSize];
    double power[kBlockSize], base[kBlockSize];
    for (int j = 0; j < n; ++j) {
        v[j] = double(start + j) * vMax / intervals; // as the checked i × vMax / iMax
        baseArg[j] = c.k3 * v[j] / c.k4 * kLnPlanckBase;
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

Real integralCriterion(const PlanckLike &c, Real sigmaSB, Real vMax, Int32 iMax, Grid &vGrid, Real &sigmaT4,
                       Real &Esum) {
    sigmaT4 = stefanBoltzmann(sigmaSB, Real(c.k4));
    Esum = 0;
    integratePlanckLike(c, vMax, iMax, toInt16(Real(iMax)), vGrid, Esum, [](int, Real, Real) {});
    return Real(std::abs((Esum - sigmaT4).value())) * Real(100) / sigmaT4;
}
