// A drawing surface with a persistent image and user coordinates: the thin widget over its parts.
// Each operation is kept in the record (plot_record.h), drawn straight into the image by the pixel
// code (plot_raster.h) and reported, in user coordinates, through its signal; repaints are
// coalesced and paint only the dirty part from the image, the legend (legend_overlay.h) and the
// overlays over it.
//
// The image has the surface's size in device pixels. The surface draws the record again whenever
// that size, the screen's pixel ratio, the palette or the font changes, so nothing drawn is lost
// on a zoom or a move to another screen. Lines, circles and points are drawn with a pen about as
// wide as the zoom factor (in device-independent pixels), at least 2 device pixels from a zoom of
// 1.25 (penFor); at the layout's own size the pen is one pixel, as it always was. The pictures and
// prints replay the same record through QPainter (painter_replay.h). The context menu is the
// application's to attach (picture_menu.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QStringList>

#include "plot/contrast.h"
#include "plot/legend.h"
#include "plot/legend_overlay.h"
#include "plot/overlays.h"
#include "plot/plot_raster.h"
#include "plot/plot_record.h"
#include "plot/scaled_font.h"

#include <cstdint>
#include <vector>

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
        raster_.point(x, y, rgb);
        if (pointListeners_) emitPointPlotted(x, y, rgb);
    }
    void setTextPosition(float x, float y);
    void printText(const QString &text);

    // In device pixels. A copy taken of it shares its pixels until the surface draws again.
    const QImage &image() const { return raster_.image(); }
    QPointF textPosition() const { return textPos_; }
    // The user coordinates of the drawing area's corners, as set by setScale.
    QRectF scale() const {
        return QRectF(QPointF(raster_.left(), raster_.top()), QPointF(raster_.right(), raster_.bottom()));
    }
    // Device pixel column and row of a user point (may lie outside the image).
    QPointF toPixel(double x, double y) const { return raster_.toPixel(x, y); }
    // The user point under a position in the widget's coordinates (a mouse position), at any zoom.
    QPointF fromWidget(QPointF at) const;
    // The pen's width in device pixels.
    int penWidth() const { return raster_.pen(); }
    // The pen at a zoom (the drawing area's width over its width at zoom 1) and pixel ratio.
    static int penFor(double zoom, double dpr);
    // The palette's highlight-text colour; texts in its button-text colour, made readable on it.
    QColor backgroundColour() const;
    QColor textColour() const;
    // The colour the picture shows for a colour drawn (as readable on the background as it is
    // on white).
    QRgb shownColour(QRgb drawn) const { return raster_.palette().shown(drawn); }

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
        legend_.markCurveStart(record_.ops.size());
        record_.runOpen = false; // the next points start an operation of their own
    }
    // The lines the legend shows (legendLines).
    QStringList legendEntries() const { return legend_.texts(); }
    const std::vector<LegendEntry> &legend() const { return legend_.entries(); }
    bool legendVisible() const { return legend_.visible(); }
    void setLegendVisible(bool visible);
    // The legend as it shows over a picture of the target's size (as replay draws it); nothing
    // while it is hidden.
    void paintLegendOver(QPainter &painter, QSizeF target) const {
        paintLegendOver(painter, target, targetFont(target));
    }
    void paintLegendOver(QPainter &painter, QSizeF target, const QFont &textFont) const;
    // Where the texts printed since the last clear stand, in a target of that size (the legend
    // keeps clear of them).
    std::vector<QRectF> textRects(QSizeF target) const {
        return raster_.texts().rects(target, image().size());
    }
    // The surface's font for a picture of the target's size, in pixels of the target: the same on
    // every paint device, whatever its resolution (a PDF page, a printer, an SVG file).
    QFont targetFont(QSizeF target) const;

    // Overlays (overlays.h), painted after the legend in the order added, on the screen and in
    // paintLegendOver; the surface does not own them. overlaysChanged() repaints them.
    void addOverlay(const PlotOverlay *overlay);
    void overlaysChanged() { update(contentsRect()); }
    // The overlays' frame for a picture of the target's size (as replay draws it)
    // (on `device`, for the legend's metrics).
    // `measureLegend` false leaves the legend's box to the caller (the screen has it already).
    OverlayFrame overlayFrame(QSizeF target, const QFont &textFont, const QPaintDevice *device,
                              bool measureLegend = true) const;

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
    void legendEntryAdded(int index);

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

  private:
    // Keeping: a new point extends the open run of its colour; every other operation closes it.
    void keepPoints(const float *x, const float *y, int n, QRgb rgb) {
        if (record_.fullFor(n)) [[unlikely]]
            startFromImage();
        if (!record_.extends(rgb)) [[unlikely]]
            openRun(rgb);
        record_.appendPoints(x, y, n);
    }
    void openRun(QRgb rgb);
    void keepOp(const PlotRecord::Op &op);
    // Past the bounds: the picture so far becomes the base, the operations start afresh.
    void startFromImage();
    void startRecord();
    // Fits the image to the widget's size in device pixels and draws the record again.
    void rebuild();
    void fitImage();
    void redraw();
    void syncColours();
    void setDeviceFont();
    // One pixel of the layout's own size in a target of that width.
    double unitFor(double targetWidth) const;
    LegendLook legendLook(QSizeF target, const QFont &textFont, const QPaintDevice *device) const;

    void postFlush();
    void emitPointPlotted(float x, float y, QRgb rgb);
    void flushDirty();
    void countListeners(const QMetaMethod &signal, int change);
    void paintLegendOnScreen(QPainter &painter, const QRect &target);
    void paintOverlaysOnScreen(QPainter &painter, const QRect &target);
    void paintOverlays(QPainter &painter, const OverlayFrame &frame) const;

    QSize baseSize_;
    double dpr_ = 1;
    PlotRaster raster_;
    PlotRecord record_;
    LegendOverlay legend_;
    QPointF textPos_;
    std::vector<const PlotOverlay *> overlays_;
    uint64_t recordEpoch_ = 0; // counts the starts of the record
    // Connections to the per-pixel signals; they are emitted only while there are any.
    int pointListeners_ = 0, lineListeners_ = 0, circleListeners_ = 0;
};
