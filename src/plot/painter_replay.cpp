/*
 * Draws a plot record through QPainter. The entry function prepares the painter, lays down the
 * background and any base image, and passes a renderer to the record's replay. The renderer's
 * scale call sets the mapping from which the drawing calls then take their positions, and colours
 * go through the palette when there is one.
 */
#include "plot/painter_replay.h"

#include "plot/contrast.h"
#include "plot/plot_raster.h"
#include "plot/plot_record.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

// The record's stream into a painter, mapped as the pixel code maps it (plot_raster.h).
class PainterRenderer {
  public:
    PainterRenderer(QPainter &painter, const ReplayLook &look) : painter_(painter), look_(look) {}

    void scale(float l, float t, float r, float b) {
        map_ = PlotMapping::of(l, t, r, b, look_.target.width(), look_.target.height(), look_.unit);
    }
    void line(float x1, float y1, float x2, float y2, QRgb rgb) {
        painter_.setPen(penOf(rgb));
        painter_.drawLine(at(x1, y1), at(x2, y2));
    }
    void circle(float x, float y, float radius, QRgb rgb) {
        painter_.setPen(penOf(rgb));
        // The radius is in x units and serves both directions, so the circle stays round when the
        // y factor differs; abs covers an x axis that runs backwards.
        const double r = std::abs(radius * map_.xFactor);
        painter_.drawEllipse(at(x, y), r, r);
    }
    void points(const float *xs, const float *ys, int n, QRgb rgb);
    void text(float x, float y, const QString &text) {
        // Takes off the half pixel that at() adds, so the text starts at the pixel's corner, not
        // its centre.
        const double half = look_.unit / 2;
        painter_.setPen(look_.text);
        painter_.drawText(QRectF(at(x, y) - QPointF(half, half), look_.target),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }

  private:
    // Aims at pixel centres: with a unit of 2, a point on the left edge lands at 1.
    QPointF at(double x, double y) const {
        return QPointF((x - map_.left) * map_.xFactor + look_.unit / 2,
                       (y - map_.top) * map_.yFactor + look_.unit / 2);
    }
    QColor shown(QRgb rgb) const { return QColor(look_.colours ? look_.colours->shown(rgb) : rgb); }
    QPen penOf(QRgb rgb) const {
        // The square cap carries a line half a pen width past its ends, covering the end pixels
        // whole.
        return QPen(shown(rgb), look_.unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    }
    // One curve: a polyline, or a pen-sized square for a point alone.
    void flush(QPolygonF &line, const QColor &colour) {
        const double unit = look_.unit;
        if (line.size() == 1)
            painter_.fillRect(QRectF(line[0] - QPointF(unit / 2, unit / 2), QSizeF(unit, unit)), colour);
        else if (line.size() > 1)
            painter_.drawPolyline(line);
        // Cleared in every case, so the next point cannot join the piece just drawn.
        line.clear();
    }

    QPainter &painter_;
    // Held by reference, so the look must outlive the renderer.
    const ReplayLook &look_;
    PlotMapping map_;
};

void PainterRenderer::points(const float *xs, const float *ys, int n, QRgb rgb) {
    const QColor colour = shown(rgb);
    painter_.setPen(penOf(rgb));
    CurveJoin curve;
    curve.colour(rgb);
    QPolygonF line;
    for (int j = 0; j < n; ++j) {
        const QPointF p = at(xs[j], ys[j]);
        // Written as a negation so that NaN fails it too. Such a point is dropped and the curve
        // breaks there, with no line across the gap.
        if (!(std::abs(p.x()) < PlotRaster::kFar && std::abs(p.y()) < PlotRaster::kFar)) {
            flush(line, colour);
            curve.on = false;
            continue;
        }
        // Flushes before the point is added, so a point that does not join starts the next piece.
        if (!curve.next(xs[j], map_.maxStep)) flush(line, colour);
        line.push_back(p);
    }
    // The last piece has no later point to flush it; with no points this does nothing.
    flush(line, colour);
}

} // namespace

void replayRecord(QPainter &painter, const PlotRecord &record, const ReplayLook &look) {
    if (look.target.isEmpty()) return;
    const QRectF area(QPointF(0, 0), look.target);
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, look.background);
    if (!record.base.isNull()) painter.drawImage(area, record.base);
    painter.setFont(look.font);
    // Circles are outlines, so a brush left by the caller must not fill them.
    painter.setBrush(Qt::NoBrush);
    PainterRenderer renderer(painter, look);
    record.replay(renderer);
    painter.restore();
}
