// "Выполнить план эксперимента": lays out the plan, takes a response for every run, fits the
// model, shows the results and the zero-level integral, and draws the criterion plot.
#pragma once

#include "core/numeric.h"

#include <QString>

class MainWindow;

inline const QString kFileReadError = QStringLiteral("Ошибка чтения данных из файла");
inline const QString kProcessingError = QStringLiteral("Ошибка при обработке данных");

void runPlan(MainWindow &f);

// The percent error of the integrated Planck-like density k1·v^k2 / 2.718^(k3·v/k4) (with -1 in
// the denominator when Check2 is ticked) against sigma·k4^4, over iMax steps up to vMax. Sets
// sigmaT4, Esum and vGrid(1..iMax).
Real integralCriterion(MainWindow &f, Real k1, Real k2, Real k3, Real k4);
