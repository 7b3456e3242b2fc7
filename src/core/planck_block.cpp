#include "core/planck.h"
#include "core/planck_like.h"

#include "core/vector_math.h"

#include <cmath>

namespace {
// The points, their exponents, the powers of the base and the densities of a block, lane by lane.
// Every operation is done in every lane and the lanes that are not computed are chosen away after:
// the vectoriser takes no branches. `k` is a copy, so that the stores cannot change it; inlined,
// so that each clone of planckBlock vectorises it for its own processor.
template <bool wavelength>
[[gnu::always_inline]] inline void planckLanes(const PlanckCurve k, int start, int n, double *at, double *x,
                                               double *arg, double *density, double *y, double *px) {
    const double lnBase = kLnPlanckBase;
    for (int j = 0; j < n; ++j) {
        const double a = gridPoint(double(start + j), k.top, k.intervals);
        at[j] = a;
        x[j] = planckExponent(k.h, k.kB, k.c, k.T, a, wavelength);
        const double scaled = x[j] * lnBase;
        arg[j] = x[j] <= kMaxPlanckExponent ? scaled : 0.0;
    }
    double power[kBlockSize];
    expArray(arg, power, n);
    // Wien's form divides by the power itself: power - 0 is the power, exactly.
    const double one = double(k.minusOne);
    for (int j = 0; j < n; ++j) {
        const double numerator = planckNumerator(k.pi, k.h, k.c, at[j], wavelength);
        const double quotient = planckQuotient(numerator, power[j], one);
        density[j] = x[j] <= kMaxPlanckExponent ? quotient : 0.0;
        // The checked path divides by Mr for every computed point, drawn or not.
        y[j] = density[j] / k.Mr;
        px[j] = at[j] / k.scale;
    }
}
} // namespace

// Built with -O3 for the vectoriser and cloned for AVX2: the divisions of the lanes are most of a
// block's time, and wider vectors take four of them at once, each rounded as alone.
VORNIK_CLONES bool planckBlock(const PlanckCurve &p, int start, int n, double previousAt, double esum,
                               PlanckBlock &out) {
    // arg zeroed: GCC cannot prove that the lanes fill all that expArray reads.
    double arg[kBlockSize] = {}, x[kBlockSize], y[kBlockSize], px[kBlockSize];
    if (p.wavelength)
        planckLanes<true>(p, start, n, out.at, x, arg, out.density, y, px);
    else
        planckLanes<false>(p, start, n, out.at, x, arg, out.density, y, px);
    // The checks, the points drawn and the sum, step by step.
    bool sound = p.Mr != 0 && p.scale != 0;
    double e = esum;
    int drawn = 0;
    for (int j = 0; j < n; ++j) {
        const double a = out.at[j], density = out.density[j];
        const bool computed = x[j] <= kMaxPlanckExponent;
        if (computed)
            sound &= arg[j] >= -kSafeExponent &&
                     (!p.minusOne || std::abs(arg[j]) >= kSmallestMinusOneExponent) && std::isfinite(density);
        const bool shown = computed && y[j] <= kMaxDrawnHeight;
        out.px[drawn] = float(px[j]);
        out.py[drawn] = float(y[j]);
        sound &= std::isfinite(x[j]) && a != 0 && (!computed || std::isfinite(y[j])) &&
                 (!shown || (std::isfinite(out.px[drawn]) && std::isfinite(out.py[drawn])));
        drawn += shown;
        out.shown[j] = shown;
        e = rectangleStep(e, a - previousAt, density);
        previousAt = a;
    }
    out.drawn = drawn;
    out.esum = e;
    return sound && std::isfinite(e);
}

// The Planck-like steps of planckLikeBlock over arrays; the divisions four at a time where the
// processor has AVX2, each rounded as alone.
VORNIK_CLONES void planckLikeExponents(const double *__restrict v, double k3, double k4,
                                       double *__restrict out, int n) {
    for (int j = 0; j < n; ++j)
        out[j] = planckLikeExponent(k3, v[j], k4) * kLnPlanckBase;
}

VORNIK_CLONES void planckLikeValues(const double *__restrict power, double k1, const double *__restrict base,
                                    double one, double *__restrict out, int n) {
    for (int j = 0; j < n; ++j)
        out[j] = planckQuotient(planckLikeNumerator(k1, power[j]), base[j], one);
}
