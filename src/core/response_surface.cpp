#include "core/response_surface.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rsm {

namespace {

// A ridge: the flattest direction curves less than a twentieth of the steepest.
constexpr double kRidgeRatio = 1.0 / 20.0;
// Eigenvalues this small against the largest count as zero when B is inverted.
constexpr double kZeroEigen = 1e-9;

// The pair (i, j), i < j, of cross coefficient b5..b10.
constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

Mat4 quadraticPart(const TermVector &b) {
    Mat4 B{};
    for (int i = 0; i < kFactors; ++i)
        B[i][i] = b[11 + i];
    for (int p = 0; p < 6; ++p) {
        const auto [i, j] = kPairs[p];
        B[i][j] = B[j][i] = b[5 + p] / 2;
    }
    return B;
}

// The free part of the model: B and b over the factors that are not held.
struct FreePart {
    std::vector<int> index; // factor of each free coordinate
    Eigen::MatrixXd B;
    Eigen::VectorXd b;
    Eigen::VectorXd lambda;  // ascending
    Eigen::MatrixXd vectors; // columns
    Eigen::VectorXd c;       // b in the eigenvector basis
};

FreePart freePart(const PlanRunData &run, const HeldFactors &held) {
    FreePart f;
    for (int i = 0; i < kFactors; ++i)
        if (!held[i]) f.index.push_back(i);
    const int n = int(f.index.size());
    const Mat4 B = quadraticPart(run.b);
    f.B.resize(n, n);
    f.b.resize(n);
    for (int r = 0; r < n; ++r) {
        f.b(r) = run.b[1 + f.index[r]];
        for (int s = 0; s < n; ++s)
            f.B(r, s) = B[f.index[r]][f.index[s]];
    }
    if (n > 0) {
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(f.B);
        f.lambda = solver.eigenvalues();
        f.vectors = solver.eigenvectors();
        f.c = f.vectors.transpose() * f.b;
    }
    return f;
}

Vec4 expand(const FreePart &f, const Eigen::VectorXd &x) {
    Vec4 out{};
    for (int r = 0; r < int(f.index.size()); ++r)
        out[f.index[r]] = x(r);
    return out;
}

double largestMagnitude(const Eigen::VectorXd &v) {
    return v.size() == 0 ? 0.0 : v.cwiseAbs().maxCoeff();
}

// Signs decide, each eigenvalue known to the fit's precision. An eigenvalue within it is zero: a
// line of stationary points that leaves the region, a ridge. A merely small one (below a twentieth
// of the largest) makes a ridge only where it carries the stationary point out.
SurfaceNature natureOf(const Eigen::VectorXd &lambda, double tolerance, bool stationaryInside) {
    const double largest = largestMagnitude(lambda);
    bool zero = largest == 0, small = false, positive = false, negative = false;
    for (double l : lambda) {
        zero = zero || std::abs(l) <= tolerance;
        small = small || std::abs(l) < kRidgeRatio * largest;
        positive = positive || l > tolerance;
        negative = negative || l < -tolerance;
    }
    if (zero || (small && !stationaryInside)) return SurfaceNature::ridge;
    if (!negative) return SurfaceNature::minimum;
    if (!positive) return SurfaceNature::maximum;
    return SurfaceNature::saddle;
}

PathPoint pathPoint(const PlanRunData &run, double radius, const Vec4 &x) {
    return PathPoint{radius, x, toNatural(run, x), predict(run.b, x)};
}

// The minimiser of ŷ = xᵀb + xᵀBx on the sphere |x| = R (ridge analysis). On the sphere the
// Lagrange condition is (B − μI)x = −½b; the minimum takes the root with μ below the smallest
// eigenvalue λ₁, where B − μI is positive definite and |x(μ)| grows from 0 to ∞ as μ rises from
// −∞ to λ₁. In the eigenvector basis zᵢ = −½cᵢ/(λᵢ − μ), so |x(μ)| = R is one monotone equation
// in s = λ₁ − μ > 0, solved by bisection. If b has no component along λ₁'s eigenvectors, |x(μ)|
// stays bounded as μ → λ₁ (the "hard case"); beyond that bound the minimiser is x(λ₁) plus a
// step along the eigenvector of λ₁.
Eigen::VectorXd minimiseOnSphere(const FreePart &f, double radius) {
    const int n = int(f.index.size());
    Eigen::VectorXd z = Eigen::VectorXd::Zero(n);
    if (n == 0 || radius <= 0) return z;

    const double l1 = f.lambda(0);
    const double scale = std::max(largestMagnitude(f.lambda), 1e-300);
    const double cNorm = f.c.norm();
    std::vector<bool> lowest(n);
    double cLowest = 0;
    for (int i = 0; i < n; ++i) {
        lowest[i] = f.lambda(i) - l1 <= 1e-12 * scale;
        if (lowest[i]) cLowest += f.c(i) * f.c(i);
    }
    if (std::sqrt(cLowest) <= 1e-12 * cNorm || cNorm == 0) {
        double boundSq = 0;
        Eigen::VectorXd zBound = Eigen::VectorXd::Zero(n);
        for (int i = 0; i < n; ++i)
            if (!lowest[i]) {
                zBound(i) = -0.5 * f.c(i) / (f.lambda(i) - l1);
                boundSq += zBound(i) * zBound(i);
            }
        if (boundSq <= radius * radius) {
            const int first = int(std::find(lowest.begin(), lowest.end(), true) - lowest.begin());
            zBound(first) = std::sqrt(radius * radius - boundSq);
            return f.vectors * zBound;
        }
    }

    auto radiusAt = [&](double s) { // |x| for μ = λ₁ − s, decreasing in s
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double zi = -0.5 * f.c(i) / (f.lambda(i) - l1 + s);
            sum += zi * zi;
        }
        return std::sqrt(sum);
    };
    // |x(s)| ≤ ½|c|/s, so s = ½|c|/R lies at or beyond the root; halve toward it from there.
    double hi = 0.5 * cNorm / radius;
    double lo = hi;
    for (int k = 0; k < 4000 && radiusAt(lo) < radius; ++k)
        lo /= 2;
    for (int k = 0; k < 200 && hi - lo > 1e-17 * hi; ++k) {
        const double mid = 0.5 * (lo + hi);
        (radiusAt(mid) < radius ? hi : lo) = mid;
    }
    const double s = 0.5 * (lo + hi);
    for (int i = 0; i < n; ++i)
        z(i) = -0.5 * f.c(i) / (f.lambda(i) - l1 + s);
    // The bisection leaves |z| a hair off R; put the point on the sphere.
    if (z.norm() > 0) z *= radius / z.norm();
    return f.vectors * z;
}

} // namespace

QString natureName(SurfaceNature nature) {
    switch (nature) {
    case SurfaceNature::minimum:
        return QStringLiteral("минимум");
    case SurfaceNature::maximum:
        return QStringLiteral("максимум");
    case SurfaceNature::saddle:
        return QStringLiteral("седловая точка");
    case SurfaceNature::ridge:
        return QStringLiteral("гребень");
    case SurfaceNature::allHeld:
        break;
    }
    return QStringLiteral("все факторы фиксированы");
}

double predict(const TermVector &b, const Vec4 &x) {
    double y = b[0];
    for (int i = 0; i < kFactors; ++i)
        y += b[1 + i] * x[i] + b[11 + i] * x[i] * x[i];
    for (int p = 0; p < 6; ++p)
        y += b[5 + p] * x[kPairs[p][0]] * x[kPairs[p][1]];
    return y;
}

Vec4 toNatural(const PlanRunData &run, const Vec4 &coded) {
    Vec4 k{};
    for (int i = 0; i < kFactors; ++i)
        k[i] = run.zero[i] + coded[i] * run.interval[i];
    return k;
}

CanonicalForm canonicalForm(const PlanRunData &run, const HeldFactors &held) {
    CanonicalForm c;
    c.B = quadraticPart(run.b);
    for (int i = 0; i < kFactors; ++i)
        c.linear[i] = run.b[1 + i];
    c.held = held;
    const FreePart f = freePart(run, held);
    const int n = int(f.index.size());
    c.freeCount = n;
    if (n == 0) {
        c.stationaryExists = true;
        c.stationaryNatural = toNatural(run, c.stationaryCoded);
        c.stationaryPredicted = predict(run.b, c.stationaryCoded);
        return c;
    }
    for (int k = 0; k < n; ++k) {
        c.eigenvalues.push_back(f.lambda(k));
        Eigen::VectorXd v = f.vectors.col(k);
        Eigen::Index at = 0;
        v.cwiseAbs().maxCoeff(&at);
        if (v(at) < 0) v = -v;
        c.eigenvectors.push_back(expand(f, v));
    }

    // x_s = −½B⁻¹b through the eigenvectors; directions of (numerically) zero curvature are left
    // out, which gives the stationary point nearest the centre when there is a line of them.
    const double largest = largestMagnitude(f.lambda);
    Eigen::VectorXd z = Eigen::VectorXd::Zero(n);
    c.stationaryExists = true;
    for (int k = 0; k < n; ++k) {
        if (std::abs(f.lambda(k)) > kZeroEigen * largest) {
            z(k) = -0.5 * f.c(k) / f.lambda(k);
        } else if (std::abs(f.c(k)) > kZeroEigen * std::max(f.b.norm(), largest)) {
            c.stationaryExists = false;
        }
    }
    if (c.stationaryExists) {
        c.stationaryCoded = expand(f, f.vectors * z);
        c.stationaryNatural = toNatural(run, c.stationaryCoded);
        c.stationaryPredicted = predict(run.b, c.stationaryCoded);
    }
    c.stationaryInside = c.stationaryExists && insideRegion(run, c.stationaryCoded);

    c.nature = natureOf(f.lambda, std::max(run.curvatureTolerance, kZeroEigen * largest), c.stationaryInside);
    return c;
}

bool insideRegion(const PlanRunData &run, const Vec4 &x) {
    const double limit = run.starArm * (1 + 1e-12);
    if (run.plan == PlanType::rotatable || run.plan == PlanType::uniformRotatable) {
        double sum = 0;
        for (double xi : x)
            sum += xi * xi;
        return std::sqrt(sum) <= limit;
    }
    return std::all_of(x.begin(), x.end(), [&](double xi) { return std::abs(xi) <= limit; });
}

PathPoint ridgePoint(const PlanRunData &run, const HeldFactors &held, double radius) {
    const FreePart f = freePart(run, held);
    const double r = f.index.empty() ? 0.0 : radius;
    return pathPoint(run, r, expand(f, minimiseOnSphere(f, r)));
}

std::vector<PathPoint> ridgePath(const PlanRunData &run, const HeldFactors &held,
                                 const std::vector<double> &radii) {
    const FreePart f = freePart(run, held);
    std::vector<PathPoint> path;
    for (double radius : radii) {
        const double r = f.index.empty() ? 0.0 : radius;
        path.push_back(pathPoint(run, r, expand(f, minimiseOnSphere(f, r))));
    }
    return path;
}

std::vector<double> pathRadii(double starArm) {
    std::vector<double> radii;
    for (int k = 0; k * 0.25 < starArm - 1e-9; ++k)
        radii.push_back(k * 0.25);
    radii.push_back(starArm);
    return radii;
}

} // namespace rsm
