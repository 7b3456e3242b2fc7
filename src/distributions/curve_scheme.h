// What the distribution curves and the product curves share: their colours, the vertical scale
// MP(x) and the drawing of one point.
#pragma once

#include "core/number_text.h"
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

// One point of a curve on Picture1, at absolute user coordinates narrowed to 32-bit reals.
inline void plotCurvePoint(MainWindow &f, Real x, Real y, QRgb colour) {
    const float px = toSingle(x);
    const float py = toSingle(y);
    f.Picture1->plotPoint(px, py, colour);
}
