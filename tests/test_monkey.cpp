// A long random run over the real window: random texts in random boxes, random buttons, option
// buttons, check boxes and scroll bars, with data files of every kind of quality beside the
// program. After every step the window must be alive, every message box must be one of the
// program's own, output files may only have grown at their end, no file may appear outside the
// program's folder and the step must end in time.
//
// MONKEY_STEPS, MONKEY_SEED and MONKEY_STEP_LIMIT_MS (the bound of one step) set a long run; a
// failure prints the seed and step to replay it.
#include "app/form1.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <sys/stat.h>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro itself, while Clang answers through __has_feature. The nested #if is
// needed because a preprocessor without __has_feature could not parse the call in one joined
// condition.
#define MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_SANITIZED 1
#endif
#endif
#ifdef MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// What a crash or a hang must still be able to print.
std::atomic<long long> gStep{-1};
// Steady-clock time at which the running step began. The watchdog compares it with the present
// time, so the checks after an action count towards the step as well.
std::atomic<long long> gStepStartMs{0};
// Set by the Joiner in randomRun; the watchdog polls it every 100 ms, so joining the thread may
// take about that long.
std::atomic<bool> gWatchdogStop{false};
// Written before the watchdog thread starts, which is why a plain variable is enough here.
unsigned long long gSeed = 0;
// A fixed buffer, so that reporting a crash needs no QString and no conversion at that moment.
char gLastAction[600] = "";

// The steady clock does not jump when the system time is set, so such a change cannot look like a
// hang.
long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Prints the report once per process. A fault, a signal and the sanitizer callback can follow one
// another, and the first of them names the cause. Steps count from 0, so a failure in step 41
// needs MONKEY_STEPS=42 for the replay to reach it as its last step. Giving MONKEY_STEPS also
// lifts the default time budget, which could otherwise end the replay early.
void printReplay(const char *what) {
    static std::atomic<bool> printed{false};
    if (printed.exchange(true)) return;
    const long long step = gStep.load();
    std::fprintf(stderr,
                 "\nMONKEY %s: seed %llu, step %lld\n  last action: %s\n  replay: MONKEY_SEED=%llu "
                 "MONKEY_STEPS=%lld\n",
                 what, gSeed, step, gLastAction, gSeed, step + 1);
    // Flushed here because the callers may end the process without the normal stdio cleanup.
    std::fflush(stderr);
}

#ifdef MONKEY_SANITIZED
// The sanitizer runtime calls this just before it ends the process, after its own report.
void onSanitizerDeath() {
    printReplay("sanitizer report");
}
#endif
// Prints the replay line and then lets the signal take its normal effect, so the parent process
// still sees a death by that signal and not an ordinary exit.
void onSignal(int sig) {
    printReplay(sig == SIGABRT ? "abort" : "crash");
    // The default action must be back in place before the raise, or this handler would be entered
    // again.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A long run is far beyond Qt Test's five minutes per test function; hangs are this test's own
// watchdog's business. The variable is read when the test program starts, hence so early.
const bool gLongFunctionsAllowed = [] {
    // A value set by the caller wins. The number is in milliseconds, about 23 days, and still fits
    // a signed 32-bit integer.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", "2000000000");
    return true;
}();

// The offscreen platform warns on every window shown; over thousands of steps that would bury
// a failure report.
QtMessageHandler gQtHandler = nullptr;
// Drops just the two warnings matched here and hands everything else to the handler that was
// installed before, so other warnings still reach the test log.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg &&
        (message.contains(u"propagateSizeHints") || message.contains(u"support raise()")))
        return;
    // A message can arrive between the installation of this handler and the assignment of its
    // result to gQtHandler, when the pointer is still null.
    if (gQtHandler) gQtHandler(type, context, message);
}

// Falls back when the variable is unset, empty, not a whole number as in "12abc", or too large for
// 64 bits. Zero and negative numbers are taken as given, so MONKEY_STEPS=0 runs no step.
qint64 envNumber(const char *name, qint64 fallback) {
    bool ok = false;
    const qint64 v = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? v : fallback;
}

// The complete list of accepted message texts. answerModal compares whole strings, so a new or
// reworded message in the program has to be entered here too or the run fails on it.
const QSet<QString> &programTexts() {
    static const QSet<QString> texts = {
        QStringLiteral("Введите правильно данные"), QStringLiteral("Ошибка чтения данных из файла"),
        QStringLiteral("Проверьте данные в файле"), QStringLiteral("Регрессионный анализ не проводился"),
        QStringLiteral("Увеличьте масштаб ошибки"), QStringLiteral("Ошибка при обработке данных"),
    };
    return texts;
}

// A text fit for a log line: control characters escaped, long texts cut.
QString shown(const QString &t) {
    QString out;
    for (QChar c : t.left(60)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (t.size() > 60) out += QStringLiteral("…(%1 chars)").arg(t.size());
    return u'"' + out + u'"';
}

// A missing or unreadable file gives the same empty result as an empty one. Callers that must tell
// them apart test for existence themselves, as checkAfterStep does for output files.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates first, so bytes left by an earlier file of that name do not survive. The check macros
// return from this helper, not from its caller.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// QDir::System is what brings pipes and broken links into the list. Without it a dangling link
// created by the program would go unnoticed.
QStringList entries(const QString &dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Drives one Form1 with random actions and compares the disk and the windows after each of them.
// Qt Test calls initTestCase first and cleanupTestCase last. In between, randomRun repeats the
// cycle of snapshotOutputs, act and checkAfterStep, while modalTimer_ calls answerModal from
// inside whatever event loop a message box has opened.
class MonkeyTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void randomRun();
    void cleanupTestCase();

  private:
    using Rng = std::mt19937_64;
    // Gives 0 to n - 1; n must not be 0. The engine's sequence is fixed by the C++ standard and
    // the modulo adds nothing of the library's own, whereas the results of the standard
    // distributions may differ between libraries.
    quint64 pick(quint64 n) { return rng_() % n; }
    // The list must not be empty. The result refers into the list, so with a temporary list it has
    // to be copied within the same statement, as act does with its pointers.
    template <typename T> const T &pickFrom(const QList<T> &list) {
        return list[qsizetype(pick(list.size()))];
    }

    void writeDataFiles();
    void removeOwnFiles();
    void openForm();
    QString randomText(QLineEdit *box);
    QString randomNumberText();
    QString randomUnicodeText();
    QString act();
    const QString &announce(const QString &action);
    void answerModal();
    QStringList checkAfterStep();
    void snapshotOutputs();

    // One generator serves both the noise files and the steps. An added, removed or reordered draw
    // anywhere changes everything a seed does from there on.
    Rng rng_;
    // Turns null by itself when the form is deleted, which happens after a close because openForm
    // sets WA_DeleteOnClose.
    QPointer<Form1> form_;
    // Object name of each text box to its text in a freshly built form; randomText uses it to put
    // a box back to its start value.
    QMap<QString, QString> startTexts_;
    QString dir_, parentDir_;
    QMap<QString, QByteArray> inputs_;       // our graph and plan files: never to change
    QMap<QString, QByteArray> outputs_;      // Vornik_out* files as they were after the last step
    QTemporaryDir outside_;                  // a folder elsewhere that links in the program's folder lead to
    QMap<QString, QByteArray> outsideFiles_; // its files: never to change, none to be added
    // Folder listings taken before the first step; a name missing from them is new.
    QStringList dirBefore_, parentBefore_, rootBefore_;
    QTimer modalTimer_;
    // Faults found where they cannot be returned, above all in answerModal, which runs from a
    // timer. Emptied before each step and added to that step's faults after the action.
    QStringList boxFaults_;
    int boxes_ = 0;
    QMap<QString, int> boxTexts_; // how often each message was shown
    int aboutClosed_ = 0;
};

void MonkeyTest::initTestCase() {
    // Actions close windows, and closing the last one would otherwise ask the application to quit
    // and end the event loops the test relies on.
    QApplication::setQuitOnLastWindowClosed(false);
    gQtHandler = qInstallMessageHandler(quietHandler);
    dir_ = QCoreApplication::applicationDirPath();
    // Resolves the ".." in the text of the path, so "/a/b/.." becomes "/a".
    parentDir_ = QDir::cleanPath(QDir(dir_).absoluteFilePath(QStringLiteral("..")));
    // Only connected here; the timer starts in randomRun once the form and the data files are
    // ready.
    connect(&modalTimer_, &QTimer::timeout, this, &MonkeyTest::answerModal);
#ifdef MONKEY_SANITIZED
    // The sanitizers handle the crash signals themselves; a report ends in abort() when
    // abort_on_error=1 is among their options.
    __sanitizer_set_death_callback(onSanitizerDeath);
    std::signal(SIGABRT, onSignal);
#else
    // Without a sanitizer in the build, the crash signals are free for the test's own handler.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(sig, onSignal);
#endif
}

// The close may only schedule the form's deletion, so form_ can still be set when it is deleted
// directly; deleting null does nothing. The flush then destroys other windows that asked for
// deferred deletion, before the files go.
void MonkeyTest::cleanupTestCase() {
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    delete form_.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    removeOwnFiles();
}

// Graph files: "T N code" then N lines "p x y". Plan files: pairs "run response".
void MonkeyTest::writeDataFiles() {
    // The count n in the header and the number of lines written are separate, so Vornik_graf3.dat
    // announces 40 points and holds 6. The factor on y0 runs through 3, 5, 2, 4, 1 for p = 1 to 5
    // and then repeats, which gives an uneven curve without using the generator.
    auto graph = [](double T, int n, int code, int points, double x0, double y0) {
        QByteArray s =
            QByteArray::number(T) + ' ' + QByteArray::number(n) + ' ' + QByteArray::number(code) + "\r\n";
        for (int p = 1; p <= points; ++p)
            s += QByteArray::number(p) + ' ' + QByteArray::number(x0 * p, 'E', 4) + ' ' +
                 QByteArray::number(y0 * (1 + (p * 7) % 5), 'E', 4) + "\r\n";
        return s;
    };
    // Puts three pairs on a line, with commas between them: the first plan starts "1 103, 2 106, 3
    // 109" and then a line feed.
    auto plan = [](int pairs, auto response) {
        QByteArray s;
        for (int u = 1; u <= pairs; ++u)
            s += QByteArray::number(u) + ' ' + response(u) + (u % 3 ? ", " : "\n");
        return s;
    };
    // Drawn from rng_, so the seed decides these bytes too. The first 900 become a graph file and
    // the other 2100 a plan file.
    QByteArray noise(3000, '\0');
    for (char &c : noise)
        c = char(pick(256));

    // Good files stand beside ones that are short, empty, random or out of range. In
    // Vornik_graf7.dat the second x is already 2 * 1e308, which overflows to infinity. The order
    // matters: entries 0 and 9, the first graph and the first plan, are reused below for the
    // folder outside.
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("Vornik_graf1.dat"), graph(5700, 20, 1, 20, 2e13, 1e-15)},
        {QStringLiteral("Vornik_graf2.dat"), graph(3000, 30, 2, 30, 1e-7, 5e12)},
        {QStringLiteral("Vornik_graf3.dat"), graph(5700, 40, 1, 6, 1e13, 1e-15)},
        {QStringLiteral("Vornik_graf4.dat"), noise.left(900)},
        {QStringLiteral("Vornik_graf5.dat"), graph(5700, 60, 1, 60, 1e13, 1e-15)},
        {QStringLiteral("Vornik_graf6.dat"), QByteArray("0 0 1\r\n")},
        {QStringLiteral("Vornik_graf7.dat"), graph(1e308, 5, 3, 5, 1e308, 1e308)},
        {QStringLiteral("Vornik_graf8.dat"), QByteArray()},
        // Every density 0 or below: the scales fail ("Проверьте данные в файле").
        {QStringLiteral("Vornik_graf9.dat"), graph(5700, 12, 1, 12, 1e14, -1e-9) + "\r\n"},
        {QStringLiteral("Vornik_plan1.dat"), plan(31, [](int u) { return QByteArray::number(100 + 3 * u); })},
        {QStringLiteral("Vornik_plan2.dat"),
         plan(31, [](int u) { return QByteArray::number(1352 + u) + "E-3"; })},
        {QStringLiteral("Vornik_plan3.dat"), plan(10, [](int u) { return QByteArray::number(u); })},
        {QStringLiteral("Vornik_plan4.dat"), noise.mid(900)},
        {QStringLiteral("Vornik_plan5.dat"),
         plan(31, [](int u) { return QByteArray(u % 2 ? "1E308" : "-1E308"); })},
        {QStringLiteral("Vornik_plan6.dat"), plan(31, [](int u) { return "1," + QByteArray::number(u); })},
        {QStringLiteral("Vornik_plan7.dat"),
         plan(31, [](int u) { return u == 5 ? QByteArray("пять") : "7"; })},
        {QStringLiteral("Vornik_plan8.dat"), QByteArray()},
    };
    // Keeps the exact bytes written, which checkAfterStep compares with the files after each step.
    inputs_.clear();
    for (const auto &[name, bytes] : files) {
        writeFile(QDir(dir_).filePath(name), bytes);
        inputs_[name] = bytes;
    }
    // Folders named like the prefixes: a file number that escaped the folder through them
    // ("/../../x") would reach the watched parent folder or the root.
    for (const char *prefix : {"Vornik_out", "Vornik_plan", "Vornik_graf"})
        QDir(dir_).mkpath(QString::fromLatin1(prefix));

    // Links out of the folder: the files that are only read may be read through them, the output
    // file is never written through one (nor its missing target created). Pipes and a folder
    // under data-file names are refused at once.
    QVERIFY(outside_.isValid());
    // There is no absent.dat here on purpose: the link to it dangles, and the file would show up
    // as a new entry if something created it through the link.
    outsideFiles_ = {{QStringLiteral("target.dat"), QByteArray("not the program's\n")},
                     {QStringLiteral("graph.dat"), files[0].second},
                     {QStringLiteral("plan.dat"), files[9].second}};
    for (auto it = outsideFiles_.cbegin(); it != outsideFiles_.cend(); ++it)
        writeFile(outside_.filePath(it.key()), it.value());
    // The numbers 10 to 13 used here and below also stand in randomText's fileNumbers, so the run
    // can ask for the links, the pipes and the folder.
    const QList<QPair<const char *, const char *>> links = {{"Vornik_out10.dat", "target.dat"},
                                                            {"Vornik_out11.dat", "absent.dat"},
                                                            {"Vornik_out12.dat", "graph.dat"},
                                                            {"Vornik_graf10.dat", "graph.dat"},
                                                            {"Vornik_plan10.dat", "plan.dat"}};
    for (const auto &[name, target] : links)
        QVERIFY(
            QFile::link(outside_.filePath(QLatin1String(target)), QDir(dir_).filePath(QLatin1String(name))));
    // Opening a pipe for reading normally waits until somebody writes to it, so code that opens
    // one blindly would stall until the watchdog ends the run.
    for (const char *fifo : {"Vornik_graf11.dat", "Vornik_plan11.dat", "Vornik_out13.dat"})
        QCOMPARE(::mkfifo(QFile::encodeName(QDir(dir_).filePath(QLatin1String(fifo))).constData(), 0600), 0);
    QVERIFY(QDir(dir_).mkpath(QStringLiteral("Vornik_graf12.dat")));
}

// Also called before the run, since a crash or the watchdog's exit skips cleanupTestCase and
// leaves files behind. Removing a link takes away the link itself and not its target.
void MonkeyTest::removeOwnFiles() {
    QDir dir(dir_);
    // Links (also broken ones) and pipes too.
    for (const QString &name :
         dir.entryList({QStringLiteral("Vornik_*")}, QDir::Files | QDir::System | QDir::Hidden))
        dir.remove(name);
    // Folders need a pass of their own because QDir::remove deletes files only.
    for (const QString &name : dir.entryList({QStringLiteral("Vornik_*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(dir.filePath(name)).removeRecursively();
}

// Destroys the old form completely, with any deletions still pending, before the new one is built,
// so that two main windows do not exist side by side.
void MonkeyTest::openForm() {
    delete form_.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form_ = new Form1;
    form_->setAttribute(Qt::WA_DeleteOnClose); // as the program runs it
    form_->show();
}

// Builds texts such as "-12,345E-7" that have the form of a number but not always a value a double
// can hold.
QString MonkeyTest::randomNumberText() {
    const QString sep = pick(2) ? QStringLiteral(",") : QStringLiteral(".");
    QString t = pick(4) == 0 ? QStringLiteral("-") : QString();
    // One time in three the draw is divided by 1000 as an integer, which leaves 0 to 99; otherwise
    // the range is 0 to 99999.
    t += QString::number(pick(100000) / (pick(3) ? 1 : 1000));
    if (pick(2)) t += sep + QString::number(pick(1000));
    // Exponents reach 329 in both directions, past the range of a double, so overflow and
    // underflow both occur.
    if (pick(3) == 0)
        t += (pick(2) ? QStringLiteral("E") : QStringLiteral("e")) +
             (pick(2) ? QStringLiteral("-") : QString()) + QString::number(pick(330));
    return t;
}

// Chooses a range first and then a code point in it, so the ten code points of a small range come
// up as often as the 256 of a large one. The length is 0 to 11, so the text may be empty.
QString MonkeyTest::randomUnicodeText() {
    static const QList<QPair<uint, uint>> ranges = {{0x20, 0x7e},     {0x00, 0x1f},     {0x400, 0x4ff},
                                                    {0x660, 0x669},   {0xff10, 0xff19}, {0x300, 0x36f},
                                                    {0x4e00, 0x4e40}, {0xd800, 0xdfff}, {0x1f600, 0x1f64f}};
    QString t;
    const int n = int(pick(12));
    for (int i = 0; i < n; ++i) {
        const auto [lo, hi] = pickFrom(ranges);
        // Both ends belong to the range: 0x660 to 0x669 has a width of 10, and the draw adds 0 to
        // 9.
        const char32_t cp = char32_t(lo + pick(hi - lo + 1));
        // A QChar holds one UTF-16 unit, so code points from 0x10000 up have to be turned into a
        // surrogate pair.
        if (cp >= 0x10000)
            t += QString::fromUcs4(&cp, 1);
        else
            t += QChar(char16_t(cp)); // lone surrogates included on purpose
    }
    return t;
}

// Text12 gets a file number in half of the cases and a path-like text in three of ten; the rest
// fall through to the general mix. That mix is 25% start text, 25% valid, 15% boundary, 17%
// garbage, 2% very long, 8% random number and 8% random Unicode. The large share of usable values
// lets actions get past the first input check often enough.
QString MonkeyTest::randomText(QLineEdit *box) {
    // Decimal commas and decimal points are mixed on purpose, and a few texts carry a sign or
    // surrounding blanks.
    static const QStringList valid = {
        "1",       "0,5",  "0.5",     "3",     "100", "5700", "4,626E-50", "4.626E-50", "-8",   "1E-3",
        "40",      "5000", "20000",   "1,5",   "2.5", " 12 ", "+7",        "1,67E-27",  "10",   "2",
        "4,8E-11", "0,1",  "1352E-3", "2E-10", "50",  "300",  "6000",      "0.2",       "1e13", "4"};
    // Values on both sides of the 16-bit and 32-bit integer limits and at the ends of the range of
    // a double, where conversions overflow or drop to zero.
    static const QStringList boundary = {"0",
                                         "-1",
                                         "-0",
                                         "1E308",
                                         "-1E308",
                                         "1E-320",
                                         "32767",
                                         "32768",
                                         "-32768",
                                         "-32769",
                                         "2147483647",
                                         "2147483648",
                                         "-2147483649",
                                         "10001",
                                         "10002",
                                         "1E309",
                                         "65536",
                                         "0,0000001",
                                         "1,7976931348623157E308",
                                         "4,9E-324",
                                         "1E-400",
                                         "0.5E-320",
                                         "2,5",
                                         "3,5"};
    // Includes digits outside ASCII, embedded null characters and printf-like text, besides
    // numbers that are merely malformed.
    static const QStringList garbage = {"abc",
                                        "inf",
                                        "-inf",
                                        "nan",
                                        "NaN",
                                        "&H10",
                                        "0x10",
                                        "   ",
                                        "",
                                        "1e",
                                        "E5",
                                        "1,2,3",
                                        "1..2",
                                        "--1",
                                        "+-1",
                                        "1 2",
                                        "\t",
                                        "привет",
                                        "двадцать",
                                        "١٢٣",
                                        "１２",
                                        "\u22121",
                                        "1\u00a0000",
                                        "½",
                                        "1\n2",
                                        "\x01\x07",
                                        "\x1b[0m",
                                        "😀",
                                        QString(QChar(0)),
                                        QStringLiteral("1") + QChar(0),
                                        "%s%n",
                                        "'; --",
                                        "1e99999999999"};
    // Most of these match a file from writeDataFiles, good or bad; 99 matches none, and 07 differs
    // from 7 only as text.
    static const QStringList fileNumbers = {"1", "2",  "3",  "4",  "5",  "6",  "7", "8",
                                            "9", "99", "07", "10", "11", "12", "13"};
    // Placed right after a prefix that is also a folder, "/../../MonkeyEscape" leads from
    // Vornik_out to the parent folder. checkAfterStep looks for new names there, and for the name
    // MonkeyEscape in the root.
    static const QStringList pathLike = {"..",
                                         ".",
                                         "a/b",
                                         "a\\b",
                                         "/",
                                         "\\",
                                         "../x",
                                         "/../MonkeyEscape",
                                         "/../../MonkeyEscape",
                                         "\\..\\..\\MonkeyEscape",
                                         "/../../../../../../../../../../../MonkeyEscape",
                                         "1/../1",
                                         "~",
                                         "*",
                                         "?",
                                         "con",
                                         "1 ",
                                         " 1"};

    if (box == form_->Text12) {
        const quint64 r = pick(10);
        if (r < 5) return pickFrom(fileNumbers);
        if (r < 8) return pickFrom(pathLike);
    }
    const quint64 r = pick(100);
    if (r < 25) return startTexts_.value(box->objectName());
    if (r < 50) return pickFrom(valid);
    if (r < 65) return pickFrom(boundary);
    if (r < 82) return pickFrom(garbage);
    if (r < 84) return QString(10000, pick(2) ? u'9' : u'a');
    if (r < 92) return randomNumberText();
    return randomUnicodeText();
}

// Kept where a crash or hang report can still print it.
const QString &MonkeyTest::announce(const QString &action) {
    // Cuts the text to 599 bytes and terminates it. The returned reference is the argument itself,
    // so a caller that passes a temporary must copy the result in the same statement.
    qstrncpy(gLastAction, action.toUtf8().constData(), sizeof gLastAction);
    return action;
}

// One random user action; returns what it did.
QString MonkeyTest::act() {
    if (!form_) openForm();
    // Valid only until the form is replaced: after openForm or a flush of deferred deletions, f
    // may refer to a destroyed window.
    Form1 &f = *form_;
    // Out of 100 steps about 42 type a text, 33 press a button, 4 close Form2, 8 select an option,
    // 5 toggle a check box, 7 move a scroll bar and 1 restarts the form.
    const quint64 r = pick(100);
    if (r < 42) {
        QList<QLineEdit *> boxes = f.findChildren<QLineEdit *>();
        // Sorted by name so that a drawn index means the same box even if the order of the form's
        // children changes.
        std::sort(boxes.begin(), boxes.end(),
                  [](QLineEdit *a, QLineEdit *b) { return a->objectName() < b->objectName(); });
        QLineEdit *box = pickFrom(boxes);
        const QString text = randomText(box);
        const QString action =
            announce(QStringLiteral("type %1 into %2").arg(shown(text), box->objectName()));
        // Runs the form's handlers for changed text at once, which is why the action was announced
        // before it.
        box->setText(text);
        return action;
    }
    if (r < 75) {
        static const QStringList commands = {"Command1",  "Command2",  "Command3",  "Command4", "Command5",
                                             "Command6",  "Command7",  "Command8",  "Command9", "Command10",
                                             "Command11", "Command12", "Command13", "Command14"};
        // Command16 ends the window, so it is kept rare: about one button press in 60.
        const QString name = pick(60) == 0 ? QStringLiteral("Command16") : pickFrom(commands);
        auto *button = f.findChild<QAbstractButton *>(name);
        if (!button) {
            // A missing button is reported as a fault of this step instead of crashing the test on
            // a null pointer.
            boxFaults_ << QStringLiteral("no button ") + name;
            return name;
        }
        announce(QStringLiteral("click ") + name);
        // If the handler opens a message box, this call returns only after answerModal has closed
        // it from the timer.
        button->click();
        if (name == u"Command16") {
            // Completes a deletion that the click has only scheduled; otherwise it would wait for
            // an event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            openForm(); // the window is gone: start the program again
        }
        return QStringLiteral("click ") + name;
    }
    if (r < 79) {
        // Form2 is a window of its own, hence the search among the top-level widgets and not among
        // the children of the form. The function returns right after the flush below, so pointers
        // left in this list are not used once windows may have been destroyed.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != u"Form2" || !w->isVisible()) continue;
            if (auto *close = w->findChild<QAbstractButton *>(QStringLiteral("Command1"))) {
                announce(QStringLiteral("click Form2.Command1"));
                ++aboutClosed_;
                close->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return QStringLiteral("click Form2.Command1");
            }
        }
        return QStringLiteral("click About");
    }
    if (r < 87) {
        QList<QRadioButton *> options = f.findChildren<QRadioButton *>();
        std::sort(options.begin(), options.end(),
                  [](QRadioButton *a, QRadioButton *b) { return a->objectName() < b->objectName(); });
        QRadioButton *option = pickFrom(options);
        announce(QStringLiteral("select ") + option->objectName());
        // A click emits the same signals as a user's press, while setChecked would not emit
        // clicked.
        option->click();
        return QStringLiteral("select ") + option->objectName();
    }
    if (r < 92) {
        QCheckBox *box = pickFrom(QList<QCheckBox *>{f.Check1, f.Check2, f.Check4});
        announce(QStringLiteral("toggle ") + box->objectName());
        box->click();
        return QStringLiteral("toggle %1 to %2").arg(box->objectName()).arg(box->isChecked());
    }
    if (r < 99) {
        QScrollBar *bar = pickFrom(QList<QScrollBar *>{f.VScroll1, f.VScroll2, f.HScroll1});
        // Both ends can be reached: a bar from 0 to 100 draws from 101 values. If minimum and
        // maximum are equal, the draw is pick(1), which is 0.
        const int value = bar->minimum() + int(pick(quint64(bar->maximum() - bar->minimum()) + 1));
        announce(QStringLiteral("move %1 to %2").arg(bar->objectName()).arg(value));
        bar->setValue(value);
        return QStringLiteral("move %1 to %2").arg(bar->objectName()).arg(value);
    }
    announce(QStringLiteral("start the program again"));
    openForm();
    return QStringLiteral("start the program again");
}

// Every modal window must be the program's own message box; each is answered with its button.
void MonkeyTest::answerModal() {
    // Called every 2 ms, also from the nested event loop of an open box, where act is still
    // waiting for its click to return. Without a modal window there is nothing to do.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) return;
    ++boxes_;
    auto *box = qobject_cast<QMessageBox *>(modal);
    // Counted before the checks, so unexpected boxes appear in the final statistics as well.
    ++boxTexts_[modal->windowTitle() + u'|' + (box ? box->text() : QString())];
    // Closed although it is a fault: left open, it would keep act from returning, and the run
    // would end as a hang without this message.
    if (!box) {
        boxFaults_ << QStringLiteral("a modal window that is no message box: %1").arg(modal->objectName());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    const QList<QAbstractButton *> buttons = box->buttons();
    if (box->windowTitle() != u"Vornik")
        boxFaults_ << QStringLiteral("message box titled %1").arg(shown(box->windowTitle()));
    if (buttons.size() != 1 || box->standardButton(buttons.value(0)) != QMessageBox::Ok)
        boxFaults_ << QStringLiteral("message box with %1 buttons, not one OK").arg(buttons.size());
    // Text and title are checked before the button is pressed, while the box is still open.
    if (!programTexts().contains(box->text()))
        boxFaults_ << QStringLiteral("message box text %1").arg(shown(box->text()));
    // Either way the box has to close, or its event loop would go on and the step could not end.
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

void MonkeyTest::snapshotOutputs() {
    // Rebuilt from the disk before each step, so files created by the last step get their
    // reference content here.
    outputs_.clear();
    QDir dir(dir_);
    // Without QDir::System the pipe Vornik_out13.dat and the dangling link are not listed. Reading
    // the pipe would block the test itself.
    for (const QString &name : dir.entryList({QStringLiteral("Vornik_out*")}, QDir::Files | QDir::Hidden))
        outputs_[name] = readAll(dir.filePath(name));
}

// Collects all faults of a step instead of stopping at the first, since one cause often shows in
// several places. An empty list means that the step passed.
QStringList MonkeyTest::checkAfterStep() {
    QStringList faults;
    if (!form_ || !form_->isVisible()) faults << QStringLiteral("the main window is gone");
    if (QApplication::activeModalWidget())
        faults << QStringLiteral("a modal window is still open after the step");
    // The event loop still turns.
    bool turned = false;
    // If exec returns without the timer having fired, for instance after the application was told
    // to quit, turned stays false. If it does not return at all, the watchdog ends the run.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        turned = true;
        loop.quit();
    });
    loop.exec();
    if (!turned) faults << QStringLiteral("the event loop does not respond");

    QDir dir(dir_);
    for (auto it = inputs_.cbegin(); it != inputs_.cend(); ++it)
        if (readAll(dir.filePath(it.key())) != it.value())
            faults << QStringLiteral("data file %1 changed").arg(it.key());
    // Counts the files known from the snapshot. Above 1 MiB in total they are removed at the end,
    // except for links, which are test cases themselves. The next snapshot no longer lists the
    // removed files, so they are not reported as lost.
    qint64 total = 0;
    for (auto it = outputs_.cbegin(); it != outputs_.cend(); ++it) {
        const QString path = dir.filePath(it.key());
        // Growth at the end passes: "ab" may become "abc" but not "b". A file that was empty
        // before accepts any content, hence the separate test that it still exists.
        const QByteArray now = readAll(path);
        if (!QFile::exists(path))
            faults << QStringLiteral("output file %1 disappeared").arg(shown(it.key()));
        else if (!now.startsWith(it.value()))
            faults << QStringLiteral("output file %1 lost its earlier content (%2 -> %3 bytes)")
                          .arg(shown(it.key()))
                          .arg(it.value().size())
                          .arg(now.size());
        total += now.size();
    }
    // New names are accepted only in the form Vornik_out*.dat. Others are reported and deleted,
    // since removeOwnFiles would miss those without the Vornik_ prefix.
    const QStringList inDir = entries(dir_);
    for (const QString &name : inDir)
        if (!dirBefore_.contains(name) && !(name.startsWith(u"Vornik_out") && name.endsWith(u".dat"))) {
            faults << QStringLiteral("unexpected file %1 in the program's folder").arg(shown(name));
            dir.remove(name);
        }
    // Any new name counts, whoever made it, so nothing else may create files in the parent folder
    // during a run.
    for (const QString &name : entries(parentDir_))
        if (!parentBefore_.contains(name)) {
            faults << QStringLiteral("file %1 appeared beside the program's folder").arg(shown(name));
            QFile::remove(QDir(parentDir_).filePath(name));
        }
    // Compares names and order. The map keys are sorted, and the folder listing gives the same
    // order for these lower-case names; a name with capitals could break that.
    if (entries(outside_.path()) != QStringList(outsideFiles_.keys()))
        faults << QStringLiteral("the folder outside changed: %1").arg(entries(outside_.path()).join(u' '));
    for (auto it = outsideFiles_.cbegin(); it != outsideFiles_.cend(); ++it)
        if (readAll(outside_.filePath(it.key())) != it.value())
            faults << QStringLiteral("file %1 outside the folder was written through a link").arg(it.key());
    // Other programs may write to the root too, so only names that start like the program's files
    // or the escape texts count here.
    for (const QString &name : entries(QStringLiteral("/")))
        if (!rootBefore_.contains(name) && (name.startsWith(u"Vornik") || name.startsWith(u"MonkeyEscape"))) {
            faults << QStringLiteral("file %1 appeared in the root folder").arg(shown(name));
            QFile::remove(QStringLiteral("/") + name);
        }
    // Keep the appended files small over a long run: start them afresh.
    if (total > (1 << 20))
        for (auto it = outputs_.cbegin(); it != outputs_.cend(); ++it)
            if (!QFileInfo(dir.filePath(it.key())).isSymLink()) dir.remove(it.key());
    return faults;
}

void MonkeyTest::randomRun() {
    // The default seed is fixed, so runs without MONKEY_SEED make the same choices and differ only
    // in how far the time budget lets them go.
    gSeed = quint64(envNumber("MONKEY_SEED", 20261222));
    const qint64 steps = envNumber("MONKEY_STEPS", 3000);
    const qint64 limitMs = envNumber("MONKEY_STEP_LIMIT_MS", 20000);
    // The default run also stops at a time budget, so that it stays quick in every build; a run
    // with a given step count does all of its steps unless MONKEY_SECONDS is given too.
    const qint64 budgetMs =
        1000 * envNumber("MONKEY_SECONDS", qEnvironmentVariableIsSet("MONKEY_STEPS") ? 0 : 45);
    // Must come before writeDataFiles, which already draws the noise bytes.
    rng_.seed(gSeed);
    qInfo("monkey: seed %llu, %lld steps, %lld ms per step at most", gSeed, steps, limitMs);

    removeOwnFiles();
    writeDataFiles();
    {
        // Never shown and destroyed at the end of the block; it serves only to read the start
        // texts.
        Form1 fresh;
        for (QLineEdit *box : fresh.findChildren<QLineEdit *>())
            startTexts_[box->objectName()] = box->text();
    }
    openForm();
    // Listed after the data files and the first form exist, so that whatever they created is not
    // taken for a product of a step.
    dirBefore_ = entries(dir_);
    parentBefore_ = entries(parentDir_);
    rootBefore_ = entries(QStringLiteral("/"));

    // A step that never ends cannot report itself: this thread does, and ends the process.
    gStepStartMs = nowMs();
    std::thread watchdog([limitMs] {
        while (!gWatchdogStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // The 5 seconds on top leave room for the normal check: a step that is slow but ends
            // is reported with its full history, and only one still running at 25 seconds, with
            // the default limit, is cut off here.
            if (gStep >= 0 && nowMs() - gStepStartMs > limitMs + 5000) {
                printReplay("hang (a step did not end)");
                // Ends the process without destructors or exit handlers, which could wait for the
                // very thread that hangs.
                std::_Exit(3);
            }
        }
    });
    // Destroying a std::thread that is still joinable terminates the program, and QFAIL leaves the
    // function in the middle of the loop. Declared after the thread, this object is destroyed
    // before it and joins it on every way out.
    struct Joiner {
        std::thread &t;
        ~Joiner() {
            gWatchdogStop = true;
            t.join();
        }
    } joiner{watchdog};

    modalTimer_.start(2);
    std::deque<QString> recent;
    QElapsedTimer clock, total;
    total.start();
    qint64 slowest = 0;
    qint64 done = 0;
    for (qint64 step = 0; step < steps; ++step, ++done) {
        // Tested between steps, so a running step is finished first. A budget of 0 means no time
        // limit.
        if (budgetMs > 0 && total.elapsed() > budgetMs) {
            qInfo("monkey: time budget spent after %lld steps", step);
            break;
        }
        // Taken before the clock starts, so reading the old files does not count towards the
        // step's time.
        snapshotOutputs();
        boxFaults_.clear();
        gStepStartMs = nowMs();
        gStep = step;
        clock.start();
        // Emptied so that a crash before the next announce does not blame the action of the step
        // before.
        gLastAction[0] = 0;
        QString action;
        QStringList faults;
        // act calls the form's handlers directly, so an exception from one can arrive here. act
        // then returns nothing, and the announced text stands in for the action.
        try {
            action = act();
        } catch (const std::exception &e) {
            action = QString::fromUtf8(gLastAction);
            faults
                << QStringLiteral("an exception left the event handler: %1").arg(QString::fromUtf8(e.what()));
        } catch (...) {
            action = QString::fromUtf8(gLastAction);
            faults << QStringLiteral("an exception left the event handler");
        }
        faults += boxFaults_;
        faults += checkAfterStep();
        // Covers the action and the checks after it, including the time message boxes waited for
        // an answer.
        const qint64 elapsed = clock.elapsed();
        slowest = std::max(slowest, elapsed);
        if (elapsed > limitMs) faults << QStringLiteral("the step took %1 ms").arg(elapsed);
        recent.push_back(QStringLiteral("%1: %2").arg(step).arg(action));
        // Keeps the last 25 actions, because a fault may need several steps to build up.
        if (recent.size() > 25) recent.pop_front();
        if (!faults.isEmpty()) {
            for (const QString &line : recent)
                std::fprintf(stderr, "  %s\n", line.toUtf8().constData());
            printReplay("fault");
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2, after \"%3\": %4")
                                 .arg(gSeed)
                                 .arg(step)
                                 .arg(action, faults.join(QStringLiteral("; ")))));
        }
        // Ten progress lines in a long run: with 20000 steps, one after every 2000. The lower
        // bound also keeps steps / 10 from being 0.
        if (steps >= 10000 && (step + 1) % (steps / 10) == 0)
            qInfo("monkey: %lld steps, %d message boxes, slowest step %lld ms", step + 1, boxes_, slowest);
    }
    modalTimer_.stop();
    // Tells the watchdog that no step is running, so the work after the loop is not measured
    // against the last step's start.
    gStep = -1;
    qInfo("monkey: %lld steps done in %lld ms, %d message boxes answered, slowest step %lld ms, About closed "
          "%d "
          "times",
          done, total.elapsed(), boxes_, slowest, aboutClosed_);
    // Shows which messages the run provoked at all; a known text that is absent points to a path
    // the random input did not reach.
    for (auto it = boxTexts_.cbegin(); it != boxTexts_.cend(); ++it)
        qInfo("monkey: %6d x %s", it.value(), it.key().toUtf8().constData());
}

// Supplies main with a QApplication. The class is declared in a .cpp file, so its moc output has
// to be included at the end.
QTEST_MAIN(MonkeyTest)
#include "test_monkey.moc"
