#include "distributions/products.h"

#include "core/planck.h"
#include "core/point_formulas.h"
#include "distributions/curve_scheme.h"
#include "ui/box_readers.h"
#include "ui/curve_quantities.h"
#include "ui/trap.h"

#include <functional>

// The products h·ν·Boltzmann, alone or times the normal or the Maxwell density. Their automatic
// scale draws the tallest product point as high as the Planck density at Wien's peak frequency
// stands with the scale Mr typed for the Planck curve, so the shapes can be laid side by side.

namespace {

// The working values every product shares, for the block passes.
struct ProductPoints {
    MainWindow &f;
    Int16 N;
    Real vMax;
    int n;
    double Nd, top;
    // Pass 1's fast blocks of weights, kept for the passes after it.
    mutable KeptBlocks<std::function<bool(int, int, double *)>> kept;
    ProductPoints(MainWindow &form, Int16 count, Real frequencyMax)
        : f(form), N(count), vMax(frequencyMax), n(count.value()), Nd(count.value()),
          top(frequencyMax.value()), kept(n, [this](int first, int count, double *out) {
              double nu[kBlockSize];
              pointValues(first, count, top, Nd, nu);
              return boltzmannWeights(nu, count, f.phys.h.value(), f.phys.kB.value(), f.T.value(), out);
          }) {}
    ProductPoints(const ProductPoints &) = delete;
    ProductPoints &operator=(const ProductPoints &) = delete;

    // The checked steps of a point: its frequency, its Boltzmann weight, its share with the norm S.
    Real frequencyAt(int32_t i) const { return pointValueAt(i, vMax, N); }
    Real weightOf(Real nu) const { return boltzmannWeight(nu, f.phys.h, f.phys.kB, f.T); }
    Real weightAt(int32_t i) const { return weightOf(frequencyAt(i)); }
    Real shareAt(Real nu, Real S) const { return boltzmannShare(weightOf(nu), S); }
    // Boltzmann weights of a block; the block's frequencies into nu.
    bool weights(int first, int count, double *nu, double *out) const {
        pointValues(first, count, top, Nd, nu);
        return kept(first, count, out);
    }
};

// Pass 1 of every product: S = 1 / Σ boltzmannWeight(ν_i).
Real boltzmannNorm(const ProductPoints &p) {
    const Real W = sumOfPoints(
        p.n,
        [&](int first, int count, double *out) {
            double nu[kBlockSize];
            return p.weights(first, count, nu, out);
        },
        [&](int32_t i) { return p.weightAt(i); });
    return Real(1) / W;
}

// Passes 2 and 3: the running maximum of P_i (strictly greater replaces it), the scale, then the
// points. productAt(i) evaluates P_i left to right the checked way; productBlock(first, count,
// out) the same for a block, false when doubtful. `prepare` computes, before pass 2 and only when
// there are points, the constants of the second factor (it may fail as the first point would).
// Returns the scale drawn with.
template <typename Prepare, typename Product, typename ProductBlock>
Real drawProduct(MainWindow &f, Int16 N, Real pointsPerUnit, Real Hp, QRgb colour, Prepare prepare,
                 Product productAt, ProductBlock productBlock) {
    const int n = N.value();
    if (n >= 1) prepare();
    // Pass 2's fast blocks, kept for pass 3.
    KeptBlocks products(n, productBlock);
    const Real Pmax = maxOfPoints(n, std::ref(products), productAt);

    const Real mpScale = curveScale(f, [&] { return Pmax / Hp; });

    drawPass(f, n, mpScale, colour, std::ref(products), ByPointsPerUnit{pointsPerUnit}, productAt);
    return mpScale;
}

// T, Mr, the peak block, N, Mv, vMax and pointsPerUnit, in the order in which the normal and the
// Maxwell products read and derive them.
struct PeakFirst {
    Real Hp;
    Int16 N;
    Real vMax, pointsPerUnit;
};
PeakFirst readPeakFirst(MainWindow &f) {
    f.T = readT(f);
    readMr(f);
    const Real Hp = peakHeight(f.phys, f.T, f.Mr, minusOneTicked(f));
    const Int16 N = readPointCount(f);
    f.Mv = readMv(f);
    const Real vMax = Real(20) * f.Mv;
    const Real pointsPerUnit = Real(N) / Real(20);
    return {Hp, N, vMax, pointsPerUnit};
}

} // namespace

void hvBoltzmannCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        f.T = readT(f);
        readMr(f);
        const Int16 N = readPointCount(f);
        f.Mv = readMv(f);
        const Real pointsPerUnit = Real(N) / Real(20);
        const Real vMax = Real(20) * f.Mv;
        const Real Hp = peakHeight(f.phys, f.T, f.Mr, minusOneTicked(f));

        const ProductPoints p(f, N, vMax);
        const Real S = boltzmannNorm(p);
        const double s = S.value(), h = f.phys.h.value();
        const Real mpScale = drawProduct(
            f, N, pointsPerUnit, Hp, kBoltzmannColour, [] {},
            [&](int32_t i) {
                const Real nu = p.frequencyAt(i);
                const Real B = p.shareAt(nu, S);
                return hvProduct(B, f.phys.h, nu);
            },
            [&](int first, int count, double *out) {
                double nu[kBlockSize];
                if (!p.weights(first, count, nu, out)) return false;
                for (int j = 0; j < count; ++j)
                    out[j] = hvProduct(boltzmannShare(out[j], s), h, nu[j]);
                return true;
            });
        addCurve(
            f, readoutScale(ReadoutKind::hvBoltzmann, f.Mv, mpScale),
            legendText(QStringLiteral("hν · Больцман"), {{QStringLiteral("T"), f.T, QStringLiteral("K")}}),
            QColor::fromRgb(kBoltzmannColour));
    });
}

void normalProductCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        const PeakFirst peak = readPeakFirst(f);
        const Real msr = readMsr(f);
        const Real meanFreq = msr * peak.vMax;
        const Real divisor = readDivisor(f);
        const float sigmaFreq = toSingle(meanFreq / divisor);

        const ProductPoints p(f, peak.N, peak.vMax);
        const Real S = boltzmannNorm(p);
        const double s = S.value(), h = f.phys.h.value(), mu = meanFreq.value();
        NormalConstants normal{1, 0};
        const Real mpScale = drawProduct(
            f, peak.N, peak.pointsPerUnit, peak.Hp, kNormalColour,
            [&] { normal = normalConstants(sigmaFreq, f.phys.pi); },
            [&](int32_t i) {
                const Real nu = p.frequencyAt(i);
                const Real B = p.shareAt(nu, S);
                const Real g = normalDensity(nu, meanFreq, sigmaFreq, f.phys.pi);
                return hvProduct(B, g, f.phys.h, nu);
            },
            [&](int first, int count, double *out) {
                double nu[kBlockSize], g[kBlockSize];
                if (!p.weights(first, count, nu, out) || !normalDensities(nu, count, mu, normal, g))
                    return false;
                for (int j = 0; j < count; ++j)
                    out[j] = hvProduct(boltzmannShare(out[j], s), g[j], h, nu[j]);
                return true;
            });
        addCurve(f, readoutScale(ReadoutKind::normalProduct, f.Mv, mpScale),
                 legendText(QStringLiteral("нормальное · hν · Больцман"),
                            {{QStringLiteral("T"), f.T, QStringLiteral("K")},
                             {QStringLiteral("msr"), msr},
                             {QStringLiteral("σ"), Real(sigmaFreq), QStringLiteral("Гц")}}),
                 QColor::fromRgb(kNormalColour));
    });
}

// Both factors of a point share its index: Boltzmann at ν_i, Maxwell at the speed v_i.
void maxwellProductCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        const PeakFirst peak = readPeakFirst(f);
        const Real speedMax = readSpeedMax(f);
        f.m0 = readM0(f);
        const Real a = f.m0 / Real(2) / f.phys.kB / f.T;

        const ProductPoints p(f, peak.N, peak.vMax);
        const Real S = boltzmannNorm(p);
        const double s = S.value(), h = f.phys.h.value(), speedTop = speedMax.value();
        double norm = 0;
        const Real mpScale = drawProduct(
            f, peak.N, peak.pointsPerUnit, peak.Hp, kMaxwellColour,
            [&] { norm = maxwellNorm(a, f.phys.pi).value(); },
            [&](int32_t i) {
                const Real nu = p.frequencyAt(i);
                const Real B = p.shareAt(nu, S);
                const Real m = maxwellDensity(pointValueAt(i, speedMax, peak.N), a, f.phys.pi);
                return hvProduct(B, m, f.phys.h, nu);
            },
            [&](int first, int count, double *out) {
                double nu[kBlockSize], v[kBlockSize], m[kBlockSize];
                if (!p.weights(first, count, nu, out)) return false;
                pointValues(first, count, speedTop, p.Nd, v);
                if (!maxwellDensities(v, count, a.value(), norm, m)) return false;
                for (int j = 0; j < count; ++j)
                    out[j] = hvProduct(boltzmannShare(out[j], s), m[j], h, nu[j]);
                return true;
            });
        addCurve(f, readoutScale(ReadoutKind::maxwellProduct, f.Mv, mpScale),
                 legendText(QStringLiteral("Максвелл · hν · Больцман"),
                            {{QStringLiteral("T"), f.T, QStringLiteral("K")},
                             {QStringLiteral("m0"), f.m0, QStringLiteral("кг")}}),
                 QColor::fromRgb(kMaxwellColour));
    });
}
