/*
 * Supplies the table saved for a plot. A surface may carry a source object as a named child, whose
 * function is called afresh at each request; without one the table is built from the legend's
 * entries, two columns to a curve. Setting a source replaces the one before, so a surface has one
 * at most.
 */
#include "plot/report_data.h"

#include "plot/plot_surface.h"

#include <array>
#include <charconv>

namespace {

class ReportDataSource : public QObject {
  public:
    // Being the surface's child, the source is deleted along with it. The function must hold a
    // callable, as data() calls it without a check.
    ReportDataSource(PlotSurface &surface, std::function<DataTable()> data)
        : QObject(&surface), data_(std::move(data)) {
        setObjectName(QStringLiteral("reportData"));
    }
    DataTable data() const { return data_(); }

  private:
    std::function<DataTable()> data_;
};

ReportDataSource *sourceOf(const PlotSurface &surface) {
    // The class has no Q_OBJECT, so findChild can't pick it by type: the child is found by name
    // and the cast confirms what it is.
    return dynamic_cast<ReportDataSource *>(
        surface.findChild<QObject *>(QStringLiteral("reportData"), Qt::FindDirectChildrenOnly));
}

// A point's coordinate in a quantity: the coordinate as its shortest decimal (the digits the float
// stands for, not its binary tail), times the scale.
double valueOf(float coordinate, double scale) {
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), coordinate);
    // Widening 0.1f directly would give 0.10000000149; written as "0.1" and read back as a double
    // it is 0.1. The widened value stays only if the reading fails.
    double value = coordinate;
    std::from_chars(digits.data(), written.ptr, value);
    return value * scale;
}

QString columnName(const LegendEntry &entry, const CurveAxis &axis) {
    QString name = entry.text + QStringLiteral(": ") + axis.name;
    if (!axis.unit.isEmpty()) name += QStringLiteral(" (") + axis.unit + u')';
    return name;
}

} // namespace

DataTable curvesTable(const std::vector<LegendEntry> &entries) {
    DataTable table;
    table.digits = 9;
    DataRow header;
    size_t rows = 0;
    for (const LegendEntry &entry : entries) {
        header.push_back(columnName(entry, entry.x));
        header.push_back(columnName(entry, entry.y));
        // The longest curve sets the number of rows. The ys are read by the same index, so each
        // entry needs as many of them as xs.
        rows = std::max(rows, entry.xs.size());
    }
    table.rows.push_back(std::move(header));
    for (size_t row = 0; row < rows; ++row) {
        DataRow cells;
        for (const LegendEntry &entry : entries) {
            if (row < entry.xs.size()) {
                cells.push_back(valueOf(entry.xs[row], entry.x.scale));
                cells.push_back(valueOf(entry.ys[row], entry.y.scale));
            } else {
                // Two blanks keep the later curves under their own headers: with curves of 3 and 5
                // points, rows 4 and 5 begin with two empty cells.
                cells.insert(cells.end(), {QString(), QString()});
            }
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

void setReportData(PlotSurface &surface, std::function<DataTable()> data) {
    // The old source goes first, because both would bear the same name and the lookup returns a
    // single child. Deleting null, when there was none, does nothing.
    delete sourceOf(surface);
    new ReportDataSource(surface, std::move(data));
}

DataTable reportData(const PlotSurface &surface) {
    if (const ReportDataSource *source = sourceOf(surface)) return source->data();
    return surface.legend().empty() ? DataTable() : curvesTable(surface.legend());
}
