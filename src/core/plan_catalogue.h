// The four second-order plans in four factors: their counts and constants, and the design matrix
// with its fourteen model columns.
#pragma once

#include "core/doe_state.h"

#include <functional>

// The counts, star arm, square shift and fit constants A1..A7 of a plan type.
PlanSetup planSetup(PlanType type);

// planColumns (4, 1..4): the coded levels of the four factors, two characters a run.
void fillPlanColumns(DoeState &d);

// Fills planCodes, designMatrix and sumXX of d from planColumns and d.plan. `written(i, u)` is
// called where the coded value of factor i in run u is to be shown (core runs as soon as they
// are set, then the star runs, then the centre runs), before the model columns are built.
void buildDesignMatrix(DoeState &d, const std::function<void(int, int)> &written = {});
