// Pictures and data of a plot surface for reports: the picture as PNG at the surface's full device
// resolution, as SVG and PDF drawn again from the kept operations as vectors (lines, circles,
// curves as polylines, texts as text), on paper fitted to the page, and the curves of its legend
// as CSV. Every picture includes the legend while it is shown.
#pragma once

#include "core/data_table.h"
#include "plot/legend.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

class PlotSurface;
class QPainter;
class QPrinter;
class QRectF;

enum class PictureFormat { png, svg, pdf };

// The format a file name asks for by its suffix (any case); `fallback` for any other suffix.
PictureFormat pictureFormatOf(const QString &path, PictureFormat fallback);
QString pictureSuffix(PictureFormat format);

// The surface's image with the legend over it, in device pixels.
QImage pictureImage(const PlotSurface &surface);
// The picture drawn from the kept operations, as large as fits `page` and centred in it.
void paintPictureFitted(const PlotSurface &surface, QPainter &painter, const QRectF &page);

// Each writes the whole file or nothing (the file is replaced only when it is complete); false
// when it cannot be written, with the reason in `reason` if given.
bool savePictureFile(const PlotSurface &surface, const QString &path, PictureFormat format,
                     QString *reason = nullptr);
// The picture on the printer's page, fitted to its printable area; false when the printer fails.
bool printPicture(const PlotSurface &surface, QPrinter &printer);

// The curves as CSV in UTF-8 (report_data.h's curvesTable), commas and decimal points.
QByteArray curvesCsv(const std::vector<LegendEntry> &entries);
// The surface's data (reportData) in the given form of CSV.
bool saveCurvesCsv(const PlotSurface &surface, const QString &path, QString *reason = nullptr,
                   CsvForm form = CsvForm::comma);
