#include "bohr/bohr.h"

#include "core/number_text.h"
#include "plot/plot_surface.h"
#include "plot/text_on_plot.h"
#include "ui/box_readers.h"
#include "ui/curve_quantities.h"
#include "ui/main_window.h"
#include "ui/trap.h"

#include <QColor>
#include <QLineEdit>

#include <array>

namespace {

// Colours of the Lyman, Balmer, Paschen, Brackett and Pfund series, by lower level.
const std::array<QColor, 5> kSeriesColours{QColor(0, 200, 0), QColor(250, 0, 0), QColor(0, 0, 250),
                                           QColor(200, 200, 0), QColor(1, 0, 0)};
const std::array<QString, 5> kSeriesNames{QStringLiteral("серия Лаймана"), QStringLiteral("серия Бальмера"),
                                          QStringLiteral("серия Пашена"), QStringLiteral("серия Брэккета"),
                                          QStringLiteral("серия Пфунда")};
const QColor kOrbitColour(0, 0, 180);

const std::array<QString, 6> kEnergyLabels{QStringLiteral("E=-13,6 эВ"), QStringLiteral("E=-3,4 эВ"),
                                           QStringLiteral("E=-1,51 эВ"), QStringLiteral("E=-0,85 эВ"),
                                           QStringLiteral("E=-0,54 эВ"), QStringLiteral("E=-0,38 эВ")};

// Level energies of the transition list, in eV (index 1..5).
const std::array<Real, 6> kLevelEnergy{0, -13.6, -3.4, -1.51, -0.85, -0.54};

const Real kElectronVolt = 1.6e-19;
const Real kCircleRadius = 0.15;
// The cube root is taken with this decimal power, not with exactly 1/3.
const Real kCubeRoot = 0.333333333;

// A length written short: its first digits and its exponent, as "4,576E-08".
QString shortLength(Real value, int head) {
    const QString full = formatReal(value);
    return full.left(head) + full.right(4);
}

// The series lines n <- m, each at the height of the orbit whose frequency of revolution equals
// the line's frequency (m·w²·r = e²/(4·pi·eps0·r²)).
void drawSeriesLines(MainWindow &f, bool byFrequency) {
    const PhysConst &phys = f.phys;
    for (int n = 1; n <= 5; ++n) {
        for (int m = n + 1; m <= 20; ++m) {
            const Real lambda =
                (Real(1) / phys.rydberg) / (Real(1) / Real(n) / Real(n) - Real(1) / Real(m) / Real(m));
            const Real omega = Real(2) * phys.pi * phys.c / lambda;
            const Real r = pow(phys.coulombE2 / omega / omega / phys.electronMass, kCubeRoot);
            const Real x = byFrequency ? (phys.c / lambda) / f.Mv : lambda / f.ML;
            const Real y = r / f.Mr;
            f.Picture1->drawCircle(toSingle(x), toSingle(y), toSingle(kCircleRadius), kSeriesColours[n - 1]);
        }
    }
}

// The first six stationary orbits with radius, energy, and the radiation at the frequency of
// revolution.
void drawOrbits(MainWindow &f) {
    const PhysConst &phys = f.phys;
    for (int n = 1; n <= 6; ++n) {
        const Real rn = Real(n) * (phys.hBar * phys.hBar * Real(n)) / phys.electronMass / phys.coulombE2;
        const Real y = rn / f.Mr;
        f.Picture1->drawLine(0, toSingle(y), 20, toSingle(y), kOrbitColour);
        const Real textY = y + Real(0.5);
        const QString no = formatInt(n);
        writeText(*f.Picture1, 0, textY,
                  QStringLiteral("R") + no + QStringLiteral("= ") + shortLength(rn, 4));
        writeText(*f.Picture1, 2.5, textY, kEnergyLabels[n - 1]);
        const Real omega = sqrt(phys.coulombE2 / (rn * (rn * rn) * phys.electronMass));
        const Real lambda = Real(2) * phys.pi * phys.c / omega;
        const Real v = phys.c / lambda;
        writeText(*f.Picture1, 5, textY,
                  QStringLiteral("L") + no + QStringLiteral("= ") + shortLength(lambda, 5) +
                      QStringLiteral("    ") + QStringLiteral("v") + no + QStringLiteral("= ") +
                      formatReal(v));
    }
}

// Transitions between the first five levels from their energies, v = (E2 - E1)/h.
void writeTransitions(MainWindow &f) {
    const PhysConst &phys = f.phys;
    writeText(*f.Picture1, 12, 11.5, QStringLiteral("Расчет по энергиям v1-2=(E2-E1)/h"));
    const std::array<Real, 4> topY{0, 12, 10, 8};
    for (int lower = 1; lower <= 3; ++lower) {
        const QString lPrefix = QStringLiteral("L") + formatInt(lower) + QStringLiteral("-");
        const QString vPrefix = QStringLiteral("v") + formatInt(lower) + QStringLiteral("-");
        for (int m = lower + 1; m <= 5; ++m) {
            const Real v = (kLevelEnergy[m] - kLevelEnergy[lower]) * kElectronVolt / phys.h;
            const Real lambda = phys.c / v;
            const QString no = formatInt(m);
            writeText(*f.Picture1, 12, topY[lower] - Real(m) / Real(2),
                      lPrefix + no + QStringLiteral("= ") + shortLength(lambda, 5) + QStringLiteral("    ") +
                          vPrefix + no + QStringLiteral("= ") + formatReal(v));
        }
    }
}

} // namespace

void bohrCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        // Every box is read before anything is drawn, whichever abscissa is chosen.
        readMr(f);
        f.Mv = readMv(f);
        f.ML = readML(f);
        const bool byFrequency = !wavelengthMode(f);

        drawSeriesLines(f, byFrequency);
        drawOrbits(f);
        writeTransitions(f);
        // One entry for each series, its circles in its colour.
        const ReadoutScale scale =
            readoutScale(byFrequency ? ReadoutKind::bohrFrequency : ReadoutKind::bohrWavelength,
                         byFrequency ? f.Mv : f.ML, f.Mr);
        const auto [xAxis, yAxis] = curveAxes(scale);
        f.readouts.main = scale;
        const QString against = byFrequency ? QStringLiteral(": R от ν") : QStringLiteral(": R от λ");
        for (int n = 1; n <= 5; ++n)
            f.Picture1->addLegendEntry(kSeriesNames[n - 1] + QStringLiteral(" (n = ") + formatInt(n) + u')' +
                                           against,
                                       kSeriesColours[n - 1], xAxis, yAxis,
                                       n < 5 ? PlotSurface::Mark::keep : PlotSurface::Mark::next);
    });
}
