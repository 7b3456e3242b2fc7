// The response-surface analysis without any window: fit quality against a least-squares fit of
// the test's own, canonical forms of quadratics built with known answers, and the ridge path.
#include "core/plan_catalogue.h"
#include "core/quadratic_fit.h"
#include "core/response_surface.h"
#include "plan_reference.h"

#include <QtTest>

#include <cmath>
#include <random>

using rsm::Vec4;

namespace {

// The fields alpha, the star arm in coded units, and centre, the number of centre runs, are all
// that tells the four plans apart here. Each plan has 24 other runs, so its run count is 24 +
// centre, for example 31 for uniformRotatable.
struct Plan {
    const char *name;
    double alpha;
    int centre;
};
// The order is a contract: the tests cast an index of this array to PlanType and compare it with
// run.plan, so it has to follow the enum. Two tests also pick entries 2 and 3 directly, for their
// seven centre runs and for none.
const Plan kPlans[] = {{"orthogonal", std::sqrt(2.0), 1},
                       {"rotatable", 2, 2},
                       {"uniformRotatable", 2, 7},
                       {"boxDOptimal", 1, 0}};

// The runs of a plan in the program's order, from the test's own description of the plans.
std::vector<Vec4> codedPlan(const Plan &p) {
    std::vector<Vec4> runs;
    // Runs are counted from 1, as in the plan tables, while the vector counts from 0, so run u
    // ends up at runs[u - 1]. The centre runs come last, and the pure-error check below relies on
    // that.
    for (int u = 1; u <= 24 + p.centre; ++u)
        runs.push_back(planref::codedRun(u, p.alpha));
    return runs;
}

// The reference fit: it expands every run into its 15 model terms and solves for them through
// planref, without calling the code under test.
rsm::TermVector leastSquares(const std::vector<Vec4> &runs, const std::vector<double> &y) {
    std::vector<std::array<double, 15>> rows;
    for (const Vec4 &x : runs)
        rows.push_back(planref::modelRow(x));
    return planref::leastSquares(rows, y);
}

double dot15(const std::array<double, 15> &a, const rsm::TermVector &b) {
    double s = 0;
    for (int j = 0; j < 15; ++j)
        s += a[j] * b[j];
    return s;
}

// The tolerance is relative once either value exceeds 1 in size and absolute below that: at 1e-9,
// values near 1000 may differ by about 1e-6. A NaN on either side makes the comparison false, so
// it fails the check.
bool close(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

// Both arguments appear twice in the expansion, so pass expressions without side effects. As with
// QVERIFY2, a failure returns from the calling function, which must therefore return void.
#define VERIFY_CLOSE(a, b, tol)                                                                              \
    QVERIFY2(close((a), (b), (tol)), qPrintable(QStringLiteral("%1 = %2, expected %3 (%4)")                  \
                                                    .arg(#a)                                                 \
                                                    .arg((a), 0, 'g', 17)                                    \
                                                    .arg((b), 0, 'g', 17)                                    \
                                                    .arg(#b)))

// A quadratic with the given eigenvalues, eigenvectors the columns of q and stationary point xs:
// ŷ = b0 + (x − xs)ᵀB(x − xs) + const, written as b0..b14.
struct Quadratic {
    // Here q[i][k] is coordinate i of eigenvector k. The canonical form under test stores the
    // transpose, eigenvectors[k][i].
    double q[4][4];
    Vec4 lambda;
    // This may differ from the point handed to makeQuadratic, which strips the part lying along
    // zero eigenvalues.
    Vec4 xs;
    double ys;
    // The layout is b0 the constant, b1..b4 the linear terms, b5..b10 the products in the order
    // 12, 13, 14, 23, 24, 34, and b11..b14 the squares.
    rsm::TermVector b{};
};

// A random orthonormal basis by Gram–Schmidt.
void randomBasis(std::mt19937 &rng, double q[4][4]) {
    std::normal_distribution<double> normal;
    for (int k = 0; k < 4; ++k) {
        double v[4];
        for (double &e : v)
            e = normal(rng);
        // The parts along the columns already finished are removed one at a time, each measured on
        // what is left of v. For k = 0 there is nothing to remove and v is only normalised.
        for (int j = 0; j < k; ++j) {
            double d = 0;
            for (int i = 0; i < 4; ++i)
                d += v[i] * q[i][j];
            for (int i = 0; i < 4; ++i)
                v[i] -= d * q[i][j];
        }
        double n = 0;
        for (double e : v)
            n += e * e;
        for (int i = 0; i < 4; ++i)
            q[i][k] = v[i] / std::sqrt(n);
    }
}

// Works backwards from the answer: it picks the axes, curvatures and stationary point first, then
// expands them into the 15 coefficients, so a test can compare the analysis with values known
// beforehand.
Quadratic makeQuadratic(std::mt19937 &rng, const Vec4 &lambda, Vec4 xs, double ys) {
    Quadratic f{};
    randomBasis(rng, f.q);
    f.lambda = lambda;
    // Only the stationary point nearest the centre is defined along a zero eigenvalue.
    for (int k = 0; k < 4; ++k)
        if (lambda[k] == 0) {
            // d is the component of xs along the flat eigenvector. B maps that direction to zero,
            // so the coefficients cannot carry it, and a test comparing with the original xs would
            // fail.
            double d = 0;
            for (int i = 0; i < 4; ++i)
                d += xs[i] * f.q[i][k];
            for (int i = 0; i < 4; ++i)
                xs[i] -= d * f.q[i][k];
        }
    f.xs = xs;
    f.ys = ys;
    // B is the sum over k of lambda[k] times the outer product of column k with itself, which
    // makes it symmetric with exactly the chosen eigenvalues.
    double B[4][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                B[i][j] += f.q[i][k] * lambda[k] * f.q[j][k];
    // ŷ = ys + (x − xs)ᵀB(x − xs): b = −2B·xs, b0 = ys + xsᵀB·xs.
    double quad = 0;
    for (int i = 0; i < 4; ++i) {
        // bx is coordinate i of B·xs. It serves both the linear coefficient and, multiplied by
        // xs[i] and summed, the constant.
        double bx = 0;
        for (int j = 0; j < 4; ++j)
            bx += B[i][j] * xs[j];
        f.b[1 + i] = -2 * bx;
        quad += xs[i] * bx;
        f.b[11 + i] = B[i][i];
    }
    f.b[0] = ys + quad;
    const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    // A product xi·xj collects B[i][j] and B[j][i], hence the factor 2. The squares b11..b14 occur
    // once in B and take its diagonal unchanged.
    for (int p = 0; p < 6; ++p)
        f.b[5 + p] = 2 * B[pairs[p][0]][pairs[p][1]];
    return f;
}

// Builds a run from coefficients alone, leaving coded runs and responses empty, for the functions
// that need just the model, the levels and the star arm. The natural levels run from 1e-50 to 1e3,
// so conversions meet very different magnitudes.
rsm::PlanRunData runOf(const rsm::TermVector &b, double alpha = 2) {
    rsm::PlanRunData run;
    run.b = b;
    run.zero = {4.626e-50, 3, 4.8e-11, 5700};
    run.interval = {4.626e-52, 0.003, 4.8e-13, 57};
    run.starArm = alpha;
    return run;
}

double norm(const Vec4 &x) {
    return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]);
}

// The lowest ŷ among many random points of the sphere |x| = r in the free factors.
double sampledMinimum(std::mt19937 &rng, const rsm::TermVector &b, const rsm::HeldFactors &held, double r) {
    // Independent normal coordinates scaled to length r are spread evenly over the sphere, with no
    // preference for the axes.
    std::normal_distribution<double> normal;
    double best = INFINITY;
    for (int k = 0; k < 20000; ++k) {
        Vec4 x{};
        // Held factors stay at 0 and take no part in the length. At least one factor must be free,
        // otherwise n is 0 and the scaling divides by zero.
        for (int i = 0; i < 4; ++i)
            x[i] = held[i] ? 0 : normal(rng);
        const double n = norm(x);
        for (double &e : x)
            e *= r / n;
        best = std::min(best, rsm::predict(b, x));
    }
    return best;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. The tests share no state: each builds its own run, and those using random numbers seed
// their own generator with a fixed value, so a failure repeats from run to run.
class ResponseSurfaceTest : public QObject {
    Q_OBJECT
  private slots:
    void planRunFromTheCoreTables_data();
    void planRunFromTheCoreTables();
    void qualityAgainstLeastSquares_data();
    void qualityAgainstLeastSquares();
    void qualityUsesTheRunsOwnPredictions();
    void canonicalRecoversKnownQuadratic_data();
    void canonicalRecoversKnownQuadratic();
    void risingRidgeHasNoStationaryPoint();
    void heldFactorsConditionTheAnalysis();
    void pathStartsDownTheGradient();
    void pathIsTheLowestPointOfEachSphere_data();
    void pathIsTheLowestPointOfEachSphere();
    void pathWithoutSlopeFollowsTheFlattestDirection();
    void pathRadii();
    void suggestion_data();
    void suggestion();
    void exactBowlOnTheRotatablePlan();
    void fDistribution();
    void regionIsThePlansOwn();
    void zeroOfTheDeviation_data();
    void zeroOfTheDeviation();
    void nothingToLearn();
    void narrowedIntervals_data();
    void narrowedIntervals();
};

void ResponseSurfaceTest::planRunFromTheCoreTables_data() {
    QTest::addColumn<int>("plan");
    for (int p = 0; p < 4; ++p)
        QTest::newRow(kPlans[p].name) << p;
}

// The tables a plan run leaves, read back as the analysis' plain run; its model agrees with the
// plan run's term for term.
void ResponseSurfaceTest::planRunFromTheCoreTables() {
    QFETCH(int, plan);
    const Plan &p = kPlans[plan];
    DoeState d;
    fillPlanColumns(d);
    d.plan = planSetup(PlanType(plan));
    buildDesignMatrix(d);
    const int n = d.plan.runCount.value();
    QCOMPARE(n, 24 + p.centre);
    std::mt19937 rng(plan + 1);
    // Random responses do not follow a quadratic, so the fit leaves real residuals and an error in
    // any single coefficient shows up.
    std::uniform_real_distribution<double> uniform(-5, 20);
    for (int u = 1; u <= n; ++u)
        d.response[u] = uniform(rng);
    Coefficients b;
    fitQuadratic(d.plan, d.designMatrix, d.sumXX, d.response, d.fit, b);
    // The fit is done by now, so these random numbers overwrite the table's predictions on
    // purpose. If planRunData copied them instead of predicting from its own fit, the comparison
    // of run.predicted below would fail.
    for (int u = 1; u <= n; ++u)
        d.predictedY[u] = uniform(rng);
    // Every factor gets a different level and interval, so a swapped or shifted index would show
    // when the vectors are compared below.
    for (int i = 1; i <= 4; ++i) {
        d.kZero[i] = 10.0 * i;
        d.kInterval[i] = 0.5 * i;
    }

    const rsm::PlanRunData run = rsm::planRunData(d, b);
    QCOMPARE(int(run.coded.size()), n);
    QCOMPARE(int(run.response.size()), n);
    QCOMPARE(int(run.predicted.size()), n);
    QCOMPARE(int(run.plan), plan);
    std::vector<double> y;
    for (int u = 1; u <= n; ++u) {
        // The tables are indexed from 1 for both factor and run, the plain run from 0; this loop
        // checks that the shift is right on both.
        const Vec4 x = planref::codedRun(u, p.alpha);
        for (int i = 0; i < 4; ++i)
            VERIFY_CLOSE(run.coded[u - 1][i], x[i], 1e-15);
        QCOMPARE(run.response[u - 1], d.response[u].value());
        y.push_back(d.response[u].value());
        // The displayed coefficients are the plan run's, term for term.
        VERIFY_CLOSE(rsm::predict(run.displayed, run.coded[u - 1]),
                     quadraticModel(b, d.designMatrix[1][u], d.designMatrix[2][u], d.designMatrix[3][u],
                                    d.designMatrix[4][u])
                         .value(),
                     1e-12);
    }
    for (int j = 0; j < 15; ++j)
        QCOMPARE(run.displayed[j], b[j].value());
    // The analysis' own fit is least squares, whatever the plan's constants gave.
    const rsm::TermVector ls = leastSquares(run.coded, y);
    // run.displayed holds the coefficients the plan run produced and run.b the refitted ones. They
    // may differ, so each is compared with its own source.
    for (int j = 0; j < 15; ++j)
        VERIFY_CLOSE(run.b[j], ls[j], 1e-9);
    for (int u = 0; u < n; ++u)
        VERIFY_CLOSE(run.predicted[u], dot15(planref::modelRow(run.coded[u]), ls), 1e-9);
    QCOMPARE(run.zero, (Vec4{10, 20, 30, 40}));
    QCOMPARE(run.interval, (Vec4{0.5, 1, 1.5, 2}));
    VERIFY_CLOSE(run.starArm, p.alpha, 1e-15);
}

void ResponseSurfaceTest::qualityAgainstLeastSquares_data() {
    QTest::addColumn<int>("plan");
    QTest::addColumn<int>("seed");
    // Three seeds for each of four plans give twelve rows, so agreement does not hang on one lucky
    // set of responses.
    for (int p = 0; p < 4; ++p)
        for (int seed : {1, 2, 3})
            QTest::addRow("%s-%d", kPlans[p].name, seed) << p << seed;
}

void ResponseSurfaceTest::qualityAgainstLeastSquares() {
    QFETCH(int, plan);
    QFETCH(int, seed);
    const Plan &p = kPlans[plan];
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uniform(-5, 20);
    rsm::PlanRunData run;
    run.coded = codedPlan(p);
    const int n = int(run.coded.size());
    QCOMPARE(n, 24 + p.centre);
    for (int u = 0; u < n; ++u)
        run.response.push_back(uniform(rng));
    run.b = leastSquares(run.coded, run.response);
    // The predictions must come from the same coefficients: the formula for RSS below holds only
    // for a least-squares solution and its own fitted values.
    for (const Vec4 &x : run.coded)
        run.predicted.push_back(dot15(planref::modelRow(x), run.b));
    run.starArm = p.alpha;

    // The textbook forms: RSS = yᵀy − bᵀXᵀy, TSS = yᵀy − Nȳ².
    double yy = 0, sumY = 0, bXy = 0;
    for (int u = 0; u < n; ++u) {
        yy += run.response[u] * run.response[u];
        sumY += run.response[u];
        // Summing fitted value times response gives bᵀXᵀy without forming the matrix product.
        bXy += dot15(planref::modelRow(run.coded[u]), run.b) * run.response[u];
    }
    const double rss = yy - bXy;
    const double tss = yy - sumY * sumY / n;
    const double r2 = 1 - rss / tss;
    // Fifteen coefficients use up 15 degrees of freedom. The smallest plan here, boxDOptimal with
    // 24 runs, still leaves 9, so the division is defined for every row.
    const double adj = 1 - (1 - r2) * (n - 1) / (n - 15);

    const rsm::FitQuality q = rsm::fitQuality(run);
    QCOMPARE(q.runs, n);
    QCOMPARE(q.residualDf, n - 15);
    VERIFY_CLOSE(q.rss, rss, 1e-9);
    VERIFY_CLOSE(q.tss, tss, 1e-9);
    VERIFY_CLOSE(q.rSquared, r2, 1e-9);
    VERIFY_CLOSE(q.adjustedRSquared, adj, 1e-9);
    VERIFY_CLOSE(q.residualSd, std::sqrt(rss / (n - 15)), 1e-9);
    QCOMPARE(q.centreRuns, p.centre);

    // Pure error is the spread among repeated centre runs, so it takes at least two. The
    // orthogonal plan with one and the D-optimal plan with none must report that they have no such
    // estimate.
    QCOMPARE(q.hasPureError, p.centre >= 2);
    if (p.centre >= 2) {
        double centreMean = 0;
        // The centre runs are the last p.centre entries, so the loop starts at n - p.centre.
        for (int u = n - p.centre; u < n; ++u)
            centreMean += run.response[u] / p.centre;
        double pe = 0;
        for (int u = n - p.centre; u < n; ++u)
            pe += (run.response[u] - centreMean) * (run.response[u] - centreMean);
        // The residual degrees of freedom split into pure error and lack of fit. For
        // uniformRotatable n = 31 leaves 16: 6 for pure error from 7 centre runs, and 10 for lack
        // of fit.
        const int peDf = p.centre - 1, lofDf = n - 15 - peDf;
        QCOMPARE(q.pureErrorDf, peDf);
        QCOMPARE(q.lackOfFitDf, lofDf);
        VERIFY_CLOSE(q.pureErrorSS, pe, 1e-9);
        VERIFY_CLOSE(q.lackOfFitSS, rss - pe, 1e-9);
        VERIFY_CLOSE(q.lackOfFitF, ((rss - pe) / lofDf) / (pe / peDf), 1e-9);
    }
}

void ResponseSurfaceTest::qualityUsesTheRunsOwnPredictions() {
    // The figures describe the predictions the run carries. Equal centre responses leave exactly
    // no pure error, so no F ratio.
    rsm::PlanRunData run;
    // This plan has seven centre runs, which gives the 6 pure-error degrees of freedom expected
    // below.
    run.coded = codedPlan(kPlans[2]);
    for (size_t u = 0; u < run.coded.size(); ++u) {
        // The first 24 responses cycle through 0 to 4 and the centre ones are all 3, while every
        // prediction is 2. No fit would give these predictions, so a function that refitted would
        // miss the expected RSS.
        run.response.push_back(u < 24 ? double(u % 5) : 3.0);
        run.predicted.push_back(2.0);
    }
    const rsm::FitQuality q = rsm::fitQuality(run);
    double rss = 0;
    for (double y : run.response)
        rss += (y - 2) * (y - 2);
    VERIFY_CLOSE(q.rss, rss, 1e-12);
    QVERIFY(q.hasPureError);
    QCOMPARE(q.pureErrorSS, 0.0);
    QCOMPARE(q.pureErrorDf, 6);
    // Zero pure error would be the divisor of the F ratio, so NaN marks it as undefined although
    // hasPureError stays true.
    QVERIFY(std::isnan(q.lackOfFitF));

    // A constant response: no total spread, R² undefined rather than a division by zero.
    for (double &y : run.response)
        y = 1;
    QVERIFY(std::isnan(rsm::fitQuality(run).rSquared));
}

void ResponseSurfaceTest::canonicalRecoversKnownQuadratic_data() {
    // List the eigenvalues in ascending order and all different: the test compares them by
    // position, and a repeated one would leave its eigenvectors undetermined.
    QTest::addColumn<Vec4>("lambda");
    QTest::addColumn<double>("reach"); // the stationary point's distance, times that of the base one
    QTest::addColumn<int>("nature");
    // The base stationary point lies about 1.35 from the centre, inside the arm of 2 that runOf
    // assumes. A reach of 3 moves it to about 4.06, outside.
    QTest::newRow("minimum") << Vec4{0.5, 1, 2, 4} << 1.0 << int(rsm::SurfaceNature::minimum);
    QTest::newRow("maximum") << Vec4{-3, -2, -1.5, -1} << 1.0 << int(rsm::SurfaceNature::maximum);
    QTest::newRow("saddle") << Vec4{-2, 1, 3, 5} << 1.0 << int(rsm::SurfaceNature::saddle);
    // An exactly zero eigenvalue makes a ridge even with the stationary point inside, unlike the
    // small ones in the next rows.
    QTest::newRow("ridge, zero eigenvalue") << Vec4{0, 1, 2, 4} << 1.0 << int(rsm::SurfaceNature::ridge);
    // A small eigenvalue is a ridge only where it carries the stationary point out of the region.
    QTest::newRow("flat below 1/20, inside")
        << Vec4{0.19, 1, 2, 4} << 1.0 << int(rsm::SurfaceNature::minimum);
    // The ratio to the largest eigenvalue decides: 0.19 / 4 = 0.0475 is below 1/20, while 0.21 / 4
    // = 0.0525 in the next row is above it and stays a minimum at the same distance.
    QTest::newRow("ridge, flat below 1/20, outside")
        << Vec4{0.19, 1, 2, 4} << 3.0 << int(rsm::SurfaceNature::ridge);
    QTest::newRow("minimum, flat above 1/20, outside")
        << Vec4{0.21, 1, 2, 4} << 3.0 << int(rsm::SurfaceNature::minimum);
    // Size is judged without the sign: 0.1 is a thirtieth of the 3 in -3, so it counts as small
    // and the reach alone separates this row from the next.
    QTest::newRow("saddle, small inside") << Vec4{-3, 0.1, 1, 2} << 1.0 << int(rsm::SurfaceNature::saddle);
    QTest::newRow("saddle ridge, outside") << Vec4{-3, 0.1, 1, 2} << 3.0 << int(rsm::SurfaceNature::ridge);
}

void ResponseSurfaceTest::canonicalRecoversKnownQuadratic() {
    QFETCH(Vec4, lambda);
    QFETCH(double, reach);
    QFETCH(int, nature);
    std::mt19937 rng(7);
    const Quadratic f =
        makeQuadratic(rng, lambda, Vec4{0.3 * reach, -0.7 * reach, 1.1 * reach, -0.2 * reach}, 2.5);
    const rsm::PlanRunData run = runOf(f.b);
    const rsm::CanonicalForm c = rsm::canonicalForm(run, {});

    QCOMPARE(c.freeCount, 4);
    QCOMPARE(int(c.nature), nature);
    for (int k = 0; k < 4; ++k) {
        VERIFY_CLOSE(c.eigenvalues[k], lambda[k], 1e-9);
        VERIFY_CLOSE(norm(c.eigenvectors[k]), 1.0, 1e-9);
        double d = 0;
        for (int i = 0; i < 4; ++i)
            d += c.eigenvectors[k][i] * f.q[i][k];
        // An eigenvector is fixed only up to its sign, so the absolute value of the dot product is
        // compared with 1.
        VERIFY_CLOSE(std::abs(d), 1.0, 1e-9);
    }
    // This holds for the zero eigenvalue too: the surface then has a whole line of stationary
    // points, and the one nearest the centre is expected.
    QVERIFY(c.stationaryExists);
    for (int i = 0; i < 4; ++i) {
        VERIFY_CLOSE(c.stationaryCoded[i], f.xs[i], 1e-9);
        // Dividing by the zero level brings each factor close to 1. The natural values themselves
        // go down to 1e-50, where an absolute tolerance would accept anything.
        VERIFY_CLOSE(c.stationaryNatural[i] / run.zero[i], 1 + f.xs[i] * run.interval[i] / run.zero[i], 1e-9);
        VERIFY_CLOSE(c.B[i][i], f.b[11 + i], 1e-15);
        VERIFY_CLOSE(c.linear[i], f.b[1 + i], 1e-15);
    }
    // B holds half of each product coefficient: b7 belongs to x1·x4 and b8 to x2·x3. The second
    // check reads the element below the diagonal, so both triangles have to be filled.
    VERIFY_CLOSE(c.B[0][3], f.b[7] / 2, 1e-15);
    VERIFY_CLOSE(c.B[2][1], f.b[8] / 2, 1e-15);
    VERIFY_CLOSE(c.stationaryPredicted, f.ys, 1e-9);
}

void ResponseSurfaceTest::risingRidgeHasNoStationaryPoint() {
    std::mt19937 rng(3);
    Quadratic f = makeQuadratic(rng, Vec4{0, 1, 2, 3}, Vec4{}, 0);
    // With zero curvature along this axis, nothing in B can balance the added slope. The surface
    // keeps falling in one direction and has no point with zero gradient.
    for (int i = 0; i < 4; ++i) // slope along the flat direction
        f.b[1 + i] += 0.5 * f.q[i][0];
    const rsm::CanonicalForm c = rsm::canonicalForm(runOf(f.b), {});
    QCOMPARE(int(c.nature), int(rsm::SurfaceNature::ridge));
    QVERIFY(!c.stationaryExists);
}

void ResponseSurfaceTest::heldFactorsConditionTheAnalysis() {
    // A ridge along x1 = x3: holding x1 leaves a bowl in x2..x4 whose stationary point is the
    // least-squares answer of the reduced model, and every held coordinate stays 0.
    rsm::TermVector b{};
    b[0] = 1;
    b[1] = -0.4, b[2] = 0.3, b[3] = 0.4, b[4] = -0.2;
    // The x1, x3 block of B is 1, -1, -1, 1 with eigenvalues 0 and 2. The zero one, along x1 = x3,
    // is what makes the full surface a ridge.
    b[11] = 1, b[13] = 1, b[6] = -2; // (x1 − x3)²
    b[12] = 2, b[14] = 0.5;
    const rsm::PlanRunData run = runOf(b);
    const rsm::CanonicalForm all = rsm::canonicalForm(run, {});
    QCOMPARE(int(all.nature), int(rsm::SurfaceNature::ridge));

    const rsm::HeldFactors held{true, false, false, false};
    const rsm::CanonicalForm c = rsm::canonicalForm(run, held);
    QCOMPARE(c.freeCount, 3);
    QCOMPARE(int(c.nature), int(rsm::SurfaceNature::minimum));
    QVERIFY(c.stationaryExists);
    QCOMPARE(c.stationaryCoded[0], 0.0);
    QCOMPARE(c.stationaryNatural[0], run.zero[0]);
    // With x1 at 0 no products are left, so each factor is solved alone as -b / (2·curvature):
    // 2·x2² + 0.3·x2 gives -0.3 / 4 = -0.075.
    VERIFY_CLOSE(c.stationaryCoded[1], -0.3 / 4, 1e-12);
    VERIFY_CLOSE(c.stationaryCoded[2], -0.4 / 2, 1e-12);
    VERIFY_CLOSE(c.stationaryCoded[3], 0.2 / 1, 1e-12);
    // The exact comparison is meant: a held factor must be left out of the eigenproblem, not
    // merely come out small.
    for (const Vec4 &v : c.eigenvectors)
        QCOMPARE(v[0], 0.0);

    const rsm::HeldFactors two{false, true, false, true};
    for (const rsm::PathPoint &p : rsm::ridgePath(run, two, rsm::pathRadii(2))) {
        QCOMPARE(p.coded[1], 0.0);
        QCOMPARE(p.coded[3], 0.0);
        QCOMPARE(p.natural[1], run.zero[1]);
        QCOMPARE(p.natural[3], run.zero[3]);
        VERIFY_CLOSE(norm(p.coded), p.radius, 1e-12);
    }
    // With all factors held a radius of 1 cannot be reached, so the point must stay at the centre
    // and predict b0, which is 1 here.
    const rsm::PathPoint none = rsm::ridgePoint(run, {true, true, true, true}, 1);
    QCOMPARE(none.coded, Vec4{});
    QCOMPARE(none.predicted, 1.0);
}

void ResponseSurfaceTest::pathStartsDownTheGradient() {
    std::mt19937 rng(11);
    for (const Vec4 &lambda : {Vec4{0.5, 1, 2, 4}, Vec4{-2, 1, 3, 5}, Vec4{0, 1, 2, 4}}) {
        const Quadratic f = makeQuadratic(rng, lambda, Vec4{0.3, -0.7, 1.1, -0.2}, 1);
        const rsm::PlanRunData run = runOf(f.b);
        const Vec4 g{f.b[1], f.b[2], f.b[3], f.b[4]}; // the gradient at the centre
        // On so small a sphere the linear term dominates and curvature turns the direction only by
        // an amount of the order of r, well within the 1e-5 allowed below.
        const double r = 1e-7;
        const rsm::PathPoint p = rsm::ridgePoint(run, {}, r);
        for (int i = 0; i < 4; ++i)
            VERIFY_CLOSE(p.coded[i] / r, -g[i] / norm(g), 1e-5);
        QVERIFY(p.predicted < f.b[0]);
        // Radius 0 must give the centre exactly, without dividing by a zero length.
        const rsm::PathPoint centre = rsm::ridgePoint(run, {}, 0);
        QCOMPARE(centre.coded, Vec4{});
        QCOMPARE(centre.predicted, f.b[0]);
    }
}

void ResponseSurfaceTest::pathIsTheLowestPointOfEachSphere_data() {
    QTest::addColumn<Vec4>("lambda");
    QTest::addColumn<rsm::HeldFactors>("held");
    QTest::newRow("minimum") << Vec4{0.5, 1, 2, 4} << rsm::HeldFactors{};
    QTest::newRow("saddle") << Vec4{-2, 1, 3, 5} << rsm::HeldFactors{};
    QTest::newRow("maximum") << Vec4{-3, -2, -1.5, -1} << rsm::HeldFactors{};
    QTest::newRow("ridge") << Vec4{0, 1, 2, 4} << rsm::HeldFactors{};
    QTest::newRow("saddle, x2 held") << Vec4{-2, 1, 3, 5} << rsm::HeldFactors{false, true, false, false};
}

void ResponseSurfaceTest::pathIsTheLowestPointOfEachSphere() {
    QFETCH(Vec4, lambda);
    QFETCH(rsm::HeldFactors, held);
    std::mt19937 rng(5);
    const Quadratic f = makeQuadratic(rng, lambda, Vec4{0.3, -0.7, 1.1, -0.2}, 1);
    const rsm::PlanRunData run = runOf(f.b);
    const std::vector<double> radii = rsm::pathRadii(2);
    const std::vector<rsm::PathPoint> path = rsm::ridgePath(run, held, radii);
    QCOMPARE(path.size(), radii.size());
    // Starting at -1 lets the first radius, 0, pass the strictly increasing check.
    double previousRadius = -1;
    for (const rsm::PathPoint &p : path) {
        QVERIFY(p.radius > previousRadius);
        previousRadius = p.radius;
        VERIFY_CLOSE(norm(p.coded), p.radius, 1e-12);
        VERIFY_CLOSE(p.predicted, rsm::predict(f.b, p.coded), 1e-15);
        for (int i = 0; i < 4; ++i) {
            VERIFY_CLOSE(p.natural[i], run.zero[i] + p.coded[i] * run.interval[i], 1e-15);
            if (held[i]) QCOMPARE(p.coded[i], 0.0);
        }
        if (p.radius > 0) {
            // Sampled points can only lie at or above the true minimum of the sphere, so the check
            // is one-sided: the path point must not exceed the best sample, with 1e-12 left for
            // rounding.
            const double sampled = sampledMinimum(rng, f.b, held, p.radius);
            QVERIFY2(
                p.predicted <= sampled + 1e-12,
                qPrintable(QStringLiteral("R %1: %2 above %3").arg(p.radius).arg(p.predicted).arg(sampled)));
        }
    }
}

void ResponseSurfaceTest::pathWithoutSlopeFollowsTheFlattestDirection() {
    // No slope at the centre: the lowest points of the spheres lie along the eigenvector of the
    // smallest eigenvalue (here a saddle's downward one).
    std::mt19937 rng(2);
    const Quadratic f = makeQuadratic(rng, Vec4{-1, 1, 2, 3}, Vec4{}, 0);
    const rsm::PlanRunData run = runOf(f.b);
    for (double r : {0.25, 1.0, 2.0}) {
        const rsm::PathPoint p = rsm::ridgePoint(run, {}, r);
        VERIFY_CLOSE(norm(p.coded), r, 1e-12);
        // Along the eigenvector of -1 the surface is -r², for example -4 at r = 2. Both directions
        // along it are equally low, so the value is checked and not the sign of the coordinates.
        VERIFY_CLOSE(p.predicted, -r * r, 1e-12);
    }
}

void ResponseSurfaceTest::pathRadii() {
    QCOMPARE(rsm::pathRadii(1), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    QCOMPARE(rsm::pathRadii(2), (std::vector<double>{0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2}));
    // The step is 0.25 and the arm itself closes the list: after 1.25 the next step, 1.5, would
    // pass √2, so √2 takes its place.
    QCOMPARE(rsm::pathRadii(std::sqrt(2.0)),
             (std::vector<double>{0, 0.25, 0.5, 0.75, 1, 1.25, std::sqrt(2.0)}));
}

void ResponseSurfaceTest::suggestion_data() {
    QTest::addColumn<Vec4>("lambda");
    QTest::addColumn<Vec4>("xs");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<rsm::HeldFactors>("held");
    QTest::addColumn<bool>("stationary");
    // The first point is about 1.2 from the centre, but each of its coordinates is below 1, and
    // the row with an arm of 1 expects it to count as inside. The second leaves that region
    // through x3 = 1.6 alone and returns with an arm of 2.
    const Vec4 near{0.3, -0.7, 0.9, -0.2}, far{0.3, -0.7, 1.6, -0.2};
    QTest::newRow("minimum inside") << Vec4{0.5, 1, 2, 4} << near << 1.0 << rsm::HeldFactors{} << true;
    QTest::newRow("minimum beyond the star arm")
        << Vec4{0.5, 1, 2, 4} << far << 1.0 << rsm::HeldFactors{} << false;
    QTest::newRow("minimum inside a longer arm")
        << Vec4{0.5, 1, 2, 4} << far << 2.0 << rsm::HeldFactors{} << true;
    QTest::newRow("saddle") << Vec4{-2, 1, 3, 5} << near << 2.0 << rsm::HeldFactors{} << false;
    QTest::newRow("ridge") << Vec4{0, 1, 2, 4} << near << 2.0 << rsm::HeldFactors{} << false;
    QTest::newRow("minimum, x3 held")
        << Vec4{0.5, 1, 2, 4} << near << 2.0 << rsm::HeldFactors{false, false, true, false} << true;
}

void ResponseSurfaceTest::suggestion() {
    QFETCH(Vec4, lambda);
    QFETCH(Vec4, xs);
    QFETCH(double, alpha);
    QFETCH(rsm::HeldFactors, held);
    QFETCH(bool, stationary);
    // A bowl along the axes keeps its stationary coordinates when a factor is held; the other
    // surfaces are turned at random.
    std::mt19937 rng(9);
    Quadratic f = makeQuadratic(rng, lambda, xs, 0);
    // A positive first eigenvalue means all four are positive, since the rows list them in
    // ascending order. The rebuilt bowl has no products, so holding one factor does not move the
    // optimum of the others. From here f.q and f.ys no longer describe f.b.
    if (lambda[0] > 0) {
        f.b = {};
        for (int i = 0; i < 4; ++i) {
            f.b[11 + i] = lambda[i];
            f.b[1 + i] = -2 * lambda[i] * xs[i];
        }
    }
    const rsm::PlanRunData run = runOf(f.b, alpha);
    const rsm::Suggestion s = rsm::suggestZeroLevels(run, held);
    QCOMPARE(s.source == rsm::SuggestionSource::stationaryPoint, stationary);
    const rsm::PathPoint best = rsm::bestPathPoint(run, held);
    // The stationary point is expected when it is a minimum inside the region. In the other cases
    // the proposal falls back on the best point of the ridge path.
    const Vec4 expected = stationary ? rsm::canonicalForm(run, held).stationaryCoded : best.coded;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(s.coded[i], expected[i]);
        if (held[i]) {
            QCOMPARE(s.coded[i], 0.0);
            QCOMPARE(s.natural[i], run.zero[i]);
        } else {
            VERIFY_CLOSE(s.natural[i], run.zero[i] + s.coded[i] * run.interval[i], 1e-15);
            if (stationary) VERIFY_CLOSE(s.coded[i], xs[i], 1e-12);
        }
    }
    // The best point of the path is its lowest inside the region, and the proposal is predicted
    // below the centre.
    for (const rsm::PathPoint &p : rsm::ridgePath(run, held, rsm::pathRadii(alpha)))
        if (p.radius > 0 && rsm::insideRegion(run, p.coded)) QVERIFY(best.predicted <= p.predicted);
    QVERIFY(s.predicted < s.reference);
    QCOMPARE(s.reference, f.b[0]); // no centre run measured: the fitted centre
}

// A bowl + 1000 on the rotatable plan: the plan's rounded constants leak the constant into
// b11..b14; the own fit recovers the bowl exactly.
void ResponseSurfaceTest::exactBowlOnTheRotatablePlan() {
    DoeState d;
    fillPlanColumns(d);
    d.plan = planSetup(PlanType::rotatable);
    buildDesignMatrix(d);
    const int n = d.plan.runCount.value();
    for (int u = 1; u <= n; ++u) {
        double y = 1000;
        for (int i = 1; i <= 4; ++i) {
            // The bowl's lowest point is at xi = 0.1·i with the value 1000, which are the
            // stationary point and prediction expected at the end.
            const double x = d.designMatrix[i][u].value() - 0.1 * i;
            y += i * x * x;
        }
        d.response[u] = y;
    }
    for (int i = 1; i <= 4; ++i) {
        d.kZero[i] = 1;
        d.kInterval[i] = 0.1;
    }
    Coefficients b;
    fitQuadratic(d.plan, d.designMatrix, d.sumXX, d.response, d.fit, b);
    const rsm::PlanRunData run = rsm::planRunData(d, b, rsm::ResponseKind::dataFile);
    // Confirms that the displayed coefficients really depart from the refit, so the exact results
    // below can only come from the run's own fit.
    QVERIFY(rsm::displayedDeparture(run) > 1e-3);
    const rsm::FitQuality q = rsm::fitQuality(run);
    VERIFY_CLOSE(q.rSquared, 1.0, 1e-12);
    // RSS is measured against TSS because rounding errors scale with the responses, which sit near
    // 1000, and an absolute bound would depend on that constant.
    QVERIFY(q.rss <= 1e-18 * q.tss);
    QCOMPARE(q.pureErrorSS, 0.0); // two equal centre runs
    const rsm::CanonicalForm c = rsm::canonicalForm(run, {});
    QCOMPARE(int(c.nature), int(rsm::SurfaceNature::minimum));
    for (int i = 0; i < 4; ++i)
        VERIFY_CLOSE(c.stationaryCoded[i], 0.1 * (i + 1), 1e-9);
    VERIFY_CLOSE(c.stationaryPredicted, 1000.0, 1e-12);
}

void ResponseSurfaceTest::fDistribution() {
    // With 2 numerator degrees of freedom P(F > f) = (1 + 2f/d2)^(−d2/2).
    for (double f : {0.1, 1.0, 4.1028, 25.0})
        for (int d2 : {3, 6, 10})
            VERIFY_CLOSE(rsm::fUpperTail(f, 2, d2), std::pow(1 + 2 * f / d2, -d2 / 2.0), 1e-10);
    // Tabulated 5 % points: F(10; 6) = 4,06, F(1; 1) = 161,45.
    QVERIFY(std::abs(rsm::fUpperTail(4.06, 10, 6) - 0.05) < 5e-4);
    // Few degrees of freedom give a very long tail, so this covers large arguments where the row
    // above covers moderate ones. At 0 the whole distribution lies above, hence exactly 1.
    QVERIFY(std::abs(rsm::fUpperTail(161.45, 1, 1) - 0.05) < 1e-4);
    QCOMPARE(rsm::fUpperTail(0, 3, 4), 1.0);
}

void ResponseSurfaceTest::regionIsThePlansOwn() {
    rsm::PlanRunData run;
    run.starArm = 2;
    const Vec4 corner{1.5, 1.5, 1.5, 0}; // radius 2,6, every coordinate within 2
    run.plan = PlanType::boxDOptimal;
    QVERIFY(rsm::insideRegion(run, corner));
    run.plan = PlanType::rotatable;
    QVERIFY(!rsm::insideRegion(run, corner));
    // A star point lies exactly on the boundary and has to count as inside.
    QVERIFY(rsm::insideRegion(run, Vec4{2, 0, 0, 0}));
    run.plan = PlanType::uniformRotatable;
    // The length of this point is √4.5, about 2.12, so it is outside the sphere of radius 2
    // although each coordinate is within the arm.
    QVERIFY(!rsm::insideRegion(run, Vec4{1.5, 1.5, 0, 0}));
}

void ResponseSurfaceTest::zeroOfTheDeviation_data() {
    // D = d0 + slope·x2 + curve·x2², measured D0 at the centre; the zero along −sign(D0)·∇D.
    QTest::addColumn<double>("d0");
    QTest::addColumn<double>("slope");
    QTest::addColumn<double>("curve");
    QTest::addColumn<double>("x2");
    // 2 + 4·x2 vanishes at -0.5. The search goes down the gradient for a positive deviation and up
    // it for a negative one, so the next row mirrors the sign.
    QTest::newRow("linear") << 2.0 << 4.0 << 0.0 << -0.5;
    QTest::newRow("negative") << -2.0 << 4.0 << 0.0 << 0.5;
    // x2² + 4·x2 + 2 has the roots -2 ± √2. The one met first from the centre is about -0.59, not
    // -3.41.
    QTest::newRow("curved: the nearer root") << 2.0 << 4.0 << 1.0 << -(2 - std::sqrt(2.0));
    // The zero would be at x2 = -10, but the step stops at the square root of the number of free
    // factors, three here because x4 is held.
    QTest::newRow("beyond the limit: stop at √k") << 10.0 << 1.0 << 0.0 << -std::sqrt(3.0);
    // 2·x2² + 2·x2 + 3 stays positive, so the expected point is its lowest, x2 = -0.5, where the
    // deviation is 2.5 instead of 3.
    QTest::newRow("no root: the lowest |D|") << 3.0 << 2.0 << 2.0 << -0.5;
}

void ResponseSurfaceTest::zeroOfTheDeviation() {
    QFETCH(double, d0);
    QFETCH(double, slope);
    QFETCH(double, curve);
    QFETCH(double, x2);
    rsm::PlanRunData run = runOf({}, 1);
    run.kind = rsm::ResponseKind::planckLike;
    run.deviation = {d0};
    run.bDeviation[0] = d0 + 0.5; // the fit is off at the centre: the measured centre counts
    run.bDeviation[2] = slope;
    run.bDeviation[12] = curve;
    run.centreMeasured = true;
    run.centreDeviation = d0;
    run.centreCriterion = std::abs(d0);
    const rsm::Suggestion s = rsm::suggestZeroLevels(run, {false, false, false, true});
    QCOMPARE(int(s.source), int(rsm::SuggestionSource::deviationZero));
    VERIFY_CLOSE(s.coded[1], x2, 1e-12);
    QCOMPARE(s.coded[3], 0.0);
    QCOMPARE(s.natural[3], run.zero[3]);
    // The expected deviation starts from the measured d0, not from bDeviation[0], so a proposal
    // that used the fitted constant would be off by 0.5.
    const double d = d0 + slope * x2 + curve * x2 * x2;
    VERIFY_CLOSE(s.predicted, std::abs(d), 1e-12);
    QCOMPARE(s.reference, std::abs(d0));
    QVERIFY(s.predicted < s.reference);

    // No slope: nothing better than the centre.
    run.bDeviation[2] = 0;
    // Without a gradient there is no direction to search in, so the source must be none even in
    // the rows that still have curvature.
    QCOMPARE(int(rsm::suggestZeroLevels(run, {}).source), int(rsm::SuggestionSource::none));
}

void ResponseSurfaceTest::nothingToLearn() {
    rsm::PlanRunData run;
    run.coded = codedPlan(kPlans[3]);
    run.response.assign(run.coded.size(), 7.0);
    run.interval = {1, 1, 1, 1};
    QVERIFY(!rsm::carriesInformation(run));
    // One response that differs from the rest is enough to carry information.
    run.response[3] = 7.5;
    QVERIFY(rsm::carriesInformation(run));
    // Zero intervals mean that the factors were never varied, so differing responses say nothing
    // about them and no new levels may be proposed.
    run.interval = {};
    QVERIFY(!rsm::carriesInformation(run));
    QCOMPARE(int(rsm::suggestZeroLevels(run, {}).source), int(rsm::SuggestionSource::none));
}

void ResponseSurfaceTest::narrowedIntervals_data() {
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("narrowed");
    // The step is a fraction of the current interval: the result is percent · 2 · step, here 1 ·
    // 0.6. It is raised to 0.01 if smaller, then held to the old percent: 0.1 · 0.02 = 0.002
    // becomes 0.01, while 0.005 stays 0.005 because the interval may not grow.
    QTest::newRow("twice the step") << 1.0 << 0.3 << 0.6;
    QTest::newRow("a long step keeps it") << 10.0 << 1.5 << 10.0;
    QTest::newRow("never wider") << 1.0 << 0.8 << 1.0;
    QTest::newRow("not below 0,01 %") << 0.1 << 0.01 << 0.01;
    QTest::newRow("already below 0,01 %") << 0.005 << 0.1 << 0.005;
}

void ResponseSurfaceTest::narrowedIntervals() {
    QFETCH(double, percent);
    QFETCH(double, step);
    QFETCH(double, narrowed);
    VERIFY_CLOSE(rsm::narrowedInterval(percent, step), double(narrowed), 1e-15);
    // Rounding goes by significant digits, not decimals, so it works alike for 1e-11 and for a
    // negative number in the hundred millions.
    QCOMPARE(rsm::sevenDigits(4.81731969322229E-11), 4.81732e-11);
    QCOMPARE(rsm::sevenDigits(-123456789.0), -123456800.0);
}

// Runs the tests without creating an application object, which suffices because nothing here uses
// a window or an event loop.
QTEST_APPLESS_MAIN(ResponseSurfaceTest)
#include "test_response_surface.moc"
