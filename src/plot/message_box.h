// The program's message box, one at a time: the trap's messages and the picture menus' failures.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

// A modal message box with the text, the title "Vornik" and one OK button, centred over the
// window's layout; an informative text, when given, stands below the text. While one of the
// program's boxes is open no second one opens (the call returns at once): events that the open
// box lets through, such as a scroll bar's repeat, must not stack boxes.
void showError(QWidget *parent, const QString &text, const QString &informative = QString());

// The same box with the buttons "Да" and "Нет" ("Нет" the default): true only for "Да".
bool askYesNo(QWidget *parent, const QString &text, const QString &informative = QString());

// True while one of the program's message boxes is open; no command starts then.
bool messageBoxOpen();
// How many of the program's message boxes have been shown (a run that showed one was refused).
int messageBoxesShown();

// The part of a main window that shows its layout, in global coordinates: the controls' extent
// in its central widget, as far as it is visible. Empty when `window` has no such layout.
QRect layoutArea(const QWidget *window);
// Moves a window (shown, at its final size) so that it stands centred over `parent`'s layout,
// within the screen; where `parent` has no layout, it stays where it is.
void centreOverLayout(QWidget &window, const QWidget *parent);
