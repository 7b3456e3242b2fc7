// The record of a plot (plot_record.h) drawn through QPainter, for the vector pictures (SVG, PDF)
// and prints: lines, circles, each curve as one polyline (a point that starts no line as a
// pen-sized square) and texts as text, in proportion to the target, the way the screen shows them.
#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>

class PlotPalette;
class QPainter;
struct PlotRecord;

struct ReplayLook {
    QSizeF target;     // the picture covers (0, 0, target)
    double unit = 1;   // one pixel of the layout's own size, in the target's units
    QFont font;        // the texts', in the target's units
    QColor background; // the picture's colours
    QColor text;
    const PlotPalette *colours = nullptr; // the colours shown for the colours drawn
};

void replayRecord(QPainter &painter, const PlotRecord &record, const ReplayLook &look);
