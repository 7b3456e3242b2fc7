#include "distributions/planck.h"

#include "app/form1.h"
#include "app/number_text.h"
#include "app/scales.h"
#include "app/trap.h"
#include "app/vector_math.h"
#include "distributions/output_file.h"
#include "plot/colours.h"
#include "plot/grids.h"
#include "plot/legend.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QColor kFrequencyCurve(0, 0, 250);
const QColor kWienFrequencyMarker(0, 0, 180);
// Against wavelength the curve and the marker are drawn in the axis colour.

// Above this exponent a point is neither computed nor drawn: its density counts as 0.
constexpr double kMaxExponent = 72;
// Points higher than this (in plot units) are not drawn, but they are integrated.
constexpr double kMaxHeight = 20;

QString headerRecord(const QString &modeText, Real T, Int32 iMax) {
    return modeText + QStringLiteral("    T= ") + formatReal(T) + QStringLiteral("    iMax= ") +
           formatInt(iMax) + QStringLiteral("\r\n");
}

QString dataRecord(int32_t i, Real x, Real density) {
    return QStringLiteral("    i= ") + formatInt(i) + QStringLiteral("    v(i), L(i)= ") + formatReal(x) +
           QStringLiteral("    r(i)= ") + formatReal(density) + QStringLiteral("\r\n");
}

QString closingRecord(Real Esum, Real sigmaT4) {
    return QStringLiteral("EE=   ") + formatReal(Esum) + QStringLiteral("    Esi= ") + formatReal(sigmaT4);
}

// Points first .. first + n − 1 of the curve in a block, in plain doubles with 2.718^x taken as
// exp(x · ln 2.718) through the vectorised exp: abscissas, the plot coordinates of the points drawn
// and the running integral, in the formula's order. Returns false when a point could fail, or come
// out otherwise, under the checked formula; nothing of the block is used then.
struct PlanckPoints {
    double h, kB, c, pi, T, Mr, scale;
    bool wavelength, minusOne;
};
constexpr int kPlanckBlock = 256;
struct PlanckBlock {
    double at[kPlanckBlock];
    float px[kPlanckBlock], py[kPlanckBlock];
    bool drawn[kPlanckBlock];
};

bool planckBlock(const PlanckPoints &p, double top, double intervals, int first, int n, double previousAt,
                 double &esum, PlanckBlock &out) {
    double arg[kPlanckBlock], power[kPlanckBlock], x[kPlanckBlock];
    static const double lnBase = std::log(2.718);
    for (int j = 0; j < n; ++j) {
        const double a = double(first + j) * top / intervals;
        out.at[j] = a;
        x[j] = p.wavelength ? p.h * p.c / a / p.kB / p.T : p.h * a / p.kB / p.T;
        arg[j] = x[j] <= kMaxExponent ? x[j] * lnBase : 0.0;
    }
    expArray(arg, power, n);
    bool sound = p.Mr != 0 && p.scale != 0;
    double e = esum;
    for (int j = 0; j < n; ++j) {
        const double a = out.at[j];
        double density = 0;
        const bool computed = x[j] <= kMaxExponent;
        if (computed) {
            const double numerator = p.wavelength ? 2 * p.pi * p.h * p.c * p.c / a / a / a / a / a
                                                  : 2 * p.pi * p.h * a * a * a / p.c / p.c;
            density = numerator / (p.minusOne ? power[j] - 1 : power[j]);
            sound &= arg[j] >= -700 && (!p.minusOne || std::abs(arg[j]) >= 1e-3) && std::isfinite(density);
        }
        const double y = density / p.Mr, px = a / p.scale;
        out.drawn[j] = computed && y <= kMaxHeight;
        out.px[j] = float(px);
        out.py[j] = float(y);
        sound &= std::isfinite(x[j]) && a != 0 &&
                 (!out.drawn[j] || (std::isfinite(out.px[j]) && std::isfinite(out.py[j])));
        e = (a - previousAt) * density + e;
        previousAt = a;
    }
    sound &= std::isfinite(e);
    if (sound) esum = e;
    return sound;
}

} // namespace

Real planckForm(Real numerator, Real x, bool minusOne) {
    const Real power = pow(Real(2.718), x);
    return minusOne ? numerator / (power - Real(1)) : numerator / power;
}

void planckCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        const PhysConst &k = f.phys;
        f.T = parseReal(f.Text44->text());
        f.Mv = Real(1e12) * parseReal(f.Text3->text());
        f.ML = Real(1e-6) * parseReal(f.Text4->text());
        f.lastPlot = kPlanckPlot;
        f.fileNo = f.Text12->text();
        f.nOut = parseInt16(f.Text39->text());
        f.iMax = parseInt32(f.Text40->text());
        f.outStep = toInt16(Real(f.iMax) / Real(f.nOut));
        Int16 writeCounter = toInt16(Real(f.outStep) / Real(2));
        f.vMax = f.Mv * Real(20);
        f.LMax = f.ML * Real(20);
        readMr(f);
        f.Esum = 0;
        const bool wavelengthMode = f.Option7->isChecked();
        if (wavelengthMode) f.Mr = Real(1e21) * f.Mr; // "Mr (L)= Mr(v) *10^21"
        drawMainGrid(f);
        f.sigmaT4 = k.sigmaSB * f.T * f.T * f.T * f.T;
        f.Text7->setText(formatReal(f.sigmaT4));
        const QString modeText =
            wavelengthMode ? QStringLiteral("по длинне волны") : QStringLiteral("по частоте излучения");

        const bool recording = f.Check1->isChecked();
        std::optional<OutputFile> out;
        if (recording) {
            out.emplace(f.fileNo);
            out->appendRecord(headerRecord(modeText, f.T, f.iMax));
        }

        const bool minusOne = f.Check2->isChecked();
        const int32_t iMax = f.iMax.value();
        const Real intervals = Real(f.iMax);
        const QRgb colour = wavelengthMode ? kAxisBlack.rgb() : kFrequencyCurve.rgb();
        Grid &grid = wavelengthMode ? f.LGrid : f.vGrid;
        const Real scale = wavelengthMode ? f.ML : f.Mv;
        // What follows the density of point i: the drawing, the integral and the record.
        auto commit = [&](int32_t i, Real at, Real density, bool computed) {
            if (computed) {
                const Real y = density / f.Mr;
                if (y <= Real(kMaxHeight)) f.Picture1->plotPoint(toSingle(at / scale), toSingle(y), colour);
            }
            f.Esum = (f.xGrid[i] - f.xGrid[i - 1]) * density + f.Esum;
            if (recording) {
                ++writeCounter;
                if (writeCounter >= f.outStep) {
                    writeCounter = 0;
                    out->appendRecord(dataRecord(i, f.xGrid[i], density));
                }
            }
        };
        // Point i as the formula reads; it stops the command where a checked operation fails.
        auto exactPoint = [&](int32_t i) {
            Real density = 0;
            const Real at = Real(i) * (wavelengthMode ? f.LMax : f.vMax) / intervals;
            grid[i] = at;
            const Real x = wavelengthMode ? k.h * k.c / at / k.kB / f.T : k.h * at / k.kB / f.T;
            f.xGrid[i] = at;
            const bool computed = x <= Real(kMaxExponent);
            if (computed) {
                const Real numerator = wavelengthMode
                                           ? Real(2) * k.pi * k.h * k.c * k.c / at / at / at / at / at
                                           : Real(2) * k.pi * k.h * at * at * at / k.c / k.c;
                density = planckForm(numerator, x, minusOne);
            }
            commit(i, at, density, computed);
        };
        const double top = (wavelengthMode ? f.LMax : f.vMax).value();
        const PlanckPoints points{k.h.value(),  k.kB.value(),  k.c.value(),    k.pi.value(), f.T.value(),
                                  f.Mr.value(), scale.value(), wavelengthMode, minusOne};
        PlanckBlock block;
        for (int32_t first = 1; first <= iMax; first += kPlanckBlock) {
            const int n = std::min<int32_t>(kPlanckBlock, iMax - first + 1);
            double esum = f.Esum.value();
            // A recorded run takes the formula itself, so the file holds its very digits.
            if (!recording && first + n - 1 <= Grid::upper &&
                planckBlock(points, top, intervals.value(), first, n, f.xGrid[first - 1].value(), esum,
                            block)) {
                int drawn = 0; // the points drawn, packed in their order
                for (int j = 0; j < n; ++j) {
                    grid[first + j] = block.at[j];
                    f.xGrid[first + j] = block.at[j];
                    block.px[drawn] = block.px[j];
                    block.py[drawn] = block.py[j];
                    drawn += block.drawn[j];
                }
                f.Picture1->plotPoints(block.px, block.py, drawn, colour);
                f.Esum = esum;
            } else {
                for (int32_t i = first; i < first + n; ++i)
                    exactPoint(i);
            }
        }

        if (f.Esum < Real(0)) f.Esum = -f.Esum;
        f.Text8->setText(formatReal(f.Esum));
        if (recording) out->appendRecord(closingRecord(f.Esum, f.sigmaT4));

        // Wien's displacement law.
        if (wavelengthMode) {
            const Real lambdaMax = Real(0.0029) / f.T;
            const float at = toSingle(lambdaMax / f.ML);
            f.Picture1->drawLine(at, 0, at, 12, kAxisBlack);
        } else {
            const Real nuMax = k.c * f.T / Real(0.0051);
            const float at = toSingle(nuMax / f.Mv);
            f.Picture1->drawLine(at, 0, at, 12, kWienFrequencyMarker);
        }
        f.Picture1->addLegendEntry(legendText(QStringLiteral("Распределение Планка"), QStringLiteral("T"),
                                              formatReal(f.T), QStringLiteral("K")),
                                   colour);
    });
}
