/*
 * Computes the numbers and plot points the commands show, in blocks of 256 grid points so that
 * powers become array calls to expArray and logArray. The functions that take an Out fill it with
 * marks in plot units and, where the command shows numbers, with boxes or a column. Mark order
 * matters, because the benchmark compares marks one by one with the recorded ones. The curves
 * share static scratch buffers and the plan integrals static tables, so two threads must not run
 * them at once. A plan is solved once, and that result feeds both its run marks and its criterion
 * marks.
 */
#include "floors.h"

#include "core/vector_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace floors {
namespace {

// The program's constants, built as it builds them.
constexpr double pi = 3.141592654, h = 6.6262e-34, hBar = 1.055e-34, c = 1e8 * 3.0, rydberg = 1e7 * 1.09677,
                 electronMass = 1e-31 * 9.11, coulombE2 = 2.304e-28, kB = 1.3807e-23, sigmaSB = 5.67e-8;
// A power b^x is computed as exp(x·ln b), so these logarithms carry the rounded bases 2.718 and
// 2.7.
const double lnPlanck = std::log(2.718), lnStat = std::log(2.7);

// The block bodies declare local arrays of this length, so a block must not be longer.
constexpr int kBlock = 256;
// Blocks of the abscissas i·top/n, i = first..first+count−1.
template <typename Body> void blocks(int n, Body body) {
    // Blocks come in ascending order, which the running integrals rely on. For n = 10001 there are
    // 39 full blocks and a last one from 9985 with 17 points; n = 0 calls nothing.
    for (int first = 1; first <= n; first += kBlock)
        body(first, std::min(kBlock, n - first + 1));
}

// Σ a[j]·b[j] in four lanes (the order differs from one running sum only in the last digits).
double dot(const double *a, const double *b, int n) {
    // The four sums do not depend on each other, so their additions can overlap. One to three
    // leftover elements go to s0.
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        s0 += a[j] * b[j], s1 += a[j + 1] * b[j + 1];
        s2 += a[j + 2] * b[j + 2], s3 += a[j + 3] * b[j + 3];
    }
    for (; j < n; ++j)
        s0 += a[j] * b[j];
    return (s0 + s1) + (s2 + s3);
}
double sum(const double *a, int n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int j = 0;
    for (; j + 4 <= n; j += 4)
        s0 += a[j], s1 += a[j + 1], s2 += a[j + 2], s3 += a[j + 3];
    for (; j < n; ++j)
        s0 += a[j];
    return (s0 + s1) + (s2 + s3);
}

// Scratch of the curves that keep their values between the passes (N ≤ 32767).
std::vector<double> &scratch(int which, int n) {
    // A slot never shrinks and keeps old values, so a caller must fill its n entries before
    // reading them. Growing one slot leaves the others in place, so pointers into two slots can be
    // held together.
    static std::vector<double> v[4];
    if (int(v[which].size()) < n) v[which].resize(n);
    return v[which];
}

// Step widths v_i − v_{i−1} of the grid i·top/n.
void widths(const double *v, double previous, double *dv, int n) {
    // The first width reaches back to the last abscissa of the block before, so the integral has
    // no gap at block borders. Needs n of at least 1.
    dv[0] = v[0] - previous;
    for (int j = 1; j < n; ++j)
        dv[j] = v[j] - v[j - 1];
}

} // namespace

void planck(const Planck &p, Out &out) {
    out.clearMarks();
    // The scales are inverted once so that the loops can multiply. For wavelengths an Mr of 1e-8
    // becomes 1e13.
    const double top = p.M * 20, Mr = p.wavelength ? 1e21 * p.Mr : p.Mr, toY = 1 / Mr, toX = 1 / p.M;
    // x = h·v/kB/T or h·c/L/kB/T; numerator 2πh·v³/c² or 2πhc²/L⁵.
    const double xFactor = p.wavelength ? h * c / kB / p.T : h / kB / p.T;
    const double numerator = p.wavelength ? 2 * pi * h * c * c : 2 * pi * h / c / c;
    double e = 0, previous = 0;
    blocks(p.iMax, [&](int first, int n) {
        double a[kBlock], x[kBlock], arg[kBlock], power[kBlock], d[kBlock], dv[kBlock];
        for (int j = 0; j < n; ++j) {
            a[j] = double(first + j) * top / p.iMax;
            x[j] = p.wavelength ? xFactor / a[j] : xFactor * a[j];
            // Points beyond x = 72 get exponent 0, which keeps the input of expArray bounded
            // without a branch. Their power of 1 may lead to a division by zero with minusOne, but
            // the selection into d below replaces that quotient by 0.
            arg[j] = x[j] <= 72 ? x[j] * lnPlanck : 0.0;
        }
        expArray(arg, power, n);
        for (int j = 0; j < n; ++j) {
            const double a2 = a[j] * a[j];
            const double num = p.wavelength ? numerator / (a2 * a2 * a[j]) : numerator * a2 * a[j];
            const double density = num / (p.minusOne ? power[j] - 1 : power[j]);
            d[j] = x[j] <= 72 ? density : 0.0;
        }
        widths(a, previous, dv, n);
        // Must come after widths, which still needs the old value.
        previous = a[n - 1];
        e += dot(dv, d, n);
        for (int j = 0; j < n; ++j) {
            const double y = d[j] * toY;
            // Points above 20 units are not drawn but still count in the integral.
            if (x[j] <= 72 && y <= 20) out.mark(float(a[j] * toX), float(y));
        }
    });
    // The order must match the box names listed by the caller: the integral, then sigma·T⁴, about
    // 5.985e7 at T = 5700.
    out.boxes = {std::abs(e), sigmaSB * p.T * p.T * p.T * p.T};
}

void analog(const Analog &a, Out &out) {
    out.clearMarks();
    const double top = a.Mv * 20, toY = 1 / a.Mr, toX = 1 / a.Mv, baseFactor = a.k3 / a.k4 * lnPlanck;
    double e = 0, previous = 0;
    blocks(a.iMax, [&](int first, int n) {
        double v[kBlock], logV[kBlock], arg[kBlock], power[kBlock], base[kBlock], Y[kBlock], dv[kBlock];
        for (int j = 0; j < n; ++j)
            v[j] = double(first + j) * top / a.iMax;
        // v^k2 is formed as exp(k2·ln v), which needs v above 0. The grid starts at i = 1, so a
        // positive Mv ensures that.
        logArray(v, logV, n);
        for (int j = 0; j < n; ++j)
            arg[j] = a.k2 * logV[j];
        expArray(arg, power, n);
        for (int j = 0; j < n; ++j)
            arg[j] = v[j] * baseFactor;
        expArray(arg, base, n);
        for (int j = 0; j < n; ++j)
            Y[j] = power[j] * a.k1 / (a.minusOne ? base[j] - 1 : base[j]);
        widths(v, previous, dv, n);
        previous = v[n - 1];
        e += dot(dv, Y, n);
        // Unlike planck, there is no cut-off in the exponent, just the height limit of 20.
        for (int j = 0; j < n; ++j) {
            const double y = Y[j] * toY;
            if (y <= 20) out.mark(float(v[j] * toX), float(y));
        }
    });
    out.boxes = {e, sigmaSB * a.k4 * a.k4 * a.k4 * a.k4};
}

namespace {
// 2.7^(k·z_i) for the abscissas z_i = i·top/n (or their squares, or (z_i − mu)²), kept for the draw.
enum class Argument { linear, square, shiftedSquare };
// Point i is stored at out[i − 1], so out must hold n values. mu matters just for shiftedSquare.
void statPowers(int n, double top, double k, Argument form, double mu, double *out) {
    const double factor = k * lnStat;
    blocks(n, [&](int first, int count) {
        double arg[kBlock];
        for (int j = 0; j < count; ++j) {
            const double z = double(first + j) * top / n, d = z - mu;
            arg[j] = (form == Argument::linear ? z : form == Argument::square ? z * z : d * d) * factor;
        }
        expArray(arg, out + first - 1, count);
    });
}

// The points (i/ppu, q_i·toY) of a curve, i = 1..n.
void drawCurve(int n, const double *q, double toY, Out &out) {
    // Out is reused between runs, so old marks must go first.
    out.clearMarks();
    const double toX = 20.0 / n;
    for (int i = 1; i <= n; ++i)
        out.mark(float(i * toX), float(q[i - 1] * toY));
}
} // namespace

void boltzmann(int n, double T, double Mv, Out &out) {
    double *w = scratch(0, n).data();
    statPowers(n, 20 * Mv, -h / kB / T, Argument::linear, 0, w);
    // S / scale is 10, so the drawn height is ten times the raw weight, while the box gives S /
    // 10.
    const double S = 1 / sum(w, n), scale = S / 10;
    drawCurve(n, w, S / scale, out);
    out.boxes = {scale};
}

void maxwell(int n, double T, double speedMax, double m0, Out &out) {
    const double a = m0 / 2 / kB / T, norm = std::pow(a / pi, 1.5) * 4 * pi;
    double *m = scratch(0, n).data();
    statPowers(n, speedMax, -a, Argument::square, 0, m);
    // The slot holds powers before this loop and densities after it, so the sum for the scale must
    // come later.
    for (int i = 1; i <= n; ++i) {
        const double v = double(i) * speedMax / n;
        m[i - 1] *= v * v * norm;
    }
    const double scale = sum(m, n) * 1000 / 4000 / n;
    drawCurve(n, m, 1 / scale, out);
    out.boxes = {scale};
}

void normal(int n, double Mv, double msr, double divisor, Out &out) {
    const double top = 20 * Mv, mu = msr * top;
    // The width passes through float before use; keeping it in double could shift the marks and
    // the scale.
    const double s = float(mu / divisor), norm = 1 / s / std::sqrt(2 * pi);
    double *g = scratch(0, n).data();
    statPowers(n, top, -1 / 2.0 / (s * s), Argument::shiftedSquare, mu, g);
    // g keeps the raw powers, so norm enters the scale and toY separately. It cancels in toY,
    // which equals 4n over the sum of the powers.
    const double scale = sum(g, n) * norm * 1000 / 4000 / n, toY = norm / scale;
    out.clearMarks();
    for (int i = 1; i <= n; ++i)
        out.mark(float(double(i) * top / n / Mv), float(g[i - 1] * toY));
    out.boxes = {scale};
}

void rayleigh(int n, double Mv, Out &out) {
    const double top = 20 * Mv, k = 2 * pi / (c * c);
    // The density grows with v: the last point is the largest.
    const double scale = top * top * k / 12, toY = k / scale, toX = 20.0 / n;
    // toY reduces to 12 / top², so the last mark stands at height 12.
    out.clearMarks();
    for (int i = 1; i <= n; ++i) {
        const double v = double(i) * top / n;
        out.mark(float(i * toX), float(v * v * toY));
    }
    out.boxes = {scale};
}

void product(const Product &p, Out &out) {
    const int n = p.n;
    const double top = 20 * p.Mv;
    // The peak: the Planck density at c·T/0.0051 over Mr.
    const double vp = c * p.T / 0.0051, xp = h * vp / kB / p.T, power = std::pow(2.718, xp);
    const double Hp = 2 * pi * h * vp * vp * vp / c / c / (p.minusOne ? power - 1 : power) / p.Mr;
    // Two slots, since the weights and the second factor are needed together. With second = 0, q
    // is neither filled nor read.
    double *w = scratch(0, n).data(), *q = scratch(1, n).data();
    statPowers(n, top, -h / kB / p.T, Argument::linear, 0, w);
    // Must be taken before w is overwritten with the products below.
    const double S = 1 / sum(w, n);
    if (p.second == 1) {
        const double mu = p.msr * top, s = float(mu / p.divisor), norm = 1 / s / std::sqrt(2 * pi);
        statPowers(n, top, -1 / 2.0 / (s * s), Argument::shiftedSquare, mu, q);
        for (int i = 0; i < n; ++i)
            q[i] *= norm;
    } else if (p.second == 2) {
        const double a = p.m0 / 2 / kB / p.T, norm = std::pow(a / pi, 1.5) * 4 * pi;
        statPowers(n, p.speedMax, -a, Argument::square, 0, q);
        for (int i = 1; i <= n; ++i) {
            const double v = double(i) * p.speedMax / n;
            q[i - 1] *= v * v * norm;
        }
    }
    const double factor = S * h;
    double pMax = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = double(i) * top / n;
        w[i - 1] *= (p.second ? q[i - 1] : 1.0) * factor * v;
        pMax = std::max(pMax, w[i - 1]);
    }
    // Scales the tallest product to the height Hp.
    const double scale = pMax / Hp;
    drawCurve(n, w, 1 / scale, out);
    out.boxes = {scale};
}

namespace {
// The coded plan: the 2^4 core (x1 slowest), the star runs, the centre runs; columns 1..14 as the
// fit uses them (factors, products of pairs, squares).
struct Design {
    int n;
    double x[15][32]; // [column][run − 1]
    double A[8];
};
Design design(bool uniformRotatable) {
    Design d{};
    // 31 is 16 core, 8 star and 7 centre runs; 24 has no centre runs. Centre runs need no code
    // because d starts out zeroed.
    d.n = uniformRotatable ? 31 : 24;
    const double alpha = uniformRotatable ? 2 : 1;
    for (int u = 0; u < 16; ++u)
        for (int i = 0; i < 4; ++i)
            d.x[1 + i][u] = (u >> (3 - i)) & 1 ? -1 : 1;
    for (int i = 0; i < 4; ++i) {
        d.x[1 + i][16 + 2 * i] = alpha;
        d.x[1 + i][17 + 2 * i] = -alpha;
    }
    for (int u = 0; u < d.n; ++u) {
        // The pairs fill columns 5 to 10 as 12, 13, 14, 23, 24, 34, the order model() assumes.
        int j = 5;
        for (int a = 1; a <= 4; ++a)
            for (int b = a + 1; b <= 4; ++b)
                d.x[j++][u] = d.x[a][u] * d.x[b][u];
        for (int i = 1; i <= 4; ++i)
            d.x[10 + i][u] = d.x[i][u] * d.x[i][u];
    }
    // A[3] and A[4] are reciprocals of a column's sum of squares: 1/24 (16 + 2·2²) or 1/18 (16 +
    // 2·1²) for the factors, and 1/16 for the pairs, which are nonzero in the core runs alone. The
    // last box entry is 0 because that plan's formulas do not read A[7].
    const double uniform[8] = {0, 0.1428, 0.0357, 0.0417, 0.0625, 0.0312, 0.0037, 0.0357};
    const double box[8] = {0, 0.22917, 0.0625, 0.0555556, 0.0625, 0.5, 0.10417, 0};
    std::copy_n(uniformRotatable ? uniform : box, 8, d.A);
    return d;
}

// Index 0 is a filler, so the indexes match the factor columns of Design.
const double kZero[5] = {0, 4.626e-50, 3, 4.8e-11, 5700};

double model(const double *b, const double *x) {
    return b[0] + b[1] * x[1] + b[2] * x[2] + b[3] * x[3] + b[4] * x[4] + b[5] * x[1] * x[2] +
           b[6] * x[1] * x[3] + b[7] * x[1] * x[4] + b[8] * x[2] * x[3] + b[9] * x[2] * x[4] +
           b[10] * x[3] * x[4] + b[11] * (x[1] * x[1]) + b[12] * (x[2] * x[2]) + b[13] * (x[3] * x[3]) +
           b[14] * (x[4] * x[4]);
}

// Integrals of k1·v^k2 / 2.718^(k3·v/k4) over the grid, one per (k1..k4) row: each distinct power
// vector once, 1/denominator once per distinct exponent, k1 outside the sum, the sums side by side.
void integrals(const double (*k)[5], int count, int iMax, double top, double *e) {
    // Room for 40 distinct values; planArithmetic passes at most 32 rows.
    double k2s[40], bases[40];
    int powerOf[40], baseOf[40], nk2 = 0, nBase = 0;
    for (int r = 0; r < count; ++r) {
        const double k2 = k[r][2], base = k[r][3] / k[r][4] * lnPlanck;
        // find returns the end for a new value, which gives index nk2, and the value is then
        // appended. Equality is exact, which works because equal levels come from the same
        // arithmetic. The uniform plan's 32 rows share five k2 values from 2.4 to 3.6.
        powerOf[r] = int(std::find(k2s, k2s + nk2, k2) - k2s);
        if (powerOf[r] == nk2) k2s[nk2++] = k2;
        baseOf[r] = int(std::find(bases, bases + nBase, base) - bases);
        if (baseOf[r] == nBase) bases[nBase++] = base;
    }
    std::fill_n(e, count, 0.0);
    double previous = 0;
    // Refilled for each block; static storage keeps these 160 KiB off the stack.
    static double power[40][kBlock], inverse[40][kBlock];
    blocks(iMax, [&](int first, int n) {
        double v[kBlock], logV[kBlock], dv[kBlock], arg[kBlock];
        for (int j = 0; j < n; ++j)
            v[j] = double(first + j) * top / iMax;
        widths(v, previous, dv, n);
        previous = v[n - 1];
        logArray(v, logV, n);
        for (int a = 0; a < nk2; ++a) {
            for (int j = 0; j < n; ++j)
                arg[j] = k2s[a] * logV[j];
            expArray(arg, power[a], n);
            // The step width goes into the power vector once, so a row needs a single dot product
            // per block.
            for (int j = 0; j < n; ++j)
                power[a][j] *= dv[j];
        }
        for (int b = 0; b < nBase; ++b) {
            for (int j = 0; j < n; ++j)
                arg[j] = v[j] * bases[b];
            expArray(arg, inverse[b], n);
            for (int j = 0; j < n; ++j)
                inverse[b][j] = 1 / inverse[b][j];
        }
        for (int r = 0; r < count; ++r)
            e[r] += dot(power[powerOf[r]], inverse[baseOf[r]], n);
    });
    for (int r = 0; r < count; ++r)
        e[r] *= k[r][1];
}

// One solved plan. Runs are indexed from 0, and b follows the design's columns with b[0] as the
// constant.
struct PlanResult {
    Design d;
    double b[15], y[32], predicted[32], span, zeroIntegral;
};
PlanResult planArithmetic(const Plan &p) {
    PlanResult r{design(p.uniformRotatable), {}, {}, {}, 0, 0};
    Design &d = r.d;
    const int n = d.n;
    double k[33][5];
    for (int u = 0; u < n; ++u)
        for (int i = 1; i <= 4; ++i)
            k[u][i] = d.x[i][u] * (10 * kZero[i] / 100) + kZero[i];
    // Row n is an extra row at the zero levels, so its integral shares the power vectors of the
    // runs.
    for (int i = 1; i <= 4; ++i)
        k[n][i] = kZero[i];
    double e[33];
    integrals(k, n + 1, p.iMax, p.Mv * 20, e);
    for (int u = 0; u < n; ++u) {
        const double s4 = sigmaSB * k[u][4] * k[u][4] * k[u][4] * k[u][4];
        // s4 uses the run's own k4, so the response is a percent deviation from that run's value.
        // Otherwise it is the run number, counted from 1.
        r.y[u] = p.planckSource ? std::abs(e[u] - s4) * 100 / s4 : u + 1;
    }
    r.zeroIntegral = e[n];
    double S[15] = {}, sumY = 0, ss = 0;
    for (int j = 1; j <= 14; ++j)
        for (int u = 0; u < n; ++u)
            S[j] += d.x[j][u] * r.y[u];
    for (int u = 0; u < n; ++u)
        sumY += r.y[u];
    for (int j = 11; j <= 14; ++j)
        ss += S[j];
    const double *A = d.A;
    // As a check, take a response of 1 in each of the 24 box runs: sumY is 24 and ss is 4 · 18 =
    // 72, so b[0] is about 5.5 − 4.5 = 1.
    r.b[0] = A[1] * sumY - A[2] * ss;
    for (int i = 1; i <= 4; ++i)
        r.b[i] = A[3] * S[i];
    for (int j = 5; j <= 10; ++j)
        r.b[j] = A[4] * S[j];
    // The plans combine the constants with different signs. In the same check a square coefficient
    // is about 9 − 7.5 − 1.5 = 0.
    for (int j = 11; j <= 14; ++j)
        r.b[j] = p.uniformRotatable ? A[5] * S[j] + A[6] * ss - A[7] * sumY
                                    : A[5] * S[j] - A[6] * ss - A[2] * sumY;
    double predMax = 0, predMin = 0;
    for (int u = 0; u < n; ++u) {
        double x[5];
        for (int i = 1; i <= 4; ++i)
            x[i] = d.x[i][u];
        r.predicted[u] = model(r.b, x);
        predMax = std::max(predMax, r.predicted[u]);
        predMin = std::min(predMin, r.predicted[u]);
    }
    // Twice the largest magnitude: predictions from −3 to 8 give 16. plan() draws with 10 / span,
    // which keeps the predictions within ±5.
    r.span = 2 * std::max(predMax, std::abs(predMin));
    return r;
}
} // namespace

namespace {
void criterionMarks(const Criterion &c, Out &out) {
    // The scale is cut to two decimals and then stored as a float: span 16 and setting 20 give
    // 533.33, then 5.33. Marks are not cleared here because plan() has already added its own.
    const float errorScale = float(std::trunc(100 * c.span * c.setting / 20 / 3) / 100);
    const double toY = 1 / double(errorScale);
    for (int p = 0; p <= 8; ++p) {
        // Factor 1 goes from −1 to 1 in quarters with the others at 0, while the plotted abscissa
        // goes from 0 to 4.
        const double x[5] = {0, p / 4.0 - 1, 0, 0, 0};
        out.mark(float(p / 2.0), float(model(c.b, x) * toY));
    }
}
Criterion criterionOf(const PlanResult &r, int setting) {
    Criterion c{};
    std::copy_n(r.b, 15, c.b);
    c.span = r.span;
    c.setting = setting;
    return c;
}
} // namespace

void criterion(const Criterion &c, Out &out) {
    out.clearMarks();
    criterionMarks(c, out);
}

// Solves the plan ahead of time, so that criterion() can redraw without fitting again.
Criterion criterionAfter(const Plan &p) {
    return criterionOf(planArithmetic(p), p.errorSetting);
}

void plan(const Plan &p, Out &out) {
    const PlanResult r = planArithmetic(p);
    out.clearMarks();
    const double toY = 10 / r.span;
    // Two marks per run, the response before the prediction, followed by nine from the criterion:
    // 31 runs give 71.
    for (int u = 0; u < r.d.n; ++u) {
        const float x = float((u + 1) / 3.0);
        out.mark(x, float(r.y[u] * toY));
        out.mark(x, float(r.predicted[u] * toY));
    }
    criterionMarks(criterionOf(r, p.errorSetting), out);
    out.boxes = {r.zeroIntegral, sigmaSB * kZero[4] * kZero[4] * kZero[4] * kZero[4]};
    out.column.assign(r.b, r.b + 15);
}

void bohr(double Mr, double Mv, Out &out) {
    out.clearMarks();
    for (int n = 1; n <= 5; ++n)
        for (int m = n + 1; m <= 20; ++m) {
            // m is above n, so the difference is positive. The two loops give 85 marks.
            const double lambda = (1 / rydberg) / (1.0 / n / n - 1.0 / m / m), omega = 2 * pi * c / lambda;
            const double r = std::pow(coulombE2 / omega / omega / electronMass, 0.333333333);
            out.mark(float(c / lambda / Mv), float(r / Mr));
        }
    // The orbits (their heights, wavelengths and frequencies) and the transitions by energy, whose
    // numbers the command writes as texts.
    out.column.clear();
    // The column had to be cleared first, since these inserts would otherwise pile up when Out is
    // reused. Four numbers per orbit and two per transition make 24 + 18 = 42.
    for (int n = 1; n <= 6; ++n) {
        const double rn = n * (hBar * hBar * n) / electronMass / coulombE2;
        const double omega = std::sqrt(coulombE2 / (rn * (rn * rn) * electronMass)),
                     lambda = 2 * pi * c / omega;
        out.column.insert(out.column.end(), {rn / Mr, rn, lambda, c / lambda});
    }
    const double level[6] = {0, -13.6, -3.4, -1.51, -0.85, -0.54};
    for (int lower = 1; lower <= 3; ++lower)
        for (int m = lower + 1; m <= 5; ++m) {
            const double v = (level[m] - level[lower]) * 1.6e-19 / h;
            out.column.insert(out.column.end(), {c / v, v});
        }
}

void graph(const std::string &path, Out &out) {
    out.clearMarks();
    // One byte is held back for the terminator that strtod needs. There is a single read, so text
    // beyond 8191 bytes is not seen.
    char text[8192];
    const int fd = ::open(path.c_str(), O_RDONLY);
    const ssize_t length = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) ::close(fd);
    // A file that cannot be opened or is empty leaves no marks.
    if (length <= 0) return;
    text[length] = 0;
    char *at = text;
    auto next = [&] {
        while (*at == ' ' || *at == '\r' || *at == '\n' || *at == ',' || *at == '\t')
            ++at;
        return std::strtod(at, &at);
    };
    next(); // T
    const int n = int(next());
    next(); // the units code: 1, by frequency
    double xs[56] = {}, ys[56] = {}, yMax = 0;
    for (int i = 1; i <= n && i <= 55; ++i) {
        // Drops the point's number. The comma operator below then guarantees that x is read before
        // y.
        next();
        xs[i] = next(), ys[i] = next();
        yMax = std::max(yMax, ys[i]);
    }
    // The last x lands at 20 and the largest y at 10. For the benchmark's file of 55 points, scale
    // is 5.5e14 / 20 = 2.75e13 and Mr is 5.5e-9.
    const double scale = xs[n] / 20, Mr = yMax / 10;
    for (int i = 1; i <= n; ++i)
        out.mark(float(xs[i] / scale), float(ys[i] / Mr));
    out.boxes = {Mr};
}

} // namespace floors
