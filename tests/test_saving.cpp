// Nothing lost when saving: every save kind (the three pictures, the curves' data, printing to a PDF
// file) over an existing file on a full disk and under a file-size limit leaves that file byte for
// byte and says which file and why; the program outlives the limit; typed names are saved as typed.
#include "plot/picture_export.h"
#include "plot/picture_menu.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

const QByteArray kOld = "an earlier file, to be kept";

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

enum class Kind { png, svg, pdf, csv, print };

QString suffixOf(Kind kind) {
    switch (kind) {
    case Kind::png:
        return QStringLiteral("png");
    case Kind::svg:
        return QStringLiteral("svg");
    case Kind::csv:
        return QStringLiteral("csv");
    case Kind::pdf:
    case Kind::print:
        break;
    }
    return QStringLiteral("pdf");
}

// Saves the main plot as that kind under the typed name in the folder, as the user does; returns
// the user, who noted the questions and the boxes.
std::unique_ptr<DialogUser> saveAs(Form1 &f, Kind kind, const QString &folder, const QString &typed) {
    PlotSurface &p = *f.Picture1;
    if (kind == Kind::print) {
        auto user = std::make_unique<DialogUser>(folder, typed);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(folder).filePath(typed));
        printReporting(p, printer);
        return user;
    }
    const QString filter = kind == Kind::csv
                               ? QString()
                               : suffixOf(kind).toUpper() + QStringLiteral(" (*.") + suffixOf(kind) + u')';
    auto user = std::make_unique<DialogUser>(folder, typed, filter);
    if (kind == Kind::csv)
        saveDataAs(p);
    else
        savePictureAs(p);
    return user;
}

QString messageOf(Kind kind) {
    return kind == Kind::csv ? kDataNotSaved : kind == Kind::print ? kPictureNotPrinted : kPictureNotSaved;
}

// What each kind writes begins so.
bool looksRight(Kind kind, const QByteArray &bytes) {
    switch (kind) {
    case Kind::png:
        return bytes.startsWith("\x89PNG\r\n\x1a\n");
    case Kind::svg:
        return bytes.contains("<svg") && bytes.trimmed().endsWith("</svg>");
    case Kind::csv:
        return bytes.startsWith("\xEF\xBB\xBF\"приближение Вина r(ν)");
    case Kind::pdf:
    case Kind::print:
        break;
    }
    return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
}

// A file-size limit for as long as it lives.
class SizeLimit {
  public:
    explicit SizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    bool set() const { return set_; }

  private:
    rlimit saved_{};
    bool set_ = false;
};

} // namespace

class SavingTest : public QObject {
    Q_OBJECT
  private slots:
    void failedSaveKeepsTheFileAndSaysWhy_data();
    void failedSaveKeepsTheFileAndSaysWhy();
    void namesSavedAsTyped_data();
    void namesSavedAsTyped();
};

void SavingTest::failedSaveKeepsTheFileAndSaysWhy_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fullDisk"); // else a file-size limit
    const std::pair<Kind, const char *> kinds[] = {{Kind::png, "PNG"},
                                                   {Kind::svg, "SVG"},
                                                   {Kind::pdf, "PDF"},
                                                   {Kind::csv, "CSV"},
                                                   {Kind::print, "print"}};
    for (const auto &[kind, name] : kinds) {
        QTest::addRow("%s, full disk", name) << int(kind) << true;
        QTest::addRow("%s, size limit", name) << int(kind) << false;
    }
}

// Over an existing file, through the question whether to replace it: the file stays as it was,
// nothing else is left beside it, and one box names the file and the system's reason. SIGXFSZ is
// left as it is: the window ignores it, or the size limit ends this test.
void SavingTest::failedSaveKeepsTheFileAndSaysWhy() {
    QFETCH(int, kind);
    QFETCH(bool, fullDisk);
    const auto k = Kind(kind);
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    QVERIFY(click(*f, "Command7"));
    std::optional<TinyFileSystem> disk;
    if (fullDisk) {
        disk.emplace("1m");
        if (!disk->skipReason().isEmpty()) QSKIP(qPrintable(disk->skipReason()));
    }
    QTemporaryDir plain;
    const QString folder = fullDisk ? disk->path() : plain.path();
    const QString name = QStringLiteral("figure.") + suffixOf(k);
    const QString path = QDir(folder).filePath(name);
    QVERIFY(writeAll(path, kOld));

    std::unique_ptr<DialogUser> user;
    if (fullDisk) {
        QVERIFY(disk->fill());
        user = saveAs(*f, k, folder, k == Kind::print ? name : QStringLiteral("figure"));
    } else {
        SizeLimit limit(1000); // below every file the program writes here
        QVERIFY(limit.set());
        user = saveAs(*f, k, folder, k == Kind::print ? name : QStringLiteral("figure"));
    }
    QCOMPARE(readAll(path), kOld);
    if (k != Kind::print) {
        QCOMPARE(user->questions.size(), 1);
        QVERIFY2(user->questions[0].contains(name), qPrintable(user->questions[0]));
    }
    QCOMPARE(user->boxes.size(), 1);
    const MessageCatcher::Box &box = user->boxes[0];
    QCOMPARE(box.title, QStringLiteral("Vornik"));
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.text, messageOf(k));
    const QString reason = fullDisk ? QStringLiteral("Нет места на устройстве")
                                    : QStringLiteral("Превышен допустимый размер файла");
    QCOMPARE(box.informative, QDir::toNativeSeparators(path) + u'\n' + reason);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("filler"));
    left.removeAll(QStringLiteral("rest"));
    QCOMPARE(left, QStringList{name});

    // With room again the same save replaces the file whole.
    if (disk) disk->empty();
    user.reset();
    user = saveAs(*f, k, folder, k == Kind::print ? name : QStringLiteral("figure"));
    QCOMPARE(user->boxes.size(), 0);
    QVERIFY(looksRight(k, readAll(path)));
}

void SavingTest::namesSavedAsTyped_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exists");    // the file the name comes to, before the save
    QTest::addColumn<QString>("saved");  // the file written, or empty
    QTest::addColumn<QString>("reason"); // of the box, or empty
    const int png = int(Kind::png), csv = int(Kind::csv), svg = int(Kind::svg);
    const QString none;
    QTest::newRow("a decimal point in the name") << png << "run 1.5" << false << "run 1.5.png" << none;
    QTest::newRow("beside a folder of that name") << png << "lab1" << false << "lab1.png" << none;
    QTest::newRow("quotes kept") << png << "my \"best\" plot" << false << "my \"best\" plot.png" << none;
    QTest::newRow("another suffix kept, the format's added")
        << png << "figure.v2" << false << "figure.v2.png" << none;
    QTest::newRow("a format's suffix in capitals") << svg << "Figure.PDF" << false << "Figure.PDF" << none;
    QTest::newRow("data, a decimal point") << csv << "run 1.5" << false << "run 1.5.csv" << none;
    QTest::newRow("data, quotes kept") << csv << "\"x\" \"y\"" << false << "\"x\" \"y\".csv" << none;
    QTest::newRow("data beside a folder of that name") << csv << "lab1" << false << "lab1.csv" << none;
    // The longest name the file system holds, replaced (its temporary name is short).
    const QString longest(250, u'a');
    QTest::newRow("254 bytes, replaced") << png << longest << true << longest + ".png" << none;
    const QString tooLong = QStringLiteral("Слишком длинное имя файла");
    QTest::newRow("260 bytes of Cyrillic") << png << QString(128, u'я') << false << none << tooLong;
    QTest::newRow("300 characters") << png << QString(300, u'b') << false << none << tooLong;
    QTest::newRow("data, 300 characters") << csv << QString(300, u'b') << false << none << tooLong;
}

void SavingTest::namesSavedAsTyped() {
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(QString, saved);
    QFETCH(QString, reason);
    auto f = newForm();
    QVERIFY(click(*f, "Command1"));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lab1")));
    if (exists) QVERIFY(writeAll(dir.filePath(saved), kOld));
    const std::unique_ptr<DialogUser> user = saveAs(*f, Kind(kind), dir.path(), typed);
    QVERIFY(user->typedIn);
    QCOMPARE(user->questions.size(), exists ? 1 : 0);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (reason.isEmpty()) {
        QCOMPARE(user->boxes.size(), 0);
        QCOMPARE(files, QStringList{saved});
        // Written in the format of the suffix it has, else of the filter picked.
        const QString suffix = QFileInfo(saved).suffix().toLower();
        const Kind format = suffix == u"csv"   ? Kind::csv
                            : suffix == u"svg" ? Kind::svg
                            : suffix == u"pdf" ? Kind::pdf
                                               : Kind::png;
        QVERIFY(looksRight(format, readAll(dir.filePath(saved))));
    } else {
        QCOMPARE(files, QStringList());
        QCOMPARE(user->boxes.size(), 1);
        QCOMPARE(user->boxes[0].text, messageOf(Kind(kind)));
        const QString path = dir.filePath(typed + u'.' + suffixOf(Kind(kind)));
        QCOMPARE(user->boxes[0].informative, QDir::toNativeSeparators(path) + u'\n' + reason);
    }
}

QTEST_MAIN(SavingTest)
#include "test_saving.moc"
