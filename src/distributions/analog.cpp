/*
 * Draws the adjustable curve and integrates it in one pass. Scales and levels come from the boxes,
 * integratePlanckLike walks the steps with Esum as its running sum and hands points to a lambda
 * that plots them, and the sum is then shown beside sigmaT4. It all runs inside runTrapped, and
 * nothing here undoes the grid or the boxes already written when a later step fails.
 */
#include "distributions/analog.h"

#include "core/number_text.h"
#include "core/planck_like.h"
#include "plot/grids.h"
#include "plot/legend.h"
#include "plot/plot_surface.h"
#include "ui/box_readers.h"
#include "ui/curve_quantities.h"
#include "ui/main_window.h"
#include "ui/trap.h"

#include <QLineEdit>

namespace {
const QColor kAnalogCurve(0, 180, 0);
} // namespace

void analogCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        f.lastPlot = kAnalogPlot;
        f.Mv = readMv(f);
        f.vMax = f.Mv * Real(20);
        f.iMax = readIMax(f);
        readMr(f);
        drawMainGrid(*f.Picture1, f.mainOffsetY);
        const Real k1 = readReal(f.Text41);
        const Real k2 = readReal(f.Text42);
        const Real k3 = readReal(f.Text43);
        const Real k4 = readReal(f.Text44); // the temperature; T is left alone
        f.sigmaT4 = stefanBoltzmann(f.phys.sigmaSB, k4);
        f.Text7->setText(formatReal(f.sigmaT4));
        f.Esum = 0;

        const PlanckLike curve{k1.value(), k2.value(), k3.value(), k4.value(), minusOneTicked(f)};
        const Int16 last = toInt16(Real(f.iMax)); // the loop counter is 16-bit
        const QRgb colour = kAnalogCurve.rgb();
        integratePlanckLike(curve, f.vMax, f.iMax, last, f.vGrid, f.Esum, [&](int, Real v, Real Y) {
            // Dividing v by Mv gives the plot abscissa, so vMax = 20 · Mv falls at x = 20. A point
            // above kMaxDrawnHeight is left undrawn; the lambda does not touch Esum, so the cut
            // changes the picture and not the integral.
            const Real y = Y / f.Mr;
            if (y <= Real(kMaxDrawnHeight)) f.Picture1->plotPoint(toSingle(v / f.Mv), toSingle(y), colour);
        });
        f.Text8->setText(formatReal(f.Esum));
        showCriterion(f);
        addCurve(f, readoutScale(ReadoutKind::analog, f.Mv, f.Mr),
                 legendText(QStringLiteral("аналог Планка Y(ν)"),
                            {{QStringLiteral("k1"), k1},
                             {QStringLiteral("k2"), k2},
                             {QStringLiteral("k3"), k3},
                             {QStringLiteral("k4"), k4, QStringLiteral("K")}}),
                 kAnalogCurve);
    });
}
