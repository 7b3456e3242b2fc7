// The legend of a plot: one entry per curve command, its colour and its text, drawn over the
// picture in its top-right corner. Each entry also keeps the points of its curve and the scales
// that turn them into the command's own quantities, for the data export.
#pragma once

#include "core/numeric.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class PlotPalette;
class QFont;
class QPaintDevice;
class QPainter;

// What one plot axis of a curve stands for: value = plot units × scale.
struct CurveAxis {
    QString name = QStringLiteral("x");
    QString unit = QStringLiteral("см");
    double scale = 1;
};

// The most entries a legend keeps: the last curves drawn. Twenty lines of the plot font take three
// quarters of the main plot, and each entry keeps its curve's points for the data export.
inline constexpr size_t kMaxLegendEntries = 20;

struct LegendEntry {
    QString text;
    QRgb rgb = 0;
    // The points the command drew (curve points and circle centres), in plot units.
    std::vector<float> xs, ys;
    CurveAxis x, y{QStringLiteral("y"), QStringLiteral("см"), 1};
};

// Draws the entries into the top-right corner of `area`: a box in `background` with a line in
// each entry's colour and its text in `textColour`. `unit` is one pixel of the layout's own size
// in the painter's units; `font` is in those units too. Where the corner would cover one of
// `keepClear` (the texts of the picture: a loaded graph's table), the box moves left along the top
// edge, in steps of a twentieth of the width, to the first place that covers none of them; where
// there is none, it stays in the corner. With `colours`, each line in the colour its curve shows.
void paintLegend(QPainter &painter, const QRectF &area, const std::vector<LegendEntry> &entries,
                 const QFont &font, double unit, const QColor &background, const QColor &textColour,
                 const std::vector<QRectF> &keepClear = {}, const PlotPalette *colours = nullptr);

// The box paintLegend draws (its outline's centre line), for a painter on `device`.
QRectF legendBox(const QRectF &area, const std::vector<LegendEntry> &entries, const QFont &font, double unit,
                 const QPaintDevice *device, const std::vector<QRectF> &keepClear = {});

// "name  symbol = value unit": a command's name as on its button and its main parameter, the
// value with at most 7 significant digits (a tuned T of 5700,00554557529 reads 5700,006). A command
// without a parameter names its entry by its button alone.
QString legendText(const QString &name, const QString &symbol, Real value, const QString &unit = {});
