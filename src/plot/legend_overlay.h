// The legend's state on a plot surface: its entries (legend.h), the start of the next entry's
// curve in the record, whether it shows, and its picture on the screen, drawn again only when what
// it shows changed (a click that draws a curve repaints the plot, and the legend's texts cost more
// than the picture's copy). The pictures and prints draw it afresh.
#pragma once

#include "plot/legend.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <vector>

struct PlotRecord;

// How the legend looks over a picture of `area`'s size (see paintLegend).
struct LegendLook {
    QRectF area;
    QFont font;
    double unit = 1;
    QColor background, text;
    std::vector<QRectF> keepClear;
    const PlotPalette *colours = nullptr;
    const QPaintDevice *device = nullptr; // for the fonts' metrics
};

class LegendOverlay {
  public:
    const std::vector<LegendEntry> &entries() const { return entries_; }
    // The lines it shows (legendLines).
    QStringList texts() const { return legendLines(entries_); }
    bool visible() const { return visible_; }
    bool shows() const { return visible_ && !entries_.empty(); }
    // False when it did not change.
    bool setVisible(bool visible);

    // The next entry takes what the record holds from operation `op` on.
    void markCurveStart(size_t op) { mark_ = op; }
    // The points and circle centres in its colour drawn since the mark, under that text and with
    // the quantities of its axes; false for a redraw of a curve it holds already. The mark moves
    // on unless `keepMark` (a command with two entries, of two colours). Past kMaxLegendEntries
    // the oldest entry goes.
    bool add(const QString &text, const QColor &colour, const CurveAxis &x, const CurveAxis &y,
             const PlotRecord &record, bool keepMark);
    // False when it was empty.
    bool clear();
    // The entries ever added, and the way back to a count of them; false when none went.
    size_t added() const { return added_; }
    bool rollBackTo(size_t added);

    // What the screen's picture of the legend depends on.
    struct ScreenKey {
        QSize area;
        double dpr = 0;
        QFont font; // the surface's own; the legend's font is derived from it and the area
        QRgb background = 0, text = 0;
        size_t texts = 0; // the places of texts: the legend keeps clear of them
        uint64_t generation = 0;
        bool operator==(const ScreenKey &) const = default;
    };
    // Draws the screen's picture again when the key changed; the rectangle it left, if it moved.
    template <class LookOf> QRect updateScreen(ScreenKey key, const LookOf &lookOf) {
        key.generation = generation_;
        if (key == screenKey_ && !screen_.isNull()) return {};
        screenKey_ = key;
        return drawScreen(lookOf(), key.dpr);
    }
    const QImage &screenImage() const { return screen_; }
    // Where screenImage goes, in the drawing area's coordinates.
    QRect screenRect() const { return screenRect_; }

  private:
    QRect drawScreen(const LegendLook &look, double dpr);

    std::vector<LegendEntry> entries_;
    size_t mark_ = 0;                          // the first operation of the next entry's curve
    std::vector<float> scratchXs_, scratchYs_; // the points of the entry being added
    bool visible_ = true;
    uint64_t generation_ = 0; // counts the changes of the entries and of their visibility
    size_t added_ = 0;
    ScreenKey screenKey_;
    QImage screen_;
    QRect screenRect_;
};
