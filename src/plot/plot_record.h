// What a plot surface has drawn since its last clear, in user coordinates, in drawing order:
// enough to draw it again at any size into any renderer. The record is the one stream of
// primitives both renderers consume: the surface's pixel code (plot_raster.h) when the image is
// rebuilt, and the QPainter replay (painter_replay.h) for the vector pictures and prints.
//
// Curves: a command draws a curve point by point, and at a fine pixel grid its steep parts would
// fall apart into loose dots. So points of one curve are joined where they lie apart (the points
// kept stay exactly those given). One curve is a run of points of one colour given through
// plotPoint/plotPoints with no other operation in between, in which x rises by even steps of at
// most 1/16 of the plot's width: a point that lies left of its predecessor, or further right than
// 1.5 steps (a point left out) or than that width, starts a new curve (CurveJoin). Commands that
// plot single markers rather than curves therefore still get single points.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The curve being followed: its colour, last point (user x, device pixel) and step in x.
struct CurveJoin {
    bool on = false;
    QRgb rgb = 0;
    float x = 0;
    float limit = 0; // the widest step the next point may take and still continue the curve
    int px = 0, py = 0;
    // Takes the next point (of the colour of the curve); true when it continues the curve.
    bool next(float nx, float maxStep) {
        const float d = nx - x;
        const bool joined = on & (d >= 0) & (d <= limit);
        // A step of 0 (a vertical run) sets no bound; a first step bounds the next ones.
        limit = (joined & (d > 0)) ? std::min(maxStep, 1.5f * d) : maxStep;
        on = true;
        x = nx;
        return joined;
    }
    // A new colour starts a new curve.
    void colour(QRgb c) {
        on = on && rgb == c;
        rgb = c;
    }
};

// The mapping of a Scale operation onto a target of `extent` whose pixel is `unit` wide: the
// corners onto the centres of the edge pixels, so lines on the borders stay visible. The screen's
// image is such a target with a unit of 1; the pictures scale the unit with the target.
struct PlotMapping {
    double left = 0, top = 0;
    double xFactor = 0, yFactor = 0; // target units per user unit, signed
    float maxStep = 0;               // the widest x step within one curve
    static PlotMapping of(float left, float top, float right, float bottom, double width, double height,
                          double unit) {
        PlotMapping m;
        m.left = left, m.top = top;
        m.xFactor = right != left ? (width - unit) / (double(right) - left) : 0.0;
        m.yFactor = bottom != top ? (height - unit) / (double(bottom) - top) : 0.0;
        m.maxStep = float(std::abs(double(right) - left) / 16);
        return m;
    }
};

struct PlotRecord {
    struct Op {
        enum Kind : uint8_t { Scale, Line, Circle, Points, Text };
        Kind kind = Scale;
        QRgb rgb = 0;
        // Scale: left, top, right, bottom. Line: x1, y1, x2, y2. Circle: x, y, radius. Text: x, y.
        float a = 0, b = 0, c = 0, d = 0;
        // Points: the first index into xs/ys and the count. Text: the index into texts.
        int32_t first = 0, count = 0;
    };
    std::vector<Op> ops;
    std::vector<float> xs, ys; // the points of all Points runs
    QStringList texts;
    // When the operations outgrew the bounds below, the picture as it was then; the operations
    // that follow draw over it (scaled to the new size).
    QImage base;
    // The Points operation that the next point of its colour extends; any other operation closes it.
    bool runOpen = false;

    // Bounds of the memory kept per surface (a 10001-point curve is under 1 % of the points).
    static constexpr size_t kMaxPoints = size_t(1) << 20;
    static constexpr size_t kMaxOps = size_t(1) << 16;

    // Emptied, not freed (the next curves of the same size need no new memory), starting with
    // the scale in force.
    void start(float left, float top, float right, float bottom);
    bool full() const { return ops.size() >= kMaxOps; }
    bool fullFor(int points) const { return xs.size() + size_t(points) > kMaxPoints; }
    void keepOp(const Op &op) {
        ops.push_back(op);
        runOpen = false;
    }
    void keepText(float x, float y, const QString &text);
    // Whether the next point of that colour extends the open run of points.
    bool extends(QRgb rgb) const { return runOpen && ops.back().rgb == rgb; }
    void openRun(QRgb rgb);
    void appendPoints(const float *x, const float *y, int n) {
        if (n == 1) {
            xs.push_back(*x);
            ys.push_back(*y);
        } else {
            xs.insert(xs.end(), x, x + n);
            ys.insert(ys.end(), y, y + n);
        }
        ops.back().count += n;
    }
    // Takes off everything after the first `opCount` operations, `pointCount` points and
    // `textCount` texts.
    void cutBackTo(size_t opCount, size_t pointCount, qsizetype textCount);
    // The points and circle centres of one colour in the operations from `firstOp` on, appended in
    // order; true when they are one line: points were drawn, or a line of the colour led to a
    // circle (a graph).
    bool marksSince(size_t firstOp, QRgb rgb, std::vector<float> &outXs, std::vector<float> &outYs) const;

    // Hands each operation in order to the renderer: scale(left, top, right, bottom),
    // line(x1, y1, x2, y2, rgb), circle(x, y, radius, rgb), points(xs, ys, n, rgb) (one run),
    // text(x, y, text). The base image is the renderer's to draw first.
    template <class Renderer> void replay(Renderer &renderer) const {
        for (const Op &op : ops) {
            switch (op.kind) {
            case Op::Scale:
                renderer.scale(op.a, op.b, op.c, op.d);
                break;
            case Op::Line:
                renderer.line(op.a, op.b, op.c, op.d, op.rgb);
                break;
            case Op::Circle:
                renderer.circle(op.a, op.b, op.c, op.rgb);
                break;
            case Op::Points:
                renderer.points(xs.data() + op.first, ys.data() + op.first, op.count, op.rgb);
                break;
            case Op::Text:
                renderer.text(op.a, op.b, texts[op.first]);
                break;
            }
        }
    }
};
