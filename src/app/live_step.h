// The live lesson: a value stepped in its box with the wheel or the arrow keys, a temperature
// chosen from the presets or set by dragging Wien's marker, and the last recorded command run
// again at once as a move of VScroll1 runs it. Consecutive steps replace each other's drawing;
// "Оставить кривую" keeps the last one. Also the spectrum overlay of the Planck curve.
#pragma once

#include "plot/overlays.h"
#include "plot/plot_surface.h"

#include <QObject>
#include <QTimer>

#include <vector>

class Form1;
class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPaintEvent;
class QWheelEvent;
class WienDrag;

inline const QString kKeepCurveText = QStringLiteral("Оставить кривую");
inline const QString kVisibleBandText = QStringLiteral("Видимый диапазон");
inline const QString kBodyColourText = QStringLiteral("Цвет тела");
inline const QString kTemperaturePresetsText = QStringLiteral("Температура");

// A step of a value: `steps` units of its significant digit `digit` (0 the first, 1 the second,
// 2 the third), the result to 15 significant digits; a whole box steps by at least 1 and stays
// whole. From a power of ten towards zero the unit is the next lower decade's (1000 → 990).
double steppedValue(double value, int steps, int digit, bool whole);

class LiveStep : public QObject {
    Q_OBJECT
  public:
    explicit LiveStep(Form1 &f);
    ~LiveStep() override;

    // The number boxes the last recorded command reads; none when it is not one VScroll1 redraws.
    std::vector<QLineEdit *> boxesRead() const;
    // Steps the box and runs the last command again; false (and nothing done) when that command
    // does not read the box, while a message box is open, or after a refusal until the steps pause.
    bool step(QLineEdit *box, int steps, int digit);
    // Writes the text into the box and, when the last command reads it, runs that command again as
    // a step.
    void setAndRun(QLineEdit *box, const QString &text);
    // The last step's curve stays: the next step draws beside it.
    void keepCurve();

    SpectrumOverlay &overlay() { return overlay_; }
    QMenu *temperaturePresets() const { return presets_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void overlayPainted(const QPaintEvent &event);
    bool wheeled(QLineEdit *box, const QWheelEvent &wheel);
    bool keyPressed(QLineEdit *box, const QKeyEvent &key);

  private:
    void runStep();
    void addPlotActions();
    void addPresets();
    SpectrumState spectrumState() const;

    Form1 &f_;
    PlotSurface *picture_ = nullptr; // Picture1
    SpectrumOverlay overlay_;
    SpectrumState painted_; // what the overlay showed at the last repaint
    // The record before and after the last step: the next step takes that step's drawing off
    // when nothing else has drawn since.
    PlotSurface::RecordMark before_, after_;
    bool stepOpen_ = false;
    bool refused_ = false;
    QTimer refusalPause_; // the steps of a gesture that met a refusal are dropped until it pauses
    int wheelRest_ = 0;   // eighths of a degree of the wheel not yet stepped
    QMenu *presets_ = nullptr;
    WienDrag *drag_ = nullptr;
};
