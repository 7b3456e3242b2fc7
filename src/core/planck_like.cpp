#include "core/planck_like.h"

#include "core/vector_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

bool planckLikeBlock(const PlanckLike &c, double vMax, double intervals, int start, int n, double *v,
                     double *Y) {
    double logV[kBlockSize], powerArg[kBlockSize], baseArg[kBlockSize];
    double power[kBlockSize], base[kBlockSize];
    for (int j = 0; j < n; ++j) {
        v[j] = double(start + j) * vMax / intervals; // as the checked i × vMax / iMax
        baseArg[j] = c.k3 * v[j] / c.k4 * kLnPlanckBase;
    }
    logArray(v, logV, n);
    for (int j = 0; j < n; ++j)
        powerArg[j] = c.k2 * logV[j];
    expArray(powerArg, power, n);
    expArray(baseArg, base, n);
    bool sound = true;
    for (int j = 0; j < n; ++j) {
        const double denominator = c.minusOne ? base[j] - 1 : base[j];
        Y[j] = power[j] * c.k1 / denominator;
        sound &= v[j] > 0 && std::abs(powerArg[j]) <= kSafeExponent &&
                 std::abs(baseArg[j]) <= kSafeExponent &&
                 (!c.minusOne || std::abs(baseArg[j]) >= kSmallestMinusOneExponent) && std::isfinite(Y[j]);
    }
    return sound;
}

Real percentError(Real Esum, Real sigmaT4) {
    return Real(std::abs((Esum - sigmaT4).value())) * Real(100) / sigmaT4;
}

Real integralCriterion(const PlanckLike &c, Real sigmaSB, Real vMax, Int32 iMax, Grid &vGrid, Real &sigmaT4,
                       Real &Esum) {
    sigmaT4 = stefanBoltzmann(sigmaSB, Real(c.k4));
    Esum = 0;
    integratePlanckLike(c, vMax, iMax, toInt16(Real(iMax)), vGrid, Esum, [](int, Real, Real) {});
    return percentError(Esum, sigmaT4);
}

namespace {

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool sameCurve(const PlanckLike &a, const PlanckLike &b) {
    return sameBits(a.k1, b.k1) && sameBits(a.k2, b.k2) && sameBits(a.k3, b.k3) && sameBits(a.k4, b.k4) &&
           a.minusOne == b.minusOne;
}

// The place of `value` in `list`, appended when it is new.
template <typename T, typename Same> int placeOf(std::vector<T> &list, const T &value, Same same) {
    for (size_t i = 0; i < list.size(); ++i)
        if (same(list[i], value)) return int(i);
    list.push_back(value);
    return int(list.size()) - 1;
}

// The curves whose sums run side by side in the registers.
constexpr int kLanes = 8;

} // namespace

PlanckLikeCriteria::PlanckLikeCriteria(const std::vector<PlanckLike> &curves, Real vMax, Int32 iMax,
                                       Real grid0)
    : vMax_(vMax.value()), grid0_(grid0.value()), iMax_(iMax.value()) {
    // Fewer steps are few; more run past the grid and fail there.
    if (iMax_ < 1 || iMax_ > Grid::upper) return;
    std::vector<PlanckLike> distinct;
    for (const PlanckLike &c : curves)
        placeOf(distinct, c, sameCurve);
    const int count = int(distinct.size());

    // Each curve's power of v (by k2) and exponent (by k3, k4), computed once for all that share it.
    std::vector<double> k2s;
    std::vector<std::pair<double, double>> k34s;
    std::vector<int> powerOf(count), baseOf(count);
    for (int r = 0; r < count; ++r) {
        powerOf[r] = placeOf(k2s, distinct[r].k2, sameBits);
        baseOf[r] = placeOf(k34s, {distinct[r].k3, distinct[r].k4}, [](const auto &a, const auto &b) {
            return sameBits(a.first, b.first) && sameBits(a.second, b.second);
        });
    }
    const int powers = int(k2s.size()), bases = int(k34s.size());
    // Scratch filled before it is read, left uninitialised.
    const auto power = std::make_unique_for_overwrite<double[]>(size_t(powers) * kBlockSize);
    const auto base = std::make_unique_for_overwrite<double[]>(size_t(bases) * kBlockSize);
    std::vector<char> powerSound(powers), baseSound(bases), minusOneSound(bases);

    // Y of the curves summed fast in a block, one row each; the groups of lanes are filled up with
    // a row of zeros whose sums are dropped.
    const auto Y = std::make_unique_for_overwrite<double[]>(size_t(count) * kBlockSize);
    static constexpr double zeros[kBlockSize] = {};
    std::vector<double> esum(count + kLanes, 0.0);
    std::vector<char> alive(count, 1);
    std::vector<int> lanes;
    lanes.reserve(count + kLanes);

    const Real intervals = Real(iMax);
    double v[kBlockSize], logV[kBlockSize], dv[kBlockSize], arg[kBlockSize];
    double previous = grid0_;
    for (int start = 1; start <= iMax_; start += kBlockSize) {
        const int n = std::min(kBlockSize, iMax_ - start + 1);
        for (int j = 0; j < n; ++j)
            v[j] = double(start + j) * vMax_ / intervals.value(); // as planckLikeBlock
        const bool positive = allPositive(v, n);
        dv[0] = v[0] - previous;
        for (int j = 1; j < n; ++j)
            dv[j] = v[j] - v[j - 1];
        logArray(v, logV, n);
        for (int p = 0; p < powers; ++p) {
            for (int j = 0; j < n; ++j)
                arg[j] = k2s[p] * logV[j];
            powerSound[p] = positive && allWithin(arg, kSafeExponent, n);
            expArray(arg, &power[size_t(p) * kBlockSize], n);
        }
        for (int b = 0; b < bases; ++b) {
            const double k3 = k34s[b].first, k4 = k34s[b].second;
            ratioArray(v, k3, k4, kLnPlanckBase, arg, n); // k3·v/k4·ln 2.718, as planckLikeBlock
            baseSound[b] = allWithin(arg, kSafeExponent, n);
            minusOneSound[b] = allFrom(arg, kSmallestMinusOneExponent, n);
            expArray(arg, &base[size_t(b) * kBlockSize], n);
        }

        lanes.clear();
        for (int r = 0; r < count; ++r) {
            if (!alive[r]) continue;
            const PlanckLike &c = distinct[r];
            const int b = baseOf[r];
            bool fast = powerSound[powerOf[r]] && baseSound[b] && (!c.minusOne || minusOneSound[b]);
            if (fast) {
                double *y = &Y[lanes.size() * kBlockSize];
                // as planckLikeBlock: power·k1 / (base − 1) or / (base − 0), which is base
                quotientArray(&power[size_t(powerOf[r]) * kBlockSize], c.k1, &base[size_t(b) * kBlockSize],
                              c.minusOne ? 1.0 : 0.0, y, n);
                fast = allFinite(y, n);
            }
            if (fast) {
                lanes.push_back(r);
                continue;
            }
            // A doubtful block takes the checked steps; a curve that fails there is left to
            // integralCriterion, which fails at the same step.
            try {
                Real e = esum[r], before = previous;
                for (int j = 0; j < n; ++j) {
                    const Real vi = Real(start + j) * vMax / intervals;
                    e = (vi - before) * planckLikeDensity(c, vi) + e;
                    before = vi;
                }
                esum[r] = e.value();
            } catch (const RuntimeError &) {
                alive[r] = 0;
            }
        }

        // The fast curves' sums, each in the order of its steps, kLanes of them side by side; a sum
        // that is not finite had a step that overflowed.
        const size_t used = lanes.size();
        for (size_t l = used; l % kLanes; ++l)
            lanes.push_back(count + int(l - used)); // spare sums past the curves', over zeros
        for (size_t g = 0; g < lanes.size(); g += kLanes) {
            double s[kLanes];
            const double *row[kLanes];
            for (int k = 0; k < kLanes; ++k) {
                s[k] = esum[lanes[g + k]];
                row[k] = g + k < used ? &Y[(g + k) * kBlockSize] : zeros;
            }
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < kLanes; ++k)
                    s[k] = dv[j] * row[k][j] + s[k];
            for (int k = 0; k < kLanes && g + k < used; ++k) {
                const int r = lanes[g + k];
                esum[r] = s[k];
                if (!std::isfinite(s[k])) alive[r] = 0;
            }
        }
        previous = v[n - 1];
    }
    for (int r = 0; r < count; ++r)
        if (alive[r]) summed_.push_back({distinct[r], esum[r]});
}

const PlanckLikeCriteria::Summed *PlanckLikeCriteria::find(const PlanckLike &c, Real vMax, Int32 iMax,
                                                           Real grid0) const {
    if (!sameBits(vMax.value(), vMax_) || iMax.value() != iMax_ || !sameBits(grid0.value(), grid0_))
        return nullptr;
    for (const Summed &s : summed_)
        if (sameCurve(s.curve, c)) return &s;
    return nullptr;
}

Real PlanckLikeCriteria::criterion(const PlanckLike &c, Real sigmaSB, Real vMax, Int32 iMax, Grid &vGrid,
                                   Real &sigmaT4, Real &Esum) {
    const Summed *s = find(c, vMax, iMax, vGrid[0]);
    if (!s) return integralCriterion(c, sigmaSB, vMax, iMax, vGrid, sigmaT4, Esum);
    sigmaT4 = stefanBoltzmann(sigmaSB, Real(c.k4));
    if (!gridWritten_) {
        const Real intervals = Real(iMax);
        for (int i = 1; i <= iMax_; ++i)
            vGrid[i] = Real(i) * vMax / intervals;
        gridWritten_ = true;
    }
    Esum = s->esum;
    return percentError(Esum, sigmaT4);
}
