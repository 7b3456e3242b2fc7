// The main window's controls and state, declared below the commands so that they can reach them
// without the application layer: Form1 (app/form1.h) is this window, built, laid out and wired.
// Every member keeps the name it has on the window; the comments give the label beside a box and
// the quantity it holds, with its unit.
#pragma once

#include "core/doe_state.h"
#include "core/numeric.h"
#include "core/phys_const.h"
#include "core/planck.h"
#include "ui/readout_scale.h"

#include <QMainWindow>
#include <QPointer>

class LayoutZoom;
class PlotSurface;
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

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    using QMainWindow::QMainWindow;

  signals:
    // The end of a plan run that got through to the criterion plot, also one run by VScroll1.
    void planRun();
    // A plan run that stopped with a message: its tables are no run's to analyse.
    void planRunFailed();

  public:
    // --- State kept for the whole run ---------------------------------------------------------

    PhysConst phys{};           // the physical constants, set once at start-up
    Real mainOffsetY = 0;       // Picture1's vertical shift in plot units, VScroll1 / 10
    Real smallOffsetY = 0;      // Picture2's vertical shift in plot units, VScroll2 / 10
    int16_t lastPlot = kNoPlot; // the command VScroll1 runs again (LastPlot)

    // Parameters and results of the curve commands, set by each command before it uses them.
    Real T = 0;        // temperature, K
    Real Mv = 0;       // frequency scale, Hz per plot unit
    Real ML = 0;       // wavelength scale, m per plot unit
    Real Mr = 0;       // spectral density per plot unit, (W/m²)/Hz (×10^21 per m against wavelength)
    Real vMax = 0;     // frequency at the right edge of Picture1, Hz
    Real LMax = 0;     // wavelength at the right edge of Picture1, m
    Int32 iMax = 0;    // integration intervals and computed points of the Planck-type curves
    Int16 nOut = 0;    // points the Planck command writes to the output file
    Int16 outStep = 0; // the Planck command writes every outStep-th point
    QString fileNo;    // "File №" as typed, part of the data files' names
    Real Esum = 0;     // integral of the last Planck-type curve, W/m²
    Real sigmaT4 = 0;  // σ·T⁴, W/m²
    Real m0 = 0;       // mass of one gas molecule, kg
    Grid vGrid;        // frequencies of the last Planck-type curve, Hz; element 0 stays 0
    Grid LGrid;        // wavelengths of the last Planck curve against wavelength, m
    Grid xGrid;        // abscissas of the last Planck curve, Hz or m; element 0 stays 0

    // Results of the last plan run, read by the criterion plot.
    Coefficients b;         // b0..b14 of the fitted quadratic model
    Real criterionSpan = 0; // twice the largest |fitted value|; 0 until a fit has been drawn
    float errorScale = 0;   // criterion units per plot unit of Picture2 ("%/см")
    DoeState doe;           // tables and scratch of the plan run
    // The last plan run's results are on Picture1, from its end to the next clear of Picture1:
    // its data (doe/plan_data.h) are what "Сохранить данные…" writes then.
    bool planShown = false;

    QPointer<QWidget> form2;          // the About window while it is open
    QPointer<QWidget> responseWindow; // the dock "Анализ поверхности отклика", hidden until F2

    // Zooms the whole layout with the window (the central widget's font, not the window's); controls
    // moved later move through its setBaseGeometry. Windows of their own follow its zoomChanged.
    LayoutZoom *zoom = nullptr;

    ReadoutState readouts; // what the last curve command drew, for the readout under the mouse

    // --- Plots and scroll bars ----------------------------------------------------------------

    PlotSurface *Picture1 = nullptr; // the main plot: 20 × 12 plot units ("см")
    PlotSurface *Picture2 = nullptr; // the criterion plot: 4 × 6 plot units
    QScrollBar *VScroll1 = nullptr;  // 0..240: mainOffsetY × 10, and the redraw of lastPlot
    QScrollBar *VScroll2 = nullptr;  // 0..100: smallOffsetY × 10
    QScrollBar *HScroll1 = nullptr;  // 1..100: the error scale setting of the criterion plot
    QLabel *Label67 = nullptr;       // "Мошибки=": errorScale, %/см

    // --- The plan panel (left) ----------------------------------------------------------------

    QLineEdit *Text41 = nullptr;      // "k1": zero level of k1, the analog's coefficient k1
    QLineEdit *Text42 = nullptr;      // "k2": zero level of k2, the power of v
    QLineEdit *Text43 = nullptr;      // "k3": zero level of k3, s (with k4 in K)
    QLineEdit *Text44 = nullptr;      // "k4 ( T )": temperature T in K, also the zero level of k4
    QLineEdit *Text45 = nullptr;      // "+/-" … "%": variation interval of k1, % of its zero level
    QLineEdit *Text46 = nullptr;      // "+/-" … "%": variation interval of k2, %
    QLineEdit *Text47 = nullptr;      // "+/-" … "%": variation interval of k3, %
    QLineEdit *Text48 = nullptr;      // "+/-" … "%": variation interval of k4, %
    QPushButton *Command2 = nullptr;  // "Выполнить план эксперимента"
    QPushButton *Command4 = nullptr;  // "построить график по k1,k2,k3,k4": the Planck analog
    QGroupBox *Frame3 = nullptr;      // the response source
    QRadioButton *Option1 = nullptr;  // "Y(u)=u": the run number
    QRadioButton *Option2 = nullptr;  // "Из файла": the plan data file
    QRadioButton *Option3 = nullptr;  // "Y(u)=k1+k2*k3+k4^2": the test formula
    QRadioButton *Option4 = nullptr;  // "Y(u)= k1 * v^k2 / exp( k3 * v / k4)": the integral criterion
    QGroupBox *Frame4 = nullptr;      // "коэффициент": the factor of the criterion plot
    QRadioButton *Option5 = nullptr;  // "k1"
    QRadioButton *Option6 = nullptr;  // "k2"
    QRadioButton *Option10 = nullptr; // "k3"
    QRadioButton *Option11 = nullptr; // "k4"
    QGroupBox *Frame5 = nullptr;      // "план эксперимента": the plan type
    QRadioButton *Option12 = nullptr; // "ортогональный"
    QRadioButton *Option13 = nullptr; // "рототабельный"
    QRadioButton *Option14 = nullptr; // "униформрототабельный"
    QRadioButton *Option15 = nullptr; // "D оптимальный Бокса "

    // --- The curve panel (right) --------------------------------------------------------------

    QPushButton *Command1 = nullptr; // "Распределение Планка = Релей * h * v * Больцман"
    QPushButton *Command3 = nullptr;  // "Нормальное * h * v * Больцман"
    QPushButton *Command5 = nullptr;  // "Очистить график"
    QPushButton *Command6 = nullptr;  // "Загрузить график": the graph file
    QPushButton *Command7 = nullptr;  // "Распределение Больцмана"
    QPushButton *Command8 = nullptr;  // "Распределение Максвела"
    QPushButton *Command9 = nullptr;  // "нормальное распределение"
    QPushButton *Command10 = nullptr; // "Максвел * h * v * Больцман"
    QPushButton *Command11 = nullptr; // "Распределение Релея"
    QPushButton *Command12 = nullptr; // "R = f(v), f(L)": the Bohr model
    QPushButton *Command13 = nullptr; // "h * v * Больцман"
    QPushButton *Command14 = nullptr; // "About"
    QPushButton *Command16 = nullptr; // "Выход"
    QCheckBox *Check1 = nullptr;      // "Запись ": the Planck command appends its points to a file
    QCheckBox *Check2 = nullptr;      // "с -1 в знаменателе": Planck's form, not Wien's
    QCheckBox *Check4 = nullptr;      // "Задать MP(x)": the curves take the scale typed in Text26
    QGroupBox *Frame2 = nullptr;      // "Излучение": the abscissa
    QRadioButton *Option7 = nullptr;  // "метры, L": against wavelength
    QRadioButton *Option8 = nullptr;  // "герцы, v": against frequency
    QLineEdit *Text7 = nullptr;       // "sigma * T^4=": σ·T⁴, W/m² (output)
    QLineEdit *Text8 = nullptr;       // " E( rv(i) *dv(i))=": the integral Esum, W/m² (output)
    QLineEdit *Text26 = nullptr;      // "MP(x)=": vertical scale of the curves, value per plot unit

    // --- The scales and counts ----------------------------------------------------------------

    QLineEdit *Text2 = nullptr;  // "Mr (v)=": mantissa of Mr, ((W/m²)/Hz) per plot unit
    QLineEdit *Text9 = nullptr;  // "* 10^": power of ten of Mr
    QLineEdit *Text3 = nullptr;  // "Mv =" … "*10^12, Гц/см": Mv in 10^12 Hz per plot unit
    QLineEdit *Text4 = nullptr;  // "ML=" … "*10^--6, м/см": ML in 10^-6 m per plot unit
    QLineEdit *Text39 = nullptr; // "N точек": points the Planck command writes to its file
    QLineEdit *Text40 = nullptr; // "iMax=" … " точек": integration intervals, points of the curves
    QLineEdit *Text12 = nullptr; // "File №": the number in the data files' names, as typed
    QLineEdit *Text1 = nullptr;  // "Vmax, м/с=": the Maxwell speed at the right edge, m/s
    QLineEdit *Text5 = nullptr;  // "m0, кг": mass of one gas molecule, kg
    QLineEdit *Text16 = nullptr; // "msr=" … " * vmax": mean of the normal curve, × vMax
    QLineEdit *Text6 = nullptr;  // "sigma = msr /": σ of the normal curve as a divisor of the mean

    // --- The status line ----------------------------------------------------------------------

    // The point under the mouse on either plot: on a curve of Picture1 in that curve's quantities,
    // elsewhere in plot units and in the last command's quantities.
    QLabel *Readout = nullptr;
    // Beside it: |E − σT⁴|/σT⁴ in percent from Text8 and Text7, as the last command set them.
    QLabel *Criterion = nullptr;
};
