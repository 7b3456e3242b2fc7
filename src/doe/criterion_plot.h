#pragma once

class Form1;

void errorScaleChanged(Form1 &f);
void smallOffsetChanged(Form1 &f);
void factorChosen(Form1 &f);
