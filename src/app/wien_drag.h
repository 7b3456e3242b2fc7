// Wien's marker of the Planck curve dragged along the x axis: the temperature follows from the
// marker's place by the relation it is drawn with (ν = c·T/0,0051 or λ = 0,0029/T), rounded to
// 1 K, and the curve is drawn again at most once a frame while the drag goes on.
#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

class Form1;
class LiveStep;

class WienDrag : public QObject {
    Q_OBJECT
  public:
    WienDrag(Form1 &f, LiveStep &step);

    // The user x of the marker of the last Planck curve, if it is on the picture.
    std::optional<double> markerX() const;
    // The temperature whose marker stands at user x, rounded to 1 K (at least 1 K).
    std::optional<double> temperatureAt(double x) const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool nearMarker(QPointF widgetPosition) const;
    void apply();

    Form1 &f_;
    LiveStep &step_;
    bool dragging_ = false;
    double pendingX_ = 0;
    bool pending_ = false;
    QTimer frame_; // one redraw a frame: the moves between are folded into the last
};
