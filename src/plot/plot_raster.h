// The pixel code of a plot surface: its image in device pixels, user coordinates mapped onto it by
// one affine transform, lines clipped and rasterised (Bresenham), circles (midpoint), points joined
// into curves (plot_record.h), all with a square pen of a whole number of pixels, and texts laid
// out once (plot_texts.h). Each colour is shown through the palette (contrast.h). It gathers the
// rectangle its drawing touched; the widget repaints that.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>

#include "plot/contrast.h"
#include "plot/plot_record.h"
#include "plot/plot_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

class PlotRaster {
  public:
    // Pixel coordinates beyond this are far outside any image; lines are clipped before they are
    // rasterised, so the bound only keeps the arithmetic in range.
    static constexpr double kFar = 1e9;

    // Pixels (inclusive) touched by a drawing.
    struct Dirty {
        int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
        void add(int l, int t, int r, int b) {
            left = std::min(left, l), top = std::min(top, t);
            right = std::max(right, r), bottom = std::max(bottom, b);
        }
    };

    // A new image of that size in device pixels (its pixels undefined until filled).
    void resize(QSize device);
    void setPen(int pen) { pen_ = pen; }
    int pen() const { return pen_; }
    void setFont(const QFont &font, double dpr) {
        endText();
        texts_.setFont(font, dpr);
    }
    PlotTexts &texts() { return texts_; }
    const PlotTexts &texts() const { return texts_; }
    // The background, and the texts' colour.
    void setColours(const QColor &background, const QColor &text) {
        palette_.setBackground(background.rgb());
        background_ = background;
        textColour_ = text;
    }
    const PlotPalette &palette() const { return palette_; }

    // A copy taken of it shares its pixels until the next drawing.
    const QImage &image() const {
        endText();
        mayBeShared_ = true;
        return image_;
    }

    void setScale(float left, float top, float right, float bottom);
    double left() const { return left_; }
    double top() const { return top_; }
    double right() const { return right_; }
    double bottom() const { return bottom_; }
    double xFactor() const { return sx_; } // device pixels per user unit, signed
    double yFactor() const { return sy_; }
    QPointF toPixel(double x, double y) const { return {(x - left_) * sx_, (y - top_) * sy_}; }
    // The next point starts a curve of its own.
    void endCurve() { curve_.on = false; }

    // The background with `base` (a record's picture so far) scaled over it.
    void fill(const QImage &base = QImage());
    // Points in colours as drawn (the palette shows them): one run of the current curve, each
    // point itself, joined to the last one where they lie apart.
    void point(float x, float y, QRgb drawn) {
        if (pen_ == 1) [[likely]] {
            onePixel(x, y, palette_.shown(drawn));
        } else {
            Dirty box;
            curve(&x, &y, 1, palette_.shown(drawn), box);
            markDirty(box);
        }
    }
    void points(const float *x, const float *y, int n, QRgb drawn);
    void line(float x1, float y1, float x2, float y2, QRgb drawn);
    void circle(float x, float y, float radius, QRgb drawn);
    void text(QPointF at, const QString &text);
    // The record drawn again over what the image shows.
    void draw(const PlotRecord &record);

    // The rectangle drawn since it was last taken; false when nothing was.
    bool takeDirty(QRect &pixels);
    // Nothing dirty: the caller repaints the whole area.
    void dropDirty() { dirty_ = false; }
    // Called when a drawing touches pixels while none were dirty (a repaint is to be asked for).
    void onFirstDirty(void (*call)(void *), void *context) {
        firstDirty_ = call;
        firstDirtyContext_ = context;
    }
    // The painter of a row of texts: opened by the first of them and ended before the image is
    // touched any other way (its pixels, a fill, another painter, a copy handed out, a repaint),
    // so that a table of texts costs one painter, not one a text.
    void endText() const {
        if (textOpen_) {
            textPainter_.end();
            textOpen_ = false;
        }
    }

  private:
    static bool apart(int px, int py, int lastPx, int lastPy) {
        return (unsigned(px - lastPx + 1) > 2u) | (unsigned(py - lastPy + 1) > 2u);
    }
    // point's own drawing with a one-pixel pen, without the set-up of a loop.
    void onePixel(float x, float y, QRgb rgb) {
        const double fx = (x - left_) * sx_ + 0.5, fy = (y - top_) * sy_ + 0.5;
        if (!(std::abs(fx) < kFar && std::abs(fy) < kFar)) [[unlikely]] { // also NaN
            curve_.on = false;
            return;
        }
        const int px = int(fx), py = int(fy); // floor inside the image (see curveWith)
        curve_.colour(rgb);
        const int lastPx = curve_.px, lastPy = curve_.py;
        const bool joined = curve_.next(x, maxStep_);
        curve_.px = px, curve_.py = py;
        if (joined && apart(px, py, lastPx, lastPy)) [[unlikely]] {
            Dirty box;
            segment(lastPx, lastPy, px, py, rgb, box);
            markDirty(box);
        } else if (fx >= 0 && fy >= 0 && px < width_ && py < height_) {
            pixels()[py * stride_ + px] = rgb;
            markDirty(px, py, px, py);
        }
    }
    // The image's pixels for writing. The pixels are only shared after image() handed the image
    // out; only then does bits() (which detaches a shared image) have to be asked again.
    QRgb *pixels() {
        if (mayBeShared_ || !bits_ || textOpen_) [[unlikely]] {
            endText();
            bits_ = reinterpret_cast<QRgb *>(image_.bits());
            mayBeShared_ = false;
        }
        return bits_;
    }
    // A pen-sized square at the pixel, clipped to the image.
    void stamp(QRgb *bits, int px, int py, QRgb rgb) {
        if (pen_ == 1) {
            if (unsigned(px) < unsigned(width_) && unsigned(py) < unsigned(height_))
                bits[py * stride_ + px] = rgb;
            return;
        }
        stampWide(bits, px, py, rgb);
    }
    void stampWide(QRgb *bits, int px, int py, QRgb rgb);
    // The rectangle of pixels (inclusive), clipped to the image.
    void fillPixels(QRgb *bits, int left, int top, int right, int bottom, QRgb rgb);
    // Points in colours as shown.
    void curve(const float *x, const float *y, int n, QRgb rgb, Dirty &box);
    template <bool Wide> void curveWith(const float *x, const float *y, int n, QRgb rgb, Dirty &box);
    // A line between two pixels (which may lie far outside the image), clipped to the image.
    void segment(int x0, int y0, int x1, int y1, QRgb rgb, Dirty &box);
    // The clipping bounds of a line, half a wide pen beyond the image.
    void lineBounds(double lo[2], double hi[2]) const;

    // Grows the rectangle to repaint (pixels, inclusive).
    void markDirty(int left, int top, int right, int bottom) {
        left = std::max(left, 0), top = std::max(top, 0);
        right = std::min(right, width_ - 1), bottom = std::min(bottom, height_ - 1);
        if (left > right || top > bottom) return;
        if (!dirty_) {
            dirty_ = true;
            dirtyLeft_ = left, dirtyTop_ = top, dirtyRight_ = right, dirtyBottom_ = bottom;
            if (firstDirty_) firstDirty_(firstDirtyContext_);
            return;
        }
        dirtyLeft_ = std::min(dirtyLeft_, left), dirtyTop_ = std::min(dirtyTop_, top);
        dirtyRight_ = std::max(dirtyRight_, right), dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
    void markDirty(const Dirty &box) {
        if (box.right >= 0) markDirty(box.left, box.top, box.right, box.bottom);
    }
    void markDirty(const QRect &r) {
        if (!r.isEmpty()) markDirty(r.left(), r.top(), r.right(), r.bottom());
    }

    QImage image_;
    // Declared after image_, so that it ends before the image goes.
    mutable QPainter textPainter_;
    mutable bool textOpen_ = false;
    int width_ = 0, height_ = 0;
    int pen_ = 1;
    PlotPalette palette_;
    QColor background_ = Qt::white;
    QColor textColour_;
    PlotTexts texts_;
    QRgb *bits_ = nullptr;
    mutable bool mayBeShared_ = true;
    qsizetype stride_ = 0; // in pixels
    double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
    double sx_ = 1, sy_ = 1;
    float maxStep_ = 0; // the widest x step within one curve
    CurveJoin curve_;
    bool dirty_ = false;
    void (*firstDirty_)(void *) = nullptr;
    void *firstDirtyContext_ = nullptr;
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = 0, dirtyBottom_ = 0;
};
