// The black body's visible share and colour, in the core alone: the share against Planck's law
// integrated numerically here, the colours against known chromaticities.
#include "core/blackbody_colour.h"

#include <QTest>

#include <cmath>

using namespace blackbody;

namespace {
// Planck's law per wavelength, its constant factor 2πhc² kept so that σT⁴ is the whole.
double spectralExitance(double L, double T) {
    return 2 * M_PI * kH * kC * kC / std::pow(L, 5) / std::expm1(kC2 / (L * T));
}
// Simpson's rule in ln L, fine enough for eight digits.
double numericFraction(double T, double from, double to) {
    const int n = 20000;
    const double a = std::log(from), b = std::log(to), step = (b - a) / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const double L = std::exp(a + i * step);
        const double weight = i == 0 || i == n ? 1 : (i % 2 ? 4 : 2);
        sum += weight * spectralExitance(L, T) * L;
    }
    const double sigma = 2 * std::pow(M_PI, 5) * std::pow(kKB, 4) / (15 * std::pow(kH, 3) * kC * kC);
    return sum * step / 3 / (sigma * std::pow(T, 4));
}
} // namespace

class TestBlackbodyColour : public QObject {
    Q_OBJECT
  private slots:
    void visibleShareOfKnownBodies_data() {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("percent");
        QTest::newRow("the Sun") << 5772.0 << 46.5;
        QTest::newRow("a lamp") << 2700.0 << 8.4;
        QTest::newRow("Sirius A") << 9940.0 << 40.7;
    }
    void visibleShareOfKnownBodies() {
        QFETCH(double, T);
        QFETCH(double, percent);
        QVERIFY2(std::abs(100 * visibleFraction(T) - percent) <= 0.2,
                 qPrintable(QString::number(100 * visibleFraction(T))));
    }

    // Both series (x above and below 2) against the integral itself, from a cold body to a hot star.
    void bandFractionIsPlancksIntegral_data() {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("visible, 300 K") << 300.0 << 380e-9 << 780e-9;
        QTest::newRow("visible, 5772 K") << 5772.0 << 380e-9 << 780e-9;
        QTest::newRow("visible, 50000 K") << 50000.0 << 380e-9 << 780e-9;
        QTest::newRow("infrared, 1e6 K") << 1e6 << 1e-6 << 1e-3;
        QTest::newRow("reversed ends") << 3000.0 << 2e-6 << 500e-9;
    }
    void bandFractionIsPlancksIntegral() {
        QFETCH(double, T);
        QFETCH(double, from);
        QFETCH(double, to);
        const double expected = numericFraction(T, std::min(from, to), std::max(from, to));
        const double got = bandFraction(T, from, to);
        QVERIFY2(std::abs(got - expected) <= 1e-9 + 1e-7 * expected,
                 qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 12).arg(expected, 0, 'g', 12)));
    }

    void wholeSpectrumAndNoBody() {
        QVERIFY(std::abs(bandFraction(5000, 1e-12, 1) - 1) < 1e-12);
        QCOMPARE(visibleFraction(0), 0.0);
        QCOMPARE(visibleFraction(-5), 0.0);
        QCOMPARE(visibleFraction(NAN), 0.0);
        const Rgb black = blackBodyColour(0);
        QCOMPARE(black.r + black.g + black.b, 0.0);
    }

    // A black body at 6504 K sits at (0,3135; 0,3236), next to D65.
    void chromaticityNearD65() {
        const Chromaticity c = chromaticityOf(blackBodyXyz(6504));
        QVERIFY2(std::hypot(c.x - 0.3135, c.y - 0.3236) <= 0.005,
                 qPrintable(QStringLiteral("%1 %2").arg(c.x).arg(c.y)));
        const Rgb rgb = blackBodyColour(6504); // nearly white
        QVERIFY(rgb.r > 0.9 && rgb.g > 0.9 && rgb.b > 0.9);
    }

    void coolBodiesAreReddish() {
        for (double T : {1500.0, 2700.0, 3000.0}) {
            const Rgb rgb = blackBodyColour(T);
            QCOMPARE(std::max({rgb.r, rgb.g, rgb.b}), 1.0); // normalised to the brightest channel
            QVERIFY2(rgb.r > rgb.g && rgb.g > rgb.b, qPrintable(QString::number(T)));
        }
        const Rgb hot = blackBodyColour(20000); // bluish
        QVERIFY(hot.b > hot.g && hot.g > hot.r);
    }

    void spectrumStrip() {
        const Rgb blue = spectralColour(450), green = spectralColour(530), red = spectralColour(630);
        QVERIFY(blue.b > blue.g && blue.b > blue.r);
        QVERIFY(green.g > green.r && green.g > green.b);
        QVERIFY(red.r > red.g && red.r > red.b);
        for (double nm : {380.0, 780.0}) { // dimmer than the middle of the band
            const Rgb end = spectralColour(nm);
            QVERIFY(std::max({end.r, end.g, end.b}) < 0.7);
        }
        const Rgb outside = spectralColour(300);
        QCOMPARE(outside.r + outside.g + outside.b, 0.0);
    }
};

QTEST_APPLESS_MAIN(TestBlackbodyColour)
#include "test_blackbody_colour.moc"
