#include "core/quadratic_fit.h"

Real quadraticModel(const Coefficients &b, Real x1, Real x2, Real x3, Real x4) {
    return b[0] + b[1] * x1 + b[2] * x2 + b[3] * x3 + b[4] * x4 + b[5] * x1 * x2 + b[6] * x1 * x3 +
           b[7] * x1 * x4 + b[8] * x2 * x3 + b[9] * x2 * x4 + b[10] * x3 * x4 + b[11] * (x1 * x1) +
           b[12] * (x2 * x2) + b[13] * (x3 * x3) + b[14] * (x4 * x4);
}

void fitQuadratic(const PlanSetup &p, const PlanTable &X, const SumColumn &sumXX, const RunColumn &response,
                  FitSums &sums, Coefficients &b) {
    const int n = p.runCount.value();

    for (int j = 1; j <= 14; ++j) {
        Real s = 0;
        for (int u = 1; u <= n; ++u)
            s += X[j][u] * response[u];
        sums.sumXY[j] = s;
    }
    Real sumY = 0;
    for (int u = 1; u <= n; ++u)
        sumY += response[u];
    sums.sumY = sumY;
    Real ss = 0;
    for (int j = 11; j <= 14; ++j)
        ss += sums.sumXY[j];
    sums.sumSquareXY = ss;

    const auto &A = p.fitConst;
    const auto &S = sums.sumXY;
    switch (p.type) {
    case PlanType::orthogonal: {
        // Every column, the squares shifted by c, is orthogonal to the others and to the
        // intercept; the last line goes back to the intercept of the model with plain squares.
        for (int j = 1; j <= 14; ++j)
            b[j] = S[j] / sumXX[j];
        const Real mean = sumY / Real(p.runCount);
        b[0] = mean - p.squareShift * (b[11] + b[12] + b[13] + b[14]);
        break;
    }
    case PlanType::rotatable:
    case PlanType::uniformRotatable:
    case PlanType::boxDOptimal:
        b[0] = A[1] * sumY - A[2] * ss;
        for (int i = 1; i <= 4; ++i)
            b[i] = A[3] * S[i];
        for (int j = 5; j <= 10; ++j)
            b[j] = A[4] * S[j];
        // The square-square entry of the Box D-optimal inverse is negative, and A7 is not used.
        for (int j = 11; j <= 14; ++j)
            b[j] = p.type == PlanType::boxDOptimal ? A[5] * S[j] - A[6] * ss - A[2] * sumY
                                                   : A[5] * S[j] + A[6] * ss - A[7] * sumY;
        break;
    }
}
