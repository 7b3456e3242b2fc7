// "Анализ поверхности отклика": a dock of the main window with the analysis of the last complete
// plan run (its own least-squares fit, the canonical form, the ridge analysis, the surface over
// two factors), the next zero levels of the tuning cycle and the history of the cycles.
#pragma once

#include "core/response_surface.h"

#include <QDateTime>
#include <QDockWidget>
#include <QFont>

#include <optional>

class MainWindow;
class ContourPlot;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

inline const QString kResponseWindowTitle = QStringLiteral("Анализ поверхности отклика");
inline const QString kCentreIsBest =
    QStringLiteral("центр уже лучший из опытов плана: уменьшите интервалы варьирования");
inline const QString kTemperatureReason = QStringLiteral("k4 — температура T: от неё зависит цель σT⁴");

// One cycle of the tuning: the zero levels and intervals (percent) of a complete run and what it
// measured at its centre.
struct TuningCycle {
    rsm::Vec4 zero{}, percent{};
    double criterion = 0, deviation = 0;
    bool measured = false, planckLike = false;
};

class ResponseWindow : public QDockWidget {
    Q_OBJECT
  public:
    // Built with the main window, hidden; it takes every complete plan run from then on.
    explicit ResponseWindow(MainWindow &f);

    // Scales the dock's font by s from the main window's font. It follows every change of the
    // main window's font and every zoom of its layout (MainWindow::zoom) by itself.
    void setZoom(double s);

    // Takes a copy of the plan run the main window just completed and shows its analysis.
    void takePlanRun();
    // A run stopped with a message: the analysis stays with the last complete one and says so.
    void notePlanRunFailed();
    // Shows the analysis of the run taken, with the holds as they are ticked.
    void showAnalysis();

    bool hasRun() const { return hasRun_; }
    const rsm::PlanRunData &run() const {
        rsm::fitPlanRun(run_);
        return run_;
    }
    rsm::HeldFactors held() const;
    rsm::Suggestion suggestion() const;
    const std::vector<TuningCycle> &history() const { return history_; }

    QLabel *runLabel = nullptr;    // which run is analysed, and when
    QLabel *centreLabel = nullptr; // measured beside fitted, and the prediction at the proposal
    QLabel *natureLabel = nullptr;
    QCheckBox *holdBox[rsm::kFactors] = {};
    QLabel *holdReason = nullptr;
    QLabel *suggestionLabel = nullptr;
    QPushButton *transferButton = nullptr;
    QPushButton *restoreButton = nullptr;
    QLabel *changesLabel = nullptr; // what the last transfer wrote
    QTabWidget *tabs = nullptr;
    ContourPlot *contour = nullptr;
    QComboBox *contourX = nullptr, *contourY = nullptr, *contourQuantity = nullptr;
    QLabel *contourReadout = nullptr;
    QTableWidget *historyTable = nullptr;
    QToolButton *helpButton = nullptr;
    QLabel *helpLabel = nullptr;
    QLabel *fitNote = nullptr;
    QTableWidget *qualityTable = nullptr;
    QTableWidget *matrixTable = nullptr;
    QTableWidget *eigenTable = nullptr;
    QTableWidget *stationaryTable = nullptr;
    QTableWidget *pathTable = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *buildActions();
    void nameForReaders();
    QWidget *buildContourTab();
    QWidget *buildTablesTab();
    void showContour();
    void showHistory();
    void addCycle();
    void transferZeroLevels();
    void restoreBest();
    void fitTables();

    MainWindow &form_;
    mutable rsm::PlanRunData run_; // fitted when first analysed (fitPlanRun)
    bool hasRun_ = false;
    QDateTime runTime_;
    std::optional<QDateTime> failedAt_;
    bool planckLikeHolds_ = false; // the k4 hold was set for the Planck-like source
    bool newCycle_ = false;        // a transfer or restore since the last run: its run is a cycle
    std::vector<TuningCycle> history_;
    QFont baseFont_;
    double zoom_ = 1;
};

// F2 and the criterion plot's menu: shows the dock (docked at the right where the zoomed layout
// leaves room, floating otherwise) or hides it; before any run the criterion plot's message.
void showResponseWindow(MainWindow &f);
// Where the dock goes: the width the zoomed layout leaves unused in the main window, or 0 where
// that is too narrow for it and it floats.
int dockWidthFor(const MainWindow &f);
