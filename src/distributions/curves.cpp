#include "distributions/curves.h"

#include "app/trap.h"
#include "distributions/curve_scheme.h"
#include "distributions/point_formulas.h"

// Each curve takes two passes over its points: the first for the aggregate behind the automatic
// scale, the second to draw. Values are computed again rather than kept, so memory stays flat in N.
// None of them clears the plot or draws the grid: curves are laid over what is shown.

void boltzmannCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kBoltzmannPlot;
        f.T = parseReal(f.Text44->text());
        const Int16 N = parseInt16(f.Text40->text());
        const Real pointsPerUnit = Real(N) / Real(20);
        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        const Real vMax = Real(20) * f.Mv;
        const Real T = f.T, h = f.phys.h, kB = f.phys.kB;

        Real W = 0;
        for (int32_t i = 1; i <= N.value(); ++i)
            W = W + boltzmannWeight(pointValueAt(i, vMax, N), h, kB, T);
        const Real S = Real(1) / W; // boltzmannNorm

        const Real mpScale = curveScale(f, [&] { return S / Real(10); });

        for (int32_t i = 1; i <= N.value(); ++i) {
            const Real q = boltzmannWeight(pointValueAt(i, vMax, N), h, kB, T) * S;
            plotCurvePoint(f, Real(i) / pointsPerUnit, q / mpScale, kBoltzmannColour);
        }
    });
}

void maxwellCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kMaxwellPlot;
        f.T = parseReal(f.Text44->text());
        const Int16 N = parseInt16(f.Text40->text());
        const Real pointsPerUnit = Real(N) / Real(20);
        const Real speedMax = parseReal(f.Text1->text());
        f.m0 = parseReal(f.Text5->text());
        const Real a = f.m0 / Real(2) / f.phys.kB / f.T;
        const Real pi = f.phys.pi;

        Real F = 0;
        for (int32_t i = 1; i <= N.value(); ++i)
            F = F + maxwellDensity(pointValueAt(i, speedMax, N), a, pi);

        const Real mpScale = curveScale(f, [&] { return F * Real(1000) / Real(4000) / Real(N); });

        for (int32_t i = 1; i <= N.value(); ++i) {
            const Real q = maxwellDensity(pointValueAt(i, speedMax, N), a, pi);
            plotCurvePoint(f, Real(i) / pointsPerUnit, q / mpScale, kMaxwellColour);
        }
    });
}

void normalCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kNormalPlot;
        const Int16 N = parseInt16(f.Text40->text());
        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        const Real vMax = Real(20) * f.Mv;
        const Real msr = parseReal(f.Text16->text());
        const Real meanFreq = msr * vMax;
        const Real divisor = parseReal(f.Text6->text());
        const float sigmaFreq = toSingle(meanFreq / divisor);
        const Real pi = f.phys.pi;

        Real G = 0;
        for (int32_t i = 1; i <= N.value(); ++i)
            G = G + normalDensity(pointValueAt(i, vMax, N), meanFreq, sigmaFreq, pi);

        const Real mpScale = curveScale(f, [&] { return G * Real(1000) / Real(4000) / Real(N); });

        for (int32_t i = 1; i <= N.value(); ++i) {
            const Real nu = pointValueAt(i, vMax, N);
            const Real q = normalDensity(nu, meanFreq, sigmaFreq, pi);
            plotCurvePoint(f, nu / f.Mv, q / mpScale, kNormalColour);
        }
    });
}

// Not recorded in lastPlot: the scroll bar never redraws it.
void rayleighCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        const Int16 N = parseInt16(f.Text40->text());
        const Real pointsPerUnit = Real(N) / Real(20);
        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        const Real vMax = Real(20) * f.Mv;
        const Real pi = f.phys.pi, c = f.phys.c;

        Real Rmax = 0;
        for (int32_t i = 1; i <= N.value(); ++i) {
            const Real r = rayleighDensity(pointValueAt(i, vMax, N), pi, c);
            if (r > Rmax) Rmax = r;
        }

        const Real mpScale = curveScale(f, [&] { return Rmax / Real(12); });

        for (int32_t i = 1; i <= N.value(); ++i) {
            const Real q = rayleighDensity(pointValueAt(i, vMax, N), pi, c);
            plotCurvePoint(f, Real(i) / pointsPerUnit, q / mpScale, kRayleighColour);
        }
    });
}
