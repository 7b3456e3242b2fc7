#include "core/vector_math.h"

#include <cmath>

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

VORNIK_CLONES void quotientArray(const double *__restrict a, double k, const double *__restrict b, double c,
                                 double *__restrict out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = a[i] * k / (b[i] - c);
}

VORNIK_CLONES void ratioArray(const double *__restrict a, double k, double d, double m,
                              double *__restrict out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = a[i] * k / d * m;
}
