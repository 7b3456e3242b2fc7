// The criterion plot on the small surface and its scroll bars and factor buttons.
#include "core/number_text.h"
#include "test_support.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const QString kNoFit = QStringLiteral("Регрессионный анализ не проводился");
const QString kZeroScale = QStringLiteral("Увеличьте масштаб ошибки");
const QString kProcessing = QStringLiteral("Ошибка при обработке данных");

// The scale arrives as text already written with the comma locale's separator, "15,99" for
// example. The two spaces before the unit are part of what the label must show.
QString caption(const QString &scale) {
    return QStringLiteral("Мошибки=") + scale + QStringLiteral("  %/см");
}

QRadioButton *option(Form1 &f, const char *name) {
    return f.findChild<QRadioButton *>(QString::fromLatin1(name));
}

// The catcher lives only inside this helper, so a test that makes its own catcher afterwards
// counts no message of the run. A failed check ends the helper and marks the calling test as
// failed.
void startUpRun(Form1 &f) {
    MessageCatcher catcher;
    QVERIFY(click(f, "Command2"));
    QCOMPARE(catcher.texts(), QStringList());
}

// Nine circles of radius 0.1 at x = 0, 0.5, ..., 4 with the given heights.
void compareCircles(const PlotRecorder &rec, const QVector<double> &heights, double tolerance) {
    // Checked before the loop: QCOMPARE returns on a mismatch, and the indexing below needs all
    // nine circles.
    QCOMPARE(rec.circles.size(), 9);
    for (int p = 0; p <= 8; ++p) {
        const auto &c = rec.circles[p];
        QVERIFY(std::abs(c.centre.x() - p / 2.0) < 1e-6);
        QVERIFY2(std::abs(c.centre.y() - heights[p]) < tolerance,
                 qPrintable(QString("%1: %2 against %3").arg(p).arg(c.centre.y()).arg(heights[p])));
        QVERIFY(std::abs(c.radius - 0.1) < 1e-7);
        QCOMPARE(c.colour, QColor(1, 0, 0));
    }
}

} // namespace

// Each test builds its own form, so a scale, shift or coefficient set in one cannot reach the
// next. The locale scope is the only member, and it is renewed around each test function and data
// row.
class CriterionTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { locale_ = std::make_unique<LocaleScope>(commaLocale()); }
    // Ends one scope before the next init makes another. Assigning over a live pointer would
    // construct the new scope first and destroy the old one only after it.
    void cleanup() { locale_.reset(); }

    void beforeAnyRun();
    void afterStartUpRun_data();
    void afterStartUpRun();
    void sliderKeepsHundredths();
    void smallCriterion_data();
    void smallCriterion();
    void zeroScale();
    void verticalShift_data();
    void verticalShift();
    void arithmeticFailureOutsideRun();

  private:
    std::unique_ptr<LocaleScope> locale_;
};

void CriterionTest::beforeAnyRun() {
    auto f = newForm();
    PlotRecorder rec(f->Picture2);
    MessageCatcher catcher;
    f->HScroll1->setValue(30);
    QCOMPARE(f->Label67->text(), caption(QStringLiteral("0")));
    QCOMPARE(catcher.texts(), QStringList{kNoFit});
    f->VScroll2->setValue(20);
    // The shift is stored although there is nothing to draw yet: 20 / 10 = 2.0.
    QCOMPARE(f->smallOffsetY.value(), 2.0);
    QVERIFY(click(*f, "Option6"));
    QVERIFY(click(*f, "Option5"));
    // One message for each of the two bars and one for each of the two button clicks.
    QCOMPARE(catcher.texts(), (QStringList{kNoFit, kNoFit, kNoFit, kNoFit}));
    for (const auto &box : catcher.boxes) {
        QCOMPARE(box.title, QStringLiteral("Vornik"));
        QCOMPARE(box.buttons, 1);
    }
    // The picture and its coordinates stay as they were.
    QCOMPARE(rec.clears, 0);
    QVERIFY(rec.scales.isEmpty());
    QVERIFY(rec.circles.isEmpty());
}

void CriterionTest::afterStartUpRun_data() {
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QVector<double>>("heights");
    QTest::newRow("k1") << "Option5"
                        << QVector<double>{1.320, 1.455, 1.536, 1.561, 1.532, 1.448, 1.310, 1.117, 0.869};
    QTest::newRow("k4") << "Option11"
                        << QVector<double>{1.501, 1.520, 1.532, 1.536, 1.532, 1.521, 1.501, 1.474, 1.438};
}

void CriterionTest::afterStartUpRun() {
    QFETCH(QString, factor);
    QFETCH(QVector<double>, heights);
    auto f = newForm();
    // The factor chosen before the run holds for the plot drawn at its end.
    option(*f, factor.toLatin1().constData())->setChecked(true);
    PlotRecorder rec(f->Picture2);
    startUpRun(*f);
    QCOMPARE(f->errorScale, 15.99f);
    QCOMPARE(f->Label67->text(), caption(QStringLiteral("15,99")));
    QCOMPARE(rec.clears, 1);
    // The rectangle runs from y = 3 down to y = -3, so its height is negative: y grows upwards on
    // the plot.
    QCOMPARE(rec.scales.value(0), QRectF(QPointF(0, 3), QPointF(4, -3)));
    // The heights are listed to three decimals, so rounding alone may cost 0.0005; the tolerance
    // leaves room for that.
    compareCircles(rec, heights, 1.5e-3);

    // Another factor redraws at once; the first one back gives the same nine circles.
    rec.reset();
    QVERIFY(click(*f, factor == u"Option5" ? "Option11" : "Option5"));
    QCOMPARE(rec.circles.size(), 9);
    // The two rows start at 1.320 and 1.501. The gap of 0.181 is well over 0.1, so a redraw with
    // the old factor would be noticed.
    QVERIFY(std::abs(rec.circles[0].centre.y() - heights[0]) > 0.1);
    rec.reset();
    QVERIFY(click(*f, factor.toLatin1().constData()));
    compareCircles(rec, heights, 1.5e-3);
}

void CriterionTest::sliderKeepsHundredths() {
    // A move and back returns to the scale of the end of the run.
    auto f = newForm();
    startUpRun(*f);
    PlotRecorder rec(f->Picture2);
    MessageCatcher catcher;
    f->HScroll1->setValue(21);
    QCOMPARE(f->errorScale, 16.79f);
    QCOMPARE(f->Label67->text(), caption(QStringLiteral("16,79")));
    f->HScroll1->setValue(20);
    QCOMPARE(f->errorScale, 15.99f);
    QCOMPARE(f->Label67->text(), caption(QStringLiteral("15,99")));
    QCOMPARE(catcher.texts(), QStringList());
    // Two moves of the bar, each drawing its nine circles once.
    QCOMPARE(rec.circles.size(), 18);
}

// The expected scales follow 100 × criterionSpan × setting / 20 / 3, cut to whole hundredths. With
// a span of 0.9, setting 66 gives 99 and so 0.99, while 67 gives 100.5, cut to 100 and so 1.0.
void CriterionTest::smallCriterion_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<float>("scale");
    QTest::newRow("1") << 1 << 0.01f;
    QTest::newRow("2") << 2 << 0.03f;
    QTest::newRow("66") << 66 << 0.99f;
    QTest::newRow("67") << 67 << 1.0f;
    QTest::newRow("100") << 100 << 1.5f;
}

void CriterionTest::smallCriterion() {
    // criterionSpan 0.9: every slider position draws. With b1 = b11 = 0 the nine circles lie on
    // one line at b0 / errorScale.
    QFETCH(int, setting);
    QFETCH(float, scale);
    auto f = newForm();
    f->criterionSpan = 0.9;
    f->b.fill(Real(0));
    f->b[0] = 0.45;
    // This value and the next are not zero, yet the expected heights below do not depend on them.
    f->b[2] = 0.3;
    f->b[12] = -0.2;
    PlotRecorder rec(f->Picture2);
    MessageCatcher catcher;
    f->HScroll1->setValue(setting);
    QCOMPARE(catcher.texts(), QStringList());
    QCOMPARE(f->errorScale, scale);
    // The height ranges from 0.45 / 0.01 = 45 down to 0.45 / 1.5 = 0.3, so the tolerance is a
    // ten-thousandth of the height and not a fixed distance.
    compareCircles(rec, QVector<double>(9, 0.45 / double(scale)), 1e-4 * 0.45 / double(scale));
}

void CriterionTest::zeroScale() {
    auto f = newForm();
    f->criterionSpan = 0.001; // 100 × 0.001 × 20 / 20 / 3 cuts to 0
    f->b[0] = 0.0005;
    PlotRecorder rec(f->Picture2);
    MessageCatcher catcher;
    f->HScroll1->setValue(21);
    QCOMPARE(f->errorScale, 0.0f);
    QCOMPARE(f->Label67->text(), caption(QStringLiteral("0")));
    QVERIFY(click(*f, "Option10"));
    QCOMPARE(catcher.texts(), (QStringList{kZeroScale, kZeroScale}));
    QVERIFY(rec.circles.isEmpty());
}

// The window stays 6 high and slides down by a tenth of the bar's value: top = 8 - value / 10,
// bottom = 2 - value / 10. At 100 that is -2 and -8.
void CriterionTest::verticalShift_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::newRow("0") << 0 << 8.0 << 2.0;
    QTest::newRow("100") << 100 << -2.0 << -8.0;
    QTest::newRow("50 again") << 50 << 3.0 << -3.0;
}

void CriterionTest::verticalShift() {
    QFETCH(int, value);
    QFETCH(double, top);
    QFETCH(double, bottom);
    auto f = newForm();
    startUpRun(*f);
    f->VScroll2->setValue(value == 0 ? 50 : 0); // so that every row moves the bar
    PlotRecorder rec(f->Picture2);
    MessageCatcher catcher;
    f->VScroll2->setValue(value);
    QCOMPARE(catcher.texts(), QStringList());
    QCOMPARE(f->smallOffsetY.value(), value / 10.0);
    // The recorder was made after the first move of the bar, so this single clear belongs to the
    // second one.
    QCOMPARE(rec.clears, 1);
    QCOMPARE(rec.scales.value(0), QRectF(QPointF(0, top), QPointF(4, bottom)));
    QCOMPARE(rec.circles.size(), 9);
    // The grid's centre line x = 2 and the axis y = 0.
    bool centre = false;
    for (const auto &l : rec.lines)
        centre = centre || (l.from.x() == 2 && l.to.x() == 2 && l.colour == QColor(1, 0, 0));
    QVERIFY(centre);
}

void CriterionTest::arithmeticFailureOutsideRun() {
    // Extreme coefficients overflow the criterion: the message instead of a crash.
    auto f = newForm();
    startUpRun(*f);
    f->b[0] = std::numeric_limits<double>::max();
    f->b[11] = std::numeric_limits<double>::max();
    MessageCatcher catcher;
    QVERIFY(click(*f, "Option6"));
    f->VScroll2->setValue(40);
    f->HScroll1->setValue(25);
    // The button, the vertical bar and the horizontal bar each report the failure on their own, in
    // that order.
    QCOMPARE(catcher.texts(), (QStringList{kProcessing, kProcessing, kProcessing}));
}

QTEST_MAIN(CriterionTest)
#include "test_doe_criterion.moc"
