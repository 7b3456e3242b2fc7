// The tuning cycle through the analysis dock's controls: transfers and plan runs from the lesson's
// start and from the start-up intervals, the history and its best cycle, what is proposed.
#include "core/number_text.h"
#include "doe/response_window.h"
#include "test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

namespace {

// Null when the window does not exist yet or is of another type. lessonStart checks for this, so
// the helpers that use the result unchecked must run after it has succeeded.
ResponseWindow *dock(Form1 &f) {
    return qobject_cast<ResponseWindow *>(f.responseWindow.data());
}

// The catcher must exist before the click so that messages raised during the run are collected. A
// single caught text makes the run count as failed, and it is logged to explain the failure.
[[nodiscard]] bool runQuietly(Form1 &f) {
    MessageCatcher catcher;
    if (!click(f, "Command2")) return false;
    if (!catcher.texts().isEmpty()) qWarning("%s", qPrintable(catcher.texts().join(u'|')));
    return catcher.texts().isEmpty();
}

// The criterion at the zero levels, from the run's zero-level integral in Text7 and Text8.
double centreCriterion(Form1 &f) {
    // A relative difference in percent with its sign dropped: 102 against 100 gives 2, and so does
    // 98. Both boxes are filled by a plan run, so the value belongs to the last run and not to
    // later edits.
    const double esum = parseReal(f.Text8->text()).value();
    const double sigma = parseReal(f.Text7->text()).value();
    return std::abs(esum - sigma) * 100 / sigma;
}

// Counts by stripping the exponent, sign, separators and outer zeros: "0,0012300" becomes
// "00012300", then "12300", then "123", which gives 3. Trailing zeros of whole numbers are not
// counted either, so "5700" gives 2, and zero gives 0.
int significantDigits(const QString &text) {
    QString mantissa = text.section(u'E', 0, 0);
    mantissa.remove(u'-').remove(u',').remove(u'.');
    while (mantissa.startsWith(u'0'))
        mantissa.remove(0, 1);
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    return int(mantissa.size());
}

// The lesson's plan run: Planck-like source, "с -1" unticked, the D-optimal plan, the intervals.
[[nodiscard]] bool lessonStart(Form1 &f, const QStringList &intervals) {
    f.Option4->setChecked(true);
    f.Option15->setChecked(true);
    f.Check2->setChecked(false);
    const char *boxes[] = {"Text45", "Text46", "Text47", "Text48"};
    for (int i = 0; i < 4; ++i)
        if (!typeInto(f, boxes[i], intervals[i])) return false;
    if (!runQuietly(f)) return false;
    // The signal is emitted directly, so opening the dock does not depend on keyboard focus or an
    // active window.
    for (QShortcut *s : f.findChildren<QShortcut *>())
        if (s->key() == QKeySequence(Qt::Key_F2)) emit s->activated();
    return dock(f) && !dock(f)->isHidden();
}

// One cycle: the checks on what the dock proposes, the transfer, the plan run; the new criterion.
double cycle(Form1 &f, bool *ok) {
    // Needs a completed plan run and an open dock. Success is reported only through ok, which
    // stays false on every early return; the NAN returned there is just a filler.
    ResponseWindow *w = dock(f);
    *ok = false;
    const rsm::Suggestion s = w->suggestion();
    if (!w->transferButton->isEnabled()) {
        qWarning("transfer disabled: %s", qPrintable(w->suggestionLabel->text()));
        return NAN;
    }
    // Written as a negation so that a NaN on either side is rejected too.
    if (!(s.predicted < s.reference)) return NAN; // proposed only where predicted better
    w->transferButton->click();
    for (QLineEdit *box : {f.Text41, f.Text42, f.Text43, f.Text44, f.Text45, f.Text46, f.Text47, f.Text48})
        if (significantDigits(box->text()) > 7) {
            qWarning("%s: %s", qPrintable(box->objectName()), qPrintable(box->text()));
            return NAN;
        }
    // The transfer only changes the inputs; the criterion must be read after this run.
    if (!runQuietly(f)) return NAN;
    *ok = true;
    return centreCriterion(f);
}

} // namespace

class TuningCycleTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test function and each data row, so inputs such as "0,1" are read with a
    // decimal comma. cleanup drops the scope even when a test fails.
    void init() { locale_ = std::make_unique<LocaleScope>(commaLocale()); }
    void cleanup() { locale_.reset(); }

    void lessonConverges_data();
    void lessonConverges();
    void startUpIntervalsConverge();
    void historyAndBest();

  private:
    std::unique_ptr<LocaleScope> locale_;
};

void TuningCycleTest::lessonConverges_data() {
    QTest::addColumn<bool>("holdK1");
    QTest::newRow("default holds") << false;
    QTest::newRow("k1 held too") << true;
}

void TuningCycleTest::lessonConverges() {
    QFETCH(bool, holdK1);
    auto f = newForm();
    QVERIFY(lessonStart(
        *f, {QStringLiteral("1"), QStringLiteral("0,1"), QStringLiteral("1"), QStringLiteral("1")}));
    ResponseWindow *w = dock(*f);
    QVERIFY(w);
    QVERIFY(w->holdBox[3]->isChecked()); // the temperature is held by default
    QCOMPARE(w->holdReason->text(), kTemperatureReason);
    w->holdBox[0]->setChecked(holdK1);
    double previous = centreCriterion(*f);
    QString trace = QString::number(previous, 'g', 4);
    for (int k = 1; k <= 5; ++k) {
        bool ok = false;
        const double next = cycle(*f, &ok);
        QVERIFY2(ok, qPrintable(trace));
        trace += QStringLiteral(" → ") + QString::number(next, 'g', 4);
        // Each cycle must improve strictly until both values are under 0.01 %, where small wobbles
        // are accepted: 0.004 to 0.006 passes, 0.02 to 0.03 fails.
        QVERIFY2(next < previous || (next < 0.01 && previous < 0.01), qPrintable(trace));
        QCOMPARE(f->Text44->text(), QStringLiteral("5700"));
        previous = next;
    }
    qInfo("criterion at the zero levels: %s %%", qPrintable(trace));
    QVERIFY2(previous < 0.01, qPrintable(trace));
}

void TuningCycleTest::startUpIntervalsConverge() {
    auto f = newForm();
    QVERIFY(lessonStart(
        *f, {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10")}));
    double previous = centreCriterion(*f);
    QString trace = QString::number(previous, 'g', 4);
    // Single cycles may get worse from these wide intervals; only the value after the eighth is
    // checked, against a looser limit than in the lesson.
    for (int k = 1; k <= 8; ++k) {
        bool ok = false;
        previous = cycle(*f, &ok);
        QVERIFY2(ok, qPrintable(trace));
        trace += QStringLiteral(" → ") + QString::number(previous, 'g', 4);
    }
    qInfo("from the start-up intervals: %s %%", qPrintable(trace));
    QVERIFY2(previous < 0.1, qPrintable(trace));
    QCOMPARE(f->Text44->text(), QStringLiteral("5700"));
}

void TuningCycleTest::historyAndBest() {
    auto f = newForm();
    QVERIFY(lessonStart(
        *f, {QStringLiteral("1"), QStringLiteral("0,1"), QStringLiteral("1"), QStringLiteral("1")}));
    ResponseWindow *w = dock(*f);
    // Saved now because the transfers overwrite these boxes.
    const QString startK2 = f->Text42->text(), startK3 = f->Text43->text();
    bool ok = false;
    for (int k = 0; k < 3; ++k) {
        cycle(*f, &ok);
        QVERIFY(ok);
    }
    // The run in lessonStart gives the first row and the three cycles give the rest.
    QCOMPARE(int(w->history().size()), 4); // one row per cycle, also where nothing moved
    // A redraw through the scroll bar repeats the same cycle: no new row.
    f->VScroll1->setValue(f->VScroll1->value() + 10);
    QCOMPARE(int(w->history().size()), 4);
    w->showAnalysis();
    QCOMPARE(w->historyTable->rowCount(), 4);
    QCOMPARE(w->history()[0].zero[1], 3.0);
    QCOMPARE(w->history()[1].percent[2], 1.0); // the interval as the cycle had it
    QVERIFY(w->history()[2].criterion < w->history()[0].criterion);
    // The strict comparison keeps the earliest of equal cycles, and the star is expected on that
    // row.
    int best = 0;
    for (int r = 1; r < 4; ++r)
        if (w->history()[r].criterion < w->history()[best].criterion) best = r;
    QVERIFY(w->historyTable->item(best, 0)->text().contains(u'★'));

    // A worse cycle by hand, then the best back.
    QVERIFY(typeInto(*f, "Text42", startK2));
    QVERIFY(typeInto(*f, "Text43", startK3));
    QVERIFY(typeInto(*f, "Text45", QStringLiteral("1")));
    QVERIFY(runQuietly(*f));
    QCOMPARE(int(w->history().size()), 5);
    // A copy, so the values stay fixed when the next run adds a row.
    const TuningCycle kept = w->history()[best];
    QVERIFY(w->restoreButton->isEnabled());
    w->restoreButton->click();
    // The box holds the level rounded to seven digits, so the stored value is rounded the same way
    // before comparing.
    QCOMPARE(parseReal(f->Text42->text()).value(), rsm::sevenDigits(kept.zero[1]));
    QCOMPARE(parseReal(f->Text43->text()).value(), rsm::sevenDigits(kept.zero[2]));
    QCOMPARE(parseReal(f->Text46->text()).value(), kept.percent[1]);
    // The label counts cycles from one: index 2 reads as cycle 3.
    QVERIFY(w->changesLabel->text().contains(QStringLiteral("цикла %1").arg(best + 1)));
    QVERIFY(runQuietly(*f));
    // The relative part allows for the rounded levels; the absolute part keeps the tolerance above
    // zero when the criterion is nearly zero.
    QVERIFY(std::abs(centreCriterion(*f) - kept.criterion) <= 1e-5 * kept.criterion + 1e-9);
    // Repeating the best cycle through a new run still adds a row.
    QCOMPARE(int(w->history().size()), 6);
}

QTEST_MAIN(TuningCycleTest)
#include "test_tuning_cycle.moc"
