// The status line under the layout: the point under the mouse on either plot, in plot units and,
// once a command has drawn there, in that command's own quantities and units.
#pragma once

#include "plot/legend.h"
#include "ui/readout_scale.h"

#include <QPointF>
#include <QString>

#include <optional>

class Form1;
class PlotSurface;

// The user point under a mouse position in the surface's own coordinates, at any zoom (through
// PlotSurface::fromWidget): the corners of its scale lie on the centres of the edge pixels.
QPointF userPointAt(const PlotSurface &surface, QPointF position);

// "x = 3,452 см  y = 10,12 см", then the same point in the quantities of the scale.
QString mainReadoutText(const ReadoutScale &scale, QPointF at);
// Picture2: plot units and, after a fit, the chosen factor's natural value and the criterion.
QString criterionReadoutText(const Form1 &f, QPointF at);

// The curve of Picture1's legend nearest to a user point, within a few pixels, and the point of
// it nearest there (between two drawn points of a line, on the line), in plot units.
struct CurveHit {
    const LegendEntry *entry;
    QPointF at;
};
std::optional<CurveHit> curveUnder(const PlotSurface &surface, QPointF at);
// "x = … см  y = … см      name:  v = … Гц  r(v) = … (Вт/м^2)/Гц": a point of the curve in its
// own quantities, after its legend text (shortened).
QString curveReadoutText(const LegendEntry &entry, QPointF at);

// Tracks the mouse over Picture1 and Picture2 and writes f.Readout; leaving a plot empties it.
// Over Picture1 it reads the curve under the mouse (curveUnder), elsewhere the last command's
// quantities.
void installReadout(Form1 &f);
