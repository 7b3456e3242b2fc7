#include "core/planck.h"

#include "core/vector_math.h"

Real planckForm(Real numerator, Real x, bool minusOne) {
    const Real power = pow(kPlanckBase, x);
    return minusOne ? numerator / (power - Real(1)) : numerator / power;
}

Real peakHeight(const PhysConst &k, Real T, Real Mr, bool minusOne) {
    const Real peakFreq = wienPeakFrequency(k.c, T);
    const Real xp = planckExponent(k.h, k.kB, k.c, T, peakFreq, false);
    const Real Pp = planckDensity(k, peakFreq, xp, false, minusOne);
    return Pp / Mr;
}

bool planckBlock(const PlanckCurve &p, int start, int n, double previousAt, double esum, PlanckBlock &out) {
    // arg zeroed: GCC cannot prove that the loop below fills all that expArray reads.
    double arg[kBlockSize] = {}, power[kBlockSize], x[kBlockSize];
    for (int j = 0; j < n; ++j) {
        const double a = double(start + j) * p.top / p.intervals;
        out.at[j] = a;
        x[j] = planckExponent(p.h, p.kB, p.c, p.T, a, p.wavelength);
        arg[j] = x[j] <= kMaxPlanckExponent ? x[j] * kLnPlanckBase : 0.0;
    }
    expArray(arg, power, n);
    bool sound = p.Mr != 0 && p.scale != 0;
    double e = esum;
    int drawn = 0;
    for (int j = 0; j < n; ++j) {
        const double a = out.at[j];
        double density = 0;
        const bool computed = x[j] <= kMaxPlanckExponent;
        if (computed) {
            density =
                planckNumerator(p.pi, p.h, p.c, a, p.wavelength) / (p.minusOne ? power[j] - 1 : power[j]);
            sound &= arg[j] >= -kSafeExponent &&
                     (!p.minusOne || std::abs(arg[j]) >= kSmallestMinusOneExponent) && std::isfinite(density);
        }
        // The checked path divides by Mr for every computed point, drawn or not.
        const double y = density / p.Mr, px = a / p.scale;
        const bool shown = computed && y <= kMaxDrawnHeight;
        out.px[drawn] = float(px);
        out.py[drawn] = float(y);
        sound &= std::isfinite(x[j]) && a != 0 && (!computed || std::isfinite(y)) &&
                 (!shown || (std::isfinite(out.px[drawn]) && std::isfinite(out.py[drawn])));
        drawn += shown;
        out.density[j] = density;
        out.shown[j] = shown;
        e = (a - previousAt) * density + e;
        previousAt = a;
    }
    out.drawn = drawn;
    out.esum = e;
    return sound && std::isfinite(e);
}
