#include "ui/zoom_style.h"

#include "plot/scaled_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {
double gZoom = 1;
// Set while the base style measures a control at zoom 1: its own calls back into the metrics then
// get the metrics at zoom 1, and the result is scaled once.
bool gAtOne = false;
QFont gBaseFont;

bool scales(QStyle::PixelMetric metric) {
    switch (metric) {
    case QStyle::PM_ButtonMargin:
    case QStyle::PM_ButtonDefaultIndicator:
    case QStyle::PM_MenuButtonIndicator:
    case QStyle::PM_DefaultFrameWidth:
    case QStyle::PM_ScrollBarExtent:
    case QStyle::PM_ScrollBarSliderMin:
    case QStyle::PM_SliderThickness:
    case QStyle::PM_SliderLength:
    case QStyle::PM_SplitterWidth:
    case QStyle::PM_MenuHMargin:
    case QStyle::PM_MenuVMargin:
    case QStyle::PM_MenuPanelWidth:
    case QStyle::PM_MenuScrollerHeight:
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_RadioButtonLabelSpacing:
    case QStyle::PM_CheckBoxLabelSpacing:
    case QStyle::PM_MessageBoxIconSize:
    case QStyle::PM_SmallIconSize:
    case QStyle::PM_LargeIconSize:
    case QStyle::PM_IconViewIconSize:
    case QStyle::PM_ListViewIconSize:
    case QStyle::PM_ButtonIconSize:
    case QStyle::PM_ToolBarIconSize:
    case QStyle::PM_TabBarIconSize:
    case QStyle::PM_HeaderMargin:
    case QStyle::PM_FocusFrameHMargin:
    case QStyle::PM_FocusFrameVMargin:
    case QStyle::PM_ToolTipLabelFrameWidth:
    case QStyle::PM_LayoutLeftMargin:
    case QStyle::PM_LayoutTopMargin:
    case QStyle::PM_LayoutRightMargin:
    case QStyle::PM_LayoutBottomMargin:
    case QStyle::PM_LayoutHorizontalSpacing:
    case QStyle::PM_LayoutVerticalSpacing:
        return true;
    default:
        return false;
    }
}

// The sizes of controls whose measure is a fixed padding or minimum around their text: measured
// at zoom 1 around the text at zoom 1, then scaled, so that a button is s times its size at zoom 1.
bool scalesWhole(QStyle::ContentsType type) {
    return type == QStyle::CT_PushButton || type == QStyle::CT_CheckBox || type == QStyle::CT_RadioButton;
}

// The ring shows once the keyboard moved the focus (as the base style's own focus frame does), so
// a window used by mouse looks as it always did.
bool keyboardFocus(const QStyleOption &option) {
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

QString currentStyleName() {
    QStyle *style = QApplication::style();
    if (auto *proxy = qobject_cast<QProxyStyle *>(style); proxy && proxy->baseStyle())
        style = proxy->baseStyle();
    return style->name();
}
} // namespace

ZoomStyle::ZoomStyle() : QProxyStyle(QStyleFactory::create(currentStyleName())) {}

int ZoomStyle::scaled(int pixels) {
    return gAtOne || gZoom == 1 ? pixels : int(std::lround(pixels * gZoom));
}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    return scales(metric) ? scaled(base) : base;
}

QSize ZoomStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                  const QWidget *widget) const {
    if (gAtOne || gZoom == 1 || !scalesWhole(type))
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    gAtOne = true;
    const QSize atOne =
        QProxyStyle::sizeFromContents(type, option, (QSizeF(contents) / gZoom).toSize(), widget);
    gAtOne = false;
    return (QSizeF(atOne) * gZoom).toSize();
}

void ZoomStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const {
    if (element == PE_FrameFocusRect && keyboardFocus(*option)) {
        // Around the whole of an option button or check box: an empty caption has no rectangle.
        const bool whole =
            qobject_cast<const QRadioButton *>(widget) || qobject_cast<const QCheckBox *>(widget);
        drawFocusRing(*painter, whole ? widget->rect() : option->rect, option->palette);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelLineEdit && keyboardFocus(*option))
        drawFocusRing(*painter, option->rect, option->palette);
}

void ZoomStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ScrollBar && keyboardFocus(*option))
        drawFocusRing(*painter, option->rect, option->palette);
}

namespace {
void installZoomStyle() {
    if (qobject_cast<ZoomStyle *>(QApplication::style())) return;
    static const QFont base = QApplication::font(); // the font at zoom 1, before any zoom
    gBaseFont = base;
    QApplication::setStyle(new ZoomStyle); // the application owns it
}
} // namespace

void setInterfaceZoom(double s) {
    installZoomStyle();
    if (s == gZoom) return;
    gZoom = s;
    // Windows take the application font; the layout's controls have fonts of their own.
    QApplication::setFont(scaledFont(gBaseFont, s));
}

int focusRingWidth() {
    return std::max(2, int(std::lround(1.5 * gZoom)));
}

void drawFocusRing(QPainter &painter, const QRect &rect, const QPalette &palette) {
    const int w = focusRingWidth();
    if (rect.width() < 2 * w || rect.height() < 2 * w) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = palette.color(QPalette::Highlight);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
    painter.fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), colour);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), colour);
    painter.restore();
}
