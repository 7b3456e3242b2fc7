// A bare plot surface, without a window: the image, the mapping of user coordinates and the grids.
#include "locale_scope.h"
#include "plot/colours.h"
#include "plot/contrast.h"
#include "plot/grids.h"
#include "plot/picture_menu.h"
#include "plot/plot_surface.h"
#include "plot/text_on_plot.h"
#include "plot_recorder.h"

#include <QAction>
#include <QScrollBar>
#include <QtTest>

namespace {

struct Segment {
    double x1, y1, x2, y2;
    QColor colour;
};

// The main grid's lines for offset m, written out from its rules.
QVector<Segment> expectedMainGrid(double m, int kLow, int kHigh) {
    QVector<Segment> out;
    for (int x = 2; x <= 18; x += 2)
        out.push_back({double(x), 12 - m, double(x), 24 - m, kGridGrey});
    for (int k = kLow; k <= kHigh; ++k)
        out.push_back({0, double(k), 20, double(k), kGridGrey});
    out.push_back({0, 0, 20, 0, kAxisBlack});
    return out;
}

void compareLines(const QVector<PlotRecorder::Line> &got, const QVector<Segment> &want) {
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].from, QPointF(want[i].x1, want[i].y1));
        QCOMPARE(got[i].to, QPointF(want[i].x2, want[i].y2));
        QCOMPARE(got[i].colour, want[i].colour);
    }
}

// Surfaces of the sizes of the window's two plots, in the window's compact font, with the grids of
// the start-up offsets.
struct Surfaces {
    PlotSurface main{QStringLiteral("Picture1"), QSize(609, 357)};
    PlotSurface small{QStringLiteral("Picture2"), QSize(133, 181)};
    Surfaces() {
        QFont compact(QStringLiteral("DejaVu Sans"));
        compact.setStretch(QFont::Condensed);
        compact.setPixelSize(11);
        main.setFont(compact);
        small.setFont(compact);
        drawMainGrid(main, 12);
        drawSmallGrid(small, 5);
    }
};

} // namespace

class PlotTest : public QObject {
    Q_OBJECT
  private slots:
    void contrastByTheFormula();
    void readableColours_data();
    void readableColours();
    void plotColoursOnAnyBackground();
    void mainGridAtOffsets_data();
    void mainGridAtOffsets();
    void smallGridAtOffsets();
    void gridDrawsOverThePicture();
    void mappingAndClipping();
    void circlesAreRound();
    void textAndLineAdvance();
    void numbersWrittenOneWay_data();
    void numbersWrittenOneWay();
    void copiesOfTheImageStayAsTaken();
    void pointsInBulkAsOneByOne();
    void textsBetweenOtherOperations();
    void rollBackToAMark();
    void menuAttachedByItsUser();
};

void PlotTest::mainGridAtOffsets_data() {
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("kLow");
    QTest::addColumn<int>("kHigh");
    QTest::newRow("start-up") << 120 << 0 << 12;
    QTest::newRow("12.5 rounds half to even") << 125 << 0 << 12; // -0.5 -> 0, 11.5 -> 12
    QTest::newRow("0 shows 12..24") << 0 << 12 << 24;
    QTest::newRow("24 shows -12..0") << 240 << -12 << 0;
    QTest::newRow("13.5") << 135 << -2 << 10; // -1.5 -> -2, 10.5 -> 10
}

void PlotTest::mainGridAtOffsets() {
    QFETCH(int, scroll);
    QFETCH(int, kLow);
    QFETCH(int, kHigh);
    Surfaces s;
    const Real m = Real(scroll) / Real(10); // as VScroll1 sets mainOffsetY
    PlotRecorder rec(&s.main);
    drawMainGrid(s.main, m);
    QCOMPARE(rec.scales.size(), 1);
    QCOMPARE(rec.scales[0], QRectF(QPointF(0, float(24 - m.value())), QPointF(20, float(12 - m.value()))));
    compareLines(rec.lines, expectedMainGrid(float(m.value()), kLow, kHigh));
    QCOMPARE(rec.clears, 0);
    // The axis is on the picture only where y = 0 is visible.
    const QImage &img = s.main.image();
    const bool axisVisible = countColour(img, kAxisBlack) > 0;
    QCOMPARE(axisVisible, 12 - m.value() <= 0 && 0 <= 24 - m.value());
    if (scroll == 240) // the axis runs along the top edge
        QCOMPARE(img.pixelColor(img.width() / 2 + 3, 0), kAxisBlack);
}

void PlotTest::smallGridAtOffsets() {
    for (int scroll : {0, 50, 100}) {
        Surfaces surfaces;
        PlotRecorder rec(&surfaces.small);
        drawSmallGrid(surfaces.small, Real(scroll) / Real(10));
        const double s = scroll / 10.0;
        QCOMPARE(rec.scales.value(0), QRectF(QPointF(0, 8 - s), QPointF(4, 2 - s)));
        QVector<Segment> want = {{1, 2 - s, 1, 8 - s, kGridGrey},
                                 {3, 2 - s, 3, 8 - s, kGridGrey},
                                 {2, 2 - s, 2, 8 - s, kAxisBlack}};
        for (int k = int(2 - s); k <= int(8 - s); ++k)
            want.push_back({0, double(k), 4, double(k), kGridGrey});
        want.push_back({0, 0, 4, 0, kAxisBlack});
        compareLines(rec.lines, want);
    }
}

void PlotTest::gridDrawsOverThePicture() {
    Surfaces s;
    PlotSurface &p = s.main;
    const QColor red(250, 0, 0);
    p.drawLine(0, 6, 20, 6, red); // lies on the grid line y = 6
    p.drawLine(0, 6.5, 20, 6.5, red);
    drawMainGrid(p, 12);
    const QImage &img = p.image();
    const QPointF on = p.toPixel(7, 6), off = p.toPixel(7, 6.5);
    QCOMPARE(img.pixelColor(on.toPoint()), kGridGrey);
    QCOMPARE(img.pixelColor(off.toPoint()), red);
    // Shifted without clearing: both grids stay.
    drawMainGrid(p, Real(125) / Real(10));
    int greyRows = 0;
    for (int y = 0; y < img.height(); ++y)
        greyRows += img.pixelColor(5, y) == kGridGrey;
    QVERIFY(greyRows > 20);
}

void PlotTest::mappingAndClipping() {
    Surfaces s;
    PlotSurface &p = s.main;
    const QImage &img = p.image();
    p.clear();
    PlotRecorder rec(&p);
    const QColor blue(0, 0, 250);
    p.plotPoint(0, 12, blue); // top-left corner
    p.plotPoint(20, 0, blue); // bottom-right corner
    p.plotPoint(25, 5, blue); // outside: clipped
    p.plotPoint(1e30f, -1e30f, blue);
    QCOMPARE(img.pixelColor(0, 0), blue);
    QCOMPARE(img.pixelColor(img.width() - 1, img.height() - 1), blue);
    QCOMPARE(countColour(img, blue), 2);
    QCOMPARE(rec.points.size(), 4);
    QCOMPARE(rec.points[2].at, QPointF(25, 5));
    // A line from far outside is clipped to the picture, not rasterised out there.
    QElapsedTimer timer;
    timer.start();
    p.drawLine(-1e30f, 6, 1e30f, 6, blue);
    p.drawLine(-3e8f, -2e8f, 4e8f, 3e8f, blue);
    QVERIFY(timer.elapsed() < 100);
    QCOMPARE(img.pixelColor(img.width() / 2, p.toPixel(0, 6).toPoint().y()), blue);
    QCOMPARE(rec.lines.size(), 2);
}

void PlotTest::circlesAreRound() {
    Surfaces s;
    PlotSurface &p = s.main;
    p.clear();
    const QColor red(250, 0, 0);
    p.drawCircle(10, 6, 1, red);
    const QImage &img = p.image();
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == red) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QCOMPARE(right - left, bottom - top); // as many pixels across as down
    QVERIFY(qAbs((right - left) / 2.0 - (img.width() - 1) / 20.0) <= 1.0);
    QCOMPARE(img.pixelColor(p.toPixel(10, 6).toPoint()), QColor(Qt::white)); // an outline only
}

void PlotTest::textAndLineAdvance() {
    Surfaces s;
    PlotSurface &p = s.main;
    p.clear();
    PlotRecorder rec(&p);
    p.setTextPosition(13, 12);
    p.printText(QStringLiteral("-1,41"));
    QCOMPARE(rec.texts.size(), 1);
    QCOMPARE(rec.texts[0].at, QPointF(13, 12));
    QCOMPARE(rec.texts[0].text, QStringLiteral("-1,41"));
    QCOMPARE(p.textPosition().x(), 0.0);
    QVERIFY(p.textPosition().y() < 12 && p.textPosition().y() > 11);
    // The number fits the 0.9-unit columns of the plan table.
    const QFontMetrics fm(p.font());
    QVERIFY(fm.horizontalAdvance(QStringLiteral("-1,41 ")) < 0.9 * (p.image().width() - 1) / 20.0);
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < p.image().width(); ++x)
            ink += p.image().pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(ink > 10);
}

void PlotTest::numbersWrittenOneWay_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("positive") << 2.5 << QStringLiteral(" 2,5 ");
    QTest::newRow("zero") << 0.0 << QStringLiteral(" 0 ");
    QTest::newRow("negative") << -1.41 << QStringLiteral("-1,41 ");
}

// A number gets one blank before it unless it is negative and one after; a text is written as given;
// both at the user position, narrowed to float.
void PlotTest::numbersWrittenOneWay() {
    QFETCH(double, number);
    QFETCH(QString, text);
    LocaleScope comma(commaLocale());
    Surfaces s;
    PlotRecorder rec(&s.main);
    writeNumber(s.main, Real(7), Real(11.5), Real(number));
    writeText(s.main, Real(0.9), Real(-0.5), QStringLiteral("k1"));
    QCOMPARE(rec.texts.size(), 2);
    QCOMPARE(rec.texts[0].at, QPointF(7, 11.5));
    QCOMPARE(rec.texts[0].text, text);
    QCOMPARE(rec.texts[1].at, QPointF(double(0.9f), -0.5));
    QCOMPARE(rec.texts[1].text, QStringLiteral("k1"));
}

// A copy of the picture (saved, put on the clipboard) keeps what it showed when it was taken.
void PlotTest::copiesOfTheImageStayAsTaken() {
    Surfaces s;
    PlotSurface &p = s.main;
    const QColor red(250, 0, 0);
    const QImage before = p.image();
    p.plotPoint(5, 5, red);
    p.drawLine(1, 1, 9, 9, red);
    p.drawCircle(4, 8, 0.5, red);
    const QImage after = p.image();
    QCOMPARE(countColour(before, red), 0);
    const int drawn = countColour(after, red);
    QVERIFY(drawn > 10);
    p.clear();
    p.plotPoint(6, 6, red);
    QCOMPARE(countColour(after, red), drawn);
    QCOMPARE(countColour(p.image(), red), 1);
}

// plotPoints draws and reports exactly what plotPoint does point by point.
void PlotTest::pointsInBulkAsOneByOne() {
    Surfaces one, bulk;
    const float xs[] = {0, 20, 3.3f, -1, 25, 10, 1e30f, 19, 7};
    const float ys[] = {12, 0, 4.4f, 5, 5, 13, 2, 0.5f, -0.2f};
    const int n = int(std::size(xs));
    PlotRecorder a(&one.main), b(&bulk.main);
    for (int j = 0; j < n; ++j)
        one.main.plotPoint(xs[j], ys[j], qRgb(0, 160, 0));
    bulk.main.plotPoints(xs, ys, n, qRgb(0, 160, 0));
    QCOMPARE(bulk.main.image(), one.main.image());
    QCOMPARE(b.points.size(), n);
    for (int j = 0; j < n; ++j) {
        QCOMPARE(b.points[j].at, a.points[j].at);
        QCOMPARE(b.points[j].colour, QColor(0, 160, 0));
    }
    QCOMPARE(countColour(bulk.main.image(), QColor(0, 160, 0)), 4);
}

namespace {
QStringList gPainterMessages;
void keepPainterMessages(QtMsgType, const QMessageLogContext &, const QString &message) {
    if (message.contains(QStringLiteral("paint"), Qt::CaseInsensitive)) gPainterMessages << message;
}

// Texts between every other way of touching the image: its pixels, a fill, a painter of its own
// (a circle far larger than the image), the bounds of the record, a copy handed out, a new font,
// palette or size. The huge circle comes before the picture becomes the base of the record, so
// the redraws that follow keep it as it was drawn live. `handOut` takes a copy of the image after each step,
// so each text has been drawn by a painter of its own.
void drawMixed(PlotSurface &p, bool handOut) {
    const QColor red(250, 0, 0), blue(0, 0, 250);
    auto then = [&](auto draw) {
        draw();
        if (handOut) (void)p.image();
    };
    auto text = [&](float x, float y, const char *t) {
        then([&] {
            p.setTextPosition(x, y);
            p.printText(QString::fromLatin1(t));
        });
    };
    text(1, 11, "1,2345");
    text(1, 10.5f, "-0,5"); // two texts in a row share the painter
    then([&] { p.drawLine(0, 11.5f, 8, 10, red); });
    text(1, 10, "6,789");
    then([&] { p.plotPoint(2, 10.2f, blue); });
    then([&] { p.clear(); });
    then([&] { drawMainGrid(p, 12); });
    text(4, 9, "Bx");
    then([&] { p.drawCircle(-390, 6, 400, red); }); // the painter's own circle, through (10, 6)
    text(4, 8.5f, "Cx");
    then([&] { p.drawCircle(12, 6, 1, blue); });
    text(6, 8, "Dx");
    then([&] { // past the bound of the kept points: the picture so far becomes the base
        std::vector<float> xs(PlotRecord::kMaxPoints), ys(PlotRecord::kMaxPoints);
        for (size_t j = 0; j < xs.size(); ++j)
            xs[j] = 20.0f * float(j) / float(xs.size()), ys[j] = 3 + float(j % 7) * 0.01f;
        p.plotPoints(xs.data(), ys.data(), int(xs.size()), qRgb(0, 160, 0));
    });
    text(6, 7, "Ex");
    then([&] { p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); });
    text(8, 6, "Fx");
    then([&] {
        QPalette darker = p.palette();
        darker.setColor(QPalette::ButtonText, QColor(40, 40, 90));
        p.setPalette(darker);
    });
    text(8, 5, "Gx");
    then([&] { p.resize(p.size() + QSize(40, 30)); });
    text(9, 4, "Hx");
    text(3, 11, "Ix");
}
} // namespace

// Texts in a row share one painter; it is ended before the image is touched any other way, so
// the picture is the one of a painter a text, and Qt complains of no second painter.
void PlotTest::textsBetweenOtherOperations() {
    gPainterMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepPainterMessages);
    QImage shared, own, sharedShown, ownShown;
    {
        Surfaces a, b, c, d; // c and d on the screen: repaints, and a resize rebuilds them
        for (PlotSurface *shown : {&c.main, &d.main}) {
            shown->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
        }
        drawMixed(a.main, false);
        drawMixed(b.main, true);
        drawMixed(c.main, false);
        drawMixed(d.main, true);
        for (PlotSurface *shown : {&c.main, &d.main}) {
            shown->repaint();
            shown->setTextPosition(2, 2);
            shown->printText(QStringLiteral("Kx"));
            shown->repaint();
            shown->printText(QStringLiteral("Lx"));
        }
        shared = a.main.image(), own = b.main.image();
        sharedShown = c.main.image(), ownShown = d.main.image();
        for (PlotSurface *surface : {&a.main, &c.main}) // each goes with its painter open
            surface->printText(QStringLiteral("Mx"));
    }
    qInstallMessageHandler(previous);
    QCOMPARE(gPainterMessages, QStringList());
    QCOMPARE(shared, own);
    QCOMPARE(sharedShown, ownShown);
    QVERIFY(sharedShown.size() != shared.size()); // rebuilt at its new size
    for (const QImage &image : {shared, sharedShown})
        QVERIFY(countColour(image, QColor(250, 0, 0)) > 100); // the huge circle was drawn
}

// Back to a mark: what was drawn since goes from the image, the record and the legend, silently;
// after a clear the mark no longer holds.
void PlotTest::rollBackToAMark() {
    Surfaces s;
    PlotSurface &p = s.main;
    const float xs[] = {1, 2, 3}, ys[] = {1, 2, 1};
    p.plotPoints(xs, ys, 3, qRgb(0, 0, 250));
    p.addLegendEntry(QStringLiteral("kept"), QColor(0, 0, 250));
    const QImage before = p.image().copy();
    const PlotSurface::RecordMark mark = p.recordMark();
    const size_t ops = p.record().ops.size();
    p.setTextPosition(5, 5);
    p.printText(QStringLiteral("gone"));
    p.drawLine(0, 0, 20, 12, QColor(250, 0, 0));
    const float more[] = {4, 5, 6};
    p.plotPoints(more, ys, 3, qRgb(0, 180, 0));
    p.addLegendEntry(QStringLiteral("gone"), QColor(0, 180, 0));
    PlotRecorder recorder(&p);
    QVERIFY(p.rollBackTo(mark));
    QCOMPARE(recorder.points.size() + recorder.lines.size() + recorder.texts.size() + recorder.clears, 0);
    QCOMPARE(p.image(), before);
    QCOMPARE(p.record().ops.size(), ops);
    QCOMPARE(p.record().xs.size(), size_t(3));
    QVERIFY(p.record().texts.isEmpty());
    QCOMPARE(p.legendEntries(), QStringList{QStringLiteral("kept")});
    QCOMPARE(p.recordMark(), mark);
    p.clear();
    QVERIFY(!p.rollBackTo(mark));
}

// WCAG 2's figures: black on white 21:1, #767676 the lightest grey that reads 4.5:1 on white.
void PlotTest::contrastByTheFormula() {
    QCOMPARE(relativeLuminance(qRgb(255, 255, 255)), 1.0);
    QCOMPARE(relativeLuminance(qRgb(0, 0, 0)), 0.0);
    QVERIFY(std::abs(relativeLuminance(qRgb(255, 0, 0)) - 0.2126) < 1e-12);
    QVERIFY(std::abs(contrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)) - 21) < 1e-12);
    QCOMPARE(contrastRatio(qRgb(10, 20, 30), qRgb(10, 20, 30)), 1.0);
    QCOMPARE(contrastRatio(qRgb(0, 0, 255), qRgb(255, 255, 0)),
             contrastRatio(qRgb(255, 255, 0), qRgb(0, 0, 255)));
    QVERIFY(contrastRatio(qRgb(0x76, 0x76, 0x76), qRgb(255, 255, 255)) >= 4.5);
    QVERIFY(contrastRatio(qRgb(0x77, 0x77, 0x77), qRgb(255, 255, 255)) < 4.5);
}

void PlotTest::readableColours_data() {
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("kept");
    QTest::newRow("black on white: kept") << qRgb(0, 0, 0) << qRgb(255, 255, 255) << 4.5 << true;
    QTest::newRow("white on white: grey") << qRgb(255, 255, 255) << qRgb(255, 255, 255) << 4.5 << false;
    QTest::newRow("white on a dark window: kept") << qRgb(255, 255, 255) << qRgb(53, 53, 53) << 4.5 << true;
    QTest::newRow("black on black: lighter") << qRgb(1, 0, 0) << qRgb(0, 0, 0) << 3.0 << false;
    QTest::newRow("red on black: kept") << qRgb(250, 0, 0) << qRgb(0, 0, 0) << 4.5 << true;
    QTest::newRow("red on black, 7:1") << qRgb(250, 0, 0) << qRgb(0, 0, 0) << 7.0 << false;
    QTest::newRow("blue on navy") << qRgb(0, 0, 255) << qRgb(0, 0, 128) << 3.0 << false;
    QTest::newRow("grey grid on a light grey") << qRgb(200, 200, 200) << qRgb(170, 170, 170) << 1.67 << false;
    QTest::newRow("yellow on white: darker") << qRgb(255, 255, 0) << qRgb(255, 255, 255) << 3.0 << false;
    QTest::newRow("no colour reaches 21 on grey") << qRgb(0, 128, 0) << qRgb(128, 128, 128) << 21.0 << false;
}

// The colour nearest in lightness that reads: the same hue, the contrast asked for (or the most
// there is), and not a step further than needed.
void PlotTest::readableColours() {
    QFETCH(QRgb, colour);
    QFETCH(QRgb, background);
    QFETCH(double, ratio);
    QFETCH(bool, kept);
    const QRgb got = withContrast(colour, background, ratio);
    QCOMPARE(got == colour, kept);
    const double best =
        std::max(contrastRatio(qRgb(0, 0, 0), background), contrastRatio(qRgb(255, 255, 255), background));
    QVERIFY(contrastRatio(got, background) >= std::min(ratio, best));
    if (kept || ratio > best) return;
    const QColor was(colour), now(got);
    if (was.hslSaturation() > 0) QVERIFY(std::abs(was.hslHue() - now.hslHue()) <= 2);
    // A step of the lightness back toward the colour reads no more.
    const int back = now.lightness() + (now.lightness() < was.lightness() ? 3 : -3);
    const QRgb nearer = QColor::fromHsl(was.hslHue(), was.hslSaturation(), back).rgb();
    QVERIFY(contrastRatio(nearer, background) < ratio);
}

void PlotTest::plotColoursOnAnyBackground() {
    const QRgb drawn[] = {kAxisBlack.rgb(), kGridGrey.rgb(), qRgb(250, 0, 0), qRgb(0, 0, 255),
                          qRgb(0, 160, 0)};
    PlotPalette colours;
    colours.setBackground(qRgb(255, 255, 255)); // the standard scheme: every colour as drawn
    for (QRgb c : drawn)
        QCOMPARE(colours.shown(c), c);
    for (QRgb background : {qRgb(0, 0, 0), qRgb(53, 53, 53), qRgb(0, 0, 128), qRgb(255, 255, 0)}) {
        colours.setBackground(background);
        for (QRgb c : drawn) {
            const double onWhite = contrastRatio(c, qRgb(255, 255, 255));
            QVERIFY2(contrastRatio(colours.shown(c), background) >= std::min(onWhite, kGraphicContrast),
                     qPrintable(QColor(c).name() + QStringLiteral(" on ") + QColor(background).name()));
        }
    }
    // A plot on black: the black axes turn a grey that reads, the texts white.
    PlotSurface p(QStringLiteral("p"), QSize(80, 60));
    QPalette scheme = p.palette();
    scheme.setColor(QPalette::HighlightedText, Qt::black);
    scheme.setColor(QPalette::ButtonText, Qt::black);
    p.setPalette(scheme);
    p.setScale(0, 0, 10, 10);
    p.drawLine(0, 5, 10, 5, kAxisBlack);
    const QRgb axis = p.image().pixel(p.toPixel(5, 5).toPoint());
    QCOMPARE(axis, p.shownColour(kAxisBlack.rgb()));
    QVERIFY(contrastRatio(axis, qRgb(0, 0, 0)) >= kGraphicContrast);
    QVERIFY(contrastRatio(p.textColour().rgb(), qRgb(0, 0, 0)) >= kTextContrast);
    // The legend's line shows the curve's colour as the picture shows it.
    p.addLegendEntry(QStringLiteral("ось"), kAxisBlack);
    QImage over(400, 300, QImage::Format_RGB32);
    over.fill(Qt::black);
    QPainter painter(&over);
    p.paintLegendOver(painter, QSizeF(over.size()));
    painter.end();
    int shown = 0;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x)
            shown += over.pixel(x, y) == axis;
    QVERIFY(shown > 10);
}

// A surface alone has no menu and no keys of one; the layer that places it attaches them.
void PlotTest::menuAttachedByItsUser() {
    PlotSurface p(QStringLiteral("p"), QSize(80, 60));
    QVERIFY(p.actions().isEmpty());
    QCOMPARE(p.contextMenuPolicy(), Qt::DefaultContextMenu);
    addPictureMenu(p);
    QCOMPARE(p.contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList names;
    for (const QAction *a : p.actions())
        names << a->objectName();
    QCOMPARE(names, (QStringList{QStringLiteral("savePicture"), QStringLiteral("printPicture"),
                                 QStringLiteral("copyPicture")}));
}

QTEST_MAIN(PlotTest)
#include "test_plot.moc"
