#include "plot/picture_export.h"

#include "plot/figure.h"
#include "plot/plot_surface.h"
#include "plot/report_data.h"

#include "core/data_file.h"
#include "core/file_error.h"
#include "core/whole_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <cerrno>

namespace {

// The picture from the kept operations into a target the size of the device image.
void paintPicture(const PlotSurface &surface, QPainter &painter, const QFont &textFont) {
    const QSizeF target = surface.image().size();
    surface.replay(painter, target, textFont);
    surface.paintLegendOver(painter, target, textFont);
}
void paintPicture(const PlotSurface &surface, QPainter &painter) {
    paintPicture(surface, painter, surface.targetFont(surface.image().size()));
}

// Qt's SVG writer names a font's family but not its width, and a viewer sets the text in a face of
// that name: the condensed text of the screen would come out wider there than it was laid out, its
// pieces (Qt writes a text in runs of one script, each placed on its own) over one another. So the
// SVG's texts are laid out in the family's normal width, the face a viewer finds by the name alone.
QFont svgFont(QFont font) {
    font.setStretch(QFont::Unstretched);
    return font;
}

bool writeSvg(const PlotSurface &surface, QIODevice &device) {
    const QSize size = figureSize(surface).toSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // One picture pixel is one screen pixel of the surface.
    svg.setResolution(qRound(surface.logicalDpiX() * surface.devicePixelRatioF()));
    svg.setTitle(surface.objectName());
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    const QFont font = svgFont(figureFont(surface));
    paintFigure(
        surface, figureAxes(surface), painter, QRectF(QPointF(0, 0), QSizeF(size)),
        [&](QPainter &p, const QRectF &plot) {
            p.save();
            p.translate(plot.topLeft());
            paintPicture(surface, p, font);
            p.restore();
        },
        font);
    return painter.end();
}

bool writePdf(const PlotSurface &surface, QIODevice &device) {
    const QSizeF size = figureSize(surface);
    QPdfWriter pdf(&device);
    pdf.setTitle(surface.objectName());
    // A page the size of the picture as the screen shows it.
    const double dpi = surface.logicalDpiX() * surface.devicePixelRatioF();
    pdf.setResolution(qRound(dpi));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / dpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    paintFigureFitted(surface, painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
    return painter.end();
}

// The figure fitted to the printable area of a page; the painter's origin is that area's corner.
bool paintOnPage(const PlotSurface &surface, QPagedPaintDevice &device, const QPageLayout &layout,
                 int resolution) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect area = layout.paintRectPixels(resolution);
    paintFigureFitted(surface, painter, QRectF(QPointF(0, 0), QSizeF(area.size())));
    return painter.end();
}

// What a writer drew into the buffer, or nothing when it failed.
QByteArray drawnInto(QBuffer &buffer, bool drawn) {
    return drawn ? buffer.data() : QByteArray();
}

} // namespace

PictureFormat pictureFormatOf(const QString &path, PictureFormat fallback) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png") return PictureFormat::png;
    if (suffix == u"svg") return PictureFormat::svg;
    if (suffix == u"pdf") return PictureFormat::pdf;
    return fallback;
}

QString pictureSuffix(PictureFormat format) {
    switch (format) {
    case PictureFormat::svg:
        return QStringLiteral("svg");
    case PictureFormat::pdf:
        return QStringLiteral("pdf");
    case PictureFormat::png:
        break;
    }
    return QStringLiteral("png");
}

QImage pictureImage(const PlotSurface &surface) {
    QImage picture = surface.image();
    if (!surface.legendVisible() || surface.legend().empty()) return picture;
    QPainter painter(&picture); // detaches from the surface's own image
    surface.paintLegendOver(painter, picture.size());
    return picture;
}

void paintPictureFitted(const PlotSurface &surface, QPainter &painter, const QRectF &page) {
    const QSizeF size = surface.image().size();
    if (size.isEmpty() || page.isEmpty()) return;
    const double factor = std::min(page.width() / size.width(), page.height() / size.height());
    painter.save();
    painter.translate(page.center() - QPointF(size.width(), size.height()) * factor / 2);
    painter.scale(factor, factor);
    paintPicture(surface, painter);
    painter.restore();
}

QByteArray pictureBytes(const PlotSurface &surface, PictureFormat format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case PictureFormat::png:
        return drawnInto(buffer, figureImage(surface).save(&buffer, "PNG"));
    case PictureFormat::svg:
        return drawnInto(buffer, writeSvg(surface, buffer));
    case PictureFormat::pdf:
        break;
    }
    return drawnInto(buffer, writePdf(surface, buffer));
}

QByteArray printedPdfBytes(const PlotSurface &surface, const QPrinter &printer) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        pdf.setPdfVersion(printer.pdfVersion());
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        drawn = paintOnPage(surface, pdf, pdf.pageLayout(), pdf.resolution());
    } // the writer ends the file as it goes
    return drawnInto(buffer, drawn);
}

bool saveWhole(const QString &path, const std::function<QByteArray()> &render, QString *reason) {
    try {
        const QByteArray bytes = render();
        // Qt's writers fail only when they cannot get memory.
        if (bytes.isEmpty()) throw FileError(path, systemReason(ENOMEM));
        writeWholeFile(path, bytes);
        return true;
    } catch (const FileError &e) {
        if (reason) *reason = e.reason();
    } catch (const std::bad_alloc &) {
        if (reason) *reason = systemReason(ENOMEM);
    }
    return false;
}

bool savePictureFile(const PlotSurface &surface, const QString &path, PictureFormat format, QString *reason) {
    return saveWhole(
        path, [&] { return pictureBytes(surface, format); }, reason);
}

bool printPicture(const PlotSurface &surface, QPrinter &printer, QString *reason) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return saveWhole(
            printer.outputFileName(), [&] { return printedPdfBytes(surface, printer); }, reason);
    return paintOnPage(surface, printer, printer.pageLayout(), printer.resolution());
}

QByteArray curvesCsv(const std::vector<LegendEntry> &entries) {
    return csvBytes(curvesTable(entries), CsvForm::comma);
}

bool saveCurvesCsv(const PlotSurface &surface, const QString &path, QString *reason, CsvForm form) {
    return saveWhole(
        path, [&] { return csvBytes(reportData(surface), form); }, reason);
}
