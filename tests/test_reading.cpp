// Reading the plots: the readout under the mouse, the y-axis numbers that follow VScroll1, the
// tooltips of both windows and the captions that choose their option buttons.
#include "about/form2.h"
#include "app/axis_labels.h"
#include "app/captions.h"
#include "test_support.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The readout after the mouse moved to the user point `at` of the surface, found through the
// surface's own mapping of user points to pixels.
QString readoutAt(Form1 &f, PlotSurface *surface, QPointF at) {
    const QPointF position = surface->contentsRect().topLeft() + surface->toPixel(at.x(), at.y());
    QMouseEvent move(QEvent::MouseMove, position, surface->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    return f.Readout->text();
}

// The number after "name = " in a readout, read in the comma locale; NaN when it is not there.
double valueOf(const QString &readout, const QString &name, const QString &unit) {
    const QRegularExpression re(QRegularExpression::escape(name) + QStringLiteral(" = (\\S+)") +
                                (unit.isEmpty() ? QString() : u' ' + QRegularExpression::escape(unit)) +
                                QStringLiteral("(\\s|$)"));
    const QRegularExpressionMatch m = re.match(readout);
    if (!m.hasMatch()) return NAN;
    bool ok = false;
    const double v = commaLocale().toDouble(m.captured(1), &ok);
    return ok ? v : NAN;
}

// Four significant digits: within half a unit of the fourth digit.
bool fourDigits(double shown, double expected) {
    return std::abs(shown - expected) <= 5.01e-4 * std::abs(expected) + 1e-300;
}

double boxValue(Form1 &f, const char *box) {
    return commaLocale().toDouble(f.findChild<QLineEdit *>(QString::fromLatin1(box))->text());
}

// The layout's places of the y-axis labels, top to bottom, in 1/1440 inch.
struct LabelRow {
    const char *name;
    const char *caption;
    int left, top, width, height;
};
const LabelRow kAxisLabels[] = {
    {"Label62", "11", 2280, 360, 255, 255}, {"Label61", "10", 2280, 840, 255, 255},
    {"Label48", "9", 2400, 1320, 135, 255}, {"Label5", "8", 2400, 1800, 135, 255},
    {"Label38", "7", 2400, 2280, 135, 255}, {"Label6", "6", 2400, 2640, 135, 255},
    {"Label39", "5", 2400, 3240, 135, 255}, {"Label7", "4", 2400, 3600, 135, 255},
    {"Label40", "3", 2400, 3960, 135, 255}, {"Label8", "2", 2400, 4440, 135, 255},
    {"Label41", "1", 2400, 4920, 135, 255},
};
QRect twipsRect(int l, int t, int w, int h) {
    auto px = [](int twips) { return (twips + 7) / 15; };
    return QRect(px(l), px(t), px(w), px(h));
}

// The controls that must carry a tooltip, without the inner parts of composite widgets (the
// scroll bars of the help box).
QList<QWidget *> tooltipControls(QWidget &window) {
    QList<QWidget *> out;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
                             qobject_cast<QScrollBar *>(w) || qobject_cast<QPlainTextEdit *>(w);
        // The analysis dock's controls explain themselves in its own test.
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            inner |= qobject_cast<QAbstractScrollArea *>(p) != nullptr ||
                     qobject_cast<QDockWidget *>(p) != nullptr;
        if (control && !inner) out << w;
    }
    return out;
}

} // namespace

class ReadingTest : public QObject {
    Q_OBJECT
  private slots:
    void readoutBeforeAnyCommand();
    void readoutAfterPlanck_data();
    void readoutAfterPlanck();
    void readoutAfterCurveCommands_data();
    void readoutAfterCurveCommands();
    void readoutAfterGraphFile_data();
    void readoutAfterGraphFile();
    void readoutClearedBackToPlotUnits();
    void readoutOverCriterionPlot();
    void readoutEmptiesOffThePlot();
    void readoutThroughRealMouseMoves();
    void readoutFollowsACommandUnderTheMouse();
    void axisLabelsFollowTheGrid_data();
    void axisLabelsFollowTheGrid();
    void axisLabelsStayWhileNothingIsRedrawn();
    void axisLabelsGoThroughOnePlacer();
    void tooltipsOnEveryControl();
    void captionsChooseTheirOptions_data();
    void captionsChooseTheirOptions();
};

void ReadingTest::readoutBeforeAnyCommand() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    QVERIFY(f->Readout->text().isEmpty());
    QVERIFY(f->Readout->geometry().top() >= 548);
    QCOMPARE(readoutAt(*f, f->Picture1, {3.452, 10.12}), QStringLiteral("x = 3,452 см  y = 10,12 см"));
    QCOMPARE(readoutAt(*f, f->Picture1, {0, 0}), QStringLiteral("x = 0 см  y = 0 см"));
    QCOMPARE(readoutAt(*f, f->Picture1, {20, 12}), QStringLiteral("x = 20 см  y = 12 см"));
    // Picture2 shows y from -3 to 3 at start-up; no fit yet, so plot units only.
    QCOMPARE(readoutAt(*f, f->Picture2, {1.5, -2.25}), QStringLiteral("x = 1,5 см  y = -2,25 см"));
}

void ReadingTest::readoutAfterPlanck_data() {
    QTest::addColumn<bool>("wavelength");
    QTest::newRow("frequency") << false;
    QTest::newRow("wavelength") << true;
}

void ReadingTest::readoutAfterPlanck() {
    QFETCH(bool, wavelength);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    if (wavelength) f->Option7->setChecked(true);
    f->Check2->setChecked(true);
    QVERIFY(clickAndCatch(*f, "Command1").isEmpty());
    // The scales as the boxes give them: Mv = Text3·10^12 Hz, ML = Text4·10^-6 m, Mr = Text2·10^Text9
    // and ·10^21 against wavelength.
    const double Mx = wavelength ? boxValue(*f, "Text4") * 1e-6 : boxValue(*f, "Text3") * 1e12;
    const double Mr = boxValue(*f, "Text2") * std::pow(10, boxValue(*f, "Text9")) * (wavelength ? 1e21 : 1);
    const QString xName = wavelength ? QStringLiteral("L") : QStringLiteral("v");
    const QString xUnit = wavelength ? QStringLiteral("м") : QStringLiteral("Гц");
    const QString yName = wavelength ? QStringLiteral("r(L)") : QStringLiteral("r(v)");
    const QString yUnit = wavelength ? QStringLiteral("(Вт/м^2)/м") : QStringLiteral("(Вт/м^2)/Гц");
    for (const QPointF at : {QPointF(3.353, 11.02), QPointF(0.75, 0.125), QPointF(17.5, 6.5)}) {
        const QString text = readoutAt(*f, f->Picture1, at);
        QVERIFY2(fourDigits(valueOf(text, QStringLiteral("x"), QStringLiteral("см")), at.x()),
                 qPrintable(text));
        QVERIFY2(fourDigits(valueOf(text, QStringLiteral("y"), QStringLiteral("см")), at.y()),
                 qPrintable(text));
        QVERIFY2(fourDigits(valueOf(text, xName, xUnit), at.x() * Mx), qPrintable(text));
        QVERIFY2(fourDigits(valueOf(text, yName, yUnit), at.y() * Mr), qPrintable(text));
    }
    // The Wien peak against frequency reads in the locale's exponent form.
    if (!wavelength)
        QVERIFY2(readoutAt(*f, f->Picture1, {3.353, 11.02}).contains(QStringLiteral("v = 3,353E+14 Гц")),
                 qPrintable(f->Readout->text()));
}

void ReadingTest::readoutAfterCurveCommands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("xName");
    QTest::addColumn<QString>("xUnit");
    QTest::addColumn<double>("Mx");
    QTest::addColumn<QString>("yName");
    QTest::addColumn<QString>("yUnit");
    QTest::addColumn<QString>("yScaleBox"); // empty: Mr from "Mr (v)=" and "* 10^"
    const double Mv = 1e14, speed = 20000.0 / 20;
    QTest::newRow("Boltzmann") << "Command7"
                               << "v"
                               << "Гц" << Mv << "P(v)"
                               << ""
                               << "Text26";
    QTest::newRow("Maxwell") << "Command8"
                             << "V"
                             << "м/с" << speed << "f(V)"
                             << "с/м"
                             << "Text26";
    QTest::newRow("normal") << "Command9"
                            << "v"
                            << "Гц" << Mv << "f(v)"
                            << "1/Гц"
                            << "Text26";
    QTest::newRow("Rayleigh") << "Command11"
                              << "v"
                              << "Гц" << Mv << "R(v)"
                              << "1/м^2"
                              << "Text26";
    QTest::newRow("h*v*Boltzmann") << "Command13"
                                   << "v"
                                   << "Гц" << Mv << "P(v)*h*v"
                                   << "Дж"
                                   << "Text26";
    QTest::newRow("normal product") << "Command3"
                                    << "v"
                                    << "Гц" << Mv << "f(v)*P(v)*h*v"
                                    << "Дж/Гц"
                                    << "Text26";
    QTest::newRow("Maxwell product") << "Command10"
                                     << "v"
                                     << "Гц" << Mv << "f(V)*P(v)*h*v"
                                     << "Дж*с/м"
                                     << "Text26";
    QTest::newRow("analog") << "Command4"
                            << "v"
                            << "Гц" << Mv << "Y(v)"
                            << "(Вт/м^2)/Гц"
                            << "";
    QTest::newRow("Bohr") << "Command12"
                          << "v"
                          << "Гц" << Mv << "R"
                          << "м"
                          << "";
}

void ReadingTest::readoutAfterCurveCommands() {
    QFETCH(QString, button);
    QFETCH(QString, xName);
    QFETCH(QString, xUnit);
    QFETCH(double, Mx);
    QFETCH(QString, yName);
    QFETCH(QString, yUnit);
    QFETCH(QString, yScaleBox);
    LocaleScope comma(commaLocale());
    auto f = newForm();
    QVERIFY(clickAndCatch(*f, qPrintable(button)).isEmpty());
    const double My = yScaleBox.isEmpty() ? boxValue(*f, "Text2") * std::pow(10, boxValue(*f, "Text9"))
                                          : boxValue(*f, qPrintable(yScaleBox));
    QVERIFY(My > 0);
    for (const QPointF at : {QPointF(9.74, 7.09), QPointF(1.2, 10.4)}) {
        const QString text = readoutAt(*f, f->Picture1, at);
        // Near a curve the readout reads the curve's own point: the plot units it shows.
        const double x = valueOf(text, QStringLiteral("x"), QStringLiteral("см"));
        const double y = valueOf(text, QStringLiteral("y"), QStringLiteral("см"));
        QVERIFY2(std::abs(x - at.x()) < 0.2 && std::abs(y - at.y()) < 0.2, qPrintable(text));
        // Both shown to four digits: within a unit of the fourth digit of each other.
        auto close = [](double a, double b) { return std::abs(a - b) <= 1.01e-3 * std::abs(b); };
        QVERIFY2(close(valueOf(text, xName, xUnit), x * Mx), qPrintable(text));
        QVERIFY2(close(valueOf(text, yName, yUnit), y * My), qPrintable(text));
    }
}

void ReadingTest::readoutAfterGraphFile_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("frequencies") << 1;
    QTest::newRow("wavelengths") << 2;
}

// The measured spectrum in the scales the loader derives: the last abscissa at x = 20, the highest
// density at y = 10.
void ReadingTest::readoutAfterGraphFile() {
    QFETCH(int, code);
    LocaleScope comma(commaLocale());
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vornik_grafrd.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("5700 3 " + QByteArray::number(code) + "\r\n1 1E14 1E-9\r\n2 2E14 2E-9\r\n3 3E14 15E-10\r\n");
    file.close();
    auto f = newForm();
    QVERIFY(typeInto(*f, "Text12", QStringLiteral("rd")));
    const QStringList messages = clickAndCatch(*f, "Command6");
    QFile::remove(path);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u"; ")));
    const QString text = readoutAt(*f, f->Picture1, {13.33, 7.5});
    const double Mx = 3e14 / 20, My = 2e-9 / 10;
    if (code == 1) {
        QVERIFY2(fourDigits(valueOf(text, QStringLiteral("v"), QStringLiteral("Гц")), 13.33 * Mx),
                 qPrintable(text));
        QVERIFY2(fourDigits(valueOf(text, QStringLiteral("r(v)"), QStringLiteral("(Вт/м^2)/Гц")), 7.5 * My),
                 qPrintable(text));
    } else {
        QVERIFY2(fourDigits(valueOf(text, QStringLiteral("L"), QStringLiteral("м")), 13.33 * Mx),
                 qPrintable(text));
        QVERIFY2(fourDigits(valueOf(text, QStringLiteral("r(L)"), QStringLiteral("(Вт/м^2)/м")), 7.5 * My),
                 qPrintable(text));
    }
}

void ReadingTest::readoutClearedBackToPlotUnits() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    const QString plotUnits = QStringLiteral("x = 2 см  y = 5 см");
    QVERIFY(click(*f, "Command1"));
    QVERIFY(readoutAt(*f, f->Picture1, {2, 5}).startsWith(plotUnits + u' '));
    QVERIFY(click(*f, "Command5")); // "Очистить график"
    QCOMPARE(readoutAt(*f, f->Picture1, {2, 5}), plotUnits);
    QVERIFY(click(*f, "Command7"));
    QVERIFY(readoutAt(*f, f->Picture1, {2, 5}).contains(QStringLiteral("P(v) = ")));
    QVERIFY(click(*f, "Command2")); // the plan run clears the plot too
    QCOMPARE(readoutAt(*f, f->Picture1, {2, 5}), plotUnits);
    // A command that fails draws no curve of its own: the readout keeps the last one's scales.
    QVERIFY(click(*f, "Command1"));
    QVERIFY(typeInto(*f, "Text44", QStringLiteral("0")));
    QCOMPARE(clickAndCatch(*f, "Command7"), QStringList{QStringLiteral("Введите правильно данные")});
    QVERIFY(readoutAt(*f, f->Picture1, {2, 5}).contains(QStringLiteral("r(v) = ")));
}

void ReadingTest::readoutOverCriterionPlot() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    // The start-up plan with Y(u) = u: errorScale 15,99; the factors' zero levels and ±10 %.
    QVERIFY(clickAndCatch(*f, "Command2").isEmpty());
    QCOMPARE(double(f->errorScale), double(15.99f));
    struct Case {
        const char *option;
        QString factor;
        QString unit;
        double zero;
    };
    const Case cases[] = {{"Option5", "k1", "", 4.626e-50},
                          {"Option6", "k2", "", 3},
                          {"Option10", "k3", "", 4.8e-11},
                          {"Option11", "k4", "K", 5700}};
    for (const Case &c : cases) {
        QVERIFY(click(*f, c.option));
        // x = 3 is the coded level +0.5, x = 0 is -1; the middle line x = 2 is the zero level.
        for (const auto &[x, coded] : {std::pair{3.0, 0.5}, std::pair{0.0, -1.0}, std::pair{2.0, 0.0}}) {
            const QString text = readoutAt(*f, f->Picture2, {x, 1.25});
            QVERIFY2(fourDigits(valueOf(text, c.factor, c.unit), c.zero * (1 + 0.1 * coded)),
                     qPrintable(text));
            QVERIFY2(fourDigits(valueOf(text, QStringLiteral("Y"), QString()), 1.25 * 15.99),
                     qPrintable(text));
            QVERIFY2(!text.contains(u'%'), qPrintable(text));
        }
    }
    // The Planck-like source gives the criterion in percent.
    f->Option4->setChecked(true);
    f->Check2->setChecked(true);
    QVERIFY(clickAndCatch(*f, "Command2").isEmpty());
    const QString text = readoutAt(*f, f->Picture2, {2, 0.5});
    QVERIFY2(fourDigits(valueOf(text, QStringLiteral("Y"), QStringLiteral("%")), 0.5 * double(f->errorScale)),
             qPrintable(text));
}

void ReadingTest::readoutEmptiesOffThePlot() {
    auto f = newForm();
    QVERIFY(!readoutAt(*f, f->Picture1, {10, 6}).isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f->Picture1, &leave);
    QVERIFY(f->Readout->text().isEmpty());
    // On the sunken frame, outside the drawing area, there is no point to read.
    QVERIFY(!readoutAt(*f, f->Picture2, {2, 0}).isEmpty());
    QMouseEvent onFrame(QEvent::MouseMove, QPointF(0, 5), f->Picture2->mapToGlobal(QPointF(0, 5)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->Picture2, &onFrame);
    QVERIFY(f->Readout->text().isEmpty());
}

void ReadingTest::readoutThroughRealMouseMoves() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QVERIFY(click(*f, "Command1"));
    const QPoint inside =
        f->Picture1->contentsRect().topLeft() + f->Picture1->toPixel(3.353, 11.02).toPoint();
    QTest::mouseMove(f->Picture1, inside);
    QTRY_VERIFY2(f->Readout->text().contains(QStringLiteral(" Гц  r(v) = ")), qPrintable(f->Readout->text()));
    QTest::mouseMove(f->Command5, f->Command5->rect().center());
    QTRY_VERIFY2(f->Readout->text().isEmpty(), qPrintable(f->Readout->text()));
}

// A command run while the mouse rests on a plot (from the keyboard) writes the line again for the
// point under it, in the quantities it drew; a plot the mouse has left stays empty.
void ReadingTest::readoutFollowsACommandUnderTheMouse() {
    LocaleScope comma(commaLocale());
    auto f = newForm();
    QCOMPARE(readoutAt(*f, f->Picture1, {3.353, 11.02}), QStringLiteral("x = 3,353 см  y = 11,02 см"));
    QVERIFY(click(*f, "Command1"));
    QTRY_VERIFY2(f->Readout->text().contains(QStringLiteral("v = 3,353E+14 Гц  r(v) = ")),
                 qPrintable(f->Readout->text()));
    // HScroll1 redraws the criterion plot under the mouse after a plan run: its Y follows the scale.
    QVERIFY(click(*f, "Command2"));
    const QString before = readoutAt(*f, f->Picture2, {2, 0.5});
    f->HScroll1->setValue(f->HScroll1->value() + 1);
    QTRY_VERIFY2(f->Readout->text() != before, qPrintable(before));
    QVERIFY2(fourDigits(valueOf(f->Readout->text(), QStringLiteral("Y"), f->readouts.criterionUnit),
                        0.5 * double(f->errorScale)),
             qPrintable(f->Readout->text()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f->Picture2, &leave);
    QVERIFY(click(*f, "Command1"));
    QCoreApplication::processEvents();
    QVERIFY(f->Readout->text().isEmpty());
}

void ReadingTest::axisLabelsFollowTheGrid_data() {
    QTest::addColumn<int>("value");
    for (int v : {0, 60, 120, 121, 240, 125, 115})
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void ReadingTest::axisLabelsFollowTheGrid() {
    QFETCH(int, value);
    auto f = newForm();
    QVERIFY(click(*f, "Command1")); // records itself, so VScroll1 draws the grid again
    PlotRecorder rec(f->Picture1);
    f->VScroll1->setValue(value == 120 ? 119 : value);
    if (value == 120) f->VScroll1->setValue(120); // back at the start-up offset
    QVERIFY(!rec.scales.isEmpty());

    QVector<int> gridRows; // the whole y of the horizontal grid lines drawn last
    for (const PlotRecorder::Line &l : rec.lines)
        if (l.from.y() == l.to.y() && l.from.x() == 0 && l.to.x() == 20 && l.colour == QColor(200, 200, 200))
            gridRows << int(l.from.y());
    const QRectF scale = f->Picture1->scale();
    const int areaTop = f->Picture1->geometry().top() + f->Picture1->contentsRect().top();
    int previous = 0;
    for (int i = 0; i < int(std::size(kAxisLabels)); ++i) {
        const LabelRow &row = kAxisLabels[i];
        auto *label = f->findChild<QLabel *>(QString::fromLatin1(row.name));
        QVERIFY2(label, row.name);
        if (value == 120) { // exactly as the layout places them
            QCOMPARE(label->text(), QString::fromLatin1(row.caption));
            QCOMPARE(label->geometry(), twipsRect(row.left, row.top, row.width, row.height));
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
            QVERIFY(label->isVisibleTo(f.get()));
            continue;
        }
        bool whole = false;
        const int y = label->text().toInt(&whole);
        QVERIFY2(whole, qPrintable(label->text()));
        if (i > 0) QCOMPARE(y, previous - 1); // one grid line apart, top to bottom
        previous = y;
        QVERIFY2(gridRows.contains(y), qPrintable(label->text()));
        const bool inPlot = y <= scale.top() && y >= scale.bottom();
        QCOMPARE(label->isVisibleTo(f.get()), inPlot);
        if (!inPlot) continue;
        // Beside its line: the label's middle within 2 pixels of the middle of the line's pixel row.
        const double lineRow = areaTop + f->Picture1->toPixel(0, y).y() + 0.5;
        const double middle = label->geometry().top() + label->geometry().height() / 2.0;
        QVERIFY2(std::abs(middle - lineRow) <= 2,
                 qPrintable(QStringLiteral("%1: %2 vs %3").arg(y).arg(middle).arg(lineRow)));
        // Against the plot, the text fully shown.
        QCOMPARE(label->geometry().right(), twipsRect(row.left, row.top, row.width, row.height).right());
        const QFontMetrics fm(label->font());
        QVERIFY2(fm.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        // Its text clear of the text of any label to its left in the same rows (the "%" of the factors).
        const int textLeft = label->alignment() & Qt::AlignRight
                                 ? label->geometry().right() + 1 - fm.horizontalAdvance(label->text())
                                 : label->geometry().left();
        for (QLabel *other : f->findChildren<QLabel *>()) {
            const QRect g = other->geometry();
            if (other == label || other->parentWidget() != label->parentWidget() || g.left() >= label->x() ||
                g.bottom() < label->y() || g.top() > label->geometry().bottom() || other->text().isEmpty())
                continue;
            const int otherRight = g.left() + QFontMetrics(other->font()).horizontalAdvance(other->text());
            QVERIFY2(textLeft >= otherRight + 2,
                     qPrintable(label->text() + QStringLiteral(" after ") + other->text()));
        }
    }
    // Every label names one of the eleven lines between the plot's edges, as at start-up.
    if (value != 120) {
        const int lowest = int(std::nearbyint(scale.bottom()));
        QCOMPARE(kAxisLabels[10].name, "Label41");
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("Label41"))->text(), QString::number(lowest + 1));
    }
}

void ReadingTest::axisLabelsStayWhileNothingIsRedrawn() {
    auto f = newForm();
    auto *top = f->findChild<QLabel *>(QStringLiteral("Label62"));
    const QRect startUp = top->geometry();
    f->VScroll1->setValue(60); // nothing recorded: the grid stays, and so do its numbers
    QCOMPARE(top->text(), QStringLiteral("11"));
    QCOMPARE(top->geometry(), startUp);
    QVERIFY(click(*f, "Command5")); // the grid at the new offset: y 6..18
    QCOMPARE(top->text(), QStringLiteral("17"));
    QVERIFY(top->geometry() != startUp);
    f->VScroll1->setValue(120);
    QVERIFY(click(*f, "Command5"));
    QCOMPARE(top->text(), QStringLiteral("11"));
    QCOMPARE(top->geometry(), startUp);
}

// A zoom takes the places at zoom 1 and scales them itself.
void ReadingTest::axisLabelsGoThroughOnePlacer() {
    auto zoomed = newForm(), plain = newForm();
    QHash<QString, QRect> placed;
    zoomed->axisLabels->setPlacer([&](QWidget &w, const QRect &r) {
        placed[w.objectName()] = r;
        w.setGeometry(QRect(r.topLeft() * 2, r.size() * 2));
    });
    auto check = [&] {
        QCOMPARE(placed.size(), kAxisLabelCount);
        for (const char *name : kAxisLabelNames) {
            const QRect unit = plain->findChild<QLabel *>(QString::fromLatin1(name))->geometry();
            QCOMPARE(placed.value(QString::fromLatin1(name)), unit);
            QCOMPARE(zoomed->findChild<QLabel *>(QString::fromLatin1(name))->geometry(),
                     QRect(unit.topLeft() * 2, unit.size() * 2));
        }
    };
    check(); // placed again at once, at the start-up places
    placed.clear();
    for (Form1 *f : {zoomed.get(), plain.get()}) {
        f->VScroll1->setValue(37);
        QVERIFY(click(*f, "Command5"));
    }
    check();
}

void ReadingTest::tooltipsOnEveryControl() {
    auto f = newForm();
    showAbout(*f);
    QVERIFY(f->form2);
    const QList<QWidget *> main = tooltipControls(*f);
    const QList<QWidget *> about = tooltipControls(*f->form2);
    // 22 boxes, 15 buttons, 14 option buttons, 3 check boxes, 3 scroll bars; the help box and "Закрыть".
    QCOMPARE(main.size(), 57);
    QCOMPARE(about.size(), 2);
    QStringList missing;
    for (QWidget *w : main + about)
        if (w->toolTip().trimmed().isEmpty()) missing << w->window()->objectName() + u'.' + w->objectName();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    QVERIFY(f->findChild<QLineEdit *>(QStringLiteral("Text3"))->toolTip().contains(QStringLiteral("Гц")));
    f->form2->close();
}

void ReadingTest::captionsChooseTheirOptions_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(kOptionCaptions.size()); ++i)
        QTest::newRow(kOptionCaptions[i].label) << i;
}

void ReadingTest::captionsChooseTheirOptions() {
    QFETCH(int, row);
    const CaptionOf &c = kOptionCaptions[row];
    auto f = newForm();
    auto *label = f->findChild<QLabel *>(QString::fromLatin1(c.label));
    auto *option = f->findChild<QRadioButton *>(QString::fromLatin1(c.option));
    QVERIFY(label && option);
    // Start from another source of the same frame.
    QRadioButton *other = option == f->Option3 ? f->Option2 : f->Option3;
    other->click();
    QVERIFY(!option->isChecked());
    QSignalSpy clicked(option, &QAbstractButton::clicked);
    QTest::mouseClick(label, Qt::RightButton);
    QVERIFY(!option->isChecked());
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(option->isChecked());
    QVERIFY(!other->isChecked());
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(ReadingTest)
#include "test_reading.moc"
