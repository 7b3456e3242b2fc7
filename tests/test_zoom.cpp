// The zoom of the whole window and the plot surfaces at any size and pixel ratio. Runs twice:
// as it is, and with QT_SCALE_FACTOR=2 (a screen at 200 %).
#include "about/form2.h"
#include "app/axis_labels.h"
#include "app/readout.h"
#include "app/translation.h"
#include "doe/response_window.h"
#include "plot/picture_menu.h"
#include "test_support.h"
#include "ui/trap.h"
#include "ui/zoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <cmath>

namespace {

// Every control of the layout with its geometry and font size as built (zoom 1).
struct Control {
    QPointer<QWidget> widget;
    QRect geometry;
    int fontPixels;
};

QVector<Control> controlsOf(QWidget *container) {
    QVector<Control> out;
    for (QWidget *w : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        out.push_back({w, w->geometry(), w->font().pixelSize()});
        if (qobject_cast<QGroupBox *>(w)) out += controlsOf(w);
    }
    return out;
}

QWidget *root(Form1 &f) {
    return f.centralWidget();
}

// Shows the window with the given client area and lets the zoom follow.
void showWithClient(QWidget &window, QSize client) {
    window.show();
    window.resize(client);
    QTRY_COMPARE(window.size(), client);
    QCoreApplication::processEvents();
}

bool within(const QRect &got, const QRect &want, int slack) {
    return std::abs(got.x() - want.x()) <= slack && std::abs(got.y() - want.y()) <= slack &&
           std::abs(got.width() - want.width()) <= slack && std::abs(got.height() - want.height()) <= slack;
}

QRect times(const QRect &r, double s) {
    return QRect(qRound(r.x() * s), qRound(r.y() * s), qRound(r.width() * s), qRound(r.height() * s));
}

// A pixel of the colour within `reach` of (x, y).
bool colourNear(const QImage &image, QPointF at, QColor colour, int reach) {
    const int cx = qRound(at.x()), cy = qRound(at.y());
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
            if (image.rect().contains(x, y) && image.pixelColor(x, y) == colour) return true;
    return false;
}

// The pixels between consecutive points of the recorded curve: along the longer axis, every pixel
// row (or column) between two neighbours must hold the colour beside the segment (within the pen).
int gapsAlong(const PlotSurface &p, const QVector<PlotRecorder::Point> &points, QColor colour) {
    const QImage &img = p.image();
    const QRectF inside = QRectF(img.rect()).adjusted(2, 2, -2, -2);
    const int reach = p.penWidth();
    int gaps = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = p.toPixel(points[i - 1].at.x(), points[i - 1].at.y());
        const QPointF b = p.toPixel(points[i].at.x(), points[i].at.y());
        if (!inside.contains(a) || !inside.contains(b)) continue;
        const bool steep = std::abs(b.y() - a.y()) >= std::abs(b.x() - a.x());
        const double from = steep ? std::min(a.y(), b.y()) : std::min(a.x(), b.x());
        const double to = steep ? std::max(a.y(), b.y()) : std::max(a.x(), b.x());
        for (int k = int(std::ceil(from)); k <= int(std::floor(to)); ++k) {
            // Where the segment crosses row (column) k, and the pixels beside it.
            const double t = to > from ? (k - (steep ? a.y() : a.x())) /
                                             ((steep ? b.y() : b.x()) - (steep ? a.y() : a.x()))
                                       : 0;
            const double across = steep ? a.x() + t * (b.x() - a.x()) : a.y() + t * (b.y() - a.y());
            bool found = false;
            for (int m = int(std::floor(across)) - reach; m <= int(std::ceil(across)) + reach && !found; ++m)
                found = img.pixelColor(steep ? m : k, steep ? k : m) == colour;
            if (!found) {
                ++gaps;
                break;
            }
        }
    }
    return gaps;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void restoredWindowKeepsItsSize();
    void layoutZoomsWithTheClient_data();
    void layoutZoomsWithTheClient();
    void addedControlsAndMovedOnesZoomToo();
    void drawingSurvivesAResize();
    void steepCurveHasNoGaps_data();
    void steepCurveHasNoGaps();
    void singlePointsStayPoints();
    void coloursComeFromThePalette();
    void replayIntoAPainter();
    void keptOperationsAreBounded();
    void aboutWindowZooms();
    void readingAtZoom2();
    void responseWindowZoomsOnce();
    void russianQtTextsAndTheOkButton();
};

void ZoomTest::initTestCase() {
    QVERIFY(installQtTranslation(*qApp));
}

void ZoomTest::restoredWindowKeepsItsSize() {
    auto f = newForm();
    f->show();
    QCoreApplication::processEvents();
    QCOMPARE(f->size(), QSize(574, 442));
    QCOMPARE(root(*f)->size(), QSize(795, 566)); // the layout and its status line shown cut, at zoom 1
    QCOMPARE(f->zoom->factor(), 1.0);
}

void ZoomTest::layoutZoomsWithTheClient_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<double>("s");
    // 795 x 566 is the layout's own extent (the status line included); s is the fit rounded down
    // to 1/64.
    QTest::newRow("1920x1061: the height binds, 1.8746") << QSize(1920, 1061) << 119 / 64.0;
    QTest::newRow("1920x1080: 1.908") << QSize(1920, 1080) << 122 / 64.0;
    QTest::newRow("1366x749: 1.323") << QSize(1366, 749) << 84 / 64.0;
    QTest::newRow("1024x729: the width binds, 1.288") << QSize(1024, 729) << 82 / 64.0;
    QTest::newRow("1280x1024: the width binds, 1.610") << QSize(1280, 1024) << 103 / 64.0;
    QTest::newRow("1590x1132: exactly 2") << QSize(1590, 1132) << 2.0;
    QTest::newRow("700x500: smaller, zoom 1") << QSize(700, 500) << 1.0;
}

void ZoomTest::layoutZoomsWithTheClient() {
    QFETCH(QSize, client);
    QFETCH(double, s);
    auto f = newForm();
    const QVector<Control> built = controlsOf(root(*f));
    QVERIFY(built.size() > 120); // the frames' option buttons among them
    const int basePixels = root(*f)->font().pixelSize();
    QCOMPARE(basePixels, 11);

    showWithClient(*f, client);
    QCOMPARE(f->zoom->factor(), s);
    QCOMPARE(root(*f)->font().pixelSize(), qRound(basePixels * s));
    for (const Control &c : built) {
        QVERIFY2(within(c.widget->geometry(), times(c.geometry, s), 1), qPrintable(c.widget->objectName()));
        QCOMPARE(c.widget->font().pixelSize(), qRound(c.fontPixels * s));
    }
    // The surfaces: their images in device pixels, the pen about s device-independent pixels and
    // at least 2 device pixels on a projector's 1366 x 768 or 1024 x 768 (s from 1.25).
    const double dpr = f->devicePixelRatioF();
    for (PlotSurface *p : {f->Picture1, f->Picture2}) {
        const QSize device = (QSizeF(p->contentsRect().size()) * dpr).toSize();
        QCOMPARE(p->image().size(), device);
        QCOMPARE(p->penWidth(), std::max(qRound(s * dpr), s >= 1.25 ? 2 : 1));
    }
    // A mouse position maps back onto the user point drawn there.
    const QPointF user(7.5, 4.25);
    const QPointF device = f->Picture1->toPixel(user.x(), user.y()) + QPointF(0.5, 0.5);
    const QPointF widget = device / dpr + QPointF(f->Picture1->contentsRect().topLeft());
    const QPointF back = f->Picture1->fromWidget(widget);
    QVERIFY(std::abs(back.x() - user.x()) < 1e-9 && std::abs(back.y() - user.y()) < 1e-9);
    const QPointF corner = f->Picture1->fromWidget(QPointF(f->Picture1->contentsRect().topLeft()));
    QVERIFY(std::abs(corner.x()) < 0.05 && std::abs(corner.y() - 12) < 0.05);
    // The context menu of a plot in the zoomed font.
    std::unique_ptr<QMenu> menu(newPictureMenu(*f->Picture1));
    QCOMPARE(menu->font().pixelSize(), qRound(basePixels * s));
    QCOMPARE(menu->actions(), f->Picture1->actions());

    // Back to the restored size: every control exactly as built.
    f->resize(574, 442);
    QTRY_COMPARE(f->zoom->factor(), 1.0);
    for (const Control &c : built) {
        QCOMPARE(c.widget->geometry(), c.geometry);
        QCOMPARE(c.widget->font().pixelSize(), c.fontPixels);
    }
    QCOMPARE(f->Picture1->image().size(), (QSizeF(609, 357) * dpr).toSize());
}

// A control added under the layout (a status line below it, the root's minimum grown with it)
// counts into the extent; a control the program moves takes its zoom-1 place through the zoom.
void ZoomTest::addedControlsAndMovedOnesZoomToo() {
    auto f = newForm();
    auto *status = new QLabel(QStringLiteral("строка"), root(*f));
    status->setGeometry(0, 566, 795, 15);
    root(*f)->setMinimumSize(795, 581);
    showWithClient(*f, QSize(1920, 1090));
    QCOMPARE(f->zoom->extent(), QSize(795, 581));
    QCOMPARE(f->zoom->factor(), 1.875); // 1090 / 581 = 1.876
    QVERIFY(within(status->geometry(), times(QRect(0, 566, 795, 15), 1.875), 1));
    f->resize(1920, 1080); // 1.859: the added line alone makes it 1.84375
    QTRY_COMPARE(f->zoom->factor(), 1.84375);

    auto *later = new QLabel(QStringLiteral("позже"), root(*f));
    later->setGeometry(100, 20, 40, 15);
    later->show();
    QTRY_VERIFY(within(later->geometry(), times(QRect(100, 20, 40, 15), 1.84375), 1));

    QLabel *label62 = f->findChild<QLabel *>(QStringLiteral("Label62"));
    f->zoom->setBaseGeometry(label62, QRect(152, 40, 17, 17));
    QVERIFY(within(label62->geometry(), times(QRect(152, 40, 17, 17), 1.84375), 1));
    f->resize(574, 442);
    QTRY_COMPARE(f->zoom->factor(), 1.0);
    QCOMPARE(label62->geometry(), QRect(152, 40, 17, 17));
    QCOMPARE(f->zoom->baseGeometry(label62), QRect(152, 40, 17, 17));
}

// The Planck curve drawn at zoom 1 is at its new place after the window grows, and back again;
// the redraw reports nothing (the commands' operations are reported once).
void ZoomTest::drawingSurvivesAResize() {
    auto f = newForm();
    f->show();
    PlotRecorder rec(f->Picture1);
    QVERIFY(click(*f, "Command1"));
    QVERIFY(rec.points.size() > 1000);
    const QColor blue = rec.points[0].colour;
    QVector<QPointF> samples;
    for (qsizetype i = 0; i < rec.points.size(); i += 500)
        if (QRectF(0.2, 0.2, 19.6, 11.6).contains(rec.points[i].at)) samples.push_back(rec.points[i].at);
    QVERIFY(samples.size() > 5);
    auto allThere = [&] {
        for (const QPointF &at : samples)
            if (!colourNear(f->Picture1->image(), f->Picture1->toPixel(at.x(), at.y()), blue, 1))
                return false;
        return true;
    };
    QVERIFY(allThere());
    const int drawnAtOne = countColour(f->Picture1->image(), blue);
    rec.reset();
    for (QSize client : {QSize(1366, 749), QSize(1920, 1061), QSize(574, 442)}) {
        f->resize(client);
        QTRY_COMPARE(f->size(), client);
        QCoreApplication::processEvents();
        QVERIFY2(allThere(), qPrintable(QStringLiteral("at %1x%2").arg(client.width()).arg(client.height())));
    }
    QCOMPARE(countColour(f->Picture1->image(), blue), drawnAtOne); // the very same picture again
    QCOMPARE(rec.points.size(), 0);
    QCOMPARE(rec.lines.size(), 0);
    QCOMPARE(rec.scales.size(), 0);
}

void ZoomTest::steepCurveHasNoGaps_data() {
    QTest::addColumn<QSize>("client");
    QTest::newRow("zoom 1") << QSize(574, 442);
    QTest::newRow("zoom 2") << QSize(1590, 1096);
}

// The wavelength form at 5700 K rises steeply: consecutive points lie many pixels apart in y.
void ZoomTest::steepCurveHasNoGaps() {
    QFETCH(QSize, client);
    auto f = newForm();
    showWithClient(*f, client);
    f->Option7->setChecked(true);
    QVERIFY(typeInto(*f, "Text44", QStringLiteral("5700")));
    PlotRecorder rec(f->Picture1);
    QVERIFY(click(*f, "Command1"));
    QVERIFY(rec.points.size() > 1000);
    const QColor colour = rec.points[0].colour;
    // The rise is steep indeed: some neighbours are more than a pixel apart.
    double widest = 0;
    for (qsizetype i = 1; i < rec.points.size(); ++i) {
        const QPointF a = f->Picture1->toPixel(rec.points[i - 1].at.x(), rec.points[i - 1].at.y());
        const QPointF b = f->Picture1->toPixel(rec.points[i].at.x(), rec.points[i].at.y());
        if (QRectF(f->Picture1->image().rect()).contains(b))
            widest = std::max(widest, std::abs(b.y() - a.y()));
    }
    QVERIFY2(widest > 2, qPrintable(QString::number(widest)));
    QCOMPARE(gapsAlong(*f->Picture1, rec.points, colour), 0);
}

// Points that are no curve (far apart, or going back) stay single pen-sized points.
void ZoomTest::singlePointsStayPoints() {
    auto f = newForm();
    PlotSurface &p = *f->Picture1;
    const QColor red(250, 0, 0);
    const float xs[] = {2, 6, 4, 4.5f, 5};
    const float ys[] = {2, 8, 3, 9, 3};
    p.plotPoints(xs, ys, 3, red.rgb()); // steps of 4 units and back: no curve
    QCOMPARE(countColour(p.image(), red), 3 * p.penWidth() * p.penWidth());
    p.clear();
    p.plotPoints(xs + 2, ys + 2, 3, red.rgb()); // steps of 0.5 unit: one curve, joined
    QVERIFY(countColour(p.image(), red) > 100);
}

void ZoomTest::coloursComeFromThePalette() {
    auto f = newForm();
    showWithClient(*f, QSize(1366, 749));
    PlotSurface &p = *f->Picture1;
    QCOMPARE(p.image().pixelColor(p.toPixel(1, 0.5).toPoint()), QColor(Qt::white)); // the usual scheme
    const QColor red(250, 0, 0);
    p.drawLine(1, 3, 9, 3, red);
    p.setTextPosition(3, 9);
    p.printText(QStringLiteral("Текст 123"));

    QPalette scheme = f->palette();
    const QColor paper(255, 250, 200), ink(0, 90, 0);
    scheme.setColor(QPalette::HighlightedText, paper);
    scheme.setColor(QPalette::ButtonText, ink);
    f->setPalette(scheme);
    QCoreApplication::processEvents();
    const QImage &img = p.image();
    QCOMPARE(img.pixelColor(p.toPixel(1, 0.5).toPoint()), paper);
    QCOMPARE(img.pixelColor(p.toPixel(5, 3).toPoint()), red); // drawn before, drawn again
    int inked = 0;
    const QPointF corner = p.toPixel(3, 9);
    for (int y = int(corner.y()); y < int(corner.y()) + 30; ++y)
        for (int x = int(corner.x()); x < int(corner.x()) + 120; ++x)
            inked += img.pixelColor(x, y) == ink;
    QVERIFY(inked > 20);
    QCOMPARE(countColour(img, QColor(Qt::black)), 0);
    p.clear();
    QCOMPARE(p.image().pixelColor(5, 5), paper);
}

// The record drawn into another painter (as an export would) shows the same curve.
void ZoomTest::replayIntoAPainter() {
    auto f = newForm();
    PlotRecorder rec(f->Picture1);
    QVERIFY(click(*f, "Command1"));
    PlotSurface &p = *f->Picture1;
    const QColor blue = rec.points[0].colour;
    QImage out(1218, 714, QImage::Format_RGB32); // twice the drawing area
    out.fill(Qt::black);
    {
        QPainter painter(&out);
        p.replay(painter, out.size());
    }
    QCOMPARE(out.pixelColor(3, 3), p.backgroundColour());
    int found = 0, tried = 0;
    for (qsizetype i = 0; i < rec.points.size(); i += 400) {
        const QPointF at = rec.points[i].at;
        if (!QRectF(0.2, 0.2, 19.6, 11.6).contains(at)) continue;
        ++tried;
        const QPointF px((at.x() / 20) * (out.width() - 2) + 1,
                         ((12 - at.y()) / 12) * (out.height() - 2) + 1);
        found += colourNear(out, px, blue, 2);
    }
    QVERIFY(tried > 5);
    QCOMPARE(found, tried);
}

void ZoomTest::keptOperationsAreBounded() {
    auto f = newForm();
    PlotSurface &p = *f->Picture1;
    QVERIFY(typeInto(*f, "Text40", QStringLiteral("10001")));
    QVERIFY(click(*f, "Command1"));
    QVERIFY(p.record().xs.size() <= 10001);
    QVERIFY(p.record().xs.size() * 50 < PlotRecord::kMaxPoints);
    QVERIFY(p.record().base.isNull());

    // Past the bound the picture so far becomes the base; what follows is kept again.
    const QColor red(250, 0, 0);
    p.plotPoint(15, 10, red);
    std::vector<float> xs(PlotRecord::kMaxPoints, 1.0f), ys(PlotRecord::kMaxPoints, 1.0f);
    p.plotPoints(xs.data(), ys.data(), int(xs.size()), qRgb(0, 0, 250));
    QVERIFY(!p.record().base.isNull());
    QVERIFY(p.record().xs.size() <= PlotRecord::kMaxPoints);
    p.drawLine(2, 6, 8, 6, red);
    showWithClient(*f, QSize(1590, 1096));
    QVERIFY(colourNear(p.image(), p.toPixel(15, 10), red, 3)); // scaled from the base
    QCOMPARE(p.image().pixelColor(p.toPixel(5, 6).toPoint()), red);
    p.clear();
    QVERIFY(p.record().base.isNull());
    QCOMPARE(p.record().xs.size(), size_t(0));
}

// At zoom 2 the y-axis numbers still sit beside their grid lines after VScroll1 moved the grid,
// and the readout names the user point under the mouse.
void ZoomTest::readingAtZoom2() {
    auto f = newForm();
    showWithClient(*f, QSize(1590, 1132));
    QCOMPARE(f->zoom->factor(), 2.0);
    QVERIFY(click(*f, "Command1"));
    f->VScroll1->setValue(60);
    QCoreApplication::processEvents();
    const double dpr = f->devicePixelRatioF();
    const QRectF scale = f->Picture1->scale();
    const int areaTop = f->Picture1->geometry().top() + f->Picture1->contentsRect().top();
    int besideLines = 0;
    for (const char *name : kAxisLabelNames) {
        auto *label = f->findChild<QLabel *>(QString::fromLatin1(name));
        bool whole = false;
        const int y = label->text().toInt(&whole);
        QVERIFY2(whole, qPrintable(label->text()));
        if (y > scale.top() || y < scale.bottom()) continue;
        const double lineRow = areaTop + (f->Picture1->toPixel(0, y).y() + 0.5) / dpr;
        const double middle = label->geometry().top() + label->geometry().height() / 2.0;
        QVERIFY2(std::abs(middle - lineRow) <= 2 * 2,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(label->text()).arg(middle).arg(lineRow)));
        QVERIFY(within(label->geometry(), times(f->zoom->baseGeometry(label), 2), 1));
        ++besideLines;
    }
    QVERIFY(besideLines >= 8);

    // The mouse over the point of the device pixel that user point maps onto.
    const QPointF device = f->Picture1->toPixel(3.452, 10.12);
    const QPointF position = QPointF(f->Picture1->contentsRect().topLeft()) +
                             (device + QPointF(0.5, 0.5)) / dpr - QPointF(0.5, 0.5);
    QMouseEvent move(QEvent::MouseMove, position, f->Picture1->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->Picture1, &move);
    const QString expected =
        QStringLiteral("x = %1 см  y = %2 см").arg(readoutNumber(3.452), readoutNumber(10.12));
    QVERIFY2(f->Readout->text().startsWith(expected), qPrintable(f->Readout->text()));
    QVERIFY(root(*f)->rect().contains(f->Readout->geometry()));
    QCOMPARE(f->Readout->font().pixelSize(), 22);
}

// The response-surface window takes the zoom once: from the main window's font, not twice.
void ZoomTest::responseWindowZoomsOnce() {
    auto f = newForm();
    showWithClient(*f, QSize(1590, 1132));
    MessageCatcher catcher;
    QVERIFY(click(*f, "Command2"));
    QVERIFY2(catcher.texts().isEmpty(), qPrintable(catcher.texts().join(u'|')));
    showResponseWindow(*f);
    QWidget *w = f->responseWindow;
    QVERIFY(w);
    const int base = f->font().pixelSize();
    QCOMPARE(w->font().pixelSize(), 2 * base);
    f->resize(574, 442);
    QTRY_COMPARE(f->zoom->factor(), 1.0);
    QCOMPARE(w->font().pixelSize(), base);
    f->resize(1280, 1024);
    QTRY_COMPARE(f->zoom->factor(), 103 / 64.0);
    QCOMPARE(w->font().pixelSize(), qRound(103 / 64.0 * base));
}

void ZoomTest::aboutWindowZooms() {
    auto f = newForm();
    f->show();
    QVERIFY(click(*f, "Command14"));
    auto *about = qobject_cast<Form2 *>(f->form2.data());
    QVERIFY(about);
    const QRect text = about->Text1->geometry(), close = about->Command1->geometry();
    const int pixels = about->Text1->font().pixelSize();
    about->resize(423 * 3, 233 * 3);
    QTRY_COMPARE(about->zoom->factor(), 3.0);
    QVERIFY(within(about->Text1->geometry(), times(text, 3), 1));
    QVERIFY(within(about->Command1->geometry(), times(close, 3), 1));
    QCOMPARE(about->Text1->font().pixelSize(), pixels * 3);
    QCOMPARE(about->Command1->font().pixelSize(), pixels * 3);
    QVERIFY(!about->Text1->isReadOnly());
    about->Text1->moveCursor(QTextCursor::End);
    about->Text1->insertPlainText(QStringLiteral("заметка"));
    QVERIFY(about->Text1->toPlainText().endsWith(QStringLiteral("заметка")));
    about->close();
}

void ZoomTest::russianQtTextsAndTheOkButton() {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    auto f = newForm();
    f->show();
    QString title;
    QStringList captions;
    QTimer::singleShot(0, f.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        box->accept();
    });
    showError(f.get(), kInputError);
    QCOMPARE(title, QStringLiteral("Vornik"));
    QCOMPARE(captions, QStringList{QStringLiteral("OK")});
}

QTEST_MAIN(ZoomTest)
#include "test_zoom.moc"
