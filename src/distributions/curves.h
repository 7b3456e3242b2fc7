#pragma once

class Form1;

void boltzmannCommand(Form1 &f);
void maxwellCommand(Form1 &f);
void normalCommand(Form1 &f);
void rayleighCommand(Form1 &f);
