/*
 * Supplies the main plot's exported pictures and data tables with what the plot surface itself
 * does not hold: axis numbers, titles, a file name and the rows of a table. Two callbacks are hung
 * on Picture1, and each builds its answer from the form's labels, readout scale, legend and plan
 * flag when it is called, so the result matches the window at that moment. The form is read here
 * and not changed.
 */
#include "app/report_sources.h"

#include "app/axis_labels.h"
#include "app/form1.h"
#include "core/number_text.h"
#include "doe/plan_data.h"
#include "doe/plan_table.h"
#include "plot/report_data.h"
#include "ui/curve_quantities.h"

#include <QLabel>
#include <QLineEdit>

#include <array>

namespace {

// The numbers under the plot, left to right.
const std::array<const char *, 9> kXLabelNames{"Label9",  "Label10", "Label11", "Label12", "Label13",
                                               "Label42", "Label43", "Label45", "Label44"};

std::vector<FigureTick> ticksOf(const Form1 &f, const char *const *names, size_t count) {
    std::vector<FigureTick> ticks;
    for (size_t i = 0; i < count; ++i) {
        const auto *label = f.findChild<QLabel *>(QString::fromLatin1(names[i]));
        bool number = false;
        const double at = label ? label->text().toDouble(&number) : 0;
        if (number && !label->isHidden()) ticks.push_back({at, label->text()});
    }
    return ticks;
}

QString titleOf(const CurveAxis &axis) {
    QString title = axis.symbol + QStringLiteral(", ") + scaleText(axis.scale);
    if (!axis.typeset.isEmpty()) title += u' ' + axis.typeset;
    return title;
}

// What the last curve command drew, and its parameter, as a file's name may hold it.
QString figureName(const Form1 &f) {
    // The Planck curve and Wien's approximation share a readout kind, so the text of the newest
    // legend entry tells them apart.
    const QString T = QStringLiteral("_") + formatReal32(toSingle(f.T)) + u'K';
    const std::vector<LegendEntry> &legend = f.Picture1->legend();
    const bool wien = !legend.empty() && legend.back().text.startsWith(QStringLiteral("приближение Вина"));
    switch (f.readouts.main.kind) {
    case ReadoutKind::planckFrequency:
        return (wien ? QStringLiteral("Вин") : QStringLiteral("Планк")) + T;
    case ReadoutKind::planckWavelength:
        return (wien ? QStringLiteral("Вин_λ") : QStringLiteral("Планк_λ")) + T;
    case ReadoutKind::analog:
        return QStringLiteral("аналог_Планка_k4_") + f.Text44->text();
    case ReadoutKind::graphFrequency:
    case ReadoutKind::graphWavelength:
        return QStringLiteral("спектр_") + f.fileNo + T;
    case ReadoutKind::boltzmann:
        return QStringLiteral("Больцман") + T;
    case ReadoutKind::maxwell:
        return QStringLiteral("Максвелл") + T;
    case ReadoutKind::normal:
        return QStringLiteral("нормальное_распределение");
    case ReadoutKind::rayleigh:
        return QStringLiteral("Релей");
    case ReadoutKind::hvBoltzmann:
        return QStringLiteral("hv_Больцман") + T;
    case ReadoutKind::normalProduct:
        return QStringLiteral("нормальное_hv_Больцман") + T;
    case ReadoutKind::maxwellProduct:
        return QStringLiteral("Максвелл_hv_Больцман") + T;
    case ReadoutKind::bohrFrequency:
    case ReadoutKind::bohrWavelength:
        return QStringLiteral("модель_Бора");
    case ReadoutKind::plotUnits:
        break;
    }
    // Reached for plotUnits alone: no curve command has set its quantities, so the plan or a
    // general word gives the name.
    return f.planShown ? QStringLiteral("план_эксперимента") : QStringLiteral("график");
}

} // namespace

FigureAxes mainFigureAxes(const Form1 &f) {
    FigureAxes axes;
    axes.y = ticksOf(f, kAxisLabelNames.data(), kAxisLabelNames.size());
    axes.x = ticksOf(f, kXLabelNames.data(), kXLabelNames.size());
    if (const auto *caption = f.findChild<QLabel *>(QStringLiteral("Label14")))
        axes.xCaption = caption->text();
    if (f.readouts.main.kind != ReadoutKind::plotUnits) {
        const auto [x, y] = curveAxes(f.readouts.main);
        axes.xTitle = titleOf(x);
        axes.yTitle = titleOf(y);
    }
    // No character a file system could refuse.
    QString name = figureName(f);
    // Letters of any alphabet pass, so Cyrillic and λ stay; a slash or space that came in with
    // fileNo or Text44 becomes an underscore.
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u',' && c != u'.' && c != u'-') c = u'_';
    axes.name = name;
    return axes;
}

DataTable mainDataTable(const Form1 &f) {
    const std::vector<LegendEntry> &legend = f.Picture1->legend();
    if (!f.planShown) return legend.empty() ? DataTable() : curvesTable(legend);
    // The run's table, then the curves drawn over it, if any (its own two rows of circles are in
    // the table).
    DataTable table = planRunTable(f);
    std::vector<LegendEntry> curves;
    // Entries are recognised by their exact legend text, so these two constants must be the ones
    // the plan's circles are entered with, or the circles appear twice.
    for (const LegendEntry &entry : legend)
        if (entry.text != kObservedLegend && entry.text != kFittedLegend) curves.push_back(entry);
    if (!curves.empty()) table.append(curvesTable(curves));
    return table;
}

void installReportSources(Form1 &f) {
    // The callbacks keep a reference to the form, which must outlive their use.
    setFigureAxes(*f.Picture1, [&f] { return mainFigureAxes(f); });
    setReportData(*f.Picture1, [&f] { return mainDataTable(f); });
}
