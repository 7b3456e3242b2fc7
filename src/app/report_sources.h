// What Picture1's pictures and data for a report hold besides the plot itself. Its figure
// (plot/figure.h), as the window frames it: the y numbers Label62 … Label41 where they stand now,
// the x numbers under the plot, the caption Label14 and the titles of the last curve command's
// quantities, and its name from that command and its parameter. Its data (plot/report_data.h):
// the plan run's table while its results are on the plot, the curves of the legend below it.
#pragma once

#include "core/data_table.h"
#include "plot/figure.h"

class Form1;

FigureAxes mainFigureAxes(const Form1 &f);
DataTable mainDataTable(const Form1 &f);
void installReportSources(Form1 &f);
