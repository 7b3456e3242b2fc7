// The zoom of a fixed layout: every control under a root widget keeps its place and size at
// zoom 1 and, at zoom s, takes s times that geometry (rounded) and s times its font, anchored at
// the top-left corner. s follows the root's size: the largest multiple of 1/64 at which the
// layout's own extent still fits, and never below 1 (a smaller root shows the layout cut).
//
// The controls are found by walking the root and its plain containers (frames and bare widgets;
// not the insides of composite widgets such as text editors), each time the zoom is applied; a
// control met for the first time is taken at its current geometry and font as its zoom-1 ones.
// A control moved by the program later moves through setBaseGeometry, in zoom-1 pixels.
#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

class LayoutZoom : public QObject {
    Q_OBJECT
  public:
    // `extent` is the layout's own size at zoom 1; empty: the root's minimum size, read anew each
    // time (so a control added at the bottom counts when the root's minimum grows with it).
    explicit LayoutZoom(QWidget *root, QSize extent = {});

    // The zoom that fits `extent` into `client`.
    static double factorFor(QSize client, QSize extent);
    // `geometry` at zoom s: each edge s times its place, rounded.
    static QRect zoomed(const QRect &geometry, double s);
    // Lets Qt keep the glyphs of zoomed fonts (up to 256 pixels) rather than draw each from its
    // outline at every paint; called by the constructor, before the first text is drawn.
    static void keepZoomedGlyphs();

    double factor() const { return factor_; }
    QSize extent() const;
    // The zoom-1 geometry of a control (registering it if needed); it moves there, zoomed, now.
    void setBaseGeometry(QWidget *control, const QRect &geometry);
    QRect baseGeometry(QWidget *control) const;
    // The zoom-1 font of the root, which its controls inherit.
    QFont baseFont() const { return rootFont_.value_or(QFont()); }
    // Takes the root's current size: a new factor, or new controls, are applied.
    void apply();

  signals:
    void zoomChanged(double factor);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Control {
        QPointer<QWidget> widget;
        QRect base;
        std::optional<QFont> font; // only for a font set on the control itself
    };
    void collect(QWidget *container, bool &found);
    void place(Control &control) const;

    QWidget *root_;
    QSize extent_;
    double factor_ = 1;
    bool applied_ = false, pending_ = false;
    std::optional<QFont> rootFont_;
    QHash<QWidget *, Control> controls_;
};
