// The last plan run as a table for a report or a spreadsheet: what "Сохранить данные…" writes
// while the run's results are on the main plot.
#pragma once

#include "core/data_table.h"

class MainWindow;

// Run no., coded x1..x4, natural k1..k4, observed and fitted criterion and the residual (observed
// − fitted) for each run; below it b0..b14 with their model terms; below that the zero levels'
// integral E, σT⁴ and |E − σT⁴|/σT⁴ in percent, as Text8, Text7 and the criterion readout give
// them. The values as the run computed them.
DataTable planRunTable(const MainWindow &f);
