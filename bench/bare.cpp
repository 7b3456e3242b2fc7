/*
 * Works out the commands' values one point at a time in plain scalar loops with std::pow. Curves
 * sample i·top/n from i = 1. The statistical ones go over that grid two or three times, first for
 * a sum or a maximum, then to scale the values. Where plot coordinates are computed, they are
 * folded into the returned double, so the work has a visible result. The helpers in the unnamed
 * namespaces serve several of the public functions, and nothing is kept between calls.
 */
#include "bare.h"

#include <cmath>
#include <vector>

namespace bare {
namespace {
constexpr double pi = 3.141592654, h = 6.6262e-34, hBar = 1.055e-34, c = 3e8, rydberg = 1.09677e7,
                 electronMass = 9.11e-31, coulombE2 = 2.304e-28, kB = 1.3807e-23, sigmaSB = 5.67e-8;

// The base here is 2.7, while the peak and the integrals use 2.718; std::exp would change the
// values of both.
double boltzmannWeight(double v, double T) {
    return std::pow(2.7, -h * v / kB / T);
}
double maxwellDensity(double v, double a) {
    return std::pow(2.7, v * v * -a) * (v * v * (std::pow(a / pi, 3.0 / 2.0) * 4 * pi));
}
// sigma arrives as a float and is widened before squaring, so its float rounding reaches both the
// exponent and the factor. floors.cpp rounds the width the same way.
double normalDensity(double v, double mu, float sigma) {
    const double s = sigma;
    return std::pow(2.7, -(v - mu) * (v - mu) / 2 / (s * s)) * (1 / s / std::sqrt(2 * pi));
}

// Peak block of the products: the Planck density at Wien's frequency over Mr.
double peakHeight(double T, double Mr, bool minusOne) {
    // T cancels out of xp: h·c/(0.0051·kB) is about 2.82 at any temperature, so the height grows
    // as T cubed.
    const double vp = c * T / 0.0051, xp = h * vp / kB / T;
    const double d = minusOne ? std::pow(2.718, xp) - 1 : std::pow(2.718, xp);
    return 2 * pi * h * vp * vp * vp / c / c / d / Mr;
}

// Right-hand rectangle sum. The grid starts at p = 1 because at v = 0 the minusOne denominator
// would be zero. iMax = 0 gives 0.
double integral(int iMax, double vMax, double k1, double k2, double k3, double k4, bool minusOne) {
    double e = 0, prev = 0;
    for (int p = 1; p <= iMax; ++p) {
        const double v = p * vMax / iMax, x = k3 * v / k4;
        const double d = minusOne ? std::pow(2.718, x) - 1 : std::pow(2.718, x);
        e = (v - prev) * (std::pow(v, k2) * k1 / d) + e;
        prev = v;
    }
    return e;
}
} // namespace

double planckFrequency(int iMax, double T, double Mv, bool minusOne) {
    const double vMax = Mv * 20;
    double e = 0, prev = 0, drawn = 0;
    for (int i = 1; i <= iMax; ++i) {
        const double v = i * vMax / iMax, x = h * v / kB / T;
        double d = 0;
        // Past x = 72 the density counts as zero and no coordinate is added, but prev still moves
        // on, so the next width stays one step.
        if (x <= 72) {
            const double n = 2 * pi * h * v * v * v / c / c;
            d = minusOne ? n / (std::pow(2.718, x) - 1) : n / std::pow(2.718, x);
            drawn += v / Mv + d / 1e-8;
        }
        e = (v - prev) * d + e;
        prev = v;
    }
    // The tiny factor keeps the coordinate sum in the result, so the compiler has to compute it,
    // without changing e at ordinary sizes.
    return e + drawn * 1e-300;
}

double planckWavelength(int iMax, double T, double ML, bool minusOne) {
    const double LMax = ML * 20;
    double e = 0, prev = 0, drawn = 0;
    for (int i = 1; i <= iMax; ++i) {
        // x grows as L shrinks, so here the cut-off removes the start of the grid. With T = 5700,
        // ML = 0.5e-6 and 10001 points, L must reach about 3.51e-8, so the first 35 points give
        // zero.
        const double L = i * LMax / iMax, x = h * c / L / kB / T;
        double d = 0;
        if (x <= 72) {
            const double n = 2 * pi * h * c * c / L / L / L / L / L;
            d = minusOne ? n / (std::pow(2.718, x) - 1) : n / std::pow(2.718, x);
            // 1e13 is an ordinate scale of 1e-8 times the 1e21 that floors.cpp applies for
            // wavelengths.
            drawn += L / ML + d / 1e13;
        }
        e = (L - prev) * d + e;
        prev = L;
    }
    return e + drawn * 1e-300;
}

double analog(int iMax, double Mv, double k1, double k2, double k3, double k4, bool minusOne) {
    return integral(iMax, Mv * 20, k1, k2, k3, k4, minusOne);
}

double boltzmann(int n, double T, double Mv) {
    const double vMax = 20 * Mv;
    double w = 0;
    for (int i = 1; i <= n; ++i)
        w += boltzmannWeight(i * vMax / n, T);
    // s makes the weights sum to 1 and scale is a tenth of it, so each ordinate below is ten times
    // its raw weight.
    const double s = 1 / w, scale = s / 10;
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += boltzmannWeight(i * vMax / n, T) * s / scale + i / (n / 20.0);
    return sum;
}

double maxwell(int n, double T, double speedMax, double m0) {
    const double a = m0 / 2 / kB / T;
    double f = 0;
    for (int i = 1; i <= n; ++i)
        f += maxwellDensity(i * speedMax / n, a);
    // A quarter of the mean density, so the drawn ordinates average 4 whatever n is.
    const double scale = f * 1000 / 4000 / n;
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += maxwellDensity(i * speedMax / n, a) / scale + i / (n / 20.0);
    return sum;
}

double normal(int n, double Mv, double msr, double divisor) {
    const double vMax = 20 * Mv, mu = msr * vMax;
    const float sigma = float(mu / divisor);
    double g = 0;
    for (int i = 1; i <= n; ++i)
        g += normalDensity(i * vMax / n, mu, sigma);
    const double scale = g * 1000 / 4000 / n;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = i * vMax / n;
        sum += normalDensity(v, mu, sigma) / scale + v / Mv;
    }
    return sum;
}

double rayleigh(int n, double Mv) {
    const double vMax = 20 * Mv;
    double rMax = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = i * vMax / n, r = v * v * (2 * pi) / (c * c);
        if (r > rMax) rMax = r;
    }
    // Puts the largest ordinate at 12.
    const double scale = rMax / 12;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = i * vMax / n;
        sum += v * v * (2 * pi) / (c * c) / scale + i / (n / 20.0);
    }
    return sum;
}

namespace {
// The three passes of a product curve; `second` is the member's second factor of point i.
template <typename Second> double product(int n, double T, double Mv, double Mr, Second second) {
    // `second` takes the index and not v because the Maxwell factor runs on its own speed grid.
    const double hp = peakHeight(T, Mr, false), vMax = 20 * Mv;
    double w = 0;
    for (int i = 1; i <= n; ++i)
        w += boltzmannWeight(i * vMax / n, T);
    const double s = 1 / w;
    double pMax = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = i * vMax / n, p = boltzmannWeight(v, T) * s * second(i) * h * v;
        if (p > pMax) pMax = p;
    }
    // Brings the tallest product to hp, about 10.4 for T = 5700 and Mr = 1e-8.
    const double scale = pMax / hp;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = i * vMax / n;
        sum += boltzmannWeight(v, T) * s * second(i) * h * v / scale + i / (n / 20.0);
    }
    return sum;
}
} // namespace

double hvBoltzmann(int n, double T, double Mv, double Mr) {
    return product(n, T, Mv, Mr, [](int) { return 1.0; });
}

double normalProduct(int n, double T, double Mv, double Mr, double msr, double divisor) {
    const double vMax = 20 * Mv, mu = msr * vMax;
    const float sigma = float(mu / divisor);
    return product(n, T, Mv, Mr, [&](int i) { return normalDensity(i * vMax / n, mu, sigma); });
}

double maxwellProduct(int n, double T, double Mv, double Mr, double speedMax, double m0) {
    const double a = m0 / 2 / kB / T;
    return product(n, T, Mv, Mr, [&](int i) { return maxwellDensity(i * speedMax / n, a); });
}

double planRun(int planType, bool planckSource, int iMax, double Mv, bool minusOne) {
    const int n0 = planType == 0 ? 1 : planType == 1 ? 2 : planType == 2 ? 7 : 0;
    // 16 core runs, 8 star runs and n0 centre runs. For planType 0, n is 25 and alpha is sqrt((20
    // − 16) / 2), about 1.414.
    const int n = 24 + n0;
    const double alpha = planType == 0 ? std::sqrt((std::sqrt(16.0 * n) - 16) / 2) : planType == 3 ? 1 : 2;
    // Coded levels: the 2^4 core, the star runs, the centre runs.
    std::vector<double> x(4 * (n + 1));
    // The bits of u − 1 give the signs, with factor 0 on the highest bit: run 2 is 1, 1, 1, −1.
    // Row 0 of x is not used, and the centre rows keep the vector's initial zeros.
    for (int u = 1; u <= 16; ++u)
        for (int i = 0; i < 4; ++i)
            x[4 * u + i] = ((u - 1) >> (3 - i)) & 1 ? -1 : 1;
    for (int i = 0; i < 4; ++i) {
        x[4 * (17 + 2 * i) + i] = alpha;
        x[4 * (18 + 2 * i) + i] = -alpha;
    }
    const double zero[4] = {4.626e-50, 3, 4.8e-11, 5700};
    const double vMax = 20 * Mv;
    std::vector<double> y(n + 1);
    for (int u = 1; u <= n; ++u) {
        double k[4];
        // A coded step is 10 % of the zero level: at x = 2 the last factor is 5700 · 1.2 = 6840.
        for (int i = 0; i < 4; ++i)
            k[i] = x[4 * u + i] * (zero[i] * 0.1) + zero[i];
        if (planckSource) {
            const double s4 = sigmaSB * k[3] * k[3] * k[3] * k[3];
            y[u] = std::abs(integral(iMax, vMax, k[0], k[1], k[2], k[3], minusOne) - s4) * 100 / s4;
        } else {
            y[u] = u;
        }
    }
    // Closed-form fit: the linear and interaction sums; the squares through the plan's constants.
    double b[15] = {};
    // b[0] sums the responses, 1 to 4 go with the factors, 5 to 10 with the pairs 01, 02, 03, 12,
    // 13, 23, and 11 to 14 with the squares.
    for (int u = 1; u <= n; ++u) {
        b[0] += y[u];
        for (int i = 0; i < 4; ++i) {
            b[1 + i] += x[4 * u + i] * y[u];
            b[11 + i] += x[4 * u + i] * x[4 * u + i] * y[u];
        }
        for (int i = 0, j = 5; i < 4; ++i)
            for (int l = i + 1; l < 4; ++l)
                b[j++] += x[4 * u + i] * x[4 * u + l] * y[u];
    }
    const double s4 = sigmaSB * zero[3] * zero[3] * zero[3] * zero[3];
    return b[0] + b[1] + b[14] + integral(iMax, vMax, zero[0], zero[1], zero[2], zero[3], minusOne) / s4;
}

double bohr(double Mr, double Mv) {
    double sum = 0;
    for (int n = 1; n <= 5; ++n)
        for (int m = n + 1; m <= 20; ++m) {
            // The 1.0 forces floating division. For n = 1 and m = 2 the wavelength is 9.118e-8 /
            // 0.75, about 1.216e-7.
            const double l = (1 / rydberg) / (1.0 / n / n - 1.0 / m / m), w = 2 * pi * c / l;
            const double r = std::pow(coulombE2 / w / w / electronMass, 0.333333333);
            sum += (c / l) / Mv + r / Mr;
        }
    for (int n = 1; n <= 6; ++n) {
        const double rn = n * (hBar * hBar * n) / electronMass / coulombE2;
        const double wn = std::sqrt(coulombE2 / (rn * (rn * rn) * electronMass));
        sum += rn / Mr + c / (2 * pi * c / wn);
    }
    // Entry 0 is a filler so that k and m index their own levels. m is above k, so v is positive:
    // from 1 to 2 the difference is 10.2 and v about 2.46e15.
    const double e[6] = {0, -13.6, -3.4, -1.51, -0.85, -0.54};
    for (int k = 1; k <= 3; ++k)
        for (int m = k + 1; m <= 5; ++m) {
            const double v = (e[m] - e[k]) * 1.6e-19 / h;
            sum += c / v;
        }
    return sum;
}

double graph(int points) {
    double yMax = 0, sum = 0;
    for (int i = 1; i <= points; ++i) {
        const double y = i * 1e-9;
        if (y > yMax) yMax = y;
    }
    // The last point lands at x = 20 and the highest at y = 10.
    const double S = points * 1e13 / 20, Mr = yMax / 10;
    for (int i = 1; i <= points; ++i)
        sum += i * 1e13 / S + i * 1e-9 / Mr;
    return sum;
}

double criterion(const double *b, int factor) {
    double sum = 0;
    for (int k = 0; k <= 8; ++k) {
        // The other factors are 0, so just the constant, linear and square terms remain. 0.25 is
        // exact in binary, so x ends at exactly 1.
        const double x = -1 + k * 0.25;
        sum += (b[0] + b[factor] * x + b[10 + factor] * x * x) / 15.99 + 1 + x;
    }
    return sum;
}

} // namespace bare
