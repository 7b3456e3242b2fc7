// The coordinate systems and grids of both plots, drawn over what they already show.
#pragma once

class Form1;

// Picture1: x 0..20, y from 12 - mainOffsetY (bottom) to 24 - mainOffsetY (top).
void drawMainGrid(Form1 &f);
// Picture2: x 0..4, y from 2 - smallOffsetY (bottom) to 8 - smallOffsetY (top).
void drawSmallGrid(Form1 &f);
