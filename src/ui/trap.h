// The command error trap: a command body runs under its message; a RuntimeError ends the body
// (files it holds close through RAII as the exception unwinds) and shows that message.
#pragma once

#include "core/numeric.h"

#include <QString>

class QWidget;

inline const QString kInputError = QStringLiteral("Введите правильно данные");

// A modal message box with the text, the title "Vornik" and one OK button.
void showError(QWidget *parent, const QString &text);

// Returns true when the body ran to its end.
template <typename Body> bool runTrapped(QWidget *parent, const QString &message, Body &&body) {
    try {
        body();
        return true;
    } catch (const RuntimeError &) {
        showError(parent, message);
        return false;
    }
}
