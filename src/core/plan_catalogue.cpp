/*
 * Sets the counts and constants of a second-order plan and expands coded level strings into its
 * design matrix. The strings from fillPlanColumns and a planSetup result in d.plan must both be in
 * place before buildDesignMatrix, which reads them from the shared DoeState and writes its results
 * there.
 */
#include "core/plan_catalogue.h"

#include "core/number_text.h"

namespace {

// Coded levels of the four factors, two characters a run: the 2^4 factorial with x1 changing
// slowest, the star runs one factor at a time, then centre runs.
const char *const kColumns[4] = {
    "+1+1+1+1+1+1+1+1-1-1-1-1-1-1-1-1+1-1+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0",
    "+1+1+1+1-1-1-1-1+1+1+1+1-1-1-1-1+0+0+1-1+0+0+0+0+0+0+0+0+0+0+0+0+0+0",
    "+1+1-1-1+1+1-1-1+1+1-1-1+1+1-1-1+0+0+0+0+1-1+0+0+0+0+0+0+0+0+0+0+0+0",
    "+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+0+0+0+0+0+0+1-1+0+0+0+0+0+0+0+0+0+0",
};

// Entries start at 1; those past the end of the list are left as they were, as with the Box plan's
// six values.
void setFitConst(PlanSetup &p, std::initializer_list<double> a) {
    int j = 1;
    for (double v : a)
        p.fitConst[j++] = v;
}

// The code of run u (from 1): characters 2u - 1 and 2u as a signed number.
Real codeOf(const QString &column, int u) {
    // Run 17 starts at offset 32. The bounds check is needed because mid would shorten its result
    // silently.
    const qsizetype at = qsizetype(2) * (u - 1);
    if (at < 0 || at + 2 > column.size()) raiseRuntimeError("index out of bounds");
    return parseReal(column.mid(at, 2));
}

} // namespace

void fillPlanColumns(DoeState &d) {
    for (int i = 1; i <= 4; ++i)
        d.planColumns[4][i] = QString::fromLatin1(kColumns[i - 1]);
}

PlanSetup planSetup(PlanType type) {
    PlanSetup p;
    p.factorCount = 4;
    Int16 n0 = 1;
    if (type == PlanType::rotatable) n0 = 2;
    if (type == PlanType::uniformRotatable) n0 = 7;
    if (type == PlanType::boxDOptimal) n0 = 0;
    p.centreRuns = n0;

    const Real k = p.factorCount;
    p.coreRuns = toInt16(pow(Real(2), k));
    p.starRuns = Int16(2) * p.factorCount;
    // With four factors this is 16 + 8 + n0: 25, 26, 31 and 24 runs for the orthogonal, rotatable,
    // uniform rotatable and Box plans.
    p.runCount = p.coreRuns + p.starRuns + p.centreRuns;
    p.squareShift = 0;
    p.starArm = 1;
    p.pairCount = toInt16(k * (k - Real(1)) / Real(2));

    p.type = type;
    if (type == PlanType::orthogonal) {
        const Real n1n = p.coreRuns * p.runCount; // a 16-bit product
        // With 16 core runs of 25, sqrt(400) = 20, so the arm is sqrt((20 - 16) / 2) = 1.414; the
        // shift is sqrt(16 / 25) = 0.8, which makes each squared column sum to zero.
        p.starArm = sqrt((sqrt(n1n) - Real(p.coreRuns)) / Real(2));
        p.squareShift = sqrt(Real(p.coreRuns) / Real(p.runCount));
    }
    if (type == PlanType::rotatable) {
        p.starArm = pow(Real(2), k / Real(4));
        setFitConst(p, {0.5, 0.125, 0.0417, 0.0625, 0.0312, 0.026, 0.125});
    }
    if (type == PlanType::uniformRotatable) {
        p.starArm = pow(Real(2), k / Real(4));
        setFitConst(p, {0.1428, 0.0357, 0.0417, 0.0625, 0.0312, 0.0037, 0.0357});
    }
    if (type == PlanType::boxDOptimal) {
        setFitConst(p, {0.22917, 0.0625, 0.0555556, 0.0625, 0.5, 0.10417});
    }
    return p;
}

const PlanTable &buildDesignMatrix(DoeState &d) {
    const PlanSetup &p = d.plan;
    const int k = p.factorCount.value();
    const int n = p.runCount.value();
    const int n1 = p.coreRuns.value();
    const int ns = p.starRuns.value();
    const int m = p.pairCount.value();

    for (int i = 1; i <= k; ++i)
        for (int u = 1; u <= n; ++u) {
            d.planCodes[i][u] = codeOf(d.planColumns[k][i], u);
            d.designMatrix[i][u] = d.planCodes[i][u];
        }
    // Only the star rows are scaled, and before the products and squares, which are built from
    // these columns; planCodes keeps the unscaled codes.
    for (int i = 1; i <= k; ++i)
        for (int u = n1 + 1; u <= n1 + ns; ++u)
            d.designMatrix[i][u] = d.planCodes[i][u] * p.starArm;

    // Pairs run 1-2, 1-3, 1-4, 2-3, 2-4, 3-4, so with four factors they fill columns 5 to 10.
    int a = 1, b = 2;
    for (int j = k + 1; j <= k + m; ++j) {
        for (int u = 1; u <= n; ++u)
            d.designMatrix[j][u] = d.designMatrix[a][u] * d.designMatrix[b][u];
        ++b;
        if (b > k) {
            ++a;
            b = a + 1;
        }
    }
    for (int j = k + m + 1; j <= 2 * k + m; ++j)
        for (int u = 1; u <= n; ++u) {
            // Column 11 squares factor 1, as 11 - 4 - 6 = 1.
            const Real x = d.designMatrix[j - k - m][u];
            d.designMatrix[j][u] = x * x - p.squareShift;
        }
    for (int j = 1; j <= 2 * k + m; ++j) {
        Real sum = 0;
        for (int u = 1; u <= n; ++u)
            sum += d.designMatrix[j][u] * d.designMatrix[j][u];
        d.sumXX[j] = sum;
    }
    return d.designMatrix;
}
