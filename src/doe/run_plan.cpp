#include "doe/run_plan.h"

#include "core/data_file.h"
#include "core/number_text.h"
#include "core/plan_catalogue.h"
#include "core/planck_like.h"
#include "core/quadratic_fit.h"
#include "doe/criterion_plot.h"
#include "doe/plan_table.h"
#include "plot/grids.h"
#include "plot/plot_surface.h"
#include "plot/text_on_plot.h"
#include "ui/box_readers.h"
#include "ui/main_window.h"
#include "ui/trap.h"

#include <QFile>
#include <QLineEdit>

#include <cmath>
#include <exception>
#include <optional>
#include <vector>

namespace {

// The curves whose criteria the run will ask for: each run's factors (when the criterion is the
// response) as the run computes them, and the zero levels of the closing criterion.
std::vector<PlanckLike> criterionCurves(MainWindow &f) {
    const DoeState &d = f.doe;
    const bool minusOne = minusOneTicked(f);
    std::vector<PlanckLike> curves;
    // In plain doubles: a run whose factors fail gives a curve that no run asks for.
    auto level = [&](int i, int u) {
        return factorLevel(d.designMatrix[i][u].value(), d.kInterval[i].value(), d.kZero[i].value());
    };
    if (responseSource(f) == ResponseKind::planckLike)
        for (int u = 1; u <= d.plan.runCount.value(); ++u)
            curves.push_back({level(1, u), level(2, u), level(3, u), level(4, u), minusOne});
    curves.push_back(
        {d.kZero[1].value(), d.kZero[2].value(), d.kZero[3].value(), d.kZero[4].value(), minusOne});
    return curves;
}

// The integral criterion at k1..k4, into the window's sigmaT4, Esum and vGrid.
Real criterionAt(MainWindow &f, PlanckLikeCriteria &criteria, Real k1, Real k2, Real k3, Real k4) {
    const PlanckLike c{k1.value(), k2.value(), k3.value(), k4.value(), minusOneTicked(f)};
    return criteria.criterion(c, f.phys.sigmaSB, f.vMax, f.iMax, f.vGrid, f.sigmaT4, f.Esum);
}

// The first step: the plot cleared, the plan chosen and its coded table drawn, the factors' zero
// levels and intervals read and written, the grid of the integral read.
void layOutPlan(MainWindow &f) {
    DoeState &d = f.doe;
    f.Picture1->clear();
    startPlanReadout(f);
    drawMainGrid(*f.Picture1, f.mainOffsetY);
    f.lastPlot = kPlanPlot;
    f.fileNo = f.Text12->text();

    d.plan = PlanSetup{};
    fillPlanColumns(d);
    d.plan = planSetup(planTypeChosen(f));
    drawCodedPlan(*f.Picture1, d.plan, buildDesignMatrix(d));

    const std::pair<QLineEdit *, QLineEdit *> boxes[4] = {
        {f.Text41, f.Text45}, {f.Text42, f.Text46}, {f.Text43, f.Text47}, {f.Text44, f.Text48}};
    for (int i = 1; i <= 4; ++i) {
        d.kZero[i] = readReal(boxes[i - 1].first);
        d.kInterval[i] = readReal(boxes[i - 1].second) * d.kZero[i] / Real(100);
    }

    const Real n = d.plan.runCount;
    for (int i = 1; i <= 4; ++i) {
        const QString line = formatReal(d.kZero[i] - d.kInterval[i]) + QStringLiteral("  ") +
                             formatReal(d.kZero[i]) + QStringLiteral("  ") +
                             formatReal(d.kZero[i] + d.kInterval[i]);
        writeText(*f.Picture1, Real(0), Real(11.5) - (n + Real(i - 1)) / Real(2), line);
    }

    f.Mv = readMv(f);
    f.vMax = f.Mv * Real(20);
    f.iMax = readIMax(f);
}

// Each run's factor levels and response, written in the table. A failure names its message: the
// read of the plan file's, else the processing's.
void runResponses(MainWindow &f, DataItemReader &reader, PlanckLikeCriteria &criteria, QString &message) {
    DoeState &d = f.doe;
    const int n = d.plan.runCount.value();
    const ResponseKind source = responseSource(f);
    for (int u = 1; u <= n; ++u) {
        for (int i = 1; i <= 4; ++i)
            d.kValue[i] = factorLevel(d.designMatrix[i][u], d.kInterval[i], d.kZero[i]);

        if (source == ResponseKind::runNumber) {
            d.response[u] = u;
        } else if (source == ResponseKind::dataFile) {
            message = kFileReadError;
            reader.readInt32(); // the run number is not compared with u
            d.response[u] = reader.readReal();
            message = kProcessingError;
        } else if (source == ResponseKind::testFormula) {
            const FactorRow &k = d.kValue;
            d.response[u] = k[4] * k[4] + (k[2] * k[3] + k[1]);
        } else {
            d.response[u] = criterionAt(f, criteria, d.kValue[1], d.kValue[2], d.kValue[3], d.kValue[4]);
            d.runEsum[u] = f.Esum;
            d.runSigmaT4[u] = f.sigmaT4;
        }
        d.observedY[u] = d.response[u];

        const Real y = Real(12.5) - Real(u) / Real(2);
        writeNumber(*f.Picture1, Real(6), y, Real(u));
        writeNumber(*f.Picture1, Real(7), y, fix(Real(10) * d.response[u]) / Real(10));
    }
}

// The criterion at the zero levels typed in the boxes, with its σT⁴ and integral in Text7, Text8.
void closingCriterion(MainWindow &f, PlanckLikeCriteria &criteria) {
    const Real k1 = readReal(f.Text41);
    const Real k2 = readReal(f.Text42);
    const Real k3 = readReal(f.Text43);
    const Real k4 = readReal(f.Text44);
    criterionAt(f, criteria, k1, k2, k3, k4);
    f.Text7->setText(formatReal(f.sigmaT4));
    f.Text8->setText(formatReal(f.Esum));
    showCriterion(f);
}

// The responses of the runs. The plan file, when it is their source, is a local of this step:
// open from the first response to the last and closed by its scope before a failure shows its
// message. False when a message was shown.
bool responsesOfRuns(MainWindow &f, std::optional<PlanckLikeCriteria> &criteria) {
    std::exception_ptr failure;
    QString message = kFileReadError;
    {
        QFile planFile;
        try {
            if (responseSource(f) == ResponseKind::dataFile)
                openDataFileForReading(planFile, dataFilePath(kPlanPrefix, f.fileNo));
            message = kProcessingError;
            criteria.emplace(criterionCurves(f), f.vMax, f.iMax, f.vGrid[0]);
            DataItemReader reader(planFile);
            runResponses(f, reader, *criteria, message);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure) return true;
    runTrapped(&f, message, [&] { std::rethrow_exception(failure); });
    return false;
}

// The fit, its table and circles, the closing criterion and the criterion plot.
void fitAndPlot(MainWindow &f, PlanckLikeCriteria &criteria) {
    DoeState &d = f.doe;
    fitQuadratic(d.plan, d.designMatrix, d.sumXX, d.response, d.fit, f.b);
    drawResults(f);
    closingCriterion(f, criteria);
    setErrorScale(f);
    plotCriterionOrReport(f);
}

} // namespace

void runPlan(MainWindow &f) {
    const bool laidOut = runTrapped(&f, kInputError, [&] { layOutPlan(f); });
    std::optional<PlanckLikeCriteria> criteria;
    const bool complete = laidOut && responsesOfRuns(f, criteria) &&
                          runTrapped(&f, kProcessingError, [&] { fitAndPlot(f, *criteria); });
    if (!complete) {
        emit f.planRunFailed();
        return;
    }
    f.planShown = true;
    emit f.planRun();
}
