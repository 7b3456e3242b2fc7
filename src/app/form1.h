// The main window: every control of the program and all of its state (declared in
// ui/main_window.h, below the commands that use them), built, laid out and wired here.
#pragma once

#include "plot/plot_surface.h"
#include "ui/main_window.h"

class AxisLabels;
class LessonLog;
class LiveStep;

class Form1 : public MainWindow {
    Q_OBJECT
  public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // VScroll1: the offset from its value, then the recorded command once more.
    void redrawLastPlot();

    AxisLabels *axisLabels = nullptr; // the y-axis numbers beside Picture1, following VScroll1
    LessonLog *lessonLog = nullptr;   // the commands dispatched, for a lesson saved
    LiveStep *liveStep = nullptr;     // the values stepped live, the presets, Wien's drag, the overlays

  private:
    void buildLayout();
    void connectCommands();
    void startUp();
};
