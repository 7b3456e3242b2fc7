#include "replay.h"

#include "plot/plot_surface.h"

#include <QFile>
#include <QPainter>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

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
        using Op = SurfaceRecording::Op;
        auto &marks = impl_->r.marks;
        auto &c = impl_->connections;
        c.push_back(QObject::connect(s, &PlotSurface::scaleSet, [&rec](double l, double t, double r, double b) {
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
                                         rec.ops.push_back(Op{SurfaceRecording::circle, at.x(), at.y(), radius,
                                                              0, colour.rgb(), 0, 0});
                                         marks.push_back(at);
                                     }));
        // Consecutive points of one colour are one run, drawn with one call.
        c.push_back(QObject::connect(s, &PlotSurface::pointPlotted, [&rec, &marks](QPointF at, QColor colour) {
            marks.push_back(at);
            const QRgb rgb = colour.rgb();
            if (rec.ops.empty() || rec.ops.back().kind != SurfaceRecording::points || rec.ops.back().rgb != rgb)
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

Replay::Replay(Recording recording, const QString &floorFile)
    : r_(std::move(recording)), floorFile_(QFile::encodeName(floorFile)) {
    for (const SurfaceRecording &s : r_.surfaces) {
        images_.emplace_back(s.size, QImage::Format_RGB32);
        images_.back().fill(Qt::white);
        screens_.emplace_back(s.size, QImage::Format_RGB32);
    }
    ::unlink(floorFile_.constData());
}

Replay::~Replay() {
    ::unlink(floorFile_.constData());
}

void Replay::run() {
    for (size_t k = 0; k < r_.surfaces.size(); ++k) {
        const SurfaceRecording &s = r_.surfaces[k];
        if (s.empty()) continue;
        QImage &image = images_[k];
        {
            QPainter painter(&image);
            painter.setFont(s.font);
            double left = 0, top = 0, sx = 1, sy = 1;
            const int w = image.width(), h = image.height();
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
                    use(op.rgb);
                    painter.drawLine(QPointF((op.a - left) * sx, (op.b - top) * sy),
                                     QPointF((op.c - left) * sx, (op.d - top) * sy));
                    break;
                case SurfaceRecording::circle:
                    use(op.rgb);
                    painter.drawEllipse(QPointF((op.a - left) * sx, (op.b - top) * sy), std::abs(op.c * sx),
                                        std::abs(op.c * sx));
                    break;
                case SurfaceRecording::points: {
                    // A pixel store each: QPainter::drawPoints spans every point (about 25 times
                    // the store), slower than the surface itself, so it would be no floor.
                    auto *bits = reinterpret_cast<QRgb *>(image.bits());
                    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
                    const QRgb rgb = op.rgb;
                    const QPointF *at = s.at.data();
                    for (int j = op.first, end = op.first + op.count; j < end; ++j) {
                        const double ux = (at[j].x() - left) * sx + 0.5, uy = (at[j].y() - top) * sy + 0.5;
                        if (ux >= 0 && uy >= 0 && ux < w && uy < h) bits[int(uy) * stride + int(ux)] = rgb;
                    }
                    break;
                }
                case SurfaceRecording::text: {
                    const QPointF at = s.textAt[op.first];
                    use(qRgb(0, 0, 0));
                    painter.drawStaticText(QPoint(int(std::floor((at.x() - left) * sx + 0.5)),
                                                  int(std::floor((at.y() - top) * sy + 0.5))),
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
