// The analysis's own least-squares fit of a plan run, the quality figures and the F distribution.
#include "core/response_surface.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace rsm {

namespace {

// The functions here turn a finished plan run into plain data, fit the 15-term quadratic model to
// it and judge the fit. planRunTables copies the design points, the responses and the measured
// centre; fitPlanRun then adds the coefficients, the predictions and the curvature tolerance;
// planRunData does both in turn. fitQuality reads those predictions, so it needs a run that has
// been fitted. Its F test rests on the incomplete beta function, and every figure that cannot be
// formed becomes NaN instead of a misleading number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row per run. The column order is a contract with the coefficient index: 0 the constant, 1–4
// linear, 5–10 the products in the order of pairs, 11–14 the squares. curvatureError relies on
// these positions.
Eigen::MatrixXd modelMatrix(const std::vector<Vec4> &coded) {
    constexpr int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    Eigen::MatrixXd X(Eigen::Index(coded.size()), kTerms);
    for (Eigen::Index u = 0; u < X.rows(); ++u) {
        const Vec4 &x = coded[size_t(u)];
        X(u, 0) = 1;
        for (int i = 0; i < kFactors; ++i) {
            X(u, 1 + i) = x[i];
            X(u, 11 + i) = x[i] * x[i];
        }
        for (int p = 0; p < 6; ++p)
            X(u, 5 + p) = x[pairs[p][0]] * x[pairs[p][1]];
    }
    return X;
}

// The standard error of the quadratic coefficients b11..b14 and the halves of b5..b10, the
// entries of B, for responses known to ±sd: how far an eigenvalue of B is known from this fit.
double curvatureError(const std::vector<Vec4> &coded, double residualSd) {
    // Written as a negation so that a NaN deviation ends here too, not only zero.
    if (!(residualSd > 0)) return 0;
    const Eigen::MatrixXd X = modelMatrix(coded);
    // The diagonal of (XᵀX)⁻¹ times sd² is the variance of each coefficient. The pseudo-inverse
    // still gives a finite result when the plan has too few distinct points and XᵀX is singular.
    const Eigen::MatrixXd inverse = (X.transpose() * X).completeOrthogonalDecomposition().pseudoInverse();
    double largest = 0;
    // Columns 5–10 are the products, whose coefficients enter B halved, and so do their errors:
    // 0.4 on b5 counts as 0.2, while 0.4 on b11 stays 0.4.
    for (int j = 5; j < kTerms; ++j)
        largest = std::max(largest, std::sqrt(std::max(0.0, inverse(j, j))) * (j < 11 ? 0.5 : 1.0));
    return largest * residualSd;
}

// The regularised incomplete beta function I_x(a, b), by its continued fraction (Lentz).
double betaFraction(double a, double b, double x) {
    // Stands in for a denominator that vanishes, so the recurrence can go on without dividing by
    // zero.
    constexpr double tiny = 1e-300;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    d = 1 / (std::abs(d) < tiny ? tiny : d);
    double h = d;
    for (int m = 1; m <= 300; ++m) {
        // Each m takes two terms of the fraction, the even one and then the odd one; convergence
        // is tested only after the pair.
        for (int odd = 0; odd < 2; ++odd) {
            const double num = odd == 0 ? m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
                                        : -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
            d = 1 + num * d;
            d = 1 / (std::abs(d) < tiny ? tiny : d);
            c = 1 + num / c;
            if (std::abs(c) < tiny) c = tiny;
            h *= d * c;
            if (odd == 1 && std::abs(d * c - 1) < 1e-15) return h;
        }
    }
    return h;
}

double incompleteBeta(double a, double b, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // Taken through logarithms because the gamma functions themselves overflow for large degrees
    // of freedom; log1p keeps the digits of 1 − x when x is small.
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast only below this bound; above it the symmetry I_x(a, b) = 1 −
    // I_(1−x)(b, a) is used. For a = b = 1 the bound is 0.5, so x = 0.8 is computed as 1 − 0.2.
    if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, 1 - x) / b;
}

} // namespace

TermVector leastSquares(const std::vector<Vec4> &coded, const std::vector<double> &y) {
    TermVector b{};
    if (coded.empty() || coded.size() != y.size()) return b;
    const Eigen::MatrixXd X = modelMatrix(coded);
    const Eigen::VectorXd Y = Eigen::Map<const Eigen::VectorXd>(y.data(), Eigen::Index(y.size()));
    // If the columns are dependent, this decomposition returns the least-squares solution of
    // smallest norm, where a plain QR solve could give huge coefficients.
    const Eigen::VectorXd solution = X.completeOrthogonalDecomposition().solve(Y);
    for (int j = 0; j < kTerms; ++j)
        b[j] = solution(j);
    return b;
}

double displayedDeparture(const PlanRunData &run) {
    double largest = 0, departure = 0;
    for (int j = 0; j < kTerms; ++j) {
        largest = std::max(largest, std::abs(run.b[j]));
        departure = std::max(departure, std::abs(run.displayed[j] - run.b[j]));
    }
    // The two maxima may come from different terms: a gap of 0.5 beside a largest coefficient of
    // 50 gives 0.01. With all own coefficients zero, any gap counts as infinite.
    return largest > 0 ? departure / largest : (departure > 0 ? INFINITY : 0.0);
}

bool carriesInformation(const PlanRunData &run) {
    const bool spread = std::any_of(run.response.begin(), run.response.end(),
                                    [&](double y) { return y != run.response.front(); });
    const bool moved = std::any_of(run.interval.begin(), run.interval.end(), [](double i) { return i != 0; });
    return !run.response.empty() && spread && moved;
}

double fUpperTail(double F, int d1, int d2) {
    if (!(F >= 0) || d1 <= 0 || d2 <= 0) return kNaN;
    if (std::isinf(F)) return 0;
    // At F = 0 the argument is 1 and the tail is 1. For d1 = d2 = 2 and F = 1 it is 0.5, giving
    // 0.5.
    return incompleteBeta(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * F));
}

namespace {

// The F ratio that P(F > f) = 5 %: the tail falls as f grows.
double criticalF(int d1, int d2) {
    // Doubling first finds an upper bound, then bisection narrows it. With 2 and 2 degrees of
    // freedom the tail is 1/(1 + f), so hi stops at 32 and the search closes in on 19.
    double lo = 0, hi = 1;
    while (fUpperTail(hi, d1, d2) > 0.05 && hi < 1e12)
        hi *= 2;
    for (int k = 0; k < 200 && hi - lo > 1e-12 * hi; ++k) {
        const double mid = (lo + hi) / 2;
        (fUpperTail(mid, d1, d2) > 0.05 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Runs at the same coded point repeat one experiment; their spread is the pure error. Equal
// responses are compared as values: they leave exactly none, not the rounding of their mean.
void pureError(const PlanRunData &run, FitQuality &q) {
    std::map<Vec4, std::vector<double>> groups;
    for (size_t u = 0; u < run.response.size(); ++u)
        groups[run.coded[u]].push_back(run.response[u]);
    // The count comes first because operator[] would insert an empty group for a plan without
    // centre runs.
    q.centreRuns = int(groups.count(Vec4{}) ? groups[Vec4{}].size() : 0);
    for (const auto &group : groups) {
        const std::vector<double> &ys = group.second;
        if (ys.size() < 2) continue;
        // Counted before the equality test: five identical repeats still give 4 degrees of freedom
        // with a zero sum of squares, which leaves the F ratio NaN.
        q.pureErrorDf += int(ys.size()) - 1;
        if (std::all_of(ys.begin(), ys.end(), [&](double y) { return y == ys.front(); })) continue;
        double m = 0;
        for (double y : ys)
            m += y;
        m /= double(ys.size());
        for (double y : ys)
            q.pureErrorSS += (y - m) * (y - m);
    }
}

} // namespace

FitQuality fitQuality(const PlanRunData &run) {
    FitQuality q;
    const int n = int(run.response.size());
    q.runs = n;
    q.residualDf = n - kTerms;
    double mean = 0;
    for (double y : run.response)
        mean += y;
    mean = n > 0 ? mean / n : 0;
    for (int u = 0; u < n; ++u) {
        const double e = run.response[u] - run.predicted[u];
        q.rss += e * e;
        q.tss += (run.response[u] - mean) * (run.response[u] - mean);
    }
    q.rSquared = q.tss > 0 ? 1 - q.rss / q.tss : kNaN;
    // The penalty for 15 terms: with 25 runs and R² = 0.9 this is 1 − (0.1/10)·24 = 0.76.
    q.adjustedRSquared =
        q.residualDf > 0 && q.tss > 0 ? 1 - (q.rss / q.residualDf) / (q.tss / (n - 1)) : kNaN;
    q.residualSd = q.residualDf > 0 ? std::sqrt(q.rss / q.residualDf) : kNaN;

    pureError(run, q);
    q.hasPureError = q.pureErrorDf > 0;
    q.lackOfFitF = q.lackOfFitP = q.critical5 = kNaN;
    if (q.hasPureError) {
        // Rounding can put RSS a hair below the pure error when the model passes through the group
        // means.
        q.lackOfFitSS = std::max(0.0, q.rss - q.pureErrorSS);
        // Equals the number of distinct points less 15: 31 runs with 7 at the centre and no other
        // repeats give 16 − 6 = 10.
        q.lackOfFitDf = q.residualDf - q.pureErrorDf;
        if (q.pureErrorSS > 0 && q.lackOfFitDf > 0) {
            q.lackOfFitF = (q.lackOfFitSS / q.lackOfFitDf) / (q.pureErrorSS / q.pureErrorDf);
            q.lackOfFitP = fUpperTail(q.lackOfFitF, q.lackOfFitDf, q.pureErrorDf);
            q.critical5 = criticalF(q.lackOfFitDf, q.pureErrorDf);
        }
    }
    return q;
}

namespace {

std::vector<double> predictions(const PlanRunData &run, const TermVector &b) {
    std::vector<double> y;
    for (const Vec4 &x : run.coded)
        y.push_back(predict(b, x));
    return y;
}

// The criterion and D at the zero levels as measured: the zero-level integral of the run for the
// Planck-like source, else the mean of the centre runs.
void measuredCentre(PlanRunData &run, double centreE, double centreSigma) {
    // The integral takes precedence over centre runs. With centreE = 97 and centreSigma = 100, D
    // is −3 and the criterion 3; the sign survives only in D.
    if (run.kind == ResponseKind::planckLike && centreSigma != 0 && std::isfinite(centreE)) {
        run.centreMeasured = run.centreFromIntegral = true;
        run.centreDeviation = (centreE - centreSigma) / centreSigma * 100;
        run.centreCriterion = std::abs(run.centreDeviation);
        return;
    }
    double y = 0, dev = 0;
    int count = 0;
    for (size_t u = 0; u < run.coded.size(); ++u)
        if (run.coded[u] == Vec4{}) {
            y += run.response[u];
            dev += u < run.deviation.size() ? run.deviation[u] : 0;
            ++count;
        }
    // Without centre runs centreMeasured stays false, which tells callers that the zero criterion
    // is no measurement.
    if (count == 0) return;
    run.centreMeasured = true;
    run.centreCriterion = y / count;
    run.centreDeviation = dev / count;
}

} // namespace

PlanRunData planRunData(const DoeState &d, const Coefficients &b, ResponseKind kind, double centreE,
                        double centreSigma) {
    PlanRunData run = planRunTables(d, b, kind, centreE, centreSigma);
    fitPlanRun(run);
    return run;
}

PlanRunData planRunTables(const DoeState &d, const Coefficients &b, ResponseKind kind, double centreE,
                          double centreSigma) {
    PlanRunData run;
    run.plan = d.plan.type;
    run.kind = kind;
    const int n = d.plan.runCount.value();
    // The state's tables count runs and factors from 1, the vectors from 0: run u lands at index u
    // − 1.
    for (int u = 1; u <= n; ++u) {
        Vec4 x{};
        for (int i = 0; i < kFactors; ++i)
            x[i] = d.designMatrix[i + 1][u].value();
        run.coded.push_back(x);
        run.response.push_back(d.response[u].value());
        if (kind == ResponseKind::planckLike) {
            const double sigma = d.runSigmaT4[u].value();
            // A value is pushed even when σT⁴ is 0, so that deviation keeps the same indices as
            // response.
            run.deviation.push_back(sigma != 0 ? (d.runEsum[u].value() - sigma) / sigma * 100 : 0.0);
        }
    }
    for (int j = 0; j < kTerms; ++j)
        run.displayed[j] = b[j].value();
    for (int i = 0; i < kFactors; ++i) {
        run.zero[i] = d.kZero[i + 1].value();
        run.interval[i] = d.kInterval[i + 1].value();
    }
    run.starArm = d.plan.starArm.value();
    // Must follow the loop over the runs, since the centre mean is taken from the vectors it
    // fills.
    measuredCentre(run, centreE, centreSigma);
    return run;
}

void fitPlanRun(PlanRunData &run) {
    // A second call does nothing, so responses changed after the first fit are not picked up.
    if (run.fitted) return;
    run.fitted = true;
    const ResponseKind kind = run.kind;
    run.b = leastSquares(run.coded, run.response);
    run.predicted = predictions(run, run.b);
    if (kind == ResponseKind::planckLike) run.bDeviation = leastSquares(run.coded, run.deviation);
    // Measured responses carry their scatter into B; computed ones only their rounding.
    double largest = 0;
    for (double y : run.response)
        largest = std::max(largest, std::abs(y));
    // fitQuality needs the predictions set above. For responses up to 200 in size the rounding is
    // 2e-11.
    const double rounding = 1e-13 * largest, scatter = fitQuality(run).residualSd;
    // The scatter is NaN with 15 runs or fewer; then the rounding alone sets the tolerance.
    run.curvatureTolerance = curvatureError(
        run.coded,
        kind == ResponseKind::dataFile && std::isfinite(scatter) ? std::max(scatter, rounding) : rounding);
}

} // namespace rsm
