// Planck's law: the frequency and wavelength grids of the Planck-type curves and the denominator
// that the Planck command, the analog, the plan run and the products share.
#pragma once

#include "core/numeric.h"

// Frequencies, wavelengths or abscissas of a Planck-type curve, point 0 .. 10001.
using Grid = CheckedArray<Real, 0, 10001>;

// The denominator of the Planck-type densities: numerator / (2.718^x - 1) in Planck's form,
// numerator / 2.718^x in Wien's. The base is 2.718, not e.
Real planckForm(Real numerator, Real x, bool minusOne);
