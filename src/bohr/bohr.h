#pragma once

class Form1;

void bohrCommand(Form1 &f);
