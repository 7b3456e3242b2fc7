/*
 * Computes Mr as mantissa times power of ten: 1 and -8 give 1e-8.
 */
#include "app/scales.h"

#include "app/form1.h"
#include "app/number_text.h"

#include <QLineEdit>

void readMr(Form1 &f) {
    f.Mr = parseReal(f.Text2->text());
    const Real exponent = parseReal(f.Text9->text());
    f.Mr = pow(Real(10), exponent) * f.Mr;
}
