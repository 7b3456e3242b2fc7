// The drawing pass of the distribution curves and the products, on the fast-block mechanism of
// core/fast_blocks.h: a block of point values in plain doubles, checked with its coordinates, then
// drawn at once; a doubtful block drawn point by point the checked way.
#pragma once

#include "core/fast_blocks.h"
#include "distributions/curve_scheme.h"
#include "plot/plot_surface.h"
#include "ui/main_window.h"

#include <cmath>

// Draws (x(i), value ÷ scale) on Picture1 for i = 1..N in order of rising i. `values(start, n,
// out)` fills a block (false when doubtful), `xAt(i)` is the abscissa of point i, given i as a
// double for the block or as a Real for the checked point, and `checkedValue(i)` is point i's value
// the checked way (it throws where the checked arithmetic fails).
template <typename Values, typename X, typename CheckedValue>
void drawPass(MainWindow &f, int N, Real scale, QRgb colour, Values values, X xAt,
              CheckedValue checkedValue) {
    const double divisor = scale.value();
    double block[kBlockSize];
    float px[kBlockSize], py[kBlockSize];
    forEachBlock(
        1, N,
        [&](int start, int n) {
            if (!values(start, n, block)) return false;
            double xs[kBlockSize];
            for (int j = 0; j < n; ++j)
                xs[j] = xAt(double(start + j));
            int bad = 0;
            for (int j = 0; j < n; ++j) {
                const float x = float(xs[j]), y = float(block[j] / divisor);
                px[j] = x;
                py[j] = y;
                // A non-finite value or a division by zero gives a non-finite y; a coordinate
                // beyond the float range becomes infinite in the narrowing.
                bad |= !(std::fabs(block[j]) <= kValueLimit) | !(std::fabs(x) <= kCoordinateLimit) |
                       !(std::fabs(y) <= kCoordinateLimit);
            }
            return !bad;
        },
        [&](int, int n) { f.Picture1->plotPoints(px, py, n, colour); },
        [&](int32_t i) {
            const Real value = checkedValue(i);
            plotCurvePoint(f, xAt(Real(i)), value / scale, colour);
        });
}
