// The drawing pass of the distribution curves and the products, on the fast-block mechanism of
// fast_blocks.h: a block of point values in plain doubles, checked with its coordinates, then
// handed on at once; a doubtful block handed on point by point the checked way.
#pragma once

#include "core/fast_blocks.h"
#include "core/numeric.h"
#include "core/point_sink.h"

#include <cmath>
#include <cstdint>

// The points (x(i), value ÷ scale) for i = 1..N in order of rising i, into the sink. `values(start,
// n, out)` fills a block (false when doubtful), `xAt(i)` is the abscissa of point i, given i as a
// double for the block or as a Real for the checked point, and `checkedValue(i)` is point i's value
// the checked way (it throws where the checked arithmetic fails, as does a coordinate beyond the
// 32-bit range).
template <typename Values, typename X, typename CheckedValue>
void curvePass(int N, Real scale, Values values, X xAt, CheckedValue checkedValue, PointSink &sink) {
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
        [&](int, int n) { sink.points(px, py, n); },
        [&](int32_t i) {
            const Real value = checkedValue(i);
            const Real y = value / scale;
            const float px = toSingle(xAt(Real(i)));
            sink.point(px, toSingle(y));
        });
}
