// A recorder of a plot surface's operations, for the tests of the surface alone and of the
// commands that draw on it.
#pragma once

#include "plot/plot_surface.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

// Everything a surface reports, in order.
class PlotRecorder : public QObject {
    Q_OBJECT
  public:
    struct Line {
        QPointF from, to;
        QColor colour;
    };
    struct Circle {
        QPointF centre;
        double radius;
        QColor colour;
    };
    struct Point {
        QPointF at;
        QColor colour;
    };
    struct Text {
        QPointF at;
        QString text;
    };
    explicit PlotRecorder(PlotSurface *surface);
    void reset();

    QVector<QRectF> scales; // left, top, right, bottom as QRectF(QPointF(l, t), QPointF(r, b))
    int clears = 0;
    QVector<Line> lines;
    QVector<Circle> circles;
    QVector<Point> points;
    QVector<Text> texts;
};

// The pixels of the image in exactly that colour.
inline int countColour(const QImage &image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}
