#include "replay.h"

#include "plot/plot_surface.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

struct Recorder::Impl {
    std::vector<PlotSurface *> surfaces;
    std::vector<QMetaObject::Connection> connections;
    Recording r;
    QString filePath;
    qint64 fileSizeBefore = 0;
};

Recorder::Recorder(const std::vector<PlotSurface *> &surfaces, const QString &filePath) : impl_(new Impl) {
    impl_->surfaces = surfaces;
    impl_->filePath = filePath;
    impl_->fileSizeBefore = QFile(filePath).size();
    impl_->r.surfaces.resize(surfaces.size());
    for (size_t k = 0; k < surfaces.size(); ++k) {
        PlotSurface *s = surfaces[k];
        SurfaceRecording &rec = impl_->r.surfaces[k];
        rec.name = s->objectName();
        rec.size = s->image().size();
        rec.font = s->font();
        rec.before = s->image().copy();
        // Where the command draws before it sets a scale of its own.
        const QRectF corners = s->scale();
        rec.ops.push_back({SurfaceRecording::scale, corners.left(), corners.top(), corners.right(),
                           corners.bottom(), 0, 0, 0});
        using Op = SurfaceRecording::Op;
        auto &marks = impl_->r.marks;
        auto &c = impl_->connections;
        c.push_back(
            QObject::connect(s, &PlotSurface::scaleSet, [&rec](double l, double t, double r, double b) {
                rec.ops.push_back(Op{SurfaceRecording::scale, l, t, r, b, 0, 0, 0});
            }));
        c.push_back(QObject::connect(s, &PlotSurface::cleared, [&rec] {
            rec.ops.push_back(Op{SurfaceRecording::clear, 0, 0, 0, 0, 0, 0, 0});
        }));
        c.push_back(QObject::connect(s, &PlotSurface::lineDrawn, [&rec](QPointF a, QPointF b, QColor colour) {
            rec.ops.push_back(Op{SurfaceRecording::line, a.x(), a.y(), b.x(), b.y(), colour.rgb(), 0, 0});
        }));
        c.push_back(QObject::connect(s, &PlotSurface::circleDrawn,
                                     [&rec, &marks](QPointF at, double radius, QColor colour) {
                                         rec.ops.push_back(Op{SurfaceRecording::circle, at.x(), at.y(),
                                                              radius, 0, colour.rgb(), 0, 0});
                                         marks.push_back(at);
                                     }));
        // Consecutive points of one colour are one run, drawn with one call.
        c.push_back(
            QObject::connect(s, &PlotSurface::pointPlotted, [&rec, &marks](QPointF at, QColor colour) {
                marks.push_back(at);
                const QRgb rgb = colour.rgb();
                if (rec.ops.empty() || rec.ops.back().kind != SurfaceRecording::points ||
                    rec.ops.back().rgb != rgb)
                    rec.ops.push_back(Op{SurfaceRecording::points, 0, 0, 0, 0, rgb, int(rec.at.size()), 0});
                rec.at.push_back(at);
                ++rec.ops.back().count;
            }));
        c.push_back(QObject::connect(s, &PlotSurface::textPrinted, [&rec](QPointF at, const QString &text) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            laidOut.prepare(QTransform(), rec.font);
            rec.ops.push_back(Op{SurfaceRecording::text, 0, 0, 0, 0, 0, int(rec.texts.size()), 1});
            rec.texts.push_back(laidOut);
            rec.textValues.push_back(text);
            rec.textAt.push_back(at);
        }));
    }
}

Recorder::~Recorder() {
    for (const auto &c : impl_->connections)
        QObject::disconnect(c);
    delete impl_;
}

Recording Recorder::stop() {
    for (const auto &c : impl_->connections)
        QObject::disconnect(c);
    impl_->connections.clear();
    QFile file(impl_->filePath);
    if (file.open(QIODevice::ReadOnly) && file.size() > impl_->fileSizeBefore) {
        file.seek(impl_->fileSizeBefore);
        const QByteArray added = file.readAll();
        // Each record is its text and CR LF; all but the closing one end in CR LF themselves.
        const QByteArray end = "\r\n\r\n";
        qsizetype from = 0;
        for (qsizetype at; (at = added.indexOf(end, from)) >= 0; from = at + end.size())
            impl_->r.records.push_back(added.mid(from, at + end.size() - from));
        if (from < added.size()) impl_->r.records.push_back(added.mid(from));
    }
    return std::move(impl_->r);
}

Replay::Replay(Recording recording, const QString &floorFile, bool painterOnly)
    : r_(std::move(recording)), floorFile_(QFile::encodeName(floorFile)), painterOnly_(painterOnly) {
    for (const SurfaceRecording &s : r_.surfaces) {
        images_.push_back(s.before.copy());
        screens_.emplace_back(s.size, QImage::Format_RGB32);
    }
    ::unlink(floorFile_.constData());
}

Replay::~Replay() {
    ::unlink(floorFile_.constData());
}

namespace {
// Pixel stores into an RGB32 image, each one checked against its bounds.
struct Pixels {
    QRgb *bits;
    qsizetype stride;
    int w, h;
    void set(int x, int y, QRgb rgb) const {
        if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) bits[y * stride + x] = rgb;
    }
    // A line between pixel centres, clipped to the image: one store per pixel of its longer
    // extent (a span fill for the horizontal lines of the grids).
    void line(double x1, double y1, double x2, double y2, QRgb rgb) const {
        const double dx = x2 - x1, dy = y2 - y1;
        if (!std::isfinite(dx) || !std::isfinite(dy)) return;
        double t0 = 0, t1 = 1;
        auto clip = [&](double p, double q) { // keeps the part where p·t ≤ q
            if (p == 0) return q >= 0;
            const double t = q / p;
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 <= t1;
        };
        if (!clip(-dx, x1 + 0.5) || !clip(dx, w - 0.5 - x1) || !clip(-dy, y1 + 0.5) ||
            !clip(dy, h - 0.5 - y1))
            return;
        if (dy == 0) {
            const int y = std::clamp(int(std::floor(y1 + 0.5)), 0, h - 1);
            const int a = std::clamp(int(std::floor(x1 + t0 * dx + 0.5)), 0, w - 1);
            const int b = std::clamp(int(std::floor(x1 + t1 * dx + 0.5)), 0, w - 1);
            std::fill(bits + y * stride + std::min(a, b), bits + y * stride + std::max(a, b) + 1, rgb);
            return;
        }
        // Integer steps between the end pixels, the minor axis by its accumulated error.
        auto end = [](double v) { return int(std::floor(v + 0.5)); };
        int x = end(x1 + t0 * dx), y = end(y1 + t0 * dy);
        const int xEnd = end(x1 + t1 * dx), yEnd = end(y1 + t1 * dy);
        const int ax = std::abs(xEnd - x), ay = std::abs(yEnd - y), ix = x < xEnd ? 1 : -1,
                  iy = y < yEnd ? 1 : -1;
        for (int error = ax - ay;;) {
            set(x, y, rgb);
            if (x == xEnd && y == yEnd) break;
            const int twice = 2 * error;
            if (twice >= -ay) error -= ay, x += ix;
            if (twice <= ax) error += ax, y += iy;
        }
    }
    // Eight symmetric stores per step of an octant.
    void circle(double cx, double cy, double r, QRgb rgb) const {
        const int x0 = int(std::floor(cx + 0.5)), y0 = int(std::floor(cy + 0.5)),
                  ri = int(std::floor(r + 0.5));
        for (int a = 0; a <= ri; ++a) {
            const int b = int(std::lround(std::sqrt(double(ri) * ri - double(a) * a)));
            if (b < a) break;
            for (const auto &[p, q] : std::array<std::pair<int, int>, 2>{{{a, b}, {b, a}}})
                for (int sx : {-1, 1})
                    for (int sy : {-1, 1})
                        set(x0 + sx * p, y0 + sy * q, rgb);
        }
    }
};
} // namespace

void Replay::run() {
    for (size_t k = 0; k < r_.surfaces.size(); ++k) {
        const SurfaceRecording &s = r_.surfaces[k];
        if (s.empty()) continue;
        QImage &image = images_[k];
        {
            QPainter painter(&image);
            painter.setFont(s.font);
            const int w = image.width(), h = image.height();
            const Pixels pixels{reinterpret_cast<QRgb *>(image.bits()),
                                image.bytesPerLine() / qsizetype(sizeof(QRgb)), w, h};
            double left = 0, top = 0, sx = 1, sy = 1;
            auto px = [&](double x) { return (x - left) * sx; };
            auto py = [&](double y) { return (y - top) * sy; };
            QRgb pen = 0;
            painter.setPen(QPen(QColor(pen), 0));
            auto use = [&](QRgb rgb) {
                if (rgb != pen) painter.setPen(QPen(QColor(pen = rgb), 0)); // cosmetic: the fast path
            };
            for (const SurfaceRecording::Op &op : s.ops) {
                switch (op.kind) {
                case SurfaceRecording::scale:
                    left = op.a, top = op.b;
                    sx = op.c != op.a ? (w - 1) / (op.c - op.a) : 0.0;
                    sy = op.d != op.b ? (h - 1) / (op.d - op.b) : 0.0;
                    break;
                case SurfaceRecording::clear:
                    painter.fillRect(image.rect(), Qt::white);
                    break;
                case SurfaceRecording::line:
                    if (painterOnly_) {
                        use(op.rgb);
                        painter.drawLine(QPointF(px(op.a), py(op.b)), QPointF(px(op.c), py(op.d)));
                    } else {
                        pixels.line(px(op.a), py(op.b), px(op.c), py(op.d), op.rgb);
                    }
                    break;
                case SurfaceRecording::circle: {
                    const double r = std::abs(op.c * sx);
                    if (painterOnly_ || !(r < 4096)) {
                        use(op.rgb);
                        painter.drawEllipse(QPointF(px(op.a), py(op.b)), r, r);
                    } else {
                        pixels.circle(px(op.a), py(op.b), r, op.rgb);
                    }
                    break;
                }
                case SurfaceRecording::points: {
                    const QPointF *at = s.at.data();
                    if (painterOnly_) {
                        scratch_.clear();
                        for (int j = op.first, end = op.first + op.count; j < end; ++j) {
                            const double ux = px(at[j].x()) + 0.5, uy = py(at[j].y()) + 0.5;
                            if (ux >= 0 && uy >= 0 && ux < w && uy < h)
                                scratch_.emplace_back(int(ux), int(uy));
                        }
                        use(op.rgb);
                        painter.drawPoints(scratch_.data(), int(scratch_.size()));
                        break;
                    }
                    const QRgb rgb = op.rgb;
                    for (int j = op.first, end = op.first + op.count; j < end; ++j) {
                        const double ux = px(at[j].x()) + 0.5, uy = py(at[j].y()) + 0.5;
                        if (ux >= 0 && uy >= 0 && ux < w && uy < h)
                            pixels.bits[int(uy) * pixels.stride + int(ux)] = rgb;
                    }
                    break;
                }
                case SurfaceRecording::text: {
                    const QPointF at = s.textAt[op.first];
                    use(qRgb(0, 0, 0));
                    painter.drawStaticText(
                        QPoint(int(std::floor(px(at.x()) + 0.5)), int(std::floor(py(at.y()) + 0.5))),
                        s.texts[op.first]);
                    break;
                }
                }
            }
        }
        // The repaint: the picture once onto the screen.
        QPainter screen(&screens_[k]);
        screen.drawImage(0, 0, image);
    }
    for (const QByteArray &record : r_.records) {
        const int fd = ::open(floorFile_.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd < 0) continue;
        if (::write(fd, record.constData(), size_t(record.size())) != record.size()) ::perror("floor record");
        ::close(fd);
    }
}
