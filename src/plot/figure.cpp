/*
 * Surrounds a plot picture with its axis texts and delivers the result as an image, on a fitted
 * page or as a printer orientation. The axes come from a callback stored on the surface and asked
 * anew by each figureAxes call. figureLayout turns axes and font into the figure's size and the
 * picture's rectangle; paintFigure scales that layout into a page and hands the picture's
 * rectangle to a callback. Layout and texts are measured separately, so both need the same axes
 * and font to line up.
 */
#include "plot/figure.h"

#include "core/number_text.h"
#include "plot/picture_export.h"
#include "plot/plot_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// Kept as a child of the surface, so that it goes with it.
class FigureAxesSource : public QObject {
  public:
    FigureAxesSource(PlotSurface &surface, std::function<FigureAxes()> axes)
        : QObject(&surface), axes_(std::move(axes)) {
        setObjectName(QStringLiteral("figureAxes"));
    }
    // An empty callback gives empty axes, because calling an empty std::function would throw.
    FigureAxes axes() const { return axes_ ? axes_() : FigureAxes(); }

  private:
    std::function<FigureAxes()> axes_;
};

// The texts' font and the margins, in the figure's pixels.
struct Metrics {
    QFont font;
    // The font's height, a third of it, and the width of the widest y number (0 without y ticks).
    double line, pad, yNumbers;
};

Metrics metricsOf(const FigureAxes &axes, const QFont &font) {
    Metrics m{font, 0, 0, 0};
    const QFontMetricsF metrics(m.font);
    m.line = metrics.height();
    m.pad = m.line / 3;
    for (const FigureTick &tick : axes.y)
        m.yNumbers = std::max(m.yNumbers, metrics.horizontalAdvance(tick.text));
    return m;
}

// The name does not count: axes that hold only a name still give the bare picture.
bool hasAxes(const FigureAxes &axes) {
    return !axes.x.empty() || !axes.y.empty() || !axes.xCaption.isEmpty() || !axes.xTitle.isEmpty() ||
           !axes.yTitle.isEmpty();
}

// Found by its name: a class without Q_OBJECT is no type to findChild.
FigureAxesSource *sourceOf(const PlotSurface &surface) {
    // A child of that name but of another type gives null, like no child at all.
    return dynamic_cast<FigureAxesSource *>(
        surface.findChild<QObject *>(QStringLiteral("figureAxes"), Qt::FindDirectChildrenOnly));
}

// The numbers beside and below the plot's rectangle, the x caption and title below, the y title
// above, in the figure's pixels.
void paintAxes(const PlotSurface &surface, const FigureAxes &axes, QPainter &painter, const QRectF &plot,
               const QFont &font) {
    const Metrics m = metricsOf(axes, font);
    const QRectF scale = surface.scale();
    // Linear from the scale's top edge to the plot's: with a scale from 24 at the top to 12 at the
    // bottom, y = 18 gives (18 - 24) / (12 - 24) = 0.5, the middle row.
    auto rowOf = [&](double y) {
        return plot.top() + (y - scale.top()) / (scale.bottom() - scale.top()) * plot.height();
    };
    auto columnOf = [&](double x) {
        return plot.left() + (x - scale.left()) / (scale.right() - scale.left()) * plot.width();
    };
    painter.setFont(m.font);
    painter.setPen(surface.textColour());
    const int middle = Qt::AlignVCenter | Qt::TextDontClip;
    for (const FigureTick &tick : axes.y)
        painter.drawText(QRectF(m.pad, rowOf(tick.at) - m.line / 2, m.yNumbers, m.line),
                         int(Qt::AlignRight) | middle, tick.text);
    const double numbers = plot.bottom() + m.pad;
    // Each number is centred under its grid line in a box four lines wide; TextDontClip lets a
    // longer one run past it.
    for (const FigureTick &tick : axes.x)
        painter.drawText(QRectF(columnOf(tick.at) - m.line * 2, numbers, m.line * 4, m.line),
                         int(Qt::AlignHCenter) | middle, tick.text);
    // The caption shares the row of the x numbers, flush with the plot's right edge, and the title
    // takes the row below; figureLayout's bottom margin holds exactly these two rows.
    const QRectF last(plot.left(), numbers, plot.width(), m.line);
    painter.drawText(last, int(Qt::AlignRight) | middle, axes.xCaption);
    painter.drawText(last.translated(0, m.line), int(Qt::AlignRight) | middle, axes.xTitle);
    painter.drawText(QRectF(m.pad, m.pad, plot.right() - m.pad, m.line), int(Qt::AlignLeft) | middle,
                     axes.yTitle);
}

} // namespace

void setFigureAxes(PlotSurface &surface, std::function<FigureAxes()> axes) {
    // The old source goes first, so that the lookup by name finds a single child; deleting null
    // does nothing.
    delete sourceOf(surface);
    new FigureAxesSource(surface, std::move(axes));
}

FigureAxes figureAxes(const PlotSurface &surface) {
    const FigureAxesSource *source = sourceOf(surface);
    return source ? source->axes() : FigureAxes();
}

QString scaleText(double scale) {
    // Written as a negated test so that NaN lands here too; zero, negative and infinite scales
    // have no usable logarithm.
    if (!(scale > 0) || !std::isfinite(scale)) return formatDigits(scale, 4);
    // The small addition keeps an exact power of ten from falling to the exponent below when log10
    // comes out slightly short. 2.5e13 gives exponent 13 and mantissa 2.5.
    const int exponent = int(std::floor(std::log10(scale) + 1e-9));
    if (exponent >= 0 && exponent <= 3) return formatDigits(scale, 4);
    const double mantissa = scale / std::pow(10.0, exponent);
    const QString power = QStringLiteral("10^") + QString::number(exponent);
    // A mantissa of 1 is left out: 1e14 reads "10^14", not "1·10^14".
    if (std::abs(mantissa - 1) < 1e-9) return power;
    return formatDigits(mantissa, 4) + QStringLiteral("·") + power;
}

QFont figureFont(const PlotSurface &surface) {
    return surface.targetFont(surface.image().size());
}

FigureLayout figureLayout(const PlotSurface &surface, const FigureAxes &axes, const QFont &font) {
    const QSizeF image = surface.image().size();
    // Exactly the image's size, which figureImage takes as the sign that there are no axes.
    if (!hasAxes(axes)) return {image, QRectF(QPointF(0, 0), image)};
    const Metrics m = metricsOf(axes, font);
    // Left: the y numbers; top: the y title; bottom: the x numbers, then the caption and title.
    // Whole pixels, so that the picture's pixels stay pixels in the image.
    const double left = std::ceil(m.pad + m.yNumbers + m.pad), top = std::ceil(m.pad + m.line + m.pad);
    // With a line of 18, a pad of 6 and y numbers 20 wide, the margins are 32 left, 30 top, 48
    // bottom and 12 right, so a 600 × 400 picture makes a 644 × 478 figure.
    const double bottom = std::ceil(m.pad + m.line + m.line + m.pad), right = std::ceil(2 * m.pad);
    return {QSizeF(left + image.width() + right, top + image.height() + bottom),
            QRectF(QPointF(left, top), image)};
}

void paintFigure(const PlotSurface &surface, const FigureAxes &axes, QPainter &painter, const QRectF &page,
                 const PlotPainter &paintPlot, const QFont &font) {
    const FigureLayout layout = figureLayout(surface, axes, font);
    // Also keeps the divisions below from a zero size.
    if (layout.size.isEmpty() || page.isEmpty()) return;
    const double factor = std::min(page.width() / layout.size.width(), page.height() / layout.size.height());
    painter.save();
    // The offset is in page units, so it must precede the scaling; after both, one unit is one
    // figure pixel.
    painter.translate(page.center() - QPointF(layout.size.width(), layout.size.height()) * factor / 2);
    painter.scale(factor, factor);
    painter.fillRect(QRectF(QPointF(0, 0), layout.size), surface.backgroundColour());
    if (hasAxes(axes)) { // a frame just outside the picture's pixels
        painter.setPen(surface.textColour());
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches a pixel past the rectangle's right and bottom, so only left
        // and top move out.
        painter.drawRect(layout.plot.adjusted(-1, -1, 0, 0));
    }
    // The callback must leave the transform as it found it: paintAxes goes on in figure pixels.
    paintPlot(painter, layout.plot);
    if (hasAxes(axes)) paintAxes(surface, axes, painter, layout.plot, font);
    painter.restore();
}

QImage figureImage(const PlotSurface &surface) {
    const FigureAxes axes = figureAxes(surface);
    QImage picture = pictureImage(surface);
    const QFont font = figureFont(surface);
    const FigureLayout layout = figureLayout(surface, axes, font);
    if (layout.size == QSizeF(picture.size())) return picture; // no axes
    // With a ratio of 2, drawImage would show the picture at half its pixel size and leave part of
    // its rectangle empty.
    picture.setDevicePixelRatio(1);                            // drawn pixel for pixel
    // The new image's pixels are undefined until paintFigure fills the background; the page equals
    // the layout, so the factor is 1.
    QImage figure(layout.size.toSize(), QImage::Format_RGB32);
    QPainter painter(&figure);
    paintFigure(
        surface, axes, painter, QRectF(QPointF(0, 0), layout.size),
        [&](QPainter &p, const QRectF &plot) { p.drawImage(plot.topLeft(), picture); }, font);
    return figure;
}

QSizeF figureSize(const PlotSurface &surface) {
    return figureLayout(surface, figureAxes(surface), figureFont(surface)).size;
}

void paintFigureFitted(const PlotSurface &surface, QPainter &painter, const QRectF &page) {
    paintFigure(
        surface, figureAxes(surface), painter, page,
        [&](QPainter &p, const QRectF &plot) { paintPictureFitted(surface, p, plot); }, figureFont(surface));
}

void fitPrinterToFigure(const PlotSurface &surface, QPrinter &printer) {
    const QSizeF size = figureSize(surface);
    // A square figure gets portrait.
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
}
