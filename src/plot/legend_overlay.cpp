/*
 * Keeps a plot's legend entries and a cached screen picture of them. A curve's points are taken
 * from the record between the mark and its end, and each change of entries or visibility raises
 * the generation, which makes updateScreen redraw on its next call. A new method that changes what
 * the legend shows must raise it too, or the old picture stays.
 */
#include "plot/legend_overlay.h"

#include "plot/plot_record.h"

#include <QPainter>

#include <algorithm>

bool LegendOverlay::setVisible(bool visible) {
    if (visible == visible_) return false;
    visible_ = visible;
    ++generation_;
    return true;
}

bool LegendOverlay::add(const QString &text, const QColor &colour, const CurveAxis &x, const CurveAxis &y,
                        const PlotRecord &record, bool keepMark) {
    const QRgb rgb = colour.rgb();
    scratchXs_.clear();
    scratchYs_.clear();
    const bool joined = record.marksSince(mark_, rgb, scratchXs_, scratchYs_);
    // The mark moves even when the curve proves to be a redraw, so its operations do not count
    // towards the next entry.
    if (!keepMark) mark_ = record.ops.size();
    // The axes are not compared: the same text, colour and points count as the same curve.
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const LegendEntry &e) {
        return e.text == text && e.rgb == rgb && e.xs == scratchXs_ && e.ys == scratchYs_;
    });
    if (known) return false; // a redraw: the lists stay for the next command, without a new allocation
    LegendEntry entry;
    entry.text = text;
    entry.rgb = rgb;
    // Copied rather than moved, so that the scratch lists keep their capacity.
    entry.xs = scratchXs_;
    entry.ys = scratchYs_;
    entry.x = x;
    entry.y = y;
    entry.joined = joined;
    entries_.push_back(std::move(entry));
    // Counts additions, not entries held, so it does not drop when the oldest entry goes.
    ++added_;
    if (entries_.size() > kMaxLegendEntries) entries_.erase(entries_.begin()); // the oldest curve's name
    ++generation_;
    return true;
}

bool LegendOverlay::clear() {
    if (entries_.empty()) return false;
    entries_.clear();
    ++generation_;
    return true;
}

// Expects a count taken earlier from added(), not above the present one, as the subtraction is
// unsigned. With 23 added and 20 held, going back to 21 removes the last 2 and leaves 18; entries
// dropped from the front do not return.
bool LegendOverlay::rollBackTo(size_t added) {
    const size_t taken = std::min(added_ - added, entries_.size());
    if (taken == 0) return false;
    entries_.resize(entries_.size() - taken);
    added_ = added;
    ++generation_;
    return true;
}

QRect LegendOverlay::drawScreen(const LegendLook &look, double dpr) {
    // Measured once, for the box and the drawing alike.
    const LegendLayout layout =
        layoutLegend(look.area, entries_, look.font, look.unit, look.device, look.keepClear);
    const QRectF box = layout.box;
    // The outline is centred on the box: half a pen outside it, rounded out to whole pixels.
    const QRect was = screenRect_;
    const double unit = look.unit;
    screenRect_ =
        box.adjusted(-unit, -unit, unit, unit).toAlignedRect().intersected(look.area.toAlignedRect());
    // Sized in device pixels; the ratio set next lets the painter work in the area's coordinates.
    screen_ = QImage(screenRect_.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    screen_.setDevicePixelRatio(dpr);
    screen_.fill(Qt::transparent);
    if (!screenRect_.isEmpty()) {
        QPainter painter(&screen_);
        painter.translate(-QPointF(screenRect_.topLeft()));
        paintLegend(painter, look.area, layout, entries_, look.font, look.unit, look.background, look.text,
                    look.colours);
    }
    // The caller must repaint the old place only if the box moved; the first drawing has none.
    return was != screenRect_ && !was.isEmpty() ? was : QRect();
}
