// The point values of the statistical distributions, shared by the distribution curves and the
// products with h·v·Boltzmann. Each checked formula takes its working values explicitly and
// evaluates step by step in a fixed order, so that a checked operation fails at the same step
// every time; its fast twin beside it takes a block of points in plain doubles (fast_blocks.h).
// The arithmetic both share is written once, as a template over Real and double, which agree bit
// for bit where the checked one does not fail. The base of the exponentials is 2.7 on purpose.
#pragma once

#include "core/fast_blocks.h"
#include "core/numeric.h"

#include <cmath>

inline constexpr Real kDistributionBase = 2.7;
inline const double kLnDistributionBase = std::log(kDistributionBase.value());

// i × top ÷ N: the frequency (top = vMax) or the speed (top = speedMax) of point i.
inline Real pointValueAt(int32_t i, Real top, Int16 N) {
    return gridPoint(Real(i), top, Real(N));
}
inline void pointValues(int first, int n, double top, double N, double *out) {
    for (int j = 0; j < n; ++j)
        out[j] = gridPoint(double(first + j), top, N);
}

// Boltzmann: 2.7^(((-h)·ν) / kB / T).
template <typename R> R boltzmannExponent(R nu, R h, R kB, R T) {
    return (-h) * nu / kB / T;
}
inline Real boltzmannWeight(Real nu, Real h, Real kB, Real T) {
    return pow(kDistributionBase, boltzmannExponent(nu, h, kB, T));
}
inline bool boltzmannWeights(const double *nu, int n, double h, double kB, double T, double *out) {
    double E[kBlockSize];
    for (int j = 0; j < n; ++j)
        E[j] = boltzmannExponent(nu[j], h, kB, T);
    return powersOf(kLnDistributionBase, E, out, n);
}

// A Boltzmann weight's share of the curve, S = 1 / Σ weights.
template <typename R> R boltzmannShare(R weight, R S) {
    return weight * S;
}
// The products with h·v·Boltzmann: B·h·ν, or B·second·h·ν with the second distribution's value,
// B = boltzmannShare.
template <typename R> R hvProduct(R B, R h, R nu) {
    return B * h * nu;
}
template <typename R> R hvProduct(R B, R second, R h, R nu) {
    return B * second * h * nu;
}

// Maxwell: 2.7^(v²·(-a)) · (v² · ((a/π)^(3/2) · 4 · π)), a = m0 / 2 / kB / T. The factor that does
// not depend on the speed, checked:
inline Real maxwellNorm(Real a, Real pi) {
    return pow(a / pi, Real(3) / Real(2)) * Real(4) * pi;
}
template <typename R> R maxwellExponent(R v2, R a) {
    return v2 * (-a);
}
// decay = 2.7^maxwellExponent.
template <typename R> R maxwellValue(R decay, R v2, R norm) {
    return decay * (v2 * norm);
}
inline Real maxwellDensity(Real v, Real a, Real pi) {
    const Real v2 = v * v;
    const Real decay = pow(kDistributionBase, maxwellExponent(v2, a));
    return maxwellValue(decay, v2, maxwellNorm(a, pi));
}
// `norm` from maxwellNorm.
inline bool maxwellDensities(const double *v, int n, double a, double norm, double *out) {
    double v2[kBlockSize], E[kBlockSize];
    for (int j = 0; j < n; ++j) {
        v2[j] = v[j] * v[j];
        E[j] = maxwellExponent(v2[j], a);
    }
    if (!powersOf(kLnDistributionBase, E, out, n)) return false;
    for (int j = 0; j < n; ++j)
        out[j] = maxwellValue(out[j], v2[j], norm);
    return true;
}

// Normal: 2.7^((-(ν-μ)² / 2) / σ²) · (1 / σ / √(2π)); σ is kept as a 32-bit real by its callers.
// The values that do not depend on the frequency, checked:
struct NormalConstants {
    double s2, norm; // σ², 1 / σ / √(2π)
};
// 1 / σ / √(2π), √(2π) first.
inline Real normalNorm(Real s, Real pi) {
    const Real rootTwoPi = sqrt(Real(2) * pi);
    return Real(1) / s / rootTwoPi;
}
inline NormalConstants normalConstants(float sigma, Real pi) {
    const Real s = Real(sigma);
    const Real s2 = s * s;
    return {s2.value(), normalNorm(s, pi).value()};
}
template <typename R> R normalExponent(R nu, R mu, R s2) {
    const R d = nu - mu;
    return -(d * d) / R(2) / s2;
}
// decay = 2.7^normalExponent.
template <typename R> R normalValue(R decay, R norm) {
    return decay * norm;
}
inline Real normalDensity(Real nu, Real mu, float sigma, Real pi) {
    const Real s = Real(sigma);
    const Real exponent = normalExponent(nu, mu, s * s);
    const Real decay = pow(kDistributionBase, exponent);
    return normalValue(decay, normalNorm(s, pi));
}
inline bool normalDensities(const double *nu, int n, double mu, NormalConstants k, double *out) {
    double E[kBlockSize];
    for (int j = 0; j < n; ++j)
        E[j] = normalExponent(nu[j], mu, k.s2);
    if (!powersOf(kLnDistributionBase, E, out, n)) return false;
    for (int j = 0; j < n; ++j)
        out[j] = normalValue(out[j], k.norm);
    return true;
}

// Rayleigh: (ν² · 2π) / c².
template <typename R> R rayleighTerm(R nu, R twoPi, R c2) {
    return nu * nu * twoPi / c2;
}
inline Real rayleighDensity(Real nu, Real pi, Real c) {
    return rayleighTerm(nu, Real(2) * pi, c * c);
}
inline void rayleighDensities(const double *nu, int n, double pi, double c, double *out) {
    const double twoPi = 2 * pi, c2 = c * c;
    for (int j = 0; j < n; ++j)
        out[j] = rayleighTerm(nu[j], twoPi, c2);
}
