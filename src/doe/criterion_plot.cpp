#include "doe/criterion_plot.h"

#include "core/number_text.h"
#include "core/quadratic_fit.h"
#include "doe/run_plan.h"
#include "plot/colours.h"
#include "plot/grids.h"
#include "plot/plot_surface.h"
#include "ui/box_readers.h"
#include "ui/main_window.h"
#include "ui/trap.h"

#include <QLabel>
#include <QScrollBar>

namespace {
// The events arm no trap of the plan run, but extreme coefficients must not end the program.
void redrawTrapped(MainWindow &f) {
    runTrapped(&f, kProcessingError, [&] { plotCriterionOrReport(f); });
}
} // namespace

QString plotCriterion(MainWindow &f) {
    if (f.criterionSpan == Real(0)) return kNoRegression;
    if (!(f.errorScale > 0)) return kRaiseErrorScale;
    const int factor = criterionFactor(f);

    f.Picture2->clear();
    drawSmallGrid(*f.Picture2, f.smallOffsetY);

    CheckedArray<Real, 1, 4> x;
    x.fill(Real(0));
    const Real scale = Real(double(f.errorScale));
    for (int point = 0; point <= 8; ++point) {
        x[factor] = Real(point) / Real(4) - Real(1);
        const Real y = quadraticModel(f.b, x[1], x[2], x[3], x[4]);
        f.Picture2->drawCircle(toSingle(Real(point) / Real(2)), toSingle(y / scale), 0.1f, kAxisBlack);
    }
    return QString();
}

void plotCriterionOrReport(MainWindow &f) {
    const QString notDrawn = plotCriterion(f);
    if (!notDrawn.isEmpty()) showError(&f, notDrawn);
}

void setErrorScale(MainWindow &f) {
    const Real setting = Real(f.HScroll1->value());
    f.errorScale = toSingle(fix(Real(100) * f.criterionSpan * setting / Real(20) / Real(3)) / Real(100));
    f.Label67->setText(QStringLiteral("Мошибки=") + formatReal32(f.errorScale) + QStringLiteral("  %/см"));
}

void errorScaleChanged(MainWindow &f) {
    // The slider keeps the hundredths of the end of a run: cut to a whole number, a move and
    // back would not return to the same scale, and a small criterion would give 0 everywhere.
    runTrapped(&f, kProcessingError, [&] {
        setErrorScale(f);
        plotCriterionOrReport(f);
    });
}

void smallOffsetChanged(MainWindow &f) {
    f.smallOffsetY = Real(f.VScroll2->value()) / Real(10);
    redrawTrapped(f);
}

void factorChosen(MainWindow &f) {
    redrawTrapped(f);
}
