// What the last curve command drew on Picture1, kept in the window so that the readout under the
// mouse can give the point in that command's own quantities. Plain data: the commands set it at
// the point where their drawing succeeded, the application layer reads it.
#pragma once

#include "core/numeric.h"

#include <QString>

class MainWindow;

// What the last curve command drew on Picture1, and so what its plot units stand for.
enum class ReadoutKind {
    plotUnits, // nothing drawn since the last clear
    planckFrequency,
    planckWavelength,
    analog,
    graphFrequency,
    graphWavelength,
    boltzmann,
    maxwell,
    normal,
    rayleigh,
    hvBoltzmann,
    normalProduct,
    maxwellProduct,
    bohrFrequency,
    bohrWavelength,
};

// The scales a command drew with: its quantities per plot unit along x and y.
struct ReadoutScale {
    ReadoutKind kind = ReadoutKind::plotUnits;
    double Mx = 0, My = 0;
};

inline ReadoutScale readoutScale(ReadoutKind kind, Real Mx, Real My) {
    return {kind, Mx.value(), My.value()};
}

// What the readout knows of the two plots. A clear of Picture1 resets `main`.
struct ReadoutState {
    ReadoutScale main;
    // The criterion's unit on Picture2, noted when a plan run starts ("%" for the Planck-like source).
    QString criterionUnit;
};

// The readout of a plan run: Picture1 back to plot units, the criterion's unit from the source.
void startPlanReadout(MainWindow &f);

// A number with four significant digits in the locale's form: "3,452", "3,452E+14".
QString readoutNumber(double value);

// Criterion ← "|E − σT⁴|/σT⁴ = 0,08912 %" from f.Esum and f.sigmaT4, the values Text8 and Text7
// show; called where a command has written both.
void showCriterion(MainWindow &f);
