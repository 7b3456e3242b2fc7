// The distribution curves (Boltzmann, Maxwell, normal, Rayleigh) and the products with h·v·Boltzmann:
// the drawn points against the formulas written out here in plain doubles, the published figures for
// the start-up boxes, the error paths, and the redraw by the main plot's scroll bar.
#include "core/fast_blocks.h"
#include "core/point_formulas.h"
#include "test_support.h"
#include "ui/trap.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// The order of the values is relied on: buttonOf and drawnAsChecked_data index name tables with
// them, drawnAsChecked_data loops from the first to the last, and errorMidRun expects lastPlot to
// be 7 + curve for the values up to Normal.
enum Curve { Boltzmann, Maxwell, Normal, Rayleigh, HvBoltzmann, NormalProduct, MaxwellProduct };

const char *buttonOf(Curve c) {
    static const char *const names[] = {"Command7",  "Command8", "Command9", "Command11",
                                        "Command13", "Command3", "Command10"};
    return names[c];
}

// Each product shares its colour with a plain curve, for example both Boltzmann and HvBoltzmann
// are drawn in (0, 160, 0), so a matching colour alone does not prove which command drew the
// points.
QColor colourOf(Curve c) {
    switch (c) {
    case Boltzmann:
    case HvBoltzmann:
        return QColor(0, 160, 0);
    case Maxwell:
    case MaxwellProduct:
        return QColor(250, 0, 0);
    case Normal:
    case NormalProduct:
        return QColor(0, 250, 0);
    case Rayleigh:
        return QColor(0, 0, 250);
    }
    return {};
}

// The start-up boxes as numbers.
struct Inputs {
    // Mv scales the frequency axis, which ends at 20 * Mv, here 2e15. The normal curve's centre is
    // the fraction msr of that range, and divisor turns the centre into its width: 1e15 / 3.
    double T = 5700, Mv = 100e12, speedMax = 20000, m0 = 1.67e-27, msr = 0.5, divisor = 3, Mr = 1e-8;
    int N = 5000;
    bool withMinusOne = false; // Check2
};

// The short digits matter. With a fuller pi the Rayleigh scale would move by about 1.3e-10 of
// itself, well outside the 1e-12 tolerance in drawnAsChecked.
constexpr double h = 6.6262e-34, kB = 1.3807e-23, pi = 3.141592654, c = 3e8;

// The base is 2.7 here and in the other two exponentials, but 2.718 in peakHeight; the two must
// not be unified. At start-up the first frequency is 4e11, the exponent is -0.00337 and the weight
// 0.9967.
double boltzmann(double nu, const Inputs &in) {
    return std::pow(2.7, -h * nu / kB / in.T);
}
// The constant a is about 1.061e-8 at start-up, which puts the maximum near v = 9741. If just one
// of m0 and T is negative, a is negative and its power 1.5 is not a number; if both are, a is
// positive again.
double maxwell(double v, const Inputs &in) {
    const double a = in.m0 / 2 / kB / in.T;
    return std::pow(2.7, -a * v * v) * 4 * pi * std::pow(a / pi, 1.5) * v * v;
}
double normal(double nu, const Inputs &in) {
    const double mu = in.msr * 20 * in.Mv;
    // The width is rounded to 32 bits on purpose, as in checkedCurve; keeping it in double would
    // shift the far tails slightly.
    const double sigma = float(mu / in.divisor);
    return std::pow(2.7, -(nu - mu) * (nu - mu) / 2 / (sigma * sigma)) / sigma / std::sqrt(2 * pi);
}
// The value grows with the square of nu and takes nothing from Inputs, so the last point is the
// tallest of the curve.
double rayleigh(double nu) {
    return 2 * pi * nu * nu / (c * c);
}

// The Planck density at Wien's peak frequency in plot units of Mr.
double peakHeight(const Inputs &in) {
    const double nu = c * in.T / 0.0051;
    // T cancels out of this exponent, leaving h * c / (kB * 0.0051), about 2.823 at any
    // temperature.
    const double x = h * nu / kB / in.T;
    // At start-up the power is about 16.82, which gives a height of 10.37. With withMinusOne the
    // divisor drops to 15.82 and the height rises to 11.02.
    return 2 * pi * h * nu * nu * nu / (c * c) / (std::pow(2.718, x) - (in.withMinusOne ? 1 : 0)) / in.Mr;
}

// The y values are already divided by scale. A test that uses another divisor s gets its expected
// heights by multiplying them by scale / s.
struct Reference {
    QVector<QPointF> points; // with the automatic scale
    double scale = 0;        // the automatic MP(x)
};

// Every curve with its automatic scale, from the formulas above.
Reference reference(Curve curve, const Inputs &in) {
    const int N = in.N;
    // Multiplying before dividing makes i = N land on the end of the range. The index starts at 1,
    // so zero frequency and zero speed are not sampled.
    auto nu = [&](int i) { return i * 20 * in.Mv / N; };
    auto speed = [&](int i) { return i * in.speedMax / N; };
    // W is a plain sum over the N sampled weights, not an integral, so the normalised weights add
    // up to 1 and W grows with N. At start-up it is about 298.5.
    double W = 0;
    for (int i = 1; i <= N; ++i)
        W += boltzmann(nu(i), in);
    // The lambdas capture locals by reference, so value must not outlive this call. It is
    // evaluated afresh in each loop below.
    std::function<double(int)> value;
    switch (curve) {
    case Boltzmann:
        value = [&](int i) { return boltzmann(nu(i), in) / W; };
        break;
    case Maxwell:
        value = [&](int i) { return maxwell(speed(i), in); };
        break;
    case Normal:
        value = [&](int i) { return normal(nu(i), in); };
        break;
    case Rayleigh:
        value = [&](int i) { return rayleigh(nu(i)); };
        break;
    case HvBoltzmann:
        value = [&](int i) { return boltzmann(nu(i), in) / W * h * nu(i); };
        break;
    case NormalProduct:
        value = [&](int i) { return boltzmann(nu(i), in) / W * normal(nu(i), in) * h * nu(i); };
        break;
    case MaxwellProduct:
        // One index drives both factors: point i pairs the frequency at i / N of its range with
        // the speed at i / N of speedMax.
        value = [&](int i) { return boltzmann(nu(i), in) / W * maxwell(speed(i), in) * h * nu(i); };
        break;
    }
    double sum = 0, top = 0;
    for (int i = 1; i <= N; ++i) {
        sum += value(i);
        top = std::max(top, value(i));
    }
    Reference r;
    switch (curve) {
    case Boltzmann:
        // Dividing a normalised weight by this scale leaves ten times the bare weight, so the
        // curve starts just below 10.
        r.scale = 1 / W / 10;
        break;
    case Maxwell:
    case Normal:
        // This is a quarter of the mean value, so the drawn heights average 4 whatever N is.
        r.scale = sum / 4 / N;
        break;
    case Rayleigh:
        // The tallest point is drawn at height 12.
        r.scale = top / 12;
        break;
    default:
        // The three products are scaled so that their tallest point lands exactly on peakHeight.
        r.scale = top / peakHeight(in);
        break;
    }
    // Every curve is spread over x from 20 / N to 20. For the Maxwell curve this means that
    // speedMax, not a frequency, sits at x = 20.
    for (int i = 1; i <= N; ++i)
        r.points.push_back({20.0 * i / N, value(i) / r.scale});
    return r;
}

// The text is read in the default locale, so a decimal comma is accepted only while such a locale
// is set. Unreadable text gives NaN, which equals no number.
double numberIn(QLineEdit *box) {
    bool ok = false;
    const double v = QLocale().toDouble(box->text(), &ok);
    return ok ? v : std::nan("");
}

// The drawn points agree with the reference to float precision (subnormal floats included), in the
// same order.
void comparePoints(const QVector<PlotRecorder::Point> &drawn, const QVector<QPointF> &expected, QColor colour,
                   double yFactor = 1) {
    // A failed check returns from this helper only, and the calling test runs on. The size check
    // must come first because the loop indexes expected by the length of drawn.
    QCOMPARE(drawn.size(), expected.size());
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QPointF p = drawn[i].at, e = expected[i];
        // The x tolerance is 1e-6. For y the relative part covers 32-bit rounding, and the
        // absolute 1e-44, a few steps of the smallest float, covers tails where a relative limit
        // would shrink to almost nothing.
        if (!near(p.x(), e.x(), 1e-6) ||
            std::abs(p.y() - e.y() * yFactor) > 1e-5 * std::abs(e.y() * yFactor) + 1e-44 ||
            drawn[i].colour != colour)
            QFAIL(qPrintable(QStringLiteral("point %1: drawn (%2, %3) %4, expected (%5, %6) %7")
                                 .arg(i + 1)
                                 .arg(p.x())
                                 .arg(p.y())
                                 .arg(drawn[i].colour.name())
                                 .arg(e.x())
                                 .arg(e.y() * yFactor)
                                 .arg(colour.name())));
    }
}

// The list must not be empty, since the result of max_element is dereferenced directly. Among
// equal heights the first point wins, and the reference lives only as long as the list is
// unchanged.
const PlotRecorder::Point &tallest(const QVector<PlotRecorder::Point> &points) {
    return *std::max_element(points.begin(), points.end(),
                             [](const auto &a, const auto &b) { return a.at.y() < b.at.y(); });
}

} // namespace

// Qt Test runs the private slots and pairs each with the slot of the same name ending in _data;
// the test body then runs once per row with fresh locals.
class DistributionsTest : public QObject {
    Q_OBJECT
  private slots:
    void startUpCurves_data();
    void startUpCurves();
    void startUpProducts_data();
    void startUpProducts();
    void typedScale_data();
    void typedScale();
    void errors_data();
    void errors();
    void scrollRedraw_data();
    void scrollRedraw();
    void productsOverPlanck();
    void drawnAsChecked_data();
    void drawnAsChecked();
    void errorMidRun_data();
    void errorMidRun();
};

// One row for each of the seven commands, by name.
static void addEveryCurve() {
    // Curves travel as int, so the tests need no metatype for the enum and cast back after QFETCH.
    QTest::addColumn<int>("curve");
    QTest::newRow("Boltzmann") << int(Boltzmann);
    QTest::newRow("Maxwell") << int(Maxwell);
    QTest::newRow("normal") << int(Normal);
    QTest::newRow("Rayleigh") << int(Rayleigh);
    QTest::newRow("h·v·Boltzmann") << int(HvBoltzmann);
    QTest::newRow("normal product") << int(NormalProduct);
    QTest::newRow("Maxwell product") << int(MaxwellProduct);
}

void DistributionsTest::startUpCurves_data() {
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("lastPlot");
    QTest::newRow("Boltzmann") << int(Boltzmann) << 7;
    QTest::newRow("Maxwell") << int(Maxwell) << 8;
    QTest::newRow("normal") << int(Normal) << 9;
    // The Rayleigh command does not record itself in lastPlot, so the value of a new form is
    // expected to stay.
    QTest::newRow("Rayleigh") << int(Rayleigh) << 0;
}

void DistributionsTest::startUpCurves() {
    QFETCH(int, curve);
    QFETCH(int, lastPlot);
    const Curve which = Curve(curve);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    PlotRecorder rec(f->Picture1);

    QCOMPARE(clickAndCatch(*f, buttonOf(which)), QStringList());
    QCOMPARE(int(f->lastPlot), lastPlot);
    QCOMPARE(rec.clears, 0);
    QVERIFY(rec.lines.isEmpty());  // no grid
    QVERIFY(rec.scales.isEmpty()); // the plot's coordinate system is left alone

    const Reference ref = reference(which, Inputs{});
    comparePoints(rec.points, ref.points, colourOf(which));
    // Without Check4 the command writes the scale it worked out into Text26, where it can be
    // compared.
    QVERIFY(near(numberIn(f->Text26), ref.scale, 1e-9));

    const auto &pts = rec.points;
    // This stops the test when the count is wrong, which the failure inside comparePoints cannot
    // do; first, last and tallest below need points.
    QCOMPARE(pts.size(), 5000);
    // Point 1 lies at 20 / 5000 = 0.004, stored as a 32-bit float, so the comparison is with the
    // widened float and not with the double 0.004.
    QCOMPARE(pts.first().at.x(), double(0.004f));
    QCOMPARE(pts.last().at.x(), 20.0);
    for (qsizetype i = 1; i < pts.size(); ++i)
        QVERIFY(pts[i].at.x() > pts[i - 1].at.x());

    // The published figures of the start-up curves.
    const QPointF top = tallest(pts).at;
    switch (which) {
    case Boltzmann:
        // The scale turns the first weight 0.9967 into 9.967.
        QVERIFY(std::abs(pts.first().at.y() - 9.97) < 0.005);
        for (qsizetype i = 1; i < pts.size(); ++i)
            QVERIFY(pts[i].at.y() < pts[i - 1].at.y());
        // This is 1 / W / 10 with W about 298.5.
        QVERIFY(near(numberIn(f->Text26), 3.35e-4, 1e-3));
        break;
    case Maxwell:
        QVERIFY(std::abs(top.y() - 7.09) < 0.005);
        // The maximum near v = 9741 maps to 20 * 9741 / 20000 = 9.74.
        QVERIFY(std::abs(top.x() - 9.74) < 0.003);
        break;
    case Normal:
        QVERIFY(std::abs(top.y() - 9.57) < 0.005);
        // The centre is half the range, so point 2500 hits it exactly.
        QCOMPARE(top.x(), 10.0);
        break;
    default:
        // Only Rayleigh gets here among the rows of this test. Its scale is the largest value
        // divided by 12, and the largest value is the last.
        QCOMPARE(pts.last().at.y(), 12.0);
        QCOMPARE(top, pts.last().at);
        break;
    }

    // A second press adds the same points again and erases nothing.
    QCOMPARE(clickAndCatch(*f, buttonOf(which)), QStringList());
    QCOMPARE(rec.points.size(), 10000);
    QCOMPARE(rec.clears, 0);
    for (qsizetype i = 0; i < 5000; i += 499)
        QCOMPARE(rec.points[5000 + i].at, rec.points[i].at);
}

void DistributionsTest::startUpProducts_data() {
    QTest::addColumn<int>("curve");
    QTest::addColumn<bool>("withMinusOne");
    QTest::addColumn<double>("peakX");
    // The -1 changes only the common scale through peakHeight, so each product keeps the same
    // peakX in both forms.
    for (bool minusOne : {false, true}) {
        const char *form = minusOne ? " with -1" : "";
        // The maximum of nu times the weight lies where h * nu / (kB * T) * ln 2.7 is 1, at nu
        // about 1.196e14, which is x = 1.20.
        QTest::addRow("h·v·Boltzmann%s", form) << int(HvBoltzmann) << minusOne << 1.20;
        QTest::addRow("normal product%s", form) << int(NormalProduct) << minusOne << 3.68;
        QTest::addRow("Maxwell product%s", form) << int(MaxwellProduct) << minusOne << 3.31;
    }
}

void DistributionsTest::startUpProducts() {
    QFETCH(int, curve);
    QFETCH(bool, withMinusOne);
    QFETCH(double, peakX);
    const Curve which = Curve(curve);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    // A value that differs from a new form's shows that the products leave lastPlot alone.
    f->lastPlot = kAnalogPlot;
    f->Check2->setChecked(withMinusOne);
    PlotRecorder rec(f->Picture1);

    QCOMPARE(clickAndCatch(*f, buttonOf(which)), QStringList());
    QCOMPARE(int(f->lastPlot), int(kAnalogPlot));
    QCOMPARE(rec.clears, 0);
    QVERIFY(rec.lines.isEmpty());
    QVERIFY(rec.scales.isEmpty());

    Inputs in;
    in.withMinusOne = withMinusOne;
    const Reference ref = reference(which, in);
    comparePoints(rec.points, ref.points, colourOf(which));
    QVERIFY(near(numberIn(f->Text26), ref.scale, 1e-9));
    QCOMPARE(rec.points.first().at.x(), double(0.004f));
    QCOMPARE(rec.points.last().at.x(), 20.0);

    // The tallest point stands at the Planck peak height Hp.
    const double Hp = peakHeight(in);
    QVERIFY(std::abs(Hp - (withMinusOne ? 11.0 : 10.4)) < 0.05);
    const QPointF top = tallest(rec.points).at;
    QVERIFY(near(top.y(), Hp, 1e-6));
    QVERIFY(std::abs(top.x() - peakX) < 0.005);
    if (which == HvBoltzmann && !withMinusOne) QVERIFY(near(numberIn(f->Text26), 9.42e-24, 1e-3));
}

void DistributionsTest::typedScale_data() {
    addEveryCurve();
}

// With "Задать MP(x)" every value is divided by the typed number, which stays as typed.
void DistributionsTest::typedScale() {
    QFETCH(int, curve);
    const Curve which = Curve(curve);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    QVERIFY(typeInto(*f, "Text26", QStringLiteral("2,5E-4")));
    f->Check4->setChecked(true);
    PlotRecorder rec(f->Picture1);

    QCOMPARE(clickAndCatch(*f, buttonOf(which)), QStringList());
    QCOMPARE(f->Text26->text(), QStringLiteral("2,5E-4"));
    const Reference ref = reference(which, Inputs{});
    // The reference heights are undone by ref.scale and divided by the typed number. For Boltzmann
    // the factor is 3.35e-4 / 2.5e-4 = 1.34, so the first point rises from 9.97 to about 13.4.
    comparePoints(rec.points, ref.points, colourOf(which), ref.scale / 2.5e-4);
}

void DistributionsTest::errors_data() {
    QTest::addColumn<int>("curve");
    QTest::addColumn<QStringList>("edits"); // box=text
    QTest::addColumn<bool>("typedScale");   // Check4
    QTest::addColumn<bool>("message");
    QTest::addColumn<int>("lastPlot"); // 4 before the click
    QTest::addColumn<QString>("text26");
    QTest::addColumn<int>("points");

    // This is the text that Text26 holds in a new form. It is not a number, so rows that tick
    // Check4 without editing the box test an unreadable scale.
    const QString untouched = QStringLiteral("Text26");
    auto row = [](const char *name, Curve c, QStringList edits, bool typed, bool message, int lastPlot,
                  QString text26, int points) {
        QTest::newRow(name) << int(c) << edits << typed << message << lastPlot << text26 << points;
    };
    // lastPlot is 7 although the run fails, so the command records itself before the failing
    // calculation. The Maxwell and normal rows show the same with 8 and 9.
    row("Boltzmann N=0", Boltzmann, {"Text40=0"}, false, true, 7, untouched, 0);
    row("Maxwell N=0", Maxwell, {"Text40=0"}, false, true, 8, untouched, 0);
    // With a typed scale no mean is needed, so nothing is divided by N and the empty run ends
    // without a message.
    row("Maxwell N=0, typed scale", Maxwell, {"Text40=0", "Text26=2"}, true, false, 8, "2", 0);
    row("normal N=0", Normal, {"Text40=0"}, false, true, 9, untouched, 0);
    row("normal N=0, typed scale", Normal, {"Text40=0", "Text26=2"}, true, false, 9, "2", 0);
    // The maximum over no points is 0, so the scale 0 / 12 = 0 is written and nothing is left to
    // divide.
    row("Rayleigh N=0", Rayleigh, {"Text40=0"}, false, false, 4, "0", 0);
    row("Rayleigh N=0, typed scale", Rayleigh, {"Text40=0", "Text26=2"}, true, false, 4, "2", 0);
    // The point count is a signed 16-bit number, whose largest value is 32767.
    row("Boltzmann N beyond 16 bits", Boltzmann, {"Text40=40000"}, false, true, 7, untouched, 0);
    row("Boltzmann T=0", Boltzmann, {"Text44=0"}, false, true, 7, untouched, 0);
    row("Maxwell T=0", Maxwell, {"Text44=0"}, false, true, 8, untouched, 0);
    row("Maxwell T letters", Maxwell, {"Text44=abc"}, false, true, 8, untouched, 0);
    row("normal msr=0", Normal, {"Text16=0"}, false, true, 9, untouched, 0);
    row("normal divisor=0", Normal, {"Text6=0"}, false, true, 9, untouched, 0);
    row("Maxwell negative T", Maxwell, {"Text44=-5700"}, false, true, 8, untouched, 0);
    row("Maxwell negative m0", Maxwell, {"Text5=-1,67E-27"}, false, true, 8, untouched, 0);
    // The two signs cancel in m0 / T, so the whole curve is drawn. The null text means that errors
    // does not check Text26.
    row("Maxwell negative T and m0", Maxwell, {"Text44=-5700", "Text5=-1,67E-27"}, false, false, 8, QString(),
        5000);
    row("Boltzmann typed scale not a number", Boltzmann, {}, true, true, 7, untouched, 0);
    row("Rayleigh typed scale not a number", Rayleigh, {}, true, true, 4, untouched, 0);
    row("normal typed scale 0", Normal, {"Text26=0"}, true, true, 9, "0", 0);
    // With m0 = 1 the exponent at the first speed, 4, is already about -1e20, so every value
    // underflows to 0. The zero scale reaches the box before the division by it fails.
    row("Maxwell automatic scale 0", Maxwell, {"Text5=1"}, false, true, 8, "0", 0);
    // ν² overflows from point 336 on: the maximum fails, before anything is drawn.
    row("Rayleigh last points overflow", Rayleigh, {"Text3=1E142"}, false, true, 4, untouched, 0);
    // The first value is about 1.12e7, drawn at 1.12e38, which fits a float. The second is four
    // times as high, beyond 3.4e38, so exactly one point remains.
    row("Rayleigh point beyond 32 bits", Rayleigh, {"Text26=1E-31"}, true, true, 4, "1E-31", 1);

    row("h·v·Boltzmann N=0", HvBoltzmann, {"Text40=0"}, false, true, 4, untouched, 0);
    row("normal product N=0", NormalProduct, {"Text40=0"}, false, true, 4, untouched, 0);
    row("Maxwell product N=0", MaxwellProduct, {"Text40=0"}, false, true, 4, untouched, 0);
    row("h·v·Boltzmann T=0", HvBoltzmann, {"Text44=0"}, false, true, 4, untouched, 0);
    row("h·v·Boltzmann T=0, typed scale", HvBoltzmann, {"Text44=0", "Text26=1"}, true, true, 4, "1", 0);
    row("normal product zero mantissa", NormalProduct, {"Text2=0"}, false, true, 4, untouched, 0);
    row("Maxwell product zero mantissa, typed scale", MaxwellProduct, {"Text2=0", "Text26=1"}, true, true, 4,
        "1", 0);
    row("normal product msr=0", NormalProduct, {"Text16=0"}, false, true, 4, untouched, 0);
    row("normal product divisor=0", NormalProduct, {"Text6=0"}, false, true, 4, untouched, 0);
    row("Maxwell product negative m0", MaxwellProduct, {"Text5=-1,67E-27"}, false, true, 4, untouched, 0);
    row("h·v·Boltzmann typed scale not a number", HvBoltzmann, {}, true, true, 4, untouched, 0);
    row("Maxwell product typed scale 0", MaxwellProduct, {"Text26=0"}, true, true, 4, "0", 0);
    // The first value, about 8.85e-25, is drawn at 2.2e38 and fits; the second is almost twice as
    // high and does not.
    row("h·v·Boltzmann point beyond 32 bits", HvBoltzmann, {"Text26=4E-63"}, true, true, 4, "4E-63", 1);
}

void DistributionsTest::errors() {
    QFETCH(int, curve);
    QFETCH(QStringList, edits);
    QFETCH(bool, typedScale);
    QFETCH(bool, message);
    QFETCH(int, lastPlot);
    QFETCH(QString, text26);
    QFETCH(int, points);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    f->lastPlot = kAnalogPlot;
    for (const QString &edit : edits) {
        // Each edit must hold a single equals sign: the box name before it and the text to type
        // after it.
        const QStringList parts = edit.split(u'=');
        QVERIFY(typeInto(*f, qPrintable(parts[0]), parts[1]));
    }
    f->Check4->setChecked(typedScale);
    PlotRecorder rec(f->Picture1);

    // The catcher has to exist before the click, because the message appears while the click is
    // handled.
    MessageCatcher catcher;
    QVERIFY(click(*f, buttonOf(Curve(curve))));
    if (message) {
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("Vornik"));
        QCOMPARE(catcher.boxes[0].text, kInputError);
        QCOMPARE(catcher.boxes[0].buttons, 1);
    } else {
        QVERIFY(catcher.boxes.isEmpty());
    }
    QCOMPARE(int(f->lastPlot), lastPlot);
    // A null string skips the check, whereas an empty one would demand an empty box.
    if (!text26.isNull()) QCOMPARE(f->Text26->text(), text26);
    // Points drawn before an error stay on the plot, which is why some rows expect 1 and not 0.
    QCOMPARE(rec.points.size(), points);
}

void DistributionsTest::scrollRedraw_data() {
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("redrawn");
    // A redraw happens for the three curves that record themselves in lastPlot. The other four
    // leave it alone, so the bar has nothing of theirs to repeat.
    QTest::newRow("Boltzmann") << int(Boltzmann) << 5000;
    QTest::newRow("Maxwell") << int(Maxwell) << 5000;
    QTest::newRow("normal") << int(Normal) << 5000;
    QTest::newRow("Rayleigh") << int(Rayleigh) << 0;
    QTest::newRow("h·v·Boltzmann") << int(HvBoltzmann) << 0;
    QTest::newRow("normal product") << int(NormalProduct) << 0;
    QTest::newRow("Maxwell product") << int(MaxwellProduct) << 0;
}

// The scroll bar re-runs the recorded curve at the same absolute coordinates, in whatever
// coordinate system the plot has; the other curves are never re-run.
void DistributionsTest::scrollRedraw() {
    QFETCH(int, curve);
    QFETCH(int, redrawn);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    PlotRecorder rec(f->Picture1);
    QCOMPARE(clickAndCatch(*f, buttonOf(Curve(curve))), QStringList());
    QCOMPARE(rec.points.size(), 5000);
    const QRectF scaleBefore = f->Picture1->scale();

    MessageCatcher catcher;
    f->VScroll1->setValue(100);
    QVERIFY(catcher.boxes.isEmpty());
    // A bar value of 100 becomes an offset of 10.0, yet the redrawn points below must not be moved
    // by it.
    QCOMPARE(f->mainOffsetY.value(), 10.0);
    QCOMPARE(rec.points.size(), 5000 + redrawn);
    QVERIFY(rec.scales.isEmpty());
    QVERIFY(rec.lines.isEmpty());
    QCOMPARE(f->Picture1->scale(), scaleBefore);
    // A sparse sample is enough here, as the count was checked above. With redrawn at 0 the loop
    // does not run.
    for (int i = 0; i < redrawn; i += 997)
        QCOMPARE(rec.points[5000 + i].at, rec.points[i].at);
}

// A Planck curve (drawn here from its formula, Wien form as at start-up) with the three products over
// it: each product's top is level with the Planck density at Wien's peak frequency. Set
// VORNIK_SHOT to a file name to keep the picture.
void DistributionsTest::productsOverPlanck() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    const Inputs in;
    const int iMax = 5000;
    double planckTop = 0;
    for (int i = 1; i <= iMax; ++i) {
        const double v = i * 20 * in.Mv / iMax;
        const double x = h * v / kB / in.T;
        const double y = 2 * pi * h * v * v * v / c / c / std::pow(2.718, x) / in.Mr;
        planckTop = std::max(planckTop, y);
        f->Picture1->plotPoint(float(v / in.Mv), float(y), QColor(0, 0, 250));
    }
    // The recorder is attached after the Planck curve has been plotted, so tallest sees only the
    // products.
    PlotRecorder rec(f->Picture1);
    for (Curve c : {HvBoltzmann, NormalProduct, MaxwellProduct}) {
        // Clearing the record between clicks keeps the top of one product from standing in for the
        // next.
        rec.reset();
        QCOMPARE(clickAndCatch(*f, buttonOf(c)), QStringList());
        const double top = tallest(rec.points).at.y();
        QVERIFY(near(top, peakHeight(in), 1e-6));
        // Without the -1 the density peaks at an exponent of about 3 and not 2.823, where it is
        // roughly 0.5 % higher, inside the 1 % allowed.
        QVERIFY(near(top, planckTop, 0.01)); // the Wien-form maximum lies just beside νp
    }
    if (const QByteArray shot = qgetenv("VORNIK_SHOT"); !shot.isEmpty())
        QVERIFY(f->Picture1->image().save(QString::fromLocal8Bit(shot)));
}

namespace {

// A curve's points by the checked point formulas and the checked scheme, with its automatic scale.
struct CheckedCurve {
    // Unlike Reference, q holds the values before scaling, and x is not yet rounded to 32 bits.
    QVector<double> x, q;
    double scale = 0;
};

CheckedCurve checkedCurve(Curve curve, const Inputs &in) {
    const Int16 N(int16_t(in.N));
    // The order of operations here and below is part of the expectation: x is i divided by N / 20,
    // which can differ in its last bits from 20 * i / N, and drawnAsChecked compares x exactly.
    const Real T = in.T, vMax = Real(20) * Real(in.Mv), pointsPerUnit = Real(N) / Real(20);
    const Real a = Real(in.m0) / Real(2) / Real(kB) / T, mu = Real(in.msr) * vMax;
    const float sigma = float((mu / Real(in.divisor)).value());
    auto nu = [&](int i) { return Real(i) * vMax / Real(N); };
    auto speed = [&](int i) { return Real(i) * Real(in.speedMax) / Real(N); };
    Real W = 0;
    for (int i = 1; i <= in.N; ++i)
        W = W + boltzmannWeight(nu(i), h, kB, T);
    // The weights are multiplied by the reciprocal S and not divided by W, since the two can round
    // differently.
    const Real S = Real(1) / W;
    auto B = [&](int i) { return boltzmannWeight(nu(i), h, kB, T) * S; };
    CheckedCurve r;
    Real sum = 0, top = 0;
    for (int i = 1; i <= in.N; ++i) {
        Real q, x = Real(i) / pointsPerUnit;
        switch (curve) {
        case Boltzmann:
            q = B(i);
            break;
        case Maxwell:
            q = maxwellDensity(speed(i), a, pi);
            break;
        case Normal:
            q = normalDensity(nu(i), mu, sigma, pi);
            // The normal curve takes its x from the frequency, by a different chain of roundings
            // than the other curves.
            x = nu(i) / Real(in.Mv);
            break;
        case Rayleigh:
            q = rayleighDensity(nu(i), pi, c);
            break;
        case HvBoltzmann:
            q = B(i) * Real(h) * nu(i);
            break;
        case NormalProduct:
            q = B(i) * normalDensity(nu(i), mu, sigma, pi) * Real(h) * nu(i);
            break;
        case MaxwellProduct:
            q = B(i) * maxwellDensity(speed(i), a, pi) * Real(h) * nu(i);
            break;
        }
        sum = sum + q;
        if (q > top) top = q;
        r.x.push_back(x.value());
        r.q.push_back(q.value());
    }
    switch (curve) {
    case Boltzmann:
        r.scale = (S / Real(10)).value();
        break;
    case Maxwell:
    case Normal:
        // In exact arithmetic this equals sum / 4 / N as in reference; the longer form fixes the
        // sequence of roundings.
        r.scale = (sum * Real(1000) / Real(4000) / Real(N)).value();
        break;
    case Rayleigh:
        r.scale = (top / Real(12)).value();
        break;
    default:
        r.scale = top.value() / peakHeight(in);
        break;
    }
    return r;
}

} // namespace

// Every command draws what the checked formulas give, to the last bit of x and to one unit in the
// last place of the 32-bit y, over whole runs that mix fast and step-by-step blocks.
void DistributionsTest::drawnAsChecked_data() {
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("N");
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("Mv");
    const char *names[] = {"Boltzmann",     "Maxwell",        "normal",         "Rayleigh",
                           "h·v·Boltzmann", "normal product", "Maxwell product"};
    for (int c = Boltzmann; c <= MaxwellProduct; ++c) {
        QTest::addRow("%s, start-up", names[c]) << c << 5000 << 5700.0 << 100e12;
        // 32767 is the largest count that a signed 16-bit number can hold.
        QTest::addRow("%s, most points", names[c]) << c << 32767 << 5700.0 << 100e12;
        // Far tails of the Boltzmann weight beyond the range of the fast powers.
        QTest::addRow("%s, cold", names[c]) << c << 1000 << 50.0 << 100e12;
        QTest::addRow("%s, few points", names[c]) << c << 3 << 20000.0 << 500e12;
    }
}

void DistributionsTest::drawnAsChecked() {
    QFETCH(int, curve);
    QFETCH(int, N);
    QFETCH(double, T);
    QFETCH(double, Mv);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    QVERIFY(typeInto(*f, "Text40", QString::number(N)));
    QLocale locale;
    // Group separators are left out so that 5700 is typed as plain digits. Seventeen significant
    // digits bring a double back unchanged.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QVERIFY(typeInto(*f, "Text44", locale.toString(T, 'g', 17)));
    // The box takes units of 1e12, so 100e12 is typed as 100.
    QVERIFY(typeInto(*f, "Text3", locale.toString(Mv / 1e12, 'g', 17)));
    PlotRecorder rec(f->Picture1);
    QCOMPARE(clickAndCatch(*f, buttonOf(Curve(curve))), QStringList());

    Inputs in;
    // The remaining fields keep their defaults and so must match the boxes that are not edited
    // here.
    in.N = N, in.T = T, in.Mv = Mv;
    const CheckedCurve ref = checkedCurve(Curve(curve), in);
    QVERIFY(near(numberIn(f->Text26), ref.scale, 1e-12));
    QCOMPARE(rec.points.size(), qsizetype(N));
    for (int i = 0; i < N; ++i) {
        const QPointF p = rec.points[i].at;
        // The quotient is formed in double and rounded once to 32 bits, the precision of the drawn
        // value.
        const double y = float(ref.q[i] / ref.scale);
        // The relative 1.2e-7 is about one step of a 32-bit float, and 1.5e-45 just covers the
        // smallest subnormal step. In the cold rows the weights underflow, and there zero must
        // meet zero or that one step.
        if (p.x() != double(float(ref.x[i])) || std::abs(p.y() - y) > 1.2e-7 * std::abs(y) + 1.5e-45)
            QFAIL(qPrintable(QStringLiteral("point %1: drawn (%2, %3), checked (%4, %5)")
                                 .arg(i + 1)
                                 .arg(p.x(), 0, 'g', 9)
                                 .arg(p.y(), 0, 'g', 9)
                                 .arg(float(ref.x[i]), 0, 'g', 9)
                                 .arg(y, 0, 'g', 9)));
    }
}

// A typed scale so small that the points above half their peak do not fit a 32-bit real: the run
// stops at the first of them, in the middle of a block, with the points before it drawn.
void DistributionsTest::errorMidRun_data() {
    addEveryCurve();
}

void DistributionsTest::errorMidRun() {
    QFETCH(int, curve);
    const Curve which = Curve(curve);
    LocaleScope comma(commaLocale());
    const Reference ref = reference(which, Inputs{});
    double peak = 0;
    for (const QPointF &p : ref.points)
        peak = std::max(peak, p.y());
    // Dividing by this scale would draw the peak at twice the largest float, so points above half
    // the peak overflow. For Boltzmann it is about 3.35e-4 * 9.97 / 6.8e38 = 4.9e-42.
    const QString typed = QLocale().toString(ref.scale * peak / (2 * 3.4028234663852886e38), 'g', 6);
    // The text keeps six digits, so it is read back to get the divisor the form will really use;
    // the exact value could shift the stopping point.
    const double scale = QLocale().toDouble(typed);
    int expected = 0;
    // This counts the leading points that still fit a float, which is how many the form must draw
    // before it stops.
    while (expected < ref.points.size() && std::isfinite(float(ref.points[expected].y() * ref.scale / scale)))
        ++expected;
    QVERIFY(expected < ref.points.size());
    // Boltzmann is exempt because its first point is its peak and overflows at once. For the
    // others the count must not be a multiple of kBlockSize, or the stop would fall on a block
    // boundary and the case would not be tested.
    if (which != Boltzmann) QVERIFY(expected > 10 && expected % kBlockSize != 0);

    auto f = newForm();
    f->lastPlot = kAnalogPlot;
    QVERIFY(typeInto(*f, "Text26", typed));
    f->Check4->setChecked(true);
    PlotRecorder rec(f->Picture1);
    QCOMPARE(clickAndCatch(*f, buttonOf(which)), QStringList{kInputError});
    QCOMPARE(rec.points.size(), qsizetype(expected));
    QCOMPARE(f->Text26->text(), typed);
    // The first three curves have already recorded 7, 8 or 9 when the error comes; the rest leave
    // the value set above.
    QCOMPARE(int(f->lastPlot), which <= Normal ? 7 + curve : int(kAnalogPlot));
    for (int i = 0; i < expected; ++i)
        QVERIFY(near(rec.points[i].at.y(), ref.points[i].y() * ref.scale / scale, 1e-5));
}

// The macro supplies main. The moc output is included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(DistributionsTest)
#include "test_distributions.moc"
