// Lessons: the window saved and opened again in a new window (every control, both pictures pixel
// for pixel, the outputs and the legend), across locales, the files refused with the window left
// as it was, the output file never appended to unasked, a failed save, the recent lessons, the
// example lesson and the command line.
#include "app/lesson.h"
#include "app/lesson_file.h"
#include "app/lesson_log.h"
#include "app/live_step.h"
#include "core/number_text.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
// Needs the application object to exist, since the path is that of the running executable. The
// tests put graph files in this folder and find the program's output file there.
QString programFolderFile(const QString &name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// What a lesson restores, to compare two windows by.
struct Shown {
    // Holds the boxes, buttons and scroll bars by object name, as captureControls reads them.
    LessonControls controls;
    QImage picture1, picture2;
    bool legendVisible = false;
    QStringList legend;
    int lastPlot = 0;
};
// The values are given by position, so their order must follow the fields of Shown. It is taken
// before an action and again after it, or once from each of two windows.
Shown shown(Form1 &f) {
    return {captureControls(f),          rgb32(f.Picture1->image()),  rgb32(f.Picture2->image()),
            f.Picture1->legendVisible(), f.Picture1->legendEntries(), f.lastPlot};
}
// A failed check returns from this function alone: the test is marked as failed, but the caller
// goes on with its next line.
void compareShown(const Shown &a, const Shown &b) {
    QCOMPARE(a.controls.boxes, b.controls.boxes); // Text7 and Text8 among them
    QCOMPARE(a.controls.buttons, b.controls.buttons);
    QCOMPARE(a.controls.scrollBars, b.controls.scrollBars);
    QVERIFY(a.picture1 == b.picture1);
    QVERIFY(a.picture2 == b.picture2);
    QCOMPARE(a.legendVisible, b.legendVisible);
    QCOMPARE(a.legend, b.legend);
    QCOMPARE(a.lastPlot, b.lastPlot);
}

// Answers the program's question with "Да", every other box with OK.
class YesSayer : public QObject {
  public:
    // A modal box runs its own event loop inside the call that opened it, and the timer fires
    // there. The object must therefore exist before that call and live until it returns.
    YesSayer() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Ticks that find no message box do nothing, so the timer can run on between two
            // questions.
            if (!box) return;
            // Noted before the click, which closes the box.
            texts << box->text();
            // Null when the box has no such button; the click then goes to OK.
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        });
        timer_.start(5);
    }
    QStringList texts;

  private:
    QTimer timer_;
};

// One step of a session: a button, a box typed ("Text44=6000"), a bar moved ("VScroll1=100"), a
// box's value stepped live ("+Text44").
bool act(Form1 &f, const QString &step) {
    // The sign is tested first, so "+Text44" is not looked up as a button with that name. The
    // result is false when the window has no such box.
    if (step.startsWith(u'+')) {
        auto *box = f.findChild<QLineEdit *>(step.mid(1));
        return box && f.liveStep->step(box, 1, 1);
    }
    // "Text44=6000" gives two parts, "Text44" and "6000"; "Command1" gives one and is taken as a
    // button to click.
    const QStringList parts = step.split(u'=');
    if (parts.size() == 1) return click(f, parts[0].toLatin1().constData());
    // The same notation serves bars and boxes, and the type of the named widget decides:
    // "VScroll1=100" finds a bar and sets it, while "Text44=6000" finds none and falls through to
    // typing.
    if (auto *bar = f.findChild<QScrollBar *>(parts[0])) {
        bar->setValue(parts[1].toInt());
        return true;
    }
    return typeInto(f, parts[0].toLatin1().constData(), parts[1]);
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before them and
// cleanupTestCase after. A slot ending in _data supplies the rows for the slot of the same name
// without the ending, which runs once for each row.
class LessonTest : public QObject {
    Q_OBJECT
  private:
    // Removed with its contents when the test object goes. The files beside the executable are
    // outside it and need cleanupTestCase.
    QTemporaryDir dir_;
    // The part "ls26" is what busyForm types into Text12, so the two must change together.
    QString graph_ = programFolderFile(QStringLiteral("Vornik_grafls26.dat"));
    // Replaced on each call of busyForm that gets through its steps; roundTrip compares them with
    // the messages of the replay.
    QStringList messages_; // those busyForm's steps showed
    QString lesson(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // A window that has drawn something on both plots.
    std::unique_ptr<Form1> busyForm(const QStringList &steps);

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void numbersCrossLocales();
    void badFiles_data();
    void badFiles();
    void pipeOrMissingFileIsRefused();
    void recordingAsksFirst();
    void failedSaveKeepsOldLesson();
    void fullFileSystemKeepsOldLesson();
    void recentLessons();
    void shortcutsOpenTheDialogs();
    void lessonNamedAsTyped();
    void exampleLessonAndCommandLine();
};

// If a check fails here, Qt Test runs none of the tests.
void LessonTest::initTestCase() {
    // Must come before the settings path is first asked for, or the next line would delete the
    // user's own list.
    QStandardPaths::setTestModeEnabled(true); // the recent lessons go to a test folder
    QFile::remove(recentLessonsSettings());
    QVERIFY(dir_.isValid());
    // QFile::copy does not overwrite, so a file left by an interrupted run would make the copy
    // fail.
    QFile::remove(graph_);
    QVERIFY(QFile::copy(QFINDTESTDATA("../examples/Vornik_graf1.dat"), graph_));
}

// The output file comes from the runs that record. Removing a file that is not there just returns
// false, which is ignored here.
void LessonTest::cleanupTestCase() {
    QFile::remove(graph_);
    QFile::remove(programFolderFile(QStringLiteral("Vornik_outls26.dat")));
    QFile::remove(recentLessonsSettings());
}

// Gives null as soon as one step fails, so a misspelt control shows up in the caller's check of
// the pointer. The catcher is in place before the first step, as a step may raise a message that
// would otherwise wait for an answer.
std::unique_ptr<Form1> LessonTest::busyForm(const QStringList &steps) {
    auto f = newForm();
    MessageCatcher catcher;
    // Typed before the caller's steps, so that whatever they read or write by file number uses the
    // test's own files.
    for (const QString &step : {QStringLiteral("Text12=ls26"), QStringLiteral("Option4")})
        if (!act(*f, step)) return nullptr;
    for (const QString &step : steps)
        if (!act(*f, step)) return nullptr;
    // Must be read while the catcher still exists; it ends with this function.
    messages_ = catcher.texts();
    return f;
}

// Each row gives the steps for act and the commands expected to remain in the lesson, in order.
// Ticks and typed values are steps but do not appear among the commands.
void LessonTest::roundTrip_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("kept"); // the commands the lesson holds
    // Command1 and Command6 come before the plan run and are dropped: of the three commands just
    // Command2 remains.
    QTest::newRow("Planck, graph, plan run")
        << QStringList{"Check2", "Command1", "Command6", "Command2"} << QStringList{"Command2"};
    // Here the curves come after the plan run and stay. The two moves of VScroll1 are both kept
    // because Command4 stands between them; the typed Text44 and Text3 leave no entry.
    QTest::newRow("plan run, then curves and moves")
        << QStringList{"Command2",    "HScroll1=40", "Option6",  "Check2",       "Command1", "Command6",
                       "VScroll1=90", "Text44=6000", "Command4", "VScroll1=130", "Text3=90"}
        << QStringList{"Command2", "HScroll1", "Option6",  "Command1",
                       "Command6", "VScroll1", "Command4", "VScroll1"};
    // The first Command1 is dropped by the plan run after it, the second by Command5. The plan run
    // and its VScroll2 move outlast that clear.
    QTest::newRow("plan run before the clear")
        << QStringList{"Command1", "Command2", "VScroll2=70", "Command1", "Command5", "Command7", "Command12"}
        << QStringList{"Command2", "VScroll2", "Command5", "Command7", "Command12"};
    // The steps replace each other's curves: the lesson keeps the last one.
    QTest::newRow("values stepped live")
        << QStringList{"Command1", "+Text44", "+Text44", "+Text44", "Command4", "+Text42", "+Text42"}
        << QStringList{"Command1", "VScroll1", "Command4", "VScroll1"};
    // The second Command1 runs with "x" in Text40 and is kept although the box is corrected
    // afterwards, so the replay has to go through that value again to show the same message.
    QTest::newRow("a message replayed, legend hidden")
        << QStringList{"Command1", "Text40=x", "Command1", "Text40=5000", "Command9", "HScroll1=10"}
        << QStringList{"Command1", "Command1", "Command9", "HScroll1"};
}

// Saved, opened in a new window: the same window, and the same lesson saved again.
void LessonTest::roundTrip() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, kept);
    auto a = busyForm(steps);
    QVERIFY(a);
    QStringList names;
    // The commands are checked before saving, so a wrong list is told apart from a fault in
    // writing or reading.
    for (const LessonCommand &c : currentLesson(*a).commands)
        names << c.command;
    QCOMPARE(names, kept);
    // Matches the row by its title: if the row is renamed without this line, the legend stays
    // visible and the hidden case is no longer tested.
    if (QTest::currentDataTag() == QByteArray("a message replayed, legend hidden"))
        menuAction(*a->Picture1, QStringLiteral("Легенда"))->setChecked(false);
    const QString path = lesson("round.v5lesson");
    QVERIFY(saveLesson(*a, path));
    // The title takes the file name without its suffix: "round.v5lesson" gives "round".
    QCOMPARE(a->windowTitle(), QStringLiteral("Vornik5 — round"));

    auto b = newForm();
    MessageCatcher catcher;
    QVERIFY(openLesson(*b, path));
    QCOMPARE(catcher.texts(), messages_); // the replay shows the messages again
    compareShown(shown(*a), shown(*b));
    QCOMPARE(b->windowTitle(), QStringLiteral("Vornik5 — round"));
    // Byte for byte: the reopened window must yield exactly the file it came from, so saving and
    // opening again does not change a lesson step by step.
    QCOMPARE(lessonJson(currentLesson(*b)), readBytes(path));
}

// Saves under a locale with a decimal comma and opens under the C locale. Numbers must keep their
// value while their text changes, and text that is no number must stay as it is.
void LessonTest::numbersCrossLocales() {
    QString path = lesson("comma.v5lesson");
    LessonControls written;
    // The number in each box by name, parsed while the comma locale is still in force; under the C
    // locale "0,75" could not serve as the reference.
    QMap<QString, double> values;
    {
        LocaleScope comma(commaLocale());
        auto a = busyForm({"Text4=0,75", "Command2", "Command1"});
        QVERIFY(a);
        QVERIFY(saveLesson(*a, path));
        written = captureControls(*a);
        for (auto i = written.boxes.begin(); i != written.boxes.end(); ++i) {
            try {
                // Text12 holds "ls26", which is a file number and not a real, so it is checked as
                // text further down.
                if (i.key() != u"Text12") values.insert(i.key(), parseReal(i.value()).value());
            } catch (const RuntimeError &) { // a box that holds no number ("Text26" at first)
                // A box may fail to parse just when it still shows its own name; any other
                // unreadable text fails the test.
                QCOMPARE(i.value(), i.key());
            }
        }
    }
    // Without this floor an almost empty map would let the comparison loop below pass having
    // checked next to nothing.
    QVERIFY(values.size() >= 19);
    QVERIFY(readBytes(path).contains("\"Text4\": \"0,75\"")); // stored as the window showed it
    LocaleScope point(QLocale::c());
    auto b = newForm();
    MessageCatcher catcher;
    QVERIFY(openLesson(*b, path));
    QVERIFY(catcher.boxes.isEmpty());
    const LessonControls read = captureControls(*b);
    for (auto i = values.begin(); i != values.end(); ++i)
        QCOMPARE(parseReal(read.boxes.value(i.key())).value(), i.value());
    // The value alone would not show that the text was rewritten for the new locale: "0,75" in the
    // file, "0.75" in the box.
    QCOMPARE(read.boxes.value(QStringLiteral("Text4")), QStringLiteral("0.75"));
    QCOMPARE(read.boxes.value(QStringLiteral("Text12")), QStringLiteral("ls26"));
    QCOMPARE(read.buttons, written.buttons);
}

// Most rows take one valid lesson and spoil a single thing in it, so that the reason given can
// come from that change alone. The second column is the start of the expected reason.
void LessonTest::badFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // One command is needed at least, as firstCommand edits the first entry of the list.
    auto a = busyForm({"Command1"});
    const QByteArray good = lessonJson(currentLesson(*a));
    // Parses the valid lesson afresh for every row, so the changes do not add up.
    const auto edited = [&](auto change) {
        QJsonObject o = QJsonDocument::fromJson(good).object();
        change(o);
        return QJsonDocument(o).toJson();
    };
    // toObject returns a copy, so the changed object has to be put back into its parent. The inner
    // lambda captures by value because it outlives the parameters of the outer one.
    const auto inBoxes = [](const char *name, const QJsonValue &v) {
        return [=](QJsonObject &o) {
            QJsonObject boxes = o[QStringLiteral("boxes")].toObject();
            boxes.insert(QString::fromLatin1(name), v);
            o[QStringLiteral("boxes")] = boxes;
        };
    };
    // Two levels of copies here: the command goes back into the list and the list into the lesson,
    // or the change would be lost.
    const auto firstCommand = [](const char *name, const QJsonValue &v) {
        return [=](QJsonObject &o) {
            QJsonArray list = o[QStringLiteral("commands")].toArray();
            QJsonObject c = list[0].toObject();
            c.insert(QString::fromLatin1(name), v);
            list[0] = c;
            o[QStringLiteral("commands")] = list;
        };
    };
    // A lone line break counts as empty, not as text that is no lesson.
    QTest::newRow("empty") << QByteArray("\n") << "Файл пуст";
    QTest::newRow("text") << QByteArray("Планк\n") << "Это не файл урока Vornik5";
    QTest::newRow("JSON, not a lesson") << QByteArray("[1, 2]") << "Это не файл урока Vornik5";
    QTest::newRow("other format") << edited([](QJsonObject &o) { o["format"] = "vornik4-lesson"; })
                                  << "Это не файл урока Vornik5";
    QTest::newRow("other version") << edited([](QJsonObject &o) { o["version"] = 2; })
                                   << "Урок версии 2, а программа читает уроки версии 1";
    // Half of the text begins as a lesson does but breaks off, and gets a reason of its own,
    // unlike the plain text above.
    QTest::newRow("truncated") << good.left(good.size() / 2) << "Файл урока оборван";
    QTest::newRow("wrong type") << edited(inBoxes("Text1", 20000))
                                << "Поле «boxes.Text1» должно быть строкой";
    QTest::newRow("scroll bar not whole") << edited([](QJsonObject &o) {
        o["scrollBars"] = QJsonObject{{"VScroll1", 1.5}};
    }) << "Поле «scrollBars.VScroll1» должно быть целым числом";
    QTest::newRow("unknown control") << edited(inBoxes("Text99", "1")) << "Неизвестный элемент окна «Text99»";
    QTest::newRow("unknown command") << edited(firstCommand("command", "Shell"))
                                     << "Неизвестная команда «Shell»";
    // Command14 is a name the window knows, yet it is refused: being a button is not enough to be
    // a lesson command.
    QTest::newRow("About is no command")
        << edited(firstCommand("command", "Command14")) << "Неизвестная команда «Command14»";
    QTest::newRow("unknown member") << edited([](QJsonObject &o) { o["run"] = "rm -rf"; })
                                    << "Неизвестное поле «run»";
    // The reason counts the commands from one, so the entry edited as list[0] is reported as
    // commands[1].
    QTest::newRow("unknown member of a command")
        << edited(firstCommand("file", "/etc/passwd")) << "Неизвестное поле «commands[1].file»";
    QTest::newRow("file number as a path")
        << edited(inBoxes("Text12", "../../x")) << "«File №» не может называть путь: «../../x»";
    // The valid lesson has Option8 chosen; adding Option7 makes two in one group.
    QTest::newRow("two options of a group") << edited([](QJsonObject &o) {
        QJsonObject b = o["buttons"].toObject();
        b["Option7"] = true;
        o["buttons"] = b;
    }) << "В группе Option7, Option8 должна быть выбрана одна кнопка";
    // Trailing spaces are allowed in JSON, so nothing but the size can be the reason to refuse it.
    QTest::newRow("above 1 MB") << good + QByteArray(kMaxLessonBytes, ' ') << "Файл урока больше 1 МБ";
    // One character over the limit, the smallest text that must be refused.
    QTest::newRow("text longer than a box") << edited(inBoxes("Text26", QString(kMaxBoxText + 1, u'1')))
                                            << "Текст поля «boxes.Text26» длиннее 32767 знаков";
}

// Refused with the file and the reason; nothing of the window changed.
void LessonTest::badFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = lesson("bad.v5lesson");
    QVERIFY(writeBytes(path, bytes));
    // Both plots are drawn and a box is ticked, so that a lesson applied in part before the
    // refusal would show in the comparison.
    auto f = busyForm({"Check2", "Command2", "Command1"});
    QVERIFY(f);
    const Shown before = shown(*f);
    MessageCatcher catcher;
    QVERIFY(!openLesson(*f, path));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].title, QStringLiteral("Vornik"));
    QCOMPARE(catcher.boxes[0].text, kLessonNotOpened);
    const QString informative = catcher.boxes[0].informative;
    // Compared by its beginning, as a reason may go on with details that the rows do not give.
    QVERIFY2(informative.startsWith(path + u'\n' + reason), qPrintable(informative));
    compareShown(shown(*f), before);
    QCOMPARE(f->windowTitle(), QStringLiteral("Vornik5"));
}

// A named pipe would never end: refused unread, as a file that is not there.
void LessonTest::pipeOrMissingFileIsRefused() {
    const QString pipe = lesson("pipe.v5lesson");
    // Nothing ever opens the pipe for writing, so a plain blocking open for reading would hang the
    // test here.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto f = busyForm({"Command1"});
    const Shown before = shown(*f);
    MessageCatcher catcher;
    QVERIFY(!openLesson(*f, pipe));
    QVERIFY(!openLesson(*f, lesson("absent.v5lesson")));
    QCOMPARE(catcher.texts(), (QStringList{kLessonNotOpened, kLessonNotOpened}));
    QCOMPARE(catcher.boxes[0].informative, pipe + QStringLiteral("\nЭто не обычный файл"));
    // Just the path is checked; the reason after it is left open for the missing file.
    QVERIFY(catcher.boxes[1].informative.startsWith(lesson("absent.v5lesson") + u'\n'));
    compareShown(shown(*f), before);
}

// A Planck run with "Запись " is asked about; declined, the output file keeps its bytes.
void LessonTest::recordingAsksFirst() {
    const QString out = programFolderFile(QStringLiteral("Vornik_outls26.dat"));
    // Starts without the file, so the bytes read below come from this session alone.
    QFile::remove(out);
    auto a = busyForm({"Check1", "Command1", "VScroll1=100"});
    QVERIFY(a);
    const QByteArray written = readBytes(out);
    QVERIFY(!written.isEmpty());
    const QString path = lesson("record.v5lesson");
    QVERIFY(saveLesson(*a, path));

    auto b = newForm();
    {
        // The block ends this catcher before YesSayer starts; otherwise both would be there to
        // answer the same question.
        MessageCatcher declines; // answers a question with its escape button, "Нет"
        QVERIFY(openLesson(*b, path));
        QCOMPARE(declines.boxes.size(), 1);
        QCOMPARE(declines.boxes[0].text, kAppendQuestion);
        QCOMPARE(declines.boxes[0].buttons, 2);
        QCOMPARE(declines.boxes[0].informative, QDir::toNativeSeparators(out));
    }
    // The replay has drawn the curves without adding a byte.
    QCOMPARE(readBytes(out), written);
    compareShown(shown(*a), shown(*b)); // drawn as saved, "Запись " ticked again

    YesSayer yes;
    QVERIFY(openLesson(*b, path));
    QCOMPARE(yes.texts, QStringList{kAppendQuestion}); // once for both runs
    // The replay repeats the recorded session, so the file holds the same bytes twice.
    QCOMPARE(readBytes(out), written + written);
}

// A save that cannot be finished says why and leaves the lesson that was there.
void LessonTest::failedSaveKeepsOldLesson() {
    const QString path = lesson("kept.v5lesson");
    auto a = busyForm({"Command1"});
    QVERIFY(saveLesson(*a, path));
    const QByteArray old = readBytes(path);
    // Changes the lesson, so that its new text differs from the old one and a replaced file could
    // not pass for the kept one.
    QVERIFY(act(*a, QStringLiteral("Command2")));

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // 512 bytes, less than the lesson needs, so the write breaks off partway. Just the soft limit
    // is lowered, which lets the process raise it again.
    limited.rlim_cur = 512;
    auto *previous = std::signal(SIGXFSZ, SIG_IGN); // the failing write must fail, not kill
    MessageCatcher catcher;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Kept in a variable and checked later: a failing QVERIFY would return at once and leave the
    // limit in force for the rest of the tests.
    const bool written = saveLesson(*a, path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so there is no moment at which an oversized write could end the
    // process.
    std::signal(SIGXFSZ, previous);
    QVERIFY(!written);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, kLessonNotSaved);
    QCOMPARE(catcher.boxes[0].informative, path + QStringLiteral("\nПревышен допустимый размер файла"));
    QCOMPARE(readBytes(path), old);
    // Hidden files are listed too, since a temporary file may have a name beginning with a dot.
    QCOMPARE(QDir(dir_.path()).entryList({"*"}, QDir::Files | QDir::Hidden).filter("kept"),
             QStringList{"kept.v5lesson"}); // no temporary file left

    // The folder does not exist, so this save fails for another reason; the catcher goes on
    // counting from the box above.
    QVERIFY(!saveLesson(*a, lesson("missing/x.v5lesson")));
    QCOMPARE(catcher.boxes.size(), 2);
    QCOMPARE(catcher.boxes[1].text, kLessonNotSaved);

    // A lesson that could not be opened again is not written.
    for (const QString &box : captureControls(*a).boxes.keys())
        QVERIFY(typeInto(*a, box.toLatin1().constData(), QString(kMaxBoxText, u'7')));
    QVERIFY(act(*a, QStringLiteral("Command5")));
    // Each box is filled to the length a lesson still accepts, so it is the total size that is
    // refused, not a single text.
    QVERIFY(!saveLesson(*a, path));
    QCOMPARE(catcher.boxes.size(), 3);
    QCOMPARE(catcher.boxes[2].text, kLessonNotSaved);
    QVERIFY(catcher.boxes[2].informative.endsWith(
        QStringLiteral("Урок больше 1 МБ: очистите график и сохраните урок снова")));
    QCOMPARE(readBytes(path), old);
}

// On a file system that runs out of space (a tiny tmpfs in a mount namespace of this test's own).
void LessonTest::fullFileSystemKeepsOldLesson() {
    // Where such a file system cannot be set up, skipReason says why and the test is skipped
    // instead of failing.
    TinyFileSystem tmp("32k");
    if (!tmp.skipReason().isEmpty()) QSKIP(qPrintable(tmp.skipReason()));

    const QString path = tmp.filePath(QStringLiteral("full.v5lesson"));
    auto a = busyForm({"Command1"});
    // Saved while there is still room, to have an old lesson that can be lost.
    QVERIFY(saveLesson(*a, path));
    const QByteArray old = readBytes(path);
    {
        QFile filler(tmp.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray page(1024, 'x');
        // QFile buffers its writes, so the flush after each 1024 bytes is needed to notice the
        // full disk at once. The file stays after the block and keeps the space taken.
        while (filler.write(page) == page.size() && filler.flush()) {
        }
    }
    QVERIFY(act(*a, QStringLiteral("Command7")));
    MessageCatcher catcher;
    QVERIFY(!saveLesson(*a, path));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, kLessonNotSaved);
    QVERIFY2(catcher.boxes[0].informative.startsWith(path + u'\n'), qPrintable(catcher.boxes[0].informative));
    QCOMPARE(readBytes(path), old);
}

void LessonTest::recentLessons() {
    // Earlier tests have saved and opened lessons too, so the list has to start empty.
    QFile::remove(recentLessonsSettings());
    auto f = busyForm({});
    for (int i = 1; i <= 6; ++i)
        QVERIFY(saveLesson(*f, lesson(qPrintable(QStringLiteral("r%1.v5lesson").arg(i)))));
    QStringList expected;
    // Six saves into a list of five: r6 down to r2 remain, newest first, and r1 has dropped out.
    for (int i = 6; i >= 2; --i)
        expected << lesson(qPrintable(QStringLiteral("r%1.v5lesson").arg(i)));
    // The leading colons pick the program's function; without them the name would mean this test
    // method.
    QCOMPARE(::recentLessons(), expected);
    // Opens r2, the oldest entry, which moves to the front: r2, r6, r5, r4, r3.
    QVERIFY(openLesson(*f, expected.last()));
    QCOMPARE(::recentLessons().first(), expected.last());

    for (PlotSurface *surface : {f->Picture1, f->Picture2}) {
        QVERIFY(menuAction(*surface, kOpenLessonText));
        QCOMPARE(menuAction(*surface, kSaveLessonText)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QMenu *recent = menuAction(*surface, kRecentLessonsText)->menu();
        QVERIFY(recent);
        // Sent by hand, as the menu is not actually shown here.
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 5);
        // An entry shows the file name without its folder.
        QCOMPARE(recent->actions().first()->text(), QStringLiteral("r2.v5lesson"));
    }

    QVERIFY(QFile::remove(expected.first()));
    MessageCatcher catcher;
    // r6 was deleted from the disk just before. Choosing it gives a message and takes it off the
    // list, which goes from five entries to four.
    openRecentLesson(*f, expected.first());
    QCOMPARE(catcher.texts(), QStringList{kLessonMissing});
    QVERIFY(!::recentLessons().contains(expected.first()));
    QCOMPARE(::recentLessons().size(), 4);
}

// Ctrl+O and Ctrl+Shift+S in the window: the dialogs, each for lessons.
void LessonTest::shortcutsOpenTheDialogs() {
    auto f = newForm();
    f->show();
    f->activateWindow();
    // Shortcuts reach a window only when it is active, so the test waits for that before the key.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QStringList seen;
    QTimer poll;
    // The key click does not return while the modal dialog is open, so the dialog has to be read
    // and closed from a timer running in its event loop.
    connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            seen << dialog->windowTitle() + u' ' + dialog->nameFilters().value(0);
            dialog->reject();
        }
    });
    poll.start(5);
    QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
    // The closed dialog may have taken the activation with it, so the window asks for it again
    // before the second shortcut.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(seen, (QStringList{"Открыть урок Урок Vornik5 (*.v5lesson)",
                                "Сохранить урок Урок Vornik5 (*.v5lesson)"}));
}

// The dialog saves under the name as typed, the suffix added, and asks before replacing.
void LessonTest::lessonNamedAsTyped() {
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    QTemporaryDir folder;
    // A folder with exactly the typed name: the dialog must not step into it but save a file
    // beside it. The ".5" in the name must not pass for a suffix either.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("урок 1.5")));
    {
        DialogUser user(folder.path(), QStringLiteral("урок 1.5"));
        saveLessonAs(*f);
        QVERIFY(user.typedIn);
        // The folder of that name is no reason to ask, as the file with the suffix added does not
        // exist yet.
        QCOMPARE(user.questions.size(), 0);
        QCOMPARE(user.boxes.size(), 0);
    }
    const QString saved = QDir(folder.path()).filePath(QStringLiteral("урок 1.5.v5lesson"));
    QCOMPARE(readBytes(saved), lessonJson(currentLesson(*f)));
    // Changes the lesson, so the last comparison fails if the file was not really replaced.
    QVERIFY(click(*f, "Command5"));
    DialogUser user(folder.path(), QStringLiteral("урок 1.5"));
    saveLessonAs(*f);
    QCOMPARE(user.questions.size(), 1);
    QCOMPARE(readBytes(saved), lessonJson(currentLesson(*f)));
}

// The example lesson of the README opens without a message, also from the command line.
void LessonTest::exampleLessonAndCommandLine() {
    const QString example = QFINDTESTDATA("../examples/first-lesson.v5lesson");
    QVERIFY(!example.isEmpty());
    const QString graph = programFolderFile(QStringLiteral("Vornik_graf1.dat"));
    // The folder may already hold a file of this name, so its bytes are kept and put back at the
    // end. Whether it existed is noted separately, so that an empty file is not confused with a
    // missing one.
    const QByteArray kept = readBytes(graph);
    const bool existed = QFile::exists(graph);
    QFile::remove(graph);
    QVERIFY(QFile::copy(QFINDTESTDATA("../examples/Vornik_graf1.dat"), graph));

    // The expected text of Text7 has a decimal point, so the locale must not depend on the
    // machine.
    LocaleScope point(QLocale::c());
    auto f = newForm();
    const Shown fresh = shown(*f);
    // The first argument is the program's own name; with nothing after it no lesson is opened and
    // the result is false.
    QVERIFY(!openLessonFromArguments(*f, {QStringLiteral("vornik5")})); // start-up as always
    compareShown(shown(*f), fresh);
    {
        MessageCatcher catcher;
        QVERIFY(openLessonFromArguments(*f, {QStringLiteral("vornik5"), example}));
        QCOMPARE(catcher.texts(), QStringList());
    }
    QCOMPARE(f->windowTitle(), QStringLiteral("Vornik5 — first-lesson"));
    QCOMPARE(f->Picture1->legendEntries().size(), 2); // Planck's curve and the spectrum
    QVERIFY(f->Check2->isChecked());
    // 5700⁴ is 1 055 600 100 000 000; times 5.67·10⁻⁸ that is 59 852 525.67.
    QCOMPARE(f->Text7->text(), QStringLiteral("59852525.67")); // σ·5700⁴
    QVERIFY(!f->Text8->text().isEmpty());
    // Makes sure something was drawn, so the comparison with the second window is not between two
    // untouched plots.
    QVERIFY(fresh.picture1 != rgb32(f->Picture1->image()));

    // The same as pressing the buttons of the first lesson.
    auto g = newForm();
    {
        MessageCatcher catcher;
        QVERIFY(click(*g, "Check2") && click(*g, "Command1") && click(*g, "Command6"));
    }
    QVERIFY(rgb32(g->Picture1->image()) == rgb32(f->Picture1->image()));
    QCOMPARE(g->Text8->text(), f->Text8->text());

    QFile::remove(graph);
    if (existed) QVERIFY(writeBytes(graph, kept));
}

// Creates the application before the test object, which needs it for the path in graph_. The moc
// file is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(LessonTest)
#include "test_lesson.moc"
