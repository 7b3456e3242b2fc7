// The command error trap: a command body runs under its message; a RuntimeError ends the body
// (files it holds close through RAII as the exception unwinds) and shows that message. When the
// error came from a box whose text could not be read, that box gets the focus with its text
// selected after the message, so the user can type over it. Any other std::exception (a failed
// allocation) ends the command the same way, and its what() goes to the "vornik5.trap" logging
// category, silent unless enabled (QT_LOGGING_RULES="vornik5.trap.debug=true").
#pragma once

#include "core/numeric.h"

#include <QString>

#include <exception>

class QLineEdit;
class QWidget;

inline const QString kInputError = QStringLiteral("Введите правильно данные");

// A box whose text is not a number, or not a whole number of its range.
class BoxError : public RuntimeError {
  public:
    BoxError(QLineEdit *box, const char *what) : RuntimeError(what), box_(box) {}
    QLineEdit *box() const { return box_; }

  private:
    QLineEdit *box_;
};

// A modal message box with the text, the title "Vornik" and one OK button.
void showError(QWidget *parent, const QString &text);

// The box gets the focus, its whole text selected.
void focusBox(QLineEdit *box);
// Writes what() of an exception that is not the program's own to the trap's logging category.
void logForeignFailure(const std::exception &e);

// Returns true when the body ran to its end.
template <typename Body> bool runTrapped(QWidget *parent, const QString &message, Body &&body) {
    try {
        body();
        return true;
    } catch (const BoxError &e) {
        showError(parent, message);
        focusBox(e.box());
        return false;
    } catch (const RuntimeError &) {
        showError(parent, message);
        return false;
    } catch (const std::exception &e) {
        logForeignFailure(e);
        showError(parent, message);
        return false;
    }
}
