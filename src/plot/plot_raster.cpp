/*
 * Maps user coordinates to device pixels with the factors of setScale, clips, and writes straight
 * into the image's memory; texts and very large circles go through QPainter instead. Drawing grows
 * one dirty rectangle, which takeDirty hands out and resets. Points share curve_, which decides
 * whether a point is joined to the one before it. After resize, setScale has to run again because
 * its factors depend on the image size, and fill has to give the pixels defined values.
 */
#include "plot/plot_raster.h"

#include "plot/midpoint_circle.h"

#include <QPen>
#include <QStaticText>

#include <cmath>

// The open text painter must end before the image it paints on is replaced. With bits_ cleared,
// the next pixels() call fetches the new image's address.
void PlotRaster::resize(QSize device) {
    endText();
    image_ = QImage(device, QImage::Format_RGB32);
    width_ = image_.width();
    height_ = image_.height();
    stride_ = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    bits_ = nullptr;
    mayBeShared_ = true;
}

// With a width of 801 and x from 0 to 10, the factor is 800 / 10 = 80, so x = 10 lands on the last
// pixel, 800, and maxStep_ becomes 10 / 16 = 0.625. The running curve ends because its last pixel
// belongs to the old mapping.
void PlotRaster::setScale(float left, float top, float right, float bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    const PlotMapping mapping = PlotMapping::of(left, top, right, bottom, width_, height_, 1.0);
    sx_ = mapping.xFactor;
    sy_ = mapping.yFactor;
    maxStep_ = mapping.maxStep;
    curve_.on = false;
}

void PlotRaster::fill(const QImage &base) {
    endText();
    image_.fill(background_);
    if (!base.isNull()) {
        QPainter painter(&image_); // pixels enlarged as they are: their colours stay exact
        painter.drawImage(QRect(QPoint(0, 0), image_.size()), base);
    }
    markDirty(image_.rect());
}

bool PlotRaster::takeDirty(QRect &pixels) {
    if (!dirty_) return false;
    dirty_ = false;
    pixels = QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_));
    return true;
}

void PlotRaster::points(const float *x, const float *y, int n, QRgb drawn) {
    Dirty box;
    curve(x, y, n, palette_.shown(drawn), box);
    markDirty(box);
}

// The state it needs is copied into locals first: the stores into the pixels could otherwise
// alias the members, and every point would load them again. One pixel wide (zoom 1) is the
// common case and gets a loop of its own.
template <bool Wide> void PlotRaster::curveWith(const float *x, const float *y, int n, QRgb rgb, Dirty &box) {
    CurveJoin c = curve_;
    c.colour(rgb);
    int boxLeft = box.left, boxTop = box.top, boxRight = box.right, boxBottom = box.bottom;
    QRgb *const bits = pixels();
    const double left = left_, top = top_, sx = sx_, sy = sy_;
    const int width = width_, height = height_, pen = Wide ? pen_ : 1;
    const qsizetype stride = stride_;
    const float maxStep = maxStep_;
    for (int j = 0; j < n; ++j) {
        const float xj = x[j];
        const double fx = (xj - left) * sx + 0.5, fy = (y[j] - top) * sy + 0.5;
        // Written as a negation because comparisons with NaN are false; casting such a value to
        // int would be undefined. The curve breaks here, so no line bridges the gap.
        if (!(std::abs(fx) < kFar && std::abs(fy) < kFar)) [[unlikely]] { // also NaN
            c.on = false;
            continue;
        }
        // Truncation is floor inside the image; outside, a pixel more or less only moves the
        // start of a line that is clipped anyway.
        const int px = int(fx), py = int(fy);
        const int lastPx = c.px, lastPy = c.py;
        const bool joined = c.next(xj, maxStep);
        c.px = px, c.py = py;
        // Neighbouring pixels, diagonals included, need no line: 5 to 6 is drawn as a point, 5 to
        // 7 as a segment, which includes both ends.
        if (joined & apart(px, py, lastPx, lastPy)) [[unlikely]] {
            Dirty part;
            segment(lastPx, lastPy, px, py, rgb, part);
            boxLeft = std::min(boxLeft, part.left), boxTop = std::min(boxTop, part.top);
            boxRight = std::max(boxRight, part.right), boxBottom = std::max(boxBottom, part.bottom);
        } else if (!Wide) {
            // fx and fy are tested rather than px and py, because truncation takes -0.4 to 0 and
            // would put a point from outside on the edge.
            if ((fx >= 0) & (fy >= 0) & (px < width) & (py < height)) {
                bits[py * stride + px] = rgb;
                boxLeft = std::min(boxLeft, px), boxTop = std::min(boxTop, py);
                boxRight = std::max(boxRight, px), boxBottom = std::max(boxBottom, py);
            }
        } else if (unsigned(px + pen) < unsigned(width + 2 * pen) &&
                   unsigned(py + pen) < unsigned(height + 2 * pen)) {
            // The unsigned test lets through centres up to a pen's width outside: with pen 3, px =
            // -3 gives 0 and passes, while -4 wraps to a huge number.
            stampWide(bits, px, py, rgb);
            boxLeft = std::min(boxLeft, px - pen), boxTop = std::min(boxTop, py - pen);
            boxRight = std::max(boxRight, px + pen), boxBottom = std::max(boxBottom, py + pen);
        }
    }
    curve_ = c;
    box.add(boxLeft, boxTop, boxRight, boxBottom);
}

void PlotRaster::curve(const float *x, const float *y, int n, QRgb rgb, Dirty &box) {
    if (pen_ == 1)
        curveWith<false>(x, y, n, rgb, box);
    else
        curveWith<true>(x, y, n, rgb, box);
}

// An even pen reaches one pixel further right and down: pen 4 covers px - 1 to px + 2, pen 3
// covers px - 1 to px + 1.
void PlotRaster::stampWide(QRgb *bits, int px, int py, QRgb rgb) {
    fillPixels(bits, px - (pen_ - 1) / 2, py - (pen_ - 1) / 2, px + pen_ / 2, py + pen_ / 2, rgb);
}

void PlotRaster::fillPixels(QRgb *bits, int left, int top, int right, int bottom, QRgb rgb) {
    const int x0 = std::max(left, 0), x1 = std::min(right, width_ - 1);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, height_ - 1);
    for (int yy = y0; yy <= y1; ++yy) {
        QRgb *row = bits + yy * stride_;
        for (int xx = x0; xx <= x1; ++xx)
            row[xx] = rgb;
    }
}

namespace {
// A line's ends (pixel centres at whole numbers) clipped by Liang-Barsky to [lo, hi] on both axes;
// false when nothing of it is left. A clipped end takes its edge exactly: s + t * d would cancel
// badly for far-away ends.
bool clipLine(double ax, double ay, double bx, double by, const double lo[2], const double hi[2],
              double out[4]) {
    // t runs from 0 at a to 1 at b, and each axis narrows t0..t1 to the part between its edges.
    // From (-10, 0) to (10, 10) with a lower bound of -0.5, x gives t0 = 9.5 / 20 = 0.475, so the
    // line enters at x = -0.5, y = 4.75.
    double t0 = 0, t1 = 1;
    double bound0[2] = {NAN, NAN}, bound1[2] = {NAN, NAN}; // the edge a clipped end lies on
    const double d[2] = {bx - ax, by - ay};
    const double s[2] = {ax, ay};
    for (int k = 0; k < 2; ++k) {
        if (!std::isfinite(s[k]) || !std::isfinite(d[k])) return false;
        if (d[k] == 0) {
            if (s[k] < lo[k] || s[k] > hi[k]) return false;
            continue;
        }
        double ta = (lo[k] - s[k]) / d[k], tb = (hi[k] - s[k]) / d[k];
        double ea = lo[k], eb = hi[k];
        if (ta > tb) {
            std::swap(ta, tb);
            std::swap(ea, eb);
        }
        if (ta > t0) {
            t0 = ta;
            // Only the axis that set the latest t0 lies on an edge, so the other coordinate goes
            // back to NAN and is computed from t.
            bound0[0] = bound0[1] = NAN;
            bound0[k] = ea;
        }
        if (tb < t1) {
            t1 = tb;
            bound1[0] = bound1[1] = NAN;
            bound1[k] = eb;
        }
        if (t0 > t1) return false;
    }
    for (int k = 0; k < 2; ++k) {
        out[k] = std::isnan(bound0[k]) ? s[k] + t0 * d[k] : bound0[k];
        out[2 + k] = std::isnan(bound1[k]) ? s[k] + t1 * d[k] : bound1[k];
    }
    return true;
}

// floor rounds negative values correctly too: -1.2 gives -1, where a plain cast of -0.7 would give
// 0.
int nearestPixel(double v) {
    return int(std::floor(v + 0.5));
}
} // namespace

void PlotRaster::lineBounds(double lo[2], double hi[2]) const {
    // A wide pen reaches half its width beyond the image.
    const double reach = pen_ / 2;
    lo[0] = lo[1] = -0.5 - reach;
    hi[0] = width_ - 0.5 + reach;
    hi[1] = height_ - 0.5 + reach;
}

void PlotRaster::segment(int x0, int y0, int x1, int y1, QRgb rgb, Dirty &box) {
    double lo[2], hi[2], ends[4];
    lineBounds(lo, hi);
    if (!clipLine(x0, y0, x1, y1, lo, hi, ends)) return;
    const int reach = pen_ / 2;
    auto pixelAt = [&](double v, int k) {
        // An end clipped at the far edge rounds one pixel too far: with width 100 and pen 1, 99.5
        // becomes 100 and is clamped to 99.
        return std::clamp(nearestPixel(v), -reach, (k == 0 ? width_ - 1 : height_ - 1) + reach);
    };
    int px = pixelAt(ends[0], 0), py = pixelAt(ends[1], 1);
    const int qx = pixelAt(ends[2], 0), qy = pixelAt(ends[3], 1);
    box.add(std::min(px, qx) - pen_, std::min(py, qy) - pen_, std::max(px, qx) + pen_,
            std::max(py, qy) + pen_);
    QRgb *bits = pixels();
    if (pen_ > 1 && (px == qx || py == qy)) { // the grids' lines: one rectangle
        fillPixels(bits, std::min(px, qx) - (pen_ - 1) / 2, std::min(py, qy) - (pen_ - 1) / 2,
                   std::max(px, qx) + pen_ / 2, std::max(py, qy) + pen_ / 2, rgb);
        return;
    }
    // Bresenham, end pixel included.
    const int dx = std::abs(qx - px), dy = -std::abs(qy - py);
    const int stepX = px < qx ? 1 : -1, stepY = py < qy ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        stamp(bits, px, py, rgb);
        if (px == qx && py == qy) break;
        // Both tests use the error from before either step, so one pass can move diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            py += stepY;
        }
    }
}

void PlotRaster::line(float x1, float y1, float x2, float y2, QRgb drawn) {
    const QPointF a = toPixel(x1, y1), b = toPixel(x2, y2);
    // Ends beyond kFar only keep their direction: the clipping below needs finite arithmetic.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    // Clipped in doubles before rounding, as a far end would not fit an int; segment then clips
    // the whole pixels again.
    double lo[2], hi[2], ends[4];
    lineBounds(lo, hi);
    if (!clipLine(a.x(), a.y(), b.x(), b.y(), lo, hi, ends)) return;
    Dirty box;
    segment(nearestPixel(ends[0]), nearestPixel(ends[1]), nearestPixel(ends[2]), nearestPixel(ends[3]),
            palette_.shown(drawn), box);
    markDirty(box);
}

void PlotRaster::circle(float x, float y, float radius, QRgb drawn) {
    const QRgb rgb = palette_.shown(drawn);
    const QPointF c = toPixel(x, y);
    // The radius follows the x factor alone, so a circle stays round when the axes are scaled
    // differently.
    const double r = std::abs(radius * sx_);
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r)) return;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const double reach = pen_ / 2 + 1;
    if (!box.intersects(QRectF(-reach, -reach, width_ + 2 * reach, height_ + 2 * reach))) return;
    const int ri = nearestPixel(r);
    if (ri > 4096) { // a huge circle crossing the image: let the painter clip it
        // An image takes one painter at a time, so the text painter has to end first.
        endText();
        QPainter painter(&image_);
        painter.setPen(QPen(QColor(rgb), pen_));
        painter.drawEllipse(c, r, r);
    } else {
        QRgb *bits = pixels();
        forEachCirclePixel(nearestPixel(c.x()), nearestPixel(c.y()), ri,
                           [&](int px, int py) { stamp(bits, px, py, rgb); });
    }
    markDirty(box.toAlignedRect().adjusted(-pen_, -pen_, pen_, pen_));
}

void PlotRaster::text(QPointF at, const QString &text) {
    const QPointF p = toPixel(at.x(), at.y());
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) >= kFar || std::abs(p.y()) >= kFar)
        return;
    const QStaticText &laidOut = texts_.layOut(text);
    const QPoint topLeft(nearestPixel(p.x()), nearestPixel(p.y()));
    const QRect bounds(topLeft, laidOut.size().toSize() + QSize(2 * pen_, pen_));
    if (!bounds.intersects(image_.rect())) return;
    // The painter stays open for the texts that follow, until endText closes it.
    if (!textOpen_) {
        if (!textPainter_.begin(&image_)) return;
        textPainter_.setFont(texts_.deviceFont());
        textPainter_.setPen(textColour_);
        textOpen_ = true;
    }
    textPainter_.drawStaticText(topLeft, laidOut);
    markDirty(bounds);
    texts_.place(bounds);
}

namespace {
// The record's stream into the pixels: each run of points a curve of its own.
struct PixelReplay {
    PlotRaster &raster;
    void scale(float l, float t, float r, float b) { raster.setScale(l, t, r, b); }
    void line(float x1, float y1, float x2, float y2, QRgb rgb) { raster.line(x1, y1, x2, y2, rgb); }
    void circle(float x, float y, float r, QRgb rgb) { raster.circle(x, y, r, rgb); }
    void points(const float *x, const float *y, int n, QRgb rgb) {
        // Lines and circles leave curve_ alone, so without this a run could be joined to one of
        // the same colour recorded before them.
        raster.endCurve();
        raster.points(x, y, n, rgb);
    }
    void text(float x, float y, const QString &text) { raster.text(QPointF(x, y), text); }
};
} // namespace

// Draws over the present pixels, so any background or base image has to be filled in beforehand.
// The record's last Scale stays in force afterwards.
void PlotRaster::draw(const PlotRecord &record) {
    curve_.on = false;
    PixelReplay replay{*this};
    record.replay(replay);
}
