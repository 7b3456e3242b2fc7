// The one fast-block mechanism of the hot loops. Points first..last are taken a block at a time:
// `fast(start, n)` computes the block in plain doubles (powers through the vectorised exp and log
// of vector_math.h) and returns false when any step of it could fail, or come out otherwise,
// under the checked formulas; `commit(start, n)` then hands the block on (drawing, sums, grids),
// while a doubtful block is taken point by point with `exact(i)`, the checked formula, which
// stops the command at exactly the step where the checked arithmetic fails. So the fast path
// changes nothing but the speed: the same points, in the same order, the same failure.
#pragma once

#include "core/numeric.h"

#include <algorithm>
#include <cmath>

// Points per block: the scratch arrays of a block live on the stack.
inline constexpr int kBlockSize = 256;

// |argument| of exp up to this bound: the power is finite and far from the subnormal range, in
// the vectorised exp and in the checked pow alike.
inline constexpr double kSafeExponent = 700;

// Below this |argument| 2.718^x − 1 loses too many digits to the subtraction to agree with the
// checked form, so such a step is taken the checked way.
inline constexpr double kSmallestMinusOneExponent = 1e-3;

// Values and sums of a fast block stay below this, coordinates below kCoordinateLimit: so close to
// an overflow, the few units in the last place by which exp and pow may differ could decide it.
inline constexpr double kValueLimit = 1e300;
inline constexpr float kCoordinateLimit = 3e38f;

// The fast twin of base^E: out = exp(E · lnBase), false when some E lies outside the safe range
// (NaN included; out is then undefined).
bool powersOf(double lnBase, const double *E, double *out, int n);

template <typename Fast, typename Commit, typename Exact>
void forEachBlock(int first, int last, Fast fast, Commit commit, Exact exact) {
    for (int start = first; start <= last; start += kBlockSize) {
        const int n = std::min(kBlockSize, last - start + 1);
        if (fast(start, n)) {
            commit(start, n);
        } else {
            for (int i = start; i < start + n; ++i)
                exact(i);
        }
    }
}

// The two folds of the distribution curves over points 1..N. `values(start, n, out)` fills a
// block and returns false when it is doubtful; `checked(i)` is the point's value by the checked
// formulas.

// Σ values, left to right from 0.
template <typename Values, typename Checked> Real sumOfPoints(int N, Values values, Checked checked) {
    double sum = 0, tentative = 0;
    double block[kBlockSize];
    forEachBlock(
        1, N,
        [&](int start, int n) {
            if (!values(start, n, block)) return false;
            tentative = sum;
            for (int j = 0; j < n; ++j)
                tentative = tentative + block[j];
            return std::fabs(tentative) <= kValueLimit; // an infinite or NaN term shows in the sum
        },
        [&](int, int) { sum = tentative; }, [&](int i) { sum = (Real(sum) + checked(i)).value(); });
    return Real(sum);
}

// The running maximum from 0, replaced only by a strictly greater value.
template <typename Values, typename Checked> Real maxOfPoints(int N, Values values, Checked checked) {
    double top = 0;
    double block[kBlockSize];
    forEachBlock(
        1, N,
        [&](int start, int n) {
            if (!values(start, n, block)) return false;
            int bad = 0;
            for (int j = 0; j < n; ++j)
                bad |= !(std::fabs(block[j]) <= kValueLimit);
            return !bad;
        },
        [&](int, int n) {
            for (int j = 0; j < n; ++j)
                if (block[j] > top) top = block[j];
        },
        [&](int i) {
            const Real r = checked(i);
            if (r > Real(top)) top = r.value();
        });
    return Real(top);
}
