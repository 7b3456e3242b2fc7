// Short help on every box, button, option button, check box and scroll bar of both windows.
#pragma once

class QWidget;

// Gives the window's controls (found by object name under it) their tooltips; `window` is Form1 or
// Form2, told apart by its object name.
void applyTooltips(QWidget &window);
