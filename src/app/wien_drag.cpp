/*
 * Turns mouse drags of the Wien marker into new temperatures typed into Text44, each followed by a
 * run of the command. An event filter on Picture1 takes the press, records the latest mouse x and
 * leaves the work to a single-shot timer, whose handler converts x to a temperature and runs the
 * step. The release bypasses the timer so that the final position counts. Marker place and
 * temperature come from mutually inverse formulas, which must be changed together.
 */
#include "app/wien_drag.h"

#include "app/form1.h"
#include "app/live_step.h"
#include "core/number_text.h"
#include "core/planck.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace {
constexpr double kGripPixels = 4; // how near the marker a press takes it, in widget pixels
constexpr double kMarkerTop = 12; // the marker runs from y = 0 up to here, in plot units
} // namespace

WienDrag::WienDrag(Form1 &f, LiveStep &step) : QObject(&step), f_(f), step_(step) {
    f.Picture1->installEventFilter(this);
    f.Picture1->setMouseTracking(true);
    frame_.setSingleShot(true);
    const QScreen *screen = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    // Rounded up so that a tick never comes before the frame is over: 60 Hz gives 16.67, hence 17
    // ms.
    frame_.setInterval(int(std::ceil(1000 / rate)));
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &WienDrag::apply);
}

std::optional<double> WienDrag::markerX() const {
    const ReadoutKind kind = f_.readouts.main.kind;
    // Both tests are needed: the last plot must be a Planck curve and the readout must still hold
    // its scale, since Mv or ML converts the marker.
    if (f_.lastPlot != kPlanckPlot ||
        (kind != ReadoutKind::planckFrequency && kind != ReadoutKind::planckWavelength))
        return std::nullopt;
    try { // as the command draws it
        if (kind == ReadoutKind::planckWavelength) return (wienPeakWavelength(f_.T) / f_.ML).value();
        return (wienPeakFrequency(f_.phys.c, f_.T) / f_.Mv).value();
    } catch (const RuntimeError &) {
        return std::nullopt;
    }
}

std::optional<double> WienDrag::temperatureAt(double x) const {
    try {
        Real T = 0;
        if (f_.readouts.main.kind == ReadoutKind::planckWavelength)
            T = Real(0.0029) / (Real(x) * f_.ML); // λ = 0,0029 / T
        else
            T = Real(0.0051) * (Real(x) * f_.Mv) / f_.phys.c; // ν = c·T / 0,0051
        // Zero or negative x on the frequency axis ends here. For example, 1e14 Hz with c = 3e8
        // gives 0.0051 · 1e14 / 3e8 = 1700 K.
        if (!(T.value() > 0)) return std::nullopt;
        return std::max(1.0, std::round(T.value()));
    } catch (const RuntimeError &) { // x = 0 against wavelength
        return std::nullopt;
    }
}

bool WienDrag::nearMarker(QPointF position) const {
    const std::optional<double> x = markerX();
    if (!x) return false;
    const PlotSurface &plot = *f_.Picture1;
    const QPointF at = plot.fromWidget(position);
    const QRect area = plot.contentsRect();
    // The grip in plot units: kGripPixels widget pixels either way.
    const double gripX = kGripPixels * std::abs(plot.scale().width()) / std::max(1, area.width());
    // The scale's height may be negative, hence abs; max keeps a collapsed widget from dividing by
    // zero.
    const double gripY = kGripPixels * std::abs(plot.scale().height()) / std::max(1, area.height());
    return std::abs(at.x() - *x) <= gripX && at.y() >= -gripY && at.y() <= kMarkerTop + gripY;
}

bool WienDrag::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !nearMarker(mouse->position())) return false;
        dragging_ = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!dragging_) {
            if (nearMarker(mouse->position()))
                f_.Picture1->setCursor(Qt::SizeHorCursor);
            else
                f_.Picture1->unsetCursor();
            return false;
        }
        pendingX_ = f_.Picture1->fromWidget(mouse->position()).x();
        pending_ = true;
        // A running timer is left alone; restarting it at each move would put off the redraw for
        // as long as the mouse keeps moving.
        if (!frame_.isActive()) frame_.start();
        return false; // the readout follows the mouse too
    }
    case QEvent::MouseButtonRelease: {
        if (!dragging_) return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        pendingX_ = f_.Picture1->fromWidget(mouse->position()).x();
        pending_ = true;
        dragging_ = false;
        frame_.stop();
        apply(); // where the drag ended, at once
        return true;
    }
    default:
        return false;
    }
}

void WienDrag::apply() {
    if (!pending_) return;
    pending_ = false;
    const std::optional<double> T = temperatureAt(pendingX_);
    if (!T) return;
    const QString text = formatInt(int64_t(*T));
    // Moves within the same whole kelvin cause no redraw.
    if (text != f_.Text44->text()) step_.setAndRun(f_.Text44, text);
    // Armed after the run, so a slow redraw delays the next one instead of piling up. If no move
    // arrives, the next call finds nothing pending and the timer rests.
    if (dragging_) frame_.start(); // the next frame takes the moves made meanwhile
}
