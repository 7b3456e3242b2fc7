// The texts of a plot's image: the font in device pixels, each text shaped once and kept (redraws
// print the same texts again and again), and the places where texts were printed since the image
// last started afresh, which the legend keeps clear of.
#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSet>
#include <QStaticText>
#include <QString>

#include <vector>

class PlotTexts {
  public:
    // The widget's font scaled to device pixels; the texts laid out in the old one go.
    void setFont(const QFont &font, double dpr);
    const QFont &deviceFont() const { return deviceFont_; }
    int lineHeight() const { return lineHeight_; }
    const QStaticText &layOut(const QString &text);

    // Each place once: a redraw prints the same texts at the same places again.
    void place(const QRect &bounds);
    void forgetPlaces() { places_.clear(); }
    size_t placeCount() const { return size_t(places_.size()); }
    // The places, in a target of that size over an image of `imageSize`.
    std::vector<QRectF> rects(QSizeF target, QSize imageSize) const;

  private:
    static constexpr qsizetype kCacheSize = 4096;
    QFont deviceFont_;
    int lineHeight_ = 0; // of deviceFont_, in device pixels
    QHash<QString, QStaticText> cache_;
    // In device pixels: x and y (16 bits each, signed), width and height packed into one key.
    QSet<quint64> places_;
};
