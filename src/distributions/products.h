#pragma once

class Form1;

void hvBoltzmannCommand(Form1 &f);
void normalProductCommand(Form1 &f);
void maxwellProductCommand(Form1 &f);
