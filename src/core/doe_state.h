// Tables and scratch of a plan run, kept in the window between the steps of one run.
#pragma once

#include "core/numeric.h"

#include <QString>

enum class PlanType { orthogonal, rotatable, uniformRotatable, boxDOptimal };

// Where a plan run's responses come from: the run number, the plan data file, the test formula,
// the integral criterion of the Planck-like curve.
enum class ResponseKind { runNumber, dataFile, testFormula, planckLike };

// Counts and constants of the plan in use.
struct PlanSetup {
    PlanType type = PlanType::orthogonal;
    Int16 factorCount = 0;             // k
    Int16 coreRuns = 0;                // N1
    Int16 starRuns = 0;                // Ns
    Int16 centreRuns = 0;              // N0
    Int16 runCount = 0;                // N
    Int16 pairCount = 0;               // m
    Real starArm = 0;                  // alpha
    Real squareShift = 0;              // c
    CheckedArray<Real, 1, 7> fitConst; // A1..A7
};

// b0..b14 of the quadratic model, as the plan run computes them (index 0..25). The analysis of the
// response surface takes a plain copy of them (rsm::TermVector).
using Coefficients = CheckedArray<Real, 0, 25>;

// A table indexed (column, run).
using PlanTable = CheckedArray<CheckedArray<Real, 0, 55>, 0, 25>;
using RunColumn = CheckedArray<Real, 0, 55>;
using SumColumn = CheckedArray<Real, 0, 25>;
using FactorRow = CheckedArray<Real, 0, 6>;

// The sums of the fit: Sj = Σ column j × response (j = 1..14), Σ responses, S11 + … + S14.
struct FitSums {
    SumColumn sumXY;
    Real sumY = 0;
    Real sumSquareXY = 0;
};

// The natural level of a factor in a run: coded value × interval + zero level. Real in the run,
// double for the criteria summed ahead of it: the same value, from the same steps.
template <typename R> R factorLevel(R coded, R interval, R zero) {
    return coded * interval + zero;
}

struct DoeState {
    PlanSetup plan;
    CheckedArray<CheckedArray<QString, 0, 6>, 0, 6> planColumns;
    PlanTable planCodes;
    PlanTable designMatrix;
    SumColumn sumXX;

    // Factor levels: zero levels, absolute intervals and the natural values of the current run.
    FactorRow kZero, kInterval, kValue;
    RunColumn response, observedY;
    RunColumn runEsum, runSigmaT4; // E and σT⁴ of each Planck-like run, for the analysis

    // Fit.
    FitSums fit;
    RunColumn predictedY;
    Real predMax = 0, predMin = 0;
};
