// The status line under the layout: the point under the mouse on either plot, in plot units and,
// once a command has drawn there, in that command's own quantities and units.
#pragma once

#include "app/numeric.h"

#include <QPointF>
#include <QString>

class Form1;
class PlotSurface;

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

// A number with four significant digits in the locale's form: "3,452", "3,452E+14".
QString readoutNumber(double value);

// The user point under a position in the surface's own coordinates: the corners of its scale lie
// on the centres of the edge pixels of its drawing area.
QPointF userPointAt(const PlotSurface &surface, QPointF position);

// "x = 3,452 см  y = 10,12 см", then the same point in the quantities of the scale.
QString mainReadoutText(const ReadoutScale &scale, QPointF at);
// Picture2: plot units and, after a fit, the chosen factor's natural value and the criterion.
QString criterionReadoutText(const Form1 &f, QPointF at);

// The readout of a plan run: Picture1 back to plot units, the criterion's unit from the source.
void startPlanReadout(Form1 &f);

// Tracks the mouse over Picture1 and Picture2 and writes f.Readout; leaving a plot empties it.
void installReadout(Form1 &f);
