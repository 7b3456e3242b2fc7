// Pictures and data of a plot surface for reports: the picture as PNG at the surface's full device
// resolution, as SVG and PDF drawn again from the kept operations as vectors (lines, circles,
// curves as polylines, texts as text), on paper fitted to the page, and the curves of its legend
// as CSV. Every picture includes the legend while it is shown, and is a figure: the picture framed
// by the axes the window gives the surface (figure.h).
//
// Every file is drawn into memory first and then written by writeWholeFile (core/whole_file.h):
// Qt's SVG and PDF writers drop a short write without a word, and a file written in place would be
// cut by a full disk or a file-size limit. So a save either replaces the file whole or leaves the
// old one byte for byte, and its failure comes with the system's reason.
#pragma once

#include "core/data_table.h"
#include "plot/legend.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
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

// The file of a picture in that format, as bytes; empty when Qt's writer fails (no memory).
QByteArray pictureBytes(const PlotSurface &surface, PictureFormat format);
// The PDF that printing the picture to a file gives: the printer's page, resolution and title.
QByteArray printedPdfBytes(const PlotSurface &surface, const QPrinter &printer);

// The one way a picture or data file is written: `render` gives the file's bytes, written whole or
// not at all. False when it cannot be written, with the system's reason in `reason` if given.
bool saveWhole(const QString &path, const std::function<QByteArray()> &render, QString *reason = nullptr);
bool savePictureFile(const PlotSurface &surface, const QString &path, PictureFormat format,
                     QString *reason = nullptr);
// The picture on the printer's page, fitted to its printable area; false when the printer fails.
// Printing to a PDF file is a save: the file is written as saveWhole writes.
bool printPicture(const PlotSurface &surface, QPrinter &printer, QString *reason = nullptr);

// The curves as CSV in UTF-8 (report_data.h's curvesTable), commas and decimal points.
QByteArray curvesCsv(const std::vector<LegendEntry> &entries);
// The surface's data (reportData) in the given form of CSV.
bool saveCurvesCsv(const PlotSurface &surface, const QString &path, QString *reason = nullptr,
                   CsvForm form = CsvForm::comma);
