// The main window: its controls, start-up, the redraw dispatch, the error box and exit.
#include "core/number_text.h"
#include "plot/colours.h"
#include "plot/grids.h"
#include "test_support.h"
#include "ui/trap.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// One expected control. The name is the Qt object name used for the lookup, and the four numbers
// are what QWidget::geometry() reports, so for a control inside a group box they count from that
// box. Option5 at 100, 240 is therefore a place inside its frame, not in the window.
struct ControlRow {
    const char *name;
    const char *className;
    int left, top, width, height; // 1/1440 inch
    // An empty caption is not the same as none. Frame3 has u"" and must really show an empty
    // title, while Text41 has nullptr and its text is not looked at here.
    const char16_t *caption;      // nullptr: not a captioned control
};

// Every control of the window as the layout table lists it.
const ControlRow kControls[] = {
    {"Picture2", "PlotSurface", 0, 0, 2055, 2775, nullptr},
    {"VScroll2", "QScrollBar", 2060, 0, 200, 2775, nullptr},
    {"Label67", "QLabel", 0, 2880, 2415, 255, u"Mошибки=ед/см"},
    {"HScroll1", "QScrollBar", 0, 3120, 2295, 200, nullptr},
    {"Picture1", "PlotSurface", 2520, 60, 9200, 5415, nullptr},
    {"VScroll1", "QScrollBar", 11720, 120, 200, 5415, nullptr},
    {"Label62", "QLabel", 2280, 360, 255, 255, u"11"},
    {"Label61", "QLabel", 2280, 840, 255, 255, u"10"},
    {"Label48", "QLabel", 2400, 1320, 135, 255, u"9"},
    {"Label5", "QLabel", 2400, 1800, 135, 255, u"8"},
    {"Label38", "QLabel", 2400, 2280, 135, 255, u"7"},
    {"Label6", "QLabel", 2400, 2640, 135, 255, u"6"},
    {"Label39", "QLabel", 2400, 3240, 135, 255, u"5"},
    {"Label7", "QLabel", 2400, 3600, 135, 255, u"4"},
    {"Label40", "QLabel", 2400, 3960, 135, 255, u"3"},
    {"Label8", "QLabel", 2400, 4440, 135, 255, u"2"},
    {"Label41", "QLabel", 2400, 4920, 135, 255, u"1"},
    {"Label9", "QLabel", 2640, 5520, 255, 255, u"0"},
    {"Label10", "QLabel", 3360, 5520, 135, 255, u"2"},
    {"Label11", "QLabel", 4320, 5520, 255, 255, u"4"},
    {"Label12", "QLabel", 5280, 5520, 135, 255, u"6"},
    {"Label13", "QLabel", 6240, 5520, 255, 255, u"8"},
    {"Label42", "QLabel", 7080, 5520, 255, 255, u"10"},
    {"Label43", "QLabel", 8040, 5520, 255, 255, u"12"},
    {"Label45", "QLabel", 9000, 5520, 255, 255, u"14"},
    {"Label44", "QLabel", 9960, 5520, 255, 255, u"16"},
    {"Label14", "QLabel", 10440, 5520, 1335, 255, u"v/Mv (L/ML), см"},
    {"Frame4", "QGroupBox", 0, 3360, 2295, 495, u"коэффициент"},
    {"Option5", "QRadioButton", 100, 240, 495, 195, u"k1"},
    {"Option6", "QRadioButton", 660, 240, 495, 195, u"k2"},
    {"Option10", "QRadioButton", 1220, 240, 495, 195, u"k3"},
    {"Option11", "QRadioButton", 1760, 240, 495, 195, u"k4"},
    {"Label68", "QLabel", 0, 3960, 255, 255, u"k1"},
    {"Text41", "QLineEdit", 240, 3960, 1335, 285, nullptr},
    {"Label72", "QLabel", 1560, 3960, 255, 255, u"+/-"},
    {"Text45", "QLineEdit", 1800, 3960, 375, 285, nullptr},
    {"Label1", "QLabel", 2160, 3960, 255, 255, u"%"},
    {"Label69", "QLabel", 0, 4320, 255, 255, u"k2"},
    {"Text42", "QLineEdit", 240, 4320, 1335, 285, nullptr},
    {"Label73", "QLabel", 1560, 4320, 255, 255, u"+/-"},
    {"Text46", "QLineEdit", 1800, 4320, 375, 285, nullptr},
    {"Label76", "QLabel", 2160, 4320, 255, 255, u"%"},
    {"Label70", "QLabel", 0, 4680, 255, 255, u"k3"},
    {"Text43", "QLineEdit", 240, 4680, 1335, 285, nullptr},
    {"Label74", "QLabel", 1560, 4680, 255, 255, u"+/-"},
    {"Text47", "QLineEdit", 1800, 4680, 375, 285, nullptr},
    {"Label77", "QLabel", 2160, 4680, 255, 255, u"%"},
    {"Label71", "QLabel", 0, 5040, 615, 255, u"k4 ( T )"},
    {"Text44", "QLineEdit", 600, 5040, 975, 285, nullptr},
    {"Label75", "QLabel", 1560, 5040, 255, 255, u"+/-"},
    {"Text48", "QLineEdit", 1800, 5040, 375, 285, nullptr},
    {"Label78", "QLabel", 2160, 5040, 255, 255, u"%"},
    {"Command2", "QPushButton", 0, 5400, 2535, 255, u"Выполнить план эксперимента"},
    {"Frame3", "QGroupBox", 0, 5640, 495, 1095, u""},
    {"Option1", "QRadioButton", 120, 120, 255, 255, u""},
    {"Option2", "QRadioButton", 120, 360, 255, 255, u""},
    {"Option3", "QRadioButton", 120, 600, 255, 195, u"Option3"},
    {"Option4", "QRadioButton", 120, 840, 255, 195, u""},
    {"Label59", "QLabel", 600, 5760, 495, 255, u"Y(u)=u"},
    {"Label30", "QLabel", 600, 6000, 855, 255, u"Из файла"},
    {"Label60", "QLabel", 600, 6240, 1575, 255, u"Y(u)=k1+k2*k3+k4^2"},
    {"Label80", "QLabel", 600, 6480, 2535, 255, u"Y(u)= k1 * v^k2 / exp( k3 * v / k4)"},
    {"Command4", "QPushButton", 1440, 5760, 2895, 255, u"построить график по k1,k2,k3,k4"},
    {"Check2", "QCheckBox", 3240, 6480, 1815, 195, u"с -1 в знаменателе"},
    {"Frame5", "QGroupBox", 0, 6840, 2295, 1215, u"план эксперимента"},
    {"Option12", "QRadioButton", 60, 240, 2055, 195, u"ортогональный"},
    {"Option13", "QRadioButton", 60, 480, 1560, 195, u"рототабельный"},
    {"Option14", "QRadioButton", 60, 720, 2175, 195, u"униформрототабельный"},
    {"Option15", "QRadioButton", 60, 960, 2055, 195, u"D оптимальный Бокса "},
    {"Command7", "QPushButton", 4440, 5760, 2295, 255, u"Распределение Больцмана"},
    {"Label2", "QLabel", 6840, 5760, 615, 255, u"Mr (v)="},
    {"Text2", "QLineEdit", 7320, 5760, 375, 285, nullptr},
    {"Label15", "QLabel", 7680, 5760, 495, 255, u"* 10^"},
    {"Text9", "QLineEdit", 8160, 5760, 375, 285, nullptr},
    {"Label16", "QLabel", 8530, 5760, 1320, 255, u"((Вт/м^2)/Гц)/см"},
    {"Label3", "QLabel", 9960, 5760, 375, 255, u"Mv ="},
    {"Text3", "QLineEdit", 10320, 5760, 495, 285, nullptr},
    {"Label65", "QLabel", 10800, 5760, 1095, 255, u"*10^12, Гц/см"},
    {"Command1", "QPushButton", 2640, 6120, 3975, 255, u"Распределение Планка = Релей * h * v * Больцман"},
    {"Label79", "QLabel", 6840, 6120, 2895, 255, u"Mr (L)= Mr(v) *10^21 ((Вт/м^2)/м)/см"},
    {"Label50", "QLabel", 9960, 6120, 375, 255, u"ML="},
    {"Text4", "QLineEdit", 10320, 6120, 495, 285, nullptr},
    {"Label46", "QLabel", 10800, 6120, 1095, 255, u"*10^--6, м/см"},
    {"Command13", "QPushButton", 5160, 6480, 1455, 255, u"h * v * Больцман"},
    {"Frame2", "QGroupBox", 7440, 6360, 1215, 765, u"Излучение"},
    {"Option8", "QRadioButton", 60, 240, 975, 195, u"герцы, v"},
    {"Option7", "QRadioButton", 60, 480, 1035, 195, u"метры, L"},
    {"Label22", "QLabel", 8880, 6480, 975, 255, u"sigma * T^4="},
    {"Text7", "QLineEdit", 9840, 6480, 1935, 285, nullptr},
    {"Command3", "QPushButton", 2400, 6840, 2580, 255, u"Нормальное * h * v * Больцман"},
    {"Command11", "QPushButton", 5160, 6840, 1815, 255, u"Распределение Релея"},
    {"Label23", "QLabel", 8760, 6840, 1095, 255, u" E( rv(i) *dv(i))="},
    {"Text8", "QLineEdit", 9840, 6840, 1935, 285, nullptr},
    {"Command10", "QPushButton", 2400, 7200, 2535, 255, u"Максвел * h * v * Больцман"},
    {"Label57", "QLabel", 5160, 7200, 495, 255, u"MP(x)="},
    {"Text26", "QLineEdit", 5640, 7200, 1815, 285, nullptr},
    {"Check4", "QCheckBox", 7560, 7200, 1335, 195, u"Задать MP(x)"},
    {"Label63", "QLabel", 9120, 7200, 615, 255, u"N точек"},
    {"Text39", "QLineEdit", 9720, 7200, 375, 285, nullptr},
    {"Label66", "QLabel", 10200, 7200, 495, 255, u"iMax="},
    {"Text40", "QLineEdit", 10680, 7200, 615, 285, nullptr},
    {"Label18", "QLabel", 11280, 7200, 495, 255, u" точек"},
    {"Label64", "QLabel", 2400, 7560, 975, 255, u"sigma = msr /"},
    {"Text6", "QLineEdit", 3360, 7560, 375, 285, nullptr},
    {"Command9", "QPushButton", 3840, 7560, 2295, 255, u"нормальное распределение"},
    {"Label17", "QLabel", 6240, 7560, 375, 255, u"msr="},
    {"Text16", "QLineEdit", 6600, 7560, 615, 285, nullptr},
    {"Label19", "QLabel", 7200, 7560, 615, 255, u" * vmax"},
    {"Command5", "QPushButton", 7800, 7560, 1455, 255, u"Очистить график"},
    {"Check1", "QCheckBox", 9320, 7600, 855, 195, u"Запись "},
    {"Command6", "QPushButton", 10200, 7560, 1575, 305, u"Загрузить график"},
    {"Label20", "QLabel", 2400, 7920, 855, 255, u"Vmax, м/с="},
    {"Text1", "QLineEdit", 3360, 7920, 735, 285, nullptr},
    {"Command8", "QPushButton", 4200, 7920, 2295, 255, u"Распределение Максвела"},
    {"Label58", "QLabel", 6600, 7920, 495, 255, u"m0, кг"},
    {"Text5", "QLineEdit", 7080, 7920, 975, 285, nullptr},
    {"Command12", "QPushButton", 8160, 7920, 975, 255, u"R = f(v), f(L)"},
    {"Label25", "QLabel", 9360, 7920, 495, 255, u"File №"},
    {"Text12", "QLineEdit", 9840, 7920, 375, 285, nullptr},
    {"Command14", "QPushButton", 10320, 7920, 615, 305, u"About"},
    {"Command16", "QPushButton", 11040, 7920, 735, 305, u"Выход"},
};

// Finds the caption by trying the Qt classes in turn. QAbstractButton covers push buttons, radio
// buttons and check boxes at once. Any other widget gives an empty string, which captionsFit()
// takes as nothing to measure.
QString captionOf(QWidget *w) {
    if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
    return {};
}

} // namespace

// Each test builds its own window with newForm(), so a value changed in one cannot leak into the
// next. A slot ending in _data fills the table for the slot of the same name, which then runs once
// per row.
class AppTest : public QObject {
    Q_OBJECT
  private slots:
    void controls_data();
    void controls();
    void captionsFit();
    void startUpTexts_data();
    void startUpTexts();
    void startUpState();
    void optionGroupsAreExclusive();
    void scrollBars();
    void vscroll1MovesOffsetWithoutDrawing();
    void errorBox();
    void exitClosesWindow();
    void startUpGrids();
    void clearCommand();
};

void AppTest::controls_data() {
    // The row carries an index into kControls rather than the struct itself, as QFETCH can only
    // pass types known to Qt's meta-type system.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kControls)); ++i)
        QTest::newRow(kControls[i].name) << i;
}

void AppTest::controls() {
    QFETCH(int, row);
    const ControlRow &c = kControls[row];
    auto f = newForm();
    // findChild() searches the whole tree below the window, so controls nested in group boxes are
    // found as well.
    QWidget *w = f->findChild<QWidget *>(QString::fromLatin1(c.name));
    // The macro leaves the test function on failure, so the lines below may use the pointer
    // without another check.
    QVERIFY2(w, c.name);
    // inherits() also accepts a subclass of the listed class. The message gives the class actually
    // found.
    QVERIFY2(w->inherits(c.className), w->metaObject()->className());
    // At 96 pixels to the inch a pixel is 1440 / 96 = 15 units. Adding 7 before the integer
    // division rounds to the nearest pixel: 2055 gives 2062 / 15 = 137, 200 gives 207 / 15 = 13,
    // and 8530 gives 8537 / 15 = 569.
    auto px = [](int twips) { return (twips + 7) / 15; };
    // Width and height are converted by themselves, not as the difference of two converted edges,
    // which could come out one pixel different.
    QCOMPARE(w->geometry(), QRect(px(c.left), px(c.top), px(c.width), px(c.height)));
    if (c.caption) QCOMPARE(captionOf(w), QString::fromUtf16(c.caption));
}

// Every caption is fully visible in its fixed box ("Option3" is too wide by design). The analysis
// dock lays itself out and wraps its texts.
void AppTest::captionsFit() {
    auto f = newForm();
    // The clipped captions are collected first and reported together, so one run names them all
    // instead of stopping at the first.
    QStringList clipped;
    for (QWidget *w : f->findChildren<QWidget *>()) {
        // The metrics come from the widget's own font, since a control may use another font than
        // the window.
        const QFontMetrics fm(w->font());
        // Blanks at the ends take room but carry nothing to read, so the one after "Запись" does
        // not count.
        const QString text = captionOf(w).trimmed();
        if (text.isEmpty() || w->objectName() == u"Option3" || f->responseWindow->isAncestorOf(w)) continue;
        int room = w->width();
        // A push button is also a QAbstractButton, so it has to be tested first. It loses a flat 6
        // pixels for its border. Radio buttons and check boxes lose whatever their size hint adds
        // to the text width, which is the indicator and its gap. Labels and group boxes keep their
        // full width.
        if (qobject_cast<QPushButton *>(w))
            room -= 6;
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            room -= b->sizeHint().width() - fm.horizontalAdvance(b->text());
        // A text exactly as wide as its room still passes.
        if (fm.horizontalAdvance(text) > room) clipped << w->objectName() + QStringLiteral(": ") + text;
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u"; ")));
}

void AppTest::startUpTexts_data() {
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // Each entry holds the box name, then its text in the comma locale and in the point locale.
    // The loop below turns the 22 entries into 44 test rows. Text7, Text8 and Text26 start with
    // their own names as text, so they are alike in both locales and are not read back as numbers.
    const QList<QPair<const char *, QPair<const char *, const char *>>> rows = {
        {"Text1", {"20000", "20000"}},
        {"Text2", {"1", "1"}},
        {"Text3", {"100", "100"}},
        {"Text4", {"0,5", "0.5"}},
        {"Text5", {"1,67E-27", "1.67E-27"}},
        {"Text6", {"3", "3"}},
        {"Text9", {"-8", "-8"}},
        {"Text12", {"1", "1"}},
        {"Text16", {"0,5", "0.5"}},
        {"Text39", {"40", "40"}},
        {"Text40", {"5000", "5000"}},
        {"Text41", {"4,626E-50", "4.626E-50"}},
        {"Text42", {"3", "3"}},
        {"Text43", {"4,8E-11", "4.8E-11"}},
        {"Text44", {"5700", "5700"}},
        {"Text45", {"10", "10"}},
        {"Text46", {"10", "10"}},
        {"Text47", {"10", "10"}},
        {"Text48", {"10", "10"}},
        {"Text7", {"Text7", "Text7"}},
        {"Text8", {"Text8", "Text8"}},
        {"Text26", {"Text26", "Text26"}},
    };
    for (const auto &r : rows) {
        // The locale is part of the row name, which keeps the two rows of one box apart in the
        // test log.
        QTest::addRow("comma %s", r.first)
            << true << QString::fromLatin1(r.first) << QString::fromLatin1(r.second.first);
        QTest::addRow("point %s", r.first)
            << false << QString::fromLatin1(r.first) << QString::fromLatin1(r.second.second);
    }
}

void AppTest::startUpTexts() {
    QFETCH(bool, comma);
    QFETCH(QString, box);
    QFETCH(QString, text);
    // The locale has to be in place before the window is built, because start-up writes its
    // numbers with the decimal sign then in force. It must also last to the end of the test, where
    // the text is parsed again.
    LocaleScope scope(comma ? commaLocale() : pointLocale());
    auto f = newForm();
    auto *edit = f->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    // The strings are compared character by character, so the notation counts too: 1,67E-27 may
    // not turn into another spelling of the same number.
    QCOMPARE(edit->text(), text);
    // What start-up writes reads back in the same locale.
    if (box != u"Text7" && box != u"Text8" && box != u"Text26")
        QVERIFY(parseReal(edit->text()) == parseReal(text));
}

void AppTest::startUpState() {
    auto f = newForm();
    QVERIFY(f->Option8->isChecked() && f->Option1->isChecked() && f->Option5->isChecked() &&
            f->Option15->isChecked());
    QVERIFY(!f->Check1->isChecked() && !f->Check2->isChecked() && !f->Check4->isChecked());
    // This agrees with the start value of VScroll1, 120, as that bar moves the offset in tenths:
    // 120 / 10 = 12.
    QCOMPARE(f->mainOffsetY.value(), 12.0);
    QCOMPARE(f->smallOffsetY.value(), 5.0);
    // QCOMPARE wants both sides to have the same type, hence the cast of the literal.
    QCOMPARE(f->lastPlot, int16_t(0));
    QCOMPARE(f->m0.value(), 1.67e-27);
    const PhysConst &k = f->phys;
    // QCOMPARE lets doubles differ by about one part in 10^12. That forgives the last bit of a
    // product such as 1e7 * 1.09677, but not other digits: the exact pi is off from 3.141592654 by
    // about one part in 10^10 and would fail.
    QCOMPARE(k.pi.value(), 3.141592654);
    QCOMPARE(k.h.value(), 6.6262e-34);
    QCOMPARE(k.hBar.value(), 1.055e-34);
    QCOMPARE(k.c.value(), 1e8 * 3);
    QCOMPARE(k.rydberg.value(), 1e7 * 1.09677);
    QCOMPARE(k.electronMass.value(), 1e-31 * 9.11);
    QCOMPARE(k.coulombE2.value(), 2.304e-28);
    QCOMPARE(k.kB.value(), 1.3807e-23);
    QCOMPARE(k.sigmaSB.value(), 5.67e-8);
    // The tolerance is relative, so an expected zero has to be matched exactly.
    QCOMPARE(f->vGrid[0].value(), 0.0);
    QCOMPARE(f->windowTitle(), QStringLiteral("Vornik5"));
}

void AppTest::optionGroupsAreExclusive() {
    auto f = newForm();
    MessageCatcher catcher; // the factor buttons redraw the criterion plot, which has no fit yet
    // Each inner list must be exclusive by itself; a click in one says nothing about the others.
    const QList<QList<QRadioButton *>> groups = {{f->Option8, f->Option7},
                                                 {f->Option1, f->Option2, f->Option3, f->Option4},
                                                 {f->Option5, f->Option6, f->Option10, f->Option11},
                                                 {f->Option12, f->Option13, f->Option14, f->Option15}};
    for (const auto &group : groups)
        for (QRadioButton *chosen : group) {
            // click() rather than setChecked(), so that the clicked() signal is sent as for a real
            // press. Clicking a radio button that is already on leaves it on.
            chosen->click();
            // The whole group is looked at after each click: the chosen button must be on and its
            // neighbours off.
            for (QRadioButton *other : group)
                QCOMPARE(other->isChecked(), other == chosen);
        }
}

void AppTest::scrollBars() {
    auto f = newForm();
    const struct {
        QScrollBar *bar;
        Qt::Orientation orientation;
        int min, max, value;
    } rows[] = {{f->VScroll1, Qt::Vertical, 0, 240, 120},
                {f->VScroll2, Qt::Vertical, 0, 100, 50},
                {f->HScroll1, Qt::Horizontal, 1, 100, 20}};
    for (const auto &r : rows) {
        QCOMPARE(r.bar->orientation(), r.orientation);
        QCOMPARE(r.bar->minimum(), r.min);
        QCOMPARE(r.bar->maximum(), r.max);
        QCOMPARE(r.bar->value(), r.value);
        QCOMPARE(r.bar->singleStep(), 1);
        // A QScrollBar pages by 10 unless told otherwise, so this fails if the window stops
        // setting the page step.
        QCOMPARE(r.bar->pageStep(), 1);
        // With tracking on, valueChanged() is sent while the slider is being dragged and not just
        // when it is let go.
        QVERIFY(r.bar->hasTracking());
    }
}

void AppTest::vscroll1MovesOffsetWithoutDrawing() {
    auto f = newForm();
    // Attached after the window is built, so the grids drawn at start-up are not in the record.
    PlotRecorder main(f->Picture1);
    // Both ends, the start value and one odd value. Each differs from the one before it, starting
    // from 120, because setValue() with an unchanged value sends no signal. 121 must give 12.1,
    // which an integer division would turn into 12.
    for (int value : {0, 240, 120, 121}) {
        f->VScroll1->setValue(value);
        QCOMPARE(f->mainOffsetY.value(), value / 10.0);
    }
    // None of the counts can be negative, so a zero sum means that each of them is zero.
    QCOMPARE(main.scales.size() + main.lines.size() + main.points.size() + main.clears, 0);
    // The next grid uses the new offset.
    f->VScroll1->setValue(0);
    QVERIFY(click(*f, "Command5"));
    QCOMPARE(main.clears, 1);
    // The rectangle holds the top left and bottom right corners in plot units, with y falling
    // downwards. The top is 24 less the offset: bar value 0 gives 24 to 12, and the start value
    // 120 gives the 12 to 0 that startUpGrids() expects.
    QCOMPARE(main.scales.last(), QRectF(QPointF(0, 24), QPointF(20, 12)));
}

void AppTest::errorBox() {
    auto f = newForm();
    MessageCatcher catcher;
    bool modal = false;
    // A zero timer fires when events are next processed. Nothing but runTrapped() runs before the
    // flag is checked, so it can become true only if the box is modal and handles events while it
    // is open.
    QTimer::singleShot(0, [&] { modal = QApplication::activeModalWidget() != nullptr; });
    // The quotient is thrown away; the division by zero itself has to raise the error.
    // runTrapped() returns false when its body was cut short.
    const bool finished = runTrapped(f.get(), kInputError, [] { Real(1) / Real(0); });
    QVERIFY(!finished);
    QVERIFY(modal);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].title, QStringLiteral("Vornik"));
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Введите правильно данные"));
    QCOMPARE(catcher.boxes[0].buttons, 1);
    // A body that ends normally shows nothing.
    QVERIFY(runTrapped(f.get(), kInputError, [] { Real(1) / Real(2); }));
    // The catcher has been collecting since the first call, so the one box here is the one from
    // the division by zero.
    QCOMPARE(catcher.boxes.size(), 1);
}

void AppTest::exitClosesWindow() {
    auto f = newForm();
    f->show();
    // Without waiting for the window to appear, the last check would prove nothing, as a window
    // that was never shown is not visible either.
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QVERIFY(click(*f, "Command16"));
    QVERIFY(!f->isVisible());
}

void AppTest::startUpGrids() {
    auto f = newForm();
    const QImage &main = f->Picture1->image();
    // Picture1 is 9200 by 5415 units, which controls() turns into 613 by 361 pixels. The image is
    // 4 pixels less each way, 609 by 357.
    QCOMPARE(main.size(), QSize(613 - 4, 361 - 4));
    // Nine vertical and thirteen horizontal grey lines, the axis along the bottom edge.
    const int bottom = main.height() - 1;
    // Column 609 / 2 = 304 is the vertical line at x = 10. Three pixels further right the sample
    // meets the horizontal line alone.
    QCOMPARE(main.pixelColor(main.width() / 2 + 3, bottom), kAxisBlack);
    QCOMPARE(main.pixelColor(main.width() / 2 + 3, 0), kGridGrey);
    // Plot units become pixels over width - 1, so that x = 20 falls on the last column: 2 * 608 /
    // 20 = 60.8, rounded to column 61.
    const int x2 = qRound(2 * (main.width() - 1) / 20.0);
    // Row 357 / 2 = 178 is the horizontal line at y = 6, so the sample is taken 7 rows lower,
    // between two horizontal lines.
    QCOMPARE(main.pixelColor(x2, main.height() / 2 + 7), kGridGrey);
    // Row 5 lies between the lines at y = 12 (row 0) and y = 11 (row 30), so a grey pixel in it
    // belongs to a vertical line. Nine is the number of even x strictly between 0 and 20.
    int greyColumns = 0;
    for (int x = 0; x < main.width(); ++x)
        greyColumns += main.pixelColor(x, 5) == kGridGrey;
    QCOMPARE(greyColumns, 9);
    // Column 5 is left of the first vertical line at column 61, so here just the horizontal lines
    // are counted.
    int greyRows = 0;
    for (int y = 0; y < main.height(); ++y)
        greyRows += main.pixelColor(5, y) == kGridGrey;
    QCOMPARE(greyRows, 12); // y = 1..12; y = 0 is the axis
    QCOMPARE(f->Picture1->scale(), QRectF(QPointF(0, 12), QPointF(20, 0)));

    const QImage &small = f->Picture2->image();
    QCOMPARE(f->Picture2->scale(), QRectF(QPointF(0, 3), QPointF(4, -3)));
    // The scale runs from 3 to -3, so the row halfway down is y = 0.
    const int middle = qRound((small.height() - 1) / 2.0);
    // A quarter of the width is the grey line x = 1; five pixels beside it the sample can hit only
    // the horizontal axis.
    QCOMPARE(small.pixelColor(small.width() / 4 + 5, middle), kAxisBlack);
    // The middle column is x = 2, where this plot has its vertical axis. Row 3 keeps clear of the
    // top edge.
    QCOMPARE(small.pixelColor(qRound((small.width() - 1) / 2.0), 3), kAxisBlack);
    QCOMPARE(small.pixelColor(qRound((small.width() - 1) / 4.0), 3), kGridGrey);
}

// "Очистить график" clears Picture1 and draws its grid at the current offset: the picture is then
// exactly a bare surface's, cleared and gridded the same way.
void AppTest::clearCommand() {
    auto f = newForm();
    // A stray point and a moved text position give the command something to undo. The point at 5,
    // 5 lies inside the picture, so if it survived it would show in the image comparison below.
    f->Picture1->plotPoint(5, 5, QColor(0, 0, 250));
    f->Picture1->setTextPosition(3, 3);
    f->VScroll1->setValue(0);
    PlotRecorder main(f->Picture1), small(f->Picture2);
    QVERIFY(click(*f, "Command5"));
    QCOMPARE(main.clears, 1);
    // The text position leaves no mark in the image, so it needs a check of its own.
    QCOMPARE(f->Picture1->textPosition(), QPointF(0, 0));
    // The size must be that of Picture1's image, as images of different sizes never compare equal.
    PlotSurface bare(QStringLiteral("bare"), f->Picture1->image().size());
    PlotRecorder expected(&bare);
    bare.clear();
    // Offset 0 matches the bar value set above; another offset would give a different scale.
    drawMainGrid(bare, 0);
    // Compared before the loop because a mismatch ends the test here, which keeps the index valid
    // for both lists.
    QCOMPARE(main.lines.size(), expected.lines.size());
    for (qsizetype i = 0; i < main.lines.size(); ++i) {
        QCOMPARE(main.lines[i].from, expected.lines[i].from);
        QCOMPARE(main.lines[i].to, expected.lines[i].to);
        QCOMPARE(main.lines[i].colour, expected.lines[i].colour);
    }
    // The recorded lines show what was asked for, the pixels what came of it, including anything
    // left from before the clearing.
    QCOMPARE(f->Picture1->image(), bare.image());
    QCOMPARE(small.clears + small.lines.size(), 0); // the small plot is left alone
    QCOMPARE(f->lastPlot, int16_t(0));
}

// Supplies main() with a QApplication, which widgets cannot do without.
QTEST_MAIN(AppTest)
#include "test_app.moc"
