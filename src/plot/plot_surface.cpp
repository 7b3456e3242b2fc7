#include "plot/plot_surface.h"

#include "plot/painter_replay.h"

#include <QFontInfo>
#include <QMetaMethod>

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
    raster_.resize((QSizeF(drawingSize) * dpr_).toSize());
    raster_.setPen(std::max(1, qRound(dpr_)));
    syncColours();
    setDeviceFont();
    raster_.fill();
    raster_.dropDirty(); // painted whole when it first shows
    // Each repaint is posted by the first drawing that makes the image dirty.
    raster_.onFirstDirty([](void *surface) { static_cast<PlotSurface *>(surface)->postFlush(); }, this);
    startRecord();
}

int PlotSurface::penFor(double zoom, double dpr) {
    const int pen = std::max(1, qRound(zoom * dpr));
    // From a zoom of 1.25 (a 1366 x 768 or 1024 x 768 projector) one pixel is too faint.
    return zoom >= 1.25 ? std::max(pen, 2) : pen;
}

void PlotSurface::setDeviceFont() {
    raster_.setFont(font(), dpr_);
}

void PlotSurface::syncColours() {
    raster_.setColours(backgroundColour(), textColour());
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

double PlotSurface::unitFor(double targetWidth) const {
    return baseSize_.width() > 0 ? targetWidth / baseSize_.width() : 1.0;
}

void PlotSurface::startRecord() {
    record_.start(float(raster_.left()), float(raster_.top()), float(raster_.right()),
                  float(raster_.bottom()));
    ++recordEpoch_;
    legend_.markCurveStart(0);
}

void PlotSurface::startFromImage() {
    QImage base = raster_.image().copy();
    startRecord();
    record_.base = std::move(base);
}

void PlotSurface::keepOp(const PlotRecord::Op &op) {
    if (record_.full()) [[unlikely]]
        startFromImage();
    record_.keepOp(op);
    raster_.endCurve(); // any other operation ends the curve, as it does when the record is replayed
}

void PlotSurface::openRun(QRgb rgb) {
    if (record_.full()) [[unlikely]]
        startFromImage();
    record_.openRun(rgb);
    raster_.endCurve();
}

QPointF PlotSurface::fromWidget(QPointF at) const {
    // Pixel p covers [p, p + 1) in device units, and its centre is the point toPixel maps onto p.
    const QPointF device = (at - QPointF(contentsRect().topLeft())) * dpr_ - QPointF(0.5, 0.5);
    const double sx = raster_.xFactor(), sy = raster_.yFactor(), left = raster_.left(), top = raster_.top();
    return {sx != 0 ? left + device.x() / sx : left, sy != 0 ? top + device.y() / sy : top};
}

void PlotSurface::setScale(float left, float top, float right, float bottom) {
    PlotRecord::Op op;
    op.kind = PlotRecord::Op::Scale;
    op.a = left, op.b = top, op.c = right, op.d = bottom;
    keepOp(op);
    raster_.setScale(left, top, right, bottom);
    emit scaleSet(left, top, right, bottom);
}

void PlotSurface::clear() {
    syncColours();
    raster_.fill();
    raster_.texts().forgetPlaces();
    textPos_ = QPointF(0, 0);
    raster_.endCurve();
    startRecord();
    if (legend_.clear()) update();
    emit cleared();
}

void PlotSurface::emitPointPlotted(float x, float y, QRgb rgb) {
    emit pointPlotted(QPointF(x, y), QColor(rgb));
}

void PlotSurface::plotPoints(const float *x, const float *y, int n, QRgb rgb) {
    if (n <= 0) return;
    keepPoints(x, y, n, rgb);
    raster_.points(x, y, n, rgb);
    if (pointListeners_)
        for (int j = 0; j < n; ++j)
            emitPointPlotted(x[j], y[j], rgb);
}

void PlotSurface::drawLine(float x1, float y1, float x2, float y2, QColor colour) {
    if (lineListeners_) emit lineDrawn(QPointF(x1, y1), QPointF(x2, y2), colour);
    PlotRecord::Op op;
    op.kind = PlotRecord::Op::Line;
    op.rgb = colour.rgb();
    op.a = x1, op.b = y1, op.c = x2, op.d = y2;
    keepOp(op);
    raster_.line(x1, y1, x2, y2, op.rgb);
}

void PlotSurface::drawCircle(float x, float y, float radius, QColor colour) {
    if (circleListeners_) emit circleDrawn(QPointF(x, y), radius, colour);
    PlotRecord::Op op;
    op.kind = PlotRecord::Op::Circle;
    op.rgb = colour.rgb();
    op.a = x, op.b = y, op.c = radius;
    keepOp(op);
    raster_.circle(x, y, radius, op.rgb);
}

void PlotSurface::setTextPosition(float x, float y) {
    textPos_ = QPointF(x, y);
}

void PlotSurface::printText(const QString &text) {
    emit textPrinted(textPos_, text);
    if (record_.full()) [[unlikely]]
        startFromImage();
    record_.keepText(float(textPos_.x()), float(textPos_.y()), text);
    raster_.endCurve();
    raster_.text(textPos_, text);
    // The next line: back to the left edge, one text line lower.
    const double sy = raster_.yFactor();
    const double lineUnits = sy != 0 ? raster_.texts().lineHeight() / sy : 0.0;
    textPos_ = QPointF(raster_.left(), textPos_.y() + lineUnits);
}

// The image afresh from the record.
void PlotSurface::redraw() {
    raster_.fill(record_.base);
    raster_.draw(record_);
}

void PlotSurface::rebuild() {
    raster_.endText();
    syncColours();
    const QSize area = contentsRect().size();
    if (area.isEmpty()) return;
    dpr_ = devicePixelRatioF();
    const QSize device = (QSizeF(area) * dpr_).toSize();
    if (device != raster_.image().size()) raster_.resize(device);
    // Half a pixel of the zoomed width spare: the layout's zoom, not its rounding, decides.
    const double zoom = baseSize_.width() > 0 ? (area.width() + 0.5) / baseSize_.width() : 1.0;
    raster_.setPen(penFor(zoom, dpr_));
    setDeviceFont();
    raster_.texts().forgetPlaces(); // placed again by the replay, in the new image's pixels
    redraw();
    raster_.dropDirty();
    update();
}

void PlotSurface::fitImage() {
    const QSize device = (QSizeF(contentsRect().size()) * devicePixelRatioF()).toSize();
    if (device != raster_.image().size() || devicePixelRatioF() != dpr_) rebuild();
}

void PlotSurface::replay(QPainter &painter, QSizeF target, const QFont &textFont) const {
    ReplayLook look;
    look.target = target;
    look.unit = unitFor(target.width());
    look.font = textFont;
    look.background = backgroundColour();
    look.text = textColour();
    look.colours = &raster_.palette();
    replayRecord(painter, record_, look);
}

QFont PlotSurface::targetFont(QSizeF target) const {
    const double factor = contentsRect().width() > 0 ? target.width() / contentsRect().width() : 1;
    QFont scaled = font();
    scaled.setPixelSize(std::max(1, qRound(QFontInfo(font()).pixelSize() * factor)));
    return scaled;
}

void PlotSurface::postFlush() {
    QMetaObject::invokeMethod(this, &PlotSurface::flushDirty, Qt::QueuedConnection);
}

void PlotSurface::flushDirty() {
    QRect pixels;
    if (!raster_.takeDirty(pixels)) return;
    const QRectF device(QPointF(pixels.topLeft()), QPointF(pixels.right() + 1, pixels.bottom() + 1));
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
        if (signal == QMetaMethod::fromSignal(method)) n = std::max(0, n + change);
    };
    count(pointListeners_, &PlotSurface::pointPlotted);
    count(lineListeners_, &PlotSurface::lineDrawn);
    count(circleListeners_, &PlotSurface::circleDrawn);
}
