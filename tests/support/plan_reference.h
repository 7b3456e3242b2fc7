// The plans and the least-squares fit written out independently of the program, for the tests of
// the closed-form fit at both levels (the core's plain calls and the window's plan run).
#pragma once

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace planref {

// The coded levels of run u, built here from the description of the plan: the 2^4 factorial
// with x1 slowest and every factor starting at +1, star runs +alpha then -alpha, then centres.
inline std::array<double, 4> codedRun(int u, double alpha) {
    std::array<double, 4> x{0, 0, 0, 0};
    if (u <= 16) {
        for (int i = 0; i < 4; ++i)
            x[i] = ((u - 1) >> (3 - i)) & 1 ? -1 : 1;
    } else if (u <= 24) {
        x[(u - 17) / 2] = (u % 2 == 1) ? alpha : -alpha;
    }
    return x;
}

// Model columns 0..14 of run u with plain squares.
inline std::array<double, 15> modelRow(const std::array<double, 4> &x) {
    std::array<double, 15> r{};
    r[0] = 1;
    for (int i = 0; i < 4; ++i)
        r[1 + i] = x[i];
    int j = 5;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            r[j++] = x[a] * x[b];
    for (int i = 0; i < 4; ++i)
        r[11 + i] = x[i] * x[i];
    return r;
}

// Least squares by the normal equations, Gaussian elimination with partial pivoting.
inline std::array<double, 15> leastSquares(const std::vector<std::array<double, 15>> &rows,
                                           const std::vector<double> &y) {
    long double m[15][16] = {};
    for (size_t u = 0; u < rows.size(); ++u)
        for (int i = 0; i < 15; ++i) {
            for (int j = 0; j < 15; ++j)
                m[i][j] += (long double)rows[u][i] * rows[u][j];
            m[i][15] += (long double)rows[u][i] * y[u];
        }
    for (int col = 0; col < 15; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 15; ++r)
            if (std::fabs((double)m[r][col]) > std::fabs((double)m[pivot][col])) pivot = r;
        for (int j = 0; j < 16; ++j)
            std::swap(m[col][j], m[pivot][j]);
        for (int r = 0; r < 15; ++r) {
            if (r == col) continue;
            const long double q = m[r][col] / m[col][col];
            for (int j = col; j < 16; ++j)
                m[r][j] -= q * m[col][j];
        }
    }
    std::array<double, 15> b{};
    for (int i = 0; i < 15; ++i)
        b[i] = double(m[i][15] / m[i][i]);
    return b;
}

} // namespace planref
