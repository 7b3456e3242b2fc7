/*
 * Builds a bare window that repeats one step's visible change with plain Qt widgets, and counts
 * paint events to tell when the change has been drawn. Looks are taken with looksOf() before and
 * after the step; the Screen constructor pairs the two lists by index, makes a mirror for a
 * supported widget whose look differs and a frame for a plot, and leaves the window on the before
 * side. step() then flips to the other side and runs the event loop until enough paints have
 * arrived. PaintWatch works apart from this, on the real window, and gathers which widgets were
 * painted.
 */
#include "screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The visibility is taken relative to the window, so a widget counts as visible even while the
// window itself is not shown. A widget of none of the kinds below keeps an empty text and the
// value 0, and is then compared by place and visibility alone.
WidgetLook lookOf(QWidget &window, QWidget *w) {
    WidgetLook look{w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), w->isVisibleTo(&window), {}, 0};
    if (auto *label = qobject_cast<QLabel *>(w)) look.text = label->text();
    if (auto *box = qobject_cast<QLineEdit *>(w)) look.text = box->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        look.text = button->text();
        look.value = button->isChecked();
    }
    if (auto *slider = qobject_cast<QAbstractSlider *>(w)) look.value = slider->value();
    return look;
}

// A plot as a bare frame: its border, then its image.
class ImageFrame : public QFrame {
  public:
    ImageFrame(const QFrame &like, const QImage &image, QWidget *parent) : QFrame(parent), image_(image) {
        setFrameStyle(like.frameStyle());
        setLineWidth(like.lineWidth());
        setPalette(like.palette());
        setAttribute(Qt::WA_OpaquePaintEvent); // the image covers it: no background under it
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.drawImage(QRectF(contentsRect()), image_, QRectF(image_.rect())); // in device pixels
    }

  private:
    // Held by reference: the image must outlive the frame and stay at its address, and what is
    // drawn into it later appears at the next paint.
    const QImage &image_;
};

bool isPlot(const ShownPlots &plots, const QWidget *w) {
    return std::any_of(plots.begin(), plots.end(), [&](const auto &p) { return p.first == w; });
}

} // namespace

// Widgets created under the window after this point have no filter and are not recorded.
PaintWatch::PaintWatch(QWidget &window) {
    for (QWidget *w : window.findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) painted_.insert(watched);
    return false;
}

QStringList PaintWatch::unchanged(const std::vector<WidgetLook> &before, const std::vector<WidgetLook> &after,
                                  const ShownPlots &plots) const {
    QStringList names;
    for (size_t k = 0; k < before.size() && k < after.size(); ++k) {
        QWidget *w = after[k].widget;
        // The set grows from construction on and is not cleared, so a paint at any time since then
        // counts.
        if (before[k] == after[k] && !isPlot(plots, w) && painted_.count(w))
            names << (w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className())
                                                : w->objectName());
    }
    return names;
}

std::vector<WidgetLook> looksOf(QWidget &window) {
    std::vector<WidgetLook> looks;
    // findChildren() also finds the contents of child windows such as dialogs; the window() test
    // drops them, as their places would not be within this window.
    for (QWidget *w : window.findChildren<QWidget *>())
        if (w->window() == &window) looks.push_back(lookOf(window, w));
    return looks;
}

struct Screen::Impl : QObject {
    QWidget window;
    // Each mirrored widget and how it takes the look of one side of the step.
    struct Mirror {
        std::function<void(const WidgetLook &)> show;
        // Indexed by `side`. The constructor shows index 1 (before) while `side` starts at 0, so
        // the first step goes to the after look and the second one back.
        WidgetLook looks[2]; // after, before
    };
    std::vector<Mirror> mirrors;
    std::vector<QWidget *> plots;
    int labels = 0, boxes = 0, bars = 0, buttons = 0;
    int side = 0;
    // Paint events of the mirrors and frames since construction; the window itself is not watched.
    // Only differences of this count are used.
    long paints = 0;

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    void watch(QWidget *w) { w->installEventFilter(this); }
};

Screen::Screen(QWidget &window, const std::vector<WidgetLook> &before, const std::vector<WidgetLook> &after,
               const ShownPlots &plots)
    : impl_(std::make_unique<Impl>()) {
    Impl &m = *impl_;
    m.window.resize(window.size());
    m.window.setFont(window.font());
    m.window.setPalette(window.palette());
    for (size_t k = 0; k < after.size() && k < before.size(); ++k) {
        const WidgetLook &was = before[k], &is = after[k];
        QWidget *w = is.widget;
        // The look comparison ignores the widget pointer, so the pair's identity is tested here
        // first. A widget hidden on both sides shows no change, and plots get their frames further
        // down.
        if (was.widget != w || was == is || !(was.visible || is.visible) || isPlot(plots, w)) continue;
        QWidget *mirror = nullptr;
        std::function<void(const WidgetLook &)> text;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            auto *l = new QLabel(&m.window);
            l->setTextFormat(label->textFormat());
            l->setAlignment(label->alignment());
            l->setWordWrap(label->wordWrap());
            l->setFrameStyle(label->frameStyle());
            text = [l](const WidgetLook &look) { l->setText(look.text); };
            mirror = l, ++m.labels;
        } else if (auto *box = qobject_cast<QLineEdit *>(w)) {
            auto *e = new QLineEdit(&m.window);
            e->setAlignment(box->alignment());
            e->setFrame(box->hasFrame());
            e->setReadOnly(box->isReadOnly());
            text = [e](const WidgetLook &look) { e->setText(look.text); };
            mirror = e, ++m.boxes;
        } else if (auto *bar = qobject_cast<QScrollBar *>(w)) {
            auto *s = new QScrollBar(bar->orientation(), &m.window);
            // The range has to be set before any value: setValue() clamps to it, and a new scroll
            // bar's own range of 0 to 99 would cut a larger value.
            s->setRange(bar->minimum(), bar->maximum());
            s->setSingleStep(bar->singleStep());
            s->setPageStep(bar->pageStep());
            text = [s](const WidgetLook &look) { s->setValue(look.value); };
            mirror = s, ++m.bars;
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            QAbstractButton *b =
                qobject_cast<QRadioButton *>(w) ? static_cast<QAbstractButton *>(new QRadioButton)
                : qobject_cast<QCheckBox *>(w)  ? static_cast<QAbstractButton *>(new QCheckBox)
                                                : new QPushButton;
            b->setParent(&m.window);
            b->setCheckable(button->isCheckable());
            // The radio mirrors share one parent, where Qt would make them exclude each other:
            // checking one would clear another, and the checked one would refuse
            // setChecked(false). Each mirror must take its recorded state on its own.
            b->setAutoExclusive(false);
            text = [b](const WidgetLook &look) {
                b->setText(look.text);
                b->setChecked(look.value);
            };
            mirror = b, ++m.buttons;
        } else {
            std::fprintf(stderr, "screen floor: %s (%s) changed and is not mirrored\n",
                         qPrintable(w->objectName()), w->metaObject()->className());
            continue;
        }
        mirror->setFont(w->font());
        mirror->setPalette(w->palette());
        // A widget without a style of its own already uses the application's. setStyle() does not
        // take ownership, so a special style must outlive the mirror.
        if (w->style() != QApplication::style()) mirror->setStyle(w->style());
        auto show = [mirror, text](const WidgetLook &look) {
            text(look);
            mirror->setGeometry(look.geometry);
            mirror->setVisible(look.visible);
        };
        // Start from the before look, so that the first step has a real change to paint.
        show(was);
        m.watch(mirror);
        m.mirrors.push_back({show, {is, was}});
    }
    for (const auto &[surface, image] : plots) {
        // A plot passed in must be a QFrame, since the frame style, line width and palette are
        // copied from it; the same border leaves the same room for the image.
        auto *frame = new ImageFrame(*qobject_cast<QFrame *>(surface), *image, &m.window);
        frame->setGeometry(QRect(surface->mapTo(&window, QPoint(0, 0)), surface->size()));
        m.watch(frame);
        m.plots.push_back(frame);
    }
    m.window.show();
    // Handles the first show and the paints it has queued here, so that they do not fall into the
    // first step.
    QCoreApplication::processEvents();
}

Screen::~Screen() = default;

bool Screen::step() {
    Impl &m = *impl_;
    // Paints from the set-up and from earlier steps are left out by counting from here.
    const long before = m.paints;
    long expected = 0;
    for (Impl::Mirror &mirror : m.mirrors) {
        const WidgetLook &look = mirror.looks[m.side];
        mirror.show(look);
        // A hidden widget gets no paint event, so it is not waited for. With two label mirrors,
        // one of them hidden on this side, and one plot, the step expects 1 + 1 = 2 paints.
        expected += look.visible;
    }
    m.side ^= 1;
    // The frames do not notice that their images have changed, so a repaint is requested; the
    // border stays the same and is left out of the region.
    for (QWidget *plot : m.plots)
        plot->update(plot->contentsRect());
    expected += long(m.plots.size());
    // One round may not deliver all the paints. The limit ends the wait when the window gets none,
    // for instance because it is not exposed, and the step then returns false.
    for (int round = 0; round < 8 && m.paints - before < expected; ++round)
        QCoreApplication::processEvents();
    return m.paints - before >= expected;
}

QString Screen::summary() const {
    const Impl &m = *impl_;
    QStringList parts;
    // Kinds with a count of zero are left out: one label and three buttons give "1 label, 3
    // buttons".
    auto add = [&](int n, const char *one, const char *many) {
        if (n) parts << QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    add(m.labels, "label", "labels");
    add(m.boxes, "box", "boxes");
    add(m.bars, "scroll bar", "scroll bars");
    add(m.buttons, "button", "buttons");
    add(int(m.plots.size()), "plot", "plots");
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QLatin1String(", "));
}
