/*
 * Sets a plot's scale and then rules its grid with lines given in that scale's units, so setScale
 * must come first. The offset shifts only the y range.
 */
#include "plot/grids.h"

#include "plot/colours.h"
#include "plot/plot_surface.h"

void drawMainGrid(PlotSurface &p, Real offset) {
    const Real m = offset;
    const float top = toSingle(Real(24) - m);
    const float bottom = toSingle(Real(12) - m);
    p.setScale(0, top, 20, bottom);
    for (int x = 2; x <= 18; x += 2)
        p.drawLine(x, bottom, x, top, kGridGrey);
    const Int16 kHigh = toInt16(Real(24) - m);
    const Int16 kLow = toInt16(Real(12) - m);
    for (int k = kLow.value(); k <= kHigh.value(); ++k)
        p.drawLine(0, k, 20, k, kGridGrey);
    // Drawn after the grey lines so that it covers the one at y = 0. With an offset of 18, y runs
    // from -6 to 6.
    p.drawLine(0, 0, 20, 0, kAxisBlack);
}

void drawSmallGrid(PlotSurface &p, Real offset) {
    const Real s = offset;
    const float top = toSingle(Real(8) - s);
    const float bottom = toSingle(Real(2) - s);
    p.setScale(0, top, 4, bottom);
    p.drawLine(1, bottom, 1, top, kGridGrey);
    p.drawLine(3, bottom, 3, top, kGridGrey);
    p.drawLine(2, bottom, 2, top, kAxisBlack);
    const Int16 kHigh = toInt16(Real(8) - s);
    const Int16 kLow = toInt16(Real(2) - s);
    for (int k = kLow.value(); k <= kHigh.value(); ++k)
        p.drawLine(0, k, 4, k, kGridGrey);
    p.drawLine(0, 0, 4, 0, kAxisBlack);
}
