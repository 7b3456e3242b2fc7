#include "ui/box_readers.h"

#include "core/number_text.h"
#include "ui/main_window.h"

#include <QLineEdit>

void readMr(MainWindow &f) {
    f.Mr = parseReal(f.Text2->text());
    const Real exponent = parseReal(f.Text9->text());
    f.Mr = pow(Real(10), exponent) * f.Mr;
}
