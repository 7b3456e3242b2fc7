// The quantities of Picture1's axes by the command that drew there, and the one call with which a
// curve command, once its drawing succeeded, names its curve: the readout's scale of the last
// command (for the plot away from every curve) and the legend entry with its own axes, which the
// readout over the curve, the figures' titles and the data export read.
#pragma once

#include "plot/legend.h"
#include "ui/readout_scale.h"

#include <QColor>

#include <utility>

class MainWindow;

// The quantities, units and scales of a curve drawn with the scale: plot units ("x", "y" in см)
// before any command.
std::pair<CurveAxis, CurveAxis> curveAxes(const ReadoutScale &scale);

// f.readouts.main = scale, then Picture1's legend entry of the curve just drawn in `colour`.
void addCurve(MainWindow &f, const ReadoutScale &scale, const QString &text, const QColor &colour);
