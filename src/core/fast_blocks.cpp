/*
 * Computes one block of powers; n must not exceed kBlockSize, the length of the scratch array.
 */
#include "core/fast_blocks.h"

#include "core/vector_math.h"

bool powersOf(double lnBase, const double *E, double *out, int n) {
    double x[kBlockSize];
    bool bad = false;
    for (int j = 0; j < n; ++j) {
        x[j] = E[j] * lnBase;
        // Negated so that NaN counts as bad too.
        bad |= !(std::fabs(x[j]) <= kSafeExponent);
    }
    if (bad) return false;
    expArray(x, out, n);
    return true;
}
