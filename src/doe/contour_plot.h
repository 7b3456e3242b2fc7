// The fitted surface over two factors, the others at their zero levels: filled bands between
// labelled isolines, the plan's runs, the centre, the proposed point and the ridge path (coded
// units), and the value under the mouse. Drawn with QPainter; saved as PNG, SVG or PDF.
#pragma once

#include "core/response_surface.h"
#include "plot/picture_export.h"

#include <QPointF>
#include <QWidget>

#include <vector>

struct ContourData {
    rsm::TermVector b{};
    int xFactor = 1, yFactor = 2; // 0..3
    double range = 1;             // the axes run from −range to +range
    bool zeroLine = false;        // D: its zero isoline drawn bold
    QString quantity;             // "Y" or "D, %"
    std::vector<QPointF> runs;    // the plan's points projected on the pair
    std::vector<QPointF> path;
    bool proposed = false;
    QPointF proposedAt;
};

class ContourPlot : public QWidget {
    Q_OBJECT
  public:
    explicit ContourPlot(QWidget *parent = nullptr);

    void setData(const ContourData &data);
    const ContourData &data() const { return data_; }
    // The coded point of the pair under a widget position, the other factors 0.
    rsm::Vec4 codedAt(QPointF position) const;
    double valueAt(const rsm::Vec4 &coded) const { return rsm::predict(data_.b, coded); }
    // The readout's text for a widget position.
    QString readoutAt(QPointF position) const;
    // The picture into any painter, filling `area`.
    void paintPicture(QPainter &painter, const QRectF &area) const;

  signals:
    void readout(const QString &text);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void saveAs();

    ContourData data_;
};

// The picture as a PNG (twice the widget's size), SVG or PDF file's bytes.
QByteArray contourPicture(const ContourPlot &plot, PictureFormat format);
