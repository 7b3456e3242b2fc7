// Planck's law and the Planck-type densities: the grids of their curves, the exponent, the
// numerator and the denominator of a point, checked, with the fast twin of a whole block beside
// them; the peak height that the products are scaled to. The base is 2.718, not e.
#pragma once

#include "core/fast_blocks.h"
#include "core/numeric.h"
#include "core/phys_const.h"

#include <cmath>

// Frequencies, wavelengths or abscissas of a Planck-type curve, point 0 .. 10001.
using Grid = CheckedArray<Real, 0, 10001>;

inline constexpr Real kPlanckBase = 2.718;
inline const double kLnPlanckBase = std::log(kPlanckBase.value());

// Above this exponent a point of the Planck curve is neither computed nor drawn: it counts as 0.
inline constexpr double kMaxPlanckExponent = 72;
// Points of the Planck-type curves higher than this (in plot units) are not drawn, but integrated.
inline constexpr double kMaxDrawnHeight = 20;

// σ·T⁴, multiplied in this order, W/m².
inline Real stefanBoltzmann(Real sigmaSB, Real T) {
    return sigmaSB * T * T * T * T;
}

// x = h·v/kB/T against frequency, h·c/L/kB/T against wavelength, left to right.
template <typename R> R planckExponent(R h, R kB, R c, R T, R at, bool wavelength) {
    return wavelength ? h * c / at / kB / T : h * at / kB / T;
}
// 2·π·h·v³/c² against frequency, 2·π·h·c²/L⁵ against wavelength, left to right.
template <typename R> R planckNumerator(R pi, R h, R c, R at, bool wavelength) {
    return wavelength ? R(2) * pi * h * c * c / at / at / at / at / at : R(2) * pi * h * at * at * at / c / c;
}

// numerator / (power − one), power = 2.718^x: one = 1 in Planck's form, 0 in Wien's (power − 0
// is the power itself, exactly).
template <typename R> R planckQuotient(R numerator, R power, R one) {
    return numerator / (power - one);
}
// numerator / (2.718^x - 1) in Planck's form, numerator / 2.718^x in Wien's, checked.
Real planckForm(Real numerator, Real x, bool minusOne);

// One rectangle of an integral: width · value + sum.
template <typename R> R rectangleStep(R sum, R width, R value) {
    return width * value + sum;
}

// The density of a point at `at` (Hz or m) whose exponent x ≤ kMaxPlanckExponent.
inline Real planckDensity(const PhysConst &k, Real at, Real x, bool wavelength, bool minusOne) {
    return planckForm(planckNumerator(k.pi, k.h, k.c, at, wavelength), x, minusOne);
}

// Wien's displacement law: the peak frequency c·T/0.0051 in Hz, the peak wavelength 0.0029/T in m.
inline Real wienPeakFrequency(Real c, Real T) {
    return c * T / Real(0.0051);
}
inline Real wienPeakWavelength(Real T) {
    return Real(0.0029) / T;
}

// Hp: the density at Wien's peak frequency νp = c·T/0.0051 in plot units of Mr.
Real peakHeight(const PhysConst &k, Real T, Real Mr, bool minusOne);

// The fast twin of a block of the Planck curve: points start .. start + n − 1 with abscissas
// i · top / intervals, their grid values, the plot coordinates of the points drawn (x = at /
// scale, y = density / Mr, drawn when computed and y ≤ kMaxDrawnHeight) and the running integral
// from previousAt and esum. False when a point could fail, or come out otherwise, under the
// checked formula (a height that overflows included); nothing of the block is used then.
struct PlanckCurve {
    double h, kB, c, pi, T, Mr, scale, top, intervals;
    bool wavelength, minusOne;
};
struct PlanckBlock {
    double at[kBlockSize];
    double density[kBlockSize]; // 0 where not computed
    bool shown[kBlockSize];     // drawn: computed and y ≤ kMaxDrawnHeight
    float px[kBlockSize], py[kBlockSize];
    int drawn = 0; // the points drawn, packed in their order into px, py
    double esum = 0;
};
bool planckBlock(const PlanckCurve &p, int start, int n, double previousAt, double esum, PlanckBlock &out);
