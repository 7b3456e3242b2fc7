// The command error trap: a command body runs under its message; a RuntimeError ends the body
// (files it holds close through RAII as the exception unwinds) and shows that message. Each kind of
// failure adds what the user needs: after a BoxError the box gets the focus; a FileError shows the
// file's path and the reason below the message; any other std::exception (a failed allocation) ends
// the body the same way, its what() logged to the category "vornik5.trap", silent unless enabled
// (QT_LOGGING_RULES="vornik5.trap.debug=true").
#pragma once

#include "core/file_error.h"
#include "core/numeric.h"
#include "plot/message_box.h"
#include "ui/box_error.h"

#include <QString>

#include <exception>

class QWidget;

inline const QString kInputError = QStringLiteral("Введите правильно данные");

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
