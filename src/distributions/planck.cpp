/*
 * Computes and draws the radiation curve against frequency or wavelength, and on request writes
 * its points to the output file. The boxes are read into the window's state first, planckCurve
 * then does the stepping and reports through CurveOnPicture, which plots points and appends
 * records. The sum, the closing record, the Wien marker and the legend entry follow, so a failure
 * during the curve leaves these out.
 */
#include "distributions/planck.h"

#include "core/number_text.h"
#include "core/planck.h"
#include "core/planck_curve.h"
#include "distributions/output_file.h"
#include "plot/colours.h"
#include "plot/grids.h"
#include "plot/legend.h"
#include "plot/plot_surface.h"
#include "ui/box_readers.h"
#include "ui/curve_quantities.h"
#include "ui/main_window.h"
#include "ui/trap.h"

#include <QLineEdit>

#include <optional>

namespace {

const QColor kFrequencyCurve(0, 0, 250);
const QColor kWienFrequencyMarker(0, 0, 180);
// Against wavelength the curve and the marker are drawn in the axis colour.

QString headerRecord(const QString &modeText, Real T, Int32 iMax) {
    return modeText + QStringLiteral("    T= ") + formatReal(T) + QStringLiteral("    iMax= ") +
           formatInt(iMax) + QStringLiteral("\r\n");
}

QString dataRecord(int32_t i, Real x, Real density) {
    // Ends with its own CR LF although appendRecord adds another, so a blank line follows the
    // record in the file, as it does after the header. The closing record has no CR LF of its own.
    return QStringLiteral("    i= ") + formatInt(i) + QStringLiteral("    v(i), L(i)= ") + formatReal(x) +
           QStringLiteral("    r(i)= ") + formatReal(density) + QStringLiteral("\r\n");
}

QString closingRecord(Real Esum, Real sigmaT4) {
    return QStringLiteral("EE=   ") + formatReal(Esum) + QStringLiteral("    Esi= ") + formatReal(sigmaT4);
}

// A vertical line from y = 0 to 12 at Wien's maximum, in the colour of the curve's mode.
void drawWienMarker(MainWindow &f, bool wavelength) {
    if (wavelength) {
        // Dividing by the scale turns the peak into plot units: a peak at 5e-7 m with ML = 1e-7 m
        // stands at x = 5.
        const float at = toSingle(wienPeakWavelength(f.T) / f.ML);
        f.Picture1->drawLine(at, 0, at, 12, kAxisBlack);
    } else {
        const float at = toSingle(wienPeakFrequency(f.phys.c, f.T) / f.Mv);
        f.Picture1->drawLine(at, 0, at, 12, kWienFrequencyMarker);
    }
}

// The curve's points onto Picture1 and, when recorded, into the output file.
class CurveOnPicture final : public PlanckSink {
  public:
    CurveOnPicture(PlotSurface &picture, QRgb colour, std::optional<OutputFile> &out)
        : picture_(picture), colour_(colour), out_(out) {}
    void point(float x, float y) override { picture_.plotPoint(x, y, colour_); }
    void points(const float *x, const float *y, int n) override { picture_.plotPoints(x, y, n, colour_); }
    // Dereferences out_ unchecked, so it may be called only while the optional holds a file;
    // planckCommand fills it under the same flag that it passes to planckCurve as recording.
    void record(int32_t i, Real at, Real density) override { out_->appendRecord(dataRecord(i, at, density)); }

  private:
    PlotSurface &picture_;
    QRgb colour_;
    std::optional<OutputFile> &out_;
};

// The boxes of the curve in the order of its steps, into the window's state.
void readPlanckBoxes(MainWindow &f) {
    f.T = readT(f);
    f.Mv = readMv(f);
    f.ML = readML(f);
    // Set after T, Mv and ML: if reading one of those fails, the previous lastPlot stands, while a
    // failure further down leaves it already changed.
    f.lastPlot = kPlanckPlot;
    f.fileNo = f.Text12->text();
    f.nOut = readNOut(f);
    f.iMax = readIMax(f);
    // With iMax = 1000 and nOut = 100 the step is 10, and planckCommand then derives a
    // writeCounter of 5. Both operands must have been read by now.
    f.outStep = toInt16(Real(f.iMax) / Real(f.nOut));
}

} // namespace

void planckCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        readPlanckBoxes(f);
        const Int16 writeCounter = toInt16(Real(f.outStep) / Real(2));
        f.vMax = f.Mv * Real(20);
        f.LMax = f.ML * Real(20);
        readMr(f);
        f.Esum = 0;
        const bool wavelength = wavelengthMode(f);
        // The factor goes into f.Mr itself, so the curve and the readout scale both use the
        // enlarged value. It needs the freshly read scale: applied twice it would give 10^42.
        if (wavelength) f.Mr = Real(1e21) * f.Mr; // "Mr (L)= Mr(v) *10^21"
        drawMainGrid(*f.Picture1, f.mainOffsetY);
        f.sigmaT4 = stefanBoltzmann(f.phys.sigmaSB, f.T);
        f.Text7->setText(formatReal(f.sigmaT4));
        const QString modeText =
            wavelength ? QStringLiteral("по длинне волны") : QStringLiteral("по частоте излучения");

        const bool recording = recordingTicked(f);
        // Local to the command, so that when a later step throws, unwinding destroys it and closes
        // the file.
        std::optional<OutputFile> out;
        if (recording) {
            out.emplace(f.fileNo);
            out->appendRecord(headerRecord(modeText, f.T, f.iMax));
        }

        const bool minusOne = minusOneTicked(f);
        const Real scale = wavelength ? f.ML : f.Mv;
        const QRgb colour = wavelength ? kAxisBlack.rgb() : kFrequencyCurve.rgb();
        const PlanckCurveInputs curve{f.phys,       f.T,       f.Mr,      wavelength ? f.LMax : f.vMax,
                                      Real(f.iMax), scale,     f.iMax,    wavelength,
                                      minusOne,     recording, f.outStep, writeCounter};
        CurveOnPicture sink(*f.Picture1, colour, out);
        planckCurve(curve, wavelength ? f.LGrid : f.vGrid, f.xGrid, f.Esum, sink);

        // Done before the sum is shown, compared and recorded, so that all three use the same
        // non-negative value.
        if (f.Esum < Real(0)) f.Esum = -f.Esum;
        f.Text8->setText(formatReal(f.Esum));
        showCriterion(f);
        if (recording) {
            out->appendRecord(closingRecord(f.Esum, f.sigmaT4));
            // Closed explicitly because close() throws when the system reports a failure, whereas
            // the destructor ignores it.
            out->close();
        }

        drawWienMarker(f, wavelength);
        const QString law = minusOne ? QStringLiteral("закон Планка") : QStringLiteral("приближение Вина");
        addCurve(f,
                 readoutScale(wavelength ? ReadoutKind::planckWavelength : ReadoutKind::planckFrequency,
                              scale, f.Mr),
                 legendText(law + (wavelength ? QStringLiteral(" r(λ)") : QStringLiteral(" r(ν)")),
                            {{QStringLiteral("T"), f.T, QStringLiteral("K")}}),
                 QColor::fromRgb(colour));
    });
}
