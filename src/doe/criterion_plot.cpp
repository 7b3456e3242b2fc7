#include "doe/criterion_plot.h"

#include "app/form1.h"

void errorScaleChanged(Form1 &) {}
void smallOffsetChanged(Form1 &) {}
void factorChosen(Form1 &) {}
