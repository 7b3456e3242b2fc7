#include "app/readout.h"

#include "app/form1.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>

#include <array>

namespace {

struct Quantity {
    const char16_t *name;
    const char16_t *unit; // empty: a pure number
};
struct KindNames {
    Quantity x, y;
};

const Quantity kFrequency{u"v", u"Гц"};
const Quantity kWavelength{u"L", u"м"};

// By ReadoutKind, after plotUnits: the quantities on the axes, as the window's labels name them.
const std::array<KindNames, 14> kKindNames{{
    {kFrequency, {u"r(v)", u"(Вт/м^2)/Гц"}},
    {kWavelength, {u"r(L)", u"(Вт/м^2)/м"}},
    {kFrequency, {u"Y(v)", u"(Вт/м^2)/Гц"}},
    {kFrequency, {u"r(v)", u"(Вт/м^2)/Гц"}},
    {kWavelength, {u"r(L)", u"(Вт/м^2)/м"}},
    {kFrequency, {u"P(v)", u""}},
    {{u"V", u"м/с"}, {u"f(V)", u"с/м"}},
    {kFrequency, {u"f(v)", u"1/Гц"}},
    {kFrequency, {u"R(v)", u"1/м^2"}},
    {kFrequency, {u"P(v)*h*v", u"Дж"}},
    {kFrequency, {u"f(v)*P(v)*h*v", u"Дж/Гц"}},
    {kFrequency, {u"f(V)*P(v)*h*v", u"Дж*с/м"}},
    {kFrequency, {u"R", u"м"}},
    {kWavelength, {u"R", u"м"}},
}};
static_assert(size_t(ReadoutKind::bohrWavelength) == kKindNames.size(), "one row for each kind drawn");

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
        f_.Readout->setText(under_ == f_.Picture1 ? mainReadoutText(f_.readouts.main, at)
                                                  : criterionReadoutText(f_, at));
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

QString readoutNumber(double value) {
    if (value == 0) value = 0; // no "-0"
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'g', 4);
    return text.replace(locale.exponential(), QStringLiteral("E"), Qt::CaseInsensitive);
}

QPointF userPointAt(const PlotSurface &surface, QPointF position) {
    // A mouse position names the pixel to its right and below: its centre is half a pixel further.
    return surface.fromWidget(position + QPointF(0.5, 0.5));
}

QString mainReadoutText(const ReadoutScale &scale, QPointF at) {
    QString text = plotUnitsText(at);
    if (scale.kind == ReadoutKind::plotUnits) return text;
    const KindNames &names = kKindNames[size_t(scale.kind) - 1];
    return text + kGap +
           term(QString::fromUtf16(names.x.name), at.x() * scale.Mx, QString::fromUtf16(names.x.unit)) +
           QStringLiteral("  ") +
           term(QString::fromUtf16(names.y.name), at.y() * scale.My, QString::fromUtf16(names.y.unit));
}

QString criterionReadoutText(const Form1 &f, QPointF at) {
    QString text = plotUnitsText(at);
    // As the criterion plot itself: nothing to read before a fit or without an error scale.
    if (f.criterionSpan == Real(0) || !(f.errorScale > 0)) return text;
    int s = 1;
    if (f.Option6->isChecked()) s = 2;
    if (f.Option10->isChecked()) s = 3;
    if (f.Option11->isChecked()) s = 4;
    const double coded = at.x() / 2 - 1; // the middle line is the zero level
    const double natural = f.doe.kZero[s].value() + coded * f.doe.kInterval[s].value();
    const QString factor = QStringLiteral("k") + QString::number(s);
    return text + kGap + term(factor, natural, s == 4 ? QStringLiteral("K") : QString()) +
           QStringLiteral("  ") +
           term(QStringLiteral("Y"), at.y() * double(f.errorScale), f.readouts.criterionUnit);
}

std::pair<CurveAxis, CurveAxis> curveAxes(const ReadoutScale &scale) {
    if (scale.kind == ReadoutKind::plotUnits) return {LegendEntry().x, LegendEntry().y};
    const KindNames &names = kKindNames[size_t(scale.kind) - 1];
    return {{QString::fromUtf16(names.x.name), QString::fromUtf16(names.x.unit), scale.Mx},
            {QString::fromUtf16(names.y.name), QString::fromUtf16(names.y.unit), scale.My}};
}

void installReadout(Form1 &f) {
    QObject::connect(f.Picture1, &PlotSurface::legendEntryAdded, &f, [&f](int index) {
        const auto [x, y] = curveAxes(f.readouts.main);
        f.Picture1->setLegendAxes(index, x, y);
    });
    auto *tracker = new ReadoutTracker(f);
    for (PlotSurface *surface : {f.Picture1, f.Picture2}) {
        surface->setMouseTracking(true);
        surface->installEventFilter(tracker);
    }
}
