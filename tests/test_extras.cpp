// The pictures' context menu (save and copy), the program's icon and the example data files.
#include "app/program_icon.h"
#include "plot/figure.h"
#include "plot/picture_menu.h"
#include "test_support.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
// Checks what a user takes out of the two plots, and that the shipped example files hold the
// numbers they claim. The picture tests build a fresh form, pick a plot by row name, draw a known
// sample where pixels matter, and compare the copied or saved figure with the plot's own image.
// The example tests read a data file as a flat list of items and recompute its values from the
// formula, so an error in the program's own calculation cannot hide one in the file. No state is
// kept between tests except the system clipboard, which is cleared before use.
PlotSurface *surface(Form1 &f, const QByteArray &name) {
    return name == "Picture1" ? f.Picture1 : f.Picture2;
}

// Something beyond the grid, so that a blank or stale picture cannot pass.
void drawSample(PlotSurface &s) {
    // The shapes are placed from the current scale, so they fit either plot. The red diagonal must
    // begin at the top left corner: the clipboard test probes that very pixel.
    const QRectF r = s.scale();
    s.drawLine(float(r.left()), float(r.top()), float(r.right()), float(r.bottom()), QColor(250, 0, 0));
    s.drawCircle(float(r.center().x()), float(r.center().y()), float(r.width() / 8), QColor(0, 0, 250));
    s.setTextPosition(float(r.left()), float(r.top()));
    s.printText(QStringLiteral("Vornik 5700 K"));
}

// Runs of blanks and line ends collapse to one space, so the line layout does not matter. A file
// that cannot be opened gives an empty list, which the callers' size checks catch before they
// index into it.
QList<QByteArray> items(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().simplified().split(' ');
}

// Rounded on purpose of agreement with the files: c = 2.998e8 would shift the density by about
// 0.14 %, more than the 0.05 % allowed below.
constexpr double kH = 6.6262e-34, kKB = 1.3807e-23, kC = 3e8, kPi = 3.141592654, kSigma = 5.67e-8;
} // namespace

class ExtrasTest : public QObject {
    Q_OBJECT
  private slots:
    void menuOnBothPictures_data();
    void menuOnBothPictures();
    void copyPutsTheImageOnTheClipboard_data();
    void copyPutsTheImageOnTheClipboard();
    void saveWritesAPngEqualToTheImage_data();
    void saveWritesAPngEqualToTheImage();
    void saveToAFolderThatDoesNotExistFails();
    void defaultNameFromSurfaceAndTime();
    void windowIconIsTheProgramIcon();
    void graphExampleIsPlanckFor5700K();
    void planExampleHoldsTheCriterionOf24Runs();
};

void ExtrasTest::menuOnBothPictures_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Picture1") << QByteArray("Picture1");
    QTest::newRow("Picture2") << QByteArray("Picture2");
}

void ExtrasTest::menuOnBothPictures() {
    QFETCH(QByteArray, name);
    auto f = newForm();
    PlotSurface *s = surface(*f, name);
    QCOMPARE(s->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList texts;
    for (QAction *a : s->actions())
        texts << a->text();
    // The whole list is compared, so order and count matter too. An empty string stands for an
    // action without text, as a separator is.
    QStringList expected{QStringLiteral("Сохранить рисунок…"), QStringLiteral("Печать рисунка…"),
                         QStringLiteral("Копировать рисунок")};
    // The main plot's curves have a legend and data.
    if (name == "Picture1")
        expected << QString() << QStringLiteral("Сохранить данные…") << QStringLiteral("Легенда") << QString()
                 << QStringLiteral("Оставить кривую") << QStringLiteral("Видимый диапазон")
                 << QStringLiteral("Цвет тела");
    if (name == "Picture2") // the criterion plot also opens the response-surface analysis
        expected << QString() << QStringLiteral("Анализ поверхности отклика…");
    // Both open and save lessons.
    expected << QString() << QStringLiteral("Открыть урок…") << QStringLiteral("Сохранить урок…")
             << QStringLiteral("Недавние уроки");
    QCOMPARE(texts, expected);
    // The picture is the whole drawing area, inside the border.
    QCOMPARE(s->image().size(), s->contentsRect().size());
}

void ExtrasTest::copyPutsTheImageOnTheClipboard_data() {
    // The same two rows serve here, so the test runs once for each plot.
    menuOnBothPictures_data();
}

void ExtrasTest::copyPutsTheImageOnTheClipboard() {
    QFETCH(QByteArray, name);
    auto f = newForm();
    PlotSurface *s = surface(*f, name);
    drawSample(*s);
    // Otherwise an image left by the previous row could pass for this one.
    QGuiApplication::clipboard()->clear();
    QAction *copy = menuAction(*s, QStringLiteral("Копировать рисунок"));
    QVERIFY(copy);
    copy->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    // The main plot's figure holds its axes around the picture.
    const QRect plot = figureLayout(*s, figureAxes(*s), figureFont(*s)).plot.toRect();
    // The figure may be larger than the picture, so its size is checked first and the plot
    // rectangle is then cut out for the pixel comparison.
    QCOMPARE(copied.size(), figureSize(*s).toSize());
    QCOMPARE(rgb32(copied).copy(plot), rgb32(s->image()));
    QCOMPARE(copied.pixelColor(plot.topLeft()), QColor(250, 0, 0)); // the sample line starts in the corner
}

void ExtrasTest::saveWritesAPngEqualToTheImage_data() {
    menuOnBothPictures_data();
}

void ExtrasTest::saveWritesAPngEqualToTheImage() {
    QFETCH(QByteArray, name);
    auto f = newForm();
    PlotSurface *s = surface(*f, name);
    drawSample(*s);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The Cyrillic name also checks that a non-ASCII path reaches the disk intact.
    const QString path = dir.filePath(QStringLiteral("рисунок.png"));
    QVERIFY(savePicture(*s, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The PNG signature, read from the raw bytes, proves the format independently of the file's
    // extension.
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();
    QImage loaded;
    QVERIFY(loaded.load(path, "PNG"));
    const QRect plot = figureLayout(*s, figureAxes(*s), figureFont(*s)).plot.toRect();
    QCOMPARE(loaded.size(), figureSize(*s).toSize());
    QCOMPARE(rgb32(loaded).copy(plot), rgb32(s->image()));
    // Saving again later saves what is shown then.
    s->clear();
    // The path already exists now, so this save must also replace the earlier file.
    QVERIFY(savePicture(*s, path));
    QVERIFY(loaded.load(path, "PNG"));
    QCOMPARE(rgb32(loaded).copy(plot), rgb32(s->image()));
}

void ExtrasTest::saveToAFolderThatDoesNotExistFails() {
    auto f = newForm();
    QTemporaryDir dir;
    // The temporary folder exists but the subfolders do not; the failure has to come back as
    // false.
    QVERIFY(!savePicture(*f->Picture1, dir.filePath(QStringLiteral("no/such/folder/x.png"))));
}

void ExtrasTest::defaultNameFromSurfaceAndTime() {
    // One-digit day, hour, minute and second show that each is padded to two digits.
    const QDateTime when(QDate(2026, 12, 2), QTime(4, 5, 9));
    QCOMPARE(defaultPictureName(QStringLiteral("Picture1"), when),
             QStringLiteral("Picture1_2026-12-02_04-05-09.png"));
    QCOMPARE(defaultPictureName(QStringLiteral("Picture2"), when),
             QStringLiteral("Picture2_2026-12-02_04-05-09.png"));
}

void ExtrasTest::windowIconIsTheProgramIcon() {
    const QString png = QFINDTESTDATA("../resources/vornik5.png");
    QVERIFY(!png.isEmpty());
    const QImage reference(png);
    QVERIFY(!reference.isNull());
    QVERIFY(!programIcon().isNull());
    auto f = newForm();
    QVERIFY(!f->windowIcon().isNull());
    const QSize size = reference.size();
    // Premultiplied, so that fully transparent pixels compare equal whatever colour they carry.
    const auto pixels = [](const QImage &image) {
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCOMPARE(pixels(f->windowIcon().pixmap(size).toImage()), pixels(reference));
}

// Planck's law, written here on its own: 2*pi*h*v^3/c^2 / (exp(h*v/(kB*T)) - 1).
void ExtrasTest::graphExampleIsPlanckFor5700K() {
    const QList<QByteArray> it = items(QFINDTESTDATA("../examples/Vornik_graf1.dat"));
    // Three header items, then 40 triples of number, x and y. Point p starts at item 3p: p = 1
    // takes items 3 to 5, p = 40 takes 120 to 122, the last.
    QCOMPARE(it.size(), 3 + 3 * 40);
    QCOMPARE(it.mid(0, 3), (QList<QByteArray>{"5700", "40", "1"}));
    double sum = 0, vPeak = 0, yPeak = 0;
    for (int p = 1; p <= 40; ++p) {
        const QByteArray &number = it[3 * p], &x = it[3 * p + 1], &y = it[3 * p + 2];
        QCOMPARE(number.toInt(), p);
        // No decimal point, no comma: whole numbers or exponents only.
        QVERIFY2(!x.contains('.') && !y.contains('.') && !x.contains(',') && !y.contains(','), y.constData());
        bool ok = false;
        const double v = x.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(v, p * 5e13);
        const double density = y.toDouble(&ok);
        QVERIFY(ok);
        const double planck = 2 * kPi * kH * v * v * v / (kC * kC) / std::expm1(kH * v / (kKB * 5700));
        QVERIFY2(std::abs(density - planck) <= 5e-4 * planck, y.constData()); // four digits
        // A rectangle sum, with the frequency step of 5e13 Hz as the width.
        sum += density * 5e13;
        if (density > yPeak) {
            yPeak = density;
            vPeak = v;
        }
    }
    // Wien: the maximum at 2.821*kB*T/h = 3.35E14 Hz; the sum is close to sigma*T^4.
    QCOMPARE(vPeak, 35e13);
    // About 5.99e7. The 0.5 % margin leaves room for the coarse step and the rounded constants.
    const double sigmaT4 = kSigma * std::pow(5700.0, 4);
    QVERIFY(std::abs(sum - sigmaT4) < 0.005 * sigmaT4);
}

// The percent error of the Planck-like integral against sigma*k4^4, at the Box D-optimal plan's
// points around the start-up zero levels (+-10 %), with -1 in the denominator.
void ExtrasTest::planExampleHoldsTheCriterionOf24Runs() {
    const QList<QByteArray> it = items(QFINDTESTDATA("../examples/Vornik_plan1.dat"));
    // 24 pairs: run u has its number at item 2u - 2 and its response at 2u - 1.
    QCOMPARE(it.size(), 48);
    const double zero[4] = {4.626e-50, 3, 4.8e-11, 5700};
    for (int u = 1; u <= 24; ++u) {
        int codes[4] = {0, 0, 0, 0};
        // Runs 1 to 16 are all the sign combinations of four factors, read from the bits of u - 1
        // with the first factor in the highest bit; a set bit means -1. Run 6 gives 0101, so the
        // codes are 1, -1, 1, -1.
        if (u <= 16) {
            for (int i = 0; i < 4; ++i)
                codes[i] = ((u - 1) >> (3 - i)) & 1 ? -1 : 1;
        } else {
            // Runs 17 to 24 move one factor at a time, plus before minus, with the others at zero.
            // Run 20 gives factor index 1 and code -1, so k[1] = 2.7.
            codes[(u - 17) / 2] = (u - 17) % 2 ? -1 : 1;
        }
        double k[4];
        for (int i = 0; i < 4; ++i)
            k[i] = zero[i] + codes[i] * zero[i] / 10;
        const double vMax = 20 * 100e12;
        double e = 0;
        // Starts at 1 because at v = 0 the denominator would be zero. Each step is 4e11 Hz wide
        // and takes the value at its right end.
        for (int p = 1; p <= 5000; ++p) {
            const double v = p * vMax / 5000;
            // The base must stay 2.718. With the exact e the integral of run 17 would change by
            // about 0.04 %, moving its criterion of about 10 by nearly 0.05, while the tolerance
            // there is about 0.005.
            e += vMax / 5000 * std::pow(v, k[1]) * k[0] / (std::pow(2.718, k[2] * v / k[3]) - 1);
        }
        // Uses the run's own k[3], not the zero level, so the reference value moves with the plan
        // as well.
        const double sigmaT4 = kSigma * std::pow(k[3], 4);
        const double criterion = std::abs(e - sigmaT4) * 100 / sigmaT4;
        QCOMPARE(it[2 * u - 2].toInt(), u);
        QVERIFY(!it[2 * u - 1].contains('.'));
        bool ok = false;
        const double response = it[2 * u - 1].toDouble(&ok);
        QVERIFY(ok);
        QVERIFY2(std::abs(response - criterion) <= 5e-4 * criterion, it[2 * u - 1].constData());
    }
}

QTEST_MAIN(ExtrasTest)
#include "test_extras.moc"
