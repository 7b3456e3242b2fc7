#pragma once

class Form1;

void loadGraphCommand(Form1 &f);
