// The failure of a box whose text could not be read: the trap gives that box the focus with its
// whole text selected after the message, so that the user can type over it.
#pragma once

#include "core/numeric.h"

#include <QString>

class QLineEdit;

// A box whose text is not a number, or not a whole number of its range; `reason` says which, in
// the window's words ("не число").
class BoxError : public RuntimeError {
  public:
    BoxError(QLineEdit *box, const char *what, const QString &reason = QStringLiteral("не число"))
        : RuntimeError(what), box_(box), reason_(reason) {}
    QLineEdit *box() const { return box_; }
    const QString &reason() const { return reason_; }

  private:
    QLineEdit *box_;
    QString reason_;
};

// The box gets the focus, its whole text selected.
void focusBox(QLineEdit *box);
// What the message box adds below its text: the box's caption as the window shows it (its
// accessible name, else its object name), the text that did not read and why:
// "Mr (v)=: «abc» — не число".
QString boxErrorReport(const BoxError &e);
