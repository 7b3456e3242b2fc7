// The plot surface's legend, overlays and the marks of its record (plot_surface.h), apart from
// its drawing.
#include "plot/plot_surface.h"

#include <algorithm>

void PlotSurface::addLegendEntry(const QString &text, const QColor &colour, const CurveAxis &x,
                                 const CurveAxis &y, Mark mark) {
    // The whole record goes in with the entry, since the legend takes the curve's points and
    // circle centres out of it.
    const bool added = legend_.add(text, colour, x, y, record_, mark == Mark::keep);
    // Done before the early return, so a repeated curve that adds no entry still closes its run.
    // With Mark::keep the run stays open, as a second entry is to take its share of the same
    // operations.
    if (mark == Mark::next) record_.runOpen = false; // the next points start an operation of their own
    if (!added) return;
    update(contentsRect());
    emit legendEntryAdded(int(legend_.entries().size()) - 1);
}

void PlotSurface::setLegendVisible(bool visible) {
    if (legend_.setVisible(visible)) update(contentsRect());
}

LegendLook PlotSurface::legendLook(QSizeF target, const QFont &textFont, const QPaintDevice *device) const {
    LegendLook look;
    look.area = QRectF(QPointF(0, 0), target);
    look.font = textFont;
    // The unit follows the target's width alone; its height has no say in the size of the legend's
    // parts.
    look.unit = unitFor(target.width());
    look.background = backgroundColour();
    look.text = textColour();
    look.keepClear = textRects(target);
    // Borrowed from raster_, not copied, so a look is for use at once and must not outlive the
    // surface.
    look.colours = &raster_.palette();
    look.device = device;
    return look;
}

void PlotSurface::paintLegendOver(QPainter &painter, QSizeF target, const QFont &textFont) const {
    if (target.isEmpty()) return;
    if (legend_.shows()) {
        const LegendLook look = legendLook(target, textFont, painter.device());
        paintLegend(painter, look.area, legend_.entries(), look.font, look.unit, look.background, look.text,
                    look.keepClear, look.colours);
    }
    // The frame is measured with the same device and font as the legend just painted, so that the
    // box the overlays are told of is the one drawn.
    if (!overlays_.empty()) paintOverlays(painter, overlayFrame(target, textFont, painter.device()));
}

void PlotSurface::addOverlay(const PlotOverlay *overlay) {
    overlays_.push_back(overlay);
    overlaysChanged();
}

OverlayFrame PlotSurface::overlayFrame(QSizeF target, const QFont &textFont, const QPaintDevice *device,
                                       bool measureLegend) const {
    OverlayFrame frame;
    frame.area = QRectF(QPointF(0, 0), target);
    frame.unit = unitFor(target.width());
    // As replay maps the user coordinates.
    const double u = frame.unit;
    const PlotMapping m = PlotMapping::of(float(raster_.left()), float(raster_.top()), float(raster_.right()),
                                          float(raster_.bottom()), target.width(), target.height(), u);
    frame.xFactor = m.xFactor, frame.yFactor = m.yFactor;
    // Half a unit puts the left bound at the middle of the first unit rather than on its edge.
    // With u = 2, left = -5 and a factor of 40 the offset is 1 + 200 = 201, and -5 maps to -200 +
    // 201 = 1.
    frame.xOffset = u / 2 - m.left * frame.xFactor;
    frame.yOffset = u / 2 - m.top * frame.yFactor;
    frame.font = textFont;
    // Otherwise frame.legend keeps its default; paintOverlaysOnScreen then fills it from the
    // legend picture it already has.
    if (measureLegend && legend_.shows())
        frame.legend = legendBox(frame.area, legend_.entries(), textFont, u, device, textRects(target));
    frame.background = backgroundColour();
    frame.text = textColour();
    return frame;
}

void PlotSurface::paintOverlays(QPainter &painter, const OverlayFrame &frame) const {
    for (const PlotOverlay *overlay : overlays_)
        overlay->paint(painter, frame);
}

PlotSurface::RecordMark PlotSurface::recordMark() const {
    // A mark holds sizes and no copy of the data, which works because drawing only appends within
    // one epoch; the epoch tells when the record was started again.
    return {recordEpoch_,    record_.ops.size(),   record_.xs.size(),
            legend_.added(), record_.texts.size(), textPos_};
}

bool PlotSurface::rollBackTo(const RecordMark &mark) {
    // The sizes can be too large within the same epoch: after a roll back to a mark at 10
    // operations, one taken at 20 is refused while the record is still shorter than that.
    if (mark.epoch != recordEpoch_ || mark.ops > record_.ops.size() || mark.points > record_.xs.size())
        return false;
    raster_.endText();
    record_.cutBackTo(mark.ops, mark.points, mark.texts);
    const bool legendChanged = legend_.rollBackTo(mark.legendAdded);
    // Places only accumulate, so those of the texts taken off would go on pushing the legend
    // aside. The redraw notes the places of the remaining texts again.
    raster_.texts().forgetPlaces();
    redraw();
    // Set after the redraw, so the position is the marked one whatever the replayed texts leave
    // behind.
    textPos_ = mark.textPosition;
    // The former curve start may lie past the end of the shortened record; the next entry collects
    // from here.
    legend_.markCurveStart(record_.ops.size());
    if (legendChanged) update(contentsRect());
    return true;
}
