#include "core/planck_curve.h"

#include "core/fast_blocks.h"

#include <cmath>
#include <limits>

namespace {

// One run of the loop: the checked point, the fast block and the hand-on between them.
class PlanckLoop {
  public:
    PlanckLoop(const PlanckCurveInputs &in, Grid &grid, Grid &xGrid, Real &Esum, PlanckSink &sink)
        : in_(in), grid_(grid), xGrid_(xGrid), Esum_(Esum), sink_(sink),
          writeCounter_(in.writeCounter), curve_{in.k.h.value(),   in.k.kB.value(), in.k.c.value(),
                                                 in.k.pi.value(),  in.T.value(),    in.Mr.value(),
                                                 in.scale.value(), in.top.value(),  in.intervals.value(),
                                                 in.wavelength,    in.minusOne} {}

    void run() {
        forEachBlock(
            1, in_.iMax.value(), [&](int start, int n) { return fast(start, n); },
            [&](int start, int n) { commit(start, n); }, [&](int32_t i) { exactPoint(i); });
    }

  private:
    // The density of point i, checked: 0 above kMaxPlanckExponent.
    Real checkedDensity(Real at, Real x) const {
        return x <= Real(kMaxPlanckExponent) ? planckDensity(in_.k, at, x, in_.wavelength, in_.minusOne)
                                             : Real(0);
    }
    Real checkedAt(int32_t i) const { return gridPoint(Real(i), in_.top, in_.intervals); }
    Real checkedExponent(Real at) const {
        return planckExponent(in_.k.h, in_.k.kB, in_.k.c, in_.T, at, in_.wavelength);
    }

    // Point i as the formula reads; it stops the loop where a checked operation fails.
    void exactPoint(int32_t i) {
        const Real at = checkedAt(i);
        grid_[i] = at;
        const Real x = checkedExponent(at);
        xGrid_[i] = at;
        Real density = 0;
        if (x <= Real(kMaxPlanckExponent)) {
            density = planckDensity(in_.k, at, x, in_.wavelength, in_.minusOne);
            const Real y = density / in_.Mr;
            if (y <= Real(kMaxDrawnHeight)) sink_.point(toSingle(at / in_.scale), toSingle(y));
        }
        Esum_ = rectangleStep(Esum_, xGrid_[i] - xGrid_[i - 1], density);
        if (in_.recording) {
            ++writeCounter_;
            if (writeCounter_ >= in_.outStep) {
                writeCounter_ = 0;
                sink_.record(i, xGrid_[i], density);
            }
        }
    }

    bool fast(int start, int n) {
        return start + n - 1 <= Grid::upper &&
               planckBlock(curve_, start, n, xGrid_[start - 1].value(), Esum_.value(), block_) &&
               (!in_.recording || recordedBlockSound(start, n));
    }

    // A recorded block is drawn and summed fast too, but each point it writes takes the formula
    // itself (exactPoint), so that the file holds its very digits: the places of those points in
    // the block, found by running the counter ahead as exactPoint runs it, and Esum after each
    // point with their checked densities. False when any of it could fail.
    bool recordedBlockSound(int start, int n) {
        writtenCount_ = 0;
        int counter = writeCounter_.value();
        double e = Esum_.value(), previous = xGrid_[start - 1].value();
        for (int j = 0; j < n; ++j) {
            if (counter == std::numeric_limits<int16_t>::max()) return false; // its ++ fails
            double density = block_.density[j];
            if (++counter >= in_.outStep.value()) {
                counter = 0;
                written_[writtenCount_++] = j;
                try {
                    const Real at = checkedAt(start + j);
                    density = checkedDensity(at, checkedExponent(at)).value();
                } catch (const RuntimeError &) {
                    return false;
                }
            }
            e = rectangleStep(e, block_.at[j] - previous, density);
            previous = block_.at[j];
            esumAfter_[j] = e;
        }
        return std::isfinite(e); // no step of the sum overflowed
    }

    void commit(int start, int n) {
        if (!in_.recording) {
            for (int j = 0; j < n; ++j) {
                grid_[start + j] = block_.at[j];
                xGrid_[start + j] = block_.at[j];
            }
            sink_.points(block_.px, block_.py, block_.drawn);
            Esum_ = block_.esum;
            return;
        }
        drawnFrom_ = 0;
        int from = 0;
        for (int w = 0; w < writtenCount_; ++w) {
            const int j = written_[w];
            handOn(start, from, j);
            exactPoint(start + j);
            drawnFrom_ += block_.shown[j];
            from = j + 1;
        }
        handOn(start, from, n);
    }

    // Points from..to − 1 of a recorded block handed on from its fast values, none of them written;
    // drawnFrom_ is the place of the first of them among the block's drawn points.
    void handOn(int start, int from, int to) {
        if (from == to) return;
        int drawnTo = drawnFrom_;
        for (int j = from; j < to; ++j) {
            grid_[start + j] = block_.at[j];
            xGrid_[start + j] = block_.at[j];
            drawnTo += block_.shown[j];
        }
        sink_.points(block_.px + drawnFrom_, block_.py + drawnFrom_, drawnTo - drawnFrom_);
        drawnFrom_ = drawnTo;
        Esum_ = esumAfter_[to - 1];
        writeCounter_ += Int16(int16_t(to - from));
    }

    const PlanckCurveInputs &in_;
    Grid &grid_, &xGrid_;
    Real &Esum_;
    PlanckSink &sink_;
    Int16 writeCounter_;
    const PlanckCurve curve_;
    PlanckBlock block_;
    int written_[kBlockSize];
    int writtenCount_ = 0;
    double esumAfter_[kBlockSize]; // Esum after each point of the block, as the points fold it
    int drawnFrom_ = 0;
};

} // namespace

void planckCurve(const PlanckCurveInputs &in, Grid &grid, Grid &xGrid, Real &Esum, PlanckSink &sink) {
    PlanckLoop(in, grid, xGrid, Esum, sink).run();
}
