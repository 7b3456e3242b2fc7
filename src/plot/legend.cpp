/*
 * Words, measures, places and paints the legend box of a plot. layoutLegend takes the lines from
 * legendLines, measures them and has boxOf look for a free place; one paintLegend draws a finished
 * layout, the other measures first and passes the result on. A layout is valid only for the
 * entries, area, font and unit it was made with, as line i is drawn beside entry i. Nothing is
 * kept between calls.
 */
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

// The device matters because font metrics depend on its resolution. The fixed sizes grow with the
// unit: at unit 2 the pad is 8, the swatch 48 and the gap 12.
Metrics metricsOf(const QStringList &lines, const QFont &font, double unit, const QPaintDevice *device) {
    const QFontMetricsF metrics(font, device);
    Metrics m{metrics.height(), 4 * unit, 24 * unit, 6 * unit, 0};
    for (const QString &line : lines)
        m.textWidth = std::max(m.textWidth, metrics.horizontalAdvance(line));
    return m;
}

QString scaleNote(const CurveAxis &y) {
    QString note = y.scaleName + QStringLiteral(" = ") + formatReal32(float(y.scale));
    // The unit is bracketed because it can contain a division itself; without a unit the note ends
    // at the number.
    if (!y.unit.isEmpty()) note += QStringLiteral(" (") + y.unit + QStringLiteral(")/см");
    return note;
}

// At unit 1, two lines of height 15 and width 100 give a box of 4 + 24 + 6 + 100 + 4 = 138 by 4 +
// 30 + 4 = 38. In an area 600 wide starting at 0 its left edge is tried at 458, then 428, 398 and
// so on down to 8.
QRectF boxOf(const QRectF &area, const Metrics &m, size_t count, const std::vector<QRectF> &keepClear) {
    const QSizeF size(m.pad + m.swatch + m.gap + m.textWidth + m.pad, m.pad + m.line * double(count) + m.pad);
    const QRectF corner(QPointF(area.right() - m.pad - size.width(), area.top() + m.pad), size);
    auto covers = [&](const QRectF &box) {
        // Grown by a pad on every side, so that the box also keeps its distance from the texts.
        const QRectF outline = box.adjusted(-m.pad, -m.pad, m.pad, m.pad);
        return std::any_of(keepClear.begin(), keepClear.end(),
                           [&](const QRectF &text) { return outline.intersects(text); });
    };
    // Along the top edge from the right, then along the bottom edge.
    const double step = area.width() / 20;
    // The shift that takes the corner box down until it stands one pad above the bottom edge.
    const QPointF toBottom(0, area.bottom() - m.pad - size.height() - corner.top());
    for (const QRectF &start : {corner, corner.translated(toBottom)})
        for (QRectF box = start; box.left() >= area.left() + m.pad; box.translate(-step, 0))
            if (!covers(box)) return box;
    // Also reached when the box is too wide for the area, as then neither row offers a single
    // place to try.
    return corner;
}

} // namespace

LegendLayout layoutLegend(const QRectF &area, const std::vector<LegendEntry> &entries, const QFont &font,
                          double unit, const QPaintDevice *device, const std::vector<QRectF> &keepClear) {
    LegendLayout layout;
    // The layout stays empty here; paintLegend returns on the same condition, so it never draws
    // such a layout.
    if (entries.empty() || area.isEmpty()) return layout;
    layout.lines = legendLines(entries);
    const Metrics m = metricsOf(layout.lines, font, unit, device);
    layout.line = m.line, layout.pad = m.pad, layout.swatch = m.swatch, layout.gap = m.gap;
    layout.textWidth = m.textWidth;
    layout.box = boxOf(area, m, entries.size(), keepClear);
    return layout;
}

QRectF legendBox(const QRectF &area, const std::vector<LegendEntry> &entries, const QFont &font, double unit,
                 const QPaintDevice *device, const std::vector<QRectF> &keepClear) {
    return layoutLegend(area, entries, font, unit, device, keepClear).box;
}

void paintLegend(QPainter &painter, const QRectF &area, const std::vector<LegendEntry> &entries,
                 const QFont &font, double unit, const QColor &background, const QColor &textColour,
                 const std::vector<QRectF> &keepClear, const PlotPalette *colours) {
    paintLegend(painter, area, layoutLegend(area, entries, font, unit, painter.device(), keepClear), entries,
                font, unit, background, textColour, colours);
}

void paintLegend(QPainter &painter, const QRectF &area, const LegendLayout &layout,
                 const std::vector<LegendEntry> &entries, const QFont &font, double unit,
                 const QColor &background, const QColor &textColour, const PlotPalette *colours) {
    if (entries.empty() || area.isEmpty()) return;
    const double line = layout.line, pad = layout.pad, swatch = layout.swatch, gap = layout.gap;
    const QRectF box = layout.box;

    painter.save();
    // A box that does not fit the area is cut at its edge instead of painting over what lies
    // around it.
    painter.setClipRect(area);
    painter.setFont(font);
    painter.setPen(QPen(textColour, unit));
    QColor fill = background;
    fill.setAlpha(230); // the grid stays faintly visible under the box
    painter.setBrush(fill);
    painter.drawRect(box);
    double y = box.top() + pad;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry &entry = entries[i];
        const double middle = y + line / 2;
        const QRgb shown = colours ? colours->shown(entry.rgb) : entry.rgb; // as the curve shows
        // Flat caps end the line exactly at the swatch's length, so it does not grow into the gap.
        painter.setPen(QPen(QColor(shown), 2 * unit, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(box.left() + pad, middle), QPointF(box.left() + pad + swatch, middle));
        painter.setPen(textColour);
        painter.drawText(QRectF(box.left() + pad + swatch + gap, y, layout.textWidth + unit, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, layout.lines[qsizetype(i)]);
        y += line;
    }
    painter.restore();
}

QStringList legendLines(const std::vector<LegendEntry> &entries) {
    // Only scales of the same kind of quantity are told: a distribution beside Planck's curve is
    // drawn to its own scale, which its entry gives anyway.
    bool differ = false;
    // Compares each pair: "Mr" at 1e-8 and "Mr" at 1e-9 differ, while "Mr" and "MP" are never
    // compared by value.
    for (const LegendEntry &a : entries)
        for (const LegendEntry &b : entries)
            differ |= !a.y.scaleName.isEmpty() && a.y.scaleName == b.y.scaleName && a.y.scale != b.y.scale;
    QStringList lines;
    // One differing pair is enough to give every entry with a scale name its note, even one whose
    // own scale is alone of its kind.
    for (const LegendEntry &entry : entries)
        lines.push_back(differ && !entry.y.scaleName.isEmpty()
                            ? entry.text + QStringLiteral(", ") + scaleNote(entry.y)
                            : entry.text);
    return lines;
}

QString legendText(const QString &name, std::initializer_list<LegendParameter> parameters) {
    QString text = name;
    // Two spaces set the name apart from the first parameter; commas follow between the others.
    QString separator = QStringLiteral("  ");
    for (const LegendParameter &p : parameters) {
        const double v = p.value.value();
        // Shortened to a float's digits where a float holds it, not rounded to 0 or infinity.
        const bool single = v == 0 || (std::abs(v) <= std::numeric_limits<float>::max() &&
                                       std::abs(v) >= std::numeric_limits<float>::min());
        text += separator + p.symbol + QStringLiteral(" = ") +
                (single ? formatReal32(float(v)) : formatReal(p.value));
        if (!p.unit.isEmpty()) text += u' ' + p.unit;
        separator = QStringLiteral(", ");
    }
    return text;
}

QString legendFileName(const QString &path) {
    // A path without a slash is taken whole.
    const QString name = path.section(u'/', -1);
    constexpr qsizetype kLongest = 24;
    if (name.size() <= kLongest) return name;
    // 11 characters, the ellipsis and the last 12 make 24, so the extension normally survives; a
    // name of 30 characters loses 7 from its middle.
    return name.left(kLongest / 2 - 1) + QStringLiteral("…") + name.right(kLongest / 2);
}
