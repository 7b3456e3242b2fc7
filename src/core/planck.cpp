/*
 * Evaluates a Planck or Wien quotient in checked arithmetic and, through it, the scaled density at
 * Wien's peak frequency.
 */
#include "core/planck.h"

#include "core/vector_math.h"

Real planckForm(Real numerator, Real x, bool minusOne) {
    const Real power = pow(kPlanckBase, x);
    return planckQuotient(numerator, power, Real(minusOne ? 1 : 0));
}

Real peakHeight(const PhysConst &k, Real T, Real Mr, bool minusOne) {
    const Real peakFreq = wienPeakFrequency(k.c, T);
    // Here and below, false selects the frequency form, to match peakFreq.
    const Real xp = planckExponent(k.h, k.kB, k.c, T, peakFreq, false);
    const Real Pp = planckDensity(k, peakFreq, xp, false, minusOne);
    return Pp / Mr;
}
