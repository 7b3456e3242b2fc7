#include "app/form1.h"

#include "about/form2.h"
#include "app/accessibility.h"
#include "app/axis_labels.h"
#include "app/captions.h"
#include "app/lesson.h"
#include "app/lesson_log.h"
#include "app/live_step.h"
#include "app/program_icon.h"
#include "app/readout.h"
#include "app/report_sources.h"
#include "bohr/bohr.h"
#include "core/number_text.h"
#include "distributions/analog.h"
#include "distributions/curves.h"
#include "distributions/graph_file.h"
#include "distributions/planck.h"
#include "distributions/products.h"
#include "doe/criterion_plot.h"
#include "doe/response_window.h"
#include "doe/run_plan.h"
#include "plot/grids.h"
#include "ui/tooltips.h"
#include "ui/trap.h"
#include "ui/zoom.h"
#include "ui/zoom_style.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

#include <csignal>

Form1::Form1(QWidget *parent) : MainWindow(parent) {
    // A write past the file-size limit then fails with EFBIG, which every file path reports,
    // instead of ending the program with all unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vornik5"));
    setWindowIcon(programIcon());
    // A compact interface font, so that every caption fits the fixed layout.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setStretch(QFont::Condensed);
    small.setPixelSize(11);
    setFont(small);
    setGeometry(11, 30, 574, 442);
    // What opens over the layout (tooltips, boxes, dialogs, menus) zooms with it.
    setInterfaceZoom(1);
    buildLayout();
    connect(zoom, &LayoutZoom::zoomChanged, this, [](double s) { setInterfaceZoom(s); });
    startUp();
    lessonLog = new LessonLog(*this);
    connectCommands();
    installReadout(*this);
    connect(Picture1, &PlotSurface::cleared, this, [this] { planShown = false; });
    axisLabels = new AxisLabels(*centralWidget(), *Picture1);
    // The labels' places are given at zoom 1: the zoom keeps them beside their grid lines.
    axisLabels->setPlacer(
        [this](QWidget &label, const QRect &place) { zoom->setBaseGeometry(&label, place); });
    connectCaptions(*this);
    installReportSources(*this);
    liveStep = new LiveStep(*this);
    installLessonCommands(*this);
    applyTooltips(*this);
    nameControls(*this);
    setReadingOrder(*this);
    // The analysis dock follows every plan run from the start; F2 shows it.
    auto *analysis = new ResponseWindow(*this);
    responseWindow = analysis;
    addDockWidget(Qt::RightDockWidgetArea, analysis);
    analysis->hide();
}

Form1::~Form1() {
    setInterfaceZoom(1);
}

void Form1::startUp() {
    Option8->setChecked(true);
    Option1->setChecked(true);

    // Matches the starting 120 of VScroll1 divided by 10, as redrawLastPlot computes it, so the
    // first move of the bar continues from the grid drawn here.
    mainOffsetY = 12;
    smallOffsetY = 5;

    phys.pi = 3.141592654;
    phys.h = 6.6262e-34;
    // Set on its own, not derived from h: h / (2 * pi) would give about 1.0546e-34, and a change
    // to h does not carry over.
    phys.hBar = 1.055e-34;
    phys.c = Real(1e8) * Real(3);
    phys.rydberg = Real(1e7) * Real(1.09677);
    phys.electronMass = Real(1e-31) * Real(9.11);
    // The e²/(4·pi·eps0) of the orbit formulas: with e = 1.6e-19 and 9e9 for 1/(4·pi·eps0),
    // 2.56e-38 * 9e9 = 2.304e-28.
    phys.coulombE2 = 2.304e-28;
    phys.kB = 1.3807e-23;
    phys.sigmaSB = 5.67e-8;
    m0 = 1.67e-27;

    // The grids take the offsets as arguments, so both offsets must be set before this point.
    drawMainGrid(*Picture1, mainOffsetY);
    drawSmallGrid(*Picture2, smallOffsetY);

    Text1->setText(formatInt(20000));
    Text2->setText(formatInt(1));
    Text3->setText(formatInt(100));
    Text4->setText(formatReal(0.5));
    // Shows m0 itself, which must therefore be assigned before the boxes are filled.
    Text5->setText(formatReal(m0));
    Text6->setText(formatInt(3));
    // Together with the 1 in Text2 this makes readMr return the scale 1 * 10^-8.
    Text9->setText(formatInt(-8));
    Text12->setText(formatInt(1));
    Text16->setText(formatReal(0.5));
    Text39->setText(formatInt(40));
    Text40->setText(formatInt(5000));
    Text41->setText(formatReal(4.626e-50));
    Text42->setText(formatInt(3));
    Text43->setText(formatReal(4.8e-11));
    Text44->setText(formatInt(5700));
    for (QLineEdit *interval : {Text45, Text46, Text47, Text48})
        interval->setText(formatInt(10));
}

void Form1::redrawLastPlot() {
    mainOffsetY = Real(VScroll1->value()) / Real(10);
    // The bar's repeat goes on while a message box is open: those requests are dropped, and the
    // next redraw shows the bar where it is then.
    if (messageBoxOpen()) return;
    const auto noted = lessonLog->note(*VScroll1);
    Picture1->markCurveStart();
    switch (lastPlot) {
    case kPlanckPlot:
        planckCommand(*this);
        break;
    case kPlanPlot:
        runPlan(*this);
        break;
    case kAnalogPlot:
        analogCommand(*this);
        break;
    case kBoltzmannPlot:
        boltzmannCommand(*this);
        break;
    case kMaxwellPlot:
        maxwellCommand(*this);
        break;
    case kNormalPlot:
        normalCommand(*this);
        break;
    default:
        break;
    }
}

namespace {
// Wipes the plot before drawing the grid, which the wipe would otherwise remove, and resets the
// readout scale so that the status line no longer uses the last command's quantities. It leaves
// lastPlot alone, so moving VScroll1 afterwards runs the recorded command again.
void clearMainPlot(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        f.Picture1->clear();
        f.readouts.main = {};
        drawMainGrid(*f.Picture1, f.mainOffsetY);
    });
}
} // namespace

void Form1::connectCommands() {
    // No command starts while one of the program's message boxes is open.
    auto on = [this](QPushButton *button, void (*command)(MainWindow &)) {
        connect(button, &QPushButton::clicked, this, [this, button, command] {
            if (messageBoxOpen()) return;
            const auto noted = lessonLog->note(*button);
            Picture1->markCurveStart(); // the legend entry of a curve takes what its command drew
            command(*this);
        });
    };
    on(Command1, planckCommand);
    on(Command2, runPlan);
    on(Command3, normalProductCommand);
    on(Command4, analogCommand);
    on(Command5, clearMainPlot);
    on(Command6, loadGraphCommand);
    on(Command7, boltzmannCommand);
    on(Command8, maxwellCommand);
    on(Command9, normalCommand);
    on(Command10, maxwellProductCommand);
    on(Command11, rayleighCommand);
    on(Command12, bohrCommand);
    on(Command13, hvBoltzmannCommand);
    on(Command14, showAbout);
    connect(Command16, &QPushButton::clicked, this, &QWidget::close);

    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::redrawLastPlot);
    // The criterion plot's own events, noted too: a lesson shows that plot as it was.
    auto onSmallPlot = [this](QObject *control, void (*event)(MainWindow &)) {
        return [this, control, event] {
            const auto noted = lessonLog->note(*control);
            event(*this);
        };
    };
    connect(VScroll2, &QScrollBar::valueChanged, this, onSmallPlot(VScroll2, smallOffsetChanged));
    connect(HScroll1, &QScrollBar::valueChanged, this, onSmallPlot(HScroll1, errorScaleChanged));
    for (QRadioButton *factor : {Option5, Option6, Option10, Option11})
        connect(factor, &QRadioButton::clicked, this, onSmallPlot(factor, factorChosen));

    // The response-surface analysis: F2 and the criterion plot's context menu.
    auto *analysis = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(analysis, &QShortcut::activated, this, [this] { showResponseWindow(*this); });
    auto *separator = new QAction(Picture2);
    separator->setSeparator(true);
    auto *analysisAction = new QAction(kResponseWindowTitle + QStringLiteral("…"), Picture2);
    analysisAction->setObjectName(QStringLiteral("responseAnalysis"));
    analysisAction->setShortcut(QKeySequence(Qt::Key_F2));
    analysisAction->setShortcutContext(Qt::WidgetShortcut); // F2 itself is the window's shortcut
    connect(analysisAction, &QAction::triggered, this, [this] { showResponseWindow(*this); });
    Picture2->addAction(separator);
    Picture2->addAction(analysisAction);
}
