#include "distributions/planck.h"

#include "app/form1.h"

void planckCommand(Form1 &) {}
