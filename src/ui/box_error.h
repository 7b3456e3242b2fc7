// The failure of a box whose text could not be read: the trap gives that box the focus with its
// whole text selected after the message, so that the user can type over it.
#pragma once

#include "core/numeric.h"

class QLineEdit;

// A box whose text is not a number, or not a whole number of its range.
class BoxError : public RuntimeError {
  public:
    BoxError(QLineEdit *box, const char *what) : RuntimeError(what), box_(box) {}
    QLineEdit *box() const { return box_; }

  private:
    QLineEdit *box_;
};

// The box gets the focus, its whole text selected.
void focusBox(QLineEdit *box);
