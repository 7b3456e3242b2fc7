// What opens over the layout zooms with it, and the plots read in any colour scheme: tooltips,
// message boxes, the file dialog, the plots' menus and the About window at the layout's zoom; the
// plan table readable under a dark palette, the standard pictures unchanged.
#include "about/form2.h"
#include "plot/colours.h"
#include "plot/contrast.h"
#include "plot/picture_menu.h"
#include "test_support.h"
#include "ui/trap.h"
#include "ui/zoom.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

void showWithClient(QWidget &window, QSize client) {
    window.show();
    window.resize(client);
    QTRY_COMPARE(window.size(), client);
    QCoreApplication::processEvents();
}

int pixelsOf(const QFont &font) {
    return QFontInfo(font).pixelSize();
}

// What opens over the window, measured at its present zoom.
struct Opened {
    int tooltipFont = 0;
    int boxFont = 0;
    QSize boxButton;
    int boxIcon = 0;
    int dialogFont = 0;
    int menuFont = 0;
    int indicator = 0;
    QSize about;
    int aboutFont = 0;
};

// Runs `inspect` on the modal window that `open` shows, then closes it.
void whileModal(const std::function<void()> &open, const std::function<void(QWidget &)> &inspect) {
    bool seen = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen = true;
        inspect(*modal);
        modal->close();
    });
    open();
    QVERIFY(seen);
}

Opened measure(Form1 &f) {
    Opened o;
    QToolTip::showText(f.Text44->mapToGlobal(QPoint(2, 2)), f.Text44->toolTip(), f.Text44);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) o.tooltipFont = pixelsOf(w->font());
    QToolTip::hideText();
    whileModal([&] { showError(&f, kInputError); },
               [&](QWidget &w) {
                   auto &box = static_cast<QMessageBox &>(w);
                   o.boxFont = pixelsOf(box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->font());
                   o.boxButton = box.button(QMessageBox::Ok)->size();
               });
    o.boxIcon = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    QFileDialog dialog(&f);
    configureSavePictureDialog(dialog, QDir::temp().filePath(QStringLiteral("a.png")));
    whileModal([&] { dialog.exec(); }, [&](QWidget &w) { o.dialogFont = pixelsOf(w.font()); });
    std::unique_ptr<QMenu> menu(newPictureMenu(*f.Picture1));
    o.menuFont = pixelsOf(menu->font());
    o.indicator = f.Option5->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, f.Option5);
    if (click(f, "Command14")) {
        auto *about = qobject_cast<Form2 *>(f.form2.data());
        o.about = about->size();
        o.aboutFont = pixelsOf(about->Text1->font());
        about->close();
    }
    return o;
}

bool timesS(int atS, int atOne, double s) {
    return std::abs(atS - atOne * s) <= 1;
}

// The pixels of each text on the plot: those unlike the background in the texts' places, less
// the grid's and lines' own colours.
struct TextPixels {
    int count = 0;      // unlike the background
    int ink = 0;        // in the texts' own colour
    int unreadable = 0; // darker or lighter than the ink would be, yet under 4.5:1
};

TextPixels textPixels(const PlotSurface &p, const QList<QRgb> &graphics) {
    const QImage img = p.image().convertToFormat(QImage::Format_RGB32);
    const QRgb background = p.backgroundColour().rgb(), ink = p.textColour().rgb();
    TextPixels t;
    for (const QRectF &r : p.textRects(QSizeF(img.size())))
        for (int y = int(r.top()); y < int(r.bottom()); ++y)
            for (int x = int(r.left()); x < int(r.right()); ++x) {
                const QRgb c = img.pixel(x, y) | 0xff000000;
                if (!img.rect().contains(x, y) || c == background || graphics.contains(c)) continue;
                ++t.count;
                t.ink += c == ink;
                // An antialiased edge lies between the ink and the background.
                const double edge = relativeLuminance(c),
                             lo = std::min(relativeLuminance(ink), relativeLuminance(background)),
                             hi = std::max(relativeLuminance(ink), relativeLuminance(background));
                if ((edge < lo - 1e-9 || edge > hi + 1e-9) && contrastRatio(c, background) < kTextContrast)
                    ++t.unreadable;
            }
    return t;
}

// A dark scheme as a dark desktop theme sets it: the plots' background and text colours both white.
QPalette darkScheme() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

} // namespace

class InterfaceZoomTest : public QObject {
    Q_OBJECT
  private slots:
    void whatOpensZoomsWithTheLayout();
    void planTableReadsUnderADarkScheme();
};

void InterfaceZoomTest::whatOpensZoomsWithTheLayout() {
    auto f = newForm();
    showWithClient(*f, QSize(700, 500));
    QCOMPARE(f->zoom->factor(), 1.0);
    const Opened one = measure(*f);
    showWithClient(*f, QSize(1920, 1061));
    const double s = f->zoom->factor();
    QCOMPARE(s, 119 / 64.0);
    const Opened zoomed = measure(*f);
    QVERIFY(one.tooltipFont > 0 && one.boxFont > 0 && one.dialogFont > 0 && one.menuFont > 0);
    QVERIFY(!one.boxButton.isEmpty() && !one.about.isEmpty() && one.indicator > 0);
    QVERIFY2(timesS(zoomed.tooltipFont, one.tooltipFont, s), qPrintable(QString::number(zoomed.tooltipFont)));
    QVERIFY2(timesS(zoomed.boxFont, one.boxFont, s), qPrintable(QString::number(zoomed.boxFont)));
    QVERIFY2(timesS(zoomed.boxButton.width(), one.boxButton.width(), s),
             qPrintable(QString::number(zoomed.boxButton.width())));
    QVERIFY2(timesS(zoomed.boxButton.height(), one.boxButton.height(), s),
             qPrintable(QString::number(zoomed.boxButton.height())));
    QVERIFY(timesS(zoomed.boxIcon, one.boxIcon, s));
    QVERIFY2(timesS(zoomed.dialogFont, one.dialogFont, s), qPrintable(QString::number(zoomed.dialogFont)));
    QVERIFY(timesS(zoomed.menuFont, one.menuFont, s));
    QVERIFY(timesS(zoomed.indicator, one.indicator, s));
    QVERIFY2(timesS(zoomed.about.width(), one.about.width(), s) &&
                 timesS(zoomed.about.height(), one.about.height(), s),
             qPrintable(QStringLiteral("%1x%2").arg(zoomed.about.width()).arg(zoomed.about.height())));
    QVERIFY(timesS(zoomed.aboutFont, one.aboutFont, s));
    // The layout's own controls are zoomed once: the application font does not reach them.
    QCOMPARE(f->Text44->font().pixelSize(), qRound(11 * s));

    // The About window opens over the layout, not in its corner (as far as the screen has room).
    QVERIFY(click(*f, "Command14"));
    QTRY_VERIFY(f->form2 && f->form2->isVisible());
    const QRect frame = f->form2->frameGeometry(), available = f->screen()->availableGeometry();
    const QPoint middle = layoutArea(f.get()).center();
    auto within = [](int at, int low, int high) { return low <= high ? std::clamp(at, low, high) : low; };
    const int x =
        within(middle.x(), available.left() + frame.width() / 2, available.right() - frame.width() / 2);
    const int y =
        within(middle.y(), available.top() + frame.height() / 2, available.bottom() - frame.height() / 2);
    QVERIFY(std::abs(frame.center().x() - x) <= 2 && std::abs(frame.center().y() - y) <= 2);
    f->form2->close();

    // Back at zoom 1, the next box is as it was.
    showWithClient(*f, QSize(700, 500));
    QCOMPARE(measure(*f).boxFont, one.boxFont);
}

void InterfaceZoomTest::planTableReadsUnderADarkScheme() {
    auto f = newForm();
    showWithClient(*f, QSize(1366, 749));
    QCOMPARE(clickAndCatch(*f, "Command2"), QStringList());
    PlotSurface &p = *f->Picture1;
    QVERIFY(p.textRects(QSizeF(p.image().size())).size() > 50); // the table
    const QImage standard = p.image().copy();
    const QList<QRgb> graphics{kAxisBlack.rgb(), kGridGrey.rgb(), QColor(Qt::red).rgb()};

    const QPalette saved = QApplication::palette();
    QApplication::setPalette(darkScheme());
    QCoreApplication::processEvents();
    QCOMPARE(p.backgroundColour(), QColor(Qt::white));
    QVERIFY(contrastRatio(p.textColour().rgb(), p.backgroundColour().rgb()) >= kTextContrast);
    const TextPixels dark = textPixels(p, graphics);
    QVERIFY(dark.ink > int(p.textRects(QSizeF(p.image().size())).size())); // white on white before
    QCOMPARE(dark.unreadable, 0);
    // On the same white the lines and circles stay as they were; only the texts took a colour.
    const QImage now = p.image().convertToFormat(QImage::Format_RGB32);
    const QImage before = standard.convertToFormat(QImage::Format_RGB32);
    int changedOutsideTexts = 0;
    QRegion texts;
    for (const QRectF &r : p.textRects(QSizeF(now.size())))
        texts += r.toAlignedRect();
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            changedOutsideTexts += now.pixel(x, y) != before.pixel(x, y) && !texts.contains(QPoint(x, y));
    QCOMPARE(changedOutsideTexts, 0);

    // Back to the standard scheme, the picture is the standard one, pixel for pixel.
    QApplication::setPalette(saved);
    QCoreApplication::processEvents();
    QCOMPARE(rgb32(p.image()), rgb32(standard));
}

QTEST_MAIN(InterfaceZoomTest)
#include "test_interface_zoom.moc"
