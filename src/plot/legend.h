// The legend of a plot: one entry per curve command, its colour and its text, drawn over the
// picture in its top-right corner. Each entry also keeps the points of its curve and the scales
// that turn them into the command's own quantities, for the data export.
#pragma once

#include "core/numeric.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <initializer_list>

#include <vector>

class PlotPalette;
class QFont;
class QPaintDevice;
class QPainter;

// What one plot axis of a curve stands for: value = plot units × scale. `name` and `unit` as the
// window's labels write them ("r(v)", "(Вт/м^2)/Гц"), `symbol` and `typeset` as a figure's title
// does ("r(ν)", "(Вт/м²)/Гц"); `scaleName` names the scale box ("Mr", "MP").
struct CurveAxis {
    QString name = QStringLiteral("x");
    QString unit = QStringLiteral("см");
    double scale = 1;
    QString symbol = name, typeset = unit, scaleName;
};

// The most entries a legend keeps: the last curves drawn. Twenty lines of the plot font take three
// quarters of the main plot, and each entry keeps its curve's points for the data export.
inline constexpr size_t kMaxLegendEntries = 20;

inline CurveAxis plotUnitsY() {
    return {QStringLiteral("y"), QStringLiteral("см"), 1, QStringLiteral("y"), QStringLiteral("см"), {}};
}

struct LegendEntry {
    QString text;
    QRgb rgb = 0;
    // The points the command drew in the entry's colour (curve points and circle centres), in
    // plot units; `joined` when they are one line (a curve, a graph), not separate markers.
    std::vector<float> xs, ys;
    CurveAxis x, y = plotUnitsY();
    bool joined = true;
};

// The lines the legend shows: each entry's text and, where the entries' curves were drawn at
// different vertical scales, its scale ("Mr = 1E-08 ((Вт/м^2)/Гц)/см").
QStringList legendLines(const std::vector<LegendEntry> &entries);

// Draws the entries into the top-right corner of `area`: a box in `background` with a line in
// each entry's colour and its text in `textColour`. `unit` is one pixel of the layout's own size
// in the painter's units; `font` is in those units too. Where the corner would cover one of
// `keepClear` (the texts of the picture: a loaded graph's table), the box moves left along the top
// edge, in steps of a twentieth of the width, to the first place that covers none of them, then
// along the bottom edge from the right; where there is none, it stays in the corner. With
// `colours`, each line in the colour its curve shows.
void paintLegend(QPainter &painter, const QRectF &area, const std::vector<LegendEntry> &entries,
                 const QFont &font, double unit, const QColor &background, const QColor &textColour,
                 const std::vector<QRectF> &keepClear = {}, const PlotPalette *colours = nullptr);

// The legend's lines and the box they take (its outline's centre line), measured once for a
// painter on `device`: what paintLegend draws and legendBox returns.
struct LegendLayout {
    QStringList lines;
    QRectF box;
    double line = 0, pad = 0, swatch = 0, gap = 0, textWidth = 0;
};
LegendLayout layoutLegend(const QRectF &area, const std::vector<LegendEntry> &entries, const QFont &font,
                          double unit, const QPaintDevice *device, const std::vector<QRectF> &keepClear = {});
// paintLegend with the layout measured already.
void paintLegend(QPainter &painter, const QRectF &area, const LegendLayout &layout,
                 const std::vector<LegendEntry> &entries, const QFont &font, double unit,
                 const QColor &background, const QColor &textColour, const PlotPalette *colours = nullptr);

// The box paintLegend draws (its outline's centre line), for a painter on `device`.
QRectF legendBox(const QRectF &area, const std::vector<LegendEntry> &entries, const QFont &font, double unit,
                 const QPaintDevice *device, const std::vector<QRectF> &keepClear = {});

// "name  symbol = value unit, symbol = value unit": what a curve shows and its parameters, each
// value with at most 7 significant digits (a tuned T of 5700,00554557529 reads 5700,006).
struct LegendParameter {
    QString symbol;
    Real value;
    QString unit = {};
};
QString legendText(const QString &name, std::initializer_list<LegendParameter> parameters);
// A file's name as a legend shows it: at most 24 characters, the middle left out.
QString legendFileName(const QString &path);
