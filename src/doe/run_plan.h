#pragma once

class Form1;

void runPlan(Form1 &f);
