#include "core/vector_math.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#if VORNIK_HAS_CLONES
// glibc's libmvec has SIMD versions of exp and log; declaring them lets the vectoriser call them
// (this file is built with -fno-math-errno).
extern "C" double exp(double) noexcept __attribute__((__simd__("notinbranch")));
extern "C" double log(double) noexcept __attribute__((__simd__("notinbranch")));
#endif

VORNIK_CLONES void expArray(const double *__restrict in, double *__restrict out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = std::exp(in[i]);
}

VORNIK_CLONES void logArray(const double *__restrict in, double *__restrict out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = std::log(in[i]);
}

namespace {
// The checks look at the bits of |x|, which order as the values do, a NaN above infinity. Both
// operands below 2^63, a difference with the top bit set says that the first was the smaller.
constexpr uint64_t kSignBit = uint64_t(1) << 63;

uint64_t magnitude(double x) {
    return std::bit_cast<uint64_t>(x) & ~kSignBit;
}
} // namespace

VORNIK_CLONES bool allPositive(const double *__restrict v, int n) {
    uint64_t bad = 0;
    for (int j = 0; j < n; ++j) {
        const uint64_t bits = std::bit_cast<uint64_t>(v[j]);
        bad |= bits | (bits - 1); // the sign of v, or 0 − 1
    }
    return !(bad & kSignBit);
}

VORNIK_CLONES bool allWithin(const double *__restrict x, double limit, int n) {
    const uint64_t top = magnitude(limit);
    uint64_t bad = 0;
    for (int j = 0; j < n; ++j)
        bad |= top - magnitude(x[j]);
    return !(bad & kSignBit);
}

VORNIK_CLONES bool allFrom(const double *__restrict x, double limit, int n) {
    const uint64_t bottom = magnitude(limit);
    uint64_t bad = 0;
    for (int j = 0; j < n; ++j)
        bad |= magnitude(x[j]) - bottom;
    return !(bad & kSignBit);
}

bool allFinite(const double *x, int n) {
    return allWithin(x, DBL_MAX, n);
}
