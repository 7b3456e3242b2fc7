// Shared support of the test programs: a fresh window, typing and clicking by object name,
// a recorder of a plot surface's operations and a catcher of message boxes.
#pragma once

#include "app/form1.h"
#include "plot/plot_surface.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <memory>

class QAction;

// The message boxes shown while it lives: each is recorded and answered with OK.
class MessageCatcher : public QObject {
    Q_OBJECT
  public:
    struct Box {
        QString title;
        QString text;
        int buttons = 0;
    };
    MessageCatcher();
    QVector<Box> boxes;
    QStringList texts() const;

  private:
    void poll();
    QTimer timer_;
};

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

// A freshly started main window.
std::unique_ptr<Form1> newForm();

void typeInto(Form1 &f, const char *box, const QString &text);
void click(Form1 &f, const char *button);
// Clicks and returns the texts of the message boxes the click showed.
QStringList clickAndCatch(Form1 &f, const char *button);
// The surface's context-menu command of that text, or null.
QAction *menuAction(PlotSurface &s, const QString &text);
// The image in RGB32, so that images of different formats compare by their pixels.
QImage rgb32(const QImage &image);

// Runs the body with QLocale's default set to the given locale, then restores it.
class LocaleScope {
  public:
    explicit LocaleScope(const QLocale &locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

  private:
    QLocale saved_;
};
inline QLocale commaLocale() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}
inline QLocale pointLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// True when a and b agree to the relative tolerance.
bool near(double a, double b, double relative);
