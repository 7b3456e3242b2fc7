/*
 * Declares three plot commands that each act on the main window.
 */
#pragma once

class MainWindow;

void hvBoltzmannCommand(MainWindow &f);
void normalProductCommand(MainWindow &f);
void maxwellProductCommand(MainWindow &f);
