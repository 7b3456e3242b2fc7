// "Анализ поверхности отклика": the fit quality, canonical form, stationary point and ridge path
// of the last plan run, and a step of the zero levels toward the optimum.
#pragma once

#include "core/response_surface.h"

#include <QFont>
#include <QWidget>

class MainWindow;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

inline const QString kResponseWindowTitle = QStringLiteral("Анализ поверхности отклика");

class ResponseWindow : public QWidget {
    Q_OBJECT
  public:
    // A window of its own over the main window, destroyed when closed; it follows every plan run.
    explicit ResponseWindow(MainWindow &f);

    // Scales the window's font by s from the main window's font. The window follows every change
    // of the main window's font and every zoom of its layout (MainWindow::zoom) by itself.
    void setZoom(double s);

    // Takes the last plan run of the main window and shows its analysis.
    void takePlanRun();

    const rsm::PlanRunData &run() const { return run_; }
    rsm::HeldFactors held() const;

    QLabel *helpLabel = nullptr;
    QTableWidget *qualityTable = nullptr;
    QTableWidget *matrixTable = nullptr;
    QTableWidget *eigenTable = nullptr;
    QTableWidget *stationaryTable = nullptr;
    QLabel *natureLabel = nullptr;
    QTableWidget *pathTable = nullptr;
    QCheckBox *holdBox[rsm::kFactors] = {};
    QLabel *suggestionLabel = nullptr;
    QPushButton *transferButton = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showAnalysis();
    void transferZeroLevels();
    void fitTables();

    MainWindow &form_;
    rsm::PlanRunData run_;
    QFont baseFont_;
    double zoom_ = 1;
};

// F2 and the criterion plot's menu: the window, or the criterion plot's message before any run.
void showResponseWindow(MainWindow &f);
