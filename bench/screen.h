// The floor of what a step shows: a bare window holding, at the same places, only the widgets
// whose look the step changed, each a plain Qt widget of its kind with the same font, palette,
// style and texts (a label, a box, a scroll bar, a button), and each plot the step drew on as a
// frame that paints its image. One step makes the same change (back and forth, as the bench's
// steps go) and returns once every one of them has been painted: the cost of Qt's own controls and
// of showing a picture, which no program built on them avoids.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

class QWidget;

// How every widget under a window looks: its place in the window, its texts and its value.
struct WidgetLook {
    QWidget *widget;
    QRect geometry; // in the window's coordinates
    bool visible;
    QString text;
    int value; // a slider's value, a button's checked state
    bool operator==(const WidgetLook &o) const {
        return geometry == o.geometry && visible == o.visible && text == o.text && value == o.value;
    }
};
std::vector<WidgetLook> looksOf(QWidget &window);

// The plots a step drew on, each with the image the floor draws for it.
using ShownPlots = std::vector<std::pair<QWidget *, const QImage *>>;

// Which widgets under a window are painted from construction on, for the bench's log.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget &window);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The names of those painted though they look the same on both sides and are no plot.
    QStringList unchanged(const std::vector<WidgetLook> &before, const std::vector<WidgetLook> &after,
                          const ShownPlots &plots) const;

  private:
    std::set<QObject *> painted_;
};

class Screen {
  public:
    // `before` and `after`: the window's looks around one step. Widgets other than plots, labels,
    // boxes, scroll bars and buttons are named on stderr and left out.
    Screen(QWidget &window, const std::vector<WidgetLook> &before, const std::vector<WidgetLook> &after,
           const ShownPlots &plots);
    ~Screen();
    // False when the bare window was not painted within eight rounds of events.
    bool step();
    // What the bare window mirrors, for the bench's log: "2 labels, 1 scroll bar, 1 plot".
    QString summary() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
