// The coordinate systems and grids of both plots, drawn over what they already show.
#pragma once

#include "core/numeric.h"

class PlotSurface;

// Picture1: x 0..20, y from 12 - offset (bottom) to 24 - offset (top).
void drawMainGrid(PlotSurface &p, Real offset);
// Picture2: x 0..4, y from 2 - offset (bottom) to 8 - offset (top).
void drawSmallGrid(PlotSurface &p, Real offset);
