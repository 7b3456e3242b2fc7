// Reading numbers from boxes and writing them as text, with the decimal separator of QLocale().
#pragma once

#include "core/numeric.h"

#include <QString>

// Optional blanks, an optional sign, digits with the locale's decimal separator, an optional
// exponent (E or e, optional sign, digits). Anything else, or a value that overflows, throws.
Real parseReal(const QString &text);
// As parseReal, then rounded half to even into the 16-bit or 32-bit range.
Int16 parseInt16(const QString &text);
Int32 parseInt32(const QString &text);

// At most 15 (formatReal) or 7 (formatReal32) significant digits in the shortest form; exponent
// form (4,626E-50; 1E+15) for magnitudes below 1E-4 and from 10^digits up. -0 is written "0".
QString formatReal(Real x);
QString formatReal32(float x);
// The same form with at most `digits` significant digits (the readout's 4, the analysis' 6).
QString formatDigits(double x, int digits);
QString formatInt(int64_t n);
template <typename I> QString formatInt(CheckedInt<I> n) {
    return formatInt(int64_t(n.value()));
}

// A number written on a plot: one blank before it unless it is negative, one blank after it.
QString plotNumber(Real x);
