// The data files and the file system: special files and huge files refused at once, whole records
// only on a full disk, no writing through a link, files with a byte-order mark, one message box at
// a time (centred over the layout, naming the file that failed), and the picture's save dialog
// asking before it replaces a file.
//
// The data files are written beside this test program (the folder the program reads) under file
// numbers beginning with "sf", which no other test uses, and removed again.
#include "plot/figure.h"
#include "plot/picture_menu.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
const QString kReadMessage = QStringLiteral("Ошибка чтения данных из файла");
const QString kInputMessage = QStringLiteral("Введите правильно данные");
const QString kNotRegular = QStringLiteral("Это не обычный файл");
const QString kLink = QStringLiteral("Это символическая ссылка");

QString besideProgram(const QString &name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}
QString graphPath(const QString &no) {
    return besideProgram(QStringLiteral("Vornik_graf%1.dat").arg(no));
}
QString planPath(const QString &no) {
    return besideProgram(QStringLiteral("Vornik_plan%1.dat").arg(no));
}
QString outPath(const QString &no) {
    return besideProgram(QStringLiteral("Vornik_out%1.dat").arg(no));
}

// Whatever a test placed under a data file's name: file, link, pipe or folder.
void removeEntry(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) != 0) ::rmdir(name.constData());
}

// A small graph file as the help describes it: 5700 K, three points in Hz.
const QByteArray kGraph = "5700 3 1\r\n1 1E14 1E-9\r\n2 2E14 2E-9\r\n3 3E14 15E-10\r\n";

// 31 pairs, enough for every plan.
QByteArray planFile(const QByteArray &fifth = "1357E-3") {
    QByteArray s;
    for (int u = 1; u <= 31; ++u)
        s += QByteArray::number(u) + ", " + (u == 5 ? fifth : QByteArray::number(100 + 3 * u)) + "\r\n";
    return s;
}

// A failure that today's program waits on for ever (a pipe that no one writes, a reader that no
// one feeds) must fail the test, not hang it: after a while this thread gives every pipe the
// other end and then takes it away, so that a blocked open or read returns.
class PipeUnblocker {
  public:
    PipeUnblocker(QString fifo, int writeEnd) : fifo_(QFile::encodeName(fifo)), writeEnd_(writeEnd) {
        thread_ = std::thread([this] { run(); });
    }
    ~PipeUnblocker() {
        stop_ = true;
        thread_.join();
        if (const int fd = writeEnd_.exchange(-1); fd >= 0) ::close(fd);
    }

  private:
    void run() {
        const auto start = std::chrono::steady_clock::now();
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) continue;
            if (const int fd = writeEnd_.exchange(-1); fd >= 0) ::close(fd);
            if (!fifo_.isEmpty())
                if (const int fd = ::open(fifo_.constData(), O_RDWR | O_NONBLOCK); fd >= 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    ::close(fd);
                }
        }
    }
    QByteArray fifo_;
    std::atomic<int> writeEnd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The response column of a plan run and the list of a graph file: the texts drawn on Picture1.
QStringList drawnTexts(const PlotRecorder &r) {
    QStringList out;
    for (const PlotRecorder::Text &t : r.texts)
        out << QStringLiteral("%1,%2 %3").arg(t.at.x()).arg(t.at.y()).arg(t.text);
    return out;
}

// The ends of the records of a Planck block: each header and data record ends in an empty line.
QList<qsizetype> recordEnds(const QByteArray &block) {
    QList<qsizetype> ends;
    for (qsizetype at = block.indexOf("\r\n\r\n"); at >= 0; at = block.indexOf("\r\n\r\n", at + 4))
        ends << at + 4;
    return ends;
}
} // namespace

class SafetyTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void specialFilesAnsweredAtOnce_data();
    void specialFilesAnsweredAtOnce();
    void hugeFilesRefusedUnread_data();
    void hugeFilesRefusedUnread();
    void failedAppendLeavesWholeRecords();
    void fullFileSystemLeavesWholeRecords();
    void outputNeverWrittenThroughALink_data();
    void outputNeverWrittenThroughALink();
    void readFilesMayBeLinks();
    void markedFilesReadLikePlainOnes_data();
    void markedFilesReadLikePlainOnes();
    void oneMessageBoxAtATime();
    void messageBoxCentredOverTheLayout_data();
    void messageBoxCentredOverTheLayout();
    void saveDialogAsksBeforeReplacing_data();
    void saveDialogAsksBeforeReplacing();

  private:
    // Runs the command that uses the file, with the file number; returns the boxes it showed.
    QVector<MessageCatcher::Box> runWith(const QString &command, const QString &fileNo);
    // A recording Planck run into the given output file; returns the boxes it showed.
    QVector<MessageCatcher::Box> recordPlanck(const QString &fileNo,
                                              const QString &nOut = QStringLiteral("40"));
    std::unique_ptr<Form1> f;
    QStringList made_; // data files this test made beside the program
};

void SafetyTest::init() {
    f = newForm();
}

void SafetyTest::cleanup() {
    f.reset();
    for (const QString &path : std::as_const(made_))
        removeEntry(path);
    made_.clear();
}

namespace {
// A box no message has, for a step that did not happen: every check of the boxes then fails.
QVector<MessageCatcher::Box> missingStep(const char *control) {
    return {MessageCatcher::Box{QStringLiteral("no control"), QString::fromLatin1(control), 0, {}, {}}};
}
} // namespace

QVector<MessageCatcher::Box> SafetyTest::runWith(const QString &command, const QString &fileNo) {
    if (!typeInto(*f, "Text12", fileNo)) return missingStep("Text12");
    MessageCatcher catcher;
    bool clicked = false;
    if (command == u"graph") {
        clicked = click(*f, "Command6");
    } else if (command == u"plan") {
        clicked = click(*f, "Option2") && click(*f, "Command2");
    } else {
        f->Check1->setChecked(true);
        clicked = click(*f, "Command1");
    }
    if (!clicked) return missingStep("the command's button");
    return catcher.boxes;
}

QVector<MessageCatcher::Box> SafetyTest::recordPlanck(const QString &fileNo, const QString &nOut) {
    if (!typeInto(*f, "Text39", nOut)) return missingStep("Text39");
    return runWith(QStringLiteral("output"), fileNo);
}

void SafetyTest::specialFilesAnsweredAtOnce_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    for (const char *command : {"graph", "plan"}) {
        QTest::addRow("%s: named pipe", command) << command << "fifo" << kNotRegular;
        QTest::addRow("%s: link to a pipe being read", command) << command << "pipe" << kNotRegular;
        QTest::addRow("%s: folder", command) << command << "folder" << kNotRegular;
        QTest::addRow("%s: link to a device", command) << command << "device" << kNotRegular;
        QTest::addRow("%s: missing", command) << command << "missing" << QStringLiteral("Нет такого файла");
    }
    QTest::newRow("output: named pipe") << "output"
                                        << "fifo" << kNotRegular;
    QTest::newRow("output: link to a pipe") << "output"
                                            << "pipe" << kLink;
    QTest::newRow("output: folder") << "output"
                                    << "folder" << kNotRegular;
}

// Each is refused before it is opened, with the command's file message at once; the box names
// the file and why.
void SafetyTest::specialFilesAnsweredAtOnce() {
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString no = QStringLiteral("sfspecial");
    const QString path = command == u"graph"  ? graphPath(no)
                         : command == u"plan" ? planPath(no)
                                              : outPath(no);
    removeEntry(path);
    made_ << path;
    const QByteArray name = QFile::encodeName(path);
    int ends[2] = {-1, -1};
    if (kind == u"fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == u"pipe") {
        // As /dev/stdin is when the program is started from a pipe: the reader's end of a pipe
        // whose writer never writes nor closes.
        QCOMPARE(::pipe(ends), 0);
        const int end = command == u"output" ? ends[1] : ends[0];
        QVERIFY(QFile::link(QStringLiteral("/proc/self/fd/%1").arg(end), path));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    const int readEnd = ends[0];
    QVector<MessageCatcher::Box> boxes;
    QElapsedTimer clock;
    {
        PipeUnblocker unblocker(kind == u"fifo" ? path : QString(), ends[1]);
        clock.start();
        boxes = runWith(command, no);
    }
    const qint64 elapsed = clock.elapsed();
    if (readEnd >= 0) {
        // Nothing reached the pipe (its writer is closed by now: the end of the file).
        char c;
        QCOMPARE(::fcntl(readEnd, F_SETFL, O_NONBLOCK), 0);
        QCOMPARE(::read(readEnd, &c, 1), ssize_t(0));
        ::close(readEnd);
    }
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("answered after %1 ms").arg(elapsed)));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, command == u"output" ? kInputMessage : kReadMessage);
    QCOMPARE(boxes[0].title, QStringLiteral("Vornik"));
    QCOMPARE(boxes[0].buttons, 1);
    QCOMPARE(boxes[0].informative, path + u'\n' + reason);
    if (kind == u"folder") QVERIFY(QFileInfo(path).isDir());
}

void SafetyTest::hugeFilesRefusedUnread_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");
    const qint64 bound = 16 * 1024 * 1024;
    QTest::newRow("graph at the bound") << "graph" << bound << false;
    QTest::newRow("graph one byte above") << "graph" << bound + 1 << true;
    QTest::newRow("graph of 1 GB") << "graph" << (qint64(1) << 30) << true;
    QTest::newRow("plan at the bound") << "plan" << bound << false;
    QTest::newRow("plan one byte above") << "plan" << bound + 1 << true;
}

// A valid file padded (sparsely, with zero bytes after its last item) to the size: up to the
// bound it is read as usual, above it refused at once without a byte read.
void SafetyTest::hugeFilesRefusedUnread() {
    QFETCH(QString, command);
    QFETCH(qint64, size);
    QFETCH(bool, refused);
    const QString no = QStringLiteral("sfhuge");
    const QString path = command == u"graph" ? graphPath(no) : planPath(no);
    made_ << path;
    QVERIFY(writeBytes(path, command == u"graph" ? kGraph : planFile()));
    QVERIFY(QFile::resize(path, size));
    PlotRecorder recorder(f->Picture1);
    QElapsedTimer clock;
    clock.start();
    const QVector<MessageCatcher::Box> boxes = runWith(command, no);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    const double listed = command == u"graph" ? 13 : 7; // the point list, the response column
    const bool read = std::any_of(recorder.texts.cbegin(), recorder.texts.cend(),
                                  [&](const PlotRecorder::Text &t) { return t.at.x() == listed; });
    if (!refused) {
        QCOMPARE(boxes.size(), 0);
        QVERIFY(read);
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, kReadMessage);
    QCOMPARE(boxes[0].informative, path + QStringLiteral("\nФайл больше 16 МБ"));
    QVERIFY(!read); // not one point listed, not one response written
}

// A record that does not fit (the file may grow by 1000 more bytes, then every write fails) is
// cut off again: the file holds the earlier block and whole records of the new one, and the next
// run's header starts a line of its own.
void SafetyTest::failedAppendLeavesWholeRecords() {
    const QString ref = QStringLiteral("sfref"), torn = QStringLiteral("sftorn");
    made_ << outPath(ref) << outPath(torn);
    QVERIFY(recordPlanck(ref).isEmpty());
    const QByteArray block = readBytes(outPath(ref));
    QCOMPARE(recordEnds(block).size(), 41); // header and 40 points
    QVERIFY(writeBytes(outPath(torn), block));

    const rlim_t room = 1000;
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = rlim_t(block.size()) + room;
    // The window ignores SIGXFSZ: the failing write fails instead of ending the program.
    QVERIFY(std::signal(SIGXFSZ, SIG_IGN) == SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QVector<MessageCatcher::Box> boxes = recordPlanck(torn);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, kInputMessage);
    QCOMPARE(boxes[0].informative, outPath(torn) + QStringLiteral("\nПревышен допустимый размер файла"));
    const QByteArray after = readBytes(outPath(torn));
    QVERIFY(after.startsWith(block));
    const qsizetype kept = after.size() - block.size();
    // As many whole records as fit, and not a byte of the one that did not.
    qsizetype fit = 0;
    for (qsizetype end : recordEnds(block))
        if (end <= qsizetype(room)) fit = end;
    QCOMPARE(kept, fit);
    QCOMPARE(after.mid(block.size()), block.left(fit));

    QVERIFY(recordPlanck(torn).isEmpty());
    QCOMPARE(readBytes(outPath(torn)), after + block);
}

// The same on a file system that runs out of space: a tiny tmpfs, its file mounted over the
// output file's name, in a mount namespace of this test's own (gone when the test ends).
void SafetyTest::fullFileSystemLeavesWholeRecords() {
    TinyFileSystem tmp("32k");
    if (!tmp.skipReason().isEmpty()) QSKIP(qPrintable(tmp.skipReason()));
    struct Unmount {
        QByteArray file;
        ~Unmount() {
            if (!file.isEmpty()) ::umount(file.constData());
        }
    } unmount;

    const QString ref = QStringLiteral("sffullref"), full = QStringLiteral("sffull");
    made_ << outPath(ref) << outPath(full);
    QVERIFY(recordPlanck(ref, QStringLiteral("200")).isEmpty()); // about 14 kB
    const QByteArray block = readBytes(outPath(ref));
    const QByteArray earlier = block.left(recordEnds(block)[2]);

    // The output file on the tmpfs, then the rest of the tmpfs filled.
    const QString inside = tmp.filePath(QStringLiteral("out.dat"));
    QVERIFY(writeBytes(inside, earlier));
    {
        QFile filler(tmp.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size() && filler.flush()) {
        }
    }
    QVERIFY(writeBytes(outPath(full), QByteArray()));
    const QByteArray target = QFile::encodeName(outPath(full));
    QCOMPARE(::mount(QFile::encodeName(inside).constData(), target.constData(), nullptr, MS_BIND, nullptr),
             0);
    unmount.file = target;

    const QVector<MessageCatcher::Box> boxes = recordPlanck(full, QStringLiteral("200"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, kInputMessage);
    QCOMPARE(boxes[0].informative, outPath(full) + QStringLiteral("\nНет места на устройстве"));
    const QByteArray after = readBytes(outPath(full));
    QVERIFY(after.startsWith(earlier));
    QVERIFY(after.size() < earlier.size() + block.size());
    QVERIFY2(recordEnds(block).contains(after.size() - earlier.size()),
             qPrintable(QStringLiteral("cut at %1").arg(after.size() - earlier.size())));
    QCOMPARE(after.mid(earlier.size()), block.left(after.size() - earlier.size()));

    // Space freed: the next block starts on a line of its own.
    QVERIFY(QFile::remove(tmp.filePath(QStringLiteral("filler"))));
    QVERIFY(recordPlanck(full, QStringLiteral("200")).isEmpty());
    QCOMPARE(readBytes(outPath(full)), after + block);
}

void SafetyTest::outputNeverWrittenThroughALink_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file outside the folder") << true;
    QTest::newRow("link to a file that does not exist yet") << false;
}

// The output failure's message; the link stays a link and its target is neither written nor
// created.
void SafetyTest::outputNeverWrittenThroughALink() {
    QFETCH(bool, targetExists);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString target = outside.filePath(QStringLiteral("elsewhere.dat"));
    if (targetExists) QVERIFY(writeBytes(target, "not the program's\n"));
    const QString no = QStringLiteral("sflink");
    made_ << outPath(no);
    removeEntry(outPath(no));
    QVERIFY(QFile::link(target, outPath(no)));
    PlotRecorder recorder(f->Picture1);

    const QVector<MessageCatcher::Box> boxes = recordPlanck(no);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, kInputMessage);
    QCOMPARE(boxes[0].informative, outPath(no) + u'\n' + kLink);
    QCOMPARE(recorder.points.size(), 0); // the header failed
    QCOMPARE(QFileInfo(outPath(no)).symLinkTarget(), target);
    if (targetExists)
        QCOMPARE(readBytes(target), QByteArray("not the program's\n"));
    else
        QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
             targetExists ? 1 : 0);
}

// The two files that are only read may be links, also to another folder.
void SafetyTest::readFilesMayBeLinks() {
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QVERIFY(writeBytes(outside.filePath(QStringLiteral("g.dat")), kGraph));
    QVERIFY(writeBytes(outside.filePath(QStringLiteral("p.dat")), planFile()));
    const QString no = QStringLiteral("sfreadlink");
    made_ << graphPath(no) << planPath(no);
    removeEntry(graphPath(no));
    removeEntry(planPath(no));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("g.dat")), graphPath(no)));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("p.dat")), planPath(no)));
    PlotRecorder recorder(f->Picture1);
    QCOMPARE(runWith(QStringLiteral("graph"), no).size(), 0);
    QCOMPARE(recorder.circles.size(), 3);
    QCOMPARE(runWith(QStringLiteral("plan"), no).size(), 0);
    QStringList responses; // the column at x = 7: 103, 106, ... from the file
    for (const PlotRecorder::Text &t : recorder.texts)
        if (t.at.x() == 7) responses << t.text.trimmed();
    QCOMPARE(responses.mid(0, 3), (QStringList{"103", "106", "109"}));
}

void SafetyTest::markedFilesReadLikePlainOnes_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("content"); // in the file's own characters
    const QString cyrillic = QStringLiteral("пять");
    QTest::newRow("graph") << "graph" << QString::fromLatin1(kGraph);
    QTest::newRow("graph that ends early") << "graph" << QString::fromLatin1(kGraph.left(30));
    QTest::newRow("plan") << "plan" << QString::fromLatin1(planFile());
    QTest::newRow("plan with a word") << "plan" << QString::fromLatin1(planFile("X")).replace(u'X', cyrillic);
}

// The same content plain (Windows-1251), as UTF-8 with its mark and as UTF-16 of either byte
// order with its mark: every variant draws the same, writes the same boxes and shows the same
// boxes as the plain file.
void SafetyTest::markedFilesReadLikePlainOnes() {
    QFETCH(QString, command);
    QFETCH(QString, content);
    const QString no = QStringLiteral("sfbom");
    const QString path = command == u"graph" ? graphPath(no) : planPath(no);
    made_ << path;
    auto encoded = [&](QStringConverter::Encoding e) { return QByteArray(QStringEncoder(e)(content)); };
    QStringEncoder cp1251("windows-1251");
    QVERIFY(cp1251.isValid());
    const QList<QPair<QString, QByteArray>> variants = {
        {QStringLiteral("plain"), cp1251(content)},
        {QStringLiteral("UTF-8 with mark"), "\xEF\xBB\xBF" + encoded(QStringConverter::Utf8)},
        {QStringLiteral("UTF-16 LE with mark"), "\xFF\xFE" + encoded(QStringConverter::Utf16LE)},
        {QStringLiteral("UTF-16 BE with mark"), "\xFE\xFF" + encoded(QStringConverter::Utf16BE)},
    };
    QStringList plain;
    for (const auto &[name, bytes] : variants) {
        QVERIFY(writeBytes(path, bytes));
        f = newForm();
        PlotRecorder recorder(f->Picture1);
        QStringList seen;
        for (const MessageCatcher::Box &b : runWith(command, no))
            seen << b.text + u'|' + b.informative;
        seen << drawnTexts(recorder);
        for (const PlotRecorder::Circle &c : recorder.circles)
            seen << QStringLiteral("circle %1,%2").arg(c.centre.x()).arg(c.centre.y());
        for (QLineEdit *box : {f->Text3, f->Text4, f->Text8, f->Text26, f->Text39, f->Text44})
            seen << box->objectName() + u'=' + box->text();
        if (plain.isEmpty()) {
            plain = seen;
            QVERIFY(plain.size() > 6);
        } else {
            QCOMPARE(seen, plain);
        }
    }
}

// While a box is open the scroll bar's repeat and a button still reach the window: two nested
// failures (the redraw of a failing Planck run, the criterion plot without a regression) and a
// click give no second box, and nothing is drawn meanwhile; the bar's last position is what the
// next redraw shows.
void SafetyTest::oneMessageBoxAtATime() {
    QVERIFY(typeInto(*f, "Text40", "20000")); // draws 10001 points, then fails
    PlotRecorder recorder(f->Picture1);
    int shown = 0;
    struct Counter : QObject {
        int *shown;
        explicit Counter(int *s) : shown(s) {}
        bool eventFilter(QObject *o, QEvent *e) override {
            if (e->type() == QEvent::Show && qobject_cast<QMessageBox *>(o)) ++*shown;
            return false;
        }
    } counter(&shown);
    qApp->installEventFilter(&counter);

    QPointer<QMessageBox> first;
    bool done = false;
    int drawnWhileOpen = -1;
    QTimer actions, answers;
    connect(&actions, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || first) return;
        first = box;
        const qsizetype scales = recorder.scales.size(), points = recorder.points.size();
        f->VScroll1->setValue(100);
        f->HScroll1->setValue(50);
        f->VScroll1->setValue(90);
        f->Command1->click();
        drawnWhileOpen = int(recorder.scales.size() - scales + recorder.points.size() - points);
        done = true;
    });
    connect(&answers, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || (box == first && !done) || !first) return;
        box->button(QMessageBox::Ok)->click();
    });
    actions.start(5);
    answers.start(5);
    QVERIFY(click(*f, "Command1"));
    qApp->removeEventFilter(&counter);
    QVERIFY(done);
    QCOMPARE(shown, 1);
    QCOMPARE(drawnWhileOpen, 0);
    QCOMPARE(f->VScroll1->value(), 90);
    QCOMPARE(double(f->mainOffsetY), 9.0);

    recorder.reset();
    QCOMPARE(clickAndCatch(*f, "Command5"), QStringList()); // the grid at the bar's position
    QCOMPARE(recorder.scales.value(0), QRectF(QPointF(0, 15), QPointF(20, 3)));
}

void SafetyTest::messageBoxCentredOverTheLayout_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("window much wider than the layout") << QSize(1800, 700);
    QTest::newRow("window smaller than the layout") << QSize(574, 442);
}

// Over the middle of the layout, as far as the window shows it, not over the middle of the
// window; title "Vornik" and one OK button.
void SafetyTest::messageBoxCentredOverTheLayout() {
    QFETCH(QSize, window);
    f->show();
    f->resize(window);
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QWidget *central = f->centralWidget();
    const QRect visible = central->childrenRect() & central->rect();
    const QPoint centre = central->mapToGlobal(visible.center());
    QVERIFY(typeInto(*f, "Text44", "x"));
    MessageCatcher catcher;
    QVERIFY(click(*f, "Command1"));
    QCOMPARE(catcher.boxes.size(), 1);
    const MessageCatcher::Box &box = catcher.boxes[0];
    QCOMPARE(box.title, QStringLiteral("Vornik"));
    QCOMPARE(box.buttons, 1);
    const QPoint off = box.geometry.center() - centre;
    QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2,
             qPrintable(QStringLiteral("box at %1,%2 %3x%4, layout centre %5,%6")
                            .arg(box.geometry.x())
                            .arg(box.geometry.y())
                            .arg(box.geometry.width())
                            .arg(box.geometry.height())
                            .arg(centre.x())
                            .arg(centre.y())));
}

void SafetyTest::saveDialogAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("replace"); // the answer to the question
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("saved"); // the file holding the picture afterwards, or empty
    QTest::newRow("figure over figure.png, not replaced") << "figure" << true << false << true << "";
    QTest::newRow("figure over figure.png, replaced") << "figure" << true << true << true << "figure.png";
    QTest::newRow("figure.png over figure.png, not replaced") << "figure.png" << true << false << true << "";
    QTest::newRow("figure, new") << "figure" << false << false << false << "figure.png";
    QTest::newRow("figure.v2, new: the format's suffix added")
        << "figure.v2" << false << false << false << "figure.v2.png";
}

// The dialog of "Сохранить рисунок…", typed into as a user does: a name without ".png" over an
// existing figure.png gets the same question as the full name, and "No" leaves the file alone.
void SafetyTest::saveDialogAsksBeforeReplacing() {
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(bool, replace);
    QFETCH(bool, asked);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old = "an earlier figure";
    if (exists) QVERIFY(writeBytes(dir.filePath(QStringLiteral("figure.png")), old));

    DialogUser user(dir.path(), typed);
    user.replace = replace;
    savePictureAs(*f->Picture1);
    QVERIFY(user.typedIn);
    QVERIFY(user.boxes.isEmpty());
    const QString question = user.questions.value(0);
    QCOMPARE(!question.isEmpty(), asked);
    if (asked) QVERIFY2(question.contains(QStringLiteral("figure.png")), qPrintable(question));
    QStringList expected;
    if (exists) expected << QStringLiteral("figure.png");
    if (!saved.isEmpty() && !expected.contains(saved)) expected << saved;
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), expected);
    if (exists && saved != u"figure.png")
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("figure.png"))), old);
    if (!saved.isEmpty())
        QCOMPARE(QImage(dir.filePath(saved), "PNG").size(), figureSize(*f->Picture1).toSize());
}

QTEST_MAIN(SafetyTest)
#include "test_safety.moc"
