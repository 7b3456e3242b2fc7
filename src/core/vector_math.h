// Element-wise exp and log over arrays, vectorised through the C library's SIMD variants where
// the compiler and library have them; within a few units in the last place of std::exp/std::log.
// No checks: callers check the results of a block and redo a failing block step by step.
#pragma once

void expArray(const double *in, double *out, int n);
void logArray(const double *in, double *out, int n);
