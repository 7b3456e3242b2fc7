#include "bohr/bohr.h"

#include "app/form1.h"

void bohrCommand(Form1 &) {}
