#include "distributions/graph_file.h"

#include "core/data_file.h"
#include "core/number_text.h"
#include "plot/plot_surface.h"
#include "plot/text_on_plot.h"
#include "ui/box_readers.h"
#include "ui/curve_quantities.h"
#include "ui/main_window.h"
#include "ui/trap.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace {
const QString kReadError = QStringLiteral("Ошибка чтения данных из файла");
const QString kDataError = QStringLiteral("Проверьте данные в файле");
const QColor kGraphRed(250, 0, 0);
constexpr float kCircleRadius = 0.1f;

// Point 0 is the origin and is never read; a file may hold at most 55 points.
using Points = CheckedArray<Real, 0, 55>;

// What the graph file gave, as far as it was read.
struct GraphTable {
    Points xs, ys;
    Real yMax = 0;
    Int32 n = 0, code = 0;
};

// T, N, the unit's code and the points, each point written beside the plot as it is read.
void readGraphFile(MainWindow &f, GraphTable &g) {
    f.fileNo = f.Text12->text();
    g.yMax = 0;
    QFile file; // closes itself when a read fails
    openDataFileForReading(file, dataFilePath(kGraphPrefix, f.fileNo));
    DataItemReader reader(file);
    f.T = reader.readReal();
    g.n = reader.readInt32();
    f.iMax = g.n;
    g.code = reader.readInt32();
    for (int32_t i = 1; i <= g.n.value(); ++i) {
        const Int32 pointNo = reader.readInt32();
        if (pointNo.value() != i) // the lines must number their points 1..N in order
            raiseRuntimeError("point number out of sequence");
        g.xs[i] = reader.readReal();
        g.ys[i] = reader.readReal();
        writeText(*f.Picture1, Real(13), Real(12.5) - Real(i) / Real(2),
                  formatInt(pointNo) + QStringLiteral("   ") + formatReal(g.xs[i]) + QStringLiteral("   ") +
                      formatReal(g.ys[i]));
        if (g.ys[i] > g.yMax) g.yMax = g.ys[i];
    }
    file.close();
}

// The scales and the unit from the file, their boxes, the curve and its legend entry.
void drawGraph(MainWindow &f, const GraphTable &g) {
    // The last point, not the largest abscissa, lands at the right edge.
    const Real xLast = g.xs[std::max(g.n.value(), 0)];
    f.ML = xLast / Real(20);
    f.Mv = xLast / Real(20);
    f.Mr = g.yMax / Real(10); // the highest point lands at height 10
    f.Text26->setText(formatReal(f.Mr));
    // The unit is metres unless the file's code says hertz. Checked once, at its final
    // option: checking Option7 and then Option8 repaints both and their frame for nothing.
    (g.code.value() == 1 ? f.Option8 : f.Option7)->setChecked(true);
    f.Text44->setText(formatReal(f.T));
    f.Text39->setText(formatInt(g.n));
    const bool wavelength = wavelengthMode(f);
    if (wavelength) f.Text4->setText(formatReal(Real(1e6) * f.ML));
    if (!wavelength) f.Text3->setText(formatReal(f.Mv / Real(1e12)));

    const Real scale = wavelength ? f.ML : f.Mv;
    auto plotted = [&](int32_t i) { return std::pair{toSingle(g.xs[i] / scale), toSingle(g.ys[i] / f.Mr)}; };
    for (int32_t i = 1; i <= g.n.value(); ++i) {
        const auto [x, y] = plotted(i);
        f.Picture1->drawCircle(x, y, kCircleRadius, kGraphRed);
        const auto [x0, y0] = plotted(i - 1);
        f.Picture1->drawLine(x0, y0, x, y, kGraphRed);
    }
    // After the drawing, so that the entry holds the points and the scales of the curve.
    addCurve(
        f, readoutScale(wavelength ? ReadoutKind::graphWavelength : ReadoutKind::graphFrequency, scale, f.Mr),
        legendText(QStringLiteral("спектр ") + legendFileName(dataFilePath(kGraphPrefix, f.fileNo)) +
                       (wavelength ? QStringLiteral(" r(λ)") : QStringLiteral(" r(ν)")),
                   {{QStringLiteral("T"), f.T, QStringLiteral("K")}}),
        kGraphRed);
}
} // namespace

void loadGraphCommand(MainWindow &f) {
    GraphTable table;
    if (!runTrapped(&f, kReadError, [&] { readGraphFile(f, table); })) return;
    runTrapped(&f, kDataError, [&] { drawGraph(f, table); });
}
