// Where the core's curve loops put their points, in their order: one checked point at a time, or
// a fast block at once. The command gives a sink that draws them; the core draws nothing.
#pragma once

class PointSink {
  public:
    virtual void point(float x, float y) = 0;
    virtual void points(const float *x, const float *y, int n) = 0;

  protected:
    ~PointSink() = default;
};
