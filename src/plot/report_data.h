// The data a plot's "Сохранить данные…" writes: by default the curves of its legend, each in its
// own quantities; the window may give a surface another source (the plan run's table).
#pragma once

#include "core/data_table.h"
#include "plot/legend.h"

#include <functional>
#include <vector>

class PlotSurface;

// A header naming each curve's two columns by its legend text, the quantity and its unit, then
// one row per point, in those units; a shorter curve leaves its cells empty. No curves: an empty
// header line.
DataTable curvesTable(const std::vector<LegendEntry> &entries);

void setReportData(PlotSurface &surface, std::function<DataTable()> data);
// The surface's data now: its source's, or the curves of its legend (nothing when it has none).
DataTable reportData(const PlotSurface &surface);
