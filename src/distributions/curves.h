/*
 * Declares four curve commands, each taking the main window by reference.
 */
#pragma once

class MainWindow;

void boltzmannCommand(MainWindow &f);
void maxwellCommand(MainWindow &f);
void normalCommand(MainWindow &f);
void rayleighCommand(MainWindow &f);
