// The results table of a plan run on the main plot: the plan type chosen in Frame5, and the
// numbers and texts written in its cells.
#pragma once

#include "core/doe_state.h"

#include <QString>

class MainWindow;
class PlotSurface;

// The selected option of Frame5: Option12..Option15.
PlanType planTypeChosen(const MainWindow &f);

// Writes the coded value of factor i in run u in its place of the results table.
void drawCodedPlan(PlotSurface &plot, const DoeState &d, int i, int u);

// Writes a number on a plot at (x, y): a blank before it unless it is negative, one after it.
void writeNumber(PlotSurface &plot, Real x, Real y, Real z);
// Writes a text on a plot at (x, y).
void writeText(PlotSurface &plot, Real x, Real y, const QString &text);

// The legend's entries of the two rows of circles.
inline const QString kObservedLegend = QStringLiteral("наблюдаемый критерий Y (малые круги)");
inline const QString kFittedLegend = QStringLiteral("критерий по модели (большие круги)");

// The coefficient and predicted columns, predMax, predMin, criterionSpan and the circles of the
// observed and predicted responses.
void drawResults(MainWindow &f);
