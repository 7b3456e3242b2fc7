// The four second-order plans in four factors: their counts and constants, and the design matrix
// with its fourteen model columns.
#pragma once

#include "core/doe_state.h"

// The counts, star arm, square shift and fit constants A1..A7 of a plan type.
PlanSetup planSetup(PlanType type);

// planColumns (4, 1..4): the coded levels of the four factors, two characters a run.
void fillPlanColumns(DoeState &d);

// Fills planCodes, designMatrix and sumXX of d from planColumns and d.plan, and returns the
// design matrix: its columns 1..factorCount are the coded levels of the runs.
const PlanTable &buildDesignMatrix(DoeState &d);
