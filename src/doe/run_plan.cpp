#include "doe/run_plan.h"

#include "app/form1.h"

void runPlan(Form1 &) {}
