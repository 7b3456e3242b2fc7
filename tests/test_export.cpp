// The legend of the main plot and the pictures and data for reports: PNG, SVG, PDF, printing, CSV.
#include "core/data_file.h"
#include "plot/figure.h"
#include "plot/picture_export.h"
#include "plot/picture_menu.h"
#include "plot_recorder.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <map>

namespace {

// A file that cannot be opened reads as empty, so a caller's check of the contents fails in the
// ordinary way. The save test also relies on this when it reads a target that was never written.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two spaces are the separator between name and parameter; everyCurveCommandAddsItsEntry
// splits an entry at them to get the name back.
QString legendOf(const QString &name, const QString &parameter) {
    return name + QStringLiteral("  ") + parameter;
}

// The drawing area as the screen shows it, in device pixels.
QImage shownOnScreen(PlotSurface &p) {
    // The grab covers the whole widget with its frame, while the picture fills only the contents
    // rectangle. Position and size are scaled alike: at a ratio of 2, contents of 300 × 200 at (1,
    // 1) become 600 × 400 at (2, 2).
    const double dpr = p.devicePixelRatioF();
    const QRect area = p.contentsRect();
    const QRect device(area.topLeft() * dpr, area.size() * dpr);
    QImage grabbed = rgb32(p.grab().toImage()).copy(device);
    grabbed.setDevicePixelRatio(1);
    return grabbed;
}

// The picture with the legend the pictures for reports get, drawn over it.
QImage legendDrawnOver(const PlotSurface &p) {
    QImage over = p.image().copy();
    // With the ratio set, the painter works in the widget's logical units, which is what the size
    // passed to paintLegendOver is measured in.
    over.setDevicePixelRatio(p.devicePixelRatioF());
    QPainter painter(&over);
    p.paintLegendOver(painter, QSizeF(p.contentsRect().size()));
    // The painter has to finish before the image it paints on is read.
    painter.end();
    return rgb32(over);
}

// Red, green and blue may each differ by up to 2; a difference of 3 in one channel of one pixel is
// a mismatch. Alpha is not looked at. Images of different size are rejected first, which also
// keeps the pixel reads of the second image in range.
bool sameWithin2(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            if (std::abs(qRed(u) - qRed(v)) > 2 || std::abs(qGreen(u) - qGreen(v)) > 2 ||
                std::abs(qBlue(u) - qBlue(v)) > 2)
                return false;
        }
    return true;
}

// The elements of an SVG file by name; polylines of two points (lines) apart from longer ones.
std::map<QString, int> svgElements(const QByteArray &svg) {
    // Names that do not occur are missing from the map, but a caller reading them with the index
    // operator gets 0, so counts of absent elements can be compared or added directly.
    std::map<QString, int> counts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        QString name = xml.name().toString();
        // The points are pairs separated by spaces, so "1,1 19,11" splits in two and counts as a
        // line. The trimming matters: a trailing space would add an empty third part and turn the
        // line into a curve.
        if (name == u"polyline")
            name = xml.attributes().value(QStringLiteral("points")).trimmed().split(u' ').size() == 2
                       ? QStringLiteral("line")
                       : QStringLiteral("curve");
        ++counts[name];
    }
    return counts;
}

// The CSV's rows, split at commas outside quotes.
QList<QStringList> csvRows(const QByteArray &csv) {
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(csv);
    // Skipping empty parts drops the piece after the final line end, so the number of rows is the
    // number of written lines. Lines are cut before quotes are looked at, so a cell must not
    // contain a line break.
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A line starts with one empty cell and each comma outside quotes opens another, so empty
        // columns, also at the end of a row, keep their place.
        QStringList cells{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            // A doubled quote inside a quoted cell stands for one quote character. It has to be
            // tested before the single quote, which would otherwise close the cell; the extra step
            // of i passes over the second of the pair.
            if (c == u'"' && quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                cells.back() += c;
                ++i;
            } else if (c == u'"') {
                quoted = !quoted;
            } else if (c == u',' && !quoted) {
                cells.push_back(QString());
            } else {
                cells.back() += c;
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

// The allowed difference scales with the larger value, so the same limit serves frequencies near
// 1e14 and densities near 1e-15. Two zeros are equal, but zero against any other number is not.
bool near(double a, double b, double relative = 1e-6) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// The band and the body's colour of a Planck curve switched off, as the menu does.
void hideSpectrumOverlay(PlotSurface &p) {
    for (const char *name : {"showVisibleBand", "showBodyColour"})
        if (QAction *action = p.findChild<QAction *>(QString::fromLatin1(name))) action->setChecked(false);
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
    static void textsShownAsDrawn(PlotSurface &p, const PlotRecorder &rec);

  private slots:
    void legendFollowsTheCurveCommands();
    void legendKeepsTheLastCurves();
    void everyCurveCommandAddsItsEntry_data();
    void everyCurveCommandAddsItsEntry();
    void legendShownAndHiddenByTheMenu();
    void legendKeepsClearOfTheTexts();
    void legendKeepsClearOfTheBohrTexts();
    void pngAtDeviceResolutionWithTheLegend();
    void legendTextZoomsWithThePlotFont();
    void svgHoldsTheOperationsAsVectors();
    void pdfIsAPdf();
    void printingFitsThePictureToThePage();
    void csvFirstRowIsTheFirstPointDrawn();
    void csvOfALoadedGraphIsItsFile_data();
    void csvOfALoadedGraphIsItsFile();
    void csvColumnsOfCurvesOfDifferentLengths();
    void saveDialogSuffixFollowsTheFilter();
    void saveCommandsAskAndReport_data();
    void saveCommandsAskAndReport();
    void writingToAMissingFolderFails();
};

void ExportTest::legendFollowsTheCurveCommands() {
    auto f = newForm();
    QVERIFY(f->Picture1->legendEntries().isEmpty());
    QVERIFY(click(*f, "Command1"));  // Planck
    QVERIFY(click(*f, "Command4"));  // the analog
    QVERIFY(click(*f, "Command13")); // h * v * Boltzmann
    const QString point = QLocale().decimalPoint();
    const QStringList three{
        legendOf(QStringLiteral("приближение Вина r(ν)"), QStringLiteral("T = 5700 K")),
        legendOf(QStringLiteral("аналог Планка Y(ν)"), QStringLiteral("k1 = 4") + point +
                                                           QStringLiteral("626E-50, k2 = 3, k3 = 4") + point +
                                                           QStringLiteral("8E-11, k4 = 5700 K")),
        legendOf(QStringLiteral("hν · Больцман"), QStringLiteral("T = 5700 K"))};
    QCOMPARE(f->Picture1->legendEntries(), three);
    const std::vector<LegendEntry> &legend = f->Picture1->legend();
    QCOMPARE(legend[0].rgb, qRgb(0, 0, 250));
    QCOMPARE(legend[1].rgb, qRgb(0, 180, 0));
    QCOMPARE(legend[2].rgb, qRgb(0, 160, 0));

    // The scroll bar draws the last recorded curve (the analog) again: no second entry of it.
    f->VScroll1->setValue(110);
    QCOMPARE(f->Picture1->legendEntries(), three);
    // The same command with another parameter is another curve; a long tuned value is shortened.
    QVERIFY(typeInto(*f, "Text44", QStringLiteral("4000") + point + QStringLiteral("00554557529")));
    QVERIFY(click(*f, "Command1"));
    QCOMPARE(f->Picture1->legendEntries().size(), 4);
    QCOMPARE(f->Picture1->legendEntries().back(),
             legendOf(QStringLiteral("приближение Вина r(ν)"),
                      QStringLiteral("T = 4000") + point + QStringLiteral("006 K")));

    QVERIFY(click(*f, "Command5")); // "Очистить график"
    QVERIFY(f->Picture1->legendEntries().isEmpty());

    QVERIFY(click(*f, "Command1"));
    QVERIFY(click(*f, "Command7"));
    QCOMPARE(f->Picture1->legendEntries().size(), 2);
    MessageCatcher catcher;
    QVERIFY(click(*f, "Command2")); // the plan run clears Picture1
    QCOMPARE(catcher.texts(), QStringList());
    // Its legend tells its two rows of circles, each entry holding the circles of its colour.
    QCOMPARE(f->Picture1->legendEntries(),
             (QStringList{QStringLiteral("наблюдаемый критерий Y (малые круги)"),
                          QStringLiteral("критерий по модели (большие круги)")}));
    for (const LegendEntry &e : f->Picture1->legend()) {
        QCOMPARE(e.xs.size(), size_t(24)); // the Box D-optimal plan, the window's default
        QVERIFY(!e.joined);
    }
    // A curve after the plan run takes its own points only, not the run's circles.
    QVERIFY(click(*f, "Command7"));
    PlotRecorder recorder(f->Picture1);
    f->Picture1->clear();
    QVERIFY(click(*f, "Command7"));
    QCOMPARE(f->Picture1->legend().size(), size_t(1));
    QCOMPARE(f->Picture1->legend()[0].xs.size(), size_t(recorder.points.size()));
}

void ExportTest::everyCurveCommandAddsItsEntry_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("entry");
    const QString T = QStringLiteral("T = 5700 K");
    const QString m0 = QStringLiteral(", m0 = 1,67E-27 кг"),
                  normal = QStringLiteral(", msr = 0,5, σ = 3,333333E+14 Гц");
    QTest::newRow("Planck") << QByteArray("Command1") << legendOf(QStringLiteral("приближение Вина r(ν)"), T);
    QTest::newRow("analog") << QByteArray("Command4")
                            << legendOf(QStringLiteral("аналог Планка Y(ν)"),
                                        QStringLiteral("k1 = 4,626E-50, k2 = 3, k3 = 4,8E-11, k4 = 5700 K"));
    QTest::newRow("Boltzmann") << QByteArray("Command7")
                               << legendOf(QStringLiteral("распределение Больцмана P(ν)"), T);
    QTest::newRow("Maxwell") << QByteArray("Command8")
                             << legendOf(QStringLiteral("распределение Максвелла f(V)"), T + m0);
    QTest::newRow("normal") << QByteArray("Command9")
                            << legendOf(QStringLiteral("нормальное распределение f(ν)"), normal.mid(2));
    QTest::newRow("Rayleigh") << QByteArray("Command11") << QStringLiteral("распределение Релея R(ν)");
    QTest::newRow("hvBoltzmann") << QByteArray("Command13") << legendOf(QStringLiteral("hν · Больцман"), T);
    QTest::newRow("normal product") << QByteArray("Command3")
                                    << legendOf(QStringLiteral("нормальное · hν · Больцман"), T + normal);
    QTest::newRow("Maxwell product") << QByteArray("Command10")
                                     << legendOf(QStringLiteral("Максвелл · hν · Больцман"), T + m0);
    QTest::newRow("Bohr") << QByteArray("Command12") << QStringLiteral("серия Лаймана (n = 1): R от ν");
}

void ExportTest::everyCurveCommandAddsItsEntry() {
    QFETCH(QByteArray, button);
    QFETCH(QString, entry);
    LocaleScope russian{QLocale(QLocale::Russian, QLocale::Russia)};
    auto f = newForm();
    PlotRecorder recorder(f->Picture1);
    MessageCatcher catcher;
    QVERIFY(click(*f, button.constData()));
    QCOMPARE(catcher.texts(), QStringList());
    // The Bohr model: one entry for each of its five series.
    QCOMPARE(f->Picture1->legendEntries().front(), entry);
    QCOMPARE(f->Picture1->legendEntries().size(), button == "Command12" ? 5 : 1);
    // The colour is one the command drew with.
    const LegendEntry &e = f->Picture1->legend()[0];
    bool drawn = false;
    for (const auto &p : recorder.points)
        drawn |= p.colour.rgb() == e.rgb;
    for (const auto &c : recorder.circles)
        drawn |= c.colour.rgb() == e.rgb;
    for (const auto &l : recorder.lines)
        drawn |= l.colour.rgb() == e.rgb;
    QVERIFY(drawn);
    // Its data: the points and circle centres the command drew in its colour, in order.
    QVector<QPointF> data;
    for (const auto &p : recorder.points)
        if (p.colour.rgb() == e.rgb) data << p.at;
    for (const auto &c : recorder.circles)
        if (c.colour.rgb() == e.rgb) data << c.centre;
    QVERIFY(!data.isEmpty());
    QCOMPARE(e.xs.size(), size_t(data.size()));
    if (recorder.points.isEmpty()) {
        QCOMPARE(QPointF(e.xs[0], e.ys[0]), recorder.circles[0].centre);
    } else {
        QCOMPARE(QPointF(e.xs[0], e.ys[0]), recorder.points[0].at);
        QCOMPARE(QPointF(e.xs.back(), e.ys.back()), recorder.points.back().at);
    }
}

// A class that draws curve after curve without clearing: the legend names the last twenty, and
// keeps the points of no more than those.
void ExportTest::legendKeepsTheLastCurves() {
    auto f = newForm();
    const int runs = int(kMaxLegendEntries) + 5;
    for (int k = 1; k <= runs; ++k) {
        QVERIFY(typeInto(*f, "Text44", QString::number(1000 + 100 * k)));
        QVERIFY(click(*f, "Command1"));
    }
    const QStringList entries = f->Picture1->legendEntries();
    QCOMPARE(entries.size(), qsizetype(kMaxLegendEntries));
    QCOMPARE(entries.front(),
             legendOf(QStringLiteral("приближение Вина r(ν)"), QStringLiteral("T = 1600 K")));
    QCOMPARE(entries.back(), legendOf(QStringLiteral("приближение Вина r(ν)"),
                                      QStringLiteral("T = %1 K").arg(1000 + 100 * runs)));
    for (const LegendEntry &e : f->Picture1->legend())
        QVERIFY(!e.xs.empty() && e.xs.size() == e.ys.size());
}

void ExportTest::legendShownAndHiddenByTheMenu() {
    auto f = newForm();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    PlotSurface &p = *f->Picture1;
    hideSpectrumOverlay(p); // the legend alone
    QVERIFY(click(*f, "Command1"));
    QAction *legend = menuAction(p, QStringLiteral("Легенда"));
    QVERIFY(legend);
    QVERIFY(legend->isCheckable());
    QVERIFY(legend->isChecked());
    QVERIFY(p.legendVisible());

    // On the screen: the legend over the top-right corner of the picture, the rest the image.
    auto shown = [&] { return shownOnScreen(p); };
    const QImage image = rgb32(p.image());
    const int w = image.width(), h = image.height();
    QImage screen = shown();
    QCOMPARE(screen.size(), image.size());
    QCOMPARE(screen.copy(0, 0, w / 2, h), image.copy(0, 0, w / 2, h));
    QCOMPARE(screen.copy(0, h / 2, w, h - h / 2), image.copy(0, h / 2, w, h - h / 2));
    QVERIFY(screen.copy(w / 2, 0, w - w / 2, h / 2) != image.copy(w / 2, 0, w - w / 2, h / 2));
    QVERIFY(rgb32(pictureImage(p)) != image);

    // The screen's legend is the one the pictures get, and follows each change of what it shows.
    auto drawnOver = [&] { return legendDrawnOver(p); };
    QVERIFY(sameWithin2(shown(), drawnOver()));
    QVERIFY(click(*f, "Command7")); // a second entry
    QCOMPARE(p.legendEntries().size(), 2);
    QVERIFY(sameWithin2(shown(), drawnOver()));
    QPalette palette = p.palette();
    palette.setColor(QPalette::HighlightedText, QColor(255, 250, 205));
    p.setPalette(palette);
    QVERIFY(sameWithin2(shown(), drawnOver()));
    const QImage image2 = rgb32(p.image());

    legend->trigger();
    QVERIFY(!legend->isChecked());
    QVERIFY(!p.legendVisible());
    QCOMPARE(shown(), image2);
    QCOMPARE(rgb32(pictureImage(p)), image2); // nor in the pictures
    // Hidden, the entries are still kept; shown again, it is drawn again.
    QCOMPARE(p.legendEntries().size(), 2);
    legend->trigger();
    QVERIFY(p.legendVisible());
    QVERIFY(shown() != image2);
    QVERIFY(sameWithin2(shown(), drawnOver()));
}

// A loaded graph prints its table down the right of the plot: the legend moves left along the top
// edge, so that every text stays as the picture has it, on the screen and in the pictures.
void ExportTest::legendKeepsClearOfTheTexts() {
    auto f = newForm();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    PlotSurface &p = *f->Picture1;
    QVERIFY(click(*f, "Command1"));
    const QString path = dataFilePath(kGraphPrefix, QStringLiteral("lgt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "5700 12 1\r\n";
        for (int i = 1; i <= 12; ++i)
            text += QByteArray::number(i) + ' ' + QByteArray::number(i) + "E14 " +
                    QByteArray::number(13 - i) + "E-8\r\n";
        file.write(text);
    }
    f->Text12->setText(QStringLiteral("lgt"));
    PlotRecorder rec(&p);
    QVERIFY(click(*f, "Command6"));
    QFile::remove(path);
    QCOMPARE(p.legendEntries().size(), 2);
    QCOMPARE(rec.texts.size(), 12);
    textsShownAsDrawn(p, rec);
}

// The Bohr model writes its texts all along the top: the legend goes to the bottom edge, where the
// plot is free.
void ExportTest::legendKeepsClearOfTheBohrTexts() {
    auto f = newForm();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    PlotSurface &p = *f->Picture1;
    QVERIFY(typeInto(*f, "Text2", QStringLiteral("2")));
    QVERIFY(typeInto(*f, "Text9", QStringLiteral("-10")));
    PlotRecorder rec(&p);
    QVERIFY(click(*f, "Command12"));
    QVERIFY(p.legendEntries().size() >= 5);
    QVERIFY(rec.texts.size() > 20);
    textsShownAsDrawn(p, rec);
}

// Every text the recorder saw shows on the screen as the picture has it, and the legend is there.
void ExportTest::textsShownAsDrawn(PlotSurface &p, const PlotRecorder &rec) {
    const QImage screen = shownOnScreen(p), image = rgb32(p.image());
    QVERIFY(screen != image); // the legend is there
    const QFontMetricsF metrics(p.font());
    const double dpr = p.devicePixelRatioF();
    for (const PlotRecorder::Text &t : rec.texts) {
        const QRectF text(p.toPixel(t.at.x(), t.at.y()),
                          QSizeF(metrics.horizontalAdvance(t.text), metrics.height()) * dpr);
        const QRect pixels = text.toAlignedRect().intersected(image.rect());
        QVERIFY2(screen.copy(pixels) == image.copy(pixels), qPrintable(t.text));
    }
    QVERIFY(sameWithin2(screen, legendDrawnOver(p)));
}
void ExportTest::pngAtDeviceResolutionWithTheLegend() {
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    QVERIFY(click(*f, "Command7"));
    PlotSurface &p = *f->Picture1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("рисунок.png"));
    QVERIFY(savePictureFile(p, path, PictureFormat::png));
    QCOMPARE(readAll(path).left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QImage loaded;
    QVERIFY(loaded.load(path, "PNG"));
    // The picture at the device's resolution, inside the figure's axes.
    const QSize device = (QSizeF(p.contentsRect().size()) * p.devicePixelRatioF()).toSize();
    const QRect plot = figureLayout(p, figureAxes(p), figureFont(p)).plot.toRect();
    QCOMPARE(plot.size(), device);
    loaded = loaded.copy(plot);
    QCOMPARE(rgb32(loaded), rgb32(pictureImage(p)));
    // The image with the legend over its top-right corner, the image itself elsewhere.
    const QImage image = rgb32(p.image());
    const int w = image.width(), h = image.height();
    QCOMPARE(rgb32(loaded).copy(0, 0, w / 2, h), image.copy(0, 0, w / 2, h));
    QVERIFY(rgb32(loaded).copy(w / 2, 0, w - w / 2, h / 4) != image.copy(w / 2, 0, w - w / 2, h / 4));
    // The surface's own image stays without the legend.
    QCOMPARE(rgb32(p.image()), image);
}

void ExportTest::legendTextZoomsWithThePlotFont() {
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    PlotSurface &p = *f->Picture1;
    hideSpectrumOverlay(p); // the legend alone
    // The box around the pixels the legend changes.
    auto covered = [&] {
        const QImage image = rgb32(p.image()), picture = rgb32(pictureImage(p));
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != picture.pixel(x, y)) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QString text = p.legendEntries().front();
    QFont font = p.font();
    QRect boxes[2];
    double lines[2], advances[2];
    for (int i = 0; i < 2; ++i) {
        font.setPixelSize(10 * (i + 1));
        p.setFont(font);
        boxes[i] = covered();
        // In pixels of the device image, as the picture is.
        const QFontMetricsF metrics(p.targetFont(p.image().size()));
        lines[i] = metrics.height();
        advances[i] = metrics.horizontalAdvance(text);
    }
    // In the top-right corner; its margins stay, its text line grows with the font.
    QVERIFY(boxes[1].right() < p.image().width() && boxes[1].right() > p.image().width() * 9 / 10);
    QVERIFY(boxes[1].top() < p.image().height() / 20);
    QVERIFY(lines[1] > 1.8 * lines[0]);
    QVERIFY(std::abs(boxes[1].height() - boxes[0].height() - (lines[1] - lines[0])) <= 2);
    QVERIFY(std::abs(boxes[1].width() - boxes[0].width() - (advances[1] - advances[0])) <= 2);
}

void ExportTest::svgHoldsTheOperationsAsVectors() {
    auto f = newForm();
    PlotSurface &p = *f->Picture1;
    p.clear();
    p.setScale(0, 12, 20, 0);
    p.drawLine(1, 1, 19, 11, QColor(250, 0, 0));
    p.drawLine(1, 11, 19, 1, QColor(250, 0, 0));
    p.drawLine(0, 6, 20, 6, QColor(200, 200, 200));
    p.drawCircle(5, 5, 0.5f, QColor(0, 0, 250));
    p.drawCircle(15, 5, 0.5f, QColor(0, 0, 250));
    std::vector<float> xs, ys;
    for (int i = 0; i <= 100; ++i) {
        xs.push_back(float(i) / 5);
        ys.push_back(6 + 5 * std::sin(float(i) / 10));
    }
    p.plotPoints(xs.data(), ys.data(), int(xs.size()), qRgb(0, 160, 0));
    p.setTextPosition(2, 11);
    p.printText(QStringLiteral("Проба 1"));
    p.setTextPosition(2, 10);
    p.printText(QStringLiteral("Проба 2"));
    p.setTextPosition(2, 9);
    p.printText(QStringLiteral("Проба 3"));
    p.addLegendEntry(QStringLiteral("Кривая  T = 5 K"), QColor(0, 160, 0));
    p.addLegendEntry(QStringLiteral("Круги"), QColor(0, 0, 250));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("рисунок.svg"));
    QVERIFY(savePictureFile(p, path, PictureFormat::svg));
    const QByteArray svg = readAll(path);
    std::map<QString, int> counts = svgElements(svg);
    // Three lines and a line beside each of the two legend entries; the curve one polyline.
    QCOMPARE(counts[QStringLiteral("line")], 3 + 2);
    QCOMPARE(counts[QStringLiteral("circle")] + counts[QStringLiteral("ellipse")], 2);
    QCOMPARE(counts[QStringLiteral("curve")], 1);
    // Qt writes a text in runs of one script: the legend's first entry is two, as is the x axis's
    // caption ("v/Mv (L/ML), см") beside the eleven y and nine x numbers.
    QCOMPARE(counts[QStringLiteral("text")], 3 + 3 + 11 + 9 + 2);
    for (const char *text : {"Проба 1", "Проба 3", "Кривая", "T = 5 K", "Круги"})
        QVERIFY2(QString::fromUtf8(svg).contains(QString::fromUtf8(text)), text);
    // Each run is placed on its own: a viewer's font of the name and size written must be as wide as
    // the one Qt laid the runs out with, or they would overlap or drift apart.
    {
        QXmlStreamReader xml(svg);
        struct Run {
            double x, y;
            QFont font;
            QString text;
        };
        QVector<Run> runs;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"text") continue;
            const QXmlStreamAttributes a = xml.attributes();
            QFont font(a.value(QStringLiteral("font-family")).toString());
            font.setPixelSize(a.value(QStringLiteral("font-size")).toInt());
            const double x = a.value(QStringLiteral("x")).toDouble(),
                         y = a.value(QStringLiteral("y")).toDouble();
            runs.push_back({x, y, font, xml.readElementText()});
        }
        // The axis numbers of a row are texts of their own; the legend's entry and the x caption
        // are a text in two runs each.
        int pairs = 0;
        for (qsizetype i = 1; i < runs.size(); ++i) {
            bool number = false;
            runs[i - 1].text.toDouble(&number);
            if (runs[i].y != runs[i - 1].y || number) continue;
            ++pairs;
            const double advance = QFontMetricsF(runs[i - 1].font).horizontalAdvance(runs[i - 1].text);
            QVERIFY2(std::abs(runs[i].x - runs[i - 1].x - advance) < 1.5, qPrintable(runs[i - 1].text));
        }
        QCOMPARE(pairs, 2);
    }
    // The figure's size in pixels of the device image.
    QXmlStreamReader xml(svg);
    while (xml.readNext() != QXmlStreamReader::StartElement) {
    }
    QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
    const QSize figure = figureSize(p).toSize();
    QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")).toString(),
             QStringLiteral("0 0 %1 %2").arg(figure.width()).arg(figure.height()));

    // Hidden, the legend is not in the file.
    p.setLegendVisible(false);
    QVERIFY(savePictureFile(p, path, PictureFormat::svg));
    counts = svgElements(readAll(path));
    QCOMPARE(counts[QStringLiteral("line")], 3);
    QCOMPARE(counts[QStringLiteral("text")], 3 + 11 + 9 + 2);
    QCOMPARE(counts[QStringLiteral("circle")] + counts[QStringLiteral("ellipse")], 2);
}

void ExportTest::pdfIsAPdf() {
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("рисунок.pdf"));
    QVERIFY(savePictureFile(*f->Picture1, path, PictureFormat::pdf));
    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF"));
    // Trimmed first, because a line end may follow the closing mark.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // The character after the word is part of the search, so that the page tree's "/Type /Pages"
    // is not counted as a page.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
}

void ExportTest::printingFitsThePictureToThePage() {
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    PlotSurface &p = *f->Picture1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("печать.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    QVERIFY(printPicture(p, printer));
    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // On the printer's paper (A5 across: 595 x 420 points).
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
            .match(QString::fromLatin1(pdf));
    QVERIFY(box.hasMatch());
    QVERIFY2(std::abs(box.captured(1).toDouble() - 595.3) < 1 &&
                 std::abs(box.captured(2).toDouble() - 419.5) < 1,
             qPrintable(box.captured(0)));

    // Fitted: as wide as a tall page and centred on it; as high as a wide one.
    const QColor paper(255, 0, 255);
    for (const QSize page : {QSize(600, 1200), QSize(3000, 400)}) {
        QImage sheet(page, QImage::Format_RGB32);
        sheet.fill(paper);
        {
            QPainter painter(&sheet);
            paintPictureFitted(p, painter, QRectF(QPointF(0, 0), QSizeF(page)));
        }
        const double factor =
            std::min(double(page.width()) / p.image().width(), double(page.height()) / p.image().height());
        const QSizeF drawn = QSizeF(p.image().size()) * factor;
        const QPointF corner((page.width() - drawn.width()) / 2, (page.height() - drawn.height()) / 2);
        const QPoint inside = (corner + QPointF(drawn.width(), drawn.height()) / 2).toPoint();
        QVERIFY(sheet.pixelColor(inside) != paper);
        // The margins around the picture are left alone; the picture reaches two sides of the page.
        if (corner.y() > 2) {
            QCOMPARE(sheet.pixelColor(page.width() / 2, int(corner.y()) - 2), paper);
            QVERIFY(sheet.pixelColor(1, page.height() / 2) != paper);
        } else {
            QCOMPARE(sheet.pixelColor(int(corner.x()) - 2, page.height() / 2), paper);
            QVERIFY(sheet.pixelColor(page.width() / 2, 1) != paper);
        }
    }
}

void ExportTest::csvFirstRowIsTheFirstPointDrawn() {
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    QVERIFY(click(*f, "Command7"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("данные.csv"));
    QVERIFY(saveCurvesCsv(*f->Picture1, path));
    const QByteArray csv = readAll(path);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = csvRows(csv.mid(3));
    QCOMPARE(rows.size(),
             1 + int(std::max(f->Picture1->legend()[0].xs.size(), f->Picture1->legend()[1].xs.size())));
    // Each curve's legend name, its quantities and their units, from what the command drew.
    QCOMPARE(rows[0], (QStringList{QStringLiteral("приближение Вина r(ν)  T = 5700 K: v (Гц)"),
                                   QStringLiteral("приближение Вина r(ν)  T = 5700 K: r(v) ((Вт/м^2)/Гц)"),
                                   QStringLiteral("распределение Больцмана P(ν)  T = 5700 K: v (Гц)"),
                                   QStringLiteral("распределение Больцмана P(ν)  T = 5700 K: P(v)")}));

    // Planck's first point from the boxes: v1 = 20 · Mv / iMax and, "−1" not ticked,
    // r(v1) = 2·pi·h·v1³/c² / 2.718^(h·v1/(kB·T)); drawn at x = v1 / Mv, y = r / Mr.
    const double Mv = 100e12, iMax = 5000, T = 5700, Mr = 1e-8;
    const double h = 6.6262e-34, kB = 1.3807e-23, c = 3e8, pi = 3.141592654;
    const double v1 = 20 * Mv / iMax;
    const double r1 = 2 * pi * h * v1 * v1 * v1 / c / c / std::pow(2.718, h * v1 / kB / T);
    // The row holds it in hertz and (W/m²)/Hz, not in plot units.
    bool read = false;
    const double x = rows[1][0].toDouble(&read);
    QVERIFY2(read && near(x, v1), qPrintable(rows[1][0]));
    const double y = rows[1][1].toDouble(&read);
    QVERIFY2(read && near(y, r1), qPrintable(rows[1][1]));
}

// A loaded graph's data are the file's own points, whichever axis the file names.
void ExportTest::csvOfALoadedGraphIsItsFile_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("frequencies") << 1 << QStringLiteral("v (Гц)") << QStringLiteral("r(v) ((Вт/м^2)/Гц)");
    QTest::newRow("wavelengths") << 2 << QStringLiteral("L (м)") << QStringLiteral("r(L) ((Вт/м^2)/м)");
}

void ExportTest::csvOfALoadedGraphIsItsFile() {
    QFETCH(int, code);
    QFETCH(QString, x);
    QFETCH(QString, y);
    const QString file =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vornik_grafcsv.dat"));
    const std::vector<std::pair<double, double>> points{{1e14, 1e-9}, {2e14, 2.5e-9}, {3e14, 1.5e-9}};
    QByteArray text = "4000 3 " + QByteArray::number(code) + "\r\n";
    for (size_t i = 0; i < points.size(); ++i)
        text += QByteArray::number(int(i) + 1) + ' ' + QByteArray::number(points[i].first) + ' ' +
                QByteArray::number(points[i].second) + "\r\n";
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(text), text.size());
    }
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{file};
    auto f = newForm();
    QVERIFY(click(*f, "Command1")); // a curve of other quantities before it
    QVERIFY(typeInto(*f, "Text12", QStringLiteral("csv")));
    QCOMPARE(clickAndCatch(*f, "Command6"), QStringList());
    const QString name = legendOf(QStringLiteral("спектр Vornik_grafcsv.dat ") +
                                      (code == 1 ? QStringLiteral("r(ν)") : QStringLiteral("r(λ)")),
                                  QStringLiteral("T = 4000 K"));
    // The legend gives each entry's scale (the two curves were drawn at different ones); the data
    // need none.
    QCOMPARE(f->Picture1->legend().back().text, name);
    QVERIFY(f->Picture1->legendEntries().back().startsWith(name + QStringLiteral(", Mr = ")));
    const QList<QStringList> rows = csvRows(curvesCsv(f->Picture1->legend()).mid(3));
    QCOMPARE(rows[0].mid(2), (QStringList{name + QStringLiteral(": ") + x, name + QStringLiteral(": ") + y}));
    for (size_t i = 0; i < points.size(); ++i) {
        const QStringList &row = rows[1 + int(i)];
        QVERIFY2(near(row[2].toDouble(), points[i].first), qPrintable(row[2]));
        QVERIFY2(near(row[3].toDouble(), points[i].second), qPrintable(row[3]));
    }
    QVERIFY(rows.size() < 5 || rows[4][2].isEmpty());
}

void ExportTest::csvColumnsOfCurvesOfDifferentLengths() {
    LegendEntry a;
    // Holds both quotes and a comma, the two characters that force a CSV cell to be quoted and its
    // quotes to be doubled.
    a.text = QStringLiteral("Кривая \"1\", первая");
    a.xs = {1, 2, 3};
    // Halves, quarters and eighths are exact in binary, so the products below can be compared as
    // text: 0.5 × 0.5 is written as 0.25 and 0.125 × 0.5 as 0.0625.
    a.ys = {0.5f, 0.25f, 0.125f};
    a.x = {QStringLiteral("v"), QStringLiteral("Гц"), 1e12};
    // With an empty unit the heading ends after the name, without brackets.
    a.y = {QStringLiteral("P(v)"), QString(), 0.5};
    LegendEntry b;
    b.text = QStringLiteral("Вторая");
    // This curve names no quantities, so its headings fall back to x and y in centimetres and its
    // numbers are written unscaled. It has a single point, so its cells in the later rows stay
    // empty.
    b.xs = {10};
    b.ys = {-2};
    const QList<QStringList> rows = csvRows(curvesCsv({a, b}).mid(3));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], (QStringList{QStringLiteral("Кривая \"1\", первая: v (Гц)"),
                                   QStringLiteral("Кривая \"1\", первая: P(v)"),
                                   QStringLiteral("Вторая: x (см)"), QStringLiteral("Вторая: y (см)")}));
    QCOMPARE(rows[1], (QStringList{QStringLiteral("1e+12"), QStringLiteral("0.25"), QStringLiteral("10"),
                                   QStringLiteral("-2")}));
    QCOMPARE(rows[3], (QStringList{QStringLiteral("3e+12"), QStringLiteral("0.0625"), QString(), QString()}));
    // No curves: an empty header line only.
    QCOMPARE(curvesCsv({}), QByteArray("\xEF\xBB\xBF\r\n"));
}

void ExportTest::saveDialogSuffixFollowsTheFilter() {
    QTemporaryDir dir;
    QFileDialog dialog;
    configureSavePictureDialog(dialog, dir.filePath(QStringLiteral("Picture1_x.png")));
    QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)"),
                                                QStringLiteral("PDF (*.pdf)")}));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("png"));
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    // As when the user picks a filter.
    emit dialog.filterSelected(QStringLiteral("SVG (*.svg)"));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("svg"));
    emit dialog.filterSelected(QStringLiteral("PDF (*.pdf)"));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("pdf"));
    QFileDialog data;
    configureSaveDataDialog(data, dir.filePath(QStringLiteral("Picture1_x.csv")));
    QCOMPARE(data.nameFilters(),
             (QStringList{QStringLiteral("CSV, запятые и десятичные точки (*.csv)"),
                          QStringLiteral("CSV, точки с запятой и десятичные запятые (*.csv)")}));
    QCOMPARE(data.defaultSuffix(), QStringLiteral("csv"));
    // The format by the name's own suffix, else by the filter.
    QCOMPARE(pictureFormatOf(QStringLiteral("a.SVG"), PictureFormat::png), PictureFormat::svg);
    QCOMPARE(pictureFormatOf(QStringLiteral("a.pdf"), PictureFormat::png), PictureFormat::pdf);
    QCOMPARE(pictureFormatOf(QStringLiteral("a.jpeg"), PictureFormat::pdf), PictureFormat::pdf);
}

void ExportTest::saveCommandsAskAndReport_data() {
    QTest::addColumn<bool>("data"); // "Сохранить данные…", else "Сохранить рисунок…"
    QTest::addColumn<QString>("filter"); // the name filter the user picks; empty: the one proposed
    QTest::addColumn<bool>("writable");  // false: the folder is gone when the file is written
    QTest::addColumn<bool>("exists");    // the file the typed name comes to
    QTest::addColumn<bool>("replace");   // the answer to the question
    QTest::addColumn<QString>("saved");  // the file written, or empty
    QTest::addColumn<QString>("message");
    const QString svg = QStringLiteral("SVG (*.svg)"), pdf = QStringLiteral("PDF (*.pdf)");
    QTest::newRow("SVG by its filter") << false << svg << true << false << false << "figure.svg"
                                       << "";
    QTest::newRow("PDF over figure.pdf, replaced") << false << pdf << true << true << true << "figure.pdf"
                                                   << "";
    QTest::newRow("PDF over figure.pdf, kept") << false << pdf << true << true << false << ""
                                               << "";
    QTest::newRow("data, new") << true << "" << true << false << false << "figure.csv"
                               << "";
    QTest::newRow("data over figure.csv, kept") << true << "" << true << true << false << ""
                                                << "";
    QTest::newRow("picture, folder gone") << false << svg << false << false << false << ""
                                          << "Не удалось сохранить рисунок";
    QTest::newRow("data, folder gone") << true << "" << false << false << false << ""
                                       << "Не удалось сохранить данные";
}

// Driven through their dialogs as a user does: "figure" typed, the question before a file is
// replaced, and a message box, never silence, when the file cannot be written.
void ExportTest::saveCommandsAskAndReport() {
    QFETCH(bool, data);
    QFETCH(QString, filter);
    QFETCH(bool, writable);
    QFETCH(bool, exists);
    QFETCH(bool, replace);
    QFETCH(QString, saved);
    QFETCH(QString, message);
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    QTemporaryDir dir;
    // A folder that goes away (a stick pulled out) after the file was chosen in it.
    const QString folder = writable ? dir.path() : dir.filePath(QStringLiteral("stick"));
    if (!writable) QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("stick")));
    const QString suffix = data ? QStringLiteral("csv") : filter.mid(filter.indexOf(u'.') + 1, 3);
    const QString target = QDir(folder).filePath(QStringLiteral("figure.") + suffix);
    const QByteArray old = "an earlier file";
    if (exists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    DialogUser user(folder, QStringLiteral("figure"), filter);
    user.replace = replace;
    user.beforePressing = [&] {
        if (!writable) QVERIFY(QDir(folder).removeRecursively());
    };
    if (data)
        saveDataAs(*f->Picture1);
    else
        savePictureAs(*f->Picture1);
    const QString question = user.questions.value(0);
    const QVector<MessageCatcher::Box> &errors = user.boxes;
    QVERIFY(user.typedIn);
    QCOMPARE(question.contains(QStringLiteral("figure.") + suffix), exists);
    if (message.isEmpty()) {
        QCOMPARE(errors.size(), 0);
    } else {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].title, QStringLiteral("Vornik"));
        QCOMPARE(errors[0].text, message);
        QCOMPARE(errors[0].buttons, 1);
        QVERIFY2(errors[0].informative.startsWith(target + u'\n'), qPrintable(errors[0].informative));
    }
    if (writable) {
        QStringList expected;
        if (exists || !saved.isEmpty()) expected << QFileInfo(target).fileName();
        QCOMPARE(QDir(folder).entryList(QDir::Files), expected);
    } else {
        QVERIFY(QDir(dir.path()).isEmpty());
    }
    const QByteArray written = readAll(target);
    if (saved.isEmpty()) {
        if (exists) QCOMPARE(written, old);
        return;
    }
    QCOMPARE(QFileInfo(target).fileName(), saved);
    if (suffix == u"svg") QVERIFY(written.contains("<svg"));
    if (suffix == u"pdf") QVERIFY(written.startsWith("%PDF"));
    if (suffix == u"csv") QVERIFY(written.startsWith("\xEF\xBB\xBF\"приближение Вина"));
}

// Calls the writing functions directly, without dialogs: each must return false, and the missing
// folder must not be created on the way.
void ExportTest::writingToAMissingFolderFails() {
    auto f = newForm();
    QTemporaryDir dir;
    for (const PictureFormat format : {PictureFormat::png, PictureFormat::svg, PictureFormat::pdf})
        QVERIFY(!savePictureFile(*f->Picture1, dir.filePath(QStringLiteral("нет/x.") + pictureSuffix(format)),
                                 format));
    QVERIFY(!saveCurvesCsv(*f->Picture1, dir.filePath(QStringLiteral("нет/x.csv"))));
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(ExportTest)
#include "test_export.moc"
