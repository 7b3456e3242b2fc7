// "Выполнить план эксперимента": lays out the plan, takes a response for every run, fits the
// model, shows the results and the zero-level integral, and draws the criterion plot.
#pragma once

#include <QString>

class MainWindow;

inline const QString kFileReadError = QStringLiteral("Ошибка чтения данных из файла");
inline const QString kProcessingError = QStringLiteral("Ошибка при обработке данных");

void runPlan(MainWindow &f);
