// The full quadratic model in four coded factors and its closed-form fit for each plan type.
#pragma once

#include "core/doe_state.h"

// b0 + b1·x1 + … + b4·x4 + b5·x1·x2 + … + b10·x3·x4 + b11·x1² + … + b14·x4², plain squares.
Real quadraticModel(const Coefficients &b, Real x1, Real x2, Real x3, Real x4);

// sums.sumXY, sums.sumY, sums.sumSquareXY, then b, from the design matrix X (column, run) with
// its column sums of squares and the responses of runs 1..N, with the closed form of the plan
// type and its constants A1..A7. Each value is written as soon as it is computed, so a failure
// leaves those before it.
void fitQuadratic(const PlanSetup &p, const PlanTable &X, const SumColumn &sumXX, const RunColumn &response,
                  FitSums &sums, Coefficients &b);
