/*
 * Implements the error raising, locale-independent parsing, power and root behind the checked
 * arithmetic.
 */
#include "core/numeric.h"

#include <locale.h>

#include <cstdlib>

void raiseRuntimeError(const char *what) {
    throw RuntimeError(what);
}

double strtodC(const char *text) {
    // Created on first use and kept for later calls.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, cLocale);
}

Real pow(Real base, Real exponent) {
    const double b = base.value();
    const double e = exponent.value();
    // Otherwise std::pow would return infinity, reported as an overflow.
    if (b == 0.0 && e < 0.0) raiseRuntimeError("division by zero");
    return Real::checked(std::pow(b, e));
}

Real sqrt(Real x) {
    return Real::checked(std::sqrt(x.value()));
}
