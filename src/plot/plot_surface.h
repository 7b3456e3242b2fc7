// A drawing surface with a persistent image and user coordinates. Each operation draws straight
// into the image, marks the touched pixels dirty and reports itself, in user coordinates, through
// its signal; repaints are coalesced and paint only the dirty part from the image.
//
// The image has the surface's size in device pixels. The surface keeps the operations drawn since
// its last clear (a PlotRecord) and draws them again whenever that size, the screen's pixel ratio,
// the palette or the font changes, so nothing drawn is lost on a zoom or a move to another screen.
// Lines, circles and points are drawn with a pen about as wide as the zoom factor (in device-
// independent pixels), at least 2 device pixels from a zoom of 1.25 (penFor); at the layout's own
// size the pen is one pixel, as it always was.
//
// Curves: a command draws a curve point by point, and at a fine pixel grid its steep parts would
// fall apart into loose dots. So points of one curve that land more than a pixel apart are joined
// by a line in the image (the points reported stay exactly those given). One curve is a run of
// points of one colour given through plotPoint/plotPoints with no other operation in between, in
// which x rises by even steps of at most 1/16 of the plot's width: a point that lies left of its
// predecessor, or further right than 1.5 steps (a point left out) or than that width, starts a new
// curve. Commands that plot single markers rather than curves therefore still get single points.
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QStaticText>
#include <QStringList>

#include "plot/contrast.h"
#include "plot/legend.h"
#include "plot/overlays.h"
#include "plot/scaled_font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// What a surface has drawn since its last clear, in user coordinates, in drawing order: enough to
// draw it again at any size or into any painter (a picture export is a replay into its painter).
struct PlotRecord {
    struct Op {
        enum Kind : uint8_t { Scale, Line, Circle, Points, Text };
        Kind kind = Scale;
        QRgb rgb = 0;
        // Scale: left, top, right, bottom. Line: x1, y1, x2, y2. Circle: x, y, radius. Text: x, y.
        float a = 0, b = 0, c = 0, d = 0;
        // Points: the first index into xs/ys and the count. Text: the index into texts.
        int32_t first = 0, count = 0;
    };
    std::vector<Op> ops;
    std::vector<float> xs, ys; // the points of all Points runs
    QStringList texts;
    // When the operations outgrew the bounds below, the picture as it was then; the operations
    // that follow draw over it (scaled to the new size).
    QImage base;

    // Bounds of the memory kept per surface (a 10001-point curve is under 1 % of the points).
    static constexpr size_t kMaxPoints = size_t(1) << 20;
    static constexpr size_t kMaxOps = size_t(1) << 16;
};

class PlotSurface : public QFrame {
    Q_OBJECT
  public:
    // `drawingSize` is the size of the drawing area, inside the frame's sunken border, at zoom 1.
    PlotSurface(const QString &name, QSize drawingSize, QWidget *parent = nullptr);

    void setScale(float left, float top, float right, float bottom);
    void clear();
    // plotPoint for each of n points in order, with one look at the image and the listeners.
    void plotPoints(const float *x, const float *y, int n, QRgb rgb);
    void drawLine(float x1, float y1, float x2, float y2, QColor colour);
    void drawCircle(float x, float y, float radius, QColor colour);
    void plotPoint(float x, float y, const QColor &colour) { plotPoint(x, y, colour.rgb()); }
    // The same for a colour given as 0xffRRGGBB, the form the hot loops of the commands use.
    void plotPoint(float x, float y, QRgb rgb) {
        keepPoints(&x, &y, 1, rgb);
        if (pen_ == 1) [[likely]] {
            drawOnePixel(x, y, colours_.shown(rgb));
        } else {
            Dirty box;
            drawCurve(&x, &y, 1, colours_.shown(rgb), box);
            if (box.right >= 0) markDirty(box.left, box.top, box.right, box.bottom);
        }
        if (pointListeners_) emitPointPlotted(x, y, rgb);
    }
    void setTextPosition(float x, float y);
    void printText(const QString &text);

    // In device pixels. A copy taken of it shares its pixels until the surface draws again.
    const QImage &image() const {
        endText();
        mayBeShared_ = true;
        return image_;
    }
    QPointF textPosition() const { return textPos_; }
    // The user coordinates of the drawing area's corners, as set by setScale.
    QRectF scale() const { return QRectF(QPointF(left_, top_), QPointF(right_, bottom_)); }
    // Device pixel column and row of a user point (may lie outside the image).
    QPointF toPixel(double x, double y) const { return {(x - left_) * sx_, (y - top_) * sy_}; }
    // The user point under a position in the widget's coordinates (a mouse position), at any zoom.
    QPointF fromWidget(QPointF at) const;
    // The pen's width in device pixels.
    int penWidth() const { return pen_; }
    // The pen at a zoom (the drawing area's width over its width at zoom 1) and pixel ratio.
    static int penFor(double zoom, double dpr);
    // The palette's highlight-text colour; texts in its button-text colour, made readable on it.
    QColor backgroundColour() const;
    QColor textColour() const;
    // The colour the picture shows for a colour drawn (as readable on the background as it is
    // on white).
    QRgb shownColour(QRgb drawn) const { return colours_.shown(drawn); }

    const PlotRecord &record() const { return record_; }
    // Draws the record into `painter` over the rectangle (0, 0, target): the background, the
    // operations with lines and texts in proportion to the target, the way the screen shows them.
    void replay(QPainter &painter, QSizeF target) const { replay(painter, target, targetFont(target)); }
    // The same with the texts in the given font.
    void replay(QPainter &painter, QSizeF target, const QFont &textFont) const;

    // The legend (legend.h), emptied by clear(). An entry takes the points and circle centres in
    // its colour drawn since markCurveStart() (the wiring marks each command's start) or since the
    // entry before, unless that one kept the mark (a command with two entries, of two colours).
    // A redraw that draws the same curve again under the same text adds no second entry; past
    // kMaxLegendEntries the oldest entry goes. `x` and `y` are the quantities of its axes.
    enum class Mark { next, keep };
    void addLegendEntry(const QString &text, const QColor &colour, const CurveAxis &x = {},
                        const CurveAxis &y = plotUnitsY(), Mark mark = Mark::next);
    void markCurveStart() {
        legendMark_ = record_.ops.size();
        runOpen_ = false; // the next points start an operation of their own
    }
    // The lines the legend shows (legendLines).
    QStringList legendEntries() const;
    const std::vector<LegendEntry> &legend() const { return legend_; }
    bool legendVisible() const { return legendVisible_; }
    void setLegendVisible(bool visible);
    // The legend as it shows over a picture of the target's size (as replay draws it); nothing
    // while it is hidden.
    void paintLegendOver(QPainter &painter, QSizeF target) const {
        paintLegendOver(painter, target, targetFont(target));
    }
    void paintLegendOver(QPainter &painter, QSizeF target, const QFont &textFont) const;
    // Where the texts printed since the last clear stand, in a target of that size (the legend
    // keeps clear of them).
    std::vector<QRectF> textRects(QSizeF target) const;
    // The surface's font for a picture of the target's size, in pixels of the target: the same on
    // every paint device, whatever its resolution (a PDF page, a printer, an SVG file).
    QFont targetFont(QSizeF target) const;

    // Overlays (overlays.h), painted after the legend in the order added, on the screen and in
    // paintLegendOver; the surface does not own them. overlaysChanged() repaints them.
    void addOverlay(const PlotOverlay *overlay);
    void overlaysChanged() { update(contentsRect()); }
    // The overlays' frame for a picture of the target's size (as replay draws it).
    // (on `device`, for the legend's metrics).
    OverlayFrame overlayFrame(QSizeF target, const QFont &textFont, const QPaintDevice *device) const;

    // A mark in the record, and the way back to it: everything drawn since (operations, points,
    // texts, legend entries) taken off and the rest drawn again, reporting nothing. False, and
    // nothing taken off, when the record has started afresh since the mark (a clear, or the
    // bounds of the record).
    struct RecordMark {
        uint64_t epoch = 0;
        size_t ops = 0, points = 0, legendAdded = 0;
        qsizetype texts = 0;
        QPointF textPosition;
        bool operator==(const RecordMark &) const = default;
    };
    RecordMark recordMark() const;
    bool rollBackTo(const RecordMark &mark);

  signals:
    void scaleSet(double left, double top, double right, double bottom);
    void cleared();
    void lineDrawn(QPointF from, QPointF to, QColor colour);
    void circleDrawn(QPointF centre, double radius, QColor colour);
    void pointPlotted(QPointF at, QColor colour);
    void textPrinted(QPointF at, QString text);
    void legendEntryAdded(int index); // the entry at index is new (a redraw adds none)

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

  private:
    struct Dirty {
        int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
        void add(int l, int t, int r, int b) {
            left = std::min(left, l), top = std::min(top, t);
            right = std::max(right, r), bottom = std::max(bottom, b);
        }
    };
    // The curve being drawn: its colour, last point (user x, device pixel) and step in x.
    struct Curve {
        bool on = false;
        QRgb rgb = 0;
        float x = 0;
        float limit = 0; // the widest step the next point may take and still continue the curve
        int px = 0, py = 0;
        // Takes the next point (of the colour of the curve); true when it continues the curve
        // (see the top of this file).
        bool next(float nx, float maxStep) {
            const float d = nx - x;
            const bool joined = on & (d >= 0) & (d <= limit);
            // A step of 0 (a vertical run) sets no bound; a first step bounds the next ones.
            limit = (joined & (d > 0)) ? std::min(maxStep, 1.5f * d) : maxStep;
            on = true;
            x = nx;
            return joined;
        }
        // A new colour starts a new curve.
        void colour(QRgb c) {
            on = on && rgb == c;
            rgb = c;
        }
    };
    static bool apart(int px, int py, int lastPx, int lastPy) {
        return (unsigned(px - lastPx + 1) > 2u) | (unsigned(py - lastPy + 1) > 2u);
    }
    // plotPoint's own drawing with a one-pixel pen, without the set-up of a loop.
    void drawOnePixel(float x, float y, QRgb rgb) {
        const double fx = (x - left_) * sx_ + 0.5, fy = (y - top_) * sy_ + 0.5;
        if (!(std::abs(fx) < kFar && std::abs(fy) < kFar)) [[unlikely]] { // also NaN
            curve_.on = false;
            return;
        }
        const int px = int(fx), py = int(fy); // floor inside the image (see drawCurveWith)
        curve_.colour(rgb);
        const int lastPx = curve_.px, lastPy = curve_.py;
        const bool joined = curve_.next(x, maxStep_);
        curve_.px = px, curve_.py = py;
        if (joined && apart(px, py, lastPx, lastPy)) [[unlikely]] {
            Dirty box;
            segment(lastPx, lastPy, px, py, rgb, box);
            if (box.right >= 0) markDirty(box.left, box.top, box.right, box.bottom);
        } else if (fx >= 0 && fy >= 0 && px < width_ && py < height_) {
            pixels()[py * stride_ + px] = rgb;
            markDirty(px, py, px, py);
        }
    }
    // The image's pixels for writing; bits() detaches the image if a copy of it is shared.
    // The pixels are only shared after image() handed the image out; only then does bits() (which
    // detaches a shared image) have to be asked again.
    QRgb *pixels() {
        if (mayBeShared_ || !bits_ || textOpen_) [[unlikely]] {
            endText();
            bits_ = reinterpret_cast<QRgb *>(image_.bits());
            mayBeShared_ = false;
        }
        return bits_;
    }
    // A pen-sized square at the pixel, clipped to the image.
    void stamp(QRgb *bits, int px, int py, QRgb rgb) {
        if (pen_ == 1) {
            if (unsigned(px) < unsigned(width_) && unsigned(py) < unsigned(height_))
                bits[py * stride_ + px] = rgb;
            return;
        }
        stampWide(bits, px, py, rgb);
    }
    void stampWide(QRgb *bits, int px, int py, QRgb rgb);
    // The rectangle of pixels (inclusive), clipped to the image.
    void fillPixels(QRgb *bits, int left, int top, int right, int bottom, QRgb rgb);

    // The points as one run of the current curve: each point itself, joined to the last one where
    // they lie apart. Keeps nothing and reports nothing.
    void drawCurve(const float *x, const float *y, int n, QRgb rgb, Dirty &box);
    template <bool Wide> void drawCurveWith(const float *x, const float *y, int n, QRgb rgb, Dirty &box);
    // A line between two pixels (which may lie far outside the image), clipped to the image.
    void segment(int x0, int y0, int x1, int y1, QRgb rgb, Dirty &box);
    void lineImpl(float x1, float y1, float x2, float y2, QRgb rgb);
    void circleImpl(float x, float y, float radius, QRgb rgb);
    void textImpl(QPointF at, const QString &text);
    void scaleImpl(float left, float top, float right, float bottom);

    // Grows the rectangle to repaint (pixels, inclusive); one repaint is posted for many operations.
    void markDirty(int left, int top, int right, int bottom) {
        left = std::max(left, 0), top = std::max(top, 0);
        right = std::min(right, width_ - 1), bottom = std::min(bottom, height_ - 1);
        if (left > right || top > bottom) return;
        if (!dirty_) {
            dirty_ = true;
            dirtyLeft_ = left, dirtyTop_ = top, dirtyRight_ = right, dirtyBottom_ = bottom;
            postFlush();
            return;
        }
        dirtyLeft_ = std::min(dirtyLeft_, left), dirtyTop_ = std::min(dirtyTop_, top);
        dirtyRight_ = std::max(dirtyRight_, right), dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
    void markDirty(const QRect &r) {
        if (!r.isEmpty()) markDirty(r.left(), r.top(), r.right(), r.bottom());
    }

    // Keeping: a new point extends the open run of its colour; every other operation closes it.
    void keepPoints(const float *x, const float *y, int n, QRgb rgb) {
        if (record_.xs.size() + size_t(n) > PlotRecord::kMaxPoints) [[unlikely]]
            startFromImage();
        if (!runOpen_ || record_.ops.back().rgb != rgb) [[unlikely]] {
            PlotRecord::Op op;
            op.kind = PlotRecord::Op::Points;
            op.rgb = rgb;
            op.first = int32_t(record_.xs.size());
            keepOp(op);
            runOpen_ = true;
        }
        if (n == 1) {
            record_.xs.push_back(*x);
            record_.ys.push_back(*y);
        } else {
            record_.xs.insert(record_.xs.end(), x, x + n);
            record_.ys.insert(record_.ys.end(), y, y + n);
        }
        record_.ops.back().count += n;
    }
    void keepOp(const PlotRecord::Op &op);
    // Past the bounds: the picture so far becomes the base, the operations start afresh.
    void startFromImage();
    void startRecord();
    // Fits the image to the widget's size in device pixels and draws the record again.
    void rebuild();
    void fitImage();
    void replayInto(const PlotRecord &record);

    void postFlush();
    const QStaticText &layOut(const QString &text);
    void emitPointPlotted(float x, float y, QRgb rgb);
    void flushDirty();
    void countListeners(const QMetaMethod &signal, int change);

    // Pixel coordinates beyond this are far outside any image; lines are clipped before they are
    // rasterised, so the bound only keeps the arithmetic in range.
    static constexpr double kFar = 1e9;

    QSize baseSize_;
    QFont deviceFont_;   // the font in device pixels
    int lineHeight_ = 0; // of deviceFont_, in device pixels
    QImage image_;
    // The painter of a row of texts: opened by the first of them and ended before the image is
    // touched any other way (its pixels, a fill, another painter, a copy handed out, a repaint),
    // so that a table of texts costs one painter, not one a text. Declared after image_, so
    // that it ends before the image goes.
    mutable QPainter textPainter_;
    mutable bool textOpen_ = false;
    void endText() const {
        if (textOpen_) {
            textPainter_.end();
            textOpen_ = false;
        }
    }
    void setDeviceFont();
    int width_ = 0, height_ = 0;
    double dpr_ = 1;
    int pen_ = 1;
    PlotPalette colours_;
    QRgb *bits_ = nullptr;
    mutable bool mayBeShared_ = true;
    qsizetype stride_ = 0; // in pixels
    double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
    double sx_ = 1, sy_ = 1; // device pixels per user unit, signed
    float maxStep_ = 0;      // the widest x step within one curve
    Curve curve_;
    QPointF textPos_;
    PlotRecord record_;
    bool runOpen_ = false;
    static constexpr qsizetype kTextCacheSize = 4096;
    QHash<QString, QStaticText> textCache_;
    bool dirty_ = false;
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = 0, dirtyBottom_ = 0;
    std::vector<LegendEntry> legend_;
    size_t legendMark_ = 0;                    // the first operation of the next entry's curve
    std::vector<float> scratchXs_, scratchYs_; // the points of the entry being added
    bool legendVisible_ = true;
    // The legend as the screen shows it, drawn again only when what it shows changed.
    struct LegendKey {
        uint64_t generation = 0;
        QSize area;
        double dpr = 0;
        QFont font; // the surface's own; the legend's font is derived from it and the area
        QRgb background = 0, text = 0;
        size_t texts = 0; // the places of texts: the legend keeps clear of them
        bool operator==(const LegendKey &) const = default;
    };
    void updateLegendImage();
    void forgetTexts();
    // Where texts were printed since the last clear, in device pixels, each place once: x and y
    // (16 bits each, signed), width and height packed into one key.
    QSet<quint64> textBoxes_;
    uint64_t legendGeneration_ = 0; // counts the changes of the entries and of their visibility
    LegendKey legendKey_;
    QImage legendImage_;
    QRect legendRect_; // where legendImage_ goes, in the drawing area's coordinates
    std::vector<const PlotOverlay *> overlays_;
    void paintOverlays(QPainter &painter, const OverlayFrame &frame) const;
    uint64_t recordEpoch_ = 0; // counts the starts of the record
    size_t legendAdded_ = 0;   // counts the legend entries ever added
    // Connections to the per-pixel signals; they are emitted only while there are any.
    int pointListeners_ = 0, lineListeners_ = 0, circleListeners_ = 0;
};
