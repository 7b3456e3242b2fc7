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
#include <cstdint>
#include <vector>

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

// Point i of a grid of `count` intervals up to `top`: i × top ÷ count, the abscissa of every
// curve's point in both evaluations (R is Real or double).
template <typename R> R gridPoint(R i, R top, R count) {
    return i * top / count;
}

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
            double t = sum; // in a register: the captured one would go through memory each step
            for (int j = 0; j < n; ++j)
                t = t + block[j];
            tentative = t;
            return std::fabs(t) <= kValueLimit; // an infinite or NaN term shows in the sum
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
            // Four running maxima, then the largest of them: the block holds no NaN, and top never
            // falls below +0, so no -0 can take its place; the result is the sequential one.
            double lane[4] = {top, top, top, top};
            int j = 0;
            for (; j + 4 <= n; j += 4)
                for (int k = 0; k < 4; ++k)
                    lane[k] = block[j + k] > lane[k] ? block[j + k] : lane[k];
            for (; j < n; ++j)
                lane[0] = block[j] > lane[0] ? block[j] : lane[0];
            for (int k = 1; k < 4; ++k)
                lane[0] = lane[k] > lane[0] ? lane[k] : lane[0];
            top = lane[0];
        },
        [&](int i) {
            const Real r = checked(i);
            if (r > Real(top)) top = r.value();
        });
    return Real(top);
}

// The blocks of values(start, n, out) over points 1..N, kept the first time each is asked for, so
// that a later pass over the same points copies them instead of computing them again. values must
// depend on its block alone (as the passes' functions do, their constants set beforehand): a block
// asked again is then the very same doubles, and a doubtful one is doubtful again.
template <typename Values> class KeptBlocks {
  public:
    KeptBlocks(int N, Values values)
        : values_(std::move(values)), kept_(size_t(std::max(N, 0))),
          state_(size_t((std::max(N, 0) + kBlockSize - 1) / kBlockSize), kUnknown) {}
    // The function a pass takes: blocks start at 1 + a multiple of kBlockSize (forEachBlock).
    bool operator()(int start, int n, double *out) {
        const size_t b = size_t(start - 1) / kBlockSize;
        double *keep = kept_.data() + (start - 1);
        if (state_[b] == kFast) {
            std::copy(keep, keep + n, out);
            return true;
        }
        if (state_[b] == kDoubtful) return false;
        const bool fast = values_(start, n, out);
        state_[b] = fast ? kFast : kDoubtful;
        if (fast) std::copy(out, out + n, keep);
        return fast;
    }

  private:
    enum : uint8_t { kUnknown, kFast, kDoubtful };
    Values values_;
    std::vector<double> kept_;
    std::vector<uint8_t> state_;
};
