#include "distributions/analog.h"

#include "app/form1.h"
#include "app/number_text.h"
#include "app/scales.h"
#include "app/trap.h"
#include "distributions/planck.h"
#include "distributions/planck_like.h"
#include "plot/grids.h"
#include "plot/legend.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
const QColor kAnalogCurve(0, 180, 0);
// Points higher than this (in plot units) are not drawn, but they are integrated.
constexpr double kMaxHeight = 20;
// Integrates and draws step i of the curve, its frequency and density already known.
void commitStep(Form1 &f, int i, Real v, Real Y, QRgb colour) {
    f.Esum = (v - f.vGrid[i - 1]) * Y + f.Esum;
    const Real y = Y / f.Mr;
    if (y <= Real(kMaxHeight)) f.Picture1->plotPoint(toSingle(v / f.Mv), toSingle(y), colour);
}
} // namespace

void analogCommand(Form1 &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kAnalogPlot;
        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        f.vMax = f.Mv * Real(20);
        f.iMax = parseInt32(f.Text40->text());
        readMr(f);
        drawMainGrid(f);
        const Real k1 = parseReal(f.Text41->text());
        const Real k2 = parseReal(f.Text42->text());
        const Real k3 = parseReal(f.Text43->text());
        const Real k4 = parseReal(f.Text44->text()); // the temperature; T is left alone
        f.sigmaT4 = f.phys.sigmaSB * k4 * k4 * k4 * k4;
        f.Text7->setText(formatReal(f.sigmaT4));
        f.Esum = 0;

        const bool minusOne = f.Check2->isChecked();
        const Real intervals = Real(f.iMax);
        const Int16 last = toInt16(intervals); // the loop counter is 16-bit
        const QRgb colour = kAnalogCurve.rgb();
        // Step i as the formula reads; it stops the command where a checked operation fails.
        auto exactStep = [&](int i) {
            const Real v = Real(i) * f.vMax / intervals;
            f.vGrid[i] = v;
            const Real x = k3 * v / k4;
            const Real Y = planckForm(k1 * pow(v, k2), x, minusOne);
            commitStep(f, i, v, Y, colour);
        };
        planckLikeSteps(
            PlanckLike{k1.value(), k2.value(), k3.value(), k4.value(), minusOne}, f.vMax.value(),
            intervals.value(), last.value(), f.vGrid,
            [&](int i, Real v, Real Y) { commitStep(f, i, v, Y, colour); }, exactStep);
        f.Text8->setText(formatReal(f.Esum));
        f.Picture1->addLegendEntry(legendText(QStringLiteral("построить график по k1,k2,k3,k4"),
                                              QStringLiteral("k4"), formatReal(k4)),
                                   colour);
    });
}
