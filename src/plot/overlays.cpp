/*
 * Paints the two parts of the spectrum overlay over a finished plot. The paint method asks for the
 * state once, stops when there is nothing to draw, then sets the clip and font and hands that same
 * state to the band and the swatch. Both scale their sizes by the frame's unit, and the band turns
 * wavelengths into axis positions and back with a pair of inverse conversions. The swatch keeps
 * its colour and text between paints, keyed by temperature.
 */
#include "plot/overlays.h"

#include "core/blackbody_colour.h"
#include "core/number_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The extern declarations in the header give these constants external linkage; a plain
// namespace-scope const would be local to its source file.
const QString kBandLabelUv = QStringLiteral("УФ");
const QString kBandLabelVisible = QStringLiteral("видимый свет");
const QString kBandLabelIr = QStringLiteral("ИК");

namespace {

constexpr double kStripHeight = 6; // layout pixels
// Layout pixels too. The box is measured and later filled with the same pad, so both places must
// use it alike.
constexpr double kPad = 4;

QColor colourOf(const blackbody::Rgb &rgb) {
    return QColor::fromRgbF(float(rgb.r), float(rgb.g), float(rgb.b));
}

// The wavelength in nm at a user x of the axis; NaN where there is none (x ≤ 0 against frequency).
double nmAt(const SpectrumState &s, double x) {
    if (s.wavelength) return x * s.scale * 1e9;
    return x > 0 ? s.c / (x * s.scale) * 1e9 : NAN;
}

QColor boxFill(const QColor &background) {
    QColor fill = background;
    fill.setAlpha(230); // as the legend's: the grid stays faintly visible
    return fill;
}

} // namespace

// The inverse of nmAt: 500 nm is 0.5 on a wavelength axis of 1e-6 m per unit, and about 599.6 on a
// frequency axis of 1e12 Hz per unit.
double SpectrumOverlay::userX(const SpectrumState &s, double nm) {
    const double L = nm * 1e-9;
    return s.wavelength ? L / s.scale : s.c / L / s.scale;
}

QRectF SpectrumOverlay::bandRect(const OverlayFrame &frame) {
    const double height = kStripHeight * frame.unit;
    const double below = frame.toY(0) + frame.unit; // just under the axis line
    // Keeps the strip on the plot when the axis line is near or past an edge: in an area from 0 to
    // 400 with unit 1 and the axis at 398, the top moves from 399 up to 394.
    const double top = std::clamp(below, frame.area.top(), frame.area.bottom() - height);
    return QRectF(frame.area.left(), top, frame.area.width(), height);
}

QString SpectrumOverlay::shareText(double T) {
    // Rounds to tenths of a percent: a fraction of 0.4654 becomes 465.4, then 465, then 46.5.
    const double percent = std::round(1000 * blackbody::visibleFraction(T)) / 10;
    return QStringLiteral("380–780 нм: ") + formatReal(percent) + QStringLiteral(" %");
}

QRectF SpectrumOverlay::swatchBox(const OverlayFrame &frame, const QString &text) {
    const QFontMetricsF metrics(frame.font);
    const double pad = kPad * frame.unit, swatch = 2 * metrics.height();
    // Across: pad, swatch two text heights wide, pad, text, pad. paintSwatch divides the box by
    // the same sums, so change both together.
    const QSizeF size(pad + swatch + pad + metrics.horizontalAdvance(text) + pad,
                      pad + metrics.height() + pad);
    // Under a legend the right edges line up; without one the box sits a pad in from the area's
    // top right corner.
    const double right = frame.legend.isEmpty() ? frame.area.right() - pad : frame.legend.right();
    const double top = frame.legend.isEmpty() ? frame.area.top() + pad : frame.legend.bottom() + pad;
    return QRectF(QPointF(right - size.width(), top), size);
}

void SpectrumOverlay::paint(QPainter &painter, const OverlayFrame &frame) const {
    const SpectrumState s = state_();
    // The negated comparisons also turn away NaN, which a plain "<= 0" would let through; a zero
    // scale would be a divisor in userX.
    if (!s.shown || !(s.T > 0) || !(s.scale > 0) || frame.area.isEmpty()) return;
    painter.save();
    painter.setClipRect(frame.area);
    painter.setFont(frame.font);
    if (bandShown) paintBand(painter, frame, s);
    // Drawn after the band, so the swatch lies on top where the two overlap.
    if (colourShown) paintSwatch(painter, frame, s);
    painter.restore();
}

void SpectrumOverlay::paintBand(QPainter &painter, const OverlayFrame &frame, const SpectrumState &s) const {
    const QRectF strip = bandRect(frame);
    // On a frequency axis the longer wavelength has the smaller x, so a and b can come in either
    // order; hence the min and max below.
    const double a = frame.toX(userX(s, blackbody::kVisibleFromNm));
    const double b = frame.toX(userX(s, blackbody::kVisibleToNm));
    const double left = std::max(std::min(a, b), strip.left()),
                 right = std::min(std::max(a, b), strip.right());
    // The band, one colour per device pixel column of the painter.
    if (right > left) {
        const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // Rounded up so that no device pixel goes without its own column: 150.5 units at a ratio
        // of 2 give 301 columns.
        const int columns = std::max(1, int(std::ceil((right - left) * dpr)));
        QImage row(columns, 1, QImage::Format_RGB32);
        for (int i = 0; i < columns; ++i) {
            // Samples the middle of each column, then goes back from painter position to user x to
            // wavelength.
            const double x = left + (i + 0.5) * (right - left) / columns;
            row.setPixel(i, 0, colourOf(blackbody::spectralColour(nmAt(s, frame.toUserX(x)))).rgb());
        }
        // The image is one pixel high and is stretched to the strip's height.
        painter.drawImage(QRectF(left, strip.top(), right - left, strip.height()), row);
    }
    // The regions' names below the strip where there is room, else above it.
    const QFontMetricsF metrics(frame.font);
    const double line = metrics.height();
    const double labelTop =
        strip.bottom() + line <= frame.area.bottom() ? strip.bottom() : strip.top() - line;
    // Gives the box of a name centred on the part of its region inside the area, or an empty box
    // when no part is. The clamp keeps the whole name on the plot, so over a narrow region it may
    // reach past the region's ends.
    auto labelAt = [&](const QString &text, double from, double to) {
        from = std::max(from, frame.area.left()), to = std::min(to, frame.area.right());
        const double width = metrics.horizontalAdvance(text) + 2 * frame.unit;
        if (to - from <= 0) return QRectF();
        const double centre =
            std::clamp((from + to) / 2, frame.area.left() + width / 2, frame.area.right() - width / 2);
        return QRectF(centre - width / 2, labelTop, width, line);
    };
    const bool uvRight = !s.wavelength; // against frequency ultraviolet lies to the right
    const double lo = std::min(a, b), hi = std::max(a, b);
    const QRectF visible = labelAt(kBandLabelVisible, lo, hi);
    const QRectF uv = uvRight ? labelAt(kBandLabelUv, hi, frame.area.right())
                              : labelAt(kBandLabelUv, frame.area.left(), lo);
    const QRectF ir = uvRight ? labelAt(kBandLabelIr, frame.area.left(), lo)
                              : labelAt(kBandLabelIr, hi, frame.area.right());
    auto draw = [&](const QRectF &box, const QString &text) {
        if (box.isEmpty()) return; // no box behind the text: the curve stays visible through it
        painter.setPen(frame.text);
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
    };
    draw(visible, kBandLabelVisible);
    // A side's name only where its region is on the plot and the name does not cover the band's.
    if (!uv.isEmpty() && !uv.intersects(visible) && (uvRight ? uv.left() >= hi : uv.right() <= lo))
        draw(uv, kBandLabelUv);
    // The clamp in labelAt can push a name into the band: with the band ending at 300 and the area
    // at 320, a box 30 wide starts at 290 and is left out.
    if (!ir.isEmpty() && !ir.intersects(visible) && (uvRight ? ir.right() <= lo : ir.left() >= hi))
        draw(ir, kBandLabelIr);
}

void SpectrumOverlay::paintSwatch(QPainter &painter, const OverlayFrame &frame,
                                  const SpectrumState &s) const {
    // The initial -1 matches no temperature that paint lets through, so the first paint fills the
    // cache. The box below is measured from the cached text and needs this done first.
    if (s.T != cachedT_) {
        cachedT_ = s.T;
        cachedColour_ = colourOf(blackbody::blackBodyColour(s.T));
        cachedText_ = shareText(s.T);
    }
    const QRectF box = swatchBox(frame, cachedText_);
    const QFontMetricsF metrics(frame.font);
    const double pad = kPad * frame.unit, swatch = 2 * metrics.height();
    // This pen outlines both the box and the colour patch; only the brush changes between them.
    painter.setPen(QPen(frame.text, frame.unit));
    painter.setBrush(boxFill(frame.background));
    painter.drawRect(box);
    const QRectF colour(box.left() + pad, box.top() + pad, swatch, metrics.height());
    painter.setBrush(cachedColour_);
    painter.drawRect(colour);
    painter.setPen(frame.text);
    painter.drawText(
        QRectF(colour.right() + pad, box.top() + pad, box.right() - colour.right() - pad, metrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, cachedText_);
}
