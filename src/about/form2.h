#pragma once

class Form1;

void showAbout(Form1 &f);
