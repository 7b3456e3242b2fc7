// What the distribution curves and the product curves share: their colours, the vertical scale
// MP(x), the abscissa and the drawing of their points.
#pragma once

#include "core/curve_pass.h"
#include "core/number_text.h"
#include "core/point_sink.h"
#include "plot/plot_surface.h"
#include "ui/box_readers.h"
#include "ui/main_window.h"

#include <QLineEdit>
#include <QRgb>

// As QRgb: the plot surface takes them per point without converting a QColor each time.
inline constexpr QRgb kBoltzmannColour = qRgb(0, 160, 0);
inline constexpr QRgb kMaxwellColour = qRgb(250, 0, 0);
inline constexpr QRgb kNormalColour = qRgb(0, 250, 0);
inline constexpr QRgb kRayleighColour = qRgb(0, 0, 250);

// "Задать MP(x)" ticked: the number typed in Text26. Otherwise the automatic scale, computed only
// then (it may fail where the typed one would not) and shown in Text26.
template <typename Automatic> Real curveScale(MainWindow &f, Automatic automatic) {
    if (scaleTyped(f)) return readTypedScale(f);
    const Real scale = automatic();
    f.Text26->setText(formatReal(scale));
    return scale;
}

// The abscissa of point i at `pointsPerUnit` points a plot unit: i ÷ pointsPerUnit, R Real for the
// checked point, double for a block.
struct ByPointsPerUnit {
    Real pointsPerUnit;
    template <typename R> R operator()(R i) const { return i / R(pointsPerUnit); }
};

// A curve's points onto a plot in one colour.
class PointsOnPicture final : public PointSink {
  public:
    PointsOnPicture(PlotSurface &picture, QRgb colour) : picture_(picture), colour_(colour) {}
    void point(float x, float y) override { picture_.plotPoint(x, y, colour_); }
    void points(const float *x, const float *y, int n) override { picture_.plotPoints(x, y, n, colour_); }

  private:
    PlotSurface &picture_;
    QRgb colour_;
};

// The curve pass of the core (curvePass) drawn on Picture1.
template <typename Values, typename X, typename CheckedValue>
void drawPass(MainWindow &f, int N, Real scale, QRgb colour, Values values, X xAt,
              CheckedValue checkedValue) {
    PointsOnPicture sink(*f.Picture1, colour);
    curvePass(N, scale, values, xAt, checkedValue, sink);
}
