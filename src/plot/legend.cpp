#include "plot/legend.h"

#include "core/number_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

void paintLegend(QPainter &painter, const QRectF &area, const std::vector<LegendEntry> &entries,
                 const QFont &font, double unit, const QColor &background, const QColor &textColour) {
    if (entries.empty() || area.isEmpty()) return;
    const QFontMetricsF metrics(font, painter.device());
    const double line = metrics.height();
    const double pad = 4 * unit, swatch = 24 * unit, gap = 6 * unit;
    double textWidth = 0;
    for (const LegendEntry &entry : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.text));
    const QSizeF size(pad + swatch + gap + textWidth + pad, pad + line * double(entries.size()) + pad);
    const QRectF box(QPointF(area.right() - pad - size.width(), area.top() + pad), size);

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
        painter.setPen(QPen(QColor(entry.rgb), 2 * unit, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(box.left() + pad, middle), QPointF(box.left() + pad + swatch, middle));
        painter.setPen(textColour);
        painter.drawText(QRectF(box.left() + pad + swatch + gap, y, textWidth + unit, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, entry.text);
        y += line;
    }
    painter.restore();
}

QString legendText(const QString &name) {
    return name;
}

QString legendText(const QString &name, const QString &symbol, Real value, const QString &unit) {
    const double v = value.value();
    const bool single = std::abs(v) <= std::numeric_limits<float>::max();
    QString text = name + QStringLiteral("  ") + symbol + QStringLiteral(" = ") +
                   (single ? formatReal32(float(v)) : formatReal(value));
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}
