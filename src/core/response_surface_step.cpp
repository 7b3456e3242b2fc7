// The step of a tuning cycle: where the next plan's centre goes and how wide it is.
#include "core/response_surface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rsm {

namespace {

int freeCount(const HeldFactors &held) {
    return int(std::count(held.begin(), held.end(), false));
}

double norm(const Vec4 &x) {
    double sum = 0;
    for (double xi : x)
        sum += xi * xi;
    return std::sqrt(sum);
}

// The criterion measured at the centre, or where nothing was measured there, the fitted one.
double centreReference(const PlanRunData &run) {
    return run.centreMeasured ? run.centreCriterion : predict(run.b, Vec4{});
}

// D of the Planck-like source along x = t·u from the centre, anchored at the measured centre:
// D0 + t·g + t²·q.
struct DeviationLine {
    Vec4 direction{};
    double d0 = 0, slope = 0, curvature = 0;
    double at(double t) const { return d0 + t * (slope + t * curvature); }
};

DeviationLine deviationLine(const PlanRunData &run, const HeldFactors &held) {
    DeviationLine line;
    line.d0 = run.centreMeasured ? run.centreDeviation : run.bDeviation[0];
    Vec4 g{};
    for (int i = 0; i < kFactors; ++i)
        g[i] = held[i] ? 0 : run.bDeviation[1 + i];
    const double length = norm(g);
    if (length == 0 || line.d0 == 0) return line;
    const double towardZero = line.d0 > 0 ? -1 : 1;
    for (int i = 0; i < kFactors; ++i)
        line.direction[i] = towardZero * g[i] / length;
    line.slope = towardZero * length; // g·u, of the opposite sign to D0
    // uᵀB_D·u: the model at t = 1 less its constant and its slope.
    line.curvature = predict(run.bDeviation, line.direction) - run.bDeviation[0] - line.slope;
    return line;
}

// The smallest t in (0, limit] where the line's D is 0, else the t of the smallest |D| there.
double zeroAlong(const DeviationLine &line, double limit) {
    const double a = line.curvature, b = line.slope, c = line.d0;
    double best = 0;
    auto consider = [&](double t) {
        if (t > 0 && t <= limit && std::abs(line.at(t)) < std::abs(line.at(best))) best = t;
    };
    if (a == 0) {
        if (b != 0) consider(-c / b);
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            // The stable pair of roots: q = −½(b + sign(b)·√disc), t = q/a and c/q.
            const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
            const double roots[2] = {q / a, q != 0 ? c / q : INFINITY};
            const double smallest =
                std::min(roots[0] > 0 ? roots[0] : INFINITY, roots[1] > 0 ? roots[1] : INFINITY);
            if (std::isfinite(smallest) && smallest <= limit) return smallest;
        }
        consider(-b / (2 * a));
    }
    consider(limit);
    return best;
}

Suggestion finish(const PlanRunData &run, const HeldFactors &held, Suggestion s) {
    for (int i = 0; i < kFactors; ++i)
        if (held[i]) s.coded[i] = 0;
    s.natural = toNatural(run, s.coded);
    for (int i = 0; i < kFactors; ++i)
        if (held[i]) s.natural[i] = run.zero[i]; // exactly, not zero + 0·interval
    s.outside = !insideRegion(run, s.coded);
    // Better than the centre by more than the rounding of the figures.
    const double margin = 1e-9 * std::max(std::abs(s.reference), std::abs(s.predicted));
    const bool informative = run.response.empty() || carriesInformation(run);
    if (!(s.predicted < s.reference - margin) || !informative) s.source = SuggestionSource::none;
    return s;
}

Suggestion deviationZero(const PlanRunData &run, const HeldFactors &held) {
    Suggestion s;
    s.reference = std::abs(run.centreMeasured ? run.centreDeviation : run.bDeviation[0]);
    s.predicted = s.reference;
    const DeviationLine line = deviationLine(run, held);
    const double t = zeroAlong(line, std::sqrt(double(freeCount(held))));
    if (t > 0) {
        s.source = SuggestionSource::deviationZero;
        for (int i = 0; i < kFactors; ++i)
            s.coded[i] = t * line.direction[i];
        s.predicted = std::abs(line.at(t));
    }
    return finish(run, held, s);
}

} // namespace

PathPoint bestPathPoint(const PlanRunData &run, const HeldFactors &held) {
    PathPoint best = ridgePoint(run, held, 0);
    for (const PathPoint &p : ridgePath(run, held, pathRadii(run.starArm)))
        if (p.radius > 0 && insideRegion(run, p.coded) && (best.radius == 0 || p.predicted < best.predicted))
            best = p;
    return best;
}

Suggestion suggestZeroLevels(const PlanRunData &run, const HeldFactors &held) {
    if (run.kind == ResponseKind::planckLike && !run.deviation.empty()) return deviationZero(run, held);
    Suggestion s;
    s.reference = centreReference(run);
    const CanonicalForm c = canonicalForm(run, held);
    if (c.freeCount == 0) {
        s.predicted = s.reference;
        return finish(run, held, s);
    }
    if (c.nature == SurfaceNature::minimum && c.stationaryInside) {
        s.source = SuggestionSource::stationaryPoint;
        s.coded = c.stationaryCoded;
        s.predicted = c.stationaryPredicted;
    } else {
        const PathPoint p = bestPathPoint(run, held);
        s.source = SuggestionSource::pathBest;
        s.coded = p.coded;
        s.predicted = p.predicted;
    }
    return finish(run, held, s);
}

double narrowedInterval(double percent, double step) {
    const double size = std::abs(percent);
    if (!(step < 1) || !std::isfinite(step)) return size;
    return std::max(std::min(size, 0.01), std::min(size, 2 * step * size));
}

double sevenDigits(double x) {
    if (x == 0 || !std::isfinite(x)) return x;
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific, 6).ptr;
    *end = 0;
    return std::strtod(text, nullptr);
}

} // namespace rsm
