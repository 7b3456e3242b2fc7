#include "plot/picture_export.h"

#include "plot/figure.h"
#include "plot/plot_surface.h"
#include "plot/report_data.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <charconv>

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

// Leaves the file as it was (the new one is dropped) and notes why.
bool failed(QSaveFile &file, QString *reason) {
    if (reason) *reason = file.errorString();
    file.cancelWriting();
    return false;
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

bool savePictureFile(const PlotSurface &surface, const QString &path, PictureFormat format, QString *reason) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed(file, reason);
    bool written = false;
    switch (format) {
    case PictureFormat::png:
        written = figureImage(surface).save(&file, "PNG");
        break;
    case PictureFormat::svg:
        written = writeSvg(surface, file);
        break;
    case PictureFormat::pdf:
        written = writePdf(surface, file);
        break;
    }
    if (!written) return failed(file, reason);
    return file.commit() || failed(file, reason);
}

bool printPicture(const PlotSurface &surface, QPrinter &printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the top-left corner of the printable area.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    paintFigureFitted(surface, painter, QRectF(QPointF(0, 0), QSizeF(area.size())));
    return painter.end();
}

QByteArray curvesCsv(const std::vector<LegendEntry> &entries) {
    return csvBytes(curvesTable(entries), CsvForm::comma);
}

bool saveCurvesCsv(const PlotSurface &surface, const QString &path, QString *reason, CsvForm form) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed(file, reason);
    const QByteArray csv = csvBytes(reportData(surface), form);
    if (file.write(csv) != csv.size()) return failed(file, reason);
    return file.commit() || failed(file, reason);
}
