// The plan run: plan catalogue, response sources, plan data file, closed-form fit and results.
#include "core/data_file.h"
#include "core/number_text.h"
#include "core/plan_catalogue.h"
#include "core/planck_like.h"
#include "core/quadratic_fit.h"
#include "doe/run_plan.h"
#include "plan_reference.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QtTest>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace {
using namespace planref;

// Texts the message boxes are expected to show, by the stage that fails: a text box that cannot be
// read as a number in range, a plan file that is missing or ends too early, and arithmetic that
// traps. They are compared whole, so a changed wording in the window has to be changed here too.
const QString kInput = QStringLiteral("Введите правильно данные");
const QString kRead = QStringLiteral("Ошибка чтения данных из файла");
const QString kProcessing = QStringLiteral("Ошибка при обработке данных");

// Expected figures of one plan. The run count is 16 core runs plus 8 star runs plus the centre
// runs, so n0 = 7 gives n = 31. The option is the object name of the plan's radio button.
struct PlanCase {
    const char *option;
    int n;        // runs
    int n0;       // centre runs
    double alpha; // star arm
    double c;     // square shift
    bool orthogonal;
};

// Any name other than the first three gives the Box D-optimal case. The shift 0.8 of the
// orthogonal plan is the mean square of a factor: 16 core runs of 1 and two star runs of 2 give
// 20, and 20 / 25 = 0.8.
PlanCase planCase(const QString &name) {
    if (name == u"orthogonal") return {"Option12", 25, 1, std::sqrt(2.0), 0.8, true};
    if (name == u"rotatable") return {"Option13", 26, 2, 2, 0, false};
    if (name == u"uniformRotatable") return {"Option14", 31, 7, 2, 0, false};
    return {"Option15", 24, 0, 1, 0, false};
}

// QVERIFY2 returns from this helper alone: a missing button marks the test as failed, but the
// calling test runs on to its next line.
void choose(Form1 &f, const char *option) {
    auto *b = f.findChild<QRadioButton *>(QString::fromLatin1(option));
    QVERIFY2(b, option);
    b->setChecked(true);
}

// The file lies beside the test executable. The number goes into the name as text, so "07" and "7"
// are two different files.
QString planFilePath(const QString &fileNo) {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("Vornik_plan") + fileNo + QStringLiteral(".dat"));
}

// How many of this process's descriptors are open on the plan file.
int descriptorsOn(const QString &path) {
    // canonicalFilePath() is empty for a file that does not exist; the emptiness test in the loop
    // then keeps the count at 0.
    const QString target = QFileInfo(path).canonicalFilePath();
    // Each entry here is a symbolic link from a descriptor to what it has open, as Linux provides
    // it. Without such a folder the list is empty and the count is 0, which is why shortFile first
    // checks that a file held open is counted.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int open = 0;
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        open += !target.isEmpty() && QFileInfo(fds.filePath(fd)).symLinkTarget() == target;
    return open;
}

// The file is closed when the local QFile goes out of scope, so the content is on disk before a
// test presses the button. Truncation lets a test replace an earlier, longer file.
void writePlanFile(const QString &fileNo, const QByteArray &content) {
    QFile file(planFilePath(fileNo));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Run numbers count from 1 while the vector counts from 0: {5, 7} becomes "1,5" and "2,7", each
// ended by CR LF. Seventeen significant digits bring a double back unchanged, and
// QByteArray::number writes a decimal point in any locale, so the comma stays a separator.
QByteArray pairsFile(const std::vector<double> &y) {
    QByteArray out;
    for (size_t u = 0; u < y.size(); ++u)
        out += QByteArray::number(qlonglong(u + 1)) + ',' + QByteArray::number(y[u], 'g', 17) + "\r\n";
    return out;
}

// The text last printed at (x, y), or a null string.
QString textAt(const PlotRecorder &r, double x, double y) {
    // The loop does not stop at the first match, so a later print at the same place wins. Callers
    // tell "nothing printed" by isNull(), which an empty printed text would not satisfy.
    QString found;
    for (const auto &t : r.texts)
        if (std::abs(t.at.x() - x) < 1e-4 && std::abs(t.at.y() - y) < 1e-4) found = t.text;
    return found;
}

// The texts of one column of the results table, rows 1..n.
QStringList column(const PlotRecorder &r, double x, int n) {
    // Run u stands at y = 12.5 - u / 2: run 1 at 12, run 24 at 0.5. A row without a text gives a
    // null string in the list, so the list has n items even after a run that broke off.
    QStringList out;
    for (int u = 1; u <= n; ++u)
        out << textAt(r, x, 12.5 - u / 2.0);
    return out;
}

// Presses the button that starts the plan run and returns the texts of the message boxes it
// raised; the tests take an empty list as a run without errors.
QStringList runPlanCatching(Form1 &f) {
    return clickAndCatch(f, "Command2");
}

// Table form of a number that is not negative: 10 becomes " 10 ". A negative one has its minus in
// place of the leading blank, as "-1 " in planLayout, so this helper does not suit it.
QString blanked(int z) {
    return u' ' + QString::number(z) + u' ';
}

} // namespace

// Drives the plan run through the window as a user would: a test picks a plan and a response
// source, may write a plan file or type into boxes, presses the button, and then compares three
// things with figures worked out here, namely the state left in the form, what the recorder saw
// drawn, and the message boxes. Each test makes its own form, while the locale and the plan files
// are shared surroundings that init and cleanup set up and clear away.
class DoeTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and each data row. The comma locale has to be
    // in force before the form is made and read, since the expected texts ("1,41") and the refusal
    // of "0.5" in traps depend on it.
    void init() { locale_ = std::make_unique<LocaleScope>(commaLocale()); }
    // Runs after a failed test as well, so a plan file left by one test cannot feed the next,
    // which may expect it to be missing.
    void cleanup() {
        locale_.reset();
        for (const char *no : {"1", "07", "7", "33"})
            QFile::remove(planFilePath(QString::fromLatin1(no)));
    }

    void planLayout_data();
    void planLayout();
    void startUpRun();
    void integralOfZeroLevels_data();
    void integralOfZeroLevels();
    void allResponsesOne_data();
    void allResponsesOne();
    void testFormulaOnOrthogonalPlan();
    void windowFitIsTheCoreFit_data();
    void windowFitIsTheCoreFit();
    void allResponsesZero();
    void criterionWithoutIntervals();
    void criterionSource();
    void criterionOverflowsMidRun();
    void traps_data();
    void traps();
    void rerunByMainScroll();
    void fileOrderAndLayout_data();
    void fileOrderAndLayout();
    void shortFile();
    void processingFailureClosesFile();
    void commaInFileShiftsPairs();
    void fileNumberAsTyped();

  private:
    // Held by pointer because the scope must open in init, last through the test body and close in
    // cleanup, which no local variable could do.
    std::unique_ptr<LocaleScope> locale_;
};

// The star arm as the table prints it: the square root of 2 appears as "1,41", whole arms without
// decimals. windowFitIsTheCoreFit takes the same rows.
void DoeTest::planLayout_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("starText");
    QTest::newRow("orthogonal") << "orthogonal"
                                << "1,41";
    QTest::newRow("rotatable") << "rotatable"
                               << "2";
    QTest::newRow("uniformRotatable") << "uniformRotatable"
                                      << "2";
    QTest::newRow("boxDOptimal") << "boxDOptimal"
                                 << "1";
}

// Checks one plan three ways: the counts and constants of its setup, the design matrix against
// columns built independently, and the coded table as drawn.
void DoeTest::planLayout() {
    QFETCH(QString, plan);
    QFETCH(QString, starText);
    const PlanCase pc = planCase(plan);
    auto f = newForm();
    choose(*f, pc.option);
    PlotRecorder rec(f->Picture1);
    QCOMPARE(runPlanCatching(*f), QStringList());

    const DoeState &d = f->doe;
    QCOMPARE(int(d.plan.runCount.value()), pc.n);
    QCOMPARE(int(d.plan.centreRuns.value()), pc.n0);
    QCOMPARE(int(d.plan.coreRuns.value()), 16);
    QCOMPARE(int(d.plan.starRuns.value()), 8);
    // Four factors have 4 · 3 / 2 = 6 pairs. With four linear and four square columns they make
    // the 14 model columns checked below.
    QCOMPARE(int(d.plan.pairCount.value()), 6);
    QVERIFY(near(d.plan.starArm.value(), pc.alpha, 1e-15));
    QVERIFY(std::abs(d.plan.squareShift.value() - pc.c) < 1e-15);

    // Every model column as built here independently, and its sum of squares.
    for (int j = 1; j <= 14; ++j) {
        double sumSq = 0;
        for (int u = 1; u <= pc.n; ++u) {
            auto row = modelRow(codedRun(u, pc.alpha));
            // The shift applies to the square columns 11 to 14 alone. In the orthogonal plan a
            // square is then 1 - 0.8 = 0.2 in a core run, 2 - 0.8 = 1.2 at its own star runs and
            // -0.8 elsewhere.
            const double expected = j >= 11 ? row[j] - pc.c : row[j];
            QVERIFY2(std::abs(d.designMatrix[j][u].value() - expected) < 1e-12,
                     qPrintable(QString("%1 %2").arg(j).arg(u)));
            sumSq += expected * expected;
        }
        QVERIFY(near(d.sumXX[j].value(), sumSq, 1e-12));
    }

    // The coded table: core runs as ±1, star runs cut to hundredths, centre runs 0.
    auto row = [](int u) { return 12 - (u - 1) / 2.0; };
    // The factors stand at x = 0, 0.9, 1.8 and 2.7. Among the core runs the fourth factor changes
    // first (run 2) and the first factor last (run 9). The star runs come in pairs, plus before
    // minus: 17 and 18 for factor 1, up to 23 and 24 for factor 4.
    QCOMPARE(textAt(rec, 0, row(1)), QStringLiteral(" 1 "));
    QCOMPARE(textAt(rec, 2.7, row(2)), QStringLiteral("-1 "));
    QCOMPARE(textAt(rec, 0, row(9)), QStringLiteral("-1 "));
    QCOMPARE(textAt(rec, 0.9, row(16)), QStringLiteral("-1 "));
    QCOMPARE(textAt(rec, 1.8, row(17)), QStringLiteral(" 0 "));
    QCOMPARE(textAt(rec, 0, row(17)), u' ' + starText + u' ');
    QCOMPARE(textAt(rec, 0, row(18)), u'-' + starText + u' ');
    QCOMPARE(textAt(rec, 1.8, row(21)), u' ' + starText + u' ');
    QCOMPARE(textAt(rec, 2.7, row(23)), u' ' + starText + u' ');
    QCOMPARE(textAt(rec, 2.7, row(24)), u'-' + starText + u' ');
    // The Box D-optimal plan ends at run 24 and has no centre run to look at.
    if (pc.n > 24) QCOMPARE(textAt(rec, 1.8, row(pc.n)), QStringLiteral(" 0 "));
    QVERIFY(textAt(rec, 0, row(pc.n + 1)).isNull());
    int coded = 0;
    // Counts the coded cells down to a limit halfway between the last run and the row below it, so
    // that the zero-level lines further down, which also start at x = 0, are left out. For 24 runs
    // the last row is y = 0.5, the limit 0.25 and the count 96.
    for (const auto &t : rec.texts)
        for (double x : {0.0, 0.9, 1.8, 2.7})
            if (std::abs(t.at.x() - x) < 1e-6 && t.at.y() > 11.5 - (pc.n - 1) / 2.0 + 0.25) ++coded;
    QCOMPARE(coded, 4 * pc.n);

    if (pc.orthogonal) {
        // Orthogonal plan: every model column sums to zero and is orthogonal to every other.
        for (int j = 1; j <= 14; ++j) {
            double sum = 0;
            for (int u = 1; u <= pc.n; ++u)
                sum += d.designMatrix[j][u].value();
            // For a square column the sum is 16 · 0.2 + 2 · 1.2 - 7 · 0.8 = 0, which holds only
            // with both the arm and the shift of this plan.
            QVERIFY2(std::abs(sum) < 1e-12, qPrintable(QString::number(j)));
            // Two square columns cancel as well: 16 · 0.04 from the core, 4 · 1.2 · (-0.8) from
            // the star runs of either factor and 5 · 0.64 from the other runs give 0.64 - 3.84 +
            // 3.2 = 0.
            for (int k = j + 1; k <= 14; ++k) {
                double dot = 0;
                for (int u = 1; u <= pc.n; ++u)
                    dot += d.designMatrix[j][u].value() * d.designMatrix[k][u].value();
                QVERIFY(std::abs(dot) < 1e-12);
            }
        }
    }
}

// Runs the window with its boxes untouched: the Box D-optimal plan, with each response equal to
// its run number. That makes the sums, coefficients, table, circles and closing integral checkable
// by hand.
void DoeTest::startUpRun() {
    auto f = newForm();
    PlotRecorder rec(f->Picture1);
    QCOMPARE(runPlanCatching(*f), QStringList());
    const DoeState &d = f->doe;

    QCOMPARE(f->lastPlot, int16_t(2));
    // The responses 1 to 24 add up to 24 · 25 / 2 = 300.
    QCOMPARE(d.fit.sumY.value(), 300.0);
    // A square column is 1 in all 16 core runs and in its own two star runs: 136 + 17 + 18 = 171.
    // Each following factor's pair is 4 higher, and the four sums together give 708.
    QCOMPARE(d.fit.sumXY[11].value(), 171.0);
    QCOMPARE(d.fit.sumXY[12].value(), 175.0);
    QCOMPARE(d.fit.sumXY[13].value(), 179.0);
    QCOMPARE(d.fit.sumXY[14].value(), 183.0);
    QCOMPARE(d.fit.sumSquareXY.value(), 708.0);
    // Factor 1 is +1 in runs 1 to 8 (sum 36) and -1 in runs 9 to 16 (sum 100), which gives -64;
    // the star runs add 17 - 18 = -1.
    QCOMPARE(d.fit.sumXY[1].value(), -65.0);

    // Index 0 is the constant term, 1 to 4 the linear terms, 5 to 10 the pairs and 11 to 14 the
    // squares. An exact -65 / 18 would be -3.6111111; the expected -3.611114 keeps the rounding of
    // the fit's constants, and the tolerance of 1e-9 for b1 tells the two apart.
    const double expected[15] = {24.501, -3.611114, -1.83333, -0.944445, -0.5,     0,        0,       0,
                                 0,      0,         0,        -7.00236,  -5.00236, -3.00236, -1.00236};
    for (int j = 0; j <= 14; ++j) {
        // b0, b1 and b11 exactly as the constants give them; the others to the digits quoted.
        const double tolerance = (j == 0 || j == 1 || j == 11) ? 1e-9 : 1e-5;
        QVERIFY2(std::abs(f->b[j].value() - expected[j]) < tolerance, qPrintable(QString::number(j)));
        // The coefficient column: full precision, no blank added.
        QCOMPARE(parseReal(textAt(rec, 16, 12 - j / 2.0)).value(), f->b[j].value());
    }
    QCOMPARE(textAt(rec, 16, 12), QStringLiteral("24,501"));
    QCOMPARE(textAt(rec, 16, 12 - 11 / 2.0), QStringLiteral("-7,00236"));

    QStringList runNumbers, observed;
    for (int u = 1; u <= 24; ++u)
        runNumbers << u' ' + QString::number(u) + u' ';
    QCOMPARE(column(rec, 6, 24), runNumbers);
    QCOMPARE(column(rec, 7, 24), runNumbers);
    const QStringList predicted = column(rec, 11, 24);
    // Predictions are cut to tenths, not rounded: run 24 is predicted as 24.501 + 0.5 - 1.00236,
    // about 23.9986, and shows as 23,9.
    QCOMPARE(predicted.mid(0, 3), (QStringList{" 1,6 ", " 2,6 ", " 3,4 "}));
    QCOMPARE(predicted.mid(22), (QStringList{" 22,9 ", " 23,9 "}));
    QVERIFY(std::abs(d.predMax.value() - 23.9986404) < 1e-9);
    // The minimum stays 0 although the smallest prediction in the table is 1,6. The span checked
    // next is twice the maximum: 2 · 23.9986404 = 47.9972808.
    QCOMPARE(d.predMin.value(), 0.0);
    QVERIFY(std::abs(f->criterionSpan.value() - 47.9972808) < 1e-9);

    // Zero-level lines one empty row below run 24.
    QCOMPARE(textAt(rec, 0, 11.5 - 24 / 2.0), QStringLiteral("4,1634E-50  4,626E-50  5,0886E-50"));
    // Each line gives a level one interval below, at and above the zero level, the interval being
    // a tenth of it: 3 - 0.3, 3, 3 + 0.3.
    QCOMPARE(textAt(rec, 0, 11.5 - 25 / 2.0), QStringLiteral("2,7  3  3,3"));
    QCOMPARE(textAt(rec, 0, 11.5 - 26 / 2.0), QStringLiteral("4,32E-11  4,8E-11  5,28E-11"));
    QCOMPARE(textAt(rec, 0, 11.5 - 27 / 2.0), QStringLiteral("5130  5700  6270"));

    // Two circles per run: observed small and black, predicted larger and red, both scaled by
    // the span.
    QCOMPARE(rec.circles.size(), 48);
    // The circles come in pairs, so run u has its observed circle at index 2(u - 1) and its
    // predicted one right after it. Heights are 10 · Y / span.
    for (int u = 1; u <= 24; ++u) {
        const auto &o = rec.circles[2 * (u - 1)];
        const auto &p = rec.circles[2 * (u - 1) + 1];
        QVERIFY(std::abs(o.centre.x() - u / 3.0) < 1e-6);
        QVERIFY(std::abs(o.centre.y() - 10.0 * u / 47.9972808) < 1e-5);
        QVERIFY(std::abs(o.radius - 0.1) < 1e-7);
        QCOMPARE(o.colour, QColor(1, 0, 0));
        QVERIFY(std::abs(p.centre.y() - 10.0 * d.predictedY[u].value() / 47.9972808) < 1e-5);
        QVERIFY(std::abs(p.radius - 0.15) < 1e-7);
        QCOMPARE(p.colour, QColor(250, 0, 0));
    }
    // The last circle is the prediction of run 24, the largest one; as the span is twice that
    // value, it lies at 10 / 2 = 5.
    QVERIFY(std::abs(rec.circles[47].centre.y() - 5.0) < 1e-5);

    // The radiation law at the zero level: 5.67e-8 · 5700^4 = 59852525.67.
    QCOMPARE(f->Text7->text(), QStringLiteral("59852525,67"));
    QCOMPARE(f->Label67->text(), QStringLiteral("Мошибки=15,99  %/см"));
    QCOMPARE(f->errorScale, 15.99f);
}

// Leaving out the -1 makes the denominator of the Planck-like formula larger and so the integral
// smaller: 5.521e7 against 5.976e7.
void DoeTest::integralOfZeroLevels_data() {
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<double>("esum");
    QTest::newRow("with -1") << true << 5.976e7;
    QTest::newRow("without -1") << false << 5.521e7;
}

// The tick box changes the integral in Text8 but not the fourth-power value in Text7, which does
// not depend on it.
void DoeTest::integralOfZeroLevels() {
    QFETCH(bool, minusOne);
    QFETCH(double, esum);
    auto f = newForm();
    f->Check2->setChecked(minusOne);
    QCOMPARE(runPlanCatching(*f), QStringList());
    QCOMPARE(f->Text7->text(), QStringLiteral("59852525,67"));
    // The references carry four significant digits, hence the wide relative tolerance of 5e-4.
    QVERIFY2(near(parseReal(f->Text8->text()).value(), esum, 5e-4), qPrintable(f->Text8->text()));
    QCOMPARE(f->iMax.value(), 5000);
    // The last of the 5000 grid points falls on the upper limit of the integral.
    QVERIFY(near(f->vGrid[5000].value(), 2e15, 1e-15));
}

// An exact fit of a constant response has b0 = 1 and zeros elsewhere. The rows hold the small
// departures that the fit shows for each plan, such as -0.0052 for the squares of the rotatable
// plan, so more precise constants in the fit would need new figures here.
void DoeTest::allResponsesOne_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<double>("b0");
    QTest::addColumn<double>("bSquare");
    QTest::newRow("boxDOptimal") << "boxDOptimal" << 1.00008 << -0.00024;
    QTest::newRow("rotatable") << "rotatable" << 1.0 << -0.0052;
    QTest::newRow("uniformRotatable") << "uniformRotatable" << 0.9996 << -0.0027;
    QTest::newRow("orthogonal") << "orthogonal" << 1.0 << 0.0;
}

// The file has to be written before the button is pressed, with as many pairs as the chosen plan
// has runs.
void DoeTest::allResponsesOne() {
    QFETCH(QString, plan);
    QFETCH(double, b0);
    QFETCH(double, bSquare);
    const PlanCase pc = planCase(plan);
    writePlanFile(QStringLiteral("1"), pairsFile(std::vector<double>(pc.n, 1.0)));
    auto f = newForm();
    choose(*f, pc.option);
    choose(*f, "Option2");
    PlotRecorder rec(f->Picture1);
    QCOMPARE(runPlanCatching(*f), QStringList());
    QCOMPARE(column(rec, 7, pc.n), QStringList(QList<QString>(pc.n, QStringLiteral(" 1 "))));
    QVERIFY(std::abs(f->b[0].value() - b0) < 1e-9);
    // Linear and pair columns hold as many plus as minus values of equal size, so a constant
    // response cancels in them whatever the constants are.
    for (int j = 1; j <= 10; ++j)
        QVERIFY(std::abs(f->b[j].value()) < 1e-12);
    for (int j = 11; j <= 14; ++j)
        QVERIFY2(std::abs(f->b[j].value() - bSquare) < 1e-9, qPrintable(QString::number(f->b[j].value())));
}

// The response is itself a quadratic in the coded levels, so the orthogonal plan's fit must give
// back both the coefficients and each response.
void DoeTest::testFormulaOnOrthogonalPlan() {
    auto f = newForm();
    choose(*f, "Option12");
    choose(*f, "Option3");
    QCOMPARE(runPlanCatching(*f), QStringList());
    const DoeState &d = f->doe;
    for (int u = 1; u <= 25; ++u) {
        // k4² + (k2·k3 + k1) with the levels decoded here.
        const auto x = codedRun(u, std::sqrt(2.0));
        const double k[4] = {4.626e-50 * (1 + 0.1 * x[0]), 3 * (1 + 0.1 * x[1]), 4.8e-11 * (1 + 0.1 * x[2]),
                             5700 * (1 + 0.1 * x[3])};
        QVERIFY(near(d.response[u].value(), k[3] * k[3] + (k[1] * k[2] + k[0]), 1e-12));
        QVERIFY2(near(d.predictedY[u].value(), d.response[u].value(), 1e-9), qPrintable(QString::number(u)));
    }
    // With k4 = 5700 + 570·x4 the square expands to 5700² = 32490000, 2 · 5700 · 570 = 6498000 and
    // 570² = 324900. b0 is the value at the plan's centre, with the square shift already taken
    // back out; the mean response would be higher by 0.8 · 324900.
    QVERIFY(near(f->b[0].value(), 32490000, 1e-9));
    QVERIFY(near(f->b[4].value(), 6498000, 1e-9));
    QVERIFY(near(f->b[14].value(), 324900, 1e-9));
}

void DoeTest::windowFitIsTheCoreFit_data() {
    planLayout_data();
}

// The plan run from a file fits exactly what the core's fit gives for the same responses (the fit
// itself is compared with least squares in test_core).
void DoeTest::windowFitIsTheCoreFit() {
    QFETCH(QString, plan);
    const PlanCase pc = planCase(plan);
    // A fixed seed gives the same responses in each run of the test, so a failure can be repeated.
    QRandomGenerator rng(20261222);
    std::vector<double> y(pc.n);
    for (double &v : y)
        v = rng.bounded(200.0) - 100.0;
    writePlanFile(QStringLiteral("1"), pairsFile(y));
    auto f = newForm();
    choose(*f, pc.option);
    choose(*f, "Option2");
    QCOMPARE(runPlanCatching(*f), QStringList());

    // A second state filled through the core alone. The plan type is taken from the window's state
    // so that both fits work on the same plan, and the fit comes last because it takes the matrix,
    // its sums of squares and the responses as input.
    DoeState d;
    fillPlanColumns(d);
    d.plan = planSetup(f->doe.plan.type);
    buildDesignMatrix(d);
    for (int u = 1; u <= pc.n; ++u)
        d.response[u] = y[u - 1];
    Coefficients b;
    fitQuadratic(d.plan, d.designMatrix, d.sumXX, d.response, d.fit, b);
    for (int j = 0; j <= 14; ++j)
        QCOMPARE(f->b[j].value(), b[j].value());
}

// Zero responses give zero predictions and a zero span, so the run traps after the tables are
// complete but before a circle is drawn.
void DoeTest::allResponsesZero() {
    writePlanFile(QStringLiteral("1"), pairsFile(std::vector<double>(24, 0.0)));
    auto f = newForm();
    choose(*f, "Option2");
    PlotRecorder rec(f->Picture1);
    QCOMPARE(runPlanCatching(*f), QStringList{kProcessing});
    // The table is complete when the first circle divides by the span of 0.
    QCOMPARE(column(rec, 11, 24), QStringList(QList<QString>(24, QStringLiteral(" 0 "))));
    // (16, 5) is the place of the last coefficient, j = 14: 12 - 14 / 2 = 5.
    QVERIFY(!textAt(rec, 16, 5).isNull());
    QVERIFY(rec.circles.isEmpty());
    QCOMPARE(f->criterionSpan.value(), 0.0);
    // The box still holds its initial text, so the closing integral was not reached.
    QCOMPARE(f->Text7->text(), QStringLiteral("Text7"));
    MessageCatcher catcher;
    // After the broken run the scroll bar must report that no regression was carried out instead
    // of working with a zero span.
    f->HScroll1->setValue(30);
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("Регрессионный анализ не проводился")});
}

// With no intervals the sum is empty and the integral 0, so each response is |0 - s| · 100 / s =
// 100 percent whatever the levels are.
void DoeTest::criterionWithoutIntervals() {
    auto f = newForm();
    choose(*f, "Option4");
    QVERIFY(typeInto(*f, "Text40", QStringLiteral("0")));
    PlotRecorder rec(f->Picture1);
    QCOMPARE(runPlanCatching(*f), QStringList());
    for (int u = 1; u <= 24; ++u)
        QCOMPARE(f->doe.response[u].value(), 100.0);
    QCOMPARE(column(rec, 7, 24), QStringList(QList<QString>(24, QStringLiteral(" 100 "))));
    QCOMPARE(f->Text8->text(), QStringLiteral("0"));
    QCOMPARE(f->Text7->text(), QStringLiteral("59852525,67"));
}

void DoeTest::criterionSource() {
    // The Planck-like source: each response is the percent error of the rectangle sum,
    // computed here once more from the decoded levels.
    auto f = newForm();
    choose(*f, "Option4");
    QVERIFY(typeInto(*f, "Text40", QStringLiteral("2000")));
    f->Check2->setChecked(true);
    QCOMPARE(runPlanCatching(*f), QStringList());
    // A sample from both parts of the plan: three core runs and three star runs.
    for (int u : {1, 6, 16, 17, 20, 24}) {
        const auto x = codedRun(u, 1);
        const double k1 = 4.626e-50 * (1 + 0.1 * x[0]), k2 = 3 * (1 + 0.1 * x[1]),
                     k3 = 4.8e-11 * (1 + 0.1 * x[2]), k4 = 5700 * (1 + 0.1 * x[3]);
        double e = 0;
        const double vMax = 2e15;
        // The rectangles take their right ends. Starting at p = 1 also avoids v = 0, where the
        // denominator 2.718^0 - 1 would be 0.
        for (int p = 1; p <= 2000; ++p) {
            const double v = p * vMax / 2000;
            e += vMax / 2000 * std::pow(v, k2) * k1 / (std::pow(2.718, k3 * v / k4) - 1);
        }
        const double s = 5.67e-8 * std::pow(k4, 4);
        QVERIFY2(near(f->doe.response[u].value(), std::abs(e - s) * 100 / s, 1e-9),
                 qPrintable(QString::number(u)));
    }
    QVERIFY(f->criterionSpan > Real(0));
    // The zero-level integral the run ends with, summed as the formula reads, agrees to 1e-12.
    double e = 0, previous = 0;
    for (int p = 1; p <= 2000; ++p) {
        const double v = p * 2e15 / 2000;
        e = (v - previous) * (std::pow(v, 3.0) * 4.626e-50 / (std::pow(2.718, 4.8e-11 * v / 5700) - 1)) + e;
        previous = v;
    }
    QVERIFY2(near(f->Esum.value(), e, 1e-12), qPrintable(QString::number(f->Esum.value() / e - 1)));
}

void DoeTest::criterionOverflowsMidRun() {
    // With k1 = 1E244 the Wien-form sums of the core runs stay below 1E306, their responses (×100)
    // finite, while the star run at k2 + 2 intervals overflows a few hundred steps into its
    // integral. The runs before it answer as integralCriterion does, bit for bit, and it leaves
    // sigmaT4, Esum and vGrid as integralCriterion leaves them.
    auto f = newForm();
    choose(*f, "Option14");
    choose(*f, "Option4");
    QVERIFY(typeInto(*f, "Text41", QStringLiteral("1E+244")));
    QVERIFY(typeInto(*f, "Text40", QStringLiteral("10001")));
    f->Check2->setChecked(false);
    // Copied before the button is pressed, because the run writes into the form's grid. The replay
    // below then starts from the same contents and passes through the same states.
    Grid grid = f->vGrid;
    QCOMPARE(runPlanCatching(*f), QStringList{kProcessing});
    const DoeState &d = f->doe;
    // Starting values that the integral replaces, so a replay that never reached them would show
    // in the comparisons at the end.
    Real sigmaT4 = -1, Esum = -1;
    int failedAt = 0;
    // Replays the runs in order, carrying grid, sigmaT4 and Esum from one to the next, and stops
    // at the first run that traps.
    for (int u = 1; u <= d.plan.runCount.value() && !failedAt; ++u) {
        Real k[5];
        // Natural level = coded level · interval + zero level; at an arm of 2 and an interval of
        // 0.3 the second factor goes from 3 to 3.6.
        for (int i = 1; i <= 4; ++i)
            k[i] = d.designMatrix[i][u] * d.kInterval[i] + d.kZero[i];
        try {
            const Real y = integralCriterion({k[1].value(), k[2].value(), k[3].value(), k[4].value(), false},
                                             f->phys.sigmaSB, f->vMax, f->iMax, grid, sigmaT4, Esum);
            // Bit patterns are compared because QCOMPARE on doubles accepts small differences,
            // which would hide a changed order of operations.
            QCOMPARE(std::bit_cast<uint64_t>(d.response[u].value()), std::bit_cast<uint64_t>(y.value()));
        } catch (const RuntimeError &) {
            failedAt = u;
            // On a fresh grid the failing integral shows how far it came.
            Grid fresh;
            Real s, e;
            try {
                integralCriterion({k[1].value(), k[2].value(), k[3].value(), k[4].value(), false},
                                  f->phys.sigmaSB, f->vMax, f->iMax, fresh, s, e);
            } catch (const RuntimeError &) {
            }
            int written = 0;
            // The bound is tested first, so the index never passes the end of the grid.
            while (written < Grid::upper && fresh[written + 1] != Real(0))
                ++written;
            // The overflow has to come partway through the integral; otherwise the test would not
            // show what a half-finished run leaves behind.
            QVERIFY2(written > 100 && written < 10001, qPrintable(QString::number(written)));
        }
    }
    // Runs 1 to 16 are the core, so the failure lies in a star run.
    QVERIFY(failedAt > 16);
    QCOMPARE(std::bit_cast<uint64_t>(f->Esum.value()), std::bit_cast<uint64_t>(Esum.value()));
    QCOMPARE(std::bit_cast<uint64_t>(f->sigmaT4.value()), std::bit_cast<uint64_t>(sigmaT4.value()));
    for (int i = Grid::lower; i <= Grid::upper; ++i)
        QVERIFY2(f->vGrid[i] == grid[i], qPrintable(QString::number(i)));
    // The trap comes before the response is stored, so the new form's 0 is still there.
    QCOMPARE(d.response[failedAt].value(), 0.0);
}

// The last column tells how far a run gets. Unreadable input stops it before the coefficients are
// drawn; in the other rows the responses do not use the integral, so the results appear and the
// closing integral is what traps.
void DoeTest::traps_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("resultsDrawn");
    QTest::newRow("zero level not a number") << "Text41"
                                             << "abc" << kInput << false;
    QTest::newRow("interval with a point") << "Text48"
                                           << "0.5" << kInput << false;
    // The largest 32-bit integer is 2147483647, so this fails as input, while 40000 below is read
    // and fails later in the calculation.
    QTest::newRow("iMax out of 32 bits") << "Text40"
                                         << "3000000000" << kInput << false;
    QTest::newRow("k4 zero at the zero level") << "Text44"
                                               << "0" << kProcessing << true;
    // One more than 10001, the count with which criterionOverflowsMidRun still works.
    QTest::newRow("iMax beyond the grid") << "Text40"
                                          << "10002" << kProcessing << true;
    QTest::newRow("iMax beyond 16 bits") << "Text40"
                                         << "40000" << kProcessing << true;
}

void DoeTest::traps() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, resultsDrawn);
    auto f = newForm();
    QVERIFY(typeInto(*f, box.toLatin1().constData(), text));
    PlotRecorder rec(f->Picture1);
    QCOMPARE(runPlanCatching(*f), QStringList{message});
    QCOMPARE(f->lastPlot, int16_t(2));
    QCOMPARE(textAt(rec, 2.7, 0.5), QStringLiteral("-1 ")); // the coded plan is laid out first
    // The place of the last coefficient again, so a text here means that the whole coefficient
    // column was printed.
    QCOMPARE(!textAt(rec, 16, 5).isNull(), resultsDrawn);
    QCOMPARE(f->Text7->text(), QStringLiteral("Text7")); // step 12 was not reached
    QCOMPARE(f->Label67->text(), QStringLiteral("Mошибки=ед/см"));
}

// The first run makes the plan run the last plot, and moving the main scroll bar then repeats it.
// The recorders are attached after the first run, so they hold the second one alone.
void DoeTest::rerunByMainScroll() {
    auto f = newForm();
    QCOMPARE(runPlanCatching(*f), QStringList());
    PlotRecorder rec(f->Picture1);
    PlotRecorder small(f->Picture2);
    QVERIFY(typeInto(*f, "Text44", QStringLiteral("6000")));
    {
        MessageCatcher catcher;
        f->VScroll1->setValue(100);
        QCOMPARE(catcher.texts(), QStringList());
    }
    QCOMPARE(rec.clears, 1);
    // The y axis points upwards: the top left corner is (0, 14) and the bottom right (20, 2).
    QCOMPARE(rec.scales.value(0), QRectF(QPointF(0, 14), QPointF(20, 2)));
    // The changed box is read afresh on the rerun: 6000 with a tenth of it on either side.
    QCOMPARE(textAt(rec, 0, 11.5 - 27 / 2.0), QStringLiteral("5400  6000  6600"));
    QCOMPARE(small.circles.size(), 9);
}

// Four files whose pairs carry the responses 1 to 24 in that order. They differ in line ends,
// separators and run numbers, none of which may matter: pair u belongs to run u whatever number it
// bears.
void DoeTest::fileOrderAndLayout_data() {
    QTest::addColumn<QByteArray>("content");
    QByteArray ordered, reversed, zeros, oneLine;
    for (int u = 1; u <= 24; ++u) {
        ordered += QByteArray::number(u) + "," + QByteArray::number(u) + "\n";
        reversed += QByteArray::number(25 - u) + ", " + QByteArray::number(u) + "\r\n";
        zeros += "0," + QByteArray::number(u) + "\n";
        // 1000 · u with the exponent E-3 is u again, written without line breaks.
        oneLine += QByteArray::number(u) + " " + QByteArray::number(u * 1000) + "E-3 ";
    }
    QTest::newRow("in order") << ordered;
    QTest::newRow("run numbers reversed") << reversed;
    QTest::newRow("run numbers all 0") << zeros;
    QTest::newRow("one line, exponent form, trailing items") << oneLine + "99 99 99";
}

void DoeTest::fileOrderAndLayout() {
    QFETCH(QByteArray, content);
    writePlanFile(QStringLiteral("1"), content);
    auto f = newForm();
    choose(*f, "Option2");
    QCOMPARE(runPlanCatching(*f), QStringList());
    for (int u = 1; u <= 24; ++u)
        QCOMPARE(f->doe.response[u].value(), double(u));
    QVERIFY(std::abs(f->b[0].value() - 24.501) < 1e-9);
    QVERIFY(std::abs(f->b[1].value() + 3.611114) < 1e-9);
    QCOMPARE(descriptorsOn(planFilePath(QStringLiteral("1"))), 0);
}

// A plan run whose message boxes are watched: whether the plan file was open while one was shown.
static QStringList runPlanWatchingFile(Form1 &f, QVector<bool> &openDuringMessage) {
    // A modal message box runs its own event loop, so the timer keeps firing while the button
    // press has not yet returned. The timer is local and stops with this function.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget())
            openDuringMessage << (descriptorsOn(planFilePath(QStringLiteral("1"))) != 0);
    });
    probe.start(1);
    return runPlanCatching(f);
}

void DoeTest::shortFile() {
    QByteArray content;
    for (int u = 1; u <= 10; ++u)
        content += QByteArray::number(u) + "," + QByteArray::number(10 * u) + "\n";
    // The last item is a run number without its response, so reading fails in the middle of pair
    // 11.
    writePlanFile(QStringLiteral("1"), content + "11");
    auto f = newForm();
    choose(*f, "Option2");
    PlotRecorder rec(f->Picture1);

    {
        QFile held(planFilePath(QStringLiteral("1"))); // the probe sees an open descriptor
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(descriptorsOn(held.fileName()), 1);
    }
    QVector<bool> openDuringMessage;
    const QStringList messages = runPlanWatchingFile(*f, openDuringMessage);
    QCOMPARE(messages, QStringList{kRead});
    // Without at least one sample the next check would pass without having looked at anything.
    QVERIFY(!openDuringMessage.isEmpty());
    QVERIFY(!openDuringMessage.contains(true));
    QCOMPARE(descriptorsOn(planFilePath(QStringLiteral("1"))), 0);

    const QStringList observed = column(rec, 7, 24);
    // Rows are printed as the pairs are read, so the ten complete ones remain after the failure
    // while row 11 and the predictions are absent.
    for (int u = 1; u <= 10; ++u)
        QCOMPARE(observed[u - 1], blanked(10 * u));
    QVERIFY(observed[10].isNull());
    QVERIFY(textAt(rec, 11, 12).isNull());

    // Completed, the same file serves a second run.
    writePlanFile(QStringLiteral("1"), pairsFile(std::vector<double>(24, 2.0)));
    QCOMPARE(runPlanCatching(*f), QStringList());
    // Twice the b0 that allResponsesOne expects for this plan: 2 · 1.00008.
    QVERIFY(std::abs(f->b[0].value() - 2.00016) < 1e-9);

    // A missing file fails at the opening, before any response.
    QFile::remove(planFilePath(QStringLiteral("1")));
    // Drops the texts of the earlier runs, which would otherwise be found by the check for an
    // empty table.
    rec.reset();
    QCOMPARE(runPlanCatching(*f), QStringList{kRead});
    QVERIFY(textAt(rec, 6, 12).isNull());
}

void DoeTest::processingFailureClosesFile() {
    // The response of run 17 overflows when it is cut to tenths for the table.
    std::vector<double> y(24, 5.0);
    // Index 16 is run 17. The value is a valid double, but ten times it exceeds the largest one,
    // about 1.8e308.
    y[16] = 1e308;
    writePlanFile(QStringLiteral("1"), pairsFile(y));
    auto f = newForm();
    choose(*f, "Option2");
    PlotRecorder rec(f->Picture1);
    QVector<bool> openDuringMessage;
    const QStringList messages = runPlanWatchingFile(*f, openDuringMessage);
    QCOMPARE(messages, QStringList{kProcessing});
    QVERIFY(!openDuringMessage.isEmpty());
    QVERIFY(!openDuringMessage.contains(true));
    const QStringList observed = column(rec, 7, 24);
    QCOMPARE(observed[15], QStringLiteral(" 5 "));
    QVERIFY(observed[16].isNull());
}

// The reader takes a comma as a separator even where it was meant as a decimal sign.
void DoeTest::commaInFileShiftsPairs() {
    QByteArray content = "1,1,352\n";
    // The pairs become (1, 1), (352, 2), (20, 3), (30, 4) and so on up to (230, 24). The run
    // reports no error, and the last item, 240, is left unread.
    for (int u = 2; u <= 24; ++u)
        content += QByteArray::number(u) + "," + QByteArray::number(10 * u) + "\n";
    writePlanFile(QStringLiteral("1"), content);
    auto f = newForm();
    choose(*f, "Option2");
    QCOMPARE(runPlanCatching(*f), QStringList());
    // Items 1, 1, 352, 2, 20, 3, 30, ...: every later pair takes a run number as its response.
    for (int u = 1; u <= 24; ++u)
        QCOMPARE(f->doe.response[u].value(), double(u));
}

void DoeTest::fileNumberAsTyped() {
    writePlanFile(QStringLiteral("07"), pairsFile(std::vector<double>(24, 3.0)));
    auto f = newForm();
    choose(*f, "Option2");
    QVERIFY(typeInto(*f, "Text12", QStringLiteral("07")));
    QCOMPARE(runPlanCatching(*f), QStringList());
    QCOMPARE(f->fileNo, QStringLiteral("07"));
    QCOMPARE(f->doe.response[24].value(), 3.0);

    // The box still says "07" when only file 7 exists. The run must fail, which shows that the
    // typed text is not turned into a number on the way to the file name.
    writePlanFile(QStringLiteral("7"), pairsFile(std::vector<double>(24, 4.0)));
    QFile::remove(planFilePath(QStringLiteral("07")));
    QCOMPARE(runPlanCatching(*f), QStringList{kRead});
    // A text that is no number is also put into the name as it stands; no file answers to it, so
    // the ordinary reading error appears.
    QVERIFY(typeInto(*f, "Text12", QStringLiteral("../x")));
    QCOMPARE(runPlanCatching(*f), QStringList{kRead});
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(DoeTest)
#include "test_doe.moc"
