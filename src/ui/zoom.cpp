#include "ui/zoom.h"

#include "plot/scaled_font.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

LayoutZoom::LayoutZoom(QWidget *root, QSize extent) : QObject(root), root_(root), extent_(extent) {
    root_->installEventFilter(this);
    keepZoomedGlyphs();
}

void LayoutZoom::keepZoomedGlyphs() {
    // Qt's raster engine keeps the glyphs of fonts up to 64 pixels only and fills every larger
    // glyph from its outline at every paint: the zoomed controls' texts on an 8K screen took most
    // of a second to repaint. It reads this once, at the first text it draws, so it is set before
    // the window paints; a value the user set stays.
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE")) qputenv("QT_MAX_CACHED_GLYPH_SIZE", "256");
}

double LayoutZoom::factorFor(QSize client, QSize extent) {
    if (extent.isEmpty()) return 1;
    const double fit =
        std::min(double(client.width()) / extent.width(), double(client.height()) / extent.height());
    // Multiples of 1/64 keep the factor steady against a pixel more or less of the client, and
    // still let the layout fill the height of a maximised window (1/8 would leave 70 px of 1061).
    return std::max(1.0, std::floor(fit * 64 + 1e-9) / 64);
}

QRect LayoutZoom::zoomed(const QRect &g, double s) {
    auto at = [s](int v) { return int(std::lround(v * s)); };
    // Edges are rounded, not sizes, so neighbours that touch at zoom 1 still touch: x 5 and width
    // 5 at 1.125 give edges 6 and 11.
    const int left = at(g.x()), top = at(g.y());
    return QRect(left, top, at(g.x() + g.width()) - left, at(g.y() + g.height()) - top);
}

QSize LayoutZoom::extent() const {
    return extent_.isEmpty() ? root_->minimumSize() : extent_;
}

namespace {
// Frames and bare widgets hold controls; anything else is one control, whatever it is made of.
bool isContainer(const QWidget *w) {
    // Exact types are compared because QLabel and text editors derive from QFrame and would pass a
    // cast.
    const QMetaObject *type = w->metaObject();
    return qobject_cast<const QGroupBox *>(w) || type == &QWidget::staticMetaObject ||
           type == &QFrame::staticMetaObject;
}
} // namespace

void LayoutZoom::collect(QWidget *container, bool &found) {
    for (QWidget *w : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow()) continue;
        auto it = controls_.find(w);
        if (it == controls_.end()) {
            Control c{w, w->geometry(), std::nullopt};
            if (w->testAttribute(Qt::WA_SetFont)) c.font = w->font();
            it = controls_.insert(w, c);
            if (isContainer(w)) w->installEventFilter(this);
            found = true;
        }
        if (isContainer(w)) collect(w, found);
    }
}

void LayoutZoom::place(Control &c) const {
    if (!c.widget) return;
    if (c.font) c.widget->setFont(scaledFont(*c.font, factor_));
    const QRect g = zoomed(c.base, factor_);
    if (c.widget->geometry() != g) c.widget->setGeometry(g);
}

void LayoutZoom::apply() {
    pending_ = false;
    // Dead entries go before the walk: a new widget may reuse a deleted one's address, and
    // collect() would take it for known.
    for (auto it = controls_.begin(); it != controls_.end();)
        it = it.value().widget ? std::next(it) : controls_.erase(it);
    bool found = false;
    collect(root_, found);
    const double s = factorFor(root_->size(), extent());
    const bool changed = applied_ ? s != factor_ : s != 1;
    applied_ = true;
    if (!changed && !found) return;
    // Taken once, before the root's font is first changed, so later factors scale the original
    // font.
    if (!rootFont_) rootFont_ = root_->font();
    factor_ = s;
    // Fonts first: the controls then take their places once, at their final sizes.
    if (changed) root_->setFont(scaledFont(*rootFont_, s));
    for (Control &c : controls_)
        place(c);
    if (changed) emit zoomChanged(s);
}

void LayoutZoom::setBaseGeometry(QWidget *control, const QRect &geometry) {
    auto it = controls_.find(control);
    if (it == controls_.end()) {
        Control c{control, geometry, std::nullopt};
        if (control->testAttribute(Qt::WA_SetFont)) c.font = control->font();
        it = controls_.insert(control, c);
    }
    it->base = geometry;
    place(*it);
}

QRect LayoutZoom::baseGeometry(QWidget *control) const {
    const auto it = controls_.constFind(control);
    return it != controls_.cend() ? it->base : control->geometry();
}

bool LayoutZoom::eventFilter(QObject *watched, QEvent *event) {
    if (watched == root_ && event->type() == QEvent::Resize) {
        apply();
    } else if (event->type() == QEvent::ChildAdded && applied_ && !pending_) {
        // The new control is placed by its creator after it is added: take it a moment later.
        pending_ = true;
        QMetaObject::invokeMethod(this, &LayoutZoom::apply, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
