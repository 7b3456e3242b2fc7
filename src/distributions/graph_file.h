#pragma once

class MainWindow;

// Lists and draws the measured spectrum of the graph file "Vornik_graf" + "File №" + ".dat" and
// sets the temperature, the point count and the scales for comparing it with Planck's law.
void loadGraphCommand(MainWindow &f);
