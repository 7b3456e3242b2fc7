// What the dock shows of the analysed run: the run, the measured centre, the nature, the
// proposal, the tables and the surface over two factors.
#include "doe/contour_plot.h"
#include "doe/response_tables.h"
#include "doe/response_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {

QString timeOf(const QDateTime &t) {
    return t.toString(QStringLiteral("HH:mm:ss"));
}

// Length of a coded step as the root of the sum of squares: (1, 1, 0, 0) gives about 1.414. The
// sign and direction of the step are lost, so it serves only as a distance from the centre.
double coded(const rsm::Vec4 &x) {
    double sum = 0;
    for (double xi : x)
        sum += xi * xi;
    return std::sqrt(sum);
}

// Puts the measured centre beside the model's value there, so that a poor fit shows at once. D is
// added only for a Planck-like response.
QString centreText(const rsm::PlanRunData &run, const rsm::Suggestion &s, bool informative) {
    const bool planck = run.kind == rsm::ResponseKind::planckLike;
    // At the coded origin the linear, product and square terms vanish, leaving the constant term;
    // this is why D of the model is read from bDeviation[0] below.
    const double fitted = rsm::predict(run.b, rsm::Vec4{});
    QString text;
    if (run.centreMeasured) {
        text = QStringLiteral("В центре измерено: критерий ") + rsmNumber(run.centreCriterion);
        if (planck)
            text += QStringLiteral(" %, D = ") + rsmNumber(run.centreDeviation) + QStringLiteral(" %");
        text += run.centreFromIntegral ? QStringLiteral(" (интеграл при нулевых уровнях, Text7 и Text8)")
                                       : QStringLiteral(" (среднее опытов в центре)");
    } else {
        text = QStringLiteral("Опыта в центре нет");
    }
    text += QStringLiteral("; по модели: ") + rsmNumber(fitted);
    if (planck) text += QStringLiteral(", D = ") + rsmNumber(run.bDeviation[0]) + QStringLiteral(" %");
    text += u'.';
    // The proposed point is mentioned only if the run carries information and a proposal exists.
    // With a reference of 50, a prediction smaller in size than 5e-11 is printed as 0.
    if (informative && s.source != rsm::SuggestionSource::none)
        // A zero found by the model is 0, not its rounding.
        text += QStringLiteral(" В предложенной точке по модели: критерий ") +
                rsmNumber(std::abs(s.predicted) < 1e-12 * s.reference ? 0.0 : s.predicted) + u'.';
    return text;
}

// The wording follows the source of the proposal. With no source the function returns at once, so
// the remark about the region is added only to a real point.
QString suggestionText(const rsm::PlanRunData &run, const rsm::Suggestion &s, const rsm::HeldFactors &h) {
    const QString step = rsmNumber(coded(s.coded));
    QString text;
    switch (s.source) {
    case rsm::SuggestionSource::deviationZero: {
        // k counts the free factors. With one of the four held, k = 3 and the printed limit is √3,
        // about 1.73.
        int k = 0;
        for (bool held : h)
            k += held ? 0 : 1;
        text = QStringLiteral("Будет перенесён нуль D, ближайший к центру вдоль градиента D: шаг %1 "
                              "(не дальше √k = %2).")
                   .arg(step, rsmNumber(std::sqrt(double(k))));
        break;
    }
    case rsm::SuggestionSource::stationaryPoint:
        text = QStringLiteral("Будет перенесена стационарная точка (минимум внутри области плана), шаг %1.")
                   .arg(step);
        break;
    case rsm::SuggestionSource::pathBest:
        text = QStringLiteral("Будет перенесена лучшая точка гребневого анализа, R = %1.").arg(step);
        break;
    case rsm::SuggestionSource::none:
        return kCentreIsBest + u'.';
    }
    if (s.outside)
        text += QStringLiteral(" Точка вне области плана (") + regionName(run) + QStringLiteral(").");
    return text;
}

// Returns before the stationary value is read when no such point exists, so stationaryPredicted is
// used only when it has a meaning.
QString natureText(const rsm::PlanRunData &run, const rsm::CanonicalForm &c) {
    QString text = QStringLiteral("Характер: ") + rsm::natureName(c.nature);
    if (!c.stationaryExists)
        return text + QStringLiteral("; стационарной точки нет: критерий вдоль гребня не перестаёт убывать.");
    text += QStringLiteral("; в стационарной точке Y = ") + rsmNumber(c.stationaryPredicted);
    if (!c.stationaryInside) text += QStringLiteral(", она вне области плана (") + regionName(run) + u')';
    return text + u'.';
}

} // namespace

// Refreshes the whole dock from run_. Without a completed run it only explains why and disables
// both buttons. Otherwise the fit comes first, since the canonical form, proposal, quality and
// path are all derived from the run afterwards.
void ResponseWindow::showAnalysis() {
    if (!hasRun_) {
        runLabel->setText(
            failedAt_
                ? QStringLiteral("План в %1 не выполнен; завершённого плана ещё нет.").arg(timeOf(*failedAt_))
                : QStringLiteral("Завершённого плана ещё нет."));
        transferButton->setEnabled(false);
        restoreButton->setEnabled(false);
        return;
    }
    rsm::fitPlanRun(run_);
    QString about = QStringLiteral("План %1, N = %2, отклик %3; выполнен в %4.")
                        .arg(planName(run_.plan))
                        .arg(run_.coded.size())
                        .arg(sourceName(run_.kind), timeOf(runTime_));
    // A failed plan does not replace the completed run: the failure is put in front of the
    // description, and the figures below still belong to the earlier run.
    if (failedAt_)
        about = QStringLiteral("Последний план (%1) не выполнен: показан последний завершённый. ")
                    .arg(timeOf(*failedAt_)) +
                about;
    runLabel->setText(about);
    holdReason->setVisible(run_.kind == rsm::ResponseKind::planckLike);

    // The held factors are read once, so that the canonical form, the proposal and the path table
    // all rest on the same choice.
    const rsm::HeldFactors h = held();
    const bool informative = rsm::carriesInformation(run_);
    const rsm::CanonicalForm c = rsm::canonicalForm(run_, h);
    const rsm::Suggestion s = rsm::suggestZeroLevels(run_, h);
    const rsm::FitQuality q = rsm::fitQuality(run_);
    fillQualityTable(qualityTable, run_, q);
    fillMatrixTable(matrixTable, c);
    fillEigenTable(eigenTable, c);
    fillStationaryTable(stationaryTable, c);
    fillPathTable(pathTable, rsm::ridgePath(run_, h, rsm::pathRadii(run_.starArm)), run_);
    fitNote->setText(fitNoteText(run_));
    fitTables();

    centreLabel->setText(centreText(run_, s, informative));
    // An uninformative run still fills the tables and the centre text, but its nature and proposal
    // would mean nothing, so they are replaced by an explanation and an empty label.
    if (!informative) {
        natureLabel->setText(QStringLiteral("Опыты плана не несут сведений о поверхности: все отклики "
                                            "равны или все интервалы 0. Характера и переноса нет."));
        suggestionLabel->setText(QString());
    } else {
        natureLabel->setText(c.freeCount == 0 ? QStringLiteral("Все факторы фиксированы.")
                                              : natureText(run_, c));
        suggestionLabel->setText(suggestionText(run_, s, h));
    }
    // The same two conditions are tested again in transferZeroLevels before it writes to the form.
    transferButton->setEnabled(informative && s.source != rsm::SuggestionSource::none);
    showContour();
    showHistory();
}

// Fits the run and reads the held factors itself instead of taking them from showAnalysis, so it
// depends only on run_ and the state of the controls.
void ResponseWindow::showContour() {
    if (!hasRun_ || !contour) return;
    rsm::fitPlanRun(run_);
    const bool planck = run_.kind == rsm::ResponseKind::planckLike;
    // The list is rebuilt only when the number of quantities changes, which keeps the user's
    // choice between redraws. The blocker holds back the index signals that clear and addItem
    // would emit halfway through the rebuild.
    if (contourQuantity->count() != (planck ? 2 : 1)) {
        const QSignalBlocker quiet(contourQuantity);
        contourQuantity->clear();
        contourQuantity->addItem(QStringLiteral("критерий Y"));
        if (planck) contourQuantity->addItem(QStringLiteral("отклонение D, %"));
    }
    const bool deviation = planck && contourQuantity->currentIndex() == 1;
    ContourData d;
    // Only the constant term of D is replaced below, which shifts the surface by one amount
    // everywhere and leaves its slopes and curvature as fitted.
    d.b = deviation ? run_.bDeviation : run_.b;
    // D as the proposal sees it: through the measured centre.
    if (deviation && run_.centreMeasured) d.b[0] = run_.centreDeviation;
    d.xFactor = contourX->currentIndex();
    d.yFactor = contourY->currentIndex();
    // A plane needs two different factors. If both lists name the same one, the next is taken,
    // wrapping round: index 3 gives 0.
    if (d.yFactor == d.xFactor) d.yFactor = (d.xFactor + 1) % rsm::kFactors;
    d.zeroLine = deviation;
    d.quantity = deviation ? QStringLiteral("D, %") : QStringLiteral("Y");
    // Each run is projected on the two chosen factors, so runs that differ only in the other two
    // fall on the same point.
    for (const rsm::Vec4 &x : run_.coded)
        d.runs.emplace_back(x[d.xFactor], x[d.yFactor]);
    const rsm::HeldFactors h = held();
    for (const rsm::PathPoint &p : rsm::ridgePath(run_, h, rsm::pathRadii(run_.starArm)))
        d.path.emplace_back(p.coded[d.xFactor], p.coded[d.yFactor]);
    const rsm::Suggestion s = rsm::suggestZeroLevels(run_, h);
    d.proposed = s.source != rsm::SuggestionSource::none && rsm::carriesInformation(run_);
    d.proposedAt = QPointF(s.coded[d.xFactor], s.coded[d.yFactor]);
    // Half-width of the view with a 15 % margin, so that the star arm and the proposal both fit:
    // an arm of 2 and a proposal at (0.5, −3) give 3.45.
    d.range = 1.15 * std::max({run_.starArm, std::abs(d.proposedAt.x()), std::abs(d.proposedAt.y())});
    contour->setData(d);
}
