// The figure of Picture1 as the window frames it (plot/figure.h): the y numbers Label62 … Label41
// where they stand now, the x numbers under the plot, the caption Label14 and the titles of the
// last curve command's quantities; its name from that command and its parameter.
#pragma once

#include "plot/figure.h"

class Form1;

FigureAxes mainFigureAxes(const Form1 &f);
void installFigureAxes(Form1 &f);
