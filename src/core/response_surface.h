// Response-surface analysis of a plan run: its own least-squares fit of the quadratic model, how
// well it fits, the canonical form and stationary point, the ridge analysis from the centre, and
// the next zero levels of a tuning cycle. Plain data in, plain data out; no window and no state.
#pragma once

#include "core/doe_state.h"

#include <QString>

#include <array>
#include <vector>

namespace rsm {

inline constexpr int kFactors = 4;
inline constexpr int kTerms = 15; // b0..b14

using Vec4 = std::array<double, kFactors>;
using Mat4 = std::array<Vec4, kFactors>;
using TermVector = std::array<double, kTerms>; // one value per term of the model, b0..b14
// Which factors stay at their zero level (coded 0).
using HeldFactors = std::array<bool, kFactors>;

// Where the responses came from (doe_state.h): computed ones carry no experimental error; the
// Planck-like criterion |D| is never negative and has its minimum at the zero of D.
using ::ResponseKind;

// A plan run as the program computed it. b0..b14 multiply 1, x1..x4, x1x2, x1x3, x1x4, x2x3,
// x2x4, x3x4, x1²..x4² (plain squares).
struct PlanRunData {
    PlanType plan = PlanType::orthogonal;
    ResponseKind kind = ResponseKind::runNumber;
    std::vector<Vec4> coded;       // x1..x4 of every run as the model saw them (star runs at ±α)
    std::vector<double> response;  // y of every run
    bool fitted = false;           // the own fit below is filled in (fitPlanRun)
    std::vector<double> predicted; // ŷ of every run, from b
    std::vector<double> deviation; // D = (E − σT⁴)/σT⁴·100 of every run, Planck-like only
    TermVector b{};                // least squares of the responses
    TermVector bDeviation{};       // least squares of D
    TermVector displayed{};        // b0..b14 as the plan run shows them (its closed form)
    double curvatureTolerance = 0; // how far an eigenvalue of B is known: its standard error from
                                   // the scatter of measured responses, or their rounding
    Vec4 zero{};                   // zero levels of k1..k4
    Vec4 interval{};               // absolute intervals: k = zero + x·interval
    double starArm = 1;            // α
    // The criterion and D measured at the zero levels: the centre runs' mean, or for the
    // Planck-like source the zero-level integral of the run.
    bool centreMeasured = false;
    bool centreFromIntegral = false;
    double centreCriterion = 0;
    double centreDeviation = 0;
};

struct FitQuality {
    int runs = 0;
    int residualDf = 0;          // N − 15
    double rss = 0;              // Σ(y − ŷ)²
    double tss = 0;              // Σ(y − ȳ)²
    double rSquared = 0;         // 1 − RSS/TSS; NaN when TSS is 0
    double adjustedRSquared = 0; // with 15 terms; NaN without residual degrees of freedom
    double residualSd = 0;       // √(RSS / (N − 15)); NaN likewise
    // Repeated runs (the centre of the rotatable plans): pure error and lack of fit.
    bool hasPureError = false;
    int centreRuns = 0; // runs at the centre of the plan
    double pureErrorSS = 0;
    int pureErrorDf = 0;
    double lackOfFitSS = 0; // RSS − pure error
    int lackOfFitDf = 0;
    double lackOfFitF = 0; // (SSlof/dflof)/(SSpe/dfpe); NaN when the pure error is 0
    double lackOfFitP = 0; // P(F > lackOfFitF); NaN with it
    double critical5 = 0;  // the F ratio that 5 % of pure chance exceeds
};

enum class SurfaceNature { minimum, maximum, saddle, ridge, allHeld };

// "минимум", "максимум", "седловая точка", "гребень"; "все факторы фиксированы".
QString natureName(SurfaceNature nature);

// The model restricted to the free factors (held ones at coded 0):
// ŷ = b0 + xᵀb + xᵀBx, B symmetric with b11..b14 on the diagonal and half the cross terms off it.
struct CanonicalForm {
    Mat4 B{};      // of the whole model, whatever is held
    Vec4 linear{}; // b1..b4
    HeldFactors held{};
    int freeCount = 0;
    std::vector<double> eigenvalues; // of the free part, ascending
    std::vector<Vec4> eigenvectors;  // unit, held components 0, largest component positive
    SurfaceNature nature = SurfaceNature::allHeld;
    // x_s = −½B⁻¹b in the free factors. For a ridge with a zero eigenvalue, the stationary point
    // nearest the centre; none when b climbs along that eigenvector (a rising ridge).
    bool stationaryExists = false;
    bool stationaryInside = false; // within the plan's region
    Vec4 stationaryCoded{};
    Vec4 stationaryNatural{};
    double stationaryPredicted = 0;
};

struct PathPoint {
    double radius = 0; // coded distance from the centre
    Vec4 coded{};
    Vec4 natural{};
    double predicted = 0;
};

// Where the suggested zero levels come from; `none`: no point the model predicts better than
// the measured centre.
enum class SuggestionSource { stationaryPoint, pathBest, deviationZero, none };

struct Suggestion {
    SuggestionSource source = SuggestionSource::none;
    Vec4 coded{};
    Vec4 natural{};
    double predicted = 0; // the criterion the model predicts there
    double reference = 0; // the centre's criterion it is compared with
    bool outside = false; // beyond the plan's region
};

// The plan run as the program leaves it: the design matrix's x1..x4, the responses and the
// predictions of runs 1..N, b0..b14, the zero levels and absolute intervals, the star arm.
// The own fit, the deviations and the measured centre are filled in; `centreE` and `centreSigma`
// are the run's zero-level integral and σT⁴ (used for the Planck-like source).
PlanRunData planRunData(const DoeState &d, const Coefficients &b, ResponseKind kind = ResponseKind::runNumber,
                        double centreE = 0, double centreSigma = 0);
// The same in two steps: the tables and the measured centre (cheap, at the end of every run), and
// the own fit (least squares, for the analysis shown), once.
PlanRunData planRunTables(const DoeState &d, const Coefficients &b, ResponseKind kind, double centreE,
                          double centreSigma);
void fitPlanRun(PlanRunData &run);

// The full quadratic model fitted to y by least squares (a QR solve of the 15-column matrix).
TermVector leastSquares(const std::vector<Vec4> &coded, const std::vector<double> &y);
// The largest |displayed − own| against the largest |own| coefficient.
double displayedDeparture(const PlanRunData &run);
// False when all responses are equal or all intervals are 0: nothing to learn about the surface.
bool carriesInformation(const PlanRunData &run);
// Inside the plan's region: the sphere of radius α (rotatable plans), the cube |xi| ≤ α otherwise.
bool insideRegion(const PlanRunData &run, const Vec4 &x);
// P(F(d1, d2) > F), through the regularised incomplete beta function.
double fUpperTail(double F, int d1, int d2);

double predict(const TermVector &b, const Vec4 &x);
Vec4 toNatural(const PlanRunData &run, const Vec4 &coded);

FitQuality fitQuality(const PlanRunData &run);
CanonicalForm canonicalForm(const PlanRunData &run, const HeldFactors &held);

// The point of lowest ŷ on the sphere |x| = radius in the free factors.
PathPoint ridgePoint(const PlanRunData &run, const HeldFactors &held, double radius);
std::vector<PathPoint> ridgePath(const PlanRunData &run, const HeldFactors &held,
                                 const std::vector<double> &radii);
// 0, 0.25, 0.5, … up to the star arm, with the star arm itself as the last radius.
std::vector<double> pathRadii(double starArm);

// The lowest point of the ridge analysis within the region (radius above 0).
PathPoint bestPathPoint(const PlanRunData &run, const HeldFactors &held);

// The next zero levels. Planck-like: the zero of D nearest the centre along D's gradient, within
// |x| ≤ √k. Otherwise: the stationary point of a minimum inside the region, else the best path
// point. Either only where the model predicts a criterion below the measured centre's (else
// `none`); held factors keep their zero level.
Suggestion suggestZeroLevels(const PlanRunData &run, const HeldFactors &held);

// The interval in percent for the next plan: about twice the coded step times the old one when
// the step is shorter than 1, never wider than before and not below 0,01 %.
double narrowedInterval(double percent, double step);
// x to at most 7 significant digits (as a double), for the zero-level boxes.
double sevenDigits(double x);

} // namespace rsm
