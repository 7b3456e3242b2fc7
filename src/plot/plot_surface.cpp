#include "plot/plot_surface.h"

#include "plot/picture_menu.h"

#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Pixel coordinates beyond this are far outside any image; lines are clipped before they are
// rasterised, so the bound only keeps the arithmetic in range.
constexpr double kFar = 1e9;
} // namespace

PlotSurface::PlotSurface(const QString &name, QSize drawingSize, QWidget *parent)
    : QFrame(parent), image_(drawingSize, QImage::Format_RGB32) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.fill(Qt::white);
    width_ = image_.width();
    height_ = image_.height();
    stride_ = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    addPictureMenu(*this);
}

void PlotSurface::setScale(float left, float top, float right, float bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // The corners map onto the centres of the edge pixels, so lines on the borders stay visible.
    sx_ = right_ != left_ ? (width_ - 1) / (right_ - left_) : 0.0;
    sy_ = bottom_ != top_ ? (height_ - 1) / (bottom_ - top_) : 0.0;
    emit scaleSet(left, top, right, bottom);
}

void PlotSurface::clear() {
    image_.fill(Qt::white);
    textPos_ = QPointF(0, 0);
    markDirty(image_.rect());
    emit cleared();
}

void PlotSurface::emitPointPlotted(float x, float y, QRgb rgb) {
    emit pointPlotted(QPointF(x, y), QColor(rgb));
}

void PlotSurface::plotPoints(const float *x, const float *y, int n, QRgb rgb) {
    QRgb *bits = pixels();
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int j = 0; j < n; ++j) {
        const double ux = (x[j] - left_) * sx_ + 0.5, uy = (y[j] - top_) * sy_ + 0.5;
        if (ux >= 0 && uy >= 0 && ux < width_ && uy < height_) {
            const int px = int(ux), py = int(uy);
            bits[py * stride_ + px] = rgb;
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
    }
    if (right >= 0) markDirty(left, top, right, bottom);
    if (pointListeners_)
        for (int j = 0; j < n; ++j)
            emitPointPlotted(x[j], y[j], rgb);
}

void PlotSurface::drawLine(float x1, float y1, float x2, float y2, QColor colour) {
    if (lineListeners_) emit lineDrawn(QPointF(x1, y1), QPointF(x2, y2), colour);
    QPointF a = toPixel(x1, y1), b = toPixel(x2, y2);
    // Liang-Barsky clipping against the image, widened by half a pixel.
    const double lo[2] = {-0.5, -0.5};
    const double hi[2] = {width_ - 0.5, height_ - 0.5};
    double t0 = 0, t1 = 1;
    double bound0[2] = {NAN, NAN}, bound1[2] = {NAN, NAN}; // the edge a clipped end lies on
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double s[2] = {a.x(), a.y()};
    for (int k = 0; k < 2; ++k) {
        if (!std::isfinite(s[k]) || !std::isfinite(d[k])) return;
        if (d[k] == 0) {
            if (s[k] < lo[k] || s[k] > hi[k]) return;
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
            bound0[0] = bound0[1] = NAN;
            bound0[k] = ea;
        }
        if (tb < t1) {
            t1 = tb;
            bound1[0] = bound1[1] = NAN;
            bound1[k] = eb;
        }
        if (t0 > t1) return;
    }
    // A clipped end takes its edge exactly: s + t * d would cancel badly for far-away ends.
    auto pixelAt = [&](double t, const double *bound, int k) {
        const double v = std::isnan(bound[k]) ? s[k] + t * d[k] : bound[k];
        const int limit = k == 0 ? width_ - 1 : height_ - 1;
        return std::clamp(int(std::floor(v + 0.5)), 0, limit);
    };
    int px = pixelAt(t0, bound0, 0), py = pixelAt(t0, bound0, 1);
    const int qx = pixelAt(t1, bound1, 0), qy = pixelAt(t1, bound1, 1);
    markDirty(std::min(px, qx), std::min(py, qy), std::max(px, qx), std::max(py, qy));
    QRgb *bits = pixels();
    // Bresenham, end pixel included.
    const QRgb rgb = colour.rgb();
    const int dx = std::abs(qx - px), dy = -std::abs(qy - py);
    const int stepX = px < qx ? 1 : -1, stepY = py < qy ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        setPixel(bits, px, py, rgb);
        if (px == qx && py == qy) break;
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

void PlotSurface::drawCircle(float x, float y, float radius, QColor colour) {
    if (circleListeners_) emit circleDrawn(QPointF(x, y), radius, colour);
    const QPointF c = toPixel(x, y);
    const double r = std::abs(radius * sx_);
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r)) return;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    if (!box.intersects(QRectF(-1, -1, width_ + 2, height_ + 2))) return;
    const int cx = int(std::floor(c.x() + 0.5)), cy = int(std::floor(c.y() + 0.5));
    const int ri = int(std::floor(r + 0.5));
    const QRgb rgb = colour.rgb();
    if (ri > 4096) { // a huge circle crossing the image: let the painter clip it
        QPainter painter(&image_);
        painter.setPen(colour);
        painter.drawEllipse(c, r, r);
    } else {
        // Midpoint circle.
        QRgb *bits = pixels();
        int px = ri, py = 0, err = 1 - ri;
        while (px >= py) {
            const int xs[8] = {px, py, -py, -px, -px, -py, py, px};
            const int ys[8] = {py, px, px, py, -py, -px, -px, -py};
            for (int k = 0; k < 8; ++k)
                setPixel(bits, cx + xs[k], cy + ys[k], rgb);
            ++py;
            if (err < 0) {
                err += 2 * py + 1;
            } else {
                --px;
                err += 2 * (py - px) + 1;
            }
        }
    }
    markDirty(box.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PlotSurface::setTextPosition(float x, float y) {
    textPos_ = QPointF(x, y);
}

void PlotSurface::printText(const QString &text) {
    emit textPrinted(textPos_, text);
    const QPointF p = toPixel(textPos_.x(), textPos_.y());
    if (std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < kFar && std::abs(p.y()) < kFar) {
        const QStaticText &laidOut = layOut(text);
        const QPoint topLeft(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
        const QRect bounds(topLeft, laidOut.size().toSize() + QSize(2, 1));
        if (bounds.intersects(image_.rect())) {
            QPainter painter(&image_);
            painter.setFont(font());
            painter.setPen(QColor(0, 0, 0));
            painter.drawStaticText(topLeft, laidOut);
            markDirty(bounds);
        }
    }
    // The next line: back to the left edge, one text line lower.
    const double lineUnits = sy_ != 0 ? QFontMetrics(font()).height() / sy_ : 0.0;
    textPos_ = QPointF(left_, textPos_.y() + lineUnits);
}

// Redraws print the same texts again and again: each is shaped once and kept.
const QStaticText &PlotSurface::layOut(const QString &text) {
    auto it = textCache_.constFind(text);
    if (it == textCache_.cend()) {
        if (textCache_.size() >= kTextCacheSize) textCache_.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font());
        it = textCache_.insert(text, laidOut);
    }
    return *it;
}

void PlotSurface::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) textCache_.clear();
    QFrame::changeEvent(event);
}

void PlotSurface::postFlush() {
    QMetaObject::invokeMethod(this, &PlotSurface::flushDirty, Qt::QueuedConnection);
}

void PlotSurface::flushDirty() {
    if (!dirty_) return;
    dirty_ = false;
    update(QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_))
               .translated(contentsRect().topLeft()));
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
        if (signal == QMetaMethod::fromSignal(method)) n = std::max(0, n + change);
    };
    count(pointListeners_, &PlotSurface::pointPlotted);
    count(lineListeners_, &PlotSurface::lineDrawn);
    count(circleListeners_, &PlotSurface::circleDrawn);
}

void PlotSurface::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    const QRect target = event->rect().intersected(area);
    painter.drawImage(target, image_, target.translated(-area.topLeft()));
}
