// Readable colours on any background: the contrast of two colours by WCAG 2's formula, and the
// colour of the same hue made lighter or darker until it has a given contrast.
#pragma once

#include <QColor>
#include <QHash>

// 0 (black) to 1 (white), from the sRGB channels.
double relativeLuminance(QRgb colour);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 (equal) to 21 (black on white).
double contrastRatio(QRgb a, QRgb b);
// `colour` when it has at least `ratio` against `background`; otherwise the colour of its hue and
// saturation whose lightness is nearest its own with that contrast, lighter or darker, whichever
// is nearer (the farther of black and white when neither reaches it).
QRgb withContrast(QRgb colour, QRgb background, double ratio);

// Text on a plot, at least this contrast against its background; a colour chosen in place of the
// scheme's has more.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kChosenTextContrast = 7.0;
// Lines, points and circles: their contrast on the standard white background, but no more than
// this is asked for on another.
inline constexpr double kGraphicContrast = 3.0;

// The colours a plot shows for the colours drawn on it: on the standard white background each as
// it is; on another one each as readable as it was on white (up to kGraphicContrast).
class PlotPalette {
  public:
    void setBackground(QRgb background);
    QRgb shown(QRgb drawn) const { return plain_ ? drawn : adjusted(drawn); }

  private:
    QRgb adjusted(QRgb drawn) const;
    QRgb background_ = 0xffffffff;
    bool plain_ = true;
    mutable QHash<QRgb, QRgb> known_;
};
