#include "distributions/curves.h"

#include "core/point_formulas.h"
#include "distributions/curve_scheme.h"
#include "ui/curve_quantities.h"
#include "ui/trap.h"

#include <functional>

// Each curve takes two passes over its points: the first for the aggregate behind the automatic
// scale, the second to draw. The fast blocks of the first pass are kept for the second (KeptBlocks:
// at most 32767 doubles), the doubtful ones taken the checked way again.
// None of them clears the plot or draws the grid: curves are laid over what is shown.
// The passes run in blocks (core/fast_blocks.h, core/curve_pass.h); the checked formula of each
// point is the reference and the fallback of a doubtful block.

void boltzmannCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kBoltzmannPlot;
        f.T = readT(f);
        const Int16 N = readPointCount(f);
        const Real pointsPerUnit = Real(N) / Real(20);
        f.Mv = readMv(f);
        const Real vMax = Real(20) * f.Mv;
        const Real T = f.T, h = f.phys.h, kB = f.phys.kB;
        const int n = N.value();
        const double Nd = n, top = vMax.value();
        KeptBlocks weights(n, [&](int first, int count, double *out) {
            double nu[kBlockSize];
            pointValues(first, count, top, Nd, nu);
            return boltzmannWeights(nu, count, h.value(), kB.value(), T.value(), out);
        });
        auto weightAt = [&](int32_t i) { return boltzmannWeight(pointValueAt(i, vMax, N), h, kB, T); };

        const Real W = sumOfPoints(n, std::ref(weights), weightAt);
        const Real S = Real(1) / W; // boltzmannNorm

        const Real mpScale = curveScale(f, [&] { return S / Real(10); });

        const double s = S.value();
        drawPass(
            f, n, mpScale, kBoltzmannColour,
            [&](int first, int count, double *out) {
                if (!weights(first, count, out)) return false;
                for (int j = 0; j < count; ++j)
                    out[j] = boltzmannShare(out[j], s);
                return true;
            },
            ByPointsPerUnit{pointsPerUnit}, [&](int32_t i) { return boltzmannShare(weightAt(i), S); });
        addCurve(f, readoutScale(ReadoutKind::boltzmann, f.Mv, mpScale),
                 legendText(QStringLiteral("распределение Больцмана P(ν)"),
                            {{QStringLiteral("T"), f.T, QStringLiteral("K")}}),
                 QColor::fromRgb(kBoltzmannColour));
    });
}

void maxwellCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kMaxwellPlot;
        f.T = readT(f);
        const Int16 N = readPointCount(f);
        const Real pointsPerUnit = Real(N) / Real(20);
        const Real speedMax = readSpeedMax(f);
        f.m0 = readM0(f);
        const Real a = f.m0 / Real(2) / f.phys.kB / f.T;
        const Real pi = f.phys.pi;
        const int n = N.value();
        const double Nd = n, top = speedMax.value();
        // Fails, where the checked first point would, only when there is a point.
        const double norm = n >= 1 ? maxwellNorm(a, pi).value() : 0;
        KeptBlocks densities(n, [&](int first, int count, double *out) {
            double v[kBlockSize];
            pointValues(first, count, top, Nd, v);
            return maxwellDensities(v, count, a.value(), norm, out);
        });
        auto densityAt = [&](int32_t i) { return maxwellDensity(pointValueAt(i, speedMax, N), a, pi); };

        const Real F = sumOfPoints(n, std::ref(densities), densityAt);

        const Real mpScale = curveScale(f, [&] { return F * Real(1000) / Real(4000) / Real(N); });

        drawPass(f, n, mpScale, kMaxwellColour, std::ref(densities), ByPointsPerUnit{pointsPerUnit},
                 densityAt);
        addCurve(f, readoutScale(ReadoutKind::maxwell, speedMax / Real(20), mpScale),
                 legendText(QStringLiteral("распределение Максвелла f(V)"),
                            {{QStringLiteral("T"), f.T, QStringLiteral("K")},
                             {QStringLiteral("m0"), f.m0, QStringLiteral("кг")}}),
                 QColor::fromRgb(kMaxwellColour));
    });
}

void normalCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kNormalPlot;
        const Int16 N = readPointCount(f);
        f.Mv = readMv(f);
        const Real vMax = Real(20) * f.Mv;
        const Real msr = readMsr(f);
        const Real meanFreq = msr * vMax;
        const Real divisor = readDivisor(f);
        const float sigmaFreq = toSingle(meanFreq / divisor);
        const Real pi = f.phys.pi;
        const int n = N.value();
        const double Nd = n, top = vMax.value();
        // σ = 0 fails here, as the checked first point would, only when there is a point.
        const NormalConstants k = n >= 1 ? normalConstants(sigmaFreq, pi) : NormalConstants{1, 0};
        KeptBlocks densities(n, [&](int first, int count, double *out) {
            double nu[kBlockSize];
            pointValues(first, count, top, Nd, nu);
            return normalDensities(nu, count, meanFreq.value(), k, out);
        });

        auto densityAt = [&](int32_t i) {
            return normalDensity(pointValueAt(i, vMax, N), meanFreq, sigmaFreq, pi);
        };
        const Real G = sumOfPoints(n, std::ref(densities), densityAt);

        const Real mpScale = curveScale(f, [&] { return G * Real(1000) / Real(4000) / Real(N); });

        // x = ν_i / Mv.
        auto xAt = [&]<typename R>(R i) { return gridPoint(i, R(vMax), R(Real(N))) / R(f.Mv); };
        drawPass(f, n, mpScale, kNormalColour, std::ref(densities), xAt, densityAt);
        addCurve(f, readoutScale(ReadoutKind::normal, f.Mv, mpScale),
                 legendText(QStringLiteral("нормальное распределение f(ν)"),
                            {{QStringLiteral("msr"), msr},
                             {QStringLiteral("σ"), Real(sigmaFreq), QStringLiteral("Гц")}}),
                 QColor::fromRgb(kNormalColour));
    });
}

// Not recorded in lastPlot: the scroll bar never redraws it.
void rayleighCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        const Int16 N = readPointCount(f);
        const Real pointsPerUnit = Real(N) / Real(20);
        f.Mv = readMv(f);
        const Real vMax = Real(20) * f.Mv;
        const Real pi = f.phys.pi, c = f.phys.c;
        const int n = N.value();
        const double Nd = n, top = vMax.value();
        auto densities = [&](int first, int count, double *out) {
            double nu[kBlockSize];
            pointValues(first, count, top, Nd, nu);
            rayleighDensities(nu, count, pi.value(), c.value(), out);
            return true;
        };
        auto densityAt = [&](int32_t i) { return rayleighDensity(pointValueAt(i, vMax, N), pi, c); };

        // Every step of the term rounds monotonically in |ν_i|, which grows with i: point N holds the
        // largest value, and if any point's term fails, point N's fails too. So pass 1 needs only
        // point N (the same maximum, and the same failure before anything is drawn).
        Real Rmax = 0;
        if (Real(2) * pi > Real(0) && c * c > Real(0)) {
            if (n >= 1) {
                const Real last = densityAt(n);
                if (last > Rmax) Rmax = last;
            }
        } else {
            Rmax = maxOfPoints(n, densities, densityAt);
        }

        const Real mpScale = curveScale(f, [&] { return Rmax / Real(12); });

        drawPass(f, n, mpScale, kRayleighColour, densities, ByPointsPerUnit{pointsPerUnit}, densityAt);
        addCurve(f, readoutScale(ReadoutKind::rayleigh, f.Mv, mpScale),
                 legendText(QStringLiteral("распределение Релея R(ν)"), {}),
                 QColor::fromRgb(kRayleighColour));
    });
}
