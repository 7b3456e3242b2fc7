#include "plot/plot_surface.h"

#include "plot/midpoint_circle.h"
#include "plot/picture_menu.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

PlotSurface::PlotSurface(const QString &name, QSize drawingSize, QWidget *parent)
    : QFrame(parent), baseSize_(drawingSize) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus); // Tab reaches it: its menu and its keys work from the keyboard
    dpr_ = devicePixelRatioF();
    image_ = QImage((QSizeF(drawingSize) * dpr_).toSize(), QImage::Format_RGB32);
    width_ = image_.width();
    height_ = image_.height();
    stride_ = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    pen_ = std::max(1, qRound(dpr_));
    colours_.setBackground(backgroundColour().rgb());
    setDeviceFont();
    image_.fill(backgroundColour());
    startRecord();
    addPictureMenu(*this);
}

int PlotSurface::penFor(double zoom, double dpr) {
    const int pen = std::max(1, qRound(zoom * dpr));
    // From a zoom of 1.25 (a 1366 x 768 or 1024 x 768 projector) one pixel is too faint.
    return zoom >= 1.25 ? std::max(pen, 2) : pen;
}

void PlotSurface::setDeviceFont() {
    // An open text painter still carries the old font, so it is ended and the next text opens it
    // with the new one.
    endText();
    deviceFont_ = scaledFont(font(), dpr_);
    lineHeight_ = QFontMetrics(deviceFont_).height();
}

QColor PlotSurface::backgroundColour() const {
    return palette().color(QPalette::HighlightedText);
}
QColor PlotSurface::textColour() const {
    const QRgb scheme = palette().color(QPalette::ButtonText).rgb(), background = backgroundColour().rgb();
    // Where the scheme's own colour does not read, one that reads clearly from the back of a room.
    return QColor(contrastRatio(scheme, background) >= kTextContrast
                      ? scheme
                      : withContrast(scheme, background, kChosenTextContrast));
}

void PlotSurface::startRecord() {
    // Emptied, not freed: the next curves of the same size need no new memory.
    record_.ops.clear();
    record_.xs.clear();
    record_.ys.clear();
    record_.texts.clear();
    record_.base = QImage();
    ++recordEpoch_;
    PlotRecord::Op scale;
    scale.kind = PlotRecord::Op::Scale;
    scale.a = float(left_), scale.b = float(top_), scale.c = float(right_), scale.d = float(bottom_);
    record_.ops.push_back(scale);
    runOpen_ = false;
    legendMark_ = 0;
}

void PlotSurface::startFromImage() {
    endText();
    // A deep copy, taken before the record is emptied: from here on the picture so far exists only
    // as these pixels, and a rebuild stretches them instead of drawing them again.
    QImage base = image_.copy();
    startRecord();
    record_.base = std::move(base);
}

void PlotSurface::keepOp(const PlotRecord::Op &op) {
    // At the limit the picture is folded into the base image and the list starts again, which
    // bounds the number of kept operations however long the drawing goes on.
    if (record_.ops.size() >= PlotRecord::kMaxOps) [[unlikely]]
        startFromImage();
    record_.ops.push_back(op);
    runOpen_ = false;
    curve_.on = false; // any other operation ends the curve, as it does when the record is replayed
}

void PlotSurface::scaleImpl(float left, float top, float right, float bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // The corners map onto the centres of the edge pixels, so lines on the borders stay visible.
    sx_ = right_ != left_ ? (width_ - 1) / (right_ - left_) : 0.0;
    // With top 6, bottom -6 and 401 rows, sy is 400 / -12, so y = 0 falls on row 200; the negative
    // factor turns the axis upwards. An empty range gets the factor 0 instead of a division by
    // zero.
    sy_ = bottom_ != top_ ? (height_ - 1) / (bottom_ - top_) : 0.0;
    // The x distance that Curve::next receives when it decides whether a point joins the last one;
    // a range of 0..20 gives 1.25.
    maxStep_ = float(std::abs(right_ - left_) / 16);
    curve_.on = false;
}

QPointF PlotSurface::fromWidget(QPointF at) const {
    // Pixel p covers [p, p + 1) in device units, and its centre is the point toPixel maps onto p.
    const QPointF device = (at - QPointF(contentsRect().topLeft())) * dpr_ - QPointF(0.5, 0.5);
    // The inverse of the scale: with x 0..20 on 401 columns at ratio 1, a position of 200.5
    // becomes device 200 and x = 10. A zero factor cannot be inverted, so the range's start is
    // returned.
    return {sx_ != 0 ? left_ + device.x() / sx_ : left_, sy_ != 0 ? top_ + device.y() / sy_ : top_};
}

// Pixels already drawn stay where they are. The scale is recorded in sequence with the drawing, so
// a replay also applies it only to what follows.
void PlotSurface::setScale(float left, float top, float right, float bottom) {
    PlotRecord::Op op;
    op.kind = PlotRecord::Op::Scale;
    op.a = left, op.b = top, op.c = right, op.d = bottom;
    keepOp(op);
    scaleImpl(left, top, right, bottom);
    emit scaleSet(left, top, right, bottom);
}

// Empties the picture, its record and the legend but keeps the scale, which startRecord writes
// into the new record. The legend's generation rises so that its cached image is not taken for
// current.
void PlotSurface::clear() {
    endText();
    image_.fill(backgroundColour());
    forgetTexts();
    textPos_ = QPointF(0, 0);
    curve_.on = false;
    startRecord();
    markDirty(image_.rect());
    if (!legend_.empty()) {
        legend_.clear();
        ++legendGeneration_;
        update();
    }
    emit cleared();
}

void PlotSurface::emitPointPlotted(float x, float y, QRgb rgb) {
    emit pointPlotted(QPointF(x, y), QColor(rgb));
}

void PlotSurface::plotPoints(const float *x, const float *y, int n, QRgb rgb) {
    if (n <= 0) return;
    keepPoints(x, y, n, rgb);
    Dirty box;
    drawCurve(x, y, n, colours_.shown(rgb), box);
    if (box.right >= 0) markDirty(box.left, box.top, box.right, box.bottom);
    if (pointListeners_)
        for (int j = 0; j < n; ++j)
            emitPointPlotted(x[j], y[j], rgb);
}

// The state it needs is copied into locals first: the stores into the pixels could otherwise
// alias the members, and every point would load them again. One pixel wide (zoom 1) is the
// common case and gets a loop of its own.
template <bool Wide>
void PlotSurface::drawCurveWith(const float *x, const float *y, int n, QRgb rgb, Dirty &box) {
    Curve c = curve_;
    c.colour(rgb);
    int boxLeft = box.left, boxTop = box.top, boxRight = box.right, boxBottom = box.bottom;
    QRgb *const bits = pixels();
    const double left = left_, top = top_, sx = sx_, sy = sy_;
    const int width = width_, height = height_, pen = Wide ? pen_ : 1;
    const qsizetype stride = stride_;
    const float maxStep = maxStep_;
    for (int j = 0; j < n; ++j) {
        const float xj = x[j];
        // Adding 0.5 turns the later truncation into rounding to the nearest pixel centre: 10.7
        // becomes 11.2 and then pixel 11.
        const double fx = (xj - left) * sx + 0.5, fy = (y[j] - top) * sy + 0.5;
        // Written as a negated "less than" because comparisons with NaN are false. Such a point
        // must not reach the conversion to int, where an unrepresentable value is undefined, and
        // it breaks the curve so that no line bridges the gap.
        if (!(std::abs(fx) < kFar && std::abs(fy) < kFar)) [[unlikely]] { // also NaN
            c.on = false;
            continue;
        }
        // Truncation is floor inside the image; outside, a pixel more or less only moves the
        // start of a line that is clipped anyway.
        const int px = int(fx), py = int(fy);
        // The previous pixel is saved before it is overwritten, since the connecting line starts
        // from it.
        const int lastPx = c.px, lastPy = c.py;
        const bool joined = c.next(xj, maxStep);
        c.px = px, c.py = py;
        if (joined & apart(px, py, lastPx, lastPy)) [[unlikely]] {
            Dirty part;
            segment(lastPx, lastPy, px, py, rgb, part);
            boxLeft = std::min(boxLeft, part.left), boxTop = std::min(boxTop, part.top);
            boxRight = std::max(boxRight, part.right), boxBottom = std::max(boxBottom, part.bottom);
        } else if (!Wide) {
            if ((fx >= 0) & (fy >= 0) & (px < width) & (py < height)) {
                bits[py * stride + px] = rgb;
                boxLeft = std::min(boxLeft, px), boxTop = std::min(boxTop, py);
                boxRight = std::max(boxRight, px), boxBottom = std::max(boxBottom, py);
            }
        } else if (unsigned(px + pen) < unsigned(width + 2 * pen) &&
                   unsigned(py + pen) < unsigned(height + 2 * pen)) {
            // The unsigned comparisons test both ends at once, as a negative sum wraps to a huge
            // value. With width 400 and pen 2, px from -2 to 401 passes, so a stamp whose centre
            // lies just outside still paints the part that reaches in.
            stampWide(bits, px, py, rgb);
            boxLeft = std::min(boxLeft, px - pen), boxTop = std::min(boxTop, py - pen);
            boxRight = std::max(boxRight, px + pen), boxBottom = std::max(boxBottom, py + pen);
        }
    }
    // Written back so that the next batch of points can continue from this one's last point.
    curve_ = c;
    box.add(boxLeft, boxTop, boxRight, boxBottom);
}

void PlotSurface::drawCurve(const float *x, const float *y, int n, QRgb rgb, Dirty &box) {
    if (pen_ == 1)
        drawCurveWith<false>(x, y, n, rgb, box);
    else
        drawCurveWith<true>(x, y, n, rgb, box);
}

void PlotSurface::stampWide(QRgb *bits, int px, int py, QRgb rgb) {
    // An odd pen is centred on the pixel and an even one extends further right and down: pen 3
    // covers px - 1 to px + 1, pen 2 covers px and px + 1.
    fillPixels(bits, px - (pen_ - 1) / 2, py - (pen_ - 1) / 2, px + pen_ / 2, py + pen_ / 2, rgb);
}

void PlotSurface::fillPixels(QRgb *bits, int left, int top, int right, int bottom, QRgb rgb) {
    // Both bounds are inclusive. A rectangle wholly outside the image ends up with its start
    // beyond its end, and the loops do nothing.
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
    // The line is s + t * d with t from 0 to 1. Each axis narrows the part [t0, t1] that remains
    // visible, and nothing is left once t0 passes t1.
    double t0 = 0, t1 = 1;
    double bound0[2] = {NAN, NAN}, bound1[2] = {NAN, NAN}; // the edge a clipped end lies on
    const double d[2] = {bx - ax, by - ay};
    const double s[2] = {ax, ay};
    for (int k = 0; k < 2; ++k) {
        if (!std::isfinite(s[k]) || !std::isfinite(d[k])) return false;
        // A line parallel to these edges never crosses them: it is either wholly between them or
        // gone, and dividing by d would fail.
        if (d[k] == 0) {
            if (s[k] < lo[k] || s[k] > hi[k]) return false;
            continue;
        }
        double ta = (lo[k] - s[k]) / d[k], tb = (hi[k] - s[k]) / d[k];
        double ea = lo[k], eb = hi[k];
        // A line running towards smaller coordinates enters at the high edge, so the two crossings
        // and their edges change places together.
        if (ta > tb) {
            std::swap(ta, tb);
            std::swap(ea, eb);
        }
        if (ta > t0) {
            t0 = ta;
            // The end now lies on this axis's edge alone, so an edge noted for the other axis is
            // forgotten. From x = -10 to 10 with lo = -0.5, t0 becomes 0.475 and the end gets
            // exactly -0.5.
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
} // namespace

void PlotSurface::segment(int x0, int y0, int x1, int y1, QRgb rgb, Dirty &box) {
    // A wide pen reaches half its width beyond the image.
    const double reach = pen_ / 2;
    // The limits are the outer borders of the edge pixels, half a pixel beyond their centres,
    // widened by the pen's reach.
    const double lo[2] = {-0.5 - reach, -0.5 - reach};
    const double hi[2] = {width_ - 0.5 + reach, height_ - 0.5 + reach};
    double ends[4];
    if (!clipLine(x0, y0, x1, y1, lo, hi, ends)) return;
    auto pixelAt = [&](double v, int k) {
        // An end clipped to the far edge would round one pixel too far: with width 400 and pen 1,
        // 399.5 + 0.5 gives 400, which the clamp brings back to 399.
        const int limit = (k == 0 ? width_ - 1 : height_ - 1) + int(reach);
        return std::clamp(int(std::floor(v + 0.5)), -int(reach), limit);
    };
    int px = pixelAt(ends[0], 0), py = pixelAt(ends[1], 1);
    const int qx = pixelAt(ends[2], 0), qy = pixelAt(ends[3], 1);
    box.add(std::min(px, qx) - pen_, std::min(py, qy) - pen_, std::max(px, qx) + pen_,
            std::max(py, qy) + pen_);
    QRgb *bits = pixels();
    // The rectangle uses the same offsets around the pixel as stampWide, so straight and slanted
    // lines have the same thickness and position.
    if (pen_ > 1 && (px == qx || py == qy)) { // the grids' lines: one rectangle
        fillPixels(bits, std::min(px, qx) - (pen_ - 1) / 2, std::min(py, qy) - (pen_ - 1) / 2,
                   std::max(px, qx) + pen_ / 2, std::max(py, qy) + pen_ / 2, rgb);
        return;
    }
    // Bresenham, end pixel included.
    const int dx = std::abs(qx - px), dy = -std::abs(qy - py);
    const int stepX = px < qx ? 1 : -1, stepY = py < qy ? 1 : -1;
    // dy is negative, so err balances the two directions. From (0, 0) to (4, 1) it starts at 3 and
    // the pixels are (0, 0), (1, 0), (2, 1), (3, 1) and (4, 1).
    int err = dx + dy;
    for (;;) {
        stamp(bits, px, py, rgb);
        if (px == qx && py == qy) break;
        // Taken once before either step: both tests must see the same error, although the first
        // branch changes err.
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

void PlotSurface::lineImpl(float x1, float y1, float x2, float y2, QRgb rgb) {
    const QPointF a = toPixel(x1, y1), b = toPixel(x2, y2);
    // Ends beyond kFar only keep their direction: the clipping below needs finite arithmetic.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    const double reach = pen_ / 2;
    const double lo[2] = {-0.5 - reach, -0.5 - reach};
    const double hi[2] = {width_ - 0.5 + reach, height_ - 0.5 + reach};
    double ends[4];
    // Clipped in double before the ends become int, because a far-away end would not fit one. The
    // segment method clips again, in whole pixels, for its other caller, the curves.
    if (!clipLine(a.x(), a.y(), b.x(), b.y(), lo, hi, ends)) return;
    Dirty box;
    segment(int(std::floor(ends[0] + 0.5)), int(std::floor(ends[1] + 0.5)), int(std::floor(ends[2] + 0.5)),
            int(std::floor(ends[3] + 0.5)), rgb, box);
    if (box.right >= 0) markDirty(box.left, box.top, box.right, box.bottom);
}

void PlotSurface::drawLine(float x1, float y1, float x2, float y2, QColor colour) {
    if (lineListeners_) emit lineDrawn(QPointF(x1, y1), QPointF(x2, y2), colour);
    PlotRecord::Op op;
    op.kind = PlotRecord::Op::Line;
    op.rgb = colour.rgb();
    op.a = x1, op.b = y1, op.c = x2, op.d = y2;
    keepOp(op);
    lineImpl(x1, y1, x2, y2, colours_.shown(op.rgb));
}

void PlotSurface::circleImpl(float x, float y, float radius, QRgb rgb) {
    const QPointF c = toPixel(x, y);
    // The radius is scaled by the x axis alone, so a circle stays round on the screen even where
    // the two axes have different scales.
    const double r = std::abs(radius * sx_);
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r)) return;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const double reach = pen_ / 2 + 1;
    // A circle whose bounding box misses the image is dropped here, before its centre is converted
    // to int.
    if (!box.intersects(QRectF(-reach, -reach, width_ + 2 * reach, height_ + 2 * reach))) return;
    const int cx = int(std::floor(c.x() + 0.5)), cy = int(std::floor(c.y() + 0.5));
    const int ri = int(std::floor(r + 0.5));
    if (ri > 4096) { // a huge circle crossing the image: let the painter clip it
        // A QImage takes one active painter at a time, so the text painter has to let go first.
        endText();
        QPainter painter(&image_);
        painter.setPen(QPen(QColor(rgb), pen_));
        painter.drawEllipse(c, r, r);
    } else {
        QRgb *bits = pixels();
        forEachCirclePixel(cx, cy, ri, [&](int x, int y) { stamp(bits, x, y, rgb); });
    }
    markDirty(box.toAlignedRect().adjusted(-pen_, -pen_, pen_, pen_));
}

void PlotSurface::drawCircle(float x, float y, float radius, QColor colour) {
    if (circleListeners_) emit circleDrawn(QPointF(x, y), radius, colour);
    PlotRecord::Op op;
    op.kind = PlotRecord::Op::Circle;
    op.rgb = colour.rgb();
    op.a = x, op.b = y, op.c = radius;
    keepOp(op);
    circleImpl(x, y, radius, colours_.shown(op.rgb));
}

void PlotSurface::setTextPosition(float x, float y) {
    textPos_ = QPointF(x, y);
}

void PlotSurface::textImpl(QPointF at, const QString &text) {
    const QPointF p = toPixel(at.x(), at.y());
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) >= kFar || std::abs(p.y()) >= kFar)
        return;
    const QStaticText &laidOut = layOut(text);
    const QPoint topLeft(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
    const QRect bounds(topLeft, laidOut.size().toSize() + QSize(2 * pen_, pen_));
    if (!bounds.intersects(image_.rect())) return;
    if (!textOpen_) {
        // The painter stays open for the texts that follow, which saves a begin and end for each;
        // endText closes it.
        if (!textPainter_.begin(&image_)) return;
        textPainter_.setFont(deviceFont_);
        textPainter_.setPen(textColour());
        textOpen_ = true;
    }
    textPainter_.drawStaticText(topLeft, laidOut);
    markDirty(bounds);
    // Each place once: a redraw prints the same texts at the same places again.
    const uint64_t key = uint64_t(uint16_t(bounds.x())) << 48 | uint64_t(uint16_t(bounds.y())) << 32 |
                         uint64_t(uint16_t(bounds.width())) << 16 | uint16_t(bounds.height());
    // The key packs x, y, width and height into 16 bits each, and textRects unpacks it. A negative
    // x such as -3 is stored as 65533 and comes back as -3 through the signed conversion there.
    textBoxes_.insert(key);
}

void PlotSurface::forgetTexts() {
    textBoxes_.clear();
}

void PlotSurface::printText(const QString &text) {
    emit textPrinted(textPos_, text);
    PlotRecord::Op op;
    op.kind = PlotRecord::Op::Text;
    op.a = float(textPos_.x()), op.b = float(textPos_.y());
    op.first = int32_t(record_.texts.size());
    keepOp(op);
    record_.texts.push_back(text);
    textImpl(textPos_, text);
    // The next line: back to the left edge, one text line lower.
    const double lineUnits = sy_ != 0 ? lineHeight_ / sy_ : 0.0;
    // In a scale whose y grows upwards sy is negative, so adding the line moves the position down:
    // 20 pixels at -40 pixels per unit change y by -0.5.
    textPos_ = QPointF(left_, textPos_.y() + lineUnits);
}

// Redraws print the same texts again and again: each is shaped once and kept.
const QStaticText &PlotSurface::layOut(const QString &text) {
    auto it = textCache_.constFind(text);
    if (it == textCache_.cend()) {
        // The cache is emptied as a whole when full, which also ends the life of references
        // returned earlier; a caller should use the result before asking for another text.
        if (textCache_.size() >= kTextCacheSize) textCache_.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        // Shaped for the current device font, which is why rebuild and a font change clear the
        // cache.
        laidOut.prepare(QTransform(), deviceFont_);
        it = textCache_.insert(text, laidOut);
    }
    return *it;
}

void PlotSurface::replayInto(const PlotRecord &record) {
    image_.fill(backgroundColour());
    if (!record.base.isNull()) {
        QPainter painter(&image_); // pixels enlarged as they are: their colours stay exact
        painter.drawImage(QRect(QPoint(0, 0), image_.size()), record.base);
    }
    curve_.on = false;
    Dirty box;
    for (const PlotRecord::Op &op : record.ops) {
        switch (op.kind) {
        case PlotRecord::Op::Scale:
            scaleImpl(op.a, op.b, op.c, op.d);
            break;
        case PlotRecord::Op::Line:
            lineImpl(op.a, op.b, op.c, op.d, colours_.shown(op.rgb));
            break;
        case PlotRecord::Op::Circle:
            circleImpl(op.a, op.b, op.c, colours_.shown(op.rgb));
            break;
        case PlotRecord::Op::Points:
            curve_.on = false;
            drawCurve(record.xs.data() + op.first, record.ys.data() + op.first, op.count,
                      colours_.shown(op.rgb), box);
            break;
        case PlotRecord::Op::Text:
            textImpl(QPointF(op.a, op.b), record.texts[op.first]);
            break;
        }
    }
}

void PlotSurface::rebuild() {
    endText();
    colours_.setBackground(backgroundColour().rgb());
    const QSize area = contentsRect().size();
    if (area.isEmpty()) return;
    dpr_ = devicePixelRatioF();
    const QSize device = (QSizeF(area) * dpr_).toSize();
    if (device != image_.size()) {
        image_ = QImage(device, QImage::Format_RGB32);
        width_ = image_.width();
        height_ = image_.height();
        stride_ = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
        bits_ = nullptr;
        mayBeShared_ = true;
    }
    // Half a pixel of the zoomed width spare: the layout's zoom, not its rounding, decides.
    const double zoom = baseSize_.width() > 0 ? (area.width() + 0.5) / baseSize_.width() : 1.0;
    pen_ = penFor(zoom, dpr_);
    setDeviceFont();
    textCache_.clear();
    forgetTexts(); // placed again by the replay, in the new image's pixels
    replayInto(record_);
    dirty_ = false;
    update();
}

void PlotSurface::fitImage() {
    const QSize device = (QSizeF(contentsRect().size()) * devicePixelRatioF()).toSize();
    // An unchanged size and ratio needs no replay, which can be long for a full record.
    if (device != image_.size() || devicePixelRatioF() != dpr_) rebuild();
}

void PlotSurface::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    fitImage();
}

void PlotSurface::changeEvent(QEvent *event) {
    endText();
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setDeviceFont();
        textCache_.clear();
        // Only texts depend on the font, so a picture without any keeps its pixels. A new palette,
        // in contrast, changes the background too and needs the whole replay.
        if (!record_.texts.isEmpty()) rebuild();
    } else if (event->type() == QEvent::PaletteChange) {
        rebuild();
    }
}

void PlotSurface::postFlush() {
    // Queued, so the flush runs once control is back in the event loop, when the drawing calls
    // made until then have enlarged the rectangle.
    QMetaObject::invokeMethod(this, &PlotSurface::flushDirty, Qt::QueuedConnection);
}

void PlotSurface::flushDirty() {
    if (!dirty_) return;
    dirty_ = false;
    // The dirty edges are inclusive, hence the + 1: columns 30 to 44 at ratio 1.5 are 20 to 30 in
    // widget units. The extra unit on each side below covers fractional borders.
    const QRectF device(QPointF(dirtyLeft_, dirtyTop_), QPointF(dirtyRight_ + 1, dirtyBottom_ + 1));
    const QRectF logical(device.topLeft() / dpr_, device.size() / dpr_);
    // Within the drawing area: the frame, and the labels that overlap it, need no repaint.
    update(logical.toAlignedRect()
               .adjusted(-1, -1, 1, 1)
               .translated(contentsRect().topLeft())
               .intersected(contentsRect()));
}

// Qt calls these with its connection lock held, so they only count, never ask Qt back.
void PlotSurface::connectNotify(const QMetaMethod &signal) {
    countListeners(signal, +1);
}
void PlotSurface::disconnectNotify(const QMetaMethod &signal) {
    countListeners(signal, -1);
}

void PlotSurface::countListeners(const QMetaMethod &signal, int change) {
    auto count = [&](int &n, auto method) {
        // Keeping counts lets the drawing methods skip building and sending a signal for each
        // point, line or circle when nobody is connected.
        if (signal == QMetaMethod::fromSignal(method)) n = std::max(0, n + change);
    };
    count(pointListeners_, &PlotSurface::pointPlotted);
    count(lineListeners_, &PlotSurface::lineDrawn);
    count(circleListeners_, &PlotSurface::circleDrawn);
}

void PlotSurface::paintEvent(QPaintEvent *event) {
    endText();
    if (devicePixelRatioF() != dpr_) rebuild(); // moved to a screen of another scale
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    const QRect target = event->rect().intersected(area);
    const QRectF source(QPointF(target.topLeft() - area.topLeft()) * dpr_, QSizeF(target.size()) * dpr_);
    painter.drawImage(QRectF(target), image_, source);
    if (legendVisible_ && !legend_.empty()) {
        updateLegendImage();
        const QRect shown = legendRect_.translated(area.topLeft());
        if (shown.intersects(target)) {
            painter.setClipRect(target);
            painter.drawImage(shown.topLeft(), legendImage_);
        }
    }
    if (!overlays_.empty()) {
        painter.setClipRect(target);
        OverlayFrame frame = overlayFrame(QSizeF(area.size()), targetFont(QSizeF(area.size())), this);
        // On the screen the picture's pixels are the image's: the mapping is the image's own.
        frame.xFactor = sx_ / dpr_, frame.xOffset = (0.5 - left_ * sx_) / dpr_;
        frame.yFactor = sy_ / dpr_, frame.yOffset = (0.5 - top_ * sy_) / dpr_;
        if (legendVisible_ && !legend_.empty()) frame.legend = QRectF(legendRect_).adjusted(1, 1, -1, -1);
        painter.translate(area.topLeft());
        paintOverlays(painter, frame);
    }
    if (hasFocus()) { // the style's focus frame, over the sunken border
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.resetTransform(); // the overlays may have moved it
        painter.setClipRect(event->rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

namespace {
// There the window system itself turns the menu key into a context menu asked for by keyboard.
bool menuKeySendsContextMenu() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows");
}
} // namespace

bool PlotSurface::event(QEvent *event) {
    // The menu key (a context menu asked for from the keyboard) and Shift+F10 open the menu in the
    // middle of the plot rather than at its corner.
    const bool fromKeyboard =
        event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    const bool menuKey = key && ((key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) ||
                                 (key->key() == Qt::Key_Menu && !menuKeySendsContextMenu()));
    if ((fromKeyboard || menuKey) && contextMenuPolicy() == Qt::CustomContextMenu) {
        emit customContextMenuRequested(contentsRect().center());
        return true;
    }
    return QFrame::event(event);
}

void PlotSurface::updateLegendImage() {
    // Laid out and drawn once per change, not at every repaint: a click that draws a curve
    // repaints the plot, and the legend's texts cost more than the picture's copy.
    const QSize area = contentsRect().size();
    const LegendKey key{
        legendGeneration_,        area, dpr_, font(), backgroundColour().rgba(), textColour().rgba(),
        size_t(textBoxes_.size())};
    if (key == legendKey_ && !legendImage_.isNull()) return;
    legendKey_ = key;
    const QFont textFont = targetFont(QSizeF(area));
    const QRectF local(QPointF(0, 0), QSizeF(area));
    const double unit = baseSize_.width() > 0 ? local.width() / baseSize_.width() : 1.0;
    const std::vector<QRectF> texts = textRects(local.size());
    const QRectF box = legendBox(local, legend_, textFont, unit, this, texts);
    // The outline is centred on the box: half a pen outside it, rounded out to whole pixels.
    const QRect was = legendRect_;
    legendRect_ = box.adjusted(-unit, -unit, unit, unit).toAlignedRect().intersected(local.toAlignedRect());
    if (was != legendRect_ && !was.isEmpty()) update(was.translated(contentsRect().topLeft())); // moved away
    legendImage_ = QImage(legendRect_.size() * dpr_, QImage::Format_ARGB32_Premultiplied);
    legendImage_.setDevicePixelRatio(dpr_);
    legendImage_.fill(Qt::transparent);
    if (legendRect_.isEmpty()) return;
    QPainter painter(&legendImage_);
    painter.translate(-QPointF(legendRect_.topLeft()));
    paintLegend(painter, local, legend_, textFont, unit, backgroundColour(), textColour(), texts, &colours_);
}

std::vector<QRectF> PlotSurface::textRects(QSizeF target) const {
    std::vector<QRectF> rects;
    if (width_ <= 0 || height_ <= 0) return rects;
    // The boxes are kept in image pixels: for an image 600 wide and a target 300 wide they are
    // halved.
    const double kx = target.width() / width_, ky = target.height() / height_;
    rects.reserve(size_t(textBoxes_.size()));
    for (const quint64 key : textBoxes_) {
        const int x = int16_t(key >> 48), y = int16_t(key >> 32), w = uint16_t(key >> 16), h = uint16_t(key);
        rects.emplace_back(x * kx, y * ky, w * kx, h * ky);
    }
    return rects;
}

void PlotSurface::replay(QPainter &painter, QSizeF target, const QFont &textFont) const {
    if (target.isEmpty()) return;
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), target));
    painter.fillRect(QRectF(QPointF(0, 0), target), backgroundColour());
    if (!record_.base.isNull()) painter.drawImage(QRectF(QPointF(0, 0), target), record_.base);
    // One pixel of the layout's own size, in the target's units.
    const double unit = baseSize_.width() > 0 ? target.width() / baseSize_.width() : 1.0;
    double left = 0, top = 0, sx = 0, sy = 0, maxStep = 0;
    auto at = [&](double x, double y) {
        return QPointF((x - left) * sx + unit / 2, (y - top) * sy + unit / 2);
    };
    painter.setFont(textFont);
    painter.setBrush(Qt::NoBrush);
    for (const PlotRecord::Op &op : record_.ops) {
        const QColor colour(colours_.shown(op.rgb));
        QPen pen(colour, unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        switch (op.kind) {
        case PlotRecord::Op::Scale:
            left = op.a, top = op.b;
            sx = op.c != op.a ? (target.width() - unit) / (double(op.c) - op.a) : 0.0;
            sy = op.d != op.b ? (target.height() - unit) / (double(op.d) - op.b) : 0.0;
            maxStep = std::abs(double(op.c) - op.a) / 16;
            break;
        case PlotRecord::Op::Line:
            painter.setPen(pen);
            painter.drawLine(at(op.a, op.b), at(op.c, op.d));
            break;
        case PlotRecord::Op::Circle: {
            painter.setPen(pen);
            const double r = std::abs(op.c * sx);
            painter.drawEllipse(at(op.a, op.b), r, r);
            break;
        }
        case PlotRecord::Op::Points: {
            // Each curve as one polyline; a point that starts no line is a pen-sized square.
            painter.setPen(pen);
            Curve curve;
            curve.colour(op.rgb);
            QPolygonF line;
            auto flush = [&] {
                if (line.size() == 1)
                    painter.fillRect(QRectF(line[0] - QPointF(unit / 2, unit / 2), QSizeF(unit, unit)),
                                     colour);
                else if (line.size() > 1)
                    painter.drawPolyline(line);
                line.clear();
            };
            for (int32_t j = op.first; j < op.first + op.count; ++j) {
                const float x = record_.xs[size_t(j)], y = record_.ys[size_t(j)];
                const QPointF p = at(x, y);
                if (!(std::abs(p.x()) < kFar && std::abs(p.y()) < kFar)) {
                    flush();
                    curve.on = false;
                    continue;
                }
                if (!curve.next(x, float(maxStep))) flush();
                line.push_back(p);
            }
            flush();
            break;
        }
        case PlotRecord::Op::Text:
            painter.setPen(textColour());
            painter.drawText(QRectF(at(op.a, op.b) - QPointF(unit / 2, unit / 2), target),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, record_.texts[op.first]);
            break;
        }
    }
    painter.restore();
}

void PlotSurface::addLegendEntry(const QString &text, const QColor &colour, const CurveAxis &x,
                                 const CurveAxis &y, Mark mark) {
    // The points and circle centres of its colour drawn since the mark, gathered into one list;
    // they are one line where points were drawn or a line of the colour led to a circle (a graph).
    const QRgb rgb = colour.rgb();
    scratchXs_.clear();
    scratchYs_.clear();
    bool joined = false;
    for (size_t i = std::min(legendMark_, record_.ops.size()); i < record_.ops.size(); ++i) {
        const PlotRecord::Op &op = record_.ops[i];
        if (op.rgb != rgb) continue;
        if (op.kind == PlotRecord::Op::Points) {
            scratchXs_.insert(scratchXs_.end(), record_.xs.begin() + op.first,
                              record_.xs.begin() + op.first + op.count);
            scratchYs_.insert(scratchYs_.end(), record_.ys.begin() + op.first,
                              record_.ys.begin() + op.first + op.count);
            joined = true;
        } else if (op.kind == PlotRecord::Op::Circle) {
            scratchXs_.push_back(op.a);
            scratchYs_.push_back(op.b);
        } else if (op.kind == PlotRecord::Op::Line && !scratchXs_.empty()) {
            joined |= op.c == scratchXs_.back() && op.d == scratchYs_.back();
        }
    }
    if (mark == Mark::next) markCurveStart();
    const bool known = std::any_of(legend_.begin(), legend_.end(), [&](const LegendEntry &e) {
        return e.text == text && e.rgb == rgb && e.xs == scratchXs_ && e.ys == scratchYs_;
    });
    if (known) return; // a redraw: the lists stay for the next command, without a new allocation
    LegendEntry entry;
    entry.text = text;
    entry.rgb = rgb;
    entry.xs = scratchXs_;
    entry.ys = scratchYs_;
    entry.x = x;
    entry.y = y;
    entry.joined = joined;
    legend_.push_back(std::move(entry));
    ++legendAdded_;
    if (legend_.size() > kMaxLegendEntries) legend_.erase(legend_.begin()); // the oldest curve's name
    ++legendGeneration_;
    update(contentsRect());
    emit legendEntryAdded(int(legend_.size()) - 1);
}

QStringList PlotSurface::legendEntries() const {
    return legendLines(legend_);
}

void PlotSurface::setLegendVisible(bool visible) {
    if (visible == legendVisible_) return;
    legendVisible_ = visible;
    ++legendGeneration_;
    update(contentsRect());
}

void PlotSurface::paintLegendOver(QPainter &painter, QSizeF target, const QFont &textFont) const {
    if (target.isEmpty()) return;
    const double unit = baseSize_.width() > 0 ? target.width() / baseSize_.width() : 1.0;
    if (legendVisible_ && !legend_.empty())
        paintLegend(painter, QRectF(QPointF(0, 0), target), legend_, textFont, unit, backgroundColour(),
                    textColour(), textRects(target), &colours_);
    if (!overlays_.empty()) paintOverlays(painter, overlayFrame(target, textFont, painter.device()));
}

QFont PlotSurface::targetFont(QSizeF target) const {
    const double factor = contentsRect().width() > 0 ? target.width() / contentsRect().width() : 1;
    QFont scaled = font();
    // QFontInfo gives the size in pixels even for a font set in points. A 13-pixel font on a
    // 400-wide area becomes 26 for a target of 800; the lower limit of 1 is there because
    // setPixelSize needs a positive size.
    scaled.setPixelSize(std::max(1, qRound(QFontInfo(font()).pixelSize() * factor)));
    return scaled;
}
