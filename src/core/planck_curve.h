// The point loop of the Planck curve, i = 1 .. iMax: grids, points drawn, the integral and the
// points written, the fast blocks (planckBlock) handing on to the checked formula at the first
// point that could fail. What is drawn and written goes to a sink, so the core draws nothing.
#pragma once

#include "core/numeric.h"
#include "core/phys_const.h"
#include "core/planck.h"
#include "core/point_sink.h"

#include <cstdint>

// Receives the curve's points in their order: drawn ones (alone or a block at a time) and, when
// the curve is recorded, the points written. A throw from it stops the loop there.
class PlanckSink : public PointSink {
  public:
    virtual void record(int32_t i, Real at, Real density) = 0;

  protected:
    ~PlanckSink() = default;
};

// The curve's inputs: abscissas i · top / intervals (Hz or m), drawn at (at / scale, density / Mr).
// With `recording`, every outStep-th point (the counter starting at writeCounter) is written.
struct PlanckCurveInputs {
    const PhysConst &k;
    Real T, Mr, top, intervals, scale;
    Int32 iMax;
    bool wavelength, minusOne;
    bool recording;
    Int16 outStep, writeCounter;
};

// grid(i) ← at, xGrid(i) ← at, the point drawn when computed and not above kMaxDrawnHeight,
// Esum ← (xGrid(i) − xGrid(i−1)) · density + Esum, then the record, point by point in that order;
// a checked step that fails throws with the points before it done.
void planckCurve(const PlanckCurveInputs &in, Grid &grid, Grid &xGrid, Real &Esum, PlanckSink &sink);
