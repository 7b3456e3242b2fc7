/*
 * Turns the figures of the response-surface analysis into text and fills the dock's tables with
 * them. Each fill function first sets the shape and headers, which discards the old cells, and
 * then writes cell by cell; sizing a table comes last, since it measures the finished contents.
 * Numbers go through one formatter that shows a dash for a value that is not finite, so most
 * undefined figures need no special case. No state is kept here: everything comes from the
 * arguments.
 */
#include "doe/response_tables.h"

#include "core/number_text.h"

#include <QHeaderView>
#include <QTableWidget>

#include <cmath>

namespace {

// Numbering starts at 1, while the arrays behind the tables start at 0: "x" gives x1 to x4 for
// indices 0 to 3.
QStringList factorNames(const char *prefix) {
    QStringList names;
    for (int i = 1; i <= rsm::kFactors; ++i)
        names << QString::fromLatin1(prefix) + QString::number(i);
    return names;
}

// R² of the own least-squares fit lies in [0, 1]; it says nothing where the responses do not
// spread, or spread only at the level of their rounding.
QString rSquaredText(const rsm::PlanRunData &run, const rsm::FitQuality &q, double value) {
    // Written as a negation so that a NaN sum of squares is caught as well as 0.
    if (!(q.tss > 0)) return QStringLiteral("не определён: все отклики равны");
    double mean = 0;
    for (double y : run.response)
        mean += y / double(run.response.size());
    // The test below asks whether the root-mean-square spread is within 1e-12 of the mean's size.
    // For 25 runs with a mean of 100, rounding is 1e-10 and the limit for TSS is 2.5e-19.
    const double rounding = 1e-12 * std::abs(mean);
    if (q.tss <= double(q.runs) * rounding * rounding)
        return QStringLiteral("не имеет смысла: разброс откликов на уровне округления");
    return rsmNumber(value);
}

} // namespace

QString rsmNumber(double x) {
    // Catches NaN and both infinities, so callers may pass an undefined figure as it is.
    if (!std::isfinite(x)) return QStringLiteral("—");
    return formatDigits(x, 6);
}

QString planName(PlanType type) {
    // The switch has no default, so a compiler with enum warnings on can point out a new plan
    // type; the last type leaves the switch for the final return, which gives every path a value.
    switch (type) {
    case PlanType::orthogonal:
        return QStringLiteral("ортогональный");
    case PlanType::rotatable:
        return QStringLiteral("рототабельный");
    case PlanType::uniformRotatable:
        return QStringLiteral("униформрототабельный");
    case PlanType::boxDOptimal:
        break;
    }
    return QStringLiteral("D-оптимальный Бокса");
}

QString sourceName(rsm::ResponseKind kind) {
    switch (kind) {
    case rsm::ResponseKind::runNumber:
        return QStringLiteral("Y(u)=u");
    case rsm::ResponseKind::dataFile:
        return QStringLiteral("из файла");
    case rsm::ResponseKind::testFormula:
        return QStringLiteral("Y(u)=k1+k2*k3+k4^2");
    case rsm::ResponseKind::planckLike:
        break;
    }
    return QStringLiteral("критерий Планка-подобной формулы");
}

// The table is created without a parent, so the caller must put it into a layout or otherwise take
// ownership. Scroll bars are off because fitTableSize makes room for every cell; a table that is
// not fitted could hide some of them.
QTableWidget *newRsmTable(const QString &name, const QString &tip) {
    auto *t = new QTableWidget;
    t->setObjectName(name);
    t->setToolTip(tip);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::ContiguousSelection);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setWordWrap(false);
    return t;
}

// The old items are cleared even if the shape stays the same, so that no earlier value survives in
// a cell that is not written again. The counts are set before the labels because Qt gives labels
// only to rows and columns that exist.
void setTableShape(QTableWidget *t, const QStringList &rows, const QStringList &columns) {
    t->clearContents();
    t->setRowCount(int(rows.size()));
    t->setColumnCount(int(columns.size()));
    t->setVerticalHeaderLabels(rows);
    t->setHorizontalHeaderLabels(columns);
}

// The table takes ownership of the item and deletes the one it replaces. The row and column must
// lie within the shape set before, or the item is not placed.
void setTableCell(QTableWidget *t, int row, int column, const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(row, column, item);
}

// Columns and rows are fitted to their contents first, since the sums below read the resulting
// sizes. Call it again after a refill, because the fixed size does not follow new text.
void fitTableSize(QTableWidget *t) {
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    const int frame = 2 * t->frameWidth();
    int height = t->horizontalHeader()->sizeHint().height() + frame;
    for (int r = 0; r < t->rowCount(); ++r)
        height += t->rowHeight(r);
    // A hidden row header takes no room, as in the path table, so its size hint must not be
    // counted.
    int width = (t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->sizeHint().width()) + frame;
    for (int col = 0; col < t->columnCount(); ++col)
        width += t->columnWidth(col);
    t->setFixedSize(width, height);
}

// Builds labels and values as two parallel lists, so a row added to one needs its partner at the
// same place in the other.
void fillQualityTable(QTableWidget *t, const rsm::PlanRunData &run, const rsm::FitQuality &q) {
    QStringList rows{QStringLiteral("Число опытов N"),
                     QStringLiteral("Остаточная сумма квадратов RSS = Σ(Y − Yр)²"),
                     QStringLiteral("Общая сумма квадратов TSS = Σ(Y − Yср)²"),
                     QStringLiteral("R² = 1 − RSS/TSS"),
                     QStringLiteral("Скорректированный R² (15 членов)"),
                     QStringLiteral("Остаточное стандартное отклонение"),
                     QStringLiteral("Степени свободы остатка N − 15")};
    QStringList values{QString::number(q.runs),
                       rsmNumber(q.rss),
                       rsmNumber(q.tss),
                       rSquaredText(run, q, q.rSquared),
                       rSquaredText(run, q, q.adjustedRSquared),
                       rsmNumber(q.residualSd),
                       QString::number(q.residualDf)};
    // Three cases: computed responses have no experimental error at all, file data with repeated
    // centre runs get the full lack-of-fit test, and file data without them get only a remark.
    if (run.kind != rsm::ResponseKind::dataFile) {
        rows << QStringLiteral("Чистая ошибка и F-отношение");
        values << QStringLiteral("не вычисляются: отклики вычислены, а не измерены — "
                                 "экспериментальной ошибки нет");
    } else if (q.hasPureError) {
        rows << QStringLiteral("Чистая ошибка (%1 опытов в центре)").arg(q.centreRuns)
             << QStringLiteral("Степени свободы чистой ошибки")
             << QStringLiteral("Сумма квадратов неадекватности")
             << QStringLiteral("Степени свободы неадекватности")
             << QStringLiteral("F-отношение неадекватности F(%1; %2)").arg(q.lackOfFitDf).arg(q.pureErrorDf)
             << QStringLiteral("p-значение P(F > Fнабл)") << QStringLiteral("Критическое F при 5 %");
        // Seven values for the seven labels above, in the same order. F gets its own wording when
        // it is not finite, since a dash would not tell that the pure error is 0.
        values << rsmNumber(q.pureErrorSS) << QString::number(q.pureErrorDf) << rsmNumber(q.lackOfFitSS)
               << QString::number(q.lackOfFitDf)
               << (std::isfinite(q.lackOfFitF) ? rsmNumber(q.lackOfFitF)
                                               : QStringLiteral("не определено: чистая ошибка 0"))
               << rsmNumber(q.lackOfFitP) << rsmNumber(q.critical5);
    } else {
        rows << QStringLiteral("Чистая ошибка");
        values << QStringLiteral("нет повторных опытов в центре плана");
    }
    setTableShape(t, rows, {QStringLiteral("Значение")});
    for (int r = 0; r < int(values.size()); ++r)
        setTableCell(t, r, 0, values[r]);
}

// Column 0 holds the linear coefficients and columns 1 to 4 the matrix B, hence the shift by one
// in the column index.
void fillMatrixTable(QTableWidget *t, const rsm::CanonicalForm &c) {
    const QStringList x = factorNames("x");
    setTableShape(t, x, QStringList{QStringLiteral("b")} + x);
    for (int i = 0; i < rsm::kFactors; ++i) {
        setTableCell(t, i, 0, rsmNumber(c.linear[i]));
        for (int j = 0; j < rsm::kFactors; ++j)
            setTableCell(t, i, 1 + j, rsmNumber(c.B[i][j]));
    }
}

// One row for each free direction, so with all the factors held only the headers remain. A held
// factor takes no part in the eigenvectors, and its dash keeps it apart from a component that came
// out as 0.
void fillEigenTable(QTableWidget *t, const rsm::CanonicalForm &c) {
    QStringList rows;
    for (int e = 1; e <= c.freeCount; ++e)
        rows << QStringLiteral("λ%1").arg(e);
    setTableShape(t, rows, QStringList{QStringLiteral("λ")} + factorNames("x"));
    for (int e = 0; e < c.freeCount; ++e) {
        setTableCell(t, e, 0, rsmNumber(c.eigenvalues[e]));
        for (int j = 0; j < rsm::kFactors; ++j)
            setTableCell(t, e, 1 + j, c.held[j] ? QStringLiteral("—") : rsmNumber(c.eigenvectors[e][j]));
    }
}

// Without a stationary point the coordinates are not read, and all eight cells show a dash.
void fillStationaryTable(QTableWidget *t, const rsm::CanonicalForm &c) {
    setTableShape(t, factorNames("k"), {QStringLiteral("x кодир."), QStringLiteral("k натур.")});
    for (int i = 0; i < rsm::kFactors; ++i) {
        setTableCell(t, i, 0, c.stationaryExists ? rsmNumber(c.stationaryCoded[i]) : QStringLiteral("—"));
        setTableCell(t, i, 1, c.stationaryExists ? rsmNumber(c.stationaryNatural[i]) : QStringLiteral("—"));
    }
}

// The columns are R, x1 to x4 from 1, k1 to k4 from 5, Y at 9 and the region at 10; the fixed
// offsets 5, 9 and 10 hold only while there are four factors.
void fillPathTable(QTableWidget *t, const std::vector<rsm::PathPoint> &path, const rsm::PlanRunData &run) {
    setTableShape(t, QStringList(qsizetype(path.size()), QString()),
                  QStringList{QStringLiteral("R")} + factorNames("x") + factorNames("k") +
                      QStringList{QStringLiteral("Y"), QStringLiteral("область")});
    t->verticalHeader()->hide();
    for (int r = 0; r < int(path.size()); ++r) {
        const rsm::PathPoint &p = path[r];
        setTableCell(t, r, 0, rsmNumber(p.radius));
        for (int i = 0; i < rsm::kFactors; ++i) {
            setTableCell(t, r, 1 + i, rsmNumber(p.coded[i]));
            setTableCell(t, r, 5 + i, rsmNumber(p.natural[i]));
        }
        setTableCell(t, r, 9, rsmNumber(p.predicted));
        // The region is judged on the coded point, as the star arm is a coded length too.
        setTableCell(t, r, 10,
                     rsm::insideRegion(run, p.coded) ? QStringLiteral("внутри") : QStringLiteral("вне"));
    }
}

QString fitNoteText(const rsm::PlanRunData &run) {
    QString note = QStringLiteral("Анализ подгоняет полную квадратичную модель к откликам опытов сам, "
                                  "методом наименьших квадратов (QR-разложение), независимо от "
                                  "b0…b14 на графике.");
    const double departure = rsm::displayedDeparture(run);
    // The departure is a fraction, so the remark appears above 0.1 %; a value of 0.0025 is printed
    // as 0.25 %.
    if (departure > 1e-3)
        note += QStringLiteral(" Коэффициенты b0…b14 на графике отличаются от наименьших квадратов на "
                               "%1 % от наибольшего: план считает их по своим формулам с "
                               "округлёнными константами.")
                    .arg(rsmNumber(100 * departure));
    return note;
}

QString regionName(const rsm::PlanRunData &run) {
    // Rotatable plans are bounded by distance from the centre, the other two types by each
    // coordinate on its own. The star arm is the radius in one case and the half-side in the
    // other.
    const bool sphere = run.plan == PlanType::rotatable || run.plan == PlanType::uniformRotatable;
    return (sphere ? QStringLiteral("сфера радиуса α = ") : QStringLiteral("куб |xi| ≤ α = ")) +
           rsmNumber(run.starArm);
}
