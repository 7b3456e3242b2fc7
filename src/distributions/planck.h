#pragma once

#include "app/numeric.h"

class Form1;

// Draws Planck's law (or Wien's form) against frequency or wavelength, integrates it, marks
// Wien's maximum and, with "Запись " ticked, appends the points to the output file.
void planckCommand(Form1 &f);

// The denominator of the Planck-type densities: numerator / (2.718^x - 1) in Planck's form,
// numerator / 2.718^x in Wien's. The base is 2.718, not e.
Real planckForm(Real numerator, Real x, bool minusOne);
