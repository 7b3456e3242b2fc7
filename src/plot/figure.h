// A plot as a figure for a report: the picture with the axis numbers the window shows beside and
// below it, the x axis's caption and the titles that say what the plot units stand for
// ("ν, 10^14 Гц", "r(ν), 10^-8 (Вт/м²)/Гц"). The window gives a surface its axes (setFigureAxes);
// a surface without them is a figure of the picture alone.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class PlotSurface;
class QPainter;
class QPrinter;

struct FigureTick {
    double at; // the user coordinate of the grid line
    QString text;
};

struct FigureAxes {
    std::vector<FigureTick> x, y;
    QString xCaption;       // under the right end of the x numbers: "v/Mv (L/ML), см"
    QString xTitle, yTitle; // the quantities: "ν, 10^14 Гц" below, "r(ν), 10^-8 (Вт/м²)/Гц" above
    QString name;           // what the figure shows, for a file's name: "Планк_5700K"
};

// The axes of the surface as the window shows them now, asked at each export.
void setFigureAxes(PlotSurface &surface, std::function<FigureAxes()> axes);
FigureAxes figureAxes(const PlotSurface &surface);

// "10^14", "2,5·10^13", "1000" → as a title writes a scale: the number one plot unit stands for.
QString scaleText(double scale);

// Where the picture and the texts go, in pixels of the surface's device image (the picture's own
// pixels): the figure's size and the picture's rectangle in it.
struct FigureLayout {
    QSizeF size;
    QRectF plot;
};
// `font`: the texts' font in those pixels, figureFont unless a writer needs another face.
QFont figureFont(const PlotSurface &surface);
FigureLayout figureLayout(const PlotSurface &surface, const FigureAxes &axes, const QFont &font);

// Paints the figure into `page` (as large as fits, centred): the background, the texts and, through
// `paintPlot`, the picture into its rectangle (in the painter's coordinates at that moment: the
// figure's pixels).
using PlotPainter = std::function<void(QPainter &, const QRectF &plot)>;
void paintFigure(const PlotSurface &surface, const FigureAxes &axes, QPainter &painter, const QRectF &page,
                 const PlotPainter &paintPlot, const QFont &font);

// The figure as an image in the picture's pixels: the PNG and the clipboard's picture.
QImage figureImage(const PlotSurface &surface);
// The figure's size in the picture's pixels, and the figure drawn from the kept operations as large
// as fits `page`, centred in it (the PDF, the printed page).
QSizeF figureSize(const PlotSurface &surface);
void paintFigureFitted(const PlotSurface &surface, QPainter &painter, const QRectF &page);
// Landscape for a figure wider than tall, portrait otherwise: the page it fills best.
void fitPrinterToFigure(const PlotSurface &surface, QPrinter &printer);
