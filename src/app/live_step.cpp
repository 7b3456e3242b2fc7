/*
 * Turns the wheel, the keys and the temperature presets into steps of a number box, and reruns the
 * last plotted command after each. The event filter hands wheel and key events to step(), presets
 * go through setAndRun(), and both end in runStep(), which replaces the previous step's drawing
 * and its lesson entry. Which boxes respond depends on f.lastPlot through boxesRead(). The same
 * filter watches the plot's paint events, so that the spectrum overlay is repainted when the state
 * it is drawn from has changed.
 */
#include "app/live_step.h"

#include "app/form1.h"
#include "app/lesson_log.h"
#include "app/wien_drag.h"
#include "core/number_text.h"
#include "ui/box_readers.h"
#include "ui/trap.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct Preset {
    const char *name; // object name
    QString text;
    int kelvin;
};

const Preset kPresets[] = {
    {"presetEarth", QStringLiteral("Земля 288 K"), 288},
    {"presetLamp", QStringLiteral("лампа накаливания 2700 K"), 2700},
    {"presetSun", QStringLiteral("Солнце 5772 K"), 5772},
    {"presetSirius", QStringLiteral("Сириус A 9940 K"), 9940},
    {"presetStartUp", QStringLiteral("5700 K"), 5700},
};

constexpr int kWheelNotch = 120; // eighths of a degree
// Counted from the last step tried, as each one tried meanwhile starts the timer again.
constexpr int kRefusalPauseMs = 400;

bool isWholeBox(const Form1 &f, const QLineEdit *box) {
    return box == f.Text40 || box == f.Text9; // iMax, the power of ten of Mr
}

} // namespace

// The unit is a power of ten taken from the leading digit of the value. For 5700 and digit 1 the
// exponent is 3, k is 2 and the unit 100, so one step up gives 5800. It is chosen once from the
// starting value, and all the steps of a call use it. Zero has no leading digit and steps by 1.
double steppedValue(double value, int steps, int digit, bool whole) {
    if (!std::isfinite(value)) return value;
    double unit = 1;
    if (value != 0) {
        const double magnitude = std::abs(value);
        int exponent = int(std::floor(std::log10(magnitude)));
        // log10 may land a hair off at a power of ten: the mantissa decides.
        if (magnitude / std::pow(10.0, exponent) >= 10) ++exponent;
        if (magnitude / std::pow(10.0, exponent) < 1) --exponent;
        const bool towardsZero = (value > 0) != (steps > 0);
        // The tolerance accepts a mantissa that the division left a hair off 1.
        if (towardsZero && std::abs(magnitude / std::pow(10.0, exponent) - 1) < 1e-12) --exponent;
        const int k = exponent - digit;
        // A small positive power of ten is exact in a double, so for a negative k only the
        // division rounds.
        unit = k >= 0 ? std::pow(10.0, k) : 1 / std::pow(10.0, -k);
    }
    // For 7 and digit 1 the unit would be 0.1; it is raised to 1 and the step gives 8. For 120 it
    // is 10, giving 130.
    if (whole) return std::round(value) + steps * std::max(unit, 1.0);
    // Fifteen digits drop the binary tail of the sum: 0.2 + 0.1 comes out as 0.3, not
    // 0.30000000000000004.
    return QString::number(value + steps * unit, 'g', 15).toDouble();
}

LiveStep::LiveStep(Form1 &f) : QObject(&f), f_(f), overlay_([this] { return spectrumState(); }) {
    setObjectName(QStringLiteral("liveStep"));
    // These are the boxes that boxesRead() can name. One added there must be added here too, or
    // its wheel and key events never reach the filter.
    for (QLineEdit *box : {f.Text44, f.Text2, f.Text9, f.Text3, f.Text4, f.Text40, f.Text41, f.Text42,
                           f.Text43, f.Text1, f.Text5, f.Text16, f.Text6, f.Text26})
        box->installEventFilter(this);
    refusalPause_.setSingleShot(true);
    refusalPause_.setInterval(kRefusalPauseMs);
    connect(&refusalPause_, &QTimer::timeout, this, [this] { refused_ = false; });
    picture_ = f.Picture1;
    picture_->addOverlay(&overlay_);
    picture_->installEventFilter(this);
    addPlotActions();
    addPresets();
    drag_ = new WienDrag(f, *this);
}

LiveStep::~LiveStep() = default;

std::vector<QLineEdit *> LiveStep::boxesRead() const {
    const Form1 &f = f_;
    std::vector<QLineEdit *> boxes;
    switch (f.lastPlot) {
    case kPlanckPlot:
        // Returned at once, as the Planck and analog plots do not take Text26, which is appended
        // below for the other three.
        return {f.Text44, f.Text2, f.Text9, f.Text3, f.Text4, f.Text40};
    case kAnalogPlot:
        return {f.Text41, f.Text42, f.Text43, f.Text44, f.Text3, f.Text2, f.Text9, f.Text40};
    case kBoltzmannPlot:
        boxes = {f.Text44, f.Text40, f.Text3};
        break;
    case kMaxwellPlot:
        boxes = {f.Text44, f.Text40, f.Text1, f.Text5};
        break;
    case kNormalPlot:
        boxes = {f.Text40, f.Text3, f.Text16, f.Text6};
        break;
    default:
        return {};
    }
    if (scaleTyped(f)) boxes.push_back(f.Text26); // "MP(x)=", read by the distributions when ticked
    return boxes;
}

bool LiveStep::step(QLineEdit *box, int steps, int digit) {
    const std::vector<QLineEdit *> read = boxesRead();
    if (steps == 0 || messageBoxOpen() || std::find(read.begin(), read.end(), box) == read.end())
        return false;
    // While steps keep coming the pause never runs out, so one long turn of the wheel does not
    // bring up a message per notch.
    if (refused_) {
        refusalPause_.start(); // still the same gesture
        return false;
    }
    const bool whole = isWholeBox(f_, box);
    // A text that does not read is left as it is: the command's own message tells what is wrong.
    try {
        const double value = steppedValue(parseReal(box->text()).value(), steps, digit, whole);
        box->setText(whole ? formatInt(int64_t(value)) : formatReal(Real(value)));
    } catch (const RuntimeError &) {
    }
    runStep();
    return true;
}

// The text stays in the box even when nothing is run. Unlike step(), it does not look at refused_,
// so a value set this way runs during the pause too.
void LiveStep::setAndRun(QLineEdit *box, const QString &text) {
    box->setText(text);
    const std::vector<QLineEdit *> read = boxesRead();
    if (!messageBoxOpen() && std::find(read.begin(), read.end(), box) != read.end()) runStep();
}

void LiveStep::runStep() {
    // A first step takes the record from m0 to m1. If the mark is still m1 at the next step, the
    // plot goes back to m0 and the new curve replaces the old; if another command has drawn
    // meanwhile, the mark differs and both curves stay.
    PlotSurface &plot = *f_.Picture1;
    // The previous step's drawing goes, unless something else has drawn since.
    if (stepOpen_ && plot.recordMark() == after_) {
        plot.rollBackTo(before_);
        f_.lessonLog->dropLast(); // a lesson replays only the step that stays
    }
    // Taken after the roll back, so consecutive steps share one starting mark.
    before_ = plot.recordMark();
    // A count that has changed after the redraw is the sign that the command showed a message.
    const int shown = messageBoxesShown();
    f_.redrawLastPlot();
    after_ = plot.recordMark();
    stepOpen_ = true;
    if (messageBoxesShown() != shown) {
        refused_ = true;
        refusalPause_.start();
    }
}

void LiveStep::keepCurve() {
    // With the flag down the next runStep() neither rolls back nor drops the log entry, so the
    // curve and its command stay together.
    stepOpen_ = false;
}

bool LiveStep::eventFilter(QObject *watched, QEvent *event) {
    // Only these events reach the window's state: the others come also while it is destroyed.
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == picture_) overlayPainted(*static_cast<QPaintEvent *>(event));
        return false;
    case QEvent::Wheel:
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            return wheeled(box, *static_cast<QWheelEvent *>(event));
        return false;
    case QEvent::KeyPress:
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            return keyPressed(box, *static_cast<QKeyEvent *>(event));
        return false;
    default:
        return false;
    }
}

// The overlay follows the window's last curve: a change repaints all of it.
void LiveStep::overlayPainted(const QPaintEvent &event) {
    if (spectrumState() == painted_) return;
    // Stored before the repaint is asked for: the paint that follows finds nothing changed, and
    // the repaints end there.
    painted_ = spectrumState();
    // A paint of the whole plot shows it anew already.
    if (!event.rect().contains(picture_->contentsRect())) picture_->overlaysChanged();
}

bool LiveStep::wheeled(QLineEdit *box, const QWheelEvent &wheel) {
    const std::vector<QLineEdit *> read = boxesRead();
    if (std::find(read.begin(), read.end(), box) == read.end()) return false;
    // Some platforms turn a wheel with Shift held into a horizontal one.
    const int delta = wheel.angleDelta().y() != 0 ? wheel.angleDelta().y() : wheel.angleDelta().x();
    const int digit = wheel.modifiers() & Qt::ShiftModifier ? 2 : 1;
    // Fine wheels send parts of a notch, which add up here: 50, 50 and 50 make 150, one step with
    // 30 left. Division truncates towards zero, so -150 gives one step down and leaves -30.
    wheelRest_ += delta;
    const int steps = wheelRest_ / kWheelNotch;
    wheelRest_ -= steps * kWheelNotch;
    step(box, steps, digit);
    // Taken even when no whole notch is reached or the step is refused, so the wheel does not pass
    // on to whatever lies around the box.
    return true;
}

// From 5700, Up gives 5800, Shift+Up 5710 and PageUp 6700; Shift makes no difference to the page
// keys. A false result leaves the key to the box itself.
bool LiveStep::keyPressed(QLineEdit *box, const QKeyEvent &key) {
    const int digit = key.modifiers() & Qt::ShiftModifier ? 2 : 1;
    switch (key.key()) {
    case Qt::Key_Up:
        return step(box, 1, digit);
    case Qt::Key_Down:
        return step(box, -1, digit);
    case Qt::Key_PageUp:
        return step(box, 1, 0);
    case Qt::Key_PageDown:
        return step(box, -1, 0);
    default:
        return false;
    }
}

SpectrumState LiveStep::spectrumState() const {
    SpectrumState s;
    const ReadoutKind kind = f_.readouts.main.kind;
    s.shown = kind == ReadoutKind::planckFrequency || kind == ReadoutKind::planckWavelength;
    // The values below are filled in only for a Planck curve.
    if (!s.shown) return s;
    s.wavelength = kind == ReadoutKind::planckWavelength;
    s.scale = f_.readouts.main.Mx;
    s.c = f_.phys.c.value();
    s.T = f_.T.value();
    return s;
}

void LiveStep::addPlotActions() {
    PlotSurface &plot = *f_.Picture1;
    auto *separator = new QAction(&plot);
    separator->setSeparator(true);
    plot.addAction(separator);
    auto *keep = new QAction(kKeepCurveText, &plot);
    keep->setObjectName(QStringLiteral("keepCurve"));
    keep->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(keep, &QAction::triggered, this, &LiveStep::keepCurve);
    plot.addAction(keep);
    auto toggle = [&](const QString &text, const char *name, bool SpectrumOverlay::*part) {
        auto *action = new QAction(text, &plot);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        // Set before the connection, so the initial state asks for no repaint.
        action->setChecked(overlay_.*part);
        // `part` is captured by value, as the connection outlives this function.
        connect(action, &QAction::toggled, this, [this, part](bool on) {
            overlay_.*part = on;
            f_.Picture1->overlaysChanged();
        });
        plot.addAction(action);
    };
    toggle(kVisibleBandText, "showVisibleBand", &SpectrumOverlay::bandShown);
    toggle(kBodyColourText, "showBodyColour", &SpectrumOverlay::colourShown);
}

void LiveStep::addPresets() {
    QLineEdit *box = f_.Text44;
    presets_ = new QMenu(kTemperaturePresetsText, box);
    presets_->setObjectName(QStringLiteral("temperaturePresets"));
    for (const Preset &preset : kPresets) {
        QAction *action = presets_->addAction(preset.text);
        action->setObjectName(QString::fromLatin1(preset.name));
        const int kelvin = preset.kelvin;
        connect(action, &QAction::triggered, this,
                [this, box, kelvin] { setAndRun(box, formatInt(kelvin)); });
    }
    // The box's own menu, the presets below it, in the box's (zoomed) font.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](QPoint at) {
        // The standard menu is made anew for each request and belongs to the caller. The presets'
        // menu is a child of the box and is only attached to it, so it outlives the deletion.
        // exec() returns after the choice, which keeps the menu alive until then.
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        menu->setFont(box->font());
        presets_->setFont(box->font());
        menu->addSeparator();
        menu->addMenu(presets_);
        menu->exec(box->mapToGlobal(at));
    });
}
