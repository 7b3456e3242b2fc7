/*
 * Appends the arguments of the surface's signals to one list per kind and counts the clears, until
 * reset() empties everything. Order is kept within a list, not between lists.
 */
#include "plot_recorder.h"

PlotRecorder::PlotRecorder(PlotSurface *s) {
    connect(s, &PlotSurface::scaleSet, this, [this](double l, double t, double r, double b) {
        // Two corners keep a top value above the bottom one as a negative height.
        scales.push_back(QRectF(QPointF(l, t), QPointF(r, b)));
    });
    connect(s, &PlotSurface::cleared, this, [this] { ++clears; });
    connect(s, &PlotSurface::lineDrawn, this, [this](QPointF a, QPointF b, QColor c) {
        lines.push_back({a, b, c});
    });
    connect(s, &PlotSurface::circleDrawn, this, [this](QPointF c, double r, QColor col) {
        circles.push_back({c, r, col});
    });
    connect(s, &PlotSurface::pointPlotted, this, [this](QPointF p, QColor c) { points.push_back({p, c}); });
    connect(s, &PlotSurface::textPrinted, this, [this](QPointF p, QString t) { texts.push_back({p, t}); });
}

void PlotRecorder::reset() {
    scales.clear();
    clears = 0;
    lines.clear();
    circles.clear();
    points.clear();
    texts.clear();
}
