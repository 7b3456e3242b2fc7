// A drawing surface with a persistent image and user coordinates. Each operation draws straight
// into the image, marks the touched pixels dirty and reports itself, in user coordinates, through
// its signal; repaints are coalesced and paint only the dirty part from the image.
#pragma once

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QStaticText>

#include <algorithm>

class PlotSurface : public QFrame {
    Q_OBJECT
  public:
    // `drawingSize` is the size of the image, inside the frame's sunken border.
    PlotSurface(const QString &name, QSize drawingSize, QWidget *parent = nullptr);

    void setScale(float left, float top, float right, float bottom);
    void clear();
    // plotPoint for each of n points in order, with one look at the image and the listeners.
    void plotPoints(const float *x, const float *y, int n, QRgb rgb);
    void drawLine(float x1, float y1, float x2, float y2, QColor colour);
    void drawCircle(float x, float y, float radius, QColor colour);
    void plotPoint(float x, float y, const QColor &colour) { plotPoint(x, y, colour.rgb()); }
    // The same for a colour given as 0xffRRGGBB, the form the hot loops of the commands use.
    void plotPoint(float x, float y, QRgb rgb) {
        const double ux = (x - left_) * sx_ + 0.5, uy = (y - top_) * sy_ + 0.5;
        if (ux >= 0 && uy >= 0 && ux < width_ && uy < height_) { // truncation is floor here
            const int px = int(ux), py = int(uy);
            pixels()[py * stride_ + px] = rgb;
            markDirty(px, py, px, py);
        }
        if (pointListeners_) emitPointPlotted(x, y, rgb);
    }
    void setTextPosition(float x, float y);
    void printText(const QString &text);

    // A copy taken of it shares its pixels until the surface draws again (then the surface detaches).
    const QImage &image() const {
        mayBeShared_ = true;
        return image_;
    }
    QPointF textPosition() const { return textPos_; }
    // The user coordinates of the drawing area's corners, as set by setScale.
    QRectF scale() const { return QRectF(QPointF(left_, top_), QPointF(right_, bottom_)); }
    // Pixel column and row of a user point (may lie outside the image).
    QPointF toPixel(double x, double y) const { return {(x - left_) * sx_, (y - top_) * sy_}; }

  signals:
    void scaleSet(double left, double top, double right, double bottom);
    void cleared();
    void lineDrawn(QPointF from, QPointF to, QColor colour);
    void circleDrawn(QPointF centre, double radius, QColor colour);
    void pointPlotted(QPointF at, QColor colour);
    void textPrinted(QPointF at, QString text);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

  private:
    // The image's pixels for writing; bits() detaches the image if a copy of it is shared.
    // The pixels are only shared after image() handed the image out; only then does bits() (which
    // detaches a shared image) have to be asked again.
    QRgb *pixels() {
        if (mayBeShared_ || !bits_) [[unlikely]] {
            bits_ = reinterpret_cast<QRgb *>(image_.bits());
            mayBeShared_ = false;
        }
        return bits_;
    }
    void setPixel(QRgb *pixels, int px, int py, QRgb rgb) {
        if (unsigned(px) < unsigned(width_) && unsigned(py) < unsigned(height_))
            pixels[py * stride_ + px] = rgb;
    }
    // Grows the rectangle to repaint (pixels, inclusive); one repaint is posted for many operations.
    void markDirty(int left, int top, int right, int bottom) {
        if (!dirty_) {
            dirty_ = true;
            dirtyLeft_ = left, dirtyTop_ = top, dirtyRight_ = right, dirtyBottom_ = bottom;
            postFlush();
            return;
        }
        dirtyLeft_ = std::min(dirtyLeft_, left), dirtyTop_ = std::min(dirtyTop_, top);
        dirtyRight_ = std::max(dirtyRight_, right), dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
    void markDirty(const QRect &r) {
        const QRect c = r.intersected(image_.rect());
        if (!c.isEmpty()) markDirty(c.left(), c.top(), c.right(), c.bottom());
    }
    void postFlush();
    const QStaticText &layOut(const QString &text);
    void emitPointPlotted(float x, float y, QRgb rgb);
    void flushDirty();
    void countListeners(const QMetaMethod &signal, int change);

    QImage image_;
    int width_ = 0, height_ = 0;
    QRgb *bits_ = nullptr;
    mutable bool mayBeShared_ = true;
    qsizetype stride_ = 0; // in pixels
    double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
    double sx_ = 1, sy_ = 1; // pixels per user unit, signed
    QPointF textPos_;
    static constexpr qsizetype kTextCacheSize = 4096;
    QHash<QString, QStaticText> textCache_;
    bool dirty_ = false;
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = 0, dirtyBottom_ = 0;
    // Connections to the per-pixel signals; they are emitted only while there are any.
    int pointListeners_ = 0, lineListeners_ = 0, circleListeners_ = 0;
};
