#include "distributions/graph_file.h"

#include "app/form1.h"

void loadGraphCommand(Form1 &) {}
