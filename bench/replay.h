// What a command drew and wrote, recorded once through the plot surfaces' signals and the output
// file, and replayed at the floor: one plain QPainter per surface into a same-size image with the
// surface's font and cached text layouts (points as one pixel store each), the picture then copied
// once as a repaint would; the records appended with open(O_APPEND)/write/close, the same bytes.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QStaticText>
#include <QString>

#include <vector>

class PlotSurface;

struct SurfaceRecording {
    enum Kind { scale, clear, line, circle, points, text };
    struct Op {
        Kind kind;
        double a, b, c, d; // scale: left top right bottom; line: x1 y1 x2 y2; circle: x y r
        QRgb rgb;
        int first, count; // points: their range in `at`; text: its index
    };
    QString name;
    QSize size;
    QFont font;
    std::vector<Op> ops;
    std::vector<QPointF> at;         // the points, in order
    std::vector<QStaticText> texts;  // laid out once
    std::vector<QString> textValues; // what was printed, and where
    std::vector<QPointF> textAt;
    bool empty() const { return ops.empty(); }
};

struct Recording {
    std::vector<SurfaceRecording> surfaces;
    std::vector<QPointF> marks;      // points and circle centres on all surfaces, in drawing order
    std::vector<QByteArray> records; // appended to the output file, one write each
};

// Listens to the surfaces from construction until stop(); appended bytes come from `filePath`.
class Recorder {
  public:
    Recorder(const std::vector<PlotSurface *> &surfaces, const QString &filePath);
    ~Recorder();
    Recording stop();

  private:
    struct Impl;
    Impl *impl_;
};

// The floor of the drawing and the file: replays into images kept between calls.
class Replay {
  public:
    Replay(Recording recording, const QString &floorFile);
    ~Replay();
    void run();
    const Recording &recording() const { return r_; }

  private:
    Recording r_;
    std::vector<QImage> images_, screens_;
    QByteArray floorFile_;
};
