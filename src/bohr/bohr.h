/*
 * Declares a command that works on the main window it is given.
 */
#pragma once

class MainWindow;

void bohrCommand(MainWindow &f);
