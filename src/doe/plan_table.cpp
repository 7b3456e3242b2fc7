/*
 * Writes a plan and its results into fixed cells of the main plot, where a cell's place follows
 * from the factor and run numbers alone. The coded levels come from the plan setup, while the
 * results read the form's coefficients, so these must be fitted first. Predictions are computed
 * before the circles because their largest size sets the shared vertical scale, which stays in the
 * form as criterionSpan.
 */
#include "doe/plan_table.h"

#include "core/number_text.h"
#include "core/quadratic_fit.h"
#include "plot/plot_surface.h"
#include "plot/text_on_plot.h"
#include "ui/main_window.h"

#include <cmath>
#include <utility>

namespace {
Real absolute(Real x) {
    return Real(std::abs(x.value()));
}
} // namespace

void drawCodedPlan(PlotSurface &plot, const PlanSetup &p, const PlanTable &coded) {
    const int factorCount = p.factorCount.value(), n = p.runCount.value();
    const int coreEnd = p.coreRuns.value(), starEnd = coreEnd + p.starRuns.value();
    // Factor i sets the column and run u the row: run 3 of factor 2 lands at (0.9, 11).
    auto cell = [&](int i, int u) {
        const Real x = Real(0.9) * Real(i - 1);
        const Real y = Real(12) - Real(u - 1) / Real(2);
        writeNumber(plot, x, y, fix(Real(100) * coded[i][u]) / Real(100));
    };
    // Both ends are inclusive, so a group without runs gives first = last + 1 and draws nothing.
    for (const auto &[first, last] :
         {std::pair{1, coreEnd}, std::pair{coreEnd + 1, starEnd}, std::pair{starEnd + 1, n}})
        for (int i = 1; i <= factorCount; ++i)
            for (int u = first; u <= last; ++u)
                cell(i, u);
}

void drawResults(MainWindow &f) {
    DoeState &d = f.doe;
    PlotSurface &plot = *f.Picture1;
    const int n = d.plan.runCount.value();

    for (int j = 0; j <= 14; ++j)
        writeText(plot, Real(16), Real(12) - Real(j) / Real(2), formatReal(f.b[j]));

    // Both extremes start from 0, so all-positive predictions leave predMin at 0.
    d.predMax = 0;
    d.predMin = 0;
    for (int u = 1; u <= n; ++u) {
        const auto &coded = d.designMatrix;
        d.predictedY[u] = quadraticModel(f.b, coded[1][u], coded[2][u], coded[3][u], coded[4][u]);
        if (d.predictedY[u] > d.predMax) d.predMax = d.predictedY[u];
        if (d.predictedY[u] < d.predMin) d.predMin = d.predictedY[u];
        writeNumber(plot, Real(11), Real(12.5) - Real(u) / Real(2),
                    fix(Real(10) * d.predictedY[u]) / Real(10));
    }

    // The span is twice the largest prediction in size: predictions from −3 to 8 give 16, which
    // keeps the predicted circles within ±5.
    f.criterionSpan = d.predMax;
    if (absolute(d.predMin) > f.criterionSpan) f.criterionSpan = absolute(d.predMin);
    f.criterionSpan = Real(2) * f.criterionSpan;

    const QColor observedColour(1, 0, 0), predictedColour(250, 0, 0);
    for (int u = 1; u <= n; ++u) {
        const Real x = Real(u) / Real(3);
        plot.drawCircle(toSingle(x), toSingle(Real(10) * d.observedY[u] / f.criterionSpan), 0.1f,
                        observedColour);
        plot.drawCircle(toSingle(x), toSingle(Real(10) * d.predictedY[u] / f.criterionSpan), 0.15f,
                        predictedColour);
    }
    // The two rows of circles: the run number along x, the criterion in its unit along y.
    const CurveAxis run{QStringLiteral("опыт"), QString(), 3, QStringLiteral("№ опыта"), QString(), {}};
    const QString &unit = f.readouts.criterionUnit;
    // Inverse of the circles' factor 10 / criterionSpan, so one plot unit reads as a tenth of the
    // span.
    const CurveAxis criterion{QStringLiteral("Y"), unit, f.criterionSpan.value() / 10,
                              QStringLiteral("Y"), unit, {}};
    plot.addLegendEntry(kObservedLegend, observedColour, run, criterion, PlotSurface::Mark::keep);
    plot.addLegendEntry(kFittedLegend, predictedColour, run, criterion);
}
