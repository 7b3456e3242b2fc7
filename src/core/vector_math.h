// Element-wise exp and log over arrays, vectorised through the C library's SIMD variants where
// the compiler and library have them; within a few units in the last place of std::exp/std::log.
// No checks: callers check the results of a block and redo a failing block step by step.
#pragma once

void expArray(const double *in, double *out, int n);
void logArray(const double *in, double *out, int n);

// Element-wise quotients, rounded as the scalar expressions are (wider vectors where the processor
// has them: the divisions are the cost): out = a·k / (b − c), and out = a·k / d · m.
void quotientArray(const double *a, double k, const double *b, double c, double *out, int n);
void ratioArray(const double *a, double k, double d, double m, double *out, int n);
