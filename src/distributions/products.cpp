#include "distributions/products.h"

#include "app/scales.h"
#include "app/trap.h"
#include "distributions/curve_blocks.h"
#include "distributions/curve_scheme.h"
#include "distributions/planck.h"
#include "distributions/point_formulas.h"
#include "plot/legend.h"

// The products h·ν·Boltzmann, alone or times the normal or the Maxwell density. Their automatic
// scale draws the tallest product point as high as the Planck density at Wien's peak frequency
// stands with the scale Mr typed for the Planck curve, so the shapes can be laid side by side.

using namespace curveblocks;

namespace {

// Hp: the Planck density at νp = c·T/0.0051 (base 2.718, with the -1 when Check2 is ticked) in
// plot units of Mr. Run even when the typed scale would not need it.
Real peakHeight(Form1 &f) {
    const PhysConst &k = f.phys;
    const Real peakFreq = k.c * f.T / Real(0.0051);
    const Real xp = k.h * peakFreq / k.kB / f.T;
    const Real numerator = Real(2) * k.pi * k.h * peakFreq * peakFreq * peakFreq / k.c / k.c;
    const Real Pp = planckForm(numerator, xp, f.Check2->checkState() != Qt::Unchecked);
    return Pp / f.Mr;
}

// The working values every product shares, for the block passes.
struct ProductPoints {
    Form1 &f;
    Int16 N;
    Real vMax;
    int n;
    double Nd, top;
    ProductPoints(Form1 &form, Int16 count, Real frequencyMax)
        : f(form), N(count), vMax(frequencyMax), n(count.value()), Nd(count.value()),
          top(frequencyMax.value()) {}

    Real weightAt(int32_t i) const {
        return boltzmannWeight(pointValueAt(i, vMax, N), f.phys.h, f.phys.kB, f.T);
    }
    // Boltzmann weights of a block; the block's frequencies into nu.
    bool weights(int first, int count, double *nu, double *out) const {
        pointValues(first, count, top, Nd, nu);
        return boltzmannWeights(nu, count, f.phys.h.value(), f.phys.kB.value(), f.T.value(), out);
    }
};

// Pass 1 of every product: S = 1 / Σ boltzmannWeight(ν_i).
Real boltzmannNorm(const ProductPoints &p) {
    const Real W = sumPass(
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
template <typename Prepare, typename Product, typename ProductBlock>
void drawProduct(Form1 &f, Int16 N, Real pointsPerUnit, Real Hp, QRgb colour, Prepare prepare,
                 Product productAt, ProductBlock productBlock) {
    const int n = N.value();
    if (n >= 1) prepare();
    const Real Pmax = maxPass(n, productBlock, productAt);

    const Real mpScale = curveScale(f, [&] { return Pmax / Hp; });

    const double ppu = pointsPerUnit.value();
    drawPass(
        f, n, mpScale, colour, productBlock, [&](int i) { return double(i) / ppu; },
        [&](int32_t i) { plotCurvePoint(f, Real(i) / pointsPerUnit, productAt(i) / mpScale, colour); });
}

} // namespace

void hvBoltzmannCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        f.T = parseReal(f.Text44->text());
        readMr(f);
        const Int16 N = parseInt16(f.Text40->text());
        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        const Real pointsPerUnit = Real(N) / Real(20);
        const Real vMax = Real(20) * f.Mv;
        const Real Hp = peakHeight(f);

        const ProductPoints p(f, N, vMax);
        const Real S = boltzmannNorm(p);
        const double s = S.value(), h = f.phys.h.value();
        drawProduct(
            f, N, pointsPerUnit, Hp, kBoltzmannColour, [] {},
            [&](int32_t i) {
                const Real nu = pointValueAt(i, vMax, N);
                const Real B = boltzmannWeight(nu, f.phys.h, f.phys.kB, f.T) * S;
                return B * f.phys.h * nu;
            },
            [&](int first, int count, double *out) {
                double nu[kBlockSize];
                if (!p.weights(first, count, nu, out)) return false;
                for (int j = 0; j < count; ++j)
                    out[j] = out[j] * s * h * nu[j];
                return true;
            });
        f.Picture1->addLegendEntry(legendText(QStringLiteral("h * v * Больцман"), QStringLiteral("T"),
                                              formatReal(f.T), QStringLiteral("K")),
                                   kBoltzmannColour);
    });
}

void normalProductCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        f.T = parseReal(f.Text44->text());
        readMr(f);
        const Real Hp = peakHeight(f);
        const Int16 N = parseInt16(f.Text40->text());
        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        const Real vMax = Real(20) * f.Mv;
        const Real pointsPerUnit = Real(N) / Real(20);
        const Real msr = parseReal(f.Text16->text());
        const Real meanFreq = msr * vMax;
        const Real divisor = parseReal(f.Text6->text());
        const float sigmaFreq = toSingle(meanFreq / divisor);

        const ProductPoints p(f, N, vMax);
        const Real S = boltzmannNorm(p);
        const double s = S.value(), h = f.phys.h.value(), mu = meanFreq.value();
        NormalConstants k{1, 0};
        drawProduct(
            f, N, pointsPerUnit, Hp, kNormalColour, [&] { k = normalConstants(sigmaFreq, f.phys.pi); },
            [&](int32_t i) {
                const Real nu = pointValueAt(i, vMax, N);
                const Real B = boltzmannWeight(nu, f.phys.h, f.phys.kB, f.T) * S;
                const Real g = normalDensity(nu, meanFreq, sigmaFreq, f.phys.pi);
                return B * g * f.phys.h * nu;
            },
            [&](int first, int count, double *out) {
                double nu[kBlockSize], g[kBlockSize];
                if (!p.weights(first, count, nu, out) || !normalDensities(nu, count, mu, k, g)) return false;
                for (int j = 0; j < count; ++j)
                    out[j] = out[j] * s * g[j] * h * nu[j];
                return true;
            });
        f.Picture1->addLegendEntry(legendText(QStringLiteral("Нормальное * h * v * Больцман"),
                                              QStringLiteral("T"), formatReal(f.T), QStringLiteral("K")),
                                   kNormalColour);
    });
}

// Both factors of a point share its index: Boltzmann at ν_i, Maxwell at the speed v_i.
void maxwellProductCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        f.T = parseReal(f.Text44->text());
        readMr(f);
        const Real Hp = peakHeight(f);
        const Int16 N = parseInt16(f.Text40->text());
        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        const Real vMax = Real(20) * f.Mv;
        const Real pointsPerUnit = Real(N) / Real(20);
        const Real speedMax = parseReal(f.Text1->text());
        f.m0 = parseReal(f.Text5->text());
        const Real a = f.m0 / Real(2) / f.phys.kB / f.T;

        const ProductPoints p(f, N, vMax);
        const Real S = boltzmannNorm(p);
        const double s = S.value(), h = f.phys.h.value(), speedTop = speedMax.value();
        double norm = 0;
        drawProduct(
            f, N, pointsPerUnit, Hp, kMaxwellColour, [&] { norm = maxwellNorm(a, f.phys.pi).value(); },
            [&](int32_t i) {
                const Real nu = pointValueAt(i, vMax, N);
                const Real B = boltzmannWeight(nu, f.phys.h, f.phys.kB, f.T) * S;
                const Real m = maxwellDensity(pointValueAt(i, speedMax, N), a, f.phys.pi);
                return B * m * f.phys.h * nu;
            },
            [&](int first, int count, double *out) {
                double nu[kBlockSize], v[kBlockSize], m[kBlockSize];
                if (!p.weights(first, count, nu, out)) return false;
                pointValues(first, count, speedTop, p.Nd, v);
                if (!maxwellDensities(v, count, a.value(), norm, m)) return false;
                for (int j = 0; j < count; ++j)
                    out[j] = out[j] * s * m[j] * h * nu[j];
                return true;
            });
        f.Picture1->addLegendEntry(legendText(QStringLiteral("Максвел * h * v * Больцман"),
                                              QStringLiteral("T"), formatReal(f.T), QStringLiteral("K")),
                                   kMaxwellColour);
    });
}
