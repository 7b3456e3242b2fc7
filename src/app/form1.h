// The main window: every control of the program and all of its state.
#pragma once

#include "app/numeric.h"
#include "app/phys_const.h"
#include "doe/doe_state.h"
#include "plot/plot_surface.h"

#include <QMainWindow>
#include <QPointer>

class LayoutZoom;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// Codes of the commands that record themselves for the redraw of VScroll1.
enum LastPlot : int16_t {
    kNoPlot = 0,
    kPlanckPlot = 1,
    kPlanPlot = 2,
    kAnalogPlot = 4,
    kBoltzmannPlot = 7,
    kMaxwellPlot = 8,
    kNormalPlot = 9,
};

using Grid = CheckedArray<Real, 0, 10001>;

class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // VScroll1: the offset from its value, then the recorded command once more.
    void redrawLastPlot();

    // Constants and view state.
    PhysConst phys{};
    Real mainOffsetY = 0;
    Real smallOffsetY = 0;
    int16_t lastPlot = kNoPlot;

    // Parameters and results of the curve commands.
    Real T = 0, Mv = 0, ML = 0, Mr = 0, vMax = 0, LMax = 0;
    Int32 iMax = 0;
    Int16 nOut = 0, outStep = 0;
    QString fileNo;
    Real Esum = 0, sigmaT4 = 0, m0 = 0;
    Grid vGrid, LGrid, xGrid;

    // Results of the last plan run, read by the criterion plot.
    CheckedArray<Real, 0, 25> b;
    Real criterionSpan = 0;
    float errorScale = 0;
    DoeState doe;

    // Zooms the whole layout with the window; controls moved later move through its setBaseGeometry.
    LayoutZoom *zoom = nullptr;

    // The About window while it is open.
    QPointer<QWidget> form2;

    // Plot surfaces and scroll bars.
    PlotSurface *Picture1 = nullptr, *Picture2 = nullptr;
    QScrollBar *VScroll1 = nullptr, *VScroll2 = nullptr, *HScroll1 = nullptr;
    QLabel *Label67 = nullptr;

    // Text boxes.
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr, *Text12 = nullptr,
              *Text16 = nullptr, *Text26 = nullptr, *Text39 = nullptr, *Text40 = nullptr, *Text41 = nullptr,
              *Text42 = nullptr, *Text43 = nullptr, *Text44 = nullptr, *Text45 = nullptr, *Text46 = nullptr,
              *Text47 = nullptr, *Text48 = nullptr;

    // Buttons.
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr,
                *Command9 = nullptr, *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr,
                *Command13 = nullptr, *Command14 = nullptr, *Command16 = nullptr;

    // Frames, option buttons and check boxes.
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr,
                 *Option5 = nullptr, *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr,
                 *Option10 = nullptr, *Option11 = nullptr, *Option12 = nullptr, *Option13 = nullptr,
                 *Option14 = nullptr, *Option15 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check4 = nullptr;

  private:
    void buildLayout();
    void connectCommands();
    void startUp();
};
