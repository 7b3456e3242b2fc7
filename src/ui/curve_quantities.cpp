/*
 * Turns a drawing's kind and scales into named axes and hands them to the legend. curveAxes picks
 * a table row by kind, copies its UTF-16 literals into QStrings and joins them with Mx and My;
 * addCurve stores the scale for the readout, then builds the legend entry's axes from the same
 * scale. The rows must follow the order of ReadoutKind, because the kind's value is the index.
 */
#include "ui/curve_quantities.h"

#include "plot/plot_surface.h"
#include "ui/main_window.h"

#include <array>

namespace {

struct Quantity {
    const char16_t *name, *unit;      // as the window's labels write them; an empty unit: a number
    const char16_t *symbol, *typeset; // as a figure's title writes them
};
struct KindNames {
    Quantity x, y;
    const char16_t *scaleName; // the vertical scale's box
};

// These five each serve at least two rows of the table, so an edit here changes all of those
// curves.
const Quantity kFrequency{u"v", u"Гц", u"ν", u"Гц"};
const Quantity kWavelength{u"L", u"м", u"λ", u"м"};
const Quantity kPerHertz{u"r(v)", u"(Вт/м^2)/Гц", u"r(ν)", u"(Вт/м²)/Гц"};
const Quantity kPerMetre{u"r(L)", u"(Вт/м^2)/м", u"r(λ)", u"(Вт/м²)/м"};
const Quantity kRadius{u"R", u"м", u"R", u"м"};

// By ReadoutKind, after plotUnits.
const std::array<KindNames, 14> kKindNames{{
    {kFrequency, kPerHertz, u"Mr"},
    {kWavelength, kPerMetre, u"Mr"},
    {kFrequency, {u"Y(v)", u"(Вт/м^2)/Гц", u"Y(ν)", u"(Вт/м²)/Гц"}, u"Mr"},
    {kFrequency, kPerHertz, u"Mr"},
    {kWavelength, kPerMetre, u"Mr"},
    {kFrequency, {u"P(v)", u"", u"P(ν)", u""}, u"MP"},
    {{u"V", u"м/с", u"V", u"м/с"}, {u"f(V)", u"с/м", u"f(V)", u"с/м"}, u"MP"},
    {kFrequency, {u"f(v)", u"1/Гц", u"f(ν)", u"1/Гц"}, u"MP"},
    {kFrequency, {u"R(v)", u"1/м^2", u"R(ν)", u"1/м²"}, u"MP"},
    {kFrequency, {u"P(v)*h*v", u"Дж", u"P(ν)·hν", u"Дж"}, u"MP"},
    {kFrequency, {u"f(v)*P(v)*h*v", u"Дж/Гц", u"f(ν)·P(ν)·hν", u"Дж/Гц"}, u"MP"},
    {kFrequency, {u"f(V)*P(v)*h*v", u"Дж*с/м", u"f(V)·P(ν)·hν", u"Дж·с/м"}, u"MP"},
    {kFrequency, kRadius, u"Mr"},
    {kWavelength, kRadius, u"Mr"},
}};
// plotUnits is 0, so bohrWavelength is 14, the number of rows. This compares the count only; a
// swapped pair of rows still compiles.
static_assert(size_t(ReadoutKind::bohrWavelength) == kKindNames.size(), "one row for each kind drawn");

CurveAxis axisOf(const Quantity &q, double scale, const QString &scaleName = {}) {
    return {QString::fromUtf16(q.name),   QString::fromUtf16(q.unit),    scale,
            QString::fromUtf16(q.symbol), QString::fromUtf16(q.typeset), scaleName};
}

} // namespace

std::pair<CurveAxis, CurveAxis> curveAxes(const ReadoutScale &scale) {
    // plotUnits has no row: 0 - 1 as size_t would wrap to a huge index below.
    if (scale.kind == ReadoutKind::plotUnits) return {CurveAxis(), plotUnitsY()};
    // For example, maxwell is 7 and takes row 6, V against f(V).
    const KindNames &names = kKindNames[size_t(scale.kind) - 1];
    return {axisOf(names.x, scale.Mx), axisOf(names.y, scale.My, QString::fromUtf16(names.scaleName))};
}

void addCurve(MainWindow &f, const ReadoutScale &scale, const QString &text, const QColor &colour) {
    f.readouts.main = scale;
    const auto [x, y] = curveAxes(scale);
    f.Picture1->addLegendEntry(text, colour, x, y);
}
