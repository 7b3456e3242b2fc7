#include "app/axis_labels.h"

#include "plot/plot_surface.h"

#include <QLabel>

const std::array<const char *, kAxisLabelCount> kAxisLabelNames{"Label62", "Label61", "Label48", "Label5",
                                                                "Label38", "Label6",  "Label39", "Label7",
                                                                "Label40", "Label8",  "Label41"};

namespace {
// The layout's widths of a one-character and of a longer numeral: 135 and 255 units of 1/1440 inch.
constexpr int kNarrowWidth = 9;
constexpr int kWideWidth = 17;
constexpr double kStartUpOffset = 12;
} // namespace

AxisLabelPlaces axisLabelPlaces(double mainOffsetY, const QRect &drawingArea, const AxisLabelRects &startUp) {
    AxisLabelPlaces places;
    const double m = mainOffsetY;
    if (m == kStartUpOffset) {
        for (int i = 0; i < kAxisLabelCount; ++i)
            places[i] = {QString::number(kAxisLabelCount - i), startUp[i], true,
                         Qt::AlignLeft | Qt::AlignVCenter};
        return places;
    }
    // The same rows as the grid: the plot shows y from 12 - m (bottom) to 24 - m (top), and its
    // lines lie on whole y from 12 - m rounded half to even. The labels name the eleven lines above
    // the lowest one, as at start-up.
    const double top = 24 - m, bottom = 12 - m;
    const double lowest = std::nearbyint(bottom); // half to even in the default rounding mode
    const double rowsPerUnit = (drawingArea.height() - 1) / (top - bottom);
    for (int i = 0; i < kAxisLabelCount; ++i) {
        const double y = lowest + (kAxisLabelCount - i);
        const QString text = QString::number(qint64(y));
        // The line's pixel row, then its centre half a pixel down; the label is centred on it.
        const double row = drawingArea.top() + (top - y) * rowsPerUnit;
        const int height = startUp[i].height();
        const int width = text.size() > 1 ? kWideWidth : kNarrowWidth;
        const int labelTop = int(std::lround(row + 0.5 - height / 2.0));
        const QRect rect(startUp[i].right() - width + 1, labelTop, width, height);
        places[i] = {text, rect, y >= bottom && y <= top, Qt::AlignRight | Qt::AlignVCenter};
    }
    return places;
}

AxisLabels::AxisLabels(QWidget &root, PlotSurface &plot)
    : QObject(&root), place_([](QWidget &w, const QRect &r) { w.setGeometry(r); }) {
    setObjectName(QStringLiteral("axisLabels"));
    for (int i = 0; i < kAxisLabelCount; ++i) {
        labels_[i] = root.findChild<QLabel *>(QString::fromLatin1(kAxisLabelNames[i]));
        startUp_[i] = labels_[i]->geometry();
    }
    area_ = plot.contentsRect().translated(plot.geometry().topLeft());
    // Only the grid sets the plot's scale: its top edge is 24 - mainOffsetY.
    connect(&plot, &PlotSurface::scaleSet, this,
            [this](double, double top, double, double) { follow(24 - top); });
    follow(24 - plot.scale().top());
}

void AxisLabels::follow(double mainOffsetY) {
    if (mainOffsetY != shownOffset_) show(mainOffsetY); // VScroll1 re-runs whole commands: keep this cheap
}

void AxisLabels::setPlacer(Placer placer) {
    place_ = std::move(placer);
    if (!std::isnan(shownOffset_)) show(shownOffset_);
}

void AxisLabels::show(double mainOffsetY) {
    shownOffset_ = mainOffsetY;
    const AxisLabelPlaces places = axisLabelPlaces(mainOffsetY, area_, startUp_);
    for (int i = 0; i < kAxisLabelCount; ++i) {
        QLabel &label = *labels_[i];
        if (label.text() != places[i].text) label.setText(places[i].text);
        if (label.alignment() != places[i].alignment) label.setAlignment(places[i].alignment);
        place_(label, places[i].rect);
        label.setVisible(places[i].visible);
    }
}
