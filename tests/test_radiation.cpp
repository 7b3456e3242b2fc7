// The radiation curves: Planck's law with its output file, the Planck analog from k1..k4 and the
// graph loaded from a data file. Run in a comma locale, as on the program's home systems.
#include "test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <cfloat>
#include <csignal>
#include <sys/resource.h>

#include <cmath>
#include <optional>

#include "core/number_text.h"

namespace {

// The tests compare these three texts whole with what the caught message boxes hold. The first is
// expected when Command1 or Command4 fails, the other two when Command6 does: one for a file that
// cannot be read as announced, the other for data that reads well but cannot be drawn.
const QString kInputMessage = QStringLiteral("Введите правильно данные");
const QString kReadMessage = QStringLiteral("Ошибка чтения данных из файла");
const QString kDataMessage = QStringLiteral("Проверьте данные в файле");
// 5700^4 is 1055600100000000, and times 5.67E-8 that is 59852525.67. It is written with a comma
// because the boxes and the output file are compared in the comma locale. It holds as long as 5700
// stands in Text44, so a test that types another temperature there needs another value.
const QString kSigmaT4Text = QStringLiteral("59852525,67"); // 5.67E-8 * 5700^4
// Both mode names are compared byte for byte with the header of the output file, after cp1251(),
// so their exact spelling is part of the expected output.
const QString kFrequencyModeText = QStringLiteral("по частоте излучения");
const QString kWavelengthModeText = QStringLiteral("по длинне волны");

// The constants and the Planck formula, written out here as a reference.
constexpr double kH = 6.6262e-34, kKB = 1.3807e-23, kC = 1e8 * 3, kPi = 3.141592654, kSigma = 5.67e-8;

// Gives the density at one frequency or wavelength in plain doubles. The factors are multiplied
// and divided one after another, not gathered into powers, because the output tests compare the
// result as printed text and another order of rounding could change the last digits.
double referenceDensity(bool wavelength, double at, double T, bool minusOne) {
    const double x = wavelength ? kH * kC / at / kKB / T : kH * at / kKB / T;
    // Beyond x = 72 the curve counts as zero. At 5700 K the product h*c/kB/T is about 2.526E-6 m,
    // so wavelengths below about 3.51E-8 m fall here. With steps of 2E-9 m that is the first 17
    // points, the number planckWavelength expects to be missing.
    if (x > 72) return 0;
    const double n =
        wavelength ? 2 * kPi * kH * kC * kC / at / at / at / at / at : 2 * kPi * kH * at * at * at / kC / kC;
    // The base is 2.718 and not the full value of e. Using std::exp here would shift the densities
    // by far more than the tolerances of the tests that use this function.
    return minusOne ? n / (std::pow(2.718, x) - 1) : n / std::pow(2.718, x);
}

// Windows-1251 of ASCII and the small Cyrillic letters, which is all the records hold.
QByteArray cp1251(const QString &s) {
    QByteArray out;
    for (QChar ch : s) {
        // ASCII passes as it is. The small letters а to я lie in one run in both codes, so the
        // distance from а is enough: п is 15 places on and becomes 0xEF. Capitals and ё are
        // outside that run and stop the whole test program through qFatal.
        if (ch.unicode() < 0x80)
            out += char(ch.unicode());
        else if (ch >= u'а' && ch <= u'я')
            out += char(0xE0 + (ch.unicode() - u'а'));
        else
            qFatal("character outside the test's table");
    }
    return out;
}

// The fixtures lie beside the test executable, and cleanup() searches the same folder for what a
// test left there.
QString programFolderFile(const QString &name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}
// The file number is pasted into the name as it stands: "rt1" gives Vornik_outrt1.dat. Numbers
// that start with "rt" therefore match the patterns cleanup() deletes by; any other number would
// leave its file behind for the next run.
QString outPath(const QString &fileNo) {
    return programFolderFile("Vornik_out" + fileNo + ".dat");
}
QString graphPath(const QString &fileNo) {
    return programFolderFile("Vornik_graf" + fileNo + ".dat");
}

// The bytes go out without any translation of line ends. A failed check in here marks the test as
// failed but returns only from this helper, so the calling test still runs on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, the same as a file without content. The callers
// compare with content they expect, so a missing file shows up there as a mismatch.
QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// How many descriptors of this process are open on the file.
int openDescriptors(const QString &path) {
    // The links in /proc/self/fd point at resolved names, so the path has to be resolved first.
    // This is what lets a link such as the one to /dev/full be counted under the device's name. A
    // path that does not exist resolves to an empty string, and the count stays 0.
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    // QDir::System is needed because an open descriptor may lead to a device or a socket, which a
    // plain listing of files leaves out. Without it /dev/full would be counted as closed even
    // while it is open.
    for (const QFileInfo &fd :
         QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (!target.isEmpty() && fd.symLinkTarget() == target) ++n;
    return n;
}

// The highest plotted point.
QPointF peak(const PlotRecorder &r) {
    // Starting below zero lets a point at height 0 win over the start value. With no points the
    // result is (0, -1), and among equal heights the first one drawn is kept.
    QPointF best(0, -1);
    for (const PlotRecorder::Point &p : r.points)
        if (p.at.y() > best.y()) best = p.at;
    return best;
}

// An empty record passes as well, so the tests that call this check the number of points first.
bool allColoured(const PlotRecorder &r, const QColor &colour) {
    for (const PlotRecorder::Point &p : r.points)
        if (p.colour != colour) return false;
    return true;
}

// The numbers i of the data records "    i= <i>    v(i), L(i)= ..." of a block.
QList<int> recordedPoints(const QByteArray &file) {
    QList<int> out;
    // The prefix "    i= " is 7 characters long, so the number starts at 7 and runs up to the
    // blanks before "v(i)". For i = 63 those blanks start at 9, which leaves the two digits.
    // Header, blank lines and the closing record do not start this way and are skipped.
    for (const QByteArray &line : file.split('\n'))
        if (line.startsWith("    i= ")) out << line.mid(7, line.indexOf("    v(i)") - 7).toInt();
    return out;
}

double number(const QLineEdit *box) {
    bool ok = false;
    const double v = QLocale().toDouble(box->text(), &ok);
    return ok ? v : std::nan("");
}

} // namespace

// Qt Test runs initTestCase once and init and cleanup around each test function and each of its
// data rows, so every row meets a freshly built form and an empty recorder. A test sets boxes and
// options, clicks a command and then compares three traces of the run: the form's fields and
// texts, what the recorder saw on Picture1, and the bytes of the output file.
class RadiationTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void planckFrequency_data();
    void planckFrequency();
    void planckWavelength();
    void planckAgreesWithTheFormula_data();
    void planckAgreesWithTheFormula();
    void planckErrors_data();
    void planckErrors();
    void planckPathsAgree_data();
    void planckPathsAgree();

    void outputFileBytes_data();
    void outputFileBytes();
    void outputPointSelection_data();
    void outputPointSelection();
    void outputStartUpRun();
    void outputWithoutPoints();
    void outputKeptAfterFailure();
    void outputFailedWriteClosesFile();
    void outputClosedHoweverTheRunEnds_data();
    void outputClosedHoweverTheRunEnds();
    void outputEveryPointAsTheFormula_data();
    void outputEveryPointAsTheFormula();
    void outputFailureLeavesThePointsBefore();
    void scrollRedraws();

    void analog_data();
    void analog();
    void analogAgreesWithTheFormula_data();
    void analogAgreesWithTheFormula();
    void analogLeavesTemperature();
    void analogErrors_data();
    void analogErrors();

    void graphFile_data();
    void graphFile();
    void graphFileCases_data();
    void graphFileCases();

  private:
    // Held in an optional because the locale must change in initTestCase and not already when the
    // object is built. It then stays in force for all the tests, until this object is destroyed.
    std::optional<LocaleScope> locale_;
    std::unique_ptr<Form1> f;
    std::unique_ptr<PlotRecorder> rec;
};

void RadiationTest::initTestCase() {
    // Has to come before the first init(), so that the forms are built and filled with the comma
    // locale already in force.
    locale_.emplace(commaLocale());
}

void RadiationTest::init() {
    f = newForm();
    // The recorder is attached to the Picture1 of this very form, so it can only be made after the
    // form and has to be renewed together with it.
    rec = std::make_unique<PlotRecorder>(f->Picture1);
}

// Every fixture of this program is named with "rt" in its file number.
void RadiationTest::cleanup() {
    // The recorder goes before the form whose picture it was attached to.
    rec.reset();
    f.reset();
    QDir dir(QCoreApplication::applicationDirPath());
    const auto entries =
        dir.entryInfoList({"Vornik_outrt*", "Vornik_grafrt*"},
                          QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        // A real folder, such as the one planckErrors puts in place of the output file, is removed
        // with its content. A link is removed as a link and not followed, so that a fixture
        // pointing outside this folder costs only the link.
        if (e.isDir() && !e.isSymLink())
            QDir(e.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(e.absoluteFilePath());
    }
}

// ---------------------------------------------------------------- Planck's law

void RadiationTest::planckFrequency_data() {
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<double>("esum");
    QTest::addColumn<double>("peakX");
    QTest::addColumn<double>("peakY");
    // The peak is in picture units. One unit across is 1E14 Hz and one unit up is 1E-8, so 3.35
    // and 11.02 mean a density of 1.102E-7 at 3.35E14 Hz. The sum is just under the 5.985E7 of
    // sigma*T^4, since the curve is cut at 2E15 Hz and the constants are rounded.
    QTest::newRow("Planck form") << true << 5.980e7 << 3.35 << 11.02;
    QTest::newRow("Wien form") << false << 5.525e7 << 3.56 << 10.42;
}

void RadiationTest::planckFrequency() {
    QFETCH(bool, minusOne);
    QFETCH(double, esum);
    QFETCH(double, peakX);
    QFETCH(double, peakY);
    f->Check2->setChecked(minusOne);
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());

    QCOMPARE(f->lastPlot, int16_t(kPlanckPlot));
    QCOMPARE(f->Text7->text(), kSigmaT4Text);
    QVERIFY2(near(number(f->Text8), esum, 2e-4), qPrintable(f->Text8->text()));
    QCOMPARE(f->Esum.value(), number(f->Text8));
    QCOMPARE(rec->scales.size(), 1); // drawMainGrid: y from 0 to 12
    QCOMPARE(rec->scales[0], QRectF(QPointF(0, 12), QPointF(20, 0)));
    QCOMPARE(rec->clears, 0);

    // One point for each of the 5000 frequencies, none cut off.
    QCOMPARE(rec->points.size(), 5000);
    QVERIFY(allColoured(*rec, QColor(0, 0, 250)));
    // 5000 steps spread over 20 units put the first point at 0.004 and the last at 20. Both sides
    // are compared as float, the precision in which the points are plotted.
    QCOMPARE(float(rec->points.front().at.x()), 20.0f / 5000);
    QCOMPARE(float(rec->points.back().at.x()), 20.0f);
    const QPointF top = peak(*rec);
    QVERIFY2(std::abs(top.x() - peakX) < 0.01, qPrintable(QString::number(top.x())));
    QVERIFY2(near(top.y(), peakY, 1e-3), qPrintable(QString::number(top.y())));

    // Wien's marker at c * T / 0.0051, after the 23 grid lines.
    QCOMPARE(rec->lines.size(), 24);
    // At offset 12 the grid has 9 vertical lines (x = 2 to 18), 13 horizontal ones (y = 0 to 12)
    // and the axis, 23 in all. The marker comes after them, so it is the last line recorded.
    const PlotRecorder::Line marker = rec->lines.back();
    QCOMPARE(marker.colour, QColor(0, 0, 180));
    // 3E8 * 5700 / 0.0051 is 3.353E14 Hz, which at 1E14 Hz a unit stands at 3.353. It is close to
    // the peak of the Planck form and is checked for both forms, as it does not depend on the -1.
    QVERIFY(std::abs(marker.from.x() - 3.353) < 5e-4);
    QCOMPARE(marker.to.x(), marker.from.x());
    QCOMPARE(marker.from.y(), 0.0);
    QCOMPARE(marker.to.y(), 12.0);
    // The grids hold physical values, not picture units: the first step is 2E15 / 5000 = 4E11 Hz
    // and the last one is the right edge itself.
    QVERIFY(f->vGrid[1] == Real(4e11) && f->xGrid[5000] == Real(2e15));
}

void RadiationTest::planckWavelength() {
    f->Option7->setChecked(true);
    f->Check2->setChecked(true);
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());

    QCOMPARE(f->Mr.value(), 1e13);
    QVERIFY2(near(number(f->Text8), 5.976e7, 2e-4), qPrintable(f->Text8->text()));
    // The first 17 wavelengths have x > 72: neither drawn nor integrated.
    QCOMPARE(rec->points.size(), 5000 - 17);
    // The first point drawn is number 18, at 18 * 20 / 5000 = 0.072. This shows that the points
    // left out are the ones at the start and not some from elsewhere on the curve.
    QVERIFY(std::abs(rec->points.front().at.x() - 18 * 20.0 / 5000) < 1e-6);
    QVERIFY(allColoured(*rec, QColor(1, 0, 0)));
    const QPointF top = peak(*rec);
    QVERIFY2(std::abs(top.x() - 1.016) < 0.005, qPrintable(QString::number(top.x())));
    QVERIFY2(near(top.y(), 7.73, 1e-3), qPrintable(QString::number(top.y())));

    const PlotRecorder::Line marker = rec->lines.back();
    QCOMPARE(rec->lines.size(), 24);
    QCOMPARE(marker.colour, QColor(1, 0, 0));
    // One unit is 5E-7 m here, so 1.0175 is 5.0875E-7 m. Times 5700 that gives about 0.0029, the
    // constant of Wien's law for wavelengths.
    QVERIFY(std::abs(marker.from.x() - 1.0175) < 1e-4);
    QCOMPARE(marker.to, QPointF(marker.from.x(), 12));
    QVERIFY(near(f->LGrid[1].value(), 2e-9, 1e-15) && f->xGrid[1] == f->LGrid[1]);
}

void RadiationTest::planckErrors_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("occupyFile"); // a directory in place of the output file
    QTest::addColumn<int>("lastPlot");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<QString>("text7");
    QTest::addColumn<int>("points");

    // planckErrors() puts the word "Text7" in that box before the click. A row that expects it
    // back says that the command stopped before sigma*T^4 was written; a row that expects a number
    // says it got past that step.
    const QString old = QStringLiteral("Text7");
    QTest::newRow("T not a number") << "Text44"
                                    << "abc" << false << false << 0 << false << old << 0;
    // In the comma locale a decimal point does not make a number, so this fails like plain
    // letters, before lastPlot is set and before the grid is drawn.
    QTest::newRow("T with a point") << "Text44"
                                    << "5700.0" << false << false << 0 << false << old << 0;
    QTest::newRow("nOut = 0") << "Text39"
                              << "0" << false << false << 1 << false << old << 0;
    // With nOut at its start-up value of 40, 2000000 / 40 is 50000, above the 32767 an Int16 can
    // hold. The run stops after lastPlot is set but before the grid appears.
    QTest::newRow("outStep beyond 16 bits") << "Text40"
                                            << "2000000" << false << false << 1 << false << old << 0;
    // Sigma times 0 is still a valid number, so Text7 becomes "0". The failure comes at the first
    // point, where the exponent is divided by T.
    QTest::newRow("T = 0") << "Text44"
                           << "0" << false << false << 1 << true << "0" << 0;
    QTest::newRow("Mr = 0") << "Text2"
                            << "0" << false << false << 1 << true << kSigmaT4Text << 0;
    QTest::newRow("Mv = 0") << "Text3"
                            << "0" << false << false << 1 << true << kSigmaT4Text << 0;
    // 20000 fits the number types, but the grids end at index 10001. The points up to there are
    // drawn, and point 10002 stops the run.
    QTest::newRow("iMax = 20000") << "Text40"
                                  << "20000" << false << false << 1 << true << kSigmaT4Text << 10001;
    QTest::newRow("File № names a path") << "Text12"
                                         << "rt/../x" << true << false << 1 << true << kSigmaT4Text << 0;
    QTest::newRow("file name taken by a folder") << "Text12"
                                                 << "rtdir" << true << true << 1 << true << kSigmaT4Text << 0;
}

// Each failure shows the message once, after which the steps already done stay done and the end
// of the command (Text8, marker) is missing.
void RadiationTest::planckErrors() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, recording);
    QFETCH(bool, occupyFile);
    QFETCH(int, lastPlot);
    QFETCH(bool, grid);
    QFETCH(QString, text7);
    QFETCH(int, points);
    // Both boxes get texts the command itself would not write, so that an untouched box can be
    // told from a rewritten one.
    f->Text7->setText("Text7");
    f->Text8->setText("old");
    QVERIFY(typeInto(*f, qPrintable(box), text));
    f->Check1->setChecked(recording);
    // A folder with the name of the output file makes opening that file fail. The name is unusual
    // enough to be met only by the row that types "rtdir".
    if (occupyFile) QVERIFY(QDir().mkpath(outPath("rtdir")));

    MessageCatcher catcher;
    QVERIFY(click(*f, "Command1"));
    QCOMPARE(catcher.texts(), QStringList{kInputMessage});
    QCOMPARE(catcher.boxes[0].title, QStringLiteral("Vornik"));
    QCOMPARE(catcher.boxes[0].buttons, 1);
    QCOMPARE(f->lastPlot, int16_t(lastPlot));
    QCOMPARE(rec->scales.size(), grid ? 1 : 0);
    QCOMPARE(f->Text7->text(), text7);
    QCOMPARE(rec->points.size(), points);
    QCOMPARE(f->Text8->text(), QStringLiteral("old"));
    QCOMPARE(rec->lines.size(), grid ? 23 : 0); // no marker
}

// The fast blocks (taken when nothing is recorded) and the step-by-step path (taken when
// "Запись " is ticked) draw the same points, fill the same grid and fail at the same point, in
// both modes and both forms; heights that overflow a double (Mr about 1E-320, or 1E-318 where
// only the points near the peak overflow) fail both, with Text8 untouched.
void RadiationTest::planckPathsAgree_data() {
    QTest::addColumn<bool>("wavelength");
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<QString>("exponent"); // "* 10^"
    QTest::addColumn<QString>("iMax");
    for (bool wavelength : {false, true})
        for (bool minusOne : {false, true}) {
            const char *mode = wavelength ? "wavelength" : "frequency";
            const char *form = minusOne ? "Planck" : "Wien";
            QTest::addRow("%s %s, start-up", mode, form) << wavelength << minusOne << "-8"
                                                         << "5000";
            QTest::addRow("%s %s, all heights overflow", mode, form) << wavelength << minusOne << "-320"
                                                                     << "5000";
            // In frequency mode a scale of 1E-318 overflows only where the density is above about
            // 1.8E-10, since the largest double is about 1.8E308. The peak near 1.1E-7 is far over
            // that, while the low start of the curve is not, so the failure falls inside the curve
            // and not at its first point.
            QTest::addRow("%s %s, heights near the peak overflow", mode, form)
                << wavelength << minusOne << "-318"
                << "5000";
            QTest::addRow("%s %s, beyond the grid", mode, form) << wavelength << minusOne << "-8"
                                                                << "20000";
        }
}

void RadiationTest::planckPathsAgree() {
    QFETCH(bool, wavelength);
    QFETCH(bool, minusOne);
    QFETCH(QString, exponent);
    QFETCH(QString, iMax);
    struct Run {
        QStringList messages;
        QVector<PlotRecorder::Point> points;
        QString text8;
        std::vector<double> xGrid;
    };
    // Each run has its own form and recorder, so neither path can see grids, sums or points the
    // other one left. The fixture's form is not used here.
    auto run = [&](bool recording) {
        auto form = newForm();
        PlotRecorder recorder(form->Picture1);
        (wavelength ? form->Option7 : form->Option8)->setChecked(true);
        form->Check2->setChecked(minusOne);
        form->Check1->setChecked(recording);
        form->Text8->setText(QStringLiteral("old"));
        Run r;
        if (!typeInto(*form, "Text9", exponent) || !typeInto(*form, "Text40", iMax) ||
            !typeInto(*form, "Text12", QStringLiteral("rtpaths")))
            return r;
        r.messages = clickAndCatch(*form, "Command1");
        r.points = recorder.points;
        r.text8 = form->Text8->text();
        for (int i = 0; i <= Grid::upper; ++i)
            r.xGrid.push_back(form->xGrid[i].value());
        return r;
    };
    const Run fast = run(false), stepwise = run(true);
    QCOMPARE(fast.messages, stepwise.messages);
    // When typing into a box fails, run() returns early with everything empty. Two such results
    // would agree with each other, and this check keeps them from passing as two equal runs.
    QCOMPARE(fast.text8.isEmpty(), false);
    QCOMPARE(fast.points.size(), stepwise.points.size());
    for (qsizetype i = 0; i < fast.points.size(); ++i) {
        // The places across must match, while the heights may differ by two float roundings,
        // because the two paths may round the same formula differently before the height is
        // plotted as a float.
        QCOMPARE(fast.points[i].at.x(), stepwise.points[i].at.x());
        QVERIFY(std::abs(fast.points[i].at.y() - stepwise.points[i].at.y()) <=
                2 * FLT_EPSILON * std::abs(stepwise.points[i].at.y()));
    }
    // The whole grid is compared, past the last point as well, so after a failure both paths must
    // have filled it to the same index and left the rest alone.
    QVERIFY(fast.xGrid == stepwise.xGrid);
    const bool fails = exponent != u"-8" || iMax == u"20000";
    QCOMPARE(fast.messages, fails ? QStringList{kInputMessage} : QStringList());
    if (fails) {
        QCOMPARE(fast.text8, QStringLiteral("old"));
        QCOMPARE(stepwise.text8, QStringLiteral("old"));
    } else {
        QVERIFY(near(QLocale().toDouble(fast.text8), QLocale().toDouble(stepwise.text8), 1e-12));
    }
}

// ---------------------------------------------------------------- the output file

void RadiationTest::outputFileBytes_data() {
    QTest::addColumn<bool>("wavelength");
    QTest::addColumn<bool>("minusOne");
    QTest::newRow("frequency, Planck form") << false << true;
    QTest::newRow("wavelength, Wien form") << true << false;
}

// iMax = 10 and nOut = 5 write the points 1, 3, 5, 7, 9; two runs append two blocks.
void RadiationTest::outputFileBytes() {
    QFETCH(bool, wavelength);
    QFETCH(bool, minusOne);
    f->Option7->setChecked(wavelength);
    f->Check2->setChecked(minusOne);
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rt1"));
    QVERIFY(typeInto(*f, "Text40", "10"));
    QVERIFY(typeInto(*f, "Text39", "5"));

    // The right edge of the picture in physical units: 20 units of 5E-7 m make 1E-5 m, and 20
    // units of 1E14 Hz make 2E15 Hz.
    const double right = wavelength ? 1e-6 * 0.5 * 20 : 1e12 * 100 * 20;
    QByteArray block =
        cp1251(wavelength ? kWavelengthModeText : kFrequencyModeText) + "    T= 5700    iMax= 10\r\n\r\n";
    double esum = 0, previous = 0;
    for (int i = 1; i <= 10; ++i) {
        const double at = i * right / 10;
        const double density = referenceDensity(wavelength, at, 5700, minusOne);
        // Each density counts for the whole step that ends at its point, and the first step starts
        // at 0. The product is added in this order so that the sum rounds as the program's does
        // and prints the same digits.
        esum = (at - previous) * density + esum;
        previous = at;
        // outStep is 10 / 5 = 2, which selects the odd points. The sum above still takes in all
        // ten, because recording a point and summing it are separate matters.
        if (i % 2 == 1)
            block += "    i= " + QByteArray::number(i) + "    v(i), L(i)= " + formatReal(at).toLatin1() +
                     "    r(i)= " + formatReal(density).toLatin1() + "\r\n\r\n";
    }
    block += "EE=   " + formatReal(esum).toLatin1() + "    Esi= 59852525,67\r\n";

    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    QCOMPARE(f->outStep, Int16(2));
    QCOMPARE(readFile(outPath("rt1")), block);
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    QCOMPARE(readFile(outPath("rt1")), block + block);
    // Spot checks of the literal forms: a frequency below 10^15 in full, a wavelength in E form.
    QVERIFY(block.contains(wavelength ? "    i= 1    v(i), L(i)= 1E-06    r(i)= "
                                      : "    i= 1    v(i), L(i)= 200000000000000    r(i)= "));
}

void RadiationTest::outputPointSelection_data() {
    QTest::addColumn<QString>("nOut");
    QTest::addColumn<int>("outStep");
    QTest::addColumn<QList<int>>("written");
    // An outStep of 0 or 1 writes all the points. The step is iMax / nOut rounded half to even: 10
    // / 21 and 10 / -30 are both nearer to 0, and 10 / 20 = 0.5 goes to the even 0 as well.
    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("nOut > 2 iMax") << "21" << 0 << all;
    QTest::newRow("nOut = 2 iMax: 0,5 rounds to 0") << "20" << 0 << all;
    QTest::newRow("negative nOut") << "-30" << 0 << all;
    QTest::newRow("outStep 1") << "10" << 1 << all;
    QTest::newRow("2,5 rounds to 2") << "4" << 2 << QList<int>{1, 3, 5, 7, 9};
    // The first point written is outStep less its rounded half. Half of 3 is 1.5, which rounds to
    // 2, so the counter has one step to go and point 1 is written, then 4, 7 and 10.
    QTest::newRow("outStep 3, counter from 2") << "3" << 3 << QList<int>{1, 4, 7, 10};
    // Half of 10 is 5, so point 5 is the first. The next would be 15, beyond iMax, and the file
    // gets a single record.
    QTest::newRow("outStep 10, counter from 5") << "1" << 10 << QList<int>{5};
}

void RadiationTest::outputPointSelection() {
    QFETCH(QString, nOut);
    QFETCH(int, outStep);
    QFETCH(QList<int>, written);
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtsel"));
    QVERIFY(typeInto(*f, "Text40", "10"));
    QVERIFY(typeInto(*f, "Text39", nOut));
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    QCOMPARE(f->outStep, Int16(outStep));
    QCOMPARE(recordedPoints(readFile(outPath("rtsel"))), written);
}

void RadiationTest::outputStartUpRun() {
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtstart"));
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    QCOMPARE(f->outStep, Int16(125));

    const QByteArray file = readFile(outPath("rtstart"));
    QList<int> expected;
    // outStep is 5000 / 40 = 125. Its half, 62.5, rounds to the even 62, and 125 - 62 makes 63 the
    // first point written. Forty points follow at steps of 125, the last at 63 + 39 * 125 = 4938.
    // Point 63 lies at 63 * 4E11 = 2.52E13 Hz, the number in the file's first record.
    for (int i = 63; i <= 4938; i += 125)
        expected << i;
    QCOMPARE(expected.size(), 40);
    QCOMPARE(recordedPoints(file), expected);
    QVERIFY(file.startsWith(cp1251(kFrequencyModeText) +
                            "    T= 5700    iMax= 5000\r\n\r\n    i= 63    v(i), L(i)= "
                            "25200000000000    r(i)= "));
    QVERIFY(file.endsWith("    Esi= 59852525,67\r\n"));
    QVERIFY(file.contains("\r\n\r\nEE=   " + f->Text8->text().toLatin1() + "    Esi= "));
}

void RadiationTest::outputWithoutPoints() {
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rt0"));
    // With iMax = 0 the step is 0 / 40 = 0 and the loop has nothing to do. No width of a step is
    // ever needed, so this is not a failure: the grid and the marker are drawn, the sum stays 0
    // and the closing record follows the header directly.
    QVERIFY(typeInto(*f, "Text40", "0"));
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    QCOMPARE(f->Text8->text(), QStringLiteral("0"));
    QCOMPARE(rec->points.size(), 0);
    QCOMPARE(rec->lines.size(), 24); // grid and marker
    QCOMPARE(readFile(outPath("rt0")),
             cp1251(kFrequencyModeText) + "    T= 5700    iMax= 0\r\n\r\nEE=   0    Esi= 59852525,67\r\n");
}

// A failure in the loop keeps the records already appended; the closing record is missing.
void RadiationTest::outputKeptAfterFailure() {
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtfail"));
    QVERIFY(typeInto(*f, "Text40", "20000"));
    QVERIFY(typeInto(*f, "Text39", "2")); // outStep 10000: points 5000, 15000, ...
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList{kInputMessage});
    const QByteArray file = readFile(outPath("rtfail"));
    QCOMPARE(recordedPoints(file), QList<int>{5000});
    // The file must end with the blank line of a finished record, so nothing of a later record may
    // follow point 5000.
    QVERIFY(file.endsWith("\r\n\r\n"));
    QVERIFY(!file.contains("EE="));
    QCOMPARE(rec->points.size(), 10001);
}

// A record that cannot be written (the file is a full device) ends the command with the file
// closed, and the next run can open it again.
void RadiationTest::outputFailedWriteClosesFile() {
    if (!QFileInfo::exists("/dev/full")) QSKIP("no device that refuses writes");
    // The link puts the device under the name of an ordinary output file. Opening it works and
    // only the writing is refused, which sets this case apart from the folder used in
    // planckErrors.
    QVERIFY(QFile::link("/dev/full", outPath("rtfull")));
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtfull"));
    QCOMPARE(openDescriptors("/dev/full"), 0);
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList{kInputMessage});
    QCOMPARE(openDescriptors("/dev/full"), 0);
    QCOMPARE(f->lastPlot, int16_t(kPlanckPlot));
    QCOMPARE(rec->points.size(), 0); // the header failed

    // This removes the link and not the device. The second run then creates an ordinary file under
    // the same name and writes the 40 records of the start-up settings.
    QVERIFY(QFile::remove(outPath("rtfull")));
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    QCOMPARE(recordedPoints(readFile(outPath("rtfull"))).size(), 40);
}

void RadiationTest::outputClosedHoweverTheRunEnds_data() {
    QTest::addColumn<QString>("iMax");
    QTest::addColumn<QString>("nOut");
    QTest::addColumn<int>("throwAt"); // the drawn point whose listener throws bad_alloc, or 0
    QTest::addColumn<bool>("failed");
    QTest::newRow("to its end") << "900"
                                << "40" << 0 << false;
    QTest::newRow("a checked operation fails") << "20000"
                                               << "2" << 0 << true; // at point 10001
    QTest::newRow("a foreign exception reaches the trap") << "900"
                                                          << "40" << 300 << true;
}

// The output file is kept open while the command runs and closed however the run ends.
void RadiationTest::outputClosedHoweverTheRunEnds() {
    QFETCH(QString, iMax);
    QFETCH(QString, nOut);
    QFETCH(int, throwAt);
    QFETCH(bool, failed);
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtclosed"));
    QVERIFY(typeInto(*f, "Text40", iMax));
    QVERIFY(typeInto(*f, "Text39", nOut));
    const QString path = outPath("rtclosed");
    // The starting -1 differs from any real count, so a run that never reaches the 100th point
    // fails the check below instead of passing by chance.
    int drawn = 0, openWhileDrawing = -1;
    // It serves as the receiver of the connection. Being declared after the counters, it is
    // destroyed before them, which disconnects the lambda while what it refers to still exists.
    QObject listening;
    connect(f->Picture1, &PlotSurface::pointPlotted, &listening, [&] {
        if (++drawn == 100) openWhileDrawing = openDescriptors(path);
        // The exception leaves through the signal into the command that is drawing, as an error
        // from outside its own checked arithmetic. The last check of the test makes sure that no
        // further point was drawn after it.
        if (drawn == throwAt) throw std::bad_alloc();
    });
    QCOMPARE(clickAndCatch(*f, "Command1"), failed ? QStringList{kInputMessage} : QStringList());
    QCOMPARE(openWhileDrawing, 1); // the count below sees the file while it is open
    QCOMPARE(openDescriptors(path), 0);
    QCOMPARE(readFile(path).contains("EE="), !failed);
    if (throwAt) QCOMPARE(drawn, throwAt);
}

// Every point written (nOut above 2·iMax), over three blocks and a part: each record holds the
// checked formula's density, and the closing sum, folded from those very densities, is the
// formula's sum bit for bit.
void RadiationTest::outputEveryPointAsTheFormula_data() {
    QTest::addColumn<bool>("wavelength");
    QTest::addColumn<bool>("minusOne");
    for (bool wavelength : {false, true})
        for (bool minusOne : {false, true})
            QTest::addRow("%s, %s form", wavelength ? "wavelength" : "frequency",
                          minusOne ? "Planck" : "Wien")
                << wavelength << minusOne;
}

void RadiationTest::outputEveryPointAsTheFormula() {
    QFETCH(bool, wavelength);
    QFETCH(bool, minusOne);
    f->Option7->setChecked(wavelength);
    f->Check2->setChecked(minusOne);
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtevery"));
    QVERIFY(typeInto(*f, "Text40", "900"));
    // 900 / 2000 is 0.45 and rounds to a step of 0, so a record is written for each point.
    QVERIFY(typeInto(*f, "Text39", "2000"));
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    const QList<QByteArray> lines = readFile(outPath("rtevery")).split('\n');
    const double right = wavelength ? 1e-6 * 0.5 * 20 : 1e12 * 100 * 20;
    double esum = 0, previous = 0;
    int i = 0;
    for (const QByteArray &line : lines) {
        if (!line.startsWith("    i= ")) continue;
        ++i;
        const double at = i * right / 900;
        const double density = referenceDensity(wavelength, at, 5700, minusOne);
        esum = (at - previous) * density + esum;
        previous = at;
        // Splitting at the line feed leaves the carriage return on the line, hence the "\r" at the
        // end of the expected text. In wavelength mode the first records hold a density of 0,
        // which is written like any other.
        QCOMPARE(line, "    i= " + QByteArray::number(i) + "    v(i), L(i)= " + formatReal(at).toLatin1() +
                           "    r(i)= " + formatReal(density).toLatin1() + "\r");
    }
    QCOMPARE(i, 900);
    QCOMPARE(f->Esum.value(), esum);
    // The file ends with a line end, so the last piece of the split is empty and the closing
    // record is the one before it.
    QCOMPARE(lines.value(lines.size() - 2),
             "EE=   " + formatReal(esum).toLatin1() + "    Esi= 59852525,67\r");
}

// A record that does not fit (the file may grow by a few kilobytes) stops the run at its point,
// half-way through a block: the points before it and the point itself are on the grids, drawn and
// summed, the points after it are not.
void RadiationTest::outputFailureLeavesThePointsBefore() {
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtlimit"));
    QVERIFY(typeInto(*f, "Text40", "2000"));
    QVERIFY(typeInto(*f, "Text39", "4000"));
    // The command appends, so bytes left from before would use up part of the size limit and move
    // the point at which writing fails.
    QFile::remove(outPath("rtlimit"));
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 20000; // about 320 records
    // By default a write beyond the limit raises SIGXFSZ, which ends the process. With the signal
    // ignored the write returns an error instead, and that is the case to be tested. It must
    // therefore be ignored before the limit is lowered.
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is only stored here and compared once the limit and the signal handler are back.
    // A failed comparison returns at once and would otherwise leave later tests with the small
    // limit.
    const QStringList messages = clickAndCatch(*f, "Command1");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QCOMPARE(messages, QStringList{kInputMessage});

    const QList<int> points = recordedPoints(readFile(outPath("rtlimit")));
    QVERIFY(!points.isEmpty());
    const int failed = points.back() + 1; // the point whose record did not fit
    // The curve is evaluated in blocks of 256, and the case says something only if the failure
    // falls well inside a later block. Some 320 records fit, and a failure near point 320 is the
    // 64th of the second block. Should the length of a record change, the limit of 20000 bytes has
    // to be adjusted with it.
    QVERIFY2(failed > 256 && failed % 256 > 10 && failed % 256 < 240, qPrintable(QString::number(failed)));
    const double right = 1e12 * 100 * 20;
    double esum = 0, before = 0;
    int drawn = 0;
    for (int i = 1; i <= failed; ++i) {
        const double at = i * right / 2000, density = referenceDensity(false, at, 5700, true);
        esum = (at - before) * density + esum;
        before = at;
        // The comparison adds 1 for a height up to 20 and 0 above it, the same cut-off the drawing
        // uses.
        drawn += density / 1e-8 <= 20;
        QCOMPARE(f->xGrid[i].value(), at);
    }
    // The next place of the grid must still hold its initial 0, although its value belongs to the
    // same block and may already have been worked out.
    QCOMPARE(f->xGrid[failed + 1].value(), 0.0);
    QCOMPARE(rec->points.size(), drawn);
    QCOMPARE(f->Esum.value(), esum); // every point so far was written, so summed as the formula
    QFile::remove(outPath("rtlimit"));
}

// VScroll1 runs the recorded command again at the new offset, over the picture; a recording
// Planck run appends one more block each time.
void RadiationTest::scrollRedraws() {
    f->Check1->setChecked(true);
    QVERIFY(typeInto(*f, "Text12", "rtscroll"));
    QVERIFY(typeInto(*f, "Text40", "10"));
    QVERIFY(typeInto(*f, "Text39", "5"));
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());
    const QByteArray block = readFile(outPath("rtscroll"));
    const auto firstPoints = rec->points;
    // The recorder is emptied so that what follows counts the redraw alone; the points of the
    // first run are kept above for comparison.
    rec->reset();
    {
        MessageCatcher catcher;
        f->VScroll1->setValue(100);
        QCOMPARE(catcher.texts(), QStringList());
    }
    QCOMPARE(f->mainOffsetY.value(), 10.0);
    // The bar counts in tenths, so 100 is an offset of 10 and the picture shows y from 12 - 10 = 2
    // up to 24 - 10 = 14. The points keep their own coordinates, and only the scale moves.
    QCOMPARE(rec->scales, QList<QRectF>{QRectF(QPointF(0, 14), QPointF(20, 2))});
    QCOMPARE(rec->clears, 0);
    QCOMPARE(rec->points.size(), firstPoints.size());
    QCOMPARE(rec->points.front().at, firstPoints.front().at);
    QCOMPARE(readFile(outPath("rtscroll")), block + block);

    // This click makes the analog the recorded command, so the next move of the bar redraws the
    // analog and not the Planck curve.
    QCOMPARE(clickAndCatch(*f, "Command4"), QStringList());
    rec->reset();
    {
        MessageCatcher catcher;
        f->VScroll1->setValue(50);
        QCOMPARE(catcher.texts(), QStringList());
    }
    QCOMPARE(rec->scales, QList<QRectF>{QRectF(QPointF(0, 19), QPointF(20, 7))});
    QCOMPARE(rec->points.size(), 10);
    QVERIFY(allColoured(*rec, QColor(0, 180, 0)));
    QCOMPARE(readFile(outPath("rtscroll")), block + block); // the analog writes no file
}

// ---------------------------------------------------------------- the analog

void RadiationTest::analog_data() {
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<double>("esum");
    QTest::addColumn<double>("esumTolerance");
    QTest::addColumn<double>("peakX");
    QTest::addColumn<double>("peakY");
    // The start-up constants are those of Planck's law rounded: 2*pi*h/c^2 is 4.626E-50 and h/kB
    // about 4.8E-11. The analog therefore comes out close to the figures in planckFrequency_data,
    // 5.976E7 against 5.980E7 for the sum.
    QTest::newRow("with -1") << true << 5.976e7 << 2e-4 << 3.35 << 11.0;
    QTest::newRow("without -1") << false << 5.52e7 << 1e-3 << 3.56 << 10.4;
}

void RadiationTest::analog() {
    QFETCH(bool, minusOne);
    QFETCH(double, esum);
    QFETCH(double, esumTolerance);
    QFETCH(double, peakX);
    QFETCH(double, peakY);
    f->Check2->setChecked(minusOne);
    QCOMPARE(clickAndCatch(*f, "Command4"), QStringList());

    QCOMPARE(f->lastPlot, int16_t(kAnalogPlot));
    QCOMPARE(f->Text7->text(), kSigmaT4Text);
    QVERIFY2(near(number(f->Text8), esum, esumTolerance), qPrintable(f->Text8->text()));
    QCOMPARE(f->Mv.value(), 1e14);
    QCOMPARE(f->vMax.value(), 2e15);
    QCOMPARE(f->Mr.value(), 1e-8);
    QCOMPARE(rec->scales.size(), 1);
    // Unlike the Planck command, the analog draws no marker, so the 23 lines of the grid are all
    // there is.
    QCOMPARE(rec->lines.size(), 23); // the grid only
    QCOMPARE(rec->points.size(), 5000);
    QVERIFY(allColoured(*rec, QColor(0, 180, 0)));
    const QPointF top = peak(*rec);
    QVERIFY2(std::abs(top.x() - peakX) < 0.01, qPrintable(QString::number(top.x())));
    QVERIFY2(near(top.y(), peakY, 2e-3), qPrintable(QString::number(top.y())));
    QVERIFY(f->vGrid[5000] == Real(2e15));
}

void RadiationTest::planckAgreesWithTheFormula_data() {
    QTest::addColumn<bool>("wavelength");
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<QString>("T");
    QTest::addColumn<QString>("iMax");
    for (bool wavelength : {false, true})
        for (bool minusOne : {false, true}) {
            const char *mode = wavelength ? "wavelength" : "frequency";
            const char *form = minusOne ? "Planck" : "Wien";
            // 10001 is the last index of the grids, so this row fills them to the end without
            // failing.
            QTest::addRow("%s %s 5700 K", mode, form) << wavelength << minusOne << "5700"
                                                      << "10001";
            // At 300 K and 777 steps each frequency step adds about 0.41 to x, so from about the
            // 175th point on the curve is zero by the cut-off at 72. The count is also no multiple
            // of 256, which leaves a short block at the end.
            QTest::addRow("%s %s 300 K", mode, form) << wavelength << minusOne << "300"
                                                     << "777";
            // At this temperature most heights in frequency mode are far above 20. They are not
            // drawn but still go into the sum, which tests the two separately.
            QTest::addRow("%s %s 1E6 K", mode, form) << wavelength << minusOne << "1E6"
                                                     << "5000";
        }
}

// The blocked evaluation of the curve gives what the formula gives, point by point, to 1e-12.
void RadiationTest::planckAgreesWithTheFormula() {
    QFETCH(bool, wavelength);
    QFETCH(bool, minusOne);
    QFETCH(QString, T);
    QFETCH(QString, iMax);
    (wavelength ? f->Option7 : f->Option8)->setChecked(true);
    f->Check2->setChecked(minusOne);
    QVERIFY(typeInto(*f, "Text44", T));
    QVERIFY(typeInto(*f, "Text40", iMax));
    QCOMPARE(clickAndCatch(*f, "Command1"), QStringList());

    const double h = 6.6262e-34, kB = 1.3807e-23, c = 3e8, pi = 3.141592654, t = number(f->Text44);
    const int n = int(number(f->Text40));
    const double top = wavelength ? 0.5e-6 * 20 : 1e14 * 20, mr = wavelength ? 1e13 : 1e-8;
    double esum = 0, previous = 0;
    int drawn = 0;
    for (int i = 1; i <= n; ++i) {
        const double a = i * top / n;
        const double x = wavelength ? h * c / a / kB / t : h * a / kB / t;
        double d = 0;
        if (x <= 72) {
            const double num =
                wavelength ? 2 * pi * h * c * c / a / a / a / a / a : 2 * pi * h * a * a * a / c / c;
            d = minusOne ? num / (std::pow(2.718, x) - 1) : num / std::pow(2.718, x);
            // Only points up to height 20 were recorded, so the index into the record moves on
            // just for them. A zero density counts as beyond the cut-off at 72 and is not looked
            // for in the record either.
            if (d / mr <= 20) {
                QVERIFY(drawn < rec->points.size());
                const double y = rec->points[drawn++].at.y();
                // The plotted height is a float, so it is held to float precision. The grid and
                // the sum are doubles and are checked more tightly.
                QVERIFY2(std::abs(y - float(d / mr)) <= 2 * std::abs(y) * FLT_EPSILON,
                         qPrintable(QString::number(i)));
            }
        }
        QCOMPARE(f->xGrid[i].value(), a);
        esum = (a - previous) * d + esum;
        previous = a;
    }
    QCOMPARE(rec->points.size(), drawn);
    QVERIFY2(near(f->Esum.value(), esum, 1e-12), qPrintable(QString::number(f->Esum.value() / esum - 1)));
}

void RadiationTest::analogAgreesWithTheFormula_data() {
    QTest::addColumn<QString>("k1");
    QTest::addColumn<QString>("k2");
    QTest::addColumn<QString>("k3");
    QTest::addColumn<QString>("k4");
    QTest::addColumn<QString>("iMax");
    QTest::addColumn<bool>("minusOne");
    QTest::newRow("start-up, without -1") << "4,626E-50"
                                          << "3"
                                          << "4,8E-11"
                                          << "5700"
                                          << "5000" << false;
    QTest::newRow("start-up, with -1") << "4,626E-50"
                                       << "3"
                                       << "4,8E-11"
                                       << "5700"
                                       << "10001" << true;
    QTest::newRow("fractional power") << "4,626E-50"
                                      << "2,7"
                                      << "4,3E-11"
                                      << "6270"
                                      << "10001" << true;
    // The first x is about 1.9E-6 here, so 2.718^x - 1 is the small difference of two nearly equal
    // numbers, where a different way of computing it would show most.
    QTest::newRow("tiny exponents, with -1") << "4,626E-53"
                                             << "3,3"
                                             << "4,8E-14"
                                             << "5130"
                                             << "9999" << true;
    // A negative k3 makes the exponent fall to about -0.17 at the right edge, so the power goes
    // below 1 and the curve grows faster than v^3.
    QTest::newRow("negative k3") << "1E-60"
                                 << "3"
                                 << "-4,8E-13"
                                 << "5700"
                                 << "777" << false;
    QTest::newRow("hot and few steps") << "4,626E-62"
                                       << "3,6"
                                       << "4,8E-11"
                                       << "20000"
                                       << "3" << true;
}

// The blocked evaluation gives what the formula gives, step by step, to 1e-12.
void RadiationTest::analogAgreesWithTheFormula() {
    QFETCH(QString, k1);
    QFETCH(QString, k2);
    QFETCH(QString, k3);
    QFETCH(QString, k4);
    QFETCH(QString, iMax);
    QFETCH(bool, minusOne);
    QVERIFY(typeInto(*f, "Text41", k1));
    QVERIFY(typeInto(*f, "Text42", k2));
    QVERIFY(typeInto(*f, "Text43", k3));
    QVERIFY(typeInto(*f, "Text44", k4));
    QVERIFY(typeInto(*f, "Text40", iMax));
    QVERIFY(typeInto(*f, "Text9", "-6")); // Mr = 1E-6: most points below the cut-off at 20
    f->Check2->setChecked(minusOne);
    QCOMPARE(clickAndCatch(*f, "Command4"), QStringList());

    // The constants are read back from the boxes, so the reference starts from the very doubles
    // the text stands for.
    const double c1 = number(f->Text41), c2 = number(f->Text42), c3 = number(f->Text43),
                 c4 = number(f->Text44);
    const int n = int(number(f->Text40));
    const double vMax = 1e14 * 20;
    double esum = 0, previous = 0;
    int drawn = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = i * vMax / n, x = c3 * v / c4;
        const double Y = minusOne ? c1 * std::pow(v, c2) / (std::pow(2.718, x) - 1)
                                  : c1 * std::pow(v, c2) / std::pow(2.718, x);
        // A tolerance of 0 leaves no room here: the frequencies must be the same doubles and not
        // merely close.
        QVERIFY2(near(f->vGrid[i].value(), v, 0), qPrintable(QString::number(i)));
        esum = (v - previous) * Y + esum;
        previous = v;
        if (Y / 1e-6 <= 20) {
            QVERIFY(drawn < rec->points.size());
            const double y = rec->points[drawn++].at.y();
            QVERIFY2(std::abs(y - float(Y / 1e-6)) <= 2 * std::abs(y) * FLT_EPSILON,
                     qPrintable(QString::number(i)));
        }
    }
    QCOMPARE(rec->points.size(), drawn);
    // Without this, constants that push the whole curve above 20 would let the comparison of
    // heights pass with nothing compared.
    QVERIFY(drawn > 0);
    QVERIFY2(near(f->Esum.value(), esum, 1e-12), qPrintable(QString::number(f->Esum.value() / esum - 1)));
}

void RadiationTest::analogLeavesTemperature() {
    QVERIFY(click(*f, "Command1"));
    QCOMPARE(f->T.value(), 5700.0);
    // The analog takes this box as its k4. Text7 follows the new value, 5.67E-8 * 6000^4 =
    // 73483200, while the field T keeps the 5700 that the Planck command read.
    QVERIFY(typeInto(*f, "Text44", "6000"));
    QCOMPARE(clickAndCatch(*f, "Command4"), QStringList());
    QCOMPARE(f->T.value(), 5700.0);
    QVERIFY(near(number(f->Text7), kSigma * 6000.0 * 6000 * 6000 * 6000, 1e-14));
}

void RadiationTest::analogErrors_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("points");

    // k4 = 50: the points are drawn up to the first frequency where 2.718^x overflows.
    int belowOverflow = 0;
    // The count is worked out with the same power function and not written as a number. Each step
    // adds 4.8E-11 * 4E11 / 50 = 0.384 to x, and 2.718^x leaves the range of a double near x =
    // 709.9, so about 1848 points are expected.
    while (std::isfinite(std::pow(2.718, 4.8e-11 * ((belowOverflow + 1) * (1e12 * 100 * 20) / 5000) / 50)))
        ++belowOverflow;
    QVERIFY(belowOverflow > 1000 && belowOverflow < 5000);

    QTest::newRow("k4 = 0") << "Text44"
                            << "0" << false << true << 0;
    QTest::newRow("Mr = 0") << "Text2"
                            << "0" << false << true << 0;
    // 2.718^0 - 1 is 0, so the first point already divides by zero. Without the -1 the same k3
    // would give a divisor of 1.
    QTest::newRow("k3 = 0 with -1") << "Text43"
                                    << "0" << true << true << 0;
    QTest::newRow("k4 = 50") << "Text44"
                             << "50" << false << true << belowOverflow;
    QTest::newRow("iMax = 20000") << "Text40"
                                  << "20000" << false << true << 10001;
    // The value passes as a 32-bit number, so the grid is drawn, but the run ends before its first
    // point. In the next row the number does not even fit 32 bits and the command stops before the
    // grid.
    QTest::newRow("iMax = 32768, beyond 16 bits") << "Text40"
                                                  << "32768" << false << true << 0;
    QTest::newRow("iMax beyond 32 bits") << "Text40"
                                         << "3000000000" << false << false << 0;
    QTest::newRow("k1 not a number") << "Text41"
                                     << "k1" << false << true << 0;
}

void RadiationTest::analogErrors() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, minusOne);
    QFETCH(bool, grid);
    QFETCH(int, points);
    f->Text8->setText("old");
    f->Check2->setChecked(minusOne);
    QVERIFY(typeInto(*f, qPrintable(box), text));
    QCOMPARE(clickAndCatch(*f, "Command4"), QStringList{kInputMessage});
    QCOMPARE(f->lastPlot, int16_t(kAnalogPlot)); // recorded first
    QCOMPARE(rec->scales.size(), grid ? 1 : 0);
    QCOMPARE(rec->points.size(), points);
    QCOMPARE(f->Text8->text(), QStringLiteral("old"));
}

// ---------------------------------------------------------------- the graph file

void RadiationTest::graphFile_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("frequency");
    QTest::addColumn<QString>("text3");
    QTest::addColumn<QString>("text4");
    QTest::addColumn<bool>("fromWavelength"); // the unit chosen before the file is read
    QTest::newRow("code 1: frequencies") << 1 << true << "15"
                                         << "0,5" << false;
    QTest::newRow("code 1 after metres") << 1 << true << "15"
                                         << "0,5" << true;
    // The scale puts the last abscissa at the right edge: 3E14 / 20 = 1.5E13. For frequencies the
    // box counts in 1E12, giving 15. For wavelengths it counts in 1E-6, giving 1,5E+19. The box of
    // the other unit keeps its start-up value.
    QTest::newRow("code 2: wavelengths") << 2 << false << "100"
                                         << "1,5E+19" << false;
}

void RadiationTest::graphFile() {
    QFETCH(int, code);
    QFETCH(bool, frequency);
    QFETCH(QString, text3);
    QFETCH(QString, text4);
    QFETCH(bool, fromWavelength);
    (fromWavelength ? f->Option7 : f->Option8)->setChecked(true);
    // Blanks, commas, tabs and both line ends separate; what follows the last point is not read.
    writeFile(graphPath("rtg"), "5700 3 " + QByteArray::number(code) +
                                    "\r\n1 1E14 1E-9\r\n2,2E14,2E-9\n3\t3E14 15E-10\nnot read,,\n");
    QVERIFY(typeInto(*f, "Text12", "rtg"));
    // Loading a graph must not become the recorded command. The value is set beforehand so that
    // the check further down can tell whether it was changed.
    f->lastPlot = kAnalogPlot;
    QCOMPARE(clickAndCatch(*f, "Command6"), QStringList());

    QCOMPARE(rec->texts.size(), 3);
    const QStringList list{"1   100000000000000   1E-09", "2   200000000000000   2E-09",
                           "3   300000000000000   1,5E-09"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rec->texts[i].text, list[i]);
        QCOMPARE(rec->texts[i].at, QPointF(13, 12 - 0.5 * i));
    }
    QCOMPARE(f->Text3->text(), text3);
    QCOMPARE(f->Text4->text(), text4);
    QCOMPARE(f->Text26->text(), QStringLiteral("2E-10"));
    QCOMPARE(f->Text44->text(), QStringLiteral("5700"));
    QCOMPARE(f->Text39->text(), QStringLiteral("3"));
    QCOMPARE(f->Option8->isChecked(), frequency);
    QCOMPARE(f->Option7->isChecked(), !frequency);
    QCOMPARE(f->Mv.value(), 1.5e13);
    QCOMPARE(f->ML.value(), 1.5e13);
    QVERIFY(near(f->Mr.value(), 2e-10, 1e-15));
    QCOMPARE(f->T.value(), 5700.0);
    QCOMPARE(f->iMax, Int32(3));
    QCOMPARE(f->fileNo, QStringLiteral("rtg"));
    QCOMPARE(f->lastPlot, int16_t(kAnalogPlot));
    QCOMPARE(rec->scales.size(), 0); // drawn in the coordinates already set

    // The origin comes first, then the points divided by the scales. The largest density, 2E-9, is
    // put at height 10, which makes the vertical scale 2E-10. The point (2E14, 2E-9) thus lands at
    // 2E14 / 1.5E13 = 40/3 across and 10 up.
    const QList<QPointF> polyline{{0, 0}, {20.0 / 3, 5}, {40.0 / 3, 10}, {20, 7.5}};
    QCOMPARE(rec->circles.size(), 3);
    QCOMPARE(rec->lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const PlotRecorder::Circle &c = rec->circles[i];
        QVERIFY(std::abs(c.centre.x() - polyline[i + 1].x()) < 1e-5);
        QVERIFY(std::abs(c.centre.y() - polyline[i + 1].y()) < 1e-5);
        QCOMPARE(c.radius, double(0.1f));
        QCOMPARE(c.colour, QColor(250, 0, 0));
        const PlotRecorder::Line &l = rec->lines[i];
        QVERIFY(std::abs(l.from.x() - polyline[i].x()) < 1e-5 &&
                std::abs(l.from.y() - polyline[i].y()) < 1e-5);
        // Each segment ends exactly at the centre of its point's circle, so these two are compared
        // with each other and not with the rounded reference.
        QCOMPARE(l.to, c.centre);
        QCOMPARE(l.colour, QColor(250, 0, 0));
    }
}

void RadiationTest::graphFileCases_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("fileNo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("circles");
    QTest::addColumn<bool>("boxesSet");
    QTest::addColumn<QString>("text26");

    // The list takes at most 55 points. The first file announces 56 and fails at the last one,
    // after 55 have been listed. The second holds the same 56 lines but announces 55, and the line
    // left over is not read.
    QByteArray points56 = "6000 56 1\n";
    for (int i = 1; i <= 56; ++i)
        points56 += QByteArray::number(i) + " " + QByteArray::number(i) + "E13 1E-9\n";
    QByteArray points55 = points56;
    points55.replace("6000 56 1", "6000 55 1");

    const QString readFails = kReadMessage, none;
    QTest::newRow("missing file") << QByteArray() << "rtnone" << readFails << 0 << 0 << false << "";
    QTest::newRow("File № names a path")
        << QByteArray("6000 1 1\n1 1E14 1E-9") << "rtsub/x" << readFails << 0 << 0 << false << "";
    QTest::newRow("file shorter than announced") << QByteArray("6000 3 1\n1 1E14 1E-9\n2 2E14 2E-9\n")
                                                 << "rtshort" << readFails << 2 << 0 << false << "";
    QTest::newRow("56 points") << points56 << "rt56" << readFails << 55 << 0 << false << "";
    QTest::newRow("55 points") << points55 << "rt55" << none << 55 << 55 << true << "1E-10";
    // Points are listed as they are read, so the rows that break off part-way still expect the
    // points before the faulty one: here only point 1, because the second line carries the number
    // 3.
    QTest::newRow("point out of sequence") << QByteArray("6000 3 1\n1 1E14 1E-9\n3 2E14 2E-9\n3 3E14 1E-9\n")
                                           << "rtseq" << readFails << 1 << 0 << false << "";
    QTest::newRow("N beyond 32 bits")
        << QByteArray("6000 3000000000 1\n") << "rtbig" << readFails << 0 << 0 << false << "";
    QTest::newRow("not a number") << QByteArray("6000 3 1\n1 1E14 1E-9\n2 2E14 abc\n") << "rtnan" << readFails
                                  << 1 << 0 << false << "";
    QTest::newRow("empty item") << QByteArray("6000,,3 1\n") << "rtempty" << readFails << 0 << 0 << false
                                << "";
    QTest::newRow("no point") << QByteArray("6000 0 1\n") << "rtzero" << none << 0 << 0 << true << "0";
    // The largest density is sought from 0 upwards, so with none above it the vertical scale is 0.
    // The boxes are already set by then, and the first point drawn fails on the division.
    QTest::newRow("all densities <= 0") << QByteArray("6000 3 1\n1 1E14 0\n2 2E14 -1E-9\n3 3E14 0\n")
                                        << "rtneg" << kDataMessage << 3 << 0 << true << "0";
    // The vertical scale is sound, 2E-9 / 10 = 2E-10, but the horizontal one comes from the last
    // abscissa and is 0, so the first point fails all the same.
    QTest::newRow("last abscissa 0") << QByteArray("6000 2 1\n1 1E14 1E-9\n2 0 2E-9\n") << "rtx0"
                                     << kDataMessage << 2 << 0 << true << "2E-10";
}

// The first trap leaves boxes and scales alone and the file closed; the second one comes after
// the boxes are set, at the first point drawn.
void RadiationTest::graphFileCases() {
    QFETCH(QByteArray, content);
    QFETCH(QString, fileNo);
    QFETCH(QString, message);
    QFETCH(int, listed);
    QFETCH(int, circles);
    QFETCH(bool, boxesSet);
    QFETCH(QString, text26);
    const QString path = graphPath(fileNo);
    if (!content.isEmpty()) {
        // The file number with a slash needs its subfolder. The file really exists there, so the
        // read error comes from the name and not from a missing file.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        writeFile(path, content);
    }
    // Emptying the box makes "" the sign that the command never reached the step that writes the
    // vertical scale.
    f->Text26->setText("");
    QVERIFY(typeInto(*f, "Text12", fileNo));

    MessageCatcher catcher;
    QVERIFY(click(*f, "Command6"));
    QCOMPARE(catcher.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!content.isEmpty()) QCOMPARE(openDescriptors(path), 0);
    QCOMPARE(rec->texts.size(), listed);
    for (int i = 0; i < listed; ++i)
        QCOMPARE(rec->texts[i].at.y(), 12 - 0.5 * i);
    QCOMPARE(rec->circles.size(), circles);
    QCOMPARE(rec->lines.size(), circles);
    QCOMPARE(f->Text26->text(), text26);
    QCOMPARE(f->Text44->text(), boxesSet ? QStringLiteral("6000") : QStringLiteral("5700"));
    // 40 and 100 are the start-up texts of these boxes, and no file in the table leads to either,
    // so a changed text shows that the boxes were set.
    QCOMPARE(f->Text39->text() != QStringLiteral("40"), boxesSet);
    QCOMPARE(f->Text3->text() != QStringLiteral("100"), boxesSet);
    if (!boxesSet) QCOMPARE(f->Mr.value(), 0.0);
    // The temperature is stored as soon as the first line is read, so it stays changed even when a
    // later point fails, while the boxes and scales do not.
    if (listed > 0) QCOMPARE(f->T.value(), 6000.0); // kept as read
}

QTEST_MAIN(RadiationTest)
#include "test_radiation.moc"
