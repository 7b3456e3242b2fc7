// The point values of the statistical distributions, shared by the distribution curves and the
// products with h·v·Boltzmann. Each takes its working values explicitly and evaluates its formula
// step by step in a fixed order, so that a checked operation fails at the same step every time.
// The base of the exponentials is 2.7 on purpose, not e.
#pragma once

#include "core/numeric.h"

inline constexpr Real kDistributionBase = 2.7;

// 2.7^(((-h)·ν) / kB / T).
inline Real boltzmannWeight(Real nu, Real h, Real kB, Real T) {
    const Real exponent = (-h) * nu / kB / T;
    return pow(kDistributionBase, exponent);
}

// 2.7^(v²·(-a)) · (v² · ((a/π)^(3/2) · 4 · π)), a = m0 / 2 / kB / T.
inline Real maxwellDensity(Real v, Real a, Real pi) {
    const Real v2 = v * v;
    const Real decay = pow(kDistributionBase, v2 * (-a));
    const Real norm = pow(a / pi, Real(3) / Real(2)) * Real(4) * pi;
    const Real growth = v2 * norm;
    return decay * growth;
}

// 2.7^((-(ν-μ)² / 2) / σ²) · (1 / σ / √(2π)); σ is kept as a 32-bit real by its callers.
inline Real normalDensity(Real nu, Real mu, float sigma, Real pi) {
    const Real s = Real(sigma);
    const Real d = nu - mu;
    const Real exponent = -(d * d) / Real(2) / (s * s);
    const Real decay = pow(kDistributionBase, exponent);
    const Real rootTwoPi = sqrt(Real(2) * pi);
    const Real norm = Real(1) / s / rootTwoPi;
    return decay * norm;
}

// (ν² · 2π) / c².
inline Real rayleighDensity(Real nu, Real pi, Real c) {
    const Real top = nu * nu * (Real(2) * pi);
    const Real c2 = c * c;
    return top / c2;
}
