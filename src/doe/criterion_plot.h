// The small plot: the fitted criterion of the last plan run against one factor, the others at
// their zero levels, with the error scale set by HScroll1 and the shift set by VScroll2.
#pragma once

#include <QString>

class MainWindow;

inline const QString kNoRegression = QStringLiteral("Регрессионный анализ не проводился");
inline const QString kRaiseErrorScale = QStringLiteral("Увеличьте масштаб ошибки");

// Nine circles for the chosen factor at coded levels -1, -0.75, ..., +1. Draws nothing and returns
// one of the two messages when there is no fit or no error scale, an empty text when it drew; a
// failure of its arithmetic throws. It shows no message itself: its caller reports.
[[nodiscard]] QString plotCriterion(MainWindow &f);

// The criterion plot drawn, or the message why it was not shown.
void plotCriterionOrReport(MainWindow &f);

// errorScale from criterionSpan and HScroll1, cut toward zero to hundredths, and its caption in
// Label67.
void setErrorScale(MainWindow &f);

// The events of HScroll1, VScroll2 and the option buttons "k1".."k4".
void errorScaleChanged(MainWindow &f);
void smallOffsetChanged(MainWindow &f);
void factorChosen(MainWindow &f);
