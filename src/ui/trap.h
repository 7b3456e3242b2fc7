// The command error trap: a command body runs under its message; a RuntimeError ends the body
// (files it holds close through RAII as the exception unwinds) and shows that message. Each kind of
// failure adds what the user needs: after a BoxError the box gets the focus; a FileError shows the
// file's path and the reason below the message; any other std::exception (a failed allocation) ends
// the body the same way, its what() logged to the category "vornik5.trap", silent unless enabled
// (QT_LOGGING_RULES="vornik5.trap.debug=true").
#pragma once

#include "core/file_error.h"
#include "core/numeric.h"
#include "ui/box_error.h"

#include <QString>

#include <exception>

class QWidget;

inline const QString kInputError = QStringLiteral("Введите правильно данные");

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

// Writes what() of an exception that is not the program's own to the trap's logging category.
void logForeignFailure(const std::exception &e);

// Returns true when the body ran to its end.
template <typename Body> bool runTrapped(QWidget *parent, const QString &message, Body &&body) {
    try {
        body();
        return true;
    } catch (const BoxError &e) {
        showError(parent, message, boxErrorReport(e));
        focusBox(e.box());
    } catch (const FileError &e) {
        showError(parent, message, e.path() + u'\n' + e.reason());
    } catch (const RuntimeError &) {
        showError(parent, message);
    } catch (const std::exception &e) {
        logForeignFailure(e);
        showError(parent, message);
    }
    return false;
}
