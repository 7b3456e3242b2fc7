// Overlays: what is painted over a plot's picture, like its legend, never into it: on the screen at
// each repaint and afresh into every picture and print. The spectrum overlay of a Planck curve is
// the visible band along the x axis with its regions' names, and the body's colour with its visible
// share beside the legend; each part can be switched off.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// Where an overlay paints: a picture of `area`'s size, its user coordinates mapped onto it as
// target = offset + factor × user, one pixel of the layout's own size (`unit`) and the plot's font
// in the painter's units, the legend's box (empty when none shows) and the plot's colours.
struct OverlayFrame {
    QRectF area;
    double xOffset = 0, xFactor = 1, yOffset = 0, yFactor = 1;
    double unit = 1;
    QFont font;
    QRectF legend;
    QColor background, text;
    double toX(double user) const { return xOffset + xFactor * user; }
    double toY(double user) const { return yOffset + yFactor * user; }
    double toUserX(double target) const { return xFactor != 0 ? (target - xOffset) / xFactor : 0; }
};

class PlotOverlay {
  public:
    virtual ~PlotOverlay() = default;
    virtual void paint(QPainter &painter, const OverlayFrame &frame) const = 0;
};

// What the spectrum overlay shows: the last Planck curve's axis and temperature.
struct SpectrumState {
    bool shown = false;      // a Planck curve is the picture's last curve
    bool wavelength = false; // its x axis: wavelength (m per plot unit) or frequency (Hz per plot unit)
    double scale = 1;        // m or Hz per plot unit of x
    double c = 299792458;    // the speed of light the axis is drawn with, m/s
    double T = 0;            // K
    bool operator==(const SpectrumState &) const = default;
};

extern const QString kBandLabelUv;      // "УФ"
extern const QString kBandLabelVisible; // "видимый свет"
extern const QString kBandLabelIr;      // "ИК"

class SpectrumOverlay : public PlotOverlay {
  public:
    // The state is asked for at each paint, so the overlay always shows the window's last curve.
    explicit SpectrumOverlay(std::function<SpectrumState()> state) : state_(std::move(state)) {}

    bool bandShown = true;   // the visible band and the regions' names
    bool colourShown = true; // the body's colour and its visible share

    void paint(QPainter &painter, const OverlayFrame &frame) const override;

    SpectrumState state() const { return state_(); }
    // The user x of a wavelength (nm) on the state's axis.
    static double userX(const SpectrumState &s, double nm);
    // The strip of the band in the frame: along the x axis, below it where there is room.
    static QRectF bandRect(const OverlayFrame &frame);
    // The swatch's text: "380–780 нм: 46,5 %", the share to 0,1 % in the window's numbers.
    static QString shareText(double T);
    // The box of the swatch and its text, below the legend (in its corner when none shows).
    static QRectF swatchBox(const OverlayFrame &frame, const QString &text);

  private:
    void paintBand(QPainter &painter, const OverlayFrame &frame, const SpectrumState &s) const;
    void paintSwatch(QPainter &painter, const OverlayFrame &frame, const SpectrumState &s) const;

    std::function<SpectrumState()> state_;
    // The body's colour and share for the last T asked (a repaint at the same T computes nothing).
    mutable double cachedT_ = -1;
    mutable QColor cachedColour_;
    mutable QString cachedText_;
};
