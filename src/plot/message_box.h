// The program's message box, one at a time: the trap's messages and the picture menus' failures.
#pragma once

#include <QString>

class QWidget;

// A modal message box with the text, the title "Vornik" and one OK button, centred over the
// window's layout; an informative text, when given, stands below the text. While one of the
// program's boxes is open no second one opens (the call returns at once): events that the open
// box lets through, such as a scroll bar's repeat, must not stack boxes.
void showError(QWidget *parent, const QString &text, const QString &informative = QString());

// True while one of the program's message boxes is open; no command starts then.
bool messageBoxOpen();
