/*
 * Fits the fourteen-term quadratic model plus intercept in closed form, without solving a linear
 * system at run time. fitRegression reduces the design matrix and responses to sums, then combines
 * them with the constants of the selected plan into f.b. drawResults evaluates quadraticModel with
 * those coefficients in each run, so it has to come after the fit. The plan, the matrix and sumXX
 * must already be filled.
 */
#include "doe/regression.h"

#include "core/number_text.h"
#include "doe/plan_catalogue.h"
#include "plot/plot_surface.h"
#include "ui/main_window.h"

#include <cmath>

namespace {
Real absolute(Real x) {
    return Real(std::abs(x.value()));
}
} // namespace

Real quadraticModel(const Coefficients &b, Real x1, Real x2, Real x3, Real x4) {
    return b[0] + b[1] * x1 + b[2] * x2 + b[3] * x3 + b[4] * x4 + b[5] * x1 * x2 + b[6] * x1 * x3 +
           b[7] * x1 * x4 + b[8] * x2 * x3 + b[9] * x2 * x4 + b[10] * x3 * x4 + b[11] * (x1 * x1) +
           b[12] * (x2 * x2) + b[13] * (x3 * x3) + b[14] * (x4 * x4);
}

void fitRegression(MainWindow &f) {
    DoeState &d = f.doe;
    const PlanSetup &p = d.plan;
    const int n = p.runCount.value();

    // Products of each model column with the responses; index 0 is left out because the
    // intercept's product is the plain sum sumY.
    for (int j = 1; j <= 14; ++j) {
        Real s = 0;
        for (int u = 1; u <= n; ++u)
            s += d.designMatrix[j][u] * d.response[u];
        d.sumXY[j] = s;
    }
    Real sumY = 0;
    for (int u = 1; u <= n; ++u)
        sumY += d.response[u];
    d.sumY = sumY;
    Real ss = 0;
    // Columns 11 to 14 are the squares. Their total is needed because, outside the orthogonal
    // plan, the squares are tied to the intercept and to one another.
    for (int j = 11; j <= 14; ++j)
        ss += d.sumXY[j];
    d.sumSquareXY = ss;

    const auto &A = p.fitConst;
    const auto &S = d.sumXY;
    switch (p.type) {
    case PlanType::orthogonal: {
        // Every column, the squares shifted by c, is orthogonal to the others and to the
        // intercept; the last line goes back to the intercept of the model with plain squares.
        for (int j = 1; j <= 14; ++j)
            f.b[j] = S[j] / d.sumXX[j];
        const Real mean = sumY / Real(p.runCount);
        // With a mean of 10, a shift of 0.8 and square coefficients adding up to 5, the intercept
        // becomes 10 - 0.8 * 5 = 6.
        f.b[0] = mean - p.squareShift * (f.b[11] + f.b[12] + f.b[13] + f.b[14]);
        break;
    }
    case PlanType::rotatable:
    case PlanType::uniformRotatable:
        f.b[0] = A[1] * sumY - A[2] * ss;
        // Linear terms, and the products below, need one constant each, because their columns are
        // orthogonal to the rest.
        for (int i = 1; i <= 4; ++i)
            f.b[i] = A[3] * S[i];
        for (int j = 5; j <= 10; ++j)
            f.b[j] = A[4] * S[j];
        for (int j = 11; j <= 14; ++j)
            f.b[j] = A[5] * S[j] + A[6] * ss - A[7] * sumY;
        break;
    case PlanType::boxDOptimal:
        // The square-square entry of the inverse is negative here, and A7 is not used.
        f.b[0] = A[1] * sumY - A[2] * ss;
        for (int i = 1; i <= 4; ++i)
            f.b[i] = A[3] * S[i];
        for (int j = 5; j <= 10; ++j)
            f.b[j] = A[4] * S[j];
        // A[2] serves both here and in the intercept, since the inverse matrix is symmetric.
        for (int j = 11; j <= 14; ++j)
            f.b[j] = A[5] * S[j] - A[6] * ss - A[2] * sumY;
        break;
    }
}

void drawResults(MainWindow &f) {
    DoeState &d = f.doe;
    PlotSurface &plot = *f.Picture1;
    const int n = d.plan.runCount.value();

    for (int j = 0; j <= 14; ++j)
        writeText(plot, Real(16), Real(12) - Real(j) / Real(2), formatReal(f.b[j]));

    // Starting from 0 keeps zero inside the range even when the predictions all have one sign.
    d.predMax = 0;
    d.predMin = 0;
    for (int u = 1; u <= n; ++u) {
        const auto &x = d.designMatrix;
        d.predictedY[u] = quadraticModel(f.b, x[1][u], x[2][u], x[3][u], x[4][u]);
        if (d.predictedY[u] > d.predMax) d.predMax = d.predictedY[u];
        if (d.predictedY[u] < d.predMin) d.predMin = d.predictedY[u];
        // Run 1 lands at y = 12 and run 2 at 11.5; the value is cut to tenths, so 7.89 shows as
        // 7.8.
        writeNumber(plot, Real(11), Real(12.5) - Real(u) / Real(2),
                    fix(Real(10) * d.predictedY[u]) / Real(10));
    }

    // The span is symmetric about zero: extremes of 12 and -20 give 40, which puts the prediction
    // of -20 at height -5.
    f.criterionSpan = d.predMax;
    if (absolute(d.predMin) > f.criterionSpan) f.criterionSpan = absolute(d.predMin);
    f.criterionSpan = Real(2) * f.criterionSpan;

    const QColor observedColour(1, 0, 0), predictedColour(250, 0, 0);
    for (int u = 1; u <= n; ++u) {
        const Real x = Real(u) / Real(3);
        plot.drawCircle(toSingle(x), toSingle(Real(10) * d.observedY[u] / f.criterionSpan), 0.1f,
                        observedColour);
        plot.drawCircle(toSingle(x), toSingle(Real(10) * d.predictedY[u] / f.criterionSpan), 0.15f,
                        predictedColour);
    }
}
