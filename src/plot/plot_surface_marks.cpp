// The plot surface's overlays and the marks of its record (plot_surface.h), apart from its drawing.
#include "plot/plot_surface.h"

#include <algorithm>

void PlotSurface::addOverlay(const PlotOverlay *overlay) {
    overlays_.push_back(overlay);
    overlaysChanged();
}

OverlayFrame PlotSurface::overlayFrame(QSizeF target, const QFont &textFont,
                                       const QPaintDevice *device) const {
    OverlayFrame frame;
    frame.area = QRectF(QPointF(0, 0), target);
    frame.unit = baseSize_.width() > 0 ? target.width() / baseSize_.width() : 1.0;
    // As replay maps the user coordinates.
    const double u = frame.unit;
    frame.xFactor = right_ != left_ ? (target.width() - u) / (right_ - left_) : 0.0;
    frame.yFactor = bottom_ != top_ ? (target.height() - u) / (bottom_ - top_) : 0.0;
    frame.xOffset = u / 2 - left_ * frame.xFactor;
    frame.yOffset = u / 2 - top_ * frame.yFactor;
    frame.font = textFont;
    if (legendVisible_ && !legend_.empty())
        frame.legend = legendBox(frame.area, legend_, textFont, u, device, textRects(target));
    frame.background = backgroundColour();
    frame.text = textColour();
    return frame;
}

void PlotSurface::paintOverlays(QPainter &painter, const OverlayFrame &frame) const {
    for (const PlotOverlay *overlay : overlays_)
        overlay->paint(painter, frame);
}

PlotSurface::RecordMark PlotSurface::recordMark() const {
    return {recordEpoch_, record_.ops.size(),   record_.xs.size(),
            legendAdded_, record_.texts.size(), textPos_};
}

bool PlotSurface::rollBackTo(const RecordMark &mark) {
    if (mark.epoch != recordEpoch_ || mark.ops > record_.ops.size() || mark.points > record_.xs.size())
        return false;
    endText();
    record_.ops.resize(mark.ops);
    record_.xs.resize(mark.points);
    record_.ys.resize(mark.points);
    record_.texts.resize(std::min(mark.texts, record_.texts.size()));
    const size_t added = std::min(legendAdded_ - mark.legendAdded, legend_.size());
    if (added > 0) {
        legend_.resize(legend_.size() - added);
        legendAdded_ = mark.legendAdded;
        ++legendGeneration_;
    }
    forgetTexts();
    replayInto(record_);
    textPos_ = mark.textPosition;
    runOpen_ = false;
    legendMark_ = record_.ops.size();
    markDirty(image_.rect());
    if (added > 0) update(contentsRect());
    return true;
}
