// The eleven numbers beside Picture1 that name its horizontal grid lines. They follow the grid the
// plot actually shows, so after VScroll1 has shifted it they still name the lines beside them.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <cmath>
#include <functional>

class PlotSurface;
class QLabel;
class QWidget;

inline constexpr int kAxisLabelCount = 11;

struct AxisLabelPlace {
    QString text;
    QRect rect; // at zoom 1, in the client area's coordinates
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
using AxisLabelPlaces = std::array<AxisLabelPlace, kAxisLabelCount>;
using AxisLabelRects = std::array<QRect, kAxisLabelCount>;

// The labels from the top one ("11" at start-up) down to the bottom one ("1").
extern const std::array<const char *, kAxisLabelCount> kAxisLabelNames;

// Texts and places for the main plot's offset (mainOffsetY), at zoom 1. At the start-up offset 12
// they are `startUp`, the layout's own places; at any other offset each label names a whole y and
// is centred beside that grid line, its right edge where the layout puts it and its text against
// the plot (clear of the "%" labels to the left). `drawingArea` is Picture1's
// drawing area in the client area's coordinates at zoom 1. A label whose line lies outside the plot
// is not visible.
AxisLabelPlaces axisLabelPlaces(double mainOffsetY, const QRect &drawingArea, const AxisLabelRects &startUp);

class AxisLabels : public QObject {
  public:
    // Takes the labels under `root` (by name) at their start-up places and follows the scale that
    // `plot` is given.
    AxisLabels(QWidget &root, PlotSurface &plot);
    void follow(double mainOffsetY);

    // How a label is put at a place given at zoom 1: setGeometry until a zoom of the window sets
    // one that scales. The labels are placed again at once.
    using Placer = std::function<void(QWidget &, const QRect &)>;
    void setPlacer(Placer placer);

  private:
    void show(double mainOffsetY);

    Placer place_;
    std::array<QLabel *, kAxisLabelCount> labels_{};
    AxisLabelRects startUp_{};
    QRect area_;
    double shownOffset_ = NAN;
};
