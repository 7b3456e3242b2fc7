// The window for the keyboard and for a screen reader: the Tab order in reading order, and every
// control named by the caption the window shows beside it.
#pragma once

#include <QString>

class Form1;

inline const QString kMainPlotName = QStringLiteral("Главный график");
inline const QString kCriterionPlotName = QStringLiteral("График критерия");

// Left half top to bottom (the criterion plot and its bars and factors, k1..k4 with their
// intervals, the response source, the plan type, "Выполнить план эксперимента"), then the right
// half row by row.
void setReadingOrder(Form1 &f);
// Accessible names: each box by the label before it, each button by its caption, the narrow option
// buttons of the response source by the labels beside them, the scroll bars by what they move,
// the plots by their names; a plot's description is the legend of what it shows.
void nameControls(Form1 &f);
