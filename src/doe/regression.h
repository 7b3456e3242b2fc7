// The full quadratic model in four coded factors, its closed-form fit for each plan type and the
// results it writes on the main plot.
#pragma once

#include "core/doe_state.h"

class MainWindow;

// b0 + b1·x1 + … + b4·x4 + b5·x1·x2 + … + b10·x3·x4 + b11·x1² + … + b14·x4², plain squares.
Real quadraticModel(const Coefficients &b, Real x1, Real x2, Real x3, Real x4);

// sumXY, sumY, sumSquareXY and b from the design matrix and the responses of the run.
void fitRegression(MainWindow &f);

// The coefficient and predicted columns, predMax, predMin, criterionSpan and the circles of the
// observed and predicted responses.
void drawResults(MainWindow &f);
