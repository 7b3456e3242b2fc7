#include "app/readout.h"

#include "app/form1.h"
#include "ui/box_readers.h"
#include "ui/curve_quantities.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString term(const QString &name, double value, const QString &unit) {
    QString out = name + QStringLiteral(" = ") + readoutNumber(value);
    if (!unit.isEmpty()) out += u' ' + unit;
    return out;
}

QString plotUnitsText(QPointF at) {
    return term(QStringLiteral("x"), at.x(), QStringLiteral("см")) + QStringLiteral("  ") +
           term(QStringLiteral("y"), at.y(), QStringLiteral("см"));
}

const QString kGap = QStringLiteral("      ");

// The point under the mouse stays where it is while a command draws (a key pressed, a scroll
// bar moved from the keyboard): once the command is done, the line is written again for it.
class ReadoutTracker : public QObject {
  public:
    explicit ReadoutTracker(Form1 &f) : QObject(&f), f_(f) {
        for (PlotSurface *surface : {f.Picture1, f.Picture2}) {
            connect(surface, &PlotSurface::cleared, this, &ReadoutTracker::redrawn);
            connect(surface, &PlotSurface::scaleSet, this, &ReadoutTracker::redrawn);
        }
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseMove) {
            auto *surface = static_cast<PlotSurface *>(watched);
            const QPointF position = static_cast<QMouseEvent *>(event)->position();
            under_ = surface->contentsRect().contains(position.toPoint()) ? surface : nullptr;
            position_ = position;
            write();
        } else if (event->type() == QEvent::Leave) {
            under_ = nullptr;
            write();
        }
        return false;
    }

  private:
    void write() {
        if (!under_) {
            f_.Readout->clear();
            return;
        }
        const QPointF at = userPointAt(*under_, position_);
        if (under_ == f_.Picture2) {
            f_.Readout->setText(criterionReadoutText(f_, at));
        } else if (const std::optional<CurveHit> hit = curveUnder(*under_, at)) {
            f_.Readout->setText(curveReadoutText(*hit->entry, hit->at));
        } else {
            f_.Readout->setText(mainReadoutText(f_.readouts.main, at));
        }
    }
    // Once per command, after it: its scales and readout quantities are set by then.
    void redrawn() {
        if (!under_ || pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                write();
            },
            Qt::QueuedConnection);
    }

    Form1 &f_;
    PlotSurface *under_ = nullptr; // the plot under the mouse, inside its drawing area
    QPointF position_;
    bool pending_ = false;
};

} // namespace

QPointF userPointAt(const PlotSurface &surface, QPointF position) {
    // A mouse position names the pixel to its right and below: its centre is half a pixel further.
    return surface.fromWidget(position + QPointF(0.5, 0.5));
}

QString mainReadoutText(const ReadoutScale &scale, QPointF at) {
    QString text = plotUnitsText(at);
    if (scale.kind == ReadoutKind::plotUnits) return text;
    const auto [x, y] = curveAxes(scale);
    return text + kGap + term(x.name, at.x() * x.scale, x.unit) + QStringLiteral("  ") +
           term(y.name, at.y() * y.scale, y.unit);
}

std::optional<CurveHit> curveUnder(const PlotSurface &surface, QPointF at) {
    const QPointF mouse = surface.toPixel(at.x(), at.y());
    // A few pixels of the screen: five pens wide, whatever the zoom and the screen's pixel ratio.
    const double reach = 5.0 * std::max(1, surface.penWidth());
    double nearest = reach * reach;
    std::optional<CurveHit> hit;
    auto consider = [&](const LegendEntry &entry, QPointF a, QPointF b, double t) {
        const QPointF p = a + (b - a) * t;
        const QPointF d = surface.toPixel(p.x(), p.y()) - mouse;
        const double squared = d.x() * d.x() + d.y() * d.y();
        if (squared <= nearest) { // a later curve, drawn over an earlier one, wins a tie
            nearest = squared;
            hit = CurveHit{&entry, p};
        }
    };
    for (const LegendEntry &entry : surface.legend()) {
        for (size_t i = 0; i < entry.xs.size(); ++i) {
            const QPointF a(entry.xs[i], entry.ys[i]);
            consider(entry, a, a, 0);
            if (!entry.joined || i + 1 == entry.xs.size() || entry.xs[i + 1] < entry.xs[i]) continue;
            // The nearest place on the line to the next point, in device pixels.
            const QPointF b(entry.xs[i + 1], entry.ys[i + 1]);
            const QPointF pa = surface.toPixel(a.x(), a.y()), pb = surface.toPixel(b.x(), b.y());
            const QPointF ab = pb - pa;
            const double length = QPointF::dotProduct(ab, ab);
            if (!(length > 0) || !std::isfinite(length)) continue;
            const double t = std::clamp(QPointF::dotProduct(mouse - pa, ab) / length, 0.0, 1.0);
            consider(entry, a, b, t);
        }
    }
    return hit;
}

QString curveReadoutText(const LegendEntry &entry, QPointF at) {
    constexpr qsizetype kLongestName = 36;
    QString name = entry.text.simplified();
    if (name.size() > kLongestName) name = name.left(kLongestName - 1) + QStringLiteral("…");
    return plotUnitsText(at) + kGap + name + QStringLiteral(":  ") +
           term(entry.x.name, at.x() * entry.x.scale, entry.x.unit) + QStringLiteral("  ") +
           term(entry.y.name, at.y() * entry.y.scale, entry.y.unit);
}

QString criterionReadoutText(const Form1 &f, QPointF at) {
    QString text = plotUnitsText(at);
    // As the criterion plot itself: nothing to read before a fit or without an error scale.
    if (f.criterionSpan == Real(0) || !(f.errorScale > 0)) return text;
    const int s = criterionFactor(f);
    const double coded = at.x() / 2 - 1; // the middle line is the zero level
    const double natural = f.doe.kZero[s].value() + coded * f.doe.kInterval[s].value();
    const QString factor = QStringLiteral("k") + QString::number(s);
    return text + kGap + term(factor, natural, s == 4 ? QStringLiteral("K") : QString()) +
           QStringLiteral("  ") +
           term(QStringLiteral("Y"), at.y() * double(f.errorScale), f.readouts.criterionUnit);
}

void installReadout(Form1 &f) {
    auto *tracker = new ReadoutTracker(f);
    for (PlotSurface *surface : {f.Picture1, f.Picture2}) {
        surface->setMouseTracking(true);
        surface->installEventFilter(tracker);
    }
}
