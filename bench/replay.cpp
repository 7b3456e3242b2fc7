/*
 * Records what a command draws on its plot surfaces and adds to a file, then repeats that output
 * with far less around it. A Recorder turns the surfaces' signals into a list of ops, in the
 * plots' own coordinates, and stop() hands that list over as a Recording. Replay takes the
 * Recording, keeps an image per surface, and run() walks the ops in order, mapping each through
 * the latest scale op, before it appends the file records. The Recorder must exist before the
 * command starts and be stopped after it ends, because the starting images and the file size are
 * taken at construction.
 */
#include "replay.h"

#include "plot/midpoint_circle.h"
#include "plot/plot_surface.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

// Lives on the heap so that its address stays fixed: the connected lambdas hold references into
// `r` for as long as the connections last.
struct Recorder::Impl {
    std::vector<PlotSurface *> surfaces;
    std::vector<QMetaObject::Connection> connections;
    Recording r;
    QString filePath;
    // Bytes from this offset on count as the command's own output.
    qint64 fileSizeBefore = 0;
};

Recorder::Recorder(const std::vector<PlotSurface *> &surfaces, const QString &filePath) : impl_(new Impl) {
    impl_->surfaces = surfaces;
    impl_->filePath = filePath;
    impl_->fileSizeBefore = QFile(filePath).size();
    // Sized once, before any connection is made. The lambdas below capture references to these
    // elements, so growing the vector later would leave them dangling.
    impl_->r.surfaces.resize(surfaces.size());
    for (size_t k = 0; k < surfaces.size(); ++k) {
        PlotSurface *s = surfaces[k];
        SurfaceRecording &rec = impl_->r.surfaces[k];
        rec.name = s->objectName();
        rec.size = s->image().size();
        rec.font = scaledFont(s->font(), s->devicePixelRatioF()); // the font the surface draws with
        rec.pen = s->penWidth();
        rec.background = s->backgroundColour().rgb();
        rec.textColour = s->textColour().rgb();
        // A deep copy, since the command goes on drawing into the surface's own image.
        rec.before = s->image().copy();
        // Where the command draws before it sets a scale of its own.
        const QRectF corners = s->scale();
        rec.ops.push_back({SurfaceRecording::scale, corners.left(), corners.top(), corners.right(),
                           corners.bottom(), 0, 0, 0});
        using Op = SurfaceRecording::Op;
        // One list for all surfaces, so it holds points and circle centres in the order they were
        // drawn across the plots, while `rec` is separate for each surface.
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
                // Three red points and then two blue ones give two ops, first 0 with count 3 and
                // first 3 with count 2. The new op takes its `first` from the size of `at` before
                // the point is added, and starts at count 0 because the increment below runs for
                // its first point too.
                if (rec.ops.empty() || rec.ops.back().kind != SurfaceRecording::points ||
                    rec.ops.back().rgb != rgb)
                    rec.ops.push_back(Op{SurfaceRecording::points, 0, 0, 0, 0, rgb, int(rec.at.size()), 0});
                rec.at.push_back(at);
                ++rec.ops.back().count;
            }));
        c.push_back(QObject::connect(s, &PlotSurface::textPrinted, [&rec](QPointF at, const QString &text) {
            // The layout is done here, so a replay only has to draw it. It is prepared for the
            // identity transform and the same font that run() sets on its painter; with another
            // font or transform Qt would lay the text out again while drawing.
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            laidOut.prepare(QTransform(), rec.font);
            rec.ops.push_back(Op{SurfaceRecording::text, 0, 0, 0, 0, 0, int(rec.texts.size()), 1});
            // The three text vectors grow together, so the single index in `first` serves them
            // all.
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

// Disconnects before the recording is moved out, so no later signal can write into the emptied
// vectors. It is meant to be called once: the recording is gone from the Recorder afterwards.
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
        // "A CR LF CR LF B CR LF" is 8 bytes: the separator is found at 1, so the first record is
        // bytes 0 to 4 and `from` becomes 5. The remaining 3 bytes hold no separator and become
        // the last record. Joined together, the records equal the added bytes exactly.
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
        // Replays draw into this copy and leave `before` as recorded. It is not restored between
        // runs, so a run without a clear op draws over the result of the previous one.
        images_.push_back(s.before.copy());
    }
    ::unlink(floorFile_.constData());
}

Replay::~Replay() {
    ::unlink(floorFile_.constData());
}

namespace {
// Pixel stores into an RGB32 image with a square pen of `pen` pixels, each one checked against
// its bounds; the same pixels as the surface sets.
struct Pixels {
    QRgb *bits;
    // Counted in pixels, not bytes.
    qsizetype stride;
    int w, h, pen;
    // Both corners are inclusive. An empty range of rows needs no test of its own, since the loop
    // then does not start.
    void fill(int left, int top, int right, int bottom, QRgb rgb) const {
        const int x0 = std::max(left, 0), x1 = std::min(right, w - 1);
        const int y0 = std::max(top, 0), y1 = std::min(bottom, h - 1);
        if (x0 > x1) return; // wholly left or right of the image
        for (int y = y0; y <= y1; ++y)
            std::fill(bits + y * stride + x0, bits + y * stride + x1 + 1, rgb);
    }
    void stamp(int x, int y, QRgb rgb) const {
        if (pen == 1) {
            // A negative coordinate becomes a huge unsigned number, so one comparison covers both
            // edges.
            if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) bits[y * stride + x] = rgb;
            return;
        }
        // An even pen reaches one pixel further right and down: pen 3 covers x-1 to x+1, pen 4
        // covers x-1 to x+2.
        fill(x - (pen - 1) / 2, y - (pen - 1) / 2, x + pen / 2, y + pen / 2, rgb);
    }
    // Clips the ends (pixel centres at whole numbers) to the image widened by half the pen, then
    // rounds them to pixels; false when nothing is left.
    bool clip(double &x1, double &y1, double &x2, double &y2) const {
        const double reach = pen / 2;
        const double lo[2] = {-0.5 - reach, -0.5 - reach}, hi[2] = {w - 0.5 + reach, h - 0.5 + reach};
        const double s[2] = {x1, y1}, d[2] = {x2 - x1, y2 - y1};
        // t0 and t1 bound the visible part of the line as fractions of its length. at0 and at1
        // hold the exact edge coordinate where an end was cut, and NaN where it must be computed
        // from t.
        double t0 = 0, t1 = 1, at0[2] = {NAN, NAN}, at1[2] = {NAN, NAN};
        for (int k = 0; k < 2; ++k) {
            if (!std::isfinite(s[k]) || !std::isfinite(d[k])) return false;
            if (d[k] == 0) {
                if (s[k] < lo[k] || s[k] > hi[k]) return false;
                continue;
            }
            double ta = (lo[k] - s[k]) / d[k], tb = (hi[k] - s[k]) / d[k], ea = lo[k], eb = hi[k];
            if (ta > tb) std::swap(ta, tb), std::swap(ea, eb);
            // A later cut moves the end along the line, so the edge coordinate kept from the other
            // axis no longer applies and both are reset first. With w 100 and pen 1, a line from x
            // -10.5 to 9.5 gets t0 = 10 / 20 = 0.5 and its start is exactly -0.5.
            if (ta > t0) t0 = ta, at0[0] = at0[1] = NAN, at0[k] = ea;
            if (tb < t1) t1 = tb, at1[0] = at1[1] = NAN, at1[k] = eb;
            if (t0 > t1) return false;
        }
        x1 = std::isnan(at0[0]) ? s[0] + t0 * d[0] : at0[0];
        y1 = std::isnan(at0[1]) ? s[1] + t0 * d[1] : at0[1];
        x2 = std::isnan(at1[0]) ? s[0] + t1 * d[0] : at1[0];
        y2 = std::isnan(at1[1]) ? s[1] + t1 * d[1] : at1[1];
        return true;
    }
    // A line between pixels, end pixel included: one rectangle when it is horizontal or vertical
    // and wide, else one stamp per step.
    void segment(int x0, int y0, int x1, int y1, QRgb rgb) const {
        double a = x0, b = y0, c = x1, d = y1;
        if (!clip(a, b, c, d)) return;
        const int reach = pen / 2;
        auto pixel = [&](double v, int limit) {
            // An end cut at the far edge, w - 0.5, would round up to w; the clamp brings it back
            // to the last pixel within reach.
            return std::clamp(int(std::floor(v + 0.5)), -reach, limit + reach);
        };
        int x = pixel(a, w - 1), y = pixel(b, h - 1);
        const int xEnd = pixel(c, w - 1), yEnd = pixel(d, h - 1);
        if (pen > 1 && (x == xEnd || y == yEnd)) {
            // With pen 3, a line from x 10 to 20 at y 5 fills columns 9 to 21 and rows 4 to 6, the
            // same pixels as eleven overlapping stamps.
            fill(std::min(x, xEnd) - (pen - 1) / 2, std::min(y, yEnd) - (pen - 1) / 2,
                 std::max(x, xEnd) + pen / 2, std::max(y, yEnd) + pen / 2, rgb);
            return;
        }
        const int dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y), ix = x < xEnd ? 1 : -1,
                  iy = y < yEnd ? 1 : -1;
        // Bresenham's method with dy negative; both tests use the same `twice`, so one step can
        // move diagonally. From (0,0) to (3,1) the error starts at 3 - 1 = 2 and the stamps fall
        // on (0,0), (1,0), (2,1) and (3,1).
        for (int error = dx + dy;;) {
            stamp(x, y, rgb);
            if (x == xEnd && y == yEnd) break;
            const int twice = 2 * error;
            if (twice >= dy) error += dy, x += ix;
            if (twice <= dx) error += dx, y += iy;
        }
    }
    void line(double x1, double y1, double x2, double y2, QRgb rgb) const {
        if (!clip(x1, y1, x2, y2)) return;
        auto end = [](double v) { return int(std::floor(v + 0.5)); };
        segment(end(x1), end(y1), end(x2), end(y2), rgb);
    }
    // The midpoint circle, a stamp per pixel.
    void circle(double cx, double cy, double r, QRgb rgb) const {
        const int x0 = int(std::floor(cx + 0.5)), y0 = int(std::floor(cy + 0.5)),
                  ri = int(std::floor(r + 0.5));
        forEachCirclePixel(x0, y0, ri, [&](int x, int y) { stamp(x, y, rgb); });
    }
};

// One curve: a point continues it when x rises by at most 1.5 times its last step (and at most
// 1/16 of the plot's width); it is joined to the last one where they lie more than a pixel apart.
struct Curve {
    bool on = false;
    float x = 0, limit = 0;
    int px = 0, py = 0;
    bool next(float nx, float maxStep) {
        const float d = nx - x;
        const bool joined = on && d >= 0 && d <= limit;
        // After a joined step of 2 the next may be up to 3. A step of 4 then starts a new curve,
        // and the limit returns to maxStep because the new curve has no step to compare with. A
        // repeated x also returns it to maxStep.
        limit = joined && d > 0 ? std::min(maxStep, 1.5f * d) : maxStep;
        on = true;
        x = nx;
        return joined;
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
            // The painter and these direct stores share one image. QPainter draws into a QImage at
            // once, so ops done either way land in their recorded order.
            const Pixels pixels{reinterpret_cast<QRgb *>(image.bits()),
                                image.bytesPerLine() / qsizetype(sizeof(QRgb)), w, h, s.pen};
            double left = 0, top = 0, sx = 1, sy = 1;
            float maxStep = 0;
            Curve curve;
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
                    // The right end of the scale falls on the last pixel: width 101 and a scale
                    // from 0 to 50 give sx 2, so x 50 maps to 100. A scale of no width gives 0
                    // instead of a division by zero.
                    sx = op.c != op.a ? (w - 1) / (op.c - op.a) : 0.0;
                    sy = op.d != op.b ? (h - 1) / (op.d - op.b) : 0.0;
                    maxStep = float(std::abs(op.c - op.a) / 16);
                    break;
                case SurfaceRecording::clear:
                    painter.fillRect(image.rect(), QColor(s.background));
                    break;
                case SurfaceRecording::line:
                    curve.on = false;
                    // On this path the pen is QPainter's one-pixel cosmetic pen, whatever the
                    // surface's pen width.
                    if (painterOnly_) {
                        use(op.rgb);
                        painter.drawLine(QPointF(px(op.a), py(op.b)), QPointF(px(op.c), py(op.d)));
                    } else {
                        pixels.line(px(op.a), py(op.b), px(op.c), py(op.d), op.rgb);
                    }
                    break;
                case SurfaceRecording::circle: {
                    curve.on = false;
                    const double r = std::abs(op.c * sx);
                    // Written as a negation so that a NaN radius also goes to the painter and is
                    // never converted to int.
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
                            // Tested before the conversion to int, which drops NaN and keeps the
                            // values in range.
                            if (ux >= 0 && uy >= 0 && ux < w && uy < h)
                                scratch_.emplace_back(int(ux), int(uy));
                        }
                        use(op.rgb);
                        painter.drawPoints(scratch_.data(), int(scratch_.size()));
                        break;
                    }
                    const QRgb rgb = op.rgb;
                    curve.on = false; // a run of one colour after another operation: a new curve
                    for (int j = op.first, end = op.first + op.count; j < end; ++j) {
                        const double fx = px(at[j].x()) + 0.5, fy = py(at[j].y()) + 0.5;
                        // Catches NaN and values too large for int. The curve is broken here so
                        // that no line bridges the gap.
                        if (!(std::abs(fx) < 1e9 && std::abs(fy) < 1e9)) {
                            curve.on = false;
                            continue;
                        }
                        // The previous pixel is read before it is overwritten below, as the
                        // segment starts from it.
                        const int x = int(fx), y = int(fy), lastX = curve.px, lastY = curve.py;
                        const bool joined = curve.next(float(at[j].x()), maxStep);
                        curve.px = x, curve.py = y;
                        // A joined step from (10,10) to (12,10) needs a segment to fill the gap;
                        // one to (11,11) touches already and needs only its own pixel.
                        if (joined && (std::abs(x - lastX) > 1 || std::abs(y - lastY) > 1))
                            pixels.segment(lastX, lastY, x, y, rgb);
                        else if (s.pen > 1)
                            pixels.stamp(x, y, rgb);
                        else if (fx >= 0 && fy >= 0 && x < w && y < h)
                            pixels.bits[y * pixels.stride + x] = rgb;
                    }
                    break;
                }
                case SurfaceRecording::text: {
                    curve.on = false;
                    const QPointF at = s.textAt[op.first];
                    use(s.textColour);
                    painter.drawStaticText(
                        QPoint(int(std::floor(px(at.x()) + 0.5)), int(std::floor(py(at.y()) + 0.5))),
                        s.texts[op.first]);
                    break;
                }
                }
            }
        }
    }
    for (const QByteArray &record : r_.records) {
        // Opened and closed again for each record. The constructor removed the file, so the first
        // record creates it and later runs append to it.
        const int fd = ::open(floorFile_.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd < 0) continue;
        if (::write(fd, record.constData(), size_t(record.size())) != record.size()) ::perror("floor record");
        ::close(fd);
    }
}
