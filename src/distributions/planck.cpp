#include "distributions/planck.h"

#include "core/fast_blocks.h"
#include "core/number_text.h"
#include "core/planck.h"
#include "distributions/output_file.h"
#include "plot/colours.h"
#include "plot/curve_quantities.h"
#include "plot/grids.h"
#include "plot/legend.h"
#include "plot/plot_surface.h"
#include "ui/box_readers.h"
#include "ui/main_window.h"
#include "ui/trap.h"

#include <QLineEdit>

#include <cmath>
#include <limits>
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
    return QStringLiteral("    i= ") + formatInt(i) + QStringLiteral("    v(i), L(i)= ") + formatReal(x) +
           QStringLiteral("    r(i)= ") + formatReal(density) + QStringLiteral("\r\n");
}

QString closingRecord(Real Esum, Real sigmaT4) {
    return QStringLiteral("EE=   ") + formatReal(Esum) + QStringLiteral("    Esi= ") + formatReal(sigmaT4);
}

// A vertical line from y = 0 to 12 at Wien's maximum, in the colour of the curve's mode.
void drawWienMarker(MainWindow &f, bool wavelength) {
    if (wavelength) {
        const float at = toSingle(wienPeakWavelength(f.T) / f.ML);
        f.Picture1->drawLine(at, 0, at, 12, kAxisBlack);
    } else {
        const float at = toSingle(wienPeakFrequency(f.phys.c, f.T) / f.Mv);
        f.Picture1->drawLine(at, 0, at, 12, kWienFrequencyMarker);
    }
}

} // namespace

void planckCommand(MainWindow &f) {
    runTrapped(&f, kInputError, [&] {
        const PhysConst &k = f.phys;
        f.T = readT(f);
        f.Mv = readMv(f);
        f.ML = readML(f);
        f.lastPlot = kPlanckPlot;
        f.fileNo = f.Text12->text();
        f.nOut = readNOut(f);
        f.iMax = readIMax(f);
        f.outStep = toInt16(Real(f.iMax) / Real(f.nOut));
        Int16 writeCounter = toInt16(Real(f.outStep) / Real(2));
        f.vMax = f.Mv * Real(20);
        f.LMax = f.ML * Real(20);
        readMr(f);
        f.Esum = 0;
        const bool wavelength = wavelengthMode(f);
        if (wavelength) f.Mr = Real(1e21) * f.Mr; // "Mr (L)= Mr(v) *10^21"
        drawMainGrid(*f.Picture1, f.mainOffsetY);
        f.sigmaT4 = stefanBoltzmann(k.sigmaSB, f.T);
        f.Text7->setText(formatReal(f.sigmaT4));
        const QString modeText =
            wavelength ? QStringLiteral("по длинне волны") : QStringLiteral("по частоте излучения");

        const bool recording = recordingTicked(f);
        std::optional<OutputFile> out;
        if (recording) {
            out.emplace(f.fileNo);
            out->appendRecord(headerRecord(modeText, f.T, f.iMax));
        }

        // The point loop, i = 1 .. iMax.
        const bool minusOne = minusOneTicked(f);
        const Real intervals = Real(f.iMax);
        const Real top = wavelength ? f.LMax : f.vMax;
        const Real scale = wavelength ? f.ML : f.Mv;
        const QRgb colour = wavelength ? kAxisBlack.rgb() : kFrequencyCurve.rgb();
        Grid &grid = wavelength ? f.LGrid : f.vGrid;
        // Point i as the formula reads; it stops the command where a checked operation fails.
        auto exactPoint = [&](int32_t i) {
            Real density = 0;
            const Real at = Real(i) * top / intervals;
            grid[i] = at;
            const Real x = planckExponent(k.h, k.kB, k.c, f.T, at, wavelength);
            f.xGrid[i] = at;
            const bool computed = x <= Real(kMaxPlanckExponent);
            if (computed) {
                density = planckDensity(k, at, x, wavelength, minusOne);
                const Real y = density / f.Mr;
                if (y <= Real(kMaxDrawnHeight))
                    f.Picture1->plotPoint(toSingle(at / scale), toSingle(y), colour);
            }
            f.Esum = (f.xGrid[i] - f.xGrid[i - 1]) * density + f.Esum;
            if (recording) {
                ++writeCounter;
                if (writeCounter >= f.outStep) {
                    writeCounter = 0;
                    out->appendRecord(dataRecord(i, f.xGrid[i], density));
                }
            }
        };
        const PlanckCurve curve{k.h.value(),       k.kB.value(), k.c.value(),   k.pi.value(),
                                f.T.value(),       f.Mr.value(), scale.value(), top.value(),
                                intervals.value(), wavelength,   minusOne};
        // The density of point i as exactPoint computes it, checked.
        auto checkedDensity = [&](int32_t i) {
            const Real at = Real(i) * top / intervals;
            const Real x = planckExponent(k.h, k.kB, k.c, f.T, at, wavelength);
            return x <= Real(kMaxPlanckExponent) ? planckDensity(k, at, x, wavelength, minusOne) : Real(0);
        };
        PlanckBlock block;
        // A recorded block is drawn and summed fast too, but each point it writes takes the formula
        // itself (exactPoint), so that the file holds its very digits: the places of those points
        // in the block, found by running the counter ahead as exactPoint runs it.
        int written[kBlockSize];
        int writtenCount = 0;
        double esumAfter[kBlockSize]; // Esum after each point of the block, as the points fold it
        auto recordedBlockSound = [&](int start, int n) {
            writtenCount = 0;
            int counter = writeCounter.value();
            double e = f.Esum.value(), previous = f.xGrid[start - 1].value();
            for (int j = 0; j < n; ++j) {
                if (counter == std::numeric_limits<int16_t>::max()) return false; // its ++ fails
                double density = block.density[j];
                if (++counter >= f.outStep.value()) {
                    counter = 0;
                    written[writtenCount++] = j;
                    try {
                        density = checkedDensity(start + j).value();
                    } catch (const RuntimeError &) {
                        return false;
                    }
                }
                e = (block.at[j] - previous) * density + e;
                previous = block.at[j];
                esumAfter[j] = e;
            }
            return std::isfinite(e); // no step of the sum overflowed
        };
        // Points from..to − 1 of a recorded block handed on from its fast values, none of them
        // written; `drawnFrom` is the place of the first of them among the block's drawn points.
        int drawnFrom = 0;
        auto handOn = [&](int start, int from, int to) {
            if (from == to) return;
            int drawnTo = drawnFrom;
            for (int j = from; j < to; ++j) {
                grid[start + j] = block.at[j];
                f.xGrid[start + j] = block.at[j];
                drawnTo += block.shown[j];
            }
            f.Picture1->plotPoints(block.px + drawnFrom, block.py + drawnFrom, drawnTo - drawnFrom, colour);
            drawnFrom = drawnTo;
            f.Esum = esumAfter[to - 1];
            writeCounter += Int16(int16_t(to - from));
        };
        forEachBlock(
            1, f.iMax.value(),
            [&](int start, int n) {
                return start + n - 1 <= Grid::upper &&
                       planckBlock(curve, start, n, f.xGrid[start - 1].value(), f.Esum.value(), block) &&
                       (!recording || recordedBlockSound(start, n));
            },
            [&](int start, int n) {
                if (!recording) {
                    for (int j = 0; j < n; ++j) {
                        grid[start + j] = block.at[j];
                        f.xGrid[start + j] = block.at[j];
                    }
                    f.Picture1->plotPoints(block.px, block.py, block.drawn, colour);
                    f.Esum = block.esum;
                    return;
                }
                drawnFrom = 0;
                int from = 0;
                for (int w = 0; w < writtenCount; ++w) {
                    const int j = written[w];
                    handOn(start, from, j);
                    exactPoint(start + j);
                    drawnFrom += block.shown[j];
                    from = j + 1;
                }
                handOn(start, from, n);
            },
            exactPoint);

        if (f.Esum < Real(0)) f.Esum = -f.Esum;
        f.Text8->setText(formatReal(f.Esum));
        showCriterion(f);
        if (recording) {
            out->appendRecord(closingRecord(f.Esum, f.sigmaT4));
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
