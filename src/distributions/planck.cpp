#include "distributions/planck.h"

#include "app/form1.h"
#include "app/number_text.h"
#include "app/trap.h"
#include "distributions/output_file.h"
#include "plot/colours.h"
#include "plot/grids.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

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
        f.Mr = parseReal(f.Text2->text());
        const Real mrExponent = parseReal(f.Text9->text());
        f.Mr = pow(Real(10), mrExponent) * f.Mr;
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
        for (int32_t i = 1; i <= iMax; ++i) {
            Real density = 0;
            if (!wavelengthMode) {
                const Real v = Real(i) * f.vMax / intervals;
                f.vGrid[i] = v;
                const Real x = k.h * v / k.kB / f.T;
                f.xGrid[i] = v;
                if (x <= Real(kMaxExponent)) {
                    const Real numerator = Real(2) * k.pi * k.h * v * v * v / k.c / k.c;
                    density = planckForm(numerator, x, minusOne);
                    const Real y = density / f.Mr;
                    if (y <= Real(kMaxHeight))
                        f.Picture1->plotPoint(toSingle(v / f.Mv), toSingle(y), kFrequencyCurve);
                }
            } else {
                const Real L = Real(i) * f.LMax / intervals;
                f.LGrid[i] = L;
                const Real x = k.h * k.c / L / k.kB / f.T;
                f.xGrid[i] = L;
                if (x <= Real(kMaxExponent)) {
                    const Real numerator = Real(2) * k.pi * k.h * k.c * k.c / L / L / L / L / L;
                    density = planckForm(numerator, x, minusOne);
                    const Real y = density / f.Mr;
                    if (y <= Real(kMaxHeight))
                        f.Picture1->plotPoint(toSingle(L / f.ML), toSingle(y), kAxisBlack);
                }
            }
            f.Esum = (f.xGrid[i] - f.xGrid[i - 1]) * density + f.Esum;
            if (recording) {
                ++writeCounter;
                if (writeCounter >= f.outStep) {
                    writeCounter = 0;
                    out->appendRecord(dataRecord(i, f.xGrid[i], density));
                }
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
    });
}
