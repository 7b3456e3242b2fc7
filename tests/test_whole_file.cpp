// Writing a file whole or not at all: the core alone, with no QApplication.
#include "core/file_error.h"
#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The reason of the FileError that `write` throws; empty when it throws none.
template <typename Write> QString failureReason(Write write) {
    try {
        write();
    } catch (const FileError &error) {
        return error.reason();
    }
    return {};
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT

  private slots:
    void writesNewAndReplacesWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("рисунок 1.5.png"));
        writeWholeFile(path, "first");
        QCOMPARE(contents(path), QByteArray("first"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        writeWholeFile(path, "second, longer");
        QCOMPARE(contents(path), QByteArray("second, longer"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("рисунок 1.5.png")});
    }

    // A name as long as the file system holds can be replaced; one longer is refused by name.
    void longNames() {
        QTemporaryDir dir;
        const QString longest = dir.filePath(QString(250, u'a') + QStringLiteral(".png"));
        writeFile(longest, "old");
        writeWholeFile(longest, "new");
        QCOMPARE(contents(longest), QByteArray("new"));
        const QString tooLong = dir.filePath(QString(300, u'b'));
        QCOMPARE(failureReason([&] { writeWholeFile(tooLong, "x"); }),
                 QStringLiteral("Слишком длинное имя файла"));
        QCOMPARE(entries(dir.path()).size(), 1);
    }

    void failuresKeepTheOldFile() {
        QTemporaryDir dir;
        QCOMPARE(failureReason([&] { writeWholeFile(dir.filePath(QStringLiteral("нет/файл.csv")), "x"); }),
                 QStringLiteral("Нет такого файла"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lab1")));
        QCOMPARE(failureReason([&] { writeWholeFile(dir.filePath(QStringLiteral("lab1")), "x"); }),
                 QStringLiteral("Это не обычный файл"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("lab1"))).isDir());
    }

    // Past a file-size limit a write fails with EFBIG (the signal ignored, as the program does);
    // the original stays byte for byte and no temporary file is left.
    void fileSizeLimit() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("figure.svg"));
        const QByteArray original(1000, 'o');
        writeFile(path, original);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &previous) == 0);
        rlimit limited = previous;
        limited.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const QString reason = failureReason([&] { writeWholeFile(path, QByteArray(10000, 'n')); });
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &previous) == 0);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(reason, QStringLiteral("Превышен допустимый размер файла"));
        QCOMPARE(contents(path), original);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("figure.svg")});
    }
};

QTEST_APPLESS_MAIN(TestWholeFile)
#include "test_whole_file.moc"
