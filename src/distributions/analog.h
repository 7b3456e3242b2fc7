#pragma once

class Form1;

void analogCommand(Form1 &f);
