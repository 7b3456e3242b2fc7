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
        v[j] = gridPoint(double(start + j), vMax, intervals);
        baseArg[j] = planckLikeExponent(c.k3, v[j], c.k4) * kLnPlanckBase;
    }
    logArray(v, logV, n);
    for (int j = 0; j < n; ++j)
        powerArg[j] = c.k2 * logV[j];
    expArray(powerArg, power, n);
    expArray(baseArg, base, n);
    bool sound = true;
    for (int j = 0; j < n; ++j) {
        Y[j] = planckQuotient(planckLikeNumerator(c.k1, power[j]), base[j], c.minusOne ? 1.0 : 0.0);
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

// The sums of distinct curves over steps 1..iMax, block by block: the shared powers and exponents
// of a block first, then each curve's values (fast, or its checked steps in a doubtful block),
// then the fast curves' sums kLanes at a time.
class CriteriaSums {
  public:
    CriteriaSums(std::vector<PlanckLike> distinct, Real vMax, Int32 iMax, double grid0)
        : curves_(std::move(distinct)), count_(int(curves_.size())), vMax_(vMax), intervals_(Real(iMax)),
          iMax_(iMax.value()), previous_(grid0), powerOf_(count_), baseOf_(count_),
          Y_(std::make_unique_for_overwrite<double[]>(size_t(count_) * kBlockSize)),
          esum_(count_ + kLanes, 0.0), alive_(count_, 1) {
        // Each curve's power of v (by k2) and exponent (by k3, k4), computed once for all that share it.
        for (int r = 0; r < count_; ++r) {
            powerOf_[r] = placeOf(k2s_, curves_[r].k2, sameBits);
            baseOf_[r] = placeOf(k34s_, {curves_[r].k3, curves_[r].k4}, [](const auto &a, const auto &b) {
                return sameBits(a.first, b.first) && sameBits(a.second, b.second);
            });
        }
        // Scratch filled before it is read, left uninitialised.
        power_ = std::make_unique_for_overwrite<double[]>(k2s_.size() * kBlockSize);
        base_ = std::make_unique_for_overwrite<double[]>(k34s_.size() * kBlockSize);
        powerSound_.resize(k2s_.size());
        baseSound_.resize(k34s_.size());
        minusOneSound_.resize(k34s_.size());
        lanes_.reserve(count_ + kLanes);
    }

    // The curves whose sums could not fail, each with its sum.
    template <typename Keep> void run(Keep keep) {
        for (int start = 1; start <= iMax_; start += kBlockSize) {
            const int n = std::min(kBlockSize, iMax_ - start + 1);
            shared(start, n);
            lanes_.clear();
            for (int r = 0; r < count_; ++r)
                if (alive_[r] && !fastValues(r, n)) checkedSteps(r, start, n);
            sumLanes(n);
            previous_ = v_[n - 1];
        }
        for (int r = 0; r < count_; ++r)
            if (alive_[r]) keep(curves_[r], esum_[r]);
    }

  private:
    // The block's v, its widths, log v, the powers and the exponents' powers with their checks.
    void shared(int start, int n) {
        for (int j = 0; j < n; ++j)
            v_[j] = gridPoint(double(start + j), vMax_.value(), intervals_.value()); // as planckLikeBlock
        const bool positive = allPositive(v_, n);
        dv_[0] = v_[0] - previous_;
        for (int j = 1; j < n; ++j)
            dv_[j] = v_[j] - v_[j - 1];
        logArray(v_, logV_, n);
        for (size_t p = 0; p < k2s_.size(); ++p) {
            for (int j = 0; j < n; ++j)
                arg_[j] = k2s_[p] * logV_[j];
            powerSound_[p] = positive && allWithin(arg_, kSafeExponent, n);
            expArray(arg_, &power_[p * kBlockSize], n);
        }
        for (size_t b = 0; b < k34s_.size(); ++b) {
            planckLikeExponents(v_, k34s_[b].first, k34s_[b].second, arg_, n);
            baseSound_[b] = allWithin(arg_, kSafeExponent, n);
            minusOneSound_[b] = allFrom(arg_, kSmallestMinusOneExponent, n);
            expArray(arg_, &base_[b * kBlockSize], n);
        }
    }

    // Curve r's values of the block into the next free row of Y, as planckLikeBlock gives them;
    // false when the block is doubtful for it.
    bool fastValues(int r, int n) {
        const PlanckLike &c = curves_[r];
        const int p = powerOf_[r], b = baseOf_[r];
        if (!powerSound_[p] || !baseSound_[b] || (c.minusOne && !minusOneSound_[b])) return false;
        double *y = &Y_[lanes_.size() * kBlockSize];
        planckLikeValues(&power_[size_t(p) * kBlockSize], c.k1, &base_[size_t(b) * kBlockSize],
                         c.minusOne ? 1.0 : 0.0, y, n);
        if (!allFinite(y, n)) return false;
        lanes_.push_back(r);
        return true;
    }

    // A doubtful block takes the checked steps; a curve that fails there is left to
    // integralCriterion, which fails at the same step.
    void checkedSteps(int r, int start, int n) {
        try {
            Real e = esum_[r], before = previous_;
            for (int j = 0; j < n; ++j) {
                const Real vi = gridPoint(Real(start + j), vMax_, intervals_);
                e = rectangleStep(e, vi - before, planckLikeDensity(curves_[r], vi));
                before = vi;
            }
            esum_[r] = e.value();
        } catch (const RuntimeError &) {
            alive_[r] = 0;
        }
    }

    // The fast curves' sums, each in the order of its steps, kLanes of them side by side; a sum
    // that is not finite had a step that overflowed. The last group is filled up with spare sums
    // over a row of zeros, dropped after.
    void sumLanes(int n) {
        static constexpr double zeros[kBlockSize] = {};
        const size_t used = lanes_.size();
        for (size_t l = used; l % kLanes; ++l)
            lanes_.push_back(count_ + int(l - used));
        for (size_t g = 0; g < lanes_.size(); g += kLanes) {
            double s[kLanes];
            const double *row[kLanes];
            for (int k = 0; k < kLanes; ++k) {
                s[k] = esum_[lanes_[g + k]];
                row[k] = g + k < used ? &Y_[(g + k) * kBlockSize] : zeros;
            }
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < kLanes; ++k)
                    s[k] = rectangleStep(s[k], dv_[j], row[k][j]);
            for (int k = 0; k < kLanes && g + k < used; ++k) {
                const int r = lanes_[g + k];
                esum_[r] = s[k];
                if (!std::isfinite(s[k])) alive_[r] = 0;
            }
        }
    }

    const std::vector<PlanckLike> curves_;
    const int count_;
    const Real vMax_, intervals_;
    const int iMax_;
    double previous_;
    std::vector<double> k2s_;
    std::vector<std::pair<double, double>> k34s_;
    std::vector<int> powerOf_, baseOf_;
    std::unique_ptr<double[]> power_, base_;
    std::vector<char> powerSound_, baseSound_, minusOneSound_;
    // Y of the curves summed fast in a block, one row each, in the order of lanes_.
    std::unique_ptr<double[]> Y_;
    std::vector<double> esum_;
    std::vector<char> alive_;
    std::vector<int> lanes_;
    double v_[kBlockSize], logV_[kBlockSize], dv_[kBlockSize], arg_[kBlockSize];
};

} // namespace

PlanckLikeCriteria::PlanckLikeCriteria(const std::vector<PlanckLike> &curves, Real vMax, Int32 iMax,
                                       Real grid0)
    : vMax_(vMax.value()), grid0_(grid0.value()), iMax_(iMax.value()) {
    // Fewer steps are few; more run past the grid and fail there.
    if (iMax_ < 1 || iMax_ > Grid::upper) return;
    std::vector<PlanckLike> distinct;
    for (const PlanckLike &c : curves)
        placeOf(distinct, c, sameCurve);
    CriteriaSums(std::move(distinct), vMax, iMax, grid0_).run([&](const PlanckLike &c, double esum) {
        summed_.push_back({c, esum});
    });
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
            vGrid[i] = gridPoint(Real(i), vMax, intervals);
        gridWritten_ = true;
    }
    Esum = s->esum;
    return percentError(Esum, sigmaT4);
}
