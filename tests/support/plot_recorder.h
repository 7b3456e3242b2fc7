// A recorder of a plot surface's operations, for the tests of the surface alone and of the
// commands that draw on it.
#pragma once

#include "plot/plot_surface.h"

#include <QColor>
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
