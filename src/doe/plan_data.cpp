/*
 * Collects the results of a plan run from the window into one table: the runs with observed and
 * fitted values, the model's coefficients, and the check at zero levels. planRunTable builds the
 * three blocks in that order and appends the later two to the first, each with its own heading
 * row. It only reads the window's state, so the design matrix, fit and sums must already be filled
 * in.
 */
#include "doe/plan_data.h"

#include "core/planck_like.h"
#include "ui/main_window.h"

#include <array>

namespace {

// The terms of quadraticModel, in the order of b0..b14.
const std::array<const char16_t *, 15> kModelTerms{u"1",     u"x1",    u"x2",    u"x3",    u"x4",
                                                   u"x1·x2", u"x1·x3", u"x1·x4", u"x2·x3", u"x2·x4",
                                                   u"x3·x4", u"x1²",   u"x2²",   u"x3²",   u"x4²"};

// An empty unit adds no comma, so the heading is then just the name.
QString withUnit(const QString &name, const QString &unit) {
    return unit.isEmpty() ? name : name + QStringLiteral(", ") + unit;
}

DataTable runsTable(const MainWindow &f) {
    const DoeState &d = f.doe;
    const QString &unit = f.readouts.criterionUnit;
    DataTable table;
    table.rows.push_back({QStringLiteral("№ опыта"), QStringLiteral("x1"), QStringLiteral("x2"),
                          QStringLiteral("x3"), QStringLiteral("x4"), QStringLiteral("k1"),
                          QStringLiteral("k2"), QStringLiteral("k3"), QStringLiteral("k4 (T), K"),
                          withUnit(QStringLiteral("Y наблюдаемый"), unit),
                          withUnit(QStringLiteral("Y по модели"), unit),
                          withUnit(QStringLiteral("остаток Y − Y по модели"), unit)});
    for (int u = 1; u <= d.plan.runCount.value(); ++u) {
        // The cells must follow the heading's order: number, four coded values, four natural
        // values, then observed, fitted and residual, twelve in all. For example, a coded −1 with
        // interval 10 and zero level 50 gives the natural value 40.
        DataRow row{double(u)};
        for (int i = 1; i <= 4; ++i)
            row.push_back(d.designMatrix[i][u].value());
        // The natural values as the run set them: coded × interval + zero level.
        for (int i = 1; i <= 4; ++i)
            row.push_back((d.designMatrix[i][u] * d.kInterval[i] + d.kZero[i]).value());
        const double observed = d.observedY[u].value(), fitted = d.predictedY[u].value();
        row.insert(row.end(), {observed, fitted, observed - fitted});
        table.rows.push_back(std::move(row));
    }
    return table;
}

DataTable coefficientsTable(const MainWindow &f) {
    DataTable table;
    // The factors enter the model coded, without a unit, so one unit, the criterion's, holds for
    // all the coefficients.
    table.rows.push_back({QStringLiteral("коэффициент"), QStringLiteral("член модели"),
                          withUnit(QStringLiteral("значение"), f.readouts.criterionUnit)});
    // The index pairs b with kModelTerms, so the order and the count of 15 must agree in both.
    for (int j = 0; j <= 14; ++j)
        table.rows.push_back({QStringLiteral("b") + QString::number(j),
                              QString::fromUtf16(kModelTerms[size_t(j)]), f.b[j].value()});
    return table;
}

DataTable zeroLevelTable(const MainWindow &f) {
    DataTable table;
    table.rows.push_back({QStringLiteral("при нулевых уровнях k1..k4"), QStringLiteral("значение")});
    table.rows.push_back({QStringLiteral("E( rv(i) *dv(i)), Вт/м²"), f.Esum.value()});
    table.rows.push_back({QStringLiteral("sigma * T^4, Вт/м²"), f.sigmaT4.value()});
    // Starts as empty text and becomes a number only if percentError returns. A RuntimeError
    // leaves it empty and the row is still written; other exceptions pass on to the caller.
    DataCell percent = QString();
    try {
        percent = percentError(f.Esum, f.sigmaT4).value();
    } catch (const RuntimeError &) {
        // σT⁴ = 0: the cell stays empty, as the readout shows a dash
    }
    table.rows.push_back({QStringLiteral("|E − σT⁴|/σT⁴, %"), percent});
    return table;
}

} // namespace

DataTable planRunTable(const MainWindow &f) {
    DataTable table = runsTable(f);
    table.append(coefficientsTable(f));
    table.append(zeroLevelTable(f));
    return table;
}
