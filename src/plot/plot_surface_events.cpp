// The plot surface's events: its repaint (the image, the legend, the overlays, the focus ring),
// its size, font and palette, and the keys that open its context menu.
#include "plot/plot_surface.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

void PlotSurface::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    fitImage();
}

void PlotSurface::changeEvent(QEvent *event) {
    raster_.endText();
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setDeviceFont();
        if (!record_.texts.isEmpty()) rebuild();
    } else if (event->type() == QEvent::PaletteChange) {
        rebuild();
    }
}

void PlotSurface::paintEvent(QPaintEvent *event) {
    raster_.endText();
    if (devicePixelRatioF() != dpr_) rebuild(); // moved to a screen of another scale
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    const QRect target = event->rect().intersected(area);
    const QRectF source(QPointF(target.topLeft() - area.topLeft()) * dpr_, QSizeF(target.size()) * dpr_);
    painter.drawImage(QRectF(target), raster_.image(), source);
    if (legend_.shows()) paintLegendOnScreen(painter, target);
    if (!overlays_.empty()) paintOverlaysOnScreen(painter, target);
    if (hasFocus()) { // the style's focus frame, over the sunken border
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.resetTransform(); // the overlays may have moved it
        painter.setClipRect(event->rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void PlotSurface::paintLegendOnScreen(QPainter &painter, const QRect &target) {
    const QRect area = contentsRect();
    const LegendOverlay::ScreenKey key{area.size(),
                                       dpr_,
                                       font(),
                                       backgroundColour().rgba(),
                                       textColour().rgba(),
                                       raster_.texts().placeCount()};
    const QRect left = legend_.updateScreen(
        key, [&] { return legendLook(QSizeF(area.size()), targetFont(QSizeF(area.size())), this); });
    if (!left.isEmpty()) update(left.translated(area.topLeft())); // moved away
    const QRect shown = legend_.screenRect().translated(area.topLeft());
    if (shown.intersects(target)) {
        painter.setClipRect(target);
        painter.drawImage(shown.topLeft(), legend_.screenImage());
    }
}

void PlotSurface::paintOverlaysOnScreen(QPainter &painter, const QRect &target) {
    const QRect area = contentsRect();
    painter.setClipRect(target);
    // The legend's place on the screen is its picture's, measured when that was drawn.
    OverlayFrame frame = overlayFrame(QSizeF(area.size()), targetFont(QSizeF(area.size())), this, false);
    // On the screen the picture's pixels are the image's: the mapping is the image's own.
    const double sx = raster_.xFactor(), sy = raster_.yFactor();
    frame.xFactor = sx / dpr_, frame.xOffset = (0.5 - raster_.left() * sx) / dpr_;
    frame.yFactor = sy / dpr_, frame.yOffset = (0.5 - raster_.top() * sy) / dpr_;
    if (legend_.shows()) frame.legend = QRectF(legend_.screenRect()).adjusted(1, 1, -1, -1);
    painter.translate(area.topLeft());
    paintOverlays(painter, frame);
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
