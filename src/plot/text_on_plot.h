// Texts on a plot, written one way by every command: at a position in the plot's user
// coordinates (narrowed to float as every coordinate), and a number with one blank before it
// unless it is negative and one after it.
#pragma once

#include "core/numeric.h"

class PlotSurface;
class QString;

// Writes a text on a plot at (x, y).
void writeText(PlotSurface &plot, Real x, Real y, const QString &text);

// Writes a number on a plot at (x, y): a blank before it unless it is negative, one after it.
void writeNumber(PlotSurface &plot, Real x, Real y, Real number);
