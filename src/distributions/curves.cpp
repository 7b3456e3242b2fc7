#include "distributions/curves.h"

#include "app/form1.h"

void boltzmannCommand(Form1 &) {}
void maxwellCommand(Form1 &) {}
void normalCommand(Form1 &) {}
void rayleighCommand(Form1 &) {}
