// The distribution curves in blocks of points: each block is computed with plain doubles in the
// order of operations of point_formulas.h, the powers of 2.7 as one vectorised exp per block, then
// the whole block is checked. A block in which anything is doubtful (a value not finite, a power
// outside the range where exp and pow both stay finite and normal, a coordinate beyond a 32-bit
// real) is computed again point by point with the checked formulas, which fail at exactly the
// step where the checked arithmetic fails. So the fast path changes nothing but the speed: the
// same points are drawn before an error, in the same order, and the aggregates are folded in the
// same order.
#pragma once

#include "core/numeric.h"
#include "core/point_formulas.h"
#include "core/vector_math.h"
#include "plot/plot_surface.h"
#include "ui/main_window.h"

#include <algorithm>
#include <cmath>

namespace curveblocks {

inline constexpr int kBlockSize = 256;

// |E · ln 2.7| up to this bound: 2.7^E is finite and far from the subnormal range.
inline constexpr double kExpLimit = 700;

// Values and sums of a fast block stay below this, coordinates below kCoordinateLimit: so close to
// an overflow, the few units in the last place by which exp and pow may differ could decide it.
inline constexpr double kValueLimit = 1e300;
inline constexpr float kCoordinateLimit = 3e38f;

inline const double kLnBase = std::log(kDistributionBase.value());

// i × top ÷ N for i = first .. first+n-1, as pointValueAt computes it.
inline void pointValues(int first, int n, double top, double N, double *out) {
    for (int j = 0; j < n; ++j)
        out[j] = double(first + j) * top / N;
}

// out = 2.7^E; false when some E lies outside the safe range (NaN included), out then undefined.
inline bool powersOfBase(const double *E, double *out, int n) {
    double x[kBlockSize];
    bool bad = false;
    for (int j = 0; j < n; ++j) {
        x[j] = E[j] * kLnBase;
        bad |= !(std::fabs(x[j]) <= kExpLimit);
    }
    if (bad) return false;
    expArray(x, out, n);
    return true;
}

// boltzmannWeight over a block of frequencies.
inline bool boltzmannWeights(const double *nu, int n, double h, double kB, double T, double *out) {
    double E[kBlockSize];
    for (int j = 0; j < n; ++j)
        E[j] = (-h) * nu[j] / kB / T;
    return powersOfBase(E, out, n);
}

// The factor of maxwellDensity that does not depend on the speed: (a/π)^(3/2) · 4 · π, checked.
inline Real maxwellNorm(Real a, Real pi) {
    return pow(a / pi, Real(3) / Real(2)) * Real(4) * pi;
}

// maxwellDensity over a block of speeds; `norm` from maxwellNorm.
inline bool maxwellDensities(const double *v, int n, double a, double norm, double *out) {
    double v2[kBlockSize], E[kBlockSize];
    for (int j = 0; j < n; ++j) {
        v2[j] = v[j] * v[j];
        E[j] = v2[j] * (-a);
    }
    if (!powersOfBase(E, out, n)) return false;
    for (int j = 0; j < n; ++j)
        out[j] = out[j] * (v2[j] * norm);
    return true;
}

// The speed-independent values of normalDensity: σ² and 1 / σ / √(2π), checked.
struct NormalConstants {
    double s2, norm;
};
inline NormalConstants normalConstants(float sigma, Real pi) {
    const Real s = Real(sigma);
    const Real rootTwoPi = sqrt(Real(2) * pi);
    return {(s * s).value(), (Real(1) / s / rootTwoPi).value()};
}

// normalDensity over a block of frequencies.
inline bool normalDensities(const double *nu, int n, double mu, NormalConstants k, double *out) {
    double E[kBlockSize];
    for (int j = 0; j < n; ++j) {
        const double d = nu[j] - mu;
        E[j] = -(d * d) / 2 / k.s2;
    }
    if (!powersOfBase(E, out, n)) return false;
    for (int j = 0; j < n; ++j)
        out[j] = out[j] * k.norm;
    return true;
}

// rayleighDensity over a block of frequencies.
inline void rayleighDensities(const double *nu, int n, double pi, double c, double *out) {
    const double twoPi = 2 * pi, c2 = c * c;
    for (int j = 0; j < n; ++j)
        out[j] = nu[j] * nu[j] * twoPi / c2;
}

// The passes over i = 1..N. `fast(first, n, values)` fills a block and returns false when it is
// doubtful; `checked(i)` is the point's value by the checked formulas.

// Σ values, left to right from 0.
template <typename Fast, typename Checked> Real sumPass(int N, Fast fast, Checked checked) {
    double sum = 0;
    double values[kBlockSize];
    for (int first = 1; first <= N; first += kBlockSize) {
        const int n = std::min(kBlockSize, N - first + 1);
        double s = sum;
        bool ok = fast(first, n, values);
        if (ok) {
            for (int j = 0; j < n; ++j)
                s = s + values[j];
            ok = std::fabs(s) <= kValueLimit; // an infinite or NaN term leaves the sum non-finite
        }
        if (ok) {
            sum = s;
        } else {
            Real r = sum;
            for (int i = first; i < first + n; ++i)
                r = r + checked(i);
            sum = r.value();
        }
    }
    return Real(sum);
}

// The running maximum from 0, replaced only by a strictly greater value.
template <typename Fast, typename Checked> Real maxPass(int N, Fast fast, Checked checked) {
    double top = 0;
    double values[kBlockSize];
    for (int first = 1; first <= N; first += kBlockSize) {
        const int n = std::min(kBlockSize, N - first + 1);
        bool ok = fast(first, n, values);
        if (ok) {
            int bad = 0;
            for (int j = 0; j < n; ++j)
                bad |= !(std::fabs(values[j]) <= kValueLimit);
            ok = !bad;
        }
        if (ok) {
            for (int j = 0; j < n; ++j)
                if (values[j] > top) top = values[j];
        } else {
            for (int i = first; i < first + n; ++i) {
                const Real r = checked(i);
                if (r > Real(top)) top = r.value();
            }
        }
    }
    return Real(top);
}

// Draws (x(i), value ÷ scale) on Picture1 in order of rising i; `checkedPoint(i)` draws one point
// the checked way (and throws where the checked arithmetic fails).
template <typename Fast, typename X, typename CheckedPoint>
void drawPass(MainWindow &f, int N, Real scale, QRgb colour, Fast fast, X xAt, CheckedPoint checkedPoint) {
    const double divisor = scale.value();
    double values[kBlockSize];
    float px[kBlockSize], py[kBlockSize];
    for (int first = 1; first <= N; first += kBlockSize) {
        const int n = std::min(kBlockSize, N - first + 1);
        bool ok = fast(first, n, values);
        if (ok) {
            double xs[kBlockSize];
            for (int j = 0; j < n; ++j)
                xs[j] = xAt(first + j);
            int bad = 0;
            for (int j = 0; j < n; ++j) {
                const float x = float(xs[j]), y = float(values[j] / divisor);
                px[j] = x;
                py[j] = y;
                // A non-finite value or a division by zero gives a non-finite y; a coordinate
                // beyond the float range becomes infinite in the narrowing.
                bad |= !(std::fabs(values[j]) <= kValueLimit) | !(std::fabs(x) <= kCoordinateLimit) |
                       !(std::fabs(y) <= kCoordinateLimit);
            }
            ok = !bad;
        }
        if (ok) {
            f.Picture1->plotPoints(px, py, n, colour);
        } else {
            for (int i = first; i < first + n; ++i)
                checkedPoint(i);
        }
    }
}

} // namespace curveblocks
