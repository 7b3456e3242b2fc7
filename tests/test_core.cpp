// The window-free core, called as plain functions with no QApplication and no widget: the fast
// twins of the formulas against the checked ones, the fast-block mechanism, the Planck and
// Planck-like integrals, the peak height, the plan catalogue and the closed-form fit against an
// independent least-squares solution.
#include "core/fast_blocks.h"
#include "core/phys_const.h"
#include "core/plan_catalogue.h"
#include "core/planck.h"
#include "core/planck_like.h"
#include "core/point_formulas.h"
#include "core/quadratic_fit.h"
#include "plan_reference.h"
#include "throws.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr double h = 6.6262e-34, kB = 1.3807e-23, pi = 3.141592654, c = 3e8, sigmaSB = 5.67e-8;

PhysConst constants() {
    PhysConst k{};
    k.pi = pi;
    k.h = h;
    k.c = c;
    k.kB = kB;
    k.sigmaSB = sigmaSB;
    return k;
}

bool near(double a, double b, double relative = 1e-12) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// The design matrix, sums and fit of a plan type for the responses y, by the core's calls.
struct CoreFit {
    DoeState d;
    Coefficients b;
};
void fitByCore(PlanType type, const std::vector<double> &y, CoreFit &out) {
    fillPlanColumns(out.d);
    out.d.plan = planSetup(type);
    buildDesignMatrix(out.d);
    for (size_t u = 0; u < y.size(); ++u)
        out.d.response[int64_t(u + 1)] = y[u];
    fitQuadratic(out.d.plan, out.d.designMatrix, out.d.sumXX, out.d.response, out.d.fit, out.b);
}

struct PlanCase {
    PlanType type;
    int n, n0;
    double alpha, c;
};
PlanCase planCase(int type) {
    switch (PlanType(type)) {
    case PlanType::orthogonal:
        return {PlanType::orthogonal, 25, 1, std::sqrt(2.0), 0.8};
    case PlanType::rotatable:
        return {PlanType::rotatable, 26, 2, 2, 0};
    case PlanType::uniformRotatable:
        return {PlanType::uniformRotatable, 31, 7, 2, 0};
    case PlanType::boxDOptimal:
        break;
    }
    return {PlanType::boxDOptimal, 24, 0, 1, 0};
}

} // namespace

class CoreTest : public QObject {
    Q_OBJECT
  private slots:
    void noApplication();
    void forEachBlockTakesDoubtfulBlocksExactly();
    void blockValues_data();
    void blockValues();
    void planckBlockAgrees_data();
    void planckBlockAgrees();
    void planckBlockRefusesOverflowingHeights();
    void planckLikeIntegral_data();
    void planckLikeIntegral();
    void criteriaAheadAsOneByOne_data();
    void criteriaAheadAsOneByOne();
    void peakHeightFigures();
    void planSetups_data();
    void planSetups();
    void fitStartUpFigures();
    void fitAgreesWithLeastSquares_data();
    void fitAgreesWithLeastSquares();
};

void CoreTest::noApplication() {
    QVERIFY(QCoreApplication::instance() == nullptr);
}

// A block whose fast pass declines is taken point by point, in order, between the commits of the
// blocks around it; the last block is short.
void CoreTest::forEachBlockTakesDoubtfulBlocksExactly() {
    const int last = 3 * kBlockSize + 17;
    std::vector<int> committed, exact;
    std::vector<std::pair<int, int>> blocks;
    forEachBlock(
        1, last,
        [&](int start, int n) {
            blocks.push_back({start, n});
            return start != kBlockSize + 1;
        },
        [&](int start, int n) {
            for (int i = start; i < start + n; ++i)
                committed.push_back(i);
        },
        [&](int i) { exact.push_back(i); });
    QCOMPARE(blocks.size(), size_t(4));
    QCOMPARE(blocks.back(), std::make_pair(3 * kBlockSize + 1, 17));
    QCOMPARE(exact.size(), size_t(kBlockSize));
    QCOMPARE(exact.front(), kBlockSize + 1);
    QCOMPARE(exact.back(), 2 * kBlockSize);
    QCOMPARE(committed.size(), size_t(last - kBlockSize));
    QCOMPARE(committed[kBlockSize], 2 * kBlockSize + 1);
    // No points: nothing is asked.
    bool asked = false;
    forEachBlock(
        1, 0, [&](int, int) { return asked = true; }, [](int, int) {}, [&](int) { asked = true; });
    QVERIFY(!asked);
    // A sum that a non-finite term spoils is taken the checked way, which fails there.
    QVERIFY(throwsRuntimeError([] {
        sumOfPoints(
            10,
            [](int start, int n, double *out) {
                for (int j = 0; j < n; ++j)
                    out[j] = start + j == 7 ? HUGE_VAL : 1.0;
                return true;
            },
            [](int i) { return i == 7 ? Real(1e308) * Real(10) : Real(1); });
    }));
}

// The block formulas against the checked point formulas, point by point, to 1e-12 relative; and the
// blocks of in-range inputs really take the fast way.
void CoreTest::blockValues_data() {
    QTest::addColumn<int>("N");
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("Mv");
    QTest::addColumn<double>("speedMax");
    QTest::addColumn<double>("m0");
    QTest::addColumn<double>("msr");
    QTest::addColumn<double>("divisor");
    QTest::newRow("start-up") << 5000 << 5700.0 << 100e12 << 20000.0 << 1.67e-27 << 0.5 << 3.0;
    QTest::newRow("one point") << 1 << 5700.0 << 100e12 << 20000.0 << 1.67e-27 << 0.5 << 3.0;
    QTest::newRow("most points, cold") << 32767 << 300.0 << 100e12 << 3000.0 << 4.8e-26 << 0.2 << 5.0;
    QTest::newRow("hot, wide") << 300 << 20000.0 << 500e12 << 60000.0 << 3.3e-27 << 0.9 << 1.5;
}

void CoreTest::blockValues() {
    QFETCH(int, N);
    QFETCH(double, T);
    QFETCH(double, Mv);
    QFETCH(double, speedMax);
    QFETCH(double, m0);
    QFETCH(double, msr);
    QFETCH(double, divisor);
    const double vMax = 20 * Mv, mu = msr * vMax, a = m0 / 2 / kB / T;
    const float sigma = float(mu / divisor);
    const NormalConstants normal = normalConstants(sigma, pi);
    const double maxwellN = maxwellNorm(a, pi).value();
    double worst = 0;
    for (int first = 1; first <= N; first += kBlockSize) {
        const int n = std::min(kBlockSize, N - first + 1);
        double nu[kBlockSize], v[kBlockSize], w[kBlockSize], m[kBlockSize], g[kBlockSize], r[kBlockSize];
        pointValues(first, n, vMax, N, nu);
        pointValues(first, n, speedMax, N, v);
        QVERIFY(boltzmannWeights(nu, n, h, kB, T, w));
        QVERIFY(maxwellDensities(v, n, a, maxwellN, m));
        QVERIFY(normalDensities(nu, n, mu, normal, g));
        rayleighDensities(nu, n, pi, c, r);
        for (int j = 0; j < n; ++j) {
            const int i = first + j;
            const Real nuI = Real(i) * Real(vMax) / Real(N), vI = Real(i) * Real(speedMax) / Real(N);
            QCOMPARE(nu[j], nuI.value());
            QCOMPARE(v[j], vI.value());
            const double expected[] = {
                boltzmannWeight(nuI, h, kB, T).value(), maxwellDensity(vI, a, pi).value(),
                normalDensity(nuI, mu, sigma, pi).value(), rayleighDensity(nuI, pi, c).value()};
            const double got[] = {w[j], m[j], g[j], r[j]};
            for (int k = 0; k < 4; ++k) {
                QVERIFY2(expected[k] > 0, qPrintable(QStringLiteral("formula %1, point %2").arg(k).arg(i)));
                worst = std::max(worst, std::abs(got[k] - expected[k]) / expected[k]);
            }
        }
    }
    QVERIFY2(worst <= 1e-12, qPrintable(QStringLiteral("worst relative difference %1").arg(worst)));
}

// The Planck block against the checked point, point by point: the abscissas exactly, the drawn
// points to a unit in the last place of a float, the running integral to 1e-12.
void CoreTest::planckBlockAgrees_data() {
    QTest::addColumn<bool>("wavelength");
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<double>("T");
    QTest::addColumn<int>("iMax");
    for (bool wavelength : {false, true})
        for (bool minusOne : {false, true})
            for (double T : {5700.0, 300.0, 1e6})
                QTest::addRow("%s %s %g K", wavelength ? "wavelength" : "frequency",
                              minusOne ? "Planck" : "Wien", T)
                    << wavelength << minusOne << T << 5000;
}

void CoreTest::planckBlockAgrees() {
    QFETCH(bool, wavelength);
    QFETCH(bool, minusOne);
    QFETCH(double, T);
    QFETCH(int, iMax);
    const PhysConst k = constants();
    const double top = wavelength ? 0.5e-6 * 20 : 1e14 * 20, scale = top / 20, Mr = wavelength ? 1e13 : 1e-8;
    const PlanckCurve curve{h, kB, c, pi, T, Mr, scale, top, double(iMax), wavelength, minusOne};
    double previous = 0, esum = 0;
    Real checkedSum = 0;
    int fast = 0;
    for (int start = 1; start <= iMax; start += kBlockSize) {
        const int n = std::min(kBlockSize, iMax - start + 1);
        PlanckBlock block;
        const bool sound = planckBlock(curve, start, n, previous, esum, block);
        fast += sound;
        int drawn = 0;
        for (int j = 0; j < n; ++j) {
            const Real at = Real(start + j) * Real(top) / Real(iMax);
            const Real x = planckExponent(k.h, k.kB, k.c, Real(T), at, wavelength);
            Real density = 0;
            if (x <= Real(kMaxPlanckExponent)) {
                density = planckDensity(k, at, x, wavelength, minusOne);
                const Real y = density / Real(Mr);
                if (y <= Real(kMaxDrawnHeight) && sound) {
                    QVERIFY(drawn < block.drawn);
                    QCOMPARE(block.px[drawn], toSingle(at / Real(scale)));
                    QVERIFY(std::abs(block.py[drawn] - toSingle(y)) <=
                            2 * FLT_EPSILON * std::abs(block.py[drawn]));
                    ++drawn;
                }
            }
            if (sound) QCOMPARE(block.at[j], at.value());
            checkedSum = (at - Real(previous)) * density + checkedSum;
            previous = at.value();
        }
        if (sound) {
            QCOMPARE(block.drawn, drawn);
            QVERIFY(near(block.esum, checkedSum.value()));
        }
        esum = checkedSum.value();
    }
    QVERIFY2(fast >= (iMax / kBlockSize) / 2, qPrintable(QString::number(fast)));
}

// Heights beyond a double (Mr about 1E-320) fail the checked path at the first computed point, so
// the block must decline, drawn or not; a block of heights that only exceed the plot is sound.
void CoreTest::planckBlockRefusesOverflowingHeights() {
    for (bool wavelength : {false, true})
        for (bool minusOne : {false, true}) {
            const double top = wavelength ? 0.5e-6 * 20 : 1e14 * 20, scale = top / 20;
            PlanckBlock block;
            const double tiny = wavelength ? 1e-299 : 1e-320;
            const PlanckCurve overflowing{h, kB, c, pi, 5700, tiny, scale, top, 5000, wavelength, minusOne};
            QVERIFY(!planckBlock(overflowing, 1000, kBlockSize, 0, 0, block));
            const PlanckCurve high{h, kB, c, pi, 5700, tiny * 1e30, scale, top, 5000, wavelength, minusOne};
            QVERIFY(planckBlock(high, 1000, kBlockSize, 0, 0, block));
            QCOMPARE(block.drawn, 0);
        }
}

// The Planck-like integral, fast blocks and checked steps, against the sum written out in plain
// doubles; the criterion against sigma·k4^4; a failing step throws with the grid filled before it.
void CoreTest::planckLikeIntegral_data() {
    QTest::addColumn<bool>("minusOne");
    QTest::addColumn<double>("k2");
    QTest::addColumn<int>("iMax");
    QTest::newRow("Planck form") << true << 3.0 << 5000;
    QTest::newRow("Wien form") << false << 3.0 << 10001;
    QTest::newRow("k2 = 2.5, few steps") << true << 2.5 << 7;
}

void CoreTest::planckLikeIntegral() {
    QFETCH(bool, minusOne);
    QFETCH(double, k2);
    QFETCH(int, iMax);
    const PlanckLike curve{4.626e-50, k2, 4.8e-11, 5700, minusOne};
    const double vMax = 2e15;
    Grid grid;
    Real sigmaT4 = -1, Esum = -1;
    const Real criterion = integralCriterion(curve, sigmaSB, vMax, iMax, grid, sigmaT4, Esum);
    double sum = 0, previous = 0;
    for (int i = 1; i <= iMax; ++i) {
        const double v = i * vMax / iMax;
        QCOMPARE(grid[i].value(), v);
        const double e = std::pow(2.718, 4.8e-11 * v / 5700);
        sum = (v - previous) * (std::pow(v, k2) * 4.626e-50 / (minusOne ? e - 1 : e)) + sum;
        previous = v;
    }
    QVERIFY(near(Esum.value(), sum));
    QVERIFY(near(sigmaT4.value(), 5.67e-8 * 5700.0 * 5700 * 5700 * 5700));
    // Esum agrees to 1e-12; the difference from sigmaT4 loses up to three digits of that.
    QVERIFY(near(criterion.value(), std::abs(sum - sigmaT4.value()) * 100 / sigmaT4.value(), 1e-8));

    // k4 = 0: the first step divides by zero after its frequency is on the grid.
    Grid failed;
    QVERIFY(throwsRuntimeError([&] {
        integralCriterion(PlanckLike{1, 3, 1, 0, minusOne}, sigmaSB, vMax, iMax, failed, sigmaT4, Esum);
    }));
    QCOMPARE(failed[1].value(), vMax / iMax);
    QCOMPARE(failed[2].value(), 0.0);
}

// The criteria summed ahead side by side against integralCriterion called curve by curve, in the
// order of a plan run: the same response, sigmaT4, Esum and grid bit for bit after every call, and
// a failure at the same step with the same state left.
namespace {
struct CriterionRow {
    std::vector<PlanckLike> curves;
    double vMax, grid0;
    int iMax;
    int summedAhead; // of the distinct curves
};

// The 24 or 31 level combinations of a plan around k: ±1 intervals of 10 % (the core), ±arm (the
// star), the centre repeated; in one form.
std::vector<PlanckLike> planCurves(const double (&k)[4], bool minusOne, double arm, int centre) {
    std::vector<PlanckLike> curves;
    auto at = [&](const double(&x)[4]) {
        double level[4];
        for (int i = 0; i < 4; ++i)
            level[i] = x[i] * (10 * k[i] / 100) + k[i];
        curves.push_back({level[0], level[1], level[2], level[3], minusOne});
    };
    for (int u = 0; u < 16; ++u)
        at({u & 8 ? -1.0 : 1.0, u & 4 ? -1.0 : 1.0, u & 2 ? -1.0 : 1.0, u & 1 ? -1.0 : 1.0});
    for (int i = 0; i < 4; ++i)
        for (double s : {arm, -arm}) {
            double x[4] = {0, 0, 0, 0};
            x[i] = s;
            at(x);
        }
    for (int u = 0; u < centre; ++u)
        at({0, 0, 0, 0});
    return curves;
}

bool sameBits(Real a, Real b) {
    return std::bit_cast<uint64_t>(a.value()) == std::bit_cast<uint64_t>(b.value());
}
} // namespace

Q_DECLARE_METATYPE(CriterionRow)

void CoreTest::criteriaAheadAsOneByOne_data() {
    QTest::addColumn<CriterionRow>("row");
    const double startUp[4] = {4.626e-50, 3, 4.8e-11, 5700};
    QTest::newRow("uniform-rotatable plan, Planck form")
        << CriterionRow{planCurves(startUp, true, 2, 7), 2e15, 0, 10001, 25};
    QTest::newRow("orthogonal plan, Wien form, a part block")
        << CriterionRow{planCurves(startUp, false, 1, 1), 2e15, 0, 300, 25};
    QTest::newRow("grid point 0 not at 0")
        << CriterionRow{planCurves(startUp, true, 1, 1), 2e15, 3e10, 700, 25};
    // k3 a thousand times smaller: the first blocks' exponents are too small for Planck's form and
    // go the checked way, the rest fast.
    const double flat[4] = {4.626e-50, 3, 4.8e-14, 5700};
    QTest::newRow("doubtful first blocks") << CriterionRow{planCurves(flat, true, 2, 1), 2e15, 0, 10001, 25};
    // k1 about 1E251 brings the sum of the Wien form near the largest double: the run at −1
    // interval stays below it, the centre just, the others overflow half-way through a block.
    const double huge[4] = {1.15e251, 3, 4.8e-11, 5700};
    QTest::newRow("sums that overflow mid-integral")
        << CriterionRow{planCurves(huge, false, 1, 1), 2e15, 0, 10001, -1};
    QTest::newRow("values that overflow") << CriterionRow{
        {{1e270, 3, 4.8e-11, 5700, true}, {4.626e-50, 3, 4.8e-11, 5700, true}}, 2e15, 0, 10001, 1};
    QTest::newRow("k4 = 0 divides by zero at step 1, 1E80 overflows sigmaT4")
        << CriterionRow{{{1, 3, 1, 0, true}, {4.626e-50, 3, 4.8e-11, 1e80, false}}, 2e15, 0, 5000, 1};
    QTest::newRow("negative frequencies, k2 = 3 and 2.5") << CriterionRow{
        {{4.626e-50, 3, 4.8e-11, 5700, false}, {4.626e-50, 2.5, 4.8e-11, 5700, false}}, -2e15, 0, 600, 1};
    QTest::newRow("past the grid") << CriterionRow{planCurves(startUp, true, 1, 1), 2e15, 0, 10002, 0};
    QTest::newRow("no steps") << CriterionRow{planCurves(startUp, true, 1, 1), 2e15, 0, 0, 0};
}

void CoreTest::criteriaAheadAsOneByOne() {
    QFETCH(CriterionRow, row);
    Grid ahead, oneByOne;
    ahead.fill(Real(-7));
    ahead[0] = row.grid0;
    oneByOne = ahead;
    Real sigmaAhead = -1, esumAhead = -1, sigmaOne = -1, esumOne = -1;
    PlanckLikeCriteria criteria(row.curves, row.vMax, row.iMax, row.grid0);
    std::vector<PlanckLike> order = row.curves;
    order.push_back(row.curves.front()); // asked once more at the end, as the zero levels are
    order.push_back({1, 1, 1, 1, true}); // and one that was not summed ahead
    int failures = 0, summed = 0;
    bool failedNearTheTop = false; // a sum that overflowed after most of its steps
    for (size_t u = 0; u < order.size(); ++u) {
        const PlanckLike &c = order[u];
        summed += u < row.curves.size() && criteria.summedAhead(c) &&
                  std::find_if(row.curves.begin(), row.curves.begin() + u, [&](const PlanckLike &e) {
                      return e.k1 == c.k1 && e.k2 == c.k2 && e.k3 == c.k3 && e.k4 == c.k4;
                  }) == row.curves.begin() + u;
        Real aheadResult = -1, oneResult = -1;
        const bool aheadFailed = throwsRuntimeError([&] {
            aheadResult = criteria.criterion(c, sigmaSB, row.vMax, row.iMax, ahead, sigmaAhead, esumAhead);
        });
        const bool oneFailed = throwsRuntimeError([&] {
            oneResult = integralCriterion(c, sigmaSB, row.vMax, row.iMax, oneByOne, sigmaOne, esumOne);
        });
        const QByteArray at = QByteArray::number(qulonglong(u));
        QVERIFY2(aheadFailed == oneFailed, at);
        failures += oneFailed;
        failedNearTheTop |= oneFailed && esumOne.value() > 1e307;
        if (!oneFailed) QVERIFY2(sameBits(aheadResult, oneResult), at);
        QVERIFY2(sameBits(sigmaAhead, sigmaOne), at);
        QVERIFY2(sameBits(esumAhead, esumOne), at);
        for (int i = Grid::lower; i <= Grid::upper; ++i)
            QVERIFY2(sameBits(ahead[i], oneByOne[i]), at + " at point " + QByteArray::number(i));
    }
    if (row.summedAhead >= 0) QCOMPARE(summed, row.summedAhead);
    if (QByteArray(QTest::currentDataTag()).startsWith("sums that overflow")) {
        // The overflowing ones are left to the checked steps, which fail in the middle.
        QVERIFY(failures > 0 && summed > 0);
        QVERIFY(failedNearTheTop);
    }
}

// The start-up boxes: Hp about 10.4 without the -1, 11.0 with it.
void CoreTest::peakHeightFigures() {
    const PhysConst k = constants();
    for (bool minusOne : {false, true}) {
        const double nu = c * 5700 / 0.0051, x = h * nu / kB / 5700;
        const double expected =
            2 * pi * h * nu * nu * nu / (c * c) / (std::pow(2.718, x) - (minusOne ? 1 : 0)) / 1e-8;
        QVERIFY(near(peakHeight(k, 5700, 1e-8, minusOne).value(), expected));
        QVERIFY(std::abs(expected - (minusOne ? 11.0 : 10.4)) < 0.06);
    }
    QVERIFY(throwsRuntimeError([&] { peakHeight(k, 0, 1e-8, false); }));
    QVERIFY(throwsRuntimeError([&] { peakHeight(k, 5700, 0, false); }));
}

void CoreTest::planSetups_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("orthogonal") << int(PlanType::orthogonal);
    QTest::newRow("rotatable") << int(PlanType::rotatable);
    QTest::newRow("uniformRotatable") << int(PlanType::uniformRotatable);
    QTest::newRow("boxDOptimal") << int(PlanType::boxDOptimal);
}

// Counts, star arm and square shift of each plan, and its design matrix built from the description
// of the plan.
void CoreTest::planSetups() {
    QFETCH(int, type);
    const PlanCase pc = planCase(type);
    CoreFit fit;
    fitByCore(pc.type, std::vector<double>(pc.n, 1.0), fit);
    const PlanSetup &p = fit.d.plan;
    QCOMPARE(int(p.runCount.value()), pc.n);
    QCOMPARE(int(p.centreRuns.value()), pc.n0);
    QCOMPARE(int(p.coreRuns.value()), 16);
    QCOMPARE(int(p.starRuns.value()), 8);
    QCOMPARE(int(p.pairCount.value()), 6);
    QVERIFY(std::abs(p.starArm.value() - pc.alpha) < 1e-15);
    QVERIFY(std::abs(p.squareShift.value() - pc.c) < 1e-15);
    for (int u = 1; u <= pc.n; ++u) {
        const auto row = planref::modelRow(planref::codedRun(u, pc.alpha));
        for (int j = 1; j <= 14; ++j)
            QVERIFY(std::abs(fit.d.designMatrix[j][u].value() - (j >= 11 ? row[j] - pc.c : row[j])) < 1e-12);
    }
    QCOMPARE(fit.d.fit.sumY.value(), double(pc.n));
}

// The Box D-optimal plan with the responses 1..24, the figures worked out by hand.
void CoreTest::fitStartUpFigures() {
    std::vector<double> y(24);
    for (int u = 0; u < 24; ++u)
        y[u] = u + 1;
    CoreFit fit;
    fitByCore(PlanType::boxDOptimal, y, fit);
    QCOMPARE(fit.d.fit.sumY.value(), 300.0);
    QCOMPARE(fit.d.fit.sumSquareXY.value(), 708.0);
    const double expected[15] = {24.501, -3.611114, -1.83333, -0.944445, -0.5,     0,        0,       0,
                                 0,      0,         0,        -7.00236,  -5.00236, -3.00236, -1.00236};
    for (int j = 0; j <= 14; ++j)
        QVERIFY2(std::abs(fit.b[j].value() - expected[j]) < 1e-5, qPrintable(QString::number(j)));
    QCOMPARE(quadraticModel(fit.b, 0, 0, 0, 0).value(), fit.b[0].value());
}

void CoreTest::fitAgreesWithLeastSquares_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("tolerance");
    // Relative to the largest |response|: the constants of the closed forms carry three or four
    // digits (seen: about 1e-3 for the rotatable plans, 7e-5 for the D-optimal one).
    QTest::newRow("orthogonal") << int(PlanType::orthogonal) << 0.0;
    QTest::newRow("rotatable") << int(PlanType::rotatable) << 2e-3;
    QTest::newRow("uniformRotatable") << int(PlanType::uniformRotatable) << 2e-3;
    QTest::newRow("boxDOptimal") << int(PlanType::boxDOptimal) << 2e-4;
}

// Random responses, the closed form against least squares by the normal equations.
void CoreTest::fitAgreesWithLeastSquares() {
    QFETCH(int, type);
    QFETCH(double, tolerance);
    const PlanCase pc = planCase(type);
    std::vector<std::array<double, 15>> rows;
    for (int u = 1; u <= pc.n; ++u)
        rows.push_back(planref::modelRow(planref::codedRun(u, pc.alpha)));
    QRandomGenerator rng(20261222);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> y(pc.n);
        for (double &v : y)
            v = rng.bounded(200.0) - 100.0;
        CoreFit fit;
        fitByCore(pc.type, y, fit);
        const auto ols = planref::leastSquares(rows, y);
        double yMax = 0;
        for (double v : y)
            yMax = std::max(yMax, std::abs(v));
        for (int j = 0; j <= 14; ++j) {
            const double b = fit.b[j].value();
            const bool ok = pc.type == PlanType::orthogonal
                                ? std::abs(b - ols[j]) <= 1e-9 * std::max(std::abs(ols[j]), 1e-3 * yMax)
                                : std::abs(b - ols[j]) <= tolerance * yMax;
            QVERIFY2(ok, qPrintable(QString("trial %1: b%2 = %3, least squares %4")
                                        .arg(trial)
                                        .arg(j)
                                        .arg(b, 0, 'g', 17)
                                        .arg(ols[j], 0, 'g', 17)));
        }
    }
}

QTEST_APPLESS_MAIN(CoreTest)
#include "test_core.moc"
