#include "distributions/products.h"

#include "app/trap.h"
#include "distributions/curve_scheme.h"
#include "distributions/point_formulas.h"

// The products h·ν·Boltzmann, alone or times the normal or the Maxwell density. Their automatic
// scale draws the tallest product point as high as the Planck density at Wien's peak frequency
// stands with the scale Mr typed for the Planck curve, so the shapes can be laid side by side.

namespace {

// Mr = 10^exponent × mantissa, from Text2 and Text9.
void readMr(Form1 &f) {
    const Real mantissa = parseReal(f.Text2->text());
    const Real exponent = parseReal(f.Text9->text());
    f.Mr = pow(Real(10), exponent) * mantissa;
}

// Hp: the Planck density at νp = c·T/0.0051 (base 2.718, with the -1 when Check2 is ticked) in
// plot units of Mr. Run even when the typed scale would not need it.
Real peakHeight(Form1 &f) {
    const PhysConst &k = f.phys;
    const Real peakFreq = k.c * f.T / Real(0.0051);
    const Real xp = k.h * peakFreq / k.kB / f.T;
    const Real numerator = Real(2) * k.pi * k.h * peakFreq * peakFreq * peakFreq / k.c / k.c;
    Real D = pow(Real(2.718), xp);
    if (f.Check2->checkState() != Qt::Unchecked) D = D - Real(1);
    const Real Pp = numerator / D;
    return Pp / f.Mr;
}

// Pass 1 of every product: S = 1 / Σ boltzmannWeight(ν_i).
Real boltzmannNorm(const Form1 &f, Real vMax, Int16 N) {
    Real W = 0;
    for (int32_t i = 1; i <= N.value(); ++i)
        W = W + boltzmannWeight(pointValueAt(i, vMax, N), f.phys.h, f.phys.kB, f.T);
    return Real(1) / W;
}

// Passes 2 and 3: the running maximum of P_i (strictly greater replaces it), the scale, then the
// points. productAt(i) evaluates P_i left to right.
template <typename Product>
void drawProduct(Form1 &f, Int16 N, Real pointsPerUnit, Real Hp, const QColor &colour, Product productAt) {
    Real Pmax = 0;
    for (int32_t i = 1; i <= N.value(); ++i) {
        const Real P = productAt(i);
        if (P > Pmax) Pmax = P;
    }

    const Real mpScale = curveScale(f, [&] { return Pmax / Hp; });

    for (int32_t i = 1; i <= N.value(); ++i) {
        const Real P = productAt(i);
        plotCurvePoint(f, Real(i) / pointsPerUnit, P / mpScale, colour);
    }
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

        const Real S = boltzmannNorm(f, vMax, N);
        drawProduct(f, N, pointsPerUnit, Hp, kBoltzmannColour, [&](int32_t i) {
            const Real nu = pointValueAt(i, vMax, N);
            const Real B = boltzmannWeight(nu, f.phys.h, f.phys.kB, f.T) * S;
            return B * f.phys.h * nu;
        });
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

        const Real S = boltzmannNorm(f, vMax, N);
        drawProduct(f, N, pointsPerUnit, Hp, kNormalColour, [&](int32_t i) {
            const Real nu = pointValueAt(i, vMax, N);
            const Real B = boltzmannWeight(nu, f.phys.h, f.phys.kB, f.T) * S;
            const Real g = normalDensity(nu, meanFreq, sigmaFreq, f.phys.pi);
            return B * g * f.phys.h * nu;
        });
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

        const Real S = boltzmannNorm(f, vMax, N);
        drawProduct(f, N, pointsPerUnit, Hp, kMaxwellColour, [&](int32_t i) {
            const Real nu = pointValueAt(i, vMax, N);
            const Real B = boltzmannWeight(nu, f.phys.h, f.phys.kB, f.T) * S;
            const Real m = maxwellDensity(pointValueAt(i, speedMax, N), a, f.phys.pi);
            return B * m * f.phys.h * nu;
        });
    });
}
