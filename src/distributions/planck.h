#pragma once

class MainWindow;

// Draws Planck's law (or Wien's form) against frequency or wavelength, integrates it, marks
// Wien's maximum and, with "Запись " ticked, appends the points to the output file.
void planckCommand(MainWindow &f);
