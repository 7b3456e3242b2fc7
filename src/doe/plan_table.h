// The results table of a plan run on the main plot: the numbers and texts written in its cells.
#pragma once

#include "core/doe_state.h"

#include <QString>

class MainWindow;
class PlotSurface;

// Writes the coded levels of the plan (columns 1..factorCount of the design matrix) in their
// places of the results table: factor by factor the core runs, then the star runs, then the
// centre runs.
void drawCodedPlan(PlotSurface &plot, const PlanSetup &p, const PlanTable &coded);

// The legend's entries of the two rows of circles.
inline const QString kObservedLegend = QStringLiteral("наблюдаемый критерий Y (малые круги)");
inline const QString kFittedLegend = QStringLiteral("критерий по модели (большие круги)");

// The coefficient and predicted columns, predMax, predMin, criterionSpan and the circles of the
// observed and predicted responses.
void drawResults(MainWindow &f);
