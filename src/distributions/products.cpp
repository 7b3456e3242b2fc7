#include "distributions/products.h"

#include "app/form1.h"

void hvBoltzmannCommand(Form1 &) {}
void normalProductCommand(Form1 &) {}
void maxwellProductCommand(Form1 &) {}
