#include "plot/legend.h"

#include "core/number_text.h"
#include "plot/contrast.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Metrics {
    double line, pad, swatch, gap, textWidth;
};

Metrics metricsOf(const std::vector<LegendEntry> &entries, const QFont &font, double unit,
                  const QPaintDevice *device) {
    const QFontMetricsF metrics(font, device);
    Metrics m{metrics.height(), 4 * unit, 24 * unit, 6 * unit, 0};
    for (const LegendEntry &entry : entries)
        m.textWidth = std::max(m.textWidth, metrics.horizontalAdvance(entry.text));
    return m;
}

QRectF boxOf(const QRectF &area, const Metrics &m, size_t count, const std::vector<QRectF> &keepClear) {
    const QSizeF size(m.pad + m.swatch + m.gap + m.textWidth + m.pad, m.pad + m.line * double(count) + m.pad);
    const QRectF corner(QPointF(area.right() - m.pad - size.width(), area.top() + m.pad), size);
    auto covers = [&](const QRectF &box) {
        const QRectF outline = box.adjusted(-m.pad, -m.pad, m.pad, m.pad);
        return std::any_of(keepClear.begin(), keepClear.end(),
                           [&](const QRectF &text) { return outline.intersects(text); });
    };
    const double step = area.width() / 20;
    for (QRectF box = corner; box.left() >= area.left() + m.pad; box.translate(-step, 0))
        if (!covers(box)) return box;
    return corner;
}

} // namespace

QRectF legendBox(const QRectF &area, const std::vector<LegendEntry> &entries, const QFont &font, double unit,
                 const QPaintDevice *device, const std::vector<QRectF> &keepClear) {
    if (entries.empty() || area.isEmpty()) return {};
    return boxOf(area, metricsOf(entries, font, unit, device), entries.size(), keepClear);
}

void paintLegend(QPainter &painter, const QRectF &area, const std::vector<LegendEntry> &entries,
                 const QFont &font, double unit, const QColor &background, const QColor &textColour,
                 const std::vector<QRectF> &keepClear, const PlotPalette *colours) {
    if (entries.empty() || area.isEmpty()) return;
    const Metrics m = metricsOf(entries, font, unit, painter.device());
    const double line = m.line, pad = m.pad, swatch = m.swatch, gap = m.gap, textWidth = m.textWidth;
    const QRectF box = boxOf(area, m, entries.size(), keepClear);

    painter.save();
    painter.setClipRect(area);
    painter.setFont(font);
    painter.setPen(QPen(textColour, unit));
    QColor fill = background;
    fill.setAlpha(230); // the grid stays faintly visible under the box
    painter.setBrush(fill);
    painter.drawRect(box);
    double y = box.top() + pad;
    for (const LegendEntry &entry : entries) {
        const double middle = y + line / 2;
        const QRgb shown = colours ? colours->shown(entry.rgb) : entry.rgb; // as the curve shows
        painter.setPen(QPen(QColor(shown), 2 * unit, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(box.left() + pad, middle), QPointF(box.left() + pad + swatch, middle));
        painter.setPen(textColour);
        painter.drawText(QRectF(box.left() + pad + swatch + gap, y, textWidth + unit, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, entry.text);
        y += line;
    }
    painter.restore();
}

QString legendText(const QString &name, const QString &symbol, Real value, const QString &unit) {
    const double v = value.value();
    const bool single = std::abs(v) <= std::numeric_limits<float>::max();
    QString text = name + QStringLiteral("  ") + symbol + QStringLiteral(" = ") +
                   (single ? formatReal32(float(v)) : formatReal(value));
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}
