// The command error trap: after "Введите правильно данные" from a box whose text could not be
// read, that box has the focus with its text selected; an arithmetic failure leaves the focus where
// it was; an exception that is not the program's own shows the command's message too and is
// logged to a category that is silent by default; a failing file names itself and its reason below
// the message, and only a box's failure moves the focus.
#include "test_support.h"
#include "ui/trap.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QtTest>

#include <new>

namespace {

const QString kInput = QStringLiteral("Введите правильно данные");

QStringList logged;
void keepMessage(QtMsgType, const QMessageLogContext &context, const QString &text) {
    if (QLatin1String(context.category) == QLatin1String("vornik5.trap")) logged << text;
}

} // namespace

class TrapTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void wrongBoxGetsFocus_data();
    void wrongBoxGetsFocus();
    void arithmeticLeavesFocus_data();
    void arithmeticLeavesFocus();
    void foreignException();
    void eachFailureItsReport_data();
    void eachFailureItsReport();

  private:
    // The window active again after the message box, as the window manager makes it (offscreen
    // nothing does): it gives the focus to the widget that the window holds it for.
    [[nodiscard]] bool activeAgain() {
        f->activateWindow();
        return QTest::qWaitForWindowActive(f.get());
    }

    std::unique_ptr<Form1> f;
    QLineEdit *neutral = nullptr; // where the focus is before the command
};

void TrapTest::init() {
    f = newForm();
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    neutral = f->Text12;
    neutral->setFocus();
    QCOMPARE(QApplication::focusWidget(), neutral);
}

void TrapTest::cleanup() {
    f.reset();
}

void TrapTest::wrongBoxGetsFocus_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tick"); // a check box to tick first, or empty
    struct Row {
        const char *box, *text, *command, *tick;
    };
    const Row rows[] = {
        {"Text44", "abc", "Command1", ""},
        {"Text3", "1.2.3", "Command1", ""},
        {"Text4", "x", "Command1", ""},
        {"Text39", "40000", "Command1", ""},
        {"Text40", "3E9", "Command1", ""},
        {"Text2", "", "Command1", ""},
        {"Text9", "E5", "Command1", ""},
        {"Text41", "k1", "Command4", ""},
        {"Text43", "--1", "Command4", ""},
        {"Text42", "abc", "Command2", ""},
        {"Text44", "abc", "Command2", ""},
        {"Text46", "abc", "Command2", ""},
        {"Text48", "%", "Command2", ""},
        {"Text3", "abc", "Command2", ""},
        {"Text40", "1E10", "Command2", ""},
        {"Text40", "40000", "Command7", ""},
        {"Text26", "Text26", "Command7", "Check4"},
        {"Text1", "abc", "Command8", ""},
        {"Text5", "abc", "Command8", ""},
        {"Text16", "abc", "Command9", ""},
        {"Text6", "abc", "Command9", ""},
        {"Text3", "abc", "Command11", ""},
        {"Text2", "abc", "Command13", ""},
        {"Text9", "abc", "Command3", ""},
        {"Text1", "abc", "Command10", ""},
        {"Text3", "abc", "Command12", ""},
        {"Text4", "abc", "Command12", ""},
    };
    for (const Row &r : rows)
        QTest::addRow("%s by %s", r.box, r.command) << r.box << r.text << r.command << r.tick;
}

void TrapTest::wrongBoxGetsFocus() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, command);
    QFETCH(QString, tick);
    if (!tick.isEmpty()) f->findChild<QCheckBox *>(tick)->setChecked(true);
    QVERIFY(typeInto(*f, qPrintable(box), text));
    QCOMPARE(clickAndCatch(*f, qPrintable(command)), QStringList{kInput});
    auto *edit = f->findChild<QLineEdit *>(box);
    QVERIFY(activeAgain());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), text);
    QCOMPARE(edit->text(), text);
}

// Failures of the arithmetic on numbers that were read: no box is to blame.
void TrapTest::arithmeticLeavesFocus_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::newRow("T = 0 in Planck") << "Text44"
                                     << "0"
                                     << "Command1";
    QTest::newRow("nOut = 0") << "Text39"
                              << "0"
                              << "Command1";
    QTest::newRow("iMax above the grid") << "Text40"
                                         << "20000"
                                         << "Command1";
    QTest::newRow("N = 0 in Boltzmann") << "Text40"
                                        << "0"
                                        << "Command7";
}

void TrapTest::arithmeticLeavesFocus() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, command);
    QVERIFY(typeInto(*f, qPrintable(box), text));
    QCOMPARE(clickAndCatch(*f, qPrintable(command)), QStringList{kInput});
    QVERIFY(activeAgain());
    QCOMPARE(QApplication::focusWidget(), neutral);
}

// A failed allocation in a command shows the command's message instead of ending the program; its
// what() is logged only when the category is enabled.
void TrapTest::foreignException() {
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const auto failing = [] { throw std::bad_alloc(); };
    {
        MessageCatcher catcher;
        QVERIFY(!runTrapped(f.get(), kInput, failing));
        QCOMPARE(catcher.texts(), QStringList{kInput});
    }
    QVERIFY(logged.isEmpty());
    QLoggingCategory::setFilterRules(QStringLiteral("vornik5.trap.debug=true"));
    {
        MessageCatcher catcher;
        QVERIFY(!runTrapped(f.get(), kInput, failing));
        QCOMPARE(catcher.texts(), QStringList{kInput});
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged[0].contains(QLatin1String(std::bad_alloc().what())));
    QVERIFY(activeAgain());
    QCOMPARE(QApplication::focusWidget(), neutral);
}

void TrapTest::eachFailureItsReport_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<bool>("boxFocused");
    QTest::newRow("arithmetic") << 0 << QString() << false;
    QTest::newRow("data file") << 1 << QStringLiteral("/x/Vornik_graf7.dat\nНет доступа") << false;
    // The box by its caption, its text and why it did not read.
    QTest::newRow("box") << 2 << QStringLiteral("k4 ( T ): «5700» — не число") << true;
    QTest::newRow("allocation") << 3 << QString() << false;
}

// One trap for every failure: the same message and one box each time; the file's path and reason
// appear for a file's failure only, and the focus moves for a box's failure only.
void TrapTest::eachFailureItsReport() {
    QFETCH(int, kind);
    QFETCH(QString, informative);
    QFETCH(bool, boxFocused);
    QLineEdit *box = f->Text44;
    const auto failing = [&] {
        switch (kind) {
        case 0:
            raiseRuntimeError("overflow");
        case 1:
            throw FileError(QStringLiteral("/x/Vornik_graf7.dat"), QStringLiteral("Нет доступа"));
        case 2:
            throw BoxError(box, "not a number");
        default:
            throw std::bad_alloc();
        }
    };
    MessageCatcher catcher;
    QVERIFY(!runTrapped(f.get(), kInput, failing));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, kInput);
    QCOMPARE(catcher.boxes[0].informative, informative);
    QVERIFY(activeAgain());
    QCOMPARE(QApplication::focusWidget(), boxFocused ? box : neutral);
}

QTEST_MAIN(TrapTest)
#include "test_trap.moc"
