// The zoom of everything that opens over the layout: the application's font and a style whose
// metrics (indicators, icons, margins, the minimum size of a button) grow with the layout's zoom s,
// so tooltips, message boxes, the standard dialogs and the menus come up s times their size.
// The layout's own controls take their fonts from LayoutZoom, which sets them explicitly: the
// application font never reaches them, so nothing is scaled twice. At s = 1 every metric is the
// base style's own.
//
// The style also draws the keyboard focus as a ring of at least 2 px in the palette's highlight
// colour, at any zoom, on buttons, boxes, scroll bars and whatever asks for PE_FrameFocusRect,
// once the focus has moved by keyboard (as the base style shows its focus frame).
#pragma once

#include <QProxyStyle>

class ZoomStyle : public QProxyStyle {
    Q_OBJECT
  public:
    // The base style is a fresh instance of the application's current style.
    ZoomStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // `pixels` of the base style at the interface's zoom (unchanged while a size at zoom 1 is asked).
    static int scaled(int pixels);
};

// The zoom of the whole interface (1: as the base style and font have it). Installs the style on
// the application the first time.
void setInterfaceZoom(double s);
// The width of the focus ring at the interface's zoom, in device-independent pixels.
int focusRingWidth();
// Draws the ring just inside `rect`.
void drawFocusRing(QPainter &painter, const QRect &rect, const QPalette &palette);
