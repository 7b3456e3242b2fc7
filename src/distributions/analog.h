#pragma once

class MainWindow;

// Draws the Planck-like curve Y = k1 * v^k2 / 2.718^(k3 * v / k4) (with -1 in the denominator
// when asked) from the zero levels k1..k4, and integrates it beside sigma * k4^4.
void analogCommand(MainWindow &f);
