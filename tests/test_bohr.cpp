// The Bohr model: series circles, orbits with their texts, the transition list and the trap.
#include "test_support.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace {

// The constants of the main window, written out again so that the references stand apart.
constexpr double kPi = 3.141592654, kH = 6.6262e-34, kHBar = 1.055e-34, kC = 3e8, kRydberg = 1.09677e7,
                 kMe = 9.11e-31, kE2 = 2.304e-28;

// r = n² ħ² / (m e²), with kE2 as the e² of the Coulomb energy e² / r. For n = 1 it gives
// 5.303e-11 m, and the radius grows with n².
double orbitRadius(int n) {
    return n * n * kHBar * kHBar / kMe / kE2;
}
// The Coulomb pull equals the centripetal force, so ω² = e² / (m r³) and the frequency is ω / 2π.
// It is 6.5546e15 Hz for n = 1 and falls with n³.
double revolutionFrequency(int n) {
    const double r = orbitRadius(n);
    return std::sqrt(kE2 / (r * r * r * kMe)) / (2 * kPi);
}
// Rydberg's formula, 1 / λ = R (1 / n² - 1 / m²). It needs m > n: equal numbers would divide by
// zero and swapped ones give a negative length. For n = 2, m = 3 the result is 6.565e-7 m.
double lineWavelength(int n, int m) {
    return 1 / kRydberg / (1.0 / (n * n) - 1.0 / (m * m));
}
// Radius of the orbit revolving at the line's angular frequency, with the cube root as 0.333333333.
double lineRadius(int n, int m) {
    // This is revolutionFrequency() solved for the radius: r³ = e² / (ω² m), with ω = 2πc / λ.
    const double omega = 2 * kPi * kC / lineWavelength(n, m);
    return std::pow(kE2 / (omega * omega * kMe), 0.333333333);
}

// Series n has its colour at index n - 1. The last one is almost black, but not equal to black.
const QColor kSeries[] = {QColor(0, 200, 0), QColor(250, 0, 0), QColor(0, 0, 250), QColor(200, 200, 0),
                          QColor(1, 0, 0)};

// Sets the Bohr scales (Mr = 2·10^-10 m per unit) and the abscissa, then presses the button.
void drawBohr(Form1 &f, bool byWavelength) {
    // A failing check in this helper leaves the helper alone; the test that called it is marked as
    // failed but goes on. Both texts are free of a decimal sign, so they read the same in either
    // locale. Mv and ML keep their start-up boxes, 100 and 0,5.
    QVERIFY(typeInto(f, "Text2", QStringLiteral("2")));
    QVERIFY(typeInto(f, "Text9", QStringLiteral("-10")));
    (byWavelength ? f.Option7 : f.Option8)->setChecked(true);
    MessageCatcher catcher;
    QVERIFY(click(f, "Command12"));
    // A box here would mean that the drawing was given up, so its text goes into the failure
    // message.
    QVERIFY2(catcher.boxes.isEmpty(), qPrintable(catcher.texts().join(u'|')));
}

// The number written after "<name>= " at the end of a text, read back in the comma locale.
double numberAfter(const QString &text, const QString &name) {
    // The number must be the last thing in the text, since all that follows "= " is converted.
    // From "L1= 4,576E-08    v1= 6,55E+15" the name v1 can thus be read, but L1 cannot.
    const qsizetype at = text.lastIndexOf(name + QStringLiteral("= "));
    if (at < 0) return NAN;
    bool ok = false;
    // QLocale() is the current default locale, so the caller must hold a comma LocaleScope.
    const double v = QLocale().toDouble(text.mid(at + name.size() + 2), &ok);
    return ok ? v : NAN;
}

// The tolerance is absolute, in plot units. A relative one would be useless for an expected 0,
// such as the x of the first text column.
bool closeTo(double a, double b, double tolerance = 1e-5) {
    return std::abs(a - b) <= tolerance;
}

} // namespace

// Each test opens a window of its own, presses Command12 and holds the operations seen on Picture1
// against the formulas above and against numbers written out by hand.
class BohrTest : public QObject {
    Q_OBJECT
  private slots:
    void orbits();
    void transitions();
    void seriesCircles_data();
    void seriesCircles();
    void drawingOrderAndState();
    void failures_data();
    void failures();
};

void BohrTest::orbits() {
    // Set before the window is built and kept to the end, as the expected texts have decimal
    // commas and numberAfter() reads them in the same locale.
    LocaleScope comma(commaLocale());
    auto f = newForm();
    PlotRecorder rec(f->Picture1);
    drawBohr(*f, false);

    const QStringList radii = {"R1= 5,30E-11", "R2= 2,12E-10", "R3= 4,77E-10",
                               "R4= 8,48E-10", "R5= 1,32E-09", "R6= 1,90E-09"};
    // The energies are -13.6 / n² with two decimals at most: -13.6 / 9 = -1.511 is written as
    // -1,51.
    const QStringList energies = {"E=-13,6 эВ", "E=-3,4 эВ",  "E=-1,51 эВ",
                                  "E=-0,85 эВ", "E=-0,54 эВ", "E=-0,38 эВ"};
    // Radii in units of Mr: 5.303e-11 / 2e-10 = 0.265 for n = 1, and 36 times that for n = 6.
    const double heights[] = {0.265, 1.061, 2.386, 4.242, 6.628, 9.545};

    QCOMPARE(rec.lines.size(), 6);
    // Three texts belong to each orbit. More may follow them; transitions() checks those.
    QVERIFY(rec.texts.size() >= 18);
    for (int n = 1; n <= 6; ++n) {
        const auto &line = rec.lines[n - 1];
        // The heights above are rounded to three decimals, so up to 0.0005 of the difference is
        // theirs.
        QVERIFY2(closeTo(line.from.y(), heights[n - 1], 6e-4), qPrintable(QString::number(line.from.y())));
        QCOMPARE(line.to.y(), line.from.y());
        QCOMPARE(line.from.x(), 0.0);
        QCOMPARE(line.to.x(), 20.0);
        QCOMPARE(line.colour, QColor(0, 0, 180));

        // The texts stand half a unit above the line of their orbit, at 0.765 for n = 1.
        const double textY = orbitRadius(n) / 2e-10 + 0.5;
        // The texts come orbit by orbit as radius, energy and wavelength with frequency, so n = 2
        // has indices 3, 4 and 5.
        const auto &r = rec.texts[3 * (n - 1)];
        const auto &e = rec.texts[3 * (n - 1) + 1];
        const auto &lv = rec.texts[3 * (n - 1) + 2];
        QCOMPARE(r.text, radii[n - 1]);
        QCOMPARE(e.text, energies[n - 1]);
        QVERIFY(closeTo(r.at.x(), 0) && closeTo(e.at.x(), 2.5) && closeTo(lv.at.x(), 5));
        for (const auto *t : {&r, &e, &lv})
            QVERIFY2(closeTo(t->at.y(), textY), qPrintable(t->text));

        // "Ln= " with the wavelength cut to its first digits and exponent, four blanks, the frequency
        // in full with up to 15 significant digits.
        const QRegularExpression shape(QStringLiteral("^L%1= \\d,\\d{3}E-\\d\\d    v%1= (\\S+)$").arg(n));
        const auto match = shape.match(lv.text);
        QVERIFY2(match.hasMatch(), qPrintable(lv.text));
        // For n = 1 this is 3e8 / 6.5546e15 = 4.5769e-8. The text must read 4,576, where rounding
        // would have given 4,577. The comparison skips the four characters "L1= " and takes five,
        // the digits with their comma.
        const double lambda = kC / revolutionFrequency(n);
        // The wavelength keeps its first digits cut, not rounded, from the 15-digit text.
        QCOMPARE(lv.text.mid(4, 5), QLocale().toString(lambda, 'E', 14).left(5));
        QVERIFY2(near(numberAfter(lv.text, QStringLiteral("v%1").arg(n)), revolutionFrequency(n), 1e-13),
                 qPrintable(lv.text));
    }
    // Written out by hand, so that a mistake shared by the window and the formulas above would
    // still be noticed.
    QVERIFY2(rec.texts[2].text.startsWith(QStringLiteral("L1= 4,576E-08    v1= 6,5545")),
             qPrintable(rec.texts[2].text));
    // 6.55e15 has 16 digits before the decimal sign, one more than the text may hold, so it is
    // written with an exponent.
    QVERIFY(rec.texts[2].text.endsWith(QStringLiteral("E+15")));
    // Below 10^15 the frequency is a whole number of 15 digits, with no exponent.
    const QString v2 = rec.texts[5].text.section(QStringLiteral("v2= "), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{15}$")).match(v2).hasMatch(), qPrintable(v2));
    // One eighth of the first frequency, 6.5546e15 / 8 = 8.19e14.
    QVERIFY(near(v2.toDouble(), 8.19e14, 1e-3));
}

void BohrTest::transitions() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    PlotRecorder rec(f->Picture1);
    drawBohr(*f, true);

    // After the 18 orbit texts come a heading and nine pairs: 4 from level 1, 3 from level 2 and 2
    // from level 3.
    QCOMPARE(rec.texts.size(), 18 + 10);
    const auto &heading = rec.texts[18];
    QCOMPARE(heading.text, QStringLiteral("Расчет по энергиям v1-2=(E2-E1)/h"));
    QVERIFY(closeTo(heading.at.x(), 12) && closeTo(heading.at.y(), 11.5));

    // Indexed by level, with a filler at 0. These are the rounded energies that orbits() expects
    // as text; unrounded ones would miss the frequencies by far more than the tolerance allows.
    const double energy[] = {0, -13.6, -3.4, -1.51, -0.85, -0.54};
    // Rows are 0.5 apart within a group, with a wider gap where the lower level changes: 9.5 to
    // 8.5, then 7.5 to 6.
    const double heights[] = {11, 10.5, 10, 9.5, 8.5, 8, 7.5, 6, 5.5};
    int i = 0;
    for (int k = 1; k <= 3; ++k) {
        for (int m = k + 1; m <= 5; ++m, ++i) {
            const auto &t = rec.texts[19 + i];
            QVERIFY2(closeTo(t.at.x(), 12) && closeTo(t.at.y(), heights[i]), qPrintable(t.text));
            // Electron volts become joules with 1.6e-19. For the pair 1-2 that is 10.2 * 1.6e-19 /
            // 6.6262e-34 = 2.46295e15 Hz, and the wavelength 3e8 / 2.46295e15 = 1.218e-7 m.
            const double v = (energy[m] - energy[k]) * 1.6e-19 / kH;
            const QString pair = QStringLiteral("%1-%2").arg(k).arg(m);
            const QRegularExpression shape(
                QStringLiteral("^L%1= \\d,\\d{3}E-\\d\\d    v%1= \\S+$").arg(pair));
            QVERIFY2(shape.match(t.text).hasMatch(), qPrintable(t.text));
            // Six characters are skipped here, as the label "L1-2= " is two longer than "L1= ".
            QCOMPARE(t.text.mid(6, 5), QLocale().toString(kC / v, 'E', 14).left(5));
            QVERIFY2(near(numberAfter(t.text, QStringLiteral("v") + pair), v, 1e-13), qPrintable(t.text));
        }
    }
    QVERIFY2(rec.texts[19].text.startsWith(QStringLiteral("L1-2= 1,218E-07    v1-2= 2,46295")),
             qPrintable(rec.texts[19].text));
}

void BohrTest::seriesCircles_data() {
    QTest::addColumn<bool>("byWavelength");
    QTest::addColumn<int>("series");
    QTest::addColumn<double>("xFirst"); // the line m = n + 1
    QTest::addColumn<double>("xLast");  // the line m = 20
    // Half a unit of the last decimal given: the Lyman frequencies have one decimal, the other
    // rows two. At 24.7 to 32.8 the Lyman lines also lie beyond the plot's right edge at 20, yet
    // they are still among the recorded circles.
    QTest::addColumn<double>("xTolerance");
    // Frequency abscissa with Mv = 10^14 Hz per unit.
    QTest::newRow("v Lyman") << false << 1 << 24.7 << 32.8 << 0.05;
    // The line from 3 to 2 has 3e8 / 6.565e-7 = 4.57e14 Hz, which is 4.57 units.
    QTest::newRow("v Balmer") << false << 2 << 4.57 << 8.14 << 0.005;
    QTest::newRow("v Paschen") << false << 3 << 1.60 << 3.57 << 0.005;
    QTest::newRow("v Brackett") << false << 4 << 0.74 << 1.97 << 0.005;
    QTest::newRow("v Pfund") << false << 5 << 0.40 << 1.23 << 0.005;
    // Wavelength abscissa with ML = 0.5·10^-6 m per unit: the order of the lines reverses.
    QTest::newRow("L Lyman") << true << 1 << 0.24 << 0.18 << 0.005;
    // The same line by wavelength: 6.565e-7 / 0.5e-6 = 1.31 units.
    QTest::newRow("L Balmer") << true << 2 << 1.31 << 0.74 << 0.005;
    QTest::newRow("L Paschen") << true << 3 << 3.75 << 1.68 << 0.005;
    QTest::newRow("L Brackett") << true << 4 << 8.10 << 3.04 << 0.005;
    QTest::newRow("L Pfund") << true << 5 << 14.92 << 4.86 << 0.005;
}

void BohrTest::seriesCircles() {
    QFETCH(bool, byWavelength);
    QFETCH(int, series);
    QFETCH(double, xFirst);
    QFETCH(double, xLast);
    QFETCH(double, xTolerance);
    auto f = newForm();
    PlotRecorder rec(f->Picture1);
    drawBohr(*f, byWavelength);

    // Series n has the lines m = n + 1 to 20, which makes 20 - n circles, 85 for the five series.
    QCOMPARE(rec.circles.size(), 19 + 18 + 17 + 16 + 15);
    // The circles come series by series with m rising, so the earlier series are skipped by their
    // lengths: series 3 starts at 19 + 18 = 37.
    int first = 0;
    for (int n = 1; n < series; ++n)
        first += 20 - n;
    for (int m = series + 1; m <= 20; ++m) {
        const auto &c = rec.circles[first + m - series - 1];
        const double lambda = lineWavelength(series, m);
        const double x = byWavelength ? lambda / 0.5e-6 : kC / lambda / 1e14;
        QVERIFY2(near(c.centre.x(), x, 1e-6), qPrintable(QString::number(c.centre.x())));
        QVERIFY2(near(c.centre.y(), lineRadius(series, m) / 2e-10, 1e-6),
                 qPrintable(QString::number(c.centre.y())));
        // The radius is a 32-bit 0.15 widened to double. It differs from the double 0.15 by about
        // 4 parts in 10^8, too much for QCOMPARE.
        QCOMPARE(c.radius, double(0.15f));
        QCOMPARE(c.colour, kSeries[series - 1]);
    }
    // The loop used the same formulas for all circles; the two ends are checked once more against
    // the numbers from the table.
    QVERIFY(closeTo(rec.circles[first].centre.x(), xFirst, xTolerance));
    QVERIFY(closeTo(rec.circles[first + 19 - series].centre.x(), xLast, xTolerance));

    // Heights do not depend on the abscissa.
    const double yRange[][2] = {{0.42, 0.51}, {1.06, 1.57}, {0, 0}, {0, 0}, {3.75, 7.91}};
    // The table gives the lowest and the highest centre of a series. The two rows of zeros have no
    // written heights and are passed over; the loop above has checked their circles by formula.
    if (yRange[series - 1][1] > 0) {
        // The lowest frequency revolves on the widest orbit.
        QVERIFY(closeTo(rec.circles[first].centre.y(), yRange[series - 1][1], 0.006));
        QVERIFY(closeTo(rec.circles[first + 19 - series].centre.y(), yRange[series - 1][0], 0.006));
    }
}

void BohrTest::drawingOrderAndState() {
    auto f = newForm();
    // One log of every operation in the order the surface saw them.
    QString order;
    // The recorder keeps a list for each kind of operation and so cannot tell whether a circle
    // came before a line. One letter per signal keeps the order across the kinds.
    connect(f->Picture1, &PlotSurface::circleDrawn, f.get(), [&] { order += u'C'; });
    connect(f->Picture1, &PlotSurface::lineDrawn, f.get(), [&] { order += u'L'; });
    connect(f->Picture1, &PlotSurface::textPrinted, f.get(), [&] { order += u'T'; });
    connect(f->Picture1, &PlotSurface::pointPlotted, f.get(), [&] { order += u'P'; });
    connect(f->Picture1, &PlotSurface::scaleSet, f.get(), [&] { order += u'S'; });
    // The letters P, S and X are missing from the expected string, so a point, a new scale or a
    // clearing would show up as a difference.
    connect(f->Picture1, &PlotSurface::cleared, f.get(), [&] { order += u'X'; });
    // A value other than the start-up 0, so that a reset by the command would be noticed as well.
    f->lastPlot = kMaxwellPlot;
    const QRectF scaleBefore = f->Picture1->scale();

    drawBohr(*f, false);
    // All 85 circles first, then for each of the six orbits its line and three texts, and at the
    // end the heading with the nine transitions.
    const QString once = QString(85, u'C') + QStringLiteral("LTTT").repeated(6) + QString(10, u'T');
    QCOMPARE(order, once);
    QCOMPARE(f->lastPlot, int16_t(kMaxwellPlot));
    QCOMPARE(f->Picture1->scale(), scaleBefore);
    QVERIFY(near(f->Mr.value(), 2e-10, 1e-15));
    QVERIFY(near(f->Mv.value(), 1e14, 1e-15));
    // ML is read from its box even though the frequency abscissa makes no use of it.
    QVERIFY(near(f->ML.value(), 0.5e-6, 1e-15));

    // A second press draws it all again over the first.
    drawBohr(*f, false);
    // With no X between the halves, the second drawing went over the first without clearing it.
    QCOMPARE(order, once + once);
}

void BohrTest::failures_data() {
    // The first four columns are typed into Text2, Text9, Text3 and Text4: the factor and the
    // exponent of Mr, then Mv and ML.
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("text9");
    QTest::addColumn<QString>("text3");
    QTest::addColumn<QString>("text4");
    QTest::addColumn<bool>("byWavelength");
    QTest::addColumn<bool>("fails");
    // Every box is read before anything is drawn, whichever abscissa is in use.
    QTest::newRow("Mr = 0") << "0"
                            << "-10"
                            << "100"
                            << "0,5" << false << true;
    // The heights are divided by Mr on either abscissa, so a zero fails here as it does in the row
    // above.
    QTest::newRow("Mr = 0 by wavelength") << "0"
                                          << "-10"
                                          << "100"
                                          << "0,5" << true << true;
    QTest::newRow("exponent not a number") << "2"
                                           << "x"
                                           << "100"
                                           << "0,5" << false << true;
    // An empty box cannot be read as a number, and that alone is enough to fail, although the
    // frequency abscissa does not need ML.
    QTest::newRow("ML unread by frequency") << "2"
                                            << "-10"
                                            << "100"
                                            << "" << false << true;
    QTest::newRow("point in a comma locale") << "2"
                                             << "-10"
                                             << "100"
                                             << "0.5" << false << true;
    // A double ends near 1.8 * 10^308, so the power itself cannot be formed.
    QTest::newRow("10^400 overflows") << "2"
                                      << "400"
                                      << "100"
                                      << "0,5" << false << true;
    // A height beyond the 32-bit range cannot be drawn.
    QTest::newRow("heights beyond float") << "2"
                                          << "-300"
                                          << "100"
                                          << "0,5" << false << true;
    QTest::newRow("Mv = 0 by frequency") << "2"
                                         << "-10"
                                         << "0"
                                         << "0,5" << false << true;
    // Zero is a readable number and the wavelength abscissa does not divide by Mv, so this draws.
    // The two ML rows below show the same with the roles exchanged.
    QTest::newRow("Mv = 0 by wavelength") << "2"
                                          << "-10"
                                          << "0"
                                          << "0,5" << true << false;
    QTest::newRow("ML = 0 by wavelength") << "2"
                                          << "-10"
                                          << "100"
                                          << "0" << true << true;
    QTest::newRow("ML = 0 by frequency") << "2"
                                         << "-10"
                                         << "100"
                                         << "0" << false << false;
}

void BohrTest::failures() {
    QFETCH(QString, text2);
    QFETCH(QString, text9);
    QFETCH(QString, text3);
    QFETCH(QString, text4);
    QFETCH(bool, byWavelength);
    QFETCH(bool, fails);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    QVERIFY(typeInto(*f, "Text2", text2));
    QVERIFY(typeInto(*f, "Text9", text9));
    QVERIFY(typeInto(*f, "Text3", text3));
    QVERIFY(typeInto(*f, "Text4", text4));
    (byWavelength ? f->Option7 : f->Option8)->setChecked(true);
    // Attached just before the press, so the record holds what the button caused.
    PlotRecorder rec(f->Picture1);
    MessageCatcher catcher;
    QVERIFY(click(*f, "Command12"));

    if (fails) {
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("Vornik"));
        QCOMPARE(catcher.boxes[0].text, QStringLiteral("Введите правильно данные"));
        QCOMPARE(catcher.boxes[0].buttons, 1);
        // The error has to come before the first circle; one raised halfway would leave part of
        // the drawing in these lists.
        QVERIFY(rec.circles.isEmpty() && rec.lines.isEmpty() && rec.texts.isEmpty());
    } else {
        QVERIFY(catcher.boxes.isEmpty());
        // The full counts, 85 circles and 18 + 10 texts, show that the drawing ran to its end.
        QCOMPARE(rec.circles.size(), 85);
        QCOMPARE(rec.texts.size(), 28);
    }
}

QTEST_MAIN(BohrTest)
#include "test_bohr.moc"
