// The About window: its controls, its life beside the main window and the help text it shows.
#include "about/form2.h"
#include "about/help_text.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <QtTest>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The help text cut at its empty lines; the text ends with one, so the last piece is empty.
QStringList paragraphs() {
    QStringList parts = helpText().split(kCrLf + kCrLf);
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    return parts;
}

template <typename P> qsizetype countWindows(P p) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::count_if(windows.begin(), windows.end(), p);
}

Form2 *aboutOf(Form1 &f) {
    return qobject_cast<Form2 *>(f.form2.data());
}

// Closes an About window a test left open, and waits until it is gone.
void closeAbout(QPointer<QWidget> about) {
    if (about) about->close();
    QTRY_VERIFY(about.isNull());
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT
  private slots:
    void window();
    void lifeCycle();
    void outlivesMainWindow();
    void programEndsWithLastWindow();
    void shownText();
    void paragraphIndents_data();
    void paragraphIndents();
    void quotedPieces();
};

void AboutTest::window() {
    auto f = newForm();
    QVERIFY(f->form2.isNull());
    QVERIFY(click(*f, "Command14"));
    Form2 *about = aboutOf(*f);
    QVERIFY(about);
    QCOMPARE(about->objectName(), QStringLiteral("Form2"));
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    QVERIFY(about->isWindow() && about->parent() == nullptr);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QCOMPARE(about->font(), f->font());
    // 1/1440 inch to a unit, 15 units to a pixel.
    QCOMPARE(about->geometry(), QRect(288, 69, 423, 233));

    auto *text = about->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(text && text == about->Text1);
    QCOMPARE(text->geometry(), QRect(0, 0, 421, 193));
    QVERIFY(!text->isReadOnly());
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto *close = about->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(close && close == about->Command1);
    QCOMPARE(close->text(), QStringLiteral("Закрыть"));
    QCOMPARE(close->geometry(), QRect(336, 210, 81, 20));

    // A resize zooms the layout as a whole: 700 x 500 holds it 1.625 times (a multiple of 1/8).
    about->resize(700, 500);
    QTRY_COMPARE(text->geometry(), QRect(0, 0, 684, 314));
    QCOMPARE(close->geometry(), QRect(546, 341, 132, 33));
    QVERIFY(!text->isReadOnly());
    closeAbout(f->form2);
}

void AboutTest::lifeCycle() {
    auto f = newForm();
    f->show();
    QVERIFY(click(*f, "Command14"));
    QPointer<QWidget> first = f->form2;
    QVERIFY(first);
    Form2 *about = aboutOf(*f);
    about->Text1->moveCursor(QTextCursor::End);
    about->Text1->insertPlainText(QStringLiteral("заметка"));
    const QString edited = about->Text1->toPlainText();
    QVERIFY(edited.endsWith(QStringLiteral("заметка")));

    // Behind the main window, a second press only brings the same window back, edit and all.
    about->lower();
    f->raise();
    QVERIFY(click(*f, "Command14"));
    QCOMPARE(f->form2.data(), first.data());
    QCOMPARE(aboutOf(*f)->Text1->toPlainText(), edited);
    QCOMPARE(countWindows([](QWidget *w) { return qobject_cast<Form2 *>(w) != nullptr; }), 1);

    // "Закрыть" destroys it; the next press builds the text anew.
    QVERIFY(click(*f, "Command14"));
    aboutOf(*f)->Command1->click();
    QTRY_VERIFY(first.isNull());
    QVERIFY(f->form2.isNull());
    QVERIFY(click(*f, "Command14"));
    QVERIFY(aboutOf(*f));
    const QString fresh = aboutOf(*f)->Text1->toPlainText();
    QVERIFY(!fresh.contains(QStringLiteral("заметка")));
    QCOMPARE(fresh, QString(helpText()).replace(kCrLf, QStringLiteral("\n")));

    // The frame's close button does the same as "Закрыть".
    QPointer<QWidget> second = f->form2;
    second->close();
    QTRY_VERIFY(second.isNull());
}

void AboutTest::outlivesMainWindow() {
    auto f = newForm();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    QVERIFY(click(*f, "Command14"));
    QPointer<QWidget> about = f->form2;
    QVERIFY(click(*f, "Command16"));
    QVERIFY(!f->isVisible());
    f.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    // It is then the program's last window: the program ends when it closes.
    QCOMPARE(countWindows([](QWidget *w) { return w->isVisible(); }), 1);
    closeAbout(about);
}

void AboutTest::programEndsWithLastWindow() {
    // As the program runs it: the main window deletes itself on close, the event loop ends when
    // no window is left.
    auto *f = new Form1;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    QVERIFY(click(*f, "Command14"));
    QPointer<QWidget> about = f->form2;
    QPointer<Form1> main = f;
    bool aboutOpenAfterExit = false, loopRanOn = false;
    QTimer::singleShot(50, f, [f] { QVERIFY(click(*f, "Command16")); });
    QTimer::singleShot(300, about, [&] {
        loopRanOn = true;
        aboutOpenAfterExit = main.isNull() && about && about->isVisible();
        about->close();
    });
    QElapsedTimer clock;
    clock.start();
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, qApp, &QCoreApplication::quit);
    safety.start(5000);
    QCoreApplication::exec();
    QVERIFY(loopRanOn);
    QVERIFY(aboutOpenAfterExit);
    QVERIFY2(clock.elapsed() < 4000, "the program did not end with its last window");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about.isNull());
}

void AboutTest::shownText() {
    auto f = newForm();
    QVERIFY(click(*f, "Command14"));
    QPlainTextEdit *text = aboutOf(*f)->Text1;
    // The pairs of CR LF become line breaks: every line of the text is a line of the box.
    const QStringList lines = helpText().split(kCrLf);
    QCOMPARE(text->document()->blockCount(), lines.size());
    QCOMPARE(text->document()->findBlockByNumber(0).text(), lines[0]);
    QVERIFY(!text->toPlainText().contains(u'\r'));
    // Open at the top, at the opening sentence, with more below to scroll to.
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
    QCOMPARE(text->textCursor().position(), 0);
    QCOMPARE(text->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
    closeAbout(f->form2);
}

void AboutTest::paragraphIndents_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("indent");
    const int indents[16] = {8, 8, 11, 11, 11, 9, 11, 10, 8, 8, 8, 10, 9, 12, 8, 9};
    for (int i = 0; i < 16; ++i)
        QTest::addRow("paragraph %d", i + 1) << i << indents[i];
}

void AboutTest::paragraphIndents() {
    QFETCH(int, index);
    QFETCH(int, indent);
    const QStringList parts = paragraphs();
    QCOMPARE(parts.size(), 16);
    const QString p = parts[index];
    QCOMPARE(p.left(indent), QString(indent, u' '));
    QVERIFY2(p.at(indent) != u' ', qPrintable(p.left(40)));
    // Only paragraph 2 breaks its lines; every paragraph is real prose.
    QCOMPARE(p.contains(kCrLf), index == 1);
    QVERIFY(p.size() > 150);
    QVERIFY(p.trimmed().endsWith(u'.'));
}

void AboutTest::quotedPieces() {
    const QString text = helpText();
    QVERIFY(text.endsWith(kCrLf + kCrLf));
    QVERIFY(!text.endsWith(kCrLf + kCrLf + kCrLf));
    // No bare line ends: every break is a CR LF pair.
    QCOMPARE(text.count(u'\r'), text.count(u'\n'));
    QCOMPARE(text.count(u'\r'), text.count(kCrLf));

    const QStringList parts = paragraphs();
    QVERIFY(parts[0].mid(8).startsWith(QStringLiteral("Данная программа как бы состоит из двух частей.")));
    const QString equation = QStringLiteral(
        "аппроксимировать эти данные уравнением \r\n"
        "Y = b0 + b1 * x1 + b2 * x2 + b3 * x3 + b4 * x4 \r\n"
        "+ b5 * x1 * x2 + b6 * x1 * x3 + b7 * x1 * x4 + b8 * x2 * x3 + b9 * x2 * x4 + b10 * x3 * x4\r\n"
        "+ b11 * x1 ^ 2 + b12 * x2 ^ 2 + b13 * x3 ^ 2 + b14 * x4 ^ 2 \r\n"
        "где x1...x4 -факторы (параметры)");
    QVERIFY(parts[1].contains(equation));
    QCOMPARE(parts[1].count(kCrLf), 4);
    QVERIFY(parts[1].contains(QStringLiteral("<План эксперимента>")));

    // Controls by their captions in angle brackets, each in the paragraph about it; the files with
    // "(номер)".
    const struct {
        int paragraph;
        const char *piece;
    } pieces[] = {
        {4, "<Выполнить план эксперимента>"},
        {5, "Vornik_plan(номер).dat"},
        {5, "1352E-3"},
        {6, "<Y(u)=k1+k2*k3+k4^2>"},
        {6, "<Y(u)=u>"},
        {6, "<Y(u)=k1*v^k2/exp(k3*v/k4)>"},
        {6, "<с-1 в знаменателе>"},
        {7, "<+/->"},
        {9, "<E(rv(i)*dv(i))>"},
        {9, "<sigma*T^4>"},
        {9, "<iMax>"},
        {10, "<коэффициенты>"},
        {11, "<построить график по k1,k2,k3,k4>"},
        {12, "<метры>"},
        {12, "<Излучение>"},
        {12, "<Vmax>"},
        {13, "<MP(x)>"},
        {13, "<Задать MP(x)>"},
        {13, "<Mr(v)>"},
        {14, "<k4(T)>"},
        {14, "<m0>"},
        {14, "<msr>"},
        {14, "<sigma=msr/>"},
        {15, "<R=f(v),f(L)>"},
        {15, "Mr(v)=2*10^-10"},
        {16, "Vornik_out(номер).dat"},
        {16, "<Запись>"},
        {16, "<Nточек>"},
        {16, "<File №>"},
        {16, "Vornik_graf(номер).dat"},
        {16, "<Загрузить график>"},
        {16, "<About>"},
        {16, "<Выход>"},
    };
    for (const auto &p : pieces)
        QVERIFY2(parts[p.paragraph - 1].contains(QString::fromUtf8(p.piece)), p.piece);
    QVERIFY(parts[2].contains(QStringLiteral("24")));
    QVERIFY(parts[3].contains(QStringLiteral("10 кг")) && parts[3].contains(QStringLiteral("12 кг")) &&
            parts[3].contains(QStringLiteral("6 кг")));
    for (const char *series : {"Лаймана", "Бальмера", "Пашена", "Брэкета", "Пфунда"})
        QVERIFY2(parts[14].contains(QString::fromUtf8(series)), series);
}

QTEST_MAIN(AboutTest)
#include "test_about.moc"
