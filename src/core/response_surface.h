// Response-surface analysis of a plan run: how well the quadratic model fits, its canonical
// form and stationary point, and the ridge path of steepest descent from the centre. Plain
// data in, plain data out; no window and no state.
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
using Coefficients = std::array<double, kTerms>;
// Which factors stay at their zero level (coded 0).
using HeldFactors = std::array<bool, kFactors>;

// A plan run as the program computed it. b0..b14 multiply 1, x1..x4, x1x2, x1x3, x1x4, x2x3,
// x2x4, x3x4, x1²..x4² (plain squares).
struct PlanRunData {
    std::vector<Vec4> coded;       // x1..x4 of every run as the model saw them (star runs at ±α)
    std::vector<double> response;  // y of every run
    std::vector<double> predicted; // ŷ of every run, from b
    Coefficients b{};
    Vec4 zero{};        // zero levels of k1..k4
    Vec4 interval{};    // absolute intervals: k = zero + x·interval
    double starArm = 1; // α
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

// Where the suggested zero levels come from.
enum class SuggestionSource { stationaryPoint, pathAtRadiusOne };

struct Suggestion {
    SuggestionSource source = SuggestionSource::pathAtRadiusOne;
    Vec4 coded{};
    Vec4 natural{};
};

// The plan run as the program leaves it: the design matrix's x1..x4, the responses and the
// predictions of runs 1..N, b0..b14, the zero levels and absolute intervals, the star arm.
PlanRunData planRunData(const DoeState &d, const ::Coefficients &b);

double predict(const Coefficients &b, const Vec4 &x);
Vec4 toNatural(const PlanRunData &run, const Vec4 &coded);

FitQuality fitQuality(const PlanRunData &run);
CanonicalForm canonicalForm(const PlanRunData &run, const HeldFactors &held);

// The point of lowest ŷ on the sphere |x| = radius in the free factors.
PathPoint ridgePoint(const PlanRunData &run, const HeldFactors &held, double radius);
std::vector<PathPoint> ridgePath(const PlanRunData &run, const HeldFactors &held,
                                 const std::vector<double> &radii);
// 0, 0.25, 0.5, … up to the star arm, with the star arm itself as the last radius.
std::vector<double> pathRadii(double starArm);

// The stationary point when it is a minimum with every coded coordinate within the star arm,
// otherwise the ridge point at coded radius 1; held factors keep their zero level.
Suggestion suggestZeroLevels(const PlanRunData &run, const HeldFactors &held);

} // namespace rsm
