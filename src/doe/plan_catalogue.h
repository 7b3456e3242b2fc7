// The four second-order plans in four factors: their constants, the design matrix with its
// fourteen model columns, and the coded plan written as the first columns of the results table.
#pragma once

#include "core/doe_state.h"

class MainWindow;
class PlotSurface;

// The selected plan of Frame5 (Option12..Option15) with its counts and fit constants; also
// refills planColumns.
PlanSetup preparePlan(MainWindow &f);

// Fills planCodes, designMatrix and sumXX of f.doe from planColumns and f.doe.plan. When `plot`
// is given, each coded factor value is written on it as it is set.
void buildDesignMatrix(DoeState &d, PlotSurface *plot);

// Writes the coded value of factor i in run u in its place of the results table.
void drawCodedPlan(PlotSurface &plot, const DoeState &d, int i, int u);

// Writes a number on a plot at (x, y): a blank before it unless it is negative, one after it.
void writeNumber(PlotSurface &plot, Real x, Real y, Real z);
// Writes a text on a plot at (x, y).
void writeText(PlotSurface &plot, Real x, Real y, const QString &text);
