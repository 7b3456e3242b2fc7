#include "distributions/analog.h"

#include "app/form1.h"

void analogCommand(Form1 &) {}
