// The tuning cycle of the dock: the transfer of the next zero levels and intervals, the history
// of the cycles and its best one, and where the dock stands beside the main window.
#include "core/number_text.h"
#include "doe/criterion_plot.h"
#include "doe/response_tables.h"
#include "doe/response_window.h"
#include "ui/main_window.h"
#include "ui/trap.h"
#include "ui/zoom.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// The smallest width the dock is docked at; below it, it floats.
constexpr int kMinDockWidth = 380;

// The order is the factor order: index i here, in intervalBoxes and in the run's zero and interval
// arrays means the same factor.
std::array<QLineEdit *, rsm::kFactors> zeroBoxes(MainWindow &f) {
    return {f.Text41, f.Text42, f.Text43, f.Text44};
}
std::array<QLineEdit *, rsm::kFactors> intervalBoxes(MainWindow &f) {
    return {f.Text45, f.Text46, f.Text47, f.Text48};
}

// Rounds to seven significant digits before writing, so a box shows the same precision that the
// history and the transfer use in their comparisons.
void write(QLineEdit *box, double value) {
    box->setText(formatReal(Real(rsm::sevenDigits(value))));
    box->setCursorPosition(0); // a long number shows its leading digits
}

// The interval of factor i in percent of its zero level, as the run had it.
double percentOf(const rsm::PlanRunData &run, int i) {
    // A zero level of 0 has no percentage, so 0 stands in and the division is avoided. A level of
    // 50 with an interval of −5 gives 10.
    return run.zero[i] != 0 ? rsm::sevenDigits(std::abs(run.interval[i] * 100 / run.zero[i])) : 0.0;
}

// The cycle with the smallest measured criterion, or -1.
int bestCycle(const std::vector<TuningCycle> &history) {
    // The strict comparison keeps the earliest of equal cycles, and cycles without a measured
    // centre are passed over.
    int best = -1;
    for (int r = 0; r < int(history.size()); ++r)
        if (history[r].measured && (best < 0 || history[r].criterion < history[best].criterion)) best = r;
    return best;
}

} // namespace

// Records the current run in the history. Only the last entry is compared: if levels, percentages
// and response type agree, it is overwritten with the new measurements. newCycle_, set by a
// transfer or a restore, forces a separate entry even when the values are identical.
void ResponseWindow::addCycle() {
    TuningCycle c;
    c.zero = run_.zero;
    for (int i = 0; i < rsm::kFactors; ++i)
        c.percent[i] = percentOf(run_, i);
    c.measured = run_.centreMeasured;
    c.criterion = run_.centreCriterion;
    c.deviation = run_.centreDeviation;
    c.planckLike = run_.kind == rsm::ResponseKind::planckLike;
    // The same plan again without a transfer (a redraw through the scroll bar) is the same cycle.
    const bool same = !history_.empty() && history_.back().zero == c.zero &&
                      history_.back().percent == c.percent && history_.back().planckLike == c.planckLike;
    if (same && !newCycle_)
        history_.back() = c;
    else
        history_.push_back(c);
    // The flag serves one run only; left set, every redraw would add another entry.
    newCycle_ = false;
}

// Rebuilds the table from the whole history, because a new cycle can move the star to another row.
// Column 0 is the number, 1 to 4 the factors, 5 the criterion and 6 D.
void ResponseWindow::showHistory() {
    QStringList columns{QStringLiteral("№")};
    for (int i = 1; i <= rsm::kFactors; ++i)
        columns << QStringLiteral("k%1 ± %").arg(i);
    columns << QStringLiteral("критерий в центре") << QStringLiteral("D, %");
    setTableShape(historyTable, QStringList(qsizetype(history_.size()), QString()), columns);
    historyTable->verticalHeader()->hide();
    const int best = bestCycle(history_);
    for (int r = 0; r < int(history_.size()); ++r) {
        const TuningCycle &c = history_[r];
        setTableCell(historyTable, r, 0,
                     QString::number(r + 1) + (r == best ? QStringLiteral(" ★") : QString()));
        for (int i = 0; i < rsm::kFactors; ++i)
            setTableCell(historyTable, r, 1 + i,
                         formatReal(Real(rsm::sevenDigits(c.zero[i]))) + QStringLiteral(" ± ") +
                             formatReal(Real(c.percent[i])));
        setTableCell(historyTable, r, 5, c.measured ? rsmNumber(c.criterion) : QStringLiteral("—"));
        setTableCell(historyTable, r, 6,
                     c.measured && c.planckLike ? rsmNumber(c.deviation) : QStringLiteral("—"));
    }
    historyTable->resizeColumnsToContents();
    restoreButton->setEnabled(best >= 0);
}

// Writes the proposal into the form's boxes but does not start a plan. All the checks come before
// the first write, so a rejected proposal leaves the boxes as they were.
void ResponseWindow::transferZeroLevels() {
    const rsm::HeldFactors h = held();
    const rsm::Suggestion s = suggestion();
    if (s.source == rsm::SuggestionSource::none || !rsm::carriesInformation(run_)) return;
    // Covers all four natural values, including those of held factors that would not be written.
    for (double v : s.natural)
        if (!std::isfinite(v)) {
            showError(this, kInputError);
            return;
        }
    double step = 0;
    for (double x : s.coded)
        step += x * x;
    step = std::sqrt(step);
    const auto zeros = zeroBoxes(form_);
    const auto intervals = intervalBoxes(form_);
    QStringList levels, widths;
    bool moved = false;
    for (int i = 0; i < rsm::kFactors; ++i) {
        if (h[i]) continue;
        // The old text is kept before the write, since "moved" compares what the boxes show: a
        // change beyond the seventh digit does not count as a move.
        const QString before = zeros[i]->text();
        write(zeros[i], s.natural[i]);
        moved = moved || zeros[i]->text() != before;
        levels << QStringLiteral("k%1 = %2").arg(i + 1).arg(zeros[i]->text());
        // Both percentages are rounded to seven digits, so the exact comparison below can tell an
        // unchanged interval. A factor whose level was 0 in the run keeps its interval text, as a
        // percentage of 0 has no width.
        const double old = percentOf(run_, i), narrowed = rsm::sevenDigits(rsm::narrowedInterval(old, step));
        if (run_.zero[i] == 0 || narrowed == old) continue;
        write(intervals[i], narrowed);
        widths
            << QStringLiteral("k%1: %2 → %3 %").arg(i + 1).arg(formatReal(Real(old)), intervals[i]->text());
    }
    newCycle_ = true;
    QString kept;
    // This text is shown only if no interval was narrowed; it tells a step that is too long from
    // the other limits on narrowing.
    if (step >= 1)
        kept = QStringLiteral("Интервалы не изменены: шаг %1 не короче 1.").arg(rsmNumber(step));
    else
        kept =
            QStringLiteral("Интервалы не изменены: шаг %1, а сужаются они до двух шагов, не шире прежних и "
                           "не уже %2 %.")
                .arg(rsmNumber(step), rsmNumber(0.01));
    changesLabel->setText(
        QStringLiteral("Записано: ") + levels.join(QStringLiteral("; ")) + QStringLiteral(". ") +
        (widths.isEmpty() ? kept
                          : QStringLiteral("Интервалы сужены (шаг %1): ").arg(rsmNumber(step)) +
                                widths.join(QStringLiteral("; ")) + u'.') +
        (moved ? QString()
               : QStringLiteral(" Нулевые уровни не изменились в пределах 7 значащих цифр: настройка "
                                "достигла точности полей.")));
}

// Writes back all four levels and intervals of the best cycle, without regard to which factors are
// held now. Nothing is written when no cycle has a measured centre.
void ResponseWindow::restoreBest() {
    const int best = bestCycle(history_);
    if (best < 0) return;
    const TuningCycle &c = history_[best];
    const auto zeros = zeroBoxes(form_);
    const auto intervals = intervalBoxes(form_);
    for (int i = 0; i < rsm::kFactors; ++i) {
        write(zeros[i], c.zero[i]);
        write(intervals[i], c.percent[i]);
    }
    // The next run is entered as a cycle of its own, although its values may equal those of an
    // earlier one.
    newCycle_ = true;
    changesLabel->setText(
        QStringLiteral("Возвращены нулевые уровни и интервалы цикла %1 (критерий в центре %2).")
            .arg(best + 1)
            .arg(rsmNumber(c.criterion)));
}

// Width left for the dock beside the main window's layout, or 0 if it must float. With a client of
// 1600, a layout of 1000 and a separator of 4, the result is 596; a client of 1300 leaves 296,
// below the minimum, and gives 0.
int dockWidthFor(const MainWindow &f) {
    const QWidget *root = f.centralWidget();
    if (!root || !f.zoom) return 0;
    // The client as the main window has it without the dock.
    QSize client = root->size();
    // A docked, visible window has already narrowed the client, so its width and separator are
    // added back; otherwise the answer would change with the dock being open.
    if (const QWidget *dock = f.responseWindow; dock && dock->isVisible() && !dock->isWindow())
        client.rwidth() += dock->width() + f.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    const QSize extent = f.zoom->extent();
    const int layout = int(std::ceil(extent.width() * LayoutZoom::factorFor(client, extent)));
    const int spare = client.width() - layout - f.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    return spare >= kMinDockWidth ? spare : 0;
}

// Works as a toggle: a second call hides the dock. A criterionSpan of 0 is taken as the sign that
// no results have been drawn yet.
void showResponseWindow(MainWindow &f) {
    if (f.criterionSpan == Real(0)) {
        showError(&f, kNoRegression);
        return;
    }
    auto *dock = qobject_cast<ResponseWindow *>(f.responseWindow.data());
    if (!dock) return;
    // isHidden asks for the dock's own state, so the toggle also works while the main window
    // itself is not on screen.
    if (!dock->isHidden()) {
        dock->hide();
        return;
    }
    const int width = dockWidthFor(f);
    if (width > 0) {
        dock->setFloating(false);
        f.addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->show();
        f.resizeDocks({dock}, {width}, Qt::Horizontal);
        dock->showAnalysis();
        return;
    }
    // Too narrow a screen: a window of its own at the right of the main window, over its plot.
    dock->setFloating(true);
    QRect room = f.isVisible() ? f.geometry() : QRect(0, 0, 1024, 768);
    if (!f.isVisible() && f.screen()) room = f.screen()->availableGeometry();
    // A third of the room but at least 440, and at most half of it: 1200 gives 440, while 800
    // gives 400.
    const int w = std::min(room.width() / 2, std::max(440, room.width() / 3));
    // QRect::right() is left + width − 1, so the 1 is added to bring the right edges together.
    dock->setGeometry(QRect(room.right() + 1 - w, room.top(), w, room.height()));
    dock->show();
    dock->raise();
    dock->showAnalysis();
}
