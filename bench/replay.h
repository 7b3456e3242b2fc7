// What a command drew and wrote, recorded once through the plot surfaces' signals and the output
// file, and replayed at the floor into a same-size image per surface (in device pixels, at the
// surface's zoom): its texts with one plain QPainter, the surface's device font and cached layouts;
// its points, lines and circles as plain pixel stores with the surface's pen, the points of one
// curve joined where they lie apart, as the surface joins them (or, for reference, with the painter
// too: QPainter spends some 150 ns a point and 10 ns a line pixel, more than the surface itself);
// the records appended with open(O_APPEND)/write/close, the same bytes. Showing the pictures is
// the screen floor's (screen.h).
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QStaticText>
#include <QString>

#include <algorithm>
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
    QSize size;      // of the image, in device pixels
    QFont font;      // in device pixels
    int pen = 1;     // the pen's width in device pixels
    QRgb background; // the surface's colours
    QRgb textColour;
    QImage before; // the picture the command drew over
    std::vector<Op> ops;
    std::vector<QPointF> at;         // the points, in order
    std::vector<QStaticText> texts;  // laid out once
    std::vector<QString> textValues; // what was printed, and where
    std::vector<QPointF> textAt;
    // Nothing drawn (a scale set is no drawing).
    bool empty() const {
        return std::all_of(ops.begin(), ops.end(), [](const Op &op) { return op.kind == scale; });
    }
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
    Replay(Recording recording, const QString &floorFile, bool painterOnly = false);
    ~Replay();
    void run();
    const Recording &recording() const { return r_; }
    const QImage &image(size_t surface) const { return images_[surface]; }

  private:
    Recording r_;
    std::vector<QImage> images_;
    std::vector<QPoint> scratch_;
    QByteArray floorFile_;
    bool painterOnly_;
};
