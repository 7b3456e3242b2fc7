// The live lesson: values stepped in their boxes and the last command run again as VScroll1 runs
// it, the temperature's presets, Wien's marker dragged, the steps replacing each other, the kept
// curve, and the spectrum overlay of the Planck curve.
#include "app/form1.h"
#include "app/live_step.h"
#include "app/wien_drag.h"
#include "core/blackbody_colour.h"
#include "core/data_file.h"
#include "core/number_text.h"
#include "plot/picture_export.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

// Texts are compared only by their number, not by what they say or where they stand. Scales,
// clears, lines and points have to agree in value and in order.
bool samePrimitives(const PlotRecorder &a, const PlotRecorder &b) {
    // The counts come first because the loops below run to a's sizes and index b with them. A
    // shorter b would otherwise be read past its end.
    if (a.scales != b.scales || a.clears != b.clears || a.lines.size() != b.lines.size() ||
        a.points.size() != b.points.size() || a.texts.size() != b.texts.size())
        return false;
    for (qsizetype i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].from != b.lines[i].from || a.lines[i].to != b.lines[i].to ||
            a.lines[i].colour != b.lines[i].colour)
            return false;
    for (qsizetype i = 0; i < a.points.size(); ++i)
        if (a.points[i].at != b.points[i].at || a.points[i].colour != b.points[i].colour) return false;
    return true;
}

// Looks a box up by its object name anywhere below the form, which lets the data rows name boxes
// as text. An unknown name gives a null pointer, so a row has to name an existing QLineEdit.
QLineEdit *box(Form1 &f, const char *name) {
    return f.findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Sends the event straight to the widget, aimed at its centre. The target has handled it when this
// returns, so a test can check the result on the next line. A delta of 120 is one notch of a usual
// wheel, 240 is two, and a negative delta turns it down.
void wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// The widget position over a user point of the plot, exactly (fromWidget gives it back).
QPointF widgetAt(const PlotSurface &p, double x, double y) {
    // The half pixel aims at the pixel's middle rather than its edge, and the ratio turns device
    // pixels into the widget's own units. With a ratio of 2, pixel 100 lies 50.25 from the left of
    // the contents rectangle.
    const double dpr = p.devicePixelRatioF();
    return QPointF(p.contentsRect().topLeft()) + (p.toPixel(x, y) + QPointF(0.5, 0.5)) / dpr;
}

// Qt tells the button that caused an event from the buttons held during it. A move is caused by
// none, so it passes NoButton there and shows the drag only in buttons. A release names the left
// button while buttons is already empty.
void mouse(PlotSurface &p, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, p.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&p, &event);
}

} // namespace

// Each test builds its own form with newForm, so no curve, box or scroll position passes from one
// test to the next. A slot ending in _data fills the table for the slot of the same name, which
// then runs once for each row.
class LiveStepTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before every test and every data row. The rows type numbers such as "0,5"
    // and "1,67E-27", which need a locale with a decimal comma.
    void init() { QLocale::setDefault(commaLocale()); }

    // A wheel step over "k4 ( T )" draws what the button draws at 5800, at the same offset.
    void wheelStepRedrawsAsTheButton() {
        // The stepped form reaches 5800 by one notch from its start-up value, 5700. The other form
        // has 5800 typed in and the button pressed, and both recordings are then compared.
        auto stepped = newForm();
        QVERIFY(click(*stepped, "Command1"));
        stepped->VScroll1->setValue(100); // an offset of its own: the step keeps it
        // The recorder is attached only after the button and the scroll bar have done their
        // drawing, so it holds what the step draws and nothing earlier.
        PlotRecorder byStep(stepped->Picture1);
        wheel(stepped->Text44, 120);
        QCOMPARE(stepped->Text44->text(), QStringLiteral("5800"));

        auto pressed = newForm();
        pressed->VScroll1->setValue(100);
        QVERIFY(typeInto(*pressed, "Text44", QStringLiteral("5800")));
        PlotRecorder byButton(pressed->Picture1);
        QVERIFY(click(*pressed, "Command1"));
        // Two empty recordings would compare as equal, so the step must first be shown to have
        // drawn something.
        QVERIFY(!byStep.points.isEmpty());
        QVERIFY(samePrimitives(byStep, byButton));
        QCOMPARE(stepped->Text8->text(), pressed->Text8->text());
    }

    // With "Запись " ticked a step appends what a move of VScroll1 appends at that value.
    void stepRecordsAsTheScrollBar() {
        // Each pass writes a file of its own, live0 or live1, and both begin with the same run of
        // Command1. The first pass then steps with the wheel. The second types the value that the
        // step would reach and moves the scroll bar.
        QByteArray written[2];
        for (int k = 0; k < 2; ++k) {
            auto f = newForm();
            const QString fileNo = QStringLiteral("live%1").arg(k);
            const QString path = dataFilePath(kOutPrefix, fileNo);
            // Records are appended, so a file left by an earlier run that broke off would add its
            // bytes to this one's.
            QFile::remove(path);
            f->Check1->setChecked(true);
            QVERIFY(typeInto(*f, "Text12", fileNo));
            QVERIFY(typeInto(*f, "Text40", QStringLiteral("100")));
            QVERIFY(click(*f, "Command1"));
            if (k == 0) {
                wheel(f->Text44, 120);
            } else {
                QVERIFY(typeInto(*f, "Text44", QStringLiteral("5800")));
                // A scroll bar signals only a value that has changed, so it has to move by one for
                // the command to run again.
                f->VScroll1->setValue(f->VScroll1->value() + 1);
            }
            // The form is still alive here, so the bytes read are those that have reached the file
            // without the form being closed first.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            written[k] = file.readAll();
            file.close();
            QFile::remove(path);
        }
        // Without this check two files holding only the first run of the button would also be
        // equal, and a step that recorded nothing would pass.
        QVERIFY(written[0].contains("T= 5800"));
        QCOMPARE(written[0], written[1]);
    }

    // By these rows a plain step is one unit of the second significant digit: 100 at 5700, 10 at
    // 250, 0.01 at 0,5. Shift makes it ten times smaller and the Page keys ten times larger.
    void stepsOfTheDigits_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key"); // 0: the wheel
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("expected");
        // A value streamed into a row must have exactly the type of its column. The columns are
        // int, so the modifiers are converted here and the keys with int().
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        QTest::newRow("wheel down") << QByteArray("Command1") << QByteArray("Text44") << "5700" << 0 << none
                                    << -120 << 5600.0;
        QTest::newRow("Shift wheel") << QByteArray("Command1") << QByteArray("Text44") << "5700" << 0 << shift
                                     << 120 << 5710.0;
        // A delta of 240 counts as two steps of 100, so 5700 becomes 5900.
        QTest::newRow("two notches") << QByteArray("Command1") << QByteArray("Text44") << "5700" << 0 << none
                                     << 240 << 5900.0;
        QTest::newRow("Up") << QByteArray("Command1") << QByteArray("Text44") << "250" << int(Qt::Key_Up)
                            << none << 0 << 260.0;
        QTest::newRow("Shift Down") << QByteArray("Command1") << QByteArray("Text44") << "5700"
                                    << int(Qt::Key_Down) << shift << 0 << 5690.0;
        QTest::newRow("Page Up") << QByteArray("Command1") << QByteArray("Text44") << "5700"
                                 << int(Qt::Key_PageUp) << none << 0 << 6700.0;
        QTest::newRow("Page Down") << QByteArray("Command1") << QByteArray("Text44") << "5700"
                                   << int(Qt::Key_PageDown) << none << 0 << 4700.0;
        // Going down from a power of ten, the step is that of the decade below. From 100 it is 1
        // and not 10, which gives 99 instead of 90.
        QTest::newRow("Mv below a decade") << QByteArray("Command1") << QByteArray("Text3") << "100"
                                           << int(Qt::Key_Down) << none << 0 << 99.0;
        // Going up, a power of ten keeps the step of its own decade, so 1 becomes 1.1.
        QTest::newRow("Mr's mantissa")
            << QByteArray("Command1") << QByteArray("Text2") << "1" << int(Qt::Key_Up) << none << 0 << 1.1;
        // This box holds a whole number, so its step cannot go below 1. A tenth of the leading
        // digit's unit would be 0.1 here.
        QTest::newRow("Mr's power, whole")
            << QByteArray("Command1") << QByteArray("Text9") << "-8" << int(Qt::Key_Up) << none << 0 << -7.0;
        QTest::newRow("iMax") << QByteArray("Command1") << QByteArray("Text40") << "5000" << int(Qt::Key_Up)
                              << none << 0 << 5100.0;
        QTest::newRow("ML") << QByteArray("Command1") << QByteArray("Text4") << "0,5" << int(Qt::Key_Up)
                            << none << 0 << 0.51;
        // The step follows the digits and not the size of the number. At 1,67E-27 it is 0.1E-27,
        // which leaves the power of ten alone.
        QTest::newRow("Maxwell's m0")
            << QByteArray("Command8") << QByteArray("Text5") << "1,67E-27" << 0 << none << 120 << 1.77e-27;
        QTest::newRow("analog's k1") << QByteArray("Command4") << QByteArray("Text41") << "4,626E-50"
                                     << int(Qt::Key_Down) << none << 0 << 4.526e-50;
        QTest::newRow("normal's msr") << QByteArray("Command9") << QByteArray("Text16") << "0,5"
                                      << int(Qt::Key_Up) << none << 0 << 0.51;
    }
    // Types the start value, runs the command once, and then takes a single step by wheel or key.
    // The command has to run first, because a step acts only on a box that the last command reads.
    void stepsOfTheDigits() {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, name);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, delta);
        QFETCH(double, expected);
        auto f = newForm();
        MessageCatcher catcher;
        QVERIFY(typeInto(*f, name.constData(), start));
        QVERIFY(click(*f, command.constData()));
        // Attached after the button's run, so the points counted at the end can come only from the
        // step.
        PlotRecorder recorder(f->Picture1);
        QLineEdit *target = box(*f, name.constData());
        if (key == 0)
            wheel(target, delta, Qt::KeyboardModifiers(modifiers));
        else
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The comparison is made on the formatted text. Its 15 significant digits absorb the
        // rounding error of a sum such as 0.5 + 0.01. The two boxes with whole numbers are
        // compared through formatInt.
        const bool whole = name == "Text9" || name == "Text40";
        QCOMPARE(target->text(), whole ? formatInt(int64_t(expected)) : formatReal(Real(expected)));
        QCOMPARE(catcher.boxes.size(), 0);
        QVERIFY(!recorder.points.isEmpty()); // run again
    }

    // Over a box the last command does not read, or with no command yet, nothing happens.
    void stepOverABoxNotReadDoesNothing() {
        auto f = newForm();
        wheel(f->Text44, 120); // nothing drawn yet
        QCOMPARE(f->Text44->text(), QStringLiteral("5700"));
        QVERIFY(click(*f, "Command1"));
        PlotRecorder recorder(f->Picture1);
        // None of these boxes is read by Command1. Text5, Text16 and Text41, for example, are
        // stepped in the table above under Command8, Command9 and Command4. Wheel and key are both
        // tried, since they arrive as different events.
        for (QLineEdit *other : {f->Text1, f->Text5, f->Text16, f->Text41, f->Text39}) {
            const QString was = other->text();
            wheel(other, 120);
            QTest::keyClick(other, Qt::Key_Up);
            QCOMPARE(other->text(), was);
        }
        QVERIFY(recorder.points.isEmpty() && recorder.lines.isEmpty());
    }

    // Steps replace each other; the button's curve stays; "Оставить кривую" keeps the last step's.
    void stepsReplaceEachOther() {
        auto f = newForm();
        QVERIFY(click(*f, "Command1"));
        PlotSurface &p = *f->Picture1;
        wheel(f->Text44, 120);
        // Sizes of the plot's record with the button's curve and one step's curve in it. They are
        // the measure for the steps that follow.
        const size_t ops = p.record().ops.size(), points = p.record().xs.size();
        // Twenty notches up and twenty down go from 5800 to 7800 and back. The step is 100 all the
        // way, so the value ends exactly where it began.
        for (int i = 0; i < 40; ++i)
            wheel(f->Text44, i < 20 ? 120 : -120);
        QCOMPARE(f->Text44->text(), QStringLiteral("5800"));
        // Had even one of the forty curves stayed behind, the record would have grown. The same
        // value at the end lets the sizes be compared exactly.
        QCOMPARE(p.record().ops.size(), ops);
        QCOMPARE(p.record().xs.size(), points);
        QCOMPARE(p.legendEntries().size(), 2);
        QVERIFY(p.legendEntries().back().contains(QStringLiteral("5800")));

        QAction *keep = menuAction(p, kKeepCurveText);
        QVERIFY(keep);
        QCOMPARE(keep->shortcut(), QKeySequence(Qt::Key_Insert));
        keep->trigger();
        // These two steps pass 5900 and end at 6000. The first must not replace the kept 5800, and
        // the second must replace 5900, which leaves three entries and not four.
        wheel(f->Text44, 120);
        wheel(f->Text44, 120);
        QCOMPARE(p.legendEntries().size(), 3); // 5700 by the button, 5800 kept, 6000 the last step
        QVERIFY(p.legendEntries()[1].contains(QStringLiteral("5800")));
        QVERIFY(p.legendEntries()[2].contains(QStringLiteral("6000")));
        QVERIFY(p.record().xs.size() > points);

        // A button's curve between steps stays too.
        QVERIFY(click(*f, "Command1"));
        wheel(f->Text44, 120);
        // The button's run and the step after it add one entry to the three, not two, because the
        // button runs at 6000, the value that the last step had already drawn.
        QCOMPARE(p.legendEntries().size(), 4);
    }

    // A value the command refuses shows its message once; the steps of that gesture stop there.
    void refusedValueShowsItsMessageOnce() {
        auto f = newForm();
        QVERIFY(typeInto(*f, "Text40", QStringLiteral("10000")));
        QVERIFY(click(*f, "Command1"));
        MessageCatcher catcher;
        // At 10000 a Page step is 10000, so a single key goes from an accepted value to a refused
        // one. The refused value stays in the box.
        QTest::keyClick(f->Text40, Qt::Key_PageUp); // 20000 intervals: more than the grid holds
        QCOMPARE(f->Text40->text(), QStringLiteral("20000"));
        QCOMPARE(catcher.boxes.size(), 1);
        // These follow without a pause and so belong to the same gesture. They must neither change
        // the box nor bring up a second message.
        wheel(f->Text40, 120);
        QTest::keyClick(f->Text40, Qt::Key_Up);
        QCOMPARE(f->Text40->text(), QStringLiteral("20000"));
        QCOMPARE(catcher.boxes.size(), 1);
        QTest::qWait(500); // the gesture paused: stepping goes on
        QTest::keyClick(f->Text40, Qt::Key_PageDown);
        // The way back to an accepted value works, and the count of messages below is still the
        // one from before.
        QCOMPARE(f->Text40->text(), QStringLiteral("10000"));
        QCOMPARE(catcher.boxes.size(), 1);
    }

    void dragWienMarker_data() {
        QTest::addColumn<bool>("wavelength");
        QTest::addColumn<double>("to"); // user x
        QTest::addColumn<double>("T");
        // ν = 5,00·10^14 Hz at x = ν / Mv; T = 0,0051·ν / c. λ = 1,00·10^-6 m at x = λ / ML; T = 0,0029 / λ.
        QTest::newRow("frequency") << false << 5e14 / 1e14 << std::round(0.0051 * 5e14 / 3e8);
        // Here x is 1e-6 / 0.5e-6 = 2 and the temperature 0.0029 / 1e-6 = 2900.
        QTest::newRow("wavelength") << true << 1e-6 / 0.5e-6 << std::round(0.0029 / 1e-6);
        // The formula gives about 8709.88 here, so the box has to show 8710.
        QTest::newRow("rounded to 1 K") << false << 5.123456 << std::round(0.0051 * 5.123456e14 / 3e8);
    }
    // Follows one drag from hovering to release and counts the runs of the command on the way.
    // Many moves must cost one run, and the release must run the command itself without waiting
    // for a frame.
    void dragWienMarker() {
        QFETCH(bool, wavelength);
        QFETCH(double, to);
        QFETCH(double, T);
        auto f = newForm();
        // The form is shown before any position is worked out, so that widgetAt uses the size the
        // plot has on the screen.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        if (wavelength) f->Option7->setChecked(true);
        QVERIFY(click(*f, "Command1"));
        PlotSurface &p = *f->Picture1;
        // Where the marker stands for the start-up 5700: about x = 1.018 against wavelength and
        // about 3.353 against frequency.
        const double marker = wavelength ? 0.0029 / 5700 / 0.5e-6 : 3e8 * 5700 / 0.0051 / 1e14;
        const QPointF grip = widgetAt(p, marker, 6);
        mouse(p, QEvent::MouseMove, grip, Qt::NoButton);
        QCOMPARE(p.cursor().shape(), Qt::SizeHorCursor); // it shows that it can be dragged
        mouse(p, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        PlotRecorder runs(&p);        // each run sets the grid's scale once
        // Dividing by 40 takes these twenty moves only half of the way. The last move and the
        // release then still have a change to make.
        for (int i = 1; i <= 20; ++i) // moves within one frame: folded into the next frame's redraw
            mouse(p, QEvent::MouseMove, widgetAt(p, marker + (to - marker) * i / 40, 6), Qt::LeftButton);
        // The moves are delivered directly and the event loop has not turned since, so no frame
        // has come yet.
        QCOMPARE(runs.scales.size(), 0);
        // Waiting here lets the event loop turn until the queued redraw has run. The twenty moves
        // together make one run.
        QTRY_COMPARE(runs.scales.size(), 1);
        // This move queues another redraw, but the release comes before the next frame and runs
        // the command at once. The count therefore goes from 1 to 2 and not to 3.
        mouse(p, QEvent::MouseMove, widgetAt(p, to, 6), Qt::LeftButton);
        mouse(p, QEvent::MouseButtonRelease, widgetAt(p, to, 6), Qt::NoButton);
        QCOMPARE(runs.scales.size(), 2); // where it ended, at once
        QCOMPARE(f->Text44->text(), formatInt(int64_t(T)));
        QCOMPARE(f->T.value(), T);
        QTest::qWait(50); // no redraw is left queued
        QCOMPARE(f->Text44->text(), formatInt(int64_t(T)));
        QCOMPARE(p.legendEntries().size(), 2); // the button's and the drag's, the moves between replaced
        // Away from the marker the cursor is the plot's own.
        mouse(p, QEvent::MouseMove, widgetAt(p, 15, 6), Qt::NoButton);
        QVERIFY(p.cursor().shape() != Qt::SizeHorCursor);
    }

    void presets_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("T");
        QTest::newRow("Земля") << QByteArray("presetEarth") << 288;
        QTest::newRow("лампа накаливания") << QByteArray("presetLamp") << 2700;
        QTest::newRow("Солнце") << QByteArray("presetSun") << 5772;
        QTest::newRow("Сириус A") << QByteArray("presetSirius") << 9940;
        QTest::newRow("start-up") << QByteArray("presetStartUp") << 5700;
    }
    void presets() {
        QFETCH(QByteArray, name);
        QFETCH(int, T);
        auto f = newForm();
        // None of the presets is 1000, so the value found in the box afterwards must come from the
        // menu. This matters most for the start-up row, which would otherwise pass without any
        // change.
        QVERIFY(typeInto(*f, "Text44", QStringLiteral("1000")));
        // A preset runs the last command again, so there has to be one before the menu is used.
        QVERIFY(click(*f, "Command1"));
        QMenu *menu = f->liveStep->temperaturePresets();
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Температура"));
        QCOMPARE(menu->actions().size(), 5);
        // The actions are found by object name, since their visible text also carries the
        // temperature and is checked separately below.
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY(action);
        QVERIFY(action->text().endsWith(formatInt(T) + QStringLiteral(" K")));
        action->trigger();
        QCOMPARE(f->Text44->text(), formatInt(T));
        QCOMPARE(f->T.value(), double(T)); // drawn again
        QVERIFY(f->Picture1->legendEntries().back().contains(formatInt(T)));
    }

    // The band's 550-nm point at the x of 550 nm, against frequency and wavelength; the overlay
    // shows only over a Planck curve and each part switches off.
    void visibleBandOnBothAxes_data() {
        QTest::addColumn<bool>("wavelength");
        QTest::newRow("frequency") << false;
        QTest::newRow("wavelength") << true;
    }
    void visibleBandOnBothAxes() {
        QFETCH(bool, wavelength);
        auto f = newForm();
        if (wavelength) f->Option7->setChecked(true);
        QVERIFY(click(*f, "Command1"));
        PlotSurface &p = *f->Picture1;
        // Taken after the button's run, because the overlay's state depends on which command drew
        // last and on the axis it used.
        const SpectrumState s = f->liveStep->overlay().state();
        QVERIFY(s.shown);
        // Against wavelength 550 nm lies at 550e-9 / 0.5e-6 = 1.1, and against frequency at 3e8 /
        // 550e-9 / 1e14, about 5.45.
        const double expected = wavelength ? 550e-9 / 0.5e-6 : 3e8 / 550e-9 / 1e14;
        QVERIFY(std::abs(SpectrumOverlay::userX(s, 550) - expected) < 1e-9 * expected);

        const QImage picture = rgb32(pictureImage(p));
        // The frame is asked for with the picture's own size and font. Only then do its
        // coordinates fall on the pixels of that picture.
        const OverlayFrame frame = p.overlayFrame(picture.size(), p.targetFont(picture.size()), &picture);
        const QRectF strip = SpectrumOverlay::bandRect(frame);
        const int x = int(std::floor(frame.toX(expected))), y = int(strip.center().y());
        const blackbody::Rgb want = blackbody::spectralColour(550);
        const QColor got = picture.pixelColor(x, y);
        // The tolerance of 0.03 is between 7 and 8 of the 255 levels of a channel. It leaves room
        // for the colour changing within the width of one pixel.
        QVERIFY2(std::abs(got.redF() - want.r) < 0.03 && std::abs(got.greenF() - want.g) < 0.03 &&
                     std::abs(got.blueF() - want.b) < 0.03,
                 qPrintable(got.name()));
        // 380 nm lies at its own place too: ultraviolet beside it is not the band.
        const QImage image = rgb32(p.image());
        const double beyond = SpectrumOverlay::userX(s, wavelength ? 300 : 300);
        const int outside = int(std::floor(frame.toX(beyond)));
        // The place of 300 nm may fall outside the picture, and then there is no pixel to compare.
        // Inside it, the picture must match the plain plot image, which carries no band.
        if (outside >= 0 && outside < picture.width())
            QCOMPARE(picture.pixel(outside, y), image.pixel(outside, y));

        menuAction(p, kVisibleBandText)->setChecked(false);
        // With the band off the same pixel shows the plain plot again, so the colour found above
        // came from the band and not from a curve.
        QCOMPARE(rgb32(pictureImage(p)).pixel(x, y), image.pixel(x, y));
        menuAction(p, kVisibleBandText)->setChecked(true);

        QVERIFY(click(*f, "Command7")); // Boltzmann: not a Planck curve
        QVERIFY(!f->liveStep->overlay().state().shown);
    }

    // The swatch beside the legend: the body's colour and its visible share.
    void swatchShowsColourAndShare() {
        auto f = newForm();
        QVERIFY(typeInto(*f, "Text44", QStringLiteral("2700")));
        QVERIFY(click(*f, "Command1"));
        PlotSurface &p = *f->Picture1;
        QCOMPARE(SpectrumOverlay::shareText(2700), QStringLiteral("380–780 нм: 8,4 %"));
        const QImage picture = rgb32(pictureImage(p));
        const OverlayFrame frame = p.overlayFrame(picture.size(), p.targetFont(picture.size()), &picture);
        QVERIFY(!frame.legend.isEmpty());
        // The box is laid out for the text it holds, so it needs the same share text that the
        // picture shows for 2700.
        const QRectF box = SpectrumOverlay::swatchBox(frame, SpectrumOverlay::shareText(2700));
        QVERIFY(box.top() > frame.legend.bottom()); // below the legend, at its right edge
        QVERIFY(std::abs(box.right() - frame.legend.right()) < 1);
        // The sample point lies a little inside the left end of the box, where the colour field
        // is, and halfway up it.
        const QColor swatch = picture.pixelColor(int(box.left() + 4 * frame.unit + 3), int(box.center().y()));
        // A body at 2700 K glows warm, so red exceeds green and green exceeds blue. Red at full
        // 255 shows that the colour is scaled to its strongest channel.
        QVERIFY2(swatch.red() > swatch.green() && swatch.green() > swatch.blue(), qPrintable(swatch.name()));
        QCOMPARE(swatch.red(), 255);
        menuAction(p, kBodyColourText)->setChecked(false);
        QVERIFY(
            rgb32(pictureImage(p)).pixelColor(int(box.left() + 4 * frame.unit + 3), int(box.center().y())) !=
            swatch);
    }
};

// The tests create widgets, so they need the full application object that this macro sets up
// before running the slots.
QTEST_MAIN(LiveStepTest)
#include "test_live_step.moc"
