// Element-wise exp and log over arrays, vectorised through the C library's SIMD variants where
// the compiler and library have them; within a few units in the last place of std::exp/std::log.
// No checks: callers check the results of a block and redo a failing block step by step.
#pragma once

#include <cmath> // defines __GLIBC__, which the test below asks for

// A function built twice, for AVX2 and for any x86-64, the one the processor has chosen at load
// time: for the array loops, where wider vectors pay.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__GNUC__) && !defined(__clang__)
#define VORNIK_HAS_CLONES 1
#define VORNIK_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VORNIK_HAS_CLONES 0
#define VORNIK_CLONES
#endif

void expArray(const double *in, double *out, int n);
void logArray(const double *in, double *out, int n);

// Checks of a block, without a branch per value: all v > 0 (a NaN passes: its logarithm fails
// allWithin); every |x| ≤ limit (no NaN); every |x| ≥ limit (a NaN passes: allWithin refuses it);
// every x finite.
bool allPositive(const double *v, int n);
bool allWithin(const double *x, double limit, int n);
bool allFrom(const double *x, double limit, int n);
bool allFinite(const double *x, int n);
