/*
 * Evaluates a fitted model over two coded factors and draws it as coloured bands, isolines and
 * marks, reports the value under the mouse, and saves the picture. setData stores what the drawing
 * needs, and paintPicture derives the rest on each call: a frame from the area and font, a grid of
 * values, the levels, then the layers from bottom to top. The paint event and contourPicture both
 * go through paintPicture, so screen and file share one drawing path. The mouse readout reads no
 * pixels: it rebuilds the frame, inverts it and evaluates the model there.
 */
#include "doe/contour_plot.h"

#include "core/whole_file.h"
#include "doe/response_tables.h"
#include "plot/picture_export.h"
#include "plot/picture_menu.h"
#include "ui/trap.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

// An odd count puts the middle node on coded 0: with range 1, node 40 lies at −1 + 2·40/80 = 0.
constexpr int kGrid = 81; // nodes per side for the isolines

struct Frame {
    QRectF plot;
    double range = 1;
    // Maps −range..+range onto the plot square, with y flipped because screen y grows downward:
    // with range 1, coded (−1, 1) is the top left corner. toCoded must stay its exact inverse, or
    // the readout would disagree with the picture.
    QPointF toScreen(QPointF coded) const {
        return {plot.left() + (coded.x() + range) / (2 * range) * plot.width(),
                plot.bottom() - (coded.y() + range) / (2 * range) * plot.height()};
    }
    QPointF toCoded(QPointF p) const {
        return {(p.x() - plot.left()) / plot.width() * 2 * range - range,
                (plot.bottom() - p.y()) / plot.height() * 2 * range - range};
    }
};

// The margins follow the font's metrics, so the same area with another font gives another frame.
// Painting and mouse handling must therefore pass the same font and area.
Frame frameFor(const QRectF &area, const QFontMetricsF &metrics, double range) {
    const double left = metrics.horizontalAdvance(QStringLiteral("−0,000")) + metrics.height() * 1.5;
    const double bottom = metrics.height() * 2.6, top = metrics.height() * 0.6, right = metrics.height();
    // One side for both directions keeps the plot square. The floor of 10 keeps the divisions in
    // toCoded away from zero when the area is smaller than its margins.
    const double side = std::max(10.0, std::min(area.width() - left - right, area.height() - top - bottom));
    Frame f;
    f.plot = QRectF(area.left() + left, area.top() + top, side, side);
    // Both mappings divide by the range, or multiply by it to invert, so a zero, negative or NaN
    // range is replaced by 1.
    f.range = range > 0 ? range : 1;
    return f;
}

// A round step giving about eight bands over the span.
double niceStep(double span) {
    if (!(span > 0) || !std::isfinite(span)) return 1;
    // The span is cut in eight, then rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. A span
    // of 3 gives raw 0.375 and magnitude 0.1, hence a step of 0.5 and six bands' worth of span.
    const double raw = span / 8, magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    // Reached only if rounding in the logarithm leaves raw just above ten magnitudes.
    return 10 * magnitude;
}

QColor bandColour(double t) { // 0..1: deep blue (low) to pale yellow (high)
    // The argument can exceed 1, since a pixel between grid nodes may lie above the highest node
    // value, and the HSV components must stay within 0..1.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromHsvF(0.66 - 0.5 * t, 0.55 - 0.3 * t, 0.75 + 0.25 * t);
}

// Isoline k lies at first + k·step for k from 0 to count − 1. A count of 0 means a single band,
// and low and high may then still be infinite.
struct Levels {
    double first = 0, step = 1;
    int count = 0;
    double low = 0, high = 0;
    double at(int k) const { return first + k * step; }
};

// The factors not on the axes stay at 0, their zero level in coded units.
rsm::Vec4 pointOf(const ContourData &d, double u, double v) {
    rsm::Vec4 x{};
    x[d.xFactor] = u;
    x[d.yFactor] = v;
    return x;
}

// Row j holds one value of v and column i one value of u, at index j·kGrid + i. isoline relies on
// this layout and on the same node positions.
std::vector<double> gridValues(const ContourData &d, double range) {
    std::vector<double> values(kGrid * kGrid);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const double u = -range + 2 * range * i / (kGrid - 1), v = -range + 2 * range * j / (kGrid - 1);
            values[j * kGrid + i] = rsm::predict(d.b, pointOf(d, u, v));
        }
    return values;
}

Levels levelsOf(const std::vector<double> &values) {
    Levels l;
    l.low = INFINITY, l.high = -INFINITY;
    for (double v : values)
        if (std::isfinite(v)) l.low = std::min(l.low, v), l.high = std::max(l.high, v);
    // No spread (or nothing finite, or a spread beyond a double): one band, no isolines.
    if (!(l.high > l.low) || !std::isfinite(l.high - l.low)) return l;
    l.step = niceStep(l.high - l.low);
    // The first level is the lowest multiple of the step not below the minimum. Values from 0.3 to
    // 3.3 give step 0.5, first 0.5 and count floor(2.8 / 0.5) + 1 = 6, so the levels run from 0.5
    // to 3.
    l.first = std::ceil(l.low / l.step) * l.step;
    l.count = int(std::clamp(std::floor((l.high - l.first) / l.step) + 1, 0.0, 40.0));
    return l;
}

// The segments where the grid crosses `level` (marching squares), in coded units.
std::vector<QLineF> isoline(const std::vector<double> &g, double range, double level) {
    std::vector<QLineF> out;
    auto node = [&](int i, int j) {
        return QPointF(-range + 2 * range * i / (kGrid - 1), -range + 2 * range * j / (kGrid - 1));
    };
    for (int j = 0; j + 1 < kGrid; ++j)
        for (int i = 0; i + 1 < kGrid; ++i) {
            // The corners go round the cell, so consecutive entries, with the last joined to the
            // first, are its four edges.
            const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            std::vector<QPointF> cuts;
            for (int e = 0; e < 4; ++e) {
                const auto [ai, aj] = corner[e];
                const auto [bi, bj] = corner[(e + 1) % 4];
                const double a = g[aj * kGrid + ai] - level, b = g[bj * kGrid + bi] - level;
                // A value equal to the level counts as above it. Each corner thus has one of two
                // signs, and a trip round the cell changes sign 0, 2 or 4 times, so the cuts
                // always pair up.
                if ((a < 0) != (b < 0)) {
                    // Linear interpolation along the edge: a = −1 and b = 3 put the cut at t =
                    // 0.25. The signs differ here, so a − b is not zero.
                    const double t = a / (a - b);
                    cuts.push_back(node(ai, aj) + t * (node(bi, bj) - node(ai, aj)));
                }
            }
            // Four cuts mean a saddle cell; they are joined in edge order, first with second and
            // third with fourth, without looking at the value in the middle.
            for (size_t c = 0; c + 1 < cuts.size(); c += 2)
                out.emplace_back(cuts[c], cuts[c + 1]);
        }
    return out;
}

// Factors are counted from 0 inside and from 1 in texts, so factor 1 reads "x2 (k2)".
QString axisName(int factor) {
    return QStringLiteral("x%1 (k%1)").arg(factor + 1);
}

} // namespace

ContourPlot::ContourPlot(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("contourPlot"));
    // Without tracking, Qt sends mouse moves only while a button is held, and the readout would
    // not follow the pointer.
    setMouseTracking(true);
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ContourPlot::setData(const ContourData &data) {
    data_ = data;
    update();
}

// Uses the widget's own rectangle and font, as paintEvent does, so the point matches what is drawn
// there. Positions outside the plot are extrapolated, not clamped.
rsm::Vec4 ContourPlot::codedAt(QPointF position) const {
    const Frame f = frameFor(rect(), QFontMetricsF(font()), data_.range);
    const QPointF c = f.toCoded(position);
    return pointOf(data_, c.x(), c.y());
}

QString ContourPlot::readoutAt(QPointF position) const {
    const rsm::Vec4 x = codedAt(position);
    // The last three texts go in through one arg call, so a percent sign inside the quantity
    // cannot be taken for a placeholder.
    return QStringLiteral("x%1 = %2; x%3 = %4: %5 = %6")
        .arg(data_.xFactor + 1)
        .arg(rsmNumber(x[data_.xFactor]))
        .arg(data_.yFactor + 1)
        .arg(rsmNumber(x[data_.yFactor]), data_.quantity, rsmNumber(valueAt(x)));
}

namespace {

// The bands, one colour per step between isolines.
void drawBands(QPainter &p, const Frame &f, const ContourData &data, const Levels &levels) {
    // The image has its own resolution and is stretched over the plot, which bounds the work at
    // 360 × 360 evaluations however large the area is.
    const int n = std::clamp(int(f.plot.width()), 16, 360);
    QImage bands(n, n, QImage::Format_RGB32);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Sampled at pixel centres; v starts at the top because image row 0 is the uppermost.
            const double u = -f.range + 2 * f.range * (i + 0.5) / n,
                         v = f.range - 2 * f.range * (j + 0.5) / n;
            const double y = rsm::predict(data.b, pointOf(data, u, v));
            // Band 0 lies below the first isoline and band count above the last. With first 0.5,
            // step 0.5 and count 6, y = 0.3 gives 0 and y = 3.3 gives 6, the two ends of the
            // colour scale. Without levels, or for a value that is not finite, the middle colour
            // is used.
            const double band = std::floor((y - levels.first) / levels.step) + 1;
            const double span = std::max(1, levels.count);
            bands.setPixel(i, j, bandColour(levels.count && std::isfinite(band) ? band / span : 0.5).rgb());
        }
    p.drawImage(f.plot, bands);
}

// The isolines with their values; D's zero line bold.
void drawIsolines(QPainter &p, const Frame &f, const ContourData &data, const std::vector<double> &g,
                  const Levels &levels, const QFont &small) {
    p.setClipRect(f.plot);
    for (int k = 0; k < levels.count; ++k) {
        // A level within rounding of zero is made exactly zero, because the test for the bold line
        // compares with 0.
        const double level = std::abs(levels.at(k)) < 1e-12 * levels.step ? 0.0 : levels.at(k);
        const std::vector<QLineF> lines = isoline(g, f.range, level);
        const bool bold = data.zeroLine && level == 0;
        // Set anew for each level, since the label below leaves the pen black.
        p.setPen(QPen(bold ? QColor(200, 0, 0) : QColor(40, 40, 40), bold ? 3 : 1));
        for (const QLineF &l : lines)
            p.drawLine(f.toScreen(l.p1()), f.toScreen(l.p2()));
        // A level equal to the grid's minimum has no node below it and so no segments; there is
        // then nothing to label, and the index below would be out of bounds.
        if (lines.empty()) continue;
        // The middle entry of the list is a piece of the isoline itself, so the label sits on the
        // line even when it has several branches.
        const QPointF at = f.toScreen(lines[lines.size() / 2].center());
        const QString text = rsmNumber(level);
        p.setFont(small);
        QRectF box = QFontMetricsF(small).boundingRect(text).adjusted(-2, 0, 2, 0);
        box.moveCenter(at);
        p.fillRect(box, QColor(255, 255, 255, 200));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, text);
    }

    p.setClipping(false);
}

// The plan's points, the path, the centre and the proposed point.
void drawMarks(QPainter &p, const Frame &f, const ContourData &data) {
    // Runs or path points beyond the axes are cut at the plot's edge instead of running over the
    // labels.
    p.setClipRect(f.plot);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    for (const QPointF &r : data.runs)
        p.drawEllipse(f.toScreen(r), 3, 3);
    if (data.path.size() > 1) {
        p.setPen(QPen(QColor(0, 110, 0), 2));
        p.setBrush(Qt::NoBrush);
        QPolygonF line;
        for (const QPointF &q : data.path)
            line << f.toScreen(q);
        p.drawPolyline(line);
    }
    const QPointF centre = f.toScreen(QPointF(0, 0));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
    p.drawLine(centre - QPointF(0, 6), centre + QPointF(0, 6));
    // Drawn last, so that the proposed point stays visible over the runs, the path and the centre
    // cross.
    if (data.proposed) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 0, 0));
        const QPointF q = f.toScreen(data.proposedAt);
        p.drawPolygon(
            QPolygonF{q + QPointF(0, -7), q + QPointF(7, 0), q + QPointF(0, 7), q + QPointF(-7, 0)});
    }

    p.setClipping(false);
}

// In the painter's own ink: the palette's text on the screen, black in a file.
void drawAxes(QPainter &p, const Frame &f, const ContourData &data, const QRectF &area, const QFont &small,
              const QColor &ink) {
    const QFontMetricsF metrics(p.font());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1));
    p.drawRect(f.plot);
    p.setFont(small);
    for (double t : {-f.range, 0.0, f.range}) {
        const QPointF bx = f.toScreen(QPointF(t, -f.range)), ly = f.toScreen(QPointF(-f.range, t));
        const QString text = rsmNumber(t);
        p.drawText(QRectF(bx.x() - 40, bx.y() + 2, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   text);
        p.drawText(QRectF(ly.x() - 84, ly.y() - metrics.height() / 2, 80, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, text);
    }
    p.drawText(
        QRectF(f.plot.left(), f.plot.bottom() + metrics.height() * 1.2, f.plot.width(), metrics.height()),
        Qt::AlignCenter, axisName(data.xFactor) + QStringLiteral(",  ") + data.quantity);
    // Moves and turns the painter so that the text reads upward, and does not undo it. This must
    // stay the last drawing step before paintPicture's restore.
    p.translate(area.left() + metrics.height() * 0.2, f.plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-f.plot.height() / 2, 0, f.plot.height(), metrics.height()), Qt::AlignCenter,
               axisName(data.yFactor));
}

QFont smallFont(const QFont &font) {
    QFont small = font;
    // A font sized in points reports a pixel size of −1, so the size is scaled in whichever unit
    // the font uses: 13 pixels become 11.
    if (font.pixelSize() > 0)
        small.setPixelSize(std::max(6, int(font.pixelSize() * 0.85)));
    else
        small.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.85));
    return small;
}

} // namespace

void ContourPlot::paintPicture(QPainter &p, const QRectF &area) const {
    // The caller's pen carries the ink for the axes; it is read before the layers replace the pen.
    const QColor ink = p.pen().color();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const Frame f = frameFor(area, QFontMetricsF(p.font()), data_.range);
    const std::vector<double> g = gridValues(data_, f.range);
    const Levels levels = levelsOf(g);
    const QFont small = smallFont(p.font());
    drawBands(p, f, data_, levels);
    drawIsolines(p, f, data_, g, levels, small);
    drawMarks(p, f, data_);
    drawAxes(p, f, data_, area, small, ink);
    p.restore();
}

void ContourPlot::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    // Hands the palette's text colour to paintPicture as its ink.
    p.setPen(palette().text().color());
    paintPicture(p, rect());
}

void ContourPlot::mouseMoveEvent(QMouseEvent *event) {
    const Frame f = frameFor(rect(), QFontMetricsF(font()), data_.range);
    // Outside the plot square nothing is emitted, so the last readout stands until the pointer
    // leaves the widget.
    if (f.plot.contains(event->position())) emit readout(readoutAt(event->position()));
}

void ContourPlot::leaveEvent(QEvent *) {
    emit readout(QString());
}

void ContourPlot::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    menu.setFont(font());
    menu.addAction(kSavePictureText, this, &ContourPlot::saveAs);
    menu.exec(event->globalPos());
}

QByteArray contourPicture(const ContourPlot &plot, PictureFormat format) {
    const QSize size = plot.size() * 2;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == PictureFormat::png) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(plot.font());
        // The painter is scaled rather than the area, so the layout is computed in the widget's
        // own units and comes out with twice the pixels.
        p.scale(2, 2);
        plot.paintPicture(p, QRectF(QPointF(0, 0), QSizeF(plot.size())));
        p.end();
        image.save(&buffer, "PNG");
    } else if (format == PictureFormat::svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(plot.size());
        svg.setViewBox(QRect(QPoint(0, 0), plot.size()));
        // Declared after the generator, the painter is destroyed first, and that completes the SVG
        // in the buffer before the bytes are returned. The PDF branch relies on the same order.
        QPainter p(&svg);
        p.setFont(plot.font());
        plot.paintPicture(p, QRectF(QPointF(0, 0), QSizeF(plot.size())));
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        // The smaller ratio fits the whole widget on the page without distortion: ratios of 20 and
        // 40 give a scale of 20.
        const double s = std::min(p.viewport().width() / double(plot.width()),
                                  p.viewport().height() / double(plot.height()));
        p.scale(s, s);
        p.setFont(plot.font());
        plot.paintPicture(p, QRectF(QPointF(0, 0), QSizeF(plot.size())));
    }
    return bytes;
}

void ContourPlot::saveAs() {
    QFileDialog dialog(this);
    configureSavePictureDialog(dialog, defaultPictureName(objectName(), QDateTime::currentDateTime()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    runTrapped(this, kPictureNotSaved, [&] {
        // The picture is built completely before writeWholeFile is entered, so a failure in
        // drawing comes before any writing.
        writeWholeFile(path, contourPicture(*this, pictureFormatOf(path, PictureFormat::png)));
    });
}
