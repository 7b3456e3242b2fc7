#include "doe/run_plan.h"

#include "app/data_file.h"
#include "app/form1.h"
#include "app/number_text.h"
#include "app/trap.h"
#include "distributions/planck_like.h"
#include "doe/criterion_plot.h"
#include "doe/plan_catalogue.h"
#include "doe/regression.h"
#include "plot/grids.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <exception>

namespace {

// Closes the plan data file when a failure unwinds past it, before the trap shows its message.
class ClosePlanFileOnFailure {
  public:
    explicit ClosePlanFileOnFailure(QFile &file) : file_(file) {}
    ~ClosePlanFileOnFailure() {
        if (std::uncaught_exceptions() > pending_) file_.close();
    }
    ClosePlanFileOnFailure(const ClosePlanFileOnFailure &) = delete;
    ClosePlanFileOnFailure &operator=(const ClosePlanFileOnFailure &) = delete;

  private:
    QFile &file_;
    int pending_ = std::uncaught_exceptions();
};

void openPlanFile(Form1 &f) {
    QFile &file = f.doe.planFile;
    file.setFileName(dataFilePath(kPlanPrefix, f.fileNo));
    if (!file.open(QIODevice::ReadOnly)) raiseRuntimeError("cannot open the plan data file");
}

} // namespace

Real integralCriterion(Form1 &f, Real k1, Real k2, Real k3, Real k4) {
    f.sigmaT4 = f.phys.sigmaSB * k4 * k4 * k4 * k4;
    f.Esum = 0;
    const bool minusOne = f.Check2->isChecked();
    const Int16 last = toInt16(Real(f.iMax));
    auto commitStep = [&](int p, Real v, Real r) { f.Esum = (v - f.vGrid[p - 1]) * r + f.Esum; };
    // Step p as the formula reads; it stops the run where a checked operation fails.
    auto exactStep = [&](int p) {
        const Real v = Real(p) * f.vMax / Real(f.iMax);
        f.vGrid[p] = v;
        const Real x = k3 * v / k4;
        const Real r = minusOne ? pow(v, k2) * k1 / (pow(Real(2.718), x) - Real(1))
                                : pow(v, k2) * k1 / pow(Real(2.718), x);
        commitStep(p, v, r);
    };
    planckLikeSteps(PlanckLike{k1.value(), k2.value(), k3.value(), k4.value(), minusOne}, f.vMax.value(),
                    Real(f.iMax).value(), last.value(), f.vGrid, commitStep, exactStep);
    return Real(std::abs((f.Esum - f.sigmaT4).value())) * Real(100) / f.sigmaT4;
}

void runPlan(Form1 &f) {
    DoeState &d = f.doe;
    d.planFile.close();

    const bool laidOut = runTrapped(&f, kInputError, [&] {
        f.Picture1->clear();
        drawMainGrid(f);
        f.lastPlot = kPlanPlot;
        f.fileNo = f.Text12->text();

        d.plan = PlanSetup{};
        d.plan = preparePlan(f);
        buildDesignMatrix(d, f.Picture1);

        const std::pair<QLineEdit *, QLineEdit *> boxes[4] = {
            {f.Text41, f.Text45}, {f.Text42, f.Text46}, {f.Text43, f.Text47}, {f.Text44, f.Text48}};
        for (int i = 1; i <= 4; ++i) {
            d.kZero[i] = parseReal(boxes[i - 1].first->text());
            d.kInterval[i] = parseReal(boxes[i - 1].second->text()) * d.kZero[i] / Real(100);
        }

        const Real n = d.plan.runCount;
        for (int i = 1; i <= 4; ++i) {
            const QString line = formatReal(d.kZero[i] - d.kInterval[i]) + QStringLiteral("  ") +
                                 formatReal(d.kZero[i]) + QStringLiteral("  ") +
                                 formatReal(d.kZero[i] + d.kInterval[i]);
            writeText(*f.Picture1, Real(0), Real(11.5) - (n + Real(i - 1)) / Real(2), line);
        }

        f.Mv = parseReal(f.Text3->text()) * Real(1e12);
        f.vMax = f.Mv * Real(20);
        f.iMax = parseInt32(f.Text40->text());
    });
    if (!laidOut) return;

    const bool fromFile = f.Option2->isChecked();
    if (fromFile && !runTrapped(&f, kFileReadError, [&] { openPlanFile(f); })) return;

    bool complete = false; // a failed file read ends the body early without a trap of its own
    runTrapped(&f, kProcessingError, [&] {
        ClosePlanFileOnFailure closeOnFailure(d.planFile);
        DataItemReader reader(d.planFile);
        const int n = d.plan.runCount.value();
        for (int u = 1; u <= n; ++u) {
            for (int i = 1; i <= 4; ++i)
                d.kValue[i] = d.designMatrix[i][u] * d.kInterval[i] + d.kZero[i];

            if (f.Option1->isChecked()) {
                d.response[u] = u;
            } else if (f.Option2->isChecked()) {
                const bool read = runTrapped(&f, kFileReadError, [&] {
                    ClosePlanFileOnFailure closeOnReadFailure(d.planFile);
                    reader.readInt32(); // the run number is not compared with u
                    d.response[u] = reader.readReal();
                });
                if (!read) return;
            } else if (f.Option3->isChecked()) {
                const FactorRow &k = d.kValue;
                d.response[u] = k[4] * k[4] + (k[2] * k[3] + k[1]);
            } else {
                d.response[u] = integralCriterion(f, d.kValue[1], d.kValue[2], d.kValue[3], d.kValue[4]);
            }
            d.observedY[u] = d.response[u];

            const Real y = Real(12.5) - Real(u) / Real(2);
            writeNumber(*f.Picture1, Real(6), y, Real(u));
            writeNumber(*f.Picture1, Real(7), y, fix(Real(10) * d.response[u]) / Real(10));
        }
        if (fromFile) d.planFile.close();

        fitRegression(f);
        drawResults(f);

        const Real k1 = parseReal(f.Text41->text());
        const Real k2 = parseReal(f.Text42->text());
        const Real k3 = parseReal(f.Text43->text());
        const Real k4 = parseReal(f.Text44->text());
        integralCriterion(f, k1, k2, k3, k4);
        f.Text7->setText(formatReal(f.sigmaT4));
        f.Text8->setText(formatReal(f.Esum));

        setErrorScale(f);
        plotCriterion(f);
        complete = true;
    });
    if (complete) emit f.planRun();
}
