// The command error trap: a command body runs under its message; a RuntimeError ends the body
// (files it holds close through RAII as the exception unwinds) and shows that message.
#pragma once

#include "app/file_error.h"
#include "app/numeric.h"

#include <QString>

class QWidget;

inline const QString kInputError = QStringLiteral("Введите правильно данные");

// A modal message box with the text, the title "Vornik" and one OK button, centred over the
// window's layout; an informative text, when given, stands below the text. While one of the
// program's boxes is open no second one opens (the call returns at once): events that the open
// box lets through, such as a scroll bar's repeat, must not stack boxes.
void showError(QWidget *parent, const QString &text, const QString &informative = QString());

// True while one of the program's message boxes is open; no command starts then.
bool messageBoxOpen();

// Returns true when the body ran to its end. A failing data file adds its path and the reason.
template <typename Body> bool runTrapped(QWidget *parent, const QString &message, Body &&body) {
    try {
        body();
        return true;
    } catch (const FileError &e) {
        showError(parent, message, e.path() + u'\n' + e.reason());
        return false;
    } catch (const RuntimeError &) {
        showError(parent, message);
        return false;
    }
}
