// The vertical scale typed as "Mr (v)=" mantissa "* 10^" exponent, read by the curve commands and
// the Bohr model.
#pragma once

class MainWindow;

// Mr ← Text2, then Mr ← 10^Text9 × Mr: the mantissa is stored before the exponent is read.
void readMr(MainWindow &f);
