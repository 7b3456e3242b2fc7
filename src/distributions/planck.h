#pragma once

class Form1;

void planckCommand(Form1 &f);
