// The portable install: `cmake --install` into a temporary folder, its layout, the installed
// program starting, and the installed example files loading through the real commands.
//
// The program has no command line, so the example files are loaded in this process: the installed
// copies are placed beside this test program (the folder the program looks in) under file number
// 97, which no other test uses, and removed again.
#include "test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#if !defined(VORNIK5_BUILD_DIR) || !defined(VORNIK5_SOURCE_DIR) || !defined(VORNIK5_CMAKE) ||                \
    !defined(VORNIK5_PROGRAM_DIR)
#error "cmake/install.cmake passes the build, source and program folders and cmake to this test"
#endif

namespace {
const QString kFileNo = QStringLiteral("97");

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> items(const QString &path) {
    return contents(path).simplified().split(' ');
}

// Runs cmake with the arguments; the empty text when it succeeded, else its output.
QString cmakeFails(const QStringList &arguments) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(VORNIK5_CMAKE), arguments);
    if (!cmake.waitForFinished(120000)) return QStringLiteral("cmake did not finish");
    if (cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0) return QString();
    return QString::fromLocal8Bit(cmake.readAll()) + QStringLiteral(" (failed)");
}

QString installInto(const QString &prefix) {
    return cmakeFails(
        {QStringLiteral("--install"), QStringLiteral(VORNIK5_BUILD_DIR), QStringLiteral("--prefix"), prefix});
}

QByteArray example(const char *name) {
    return contents(QStringLiteral(VORNIK5_SOURCE_DIR "/examples/") + QLatin1String(name));
}

QString besideProgram(const QString &name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Copies an installed example beside this program under the test's file number; removes it at the end.
class ExampleCopy {
  public:
    ExampleCopy(const QString &installed, const QString &prefix)
        : path_(besideProgram(prefix + kFileNo + QStringLiteral(".dat"))) {
        QFile::remove(path_);
        ok_ = QFile::copy(installed, path_);
    }
    ~ExampleCopy() { QFile::remove(path_); }
    bool ok() const { return ok_; }

  private:
    QString path_;
    bool ok_ = false;
};

double number(const QString &text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : std::nan("");
}

// The response column of the plan table, by run: the numbers written at x = 7.
QVector<double> responseColumn(const PlotRecorder &r) {
    QVector<double> column;
    for (const PlotRecorder::Text &t : r.texts)
        if (t.at.x() == 7) column << number(t.text);
    return column;
}
} // namespace

class InstallTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void layout();
    void desktopEntryPointsAtTheInstalledProgram();
    void lessonFileTypeRegisters();
    void installedProgramStartsAndNeedsNothingMissing();
    void graphExampleLoads();
    void planExampleRuns();
    void installAgainKeepsTheUsersDataFiles();
    void examplesBesideTheBuiltProgram();
    void buildNeverReplacesADataFile_data();
    void buildNeverReplacesADataFile();

  private:
    QString installed(const QString &name) const { return QDir(prefix_).filePath(name); }
    QTemporaryDir tmp_;
    QString prefix_;
};

void InstallTest::initTestCase() {
    QVERIFY(tmp_.isValid());
    // A blank and a dollar in the folder's name, as a user's folder may have.
    prefix_ = tmp_.filePath(QStringLiteral("Vornik 5 $test"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(VORNIK5_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(VORNIK5_BUILD_DIR), QStringLiteral("--prefix"),
                   prefix_});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void InstallTest::layout() {
    QStringList names = QDir(prefix_).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(names,
             (QStringList{"README.md", "Vornik_graf1.dat", "Vornik_plan1.dat", "first-lesson.v5lesson",
                          "vornik5", "vornik5-lesson.xml", "vornik5.desktop", "vornik5.png", "vornik5.svg"}));
    QVERIFY(QDir(prefix_).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    const QFileInfo program(installed(QStringLiteral("vornik5")));
    QVERIFY(program.isExecutable());
    QCOMPARE(contents(installed(QStringLiteral("vornik5"))).left(4), QByteArray("\x7f"
                                                                                "ELF"));
    const QString source = QStringLiteral(VORNIK5_SOURCE_DIR);
    for (const char *example : {"Vornik_graf1.dat", "Vornik_plan1.dat", "first-lesson.v5lesson"}) {
        const QByteArray data = contents(installed(QLatin1String(example)));
        QVERIFY(!data.isEmpty());
        QCOMPARE(data, contents(source + QStringLiteral("/examples/") + QLatin1String(example)));
        // The user writes into the folder and may edit the examples.
        QVERIFY(QFileInfo(installed(QLatin1String(example))).isWritable());
    }
    QCOMPARE(QImage(installed(QStringLiteral("vornik5.png"))).size(), QSize(128, 128));
    QVERIFY(contents(installed(QStringLiteral("vornik5.svg"))).contains("<svg"));
    QVERIFY(contents(installed(QStringLiteral("README.md"))).contains("Vornik_graf1.dat"));
}

void InstallTest::desktopEntryPointsAtTheInstalledProgram() {
    const QList<QByteArray> lines = contents(installed(QStringLiteral("vornik5.desktop"))).split('\n');
    QCOMPARE(lines.value(0), QByteArray("[Desktop Entry]"));
    QMap<QByteArray, QByteArray> keys;
    for (const QByteArray &line : lines)
        if (const qsizetype eq = line.indexOf('='); eq > 0) keys[line.left(eq)] = line.mid(eq + 1);
    QCOMPARE(keys.value("Type"), QByteArray("Application"));
    QCOMPARE(keys.value("Name"), QByteArray("Vornik5"));
    // Quoted; inside the quotes $ is escaped by a backslash, which the string rule doubles.
    QByteArray exec = prefix_.toUtf8() + "/vornik5";
    exec.replace("$", "\\\\$");
    QCOMPARE(keys.value("Exec"), "\"" + exec + "\" %f"); // a lesson double-clicked in the file manager
    QCOMPARE(keys.value("MimeType"), QByteArray("application/x-vornik5-lesson;"));
    QCOMPARE(keys.value("Icon"), prefix_.toUtf8() + "/vornik5.png");
    QCOMPARE(keys.value("Path"), prefix_.toUtf8());
    QCOMPARE(keys.value("Terminal"), QByteArray("false"));
}

// The installed file type, as the file manager's database takes it in: *.v5lesson is a lesson.
void InstallTest::lessonFileTypeRegisters() {
    const QString mime = tmp_.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(installed(QStringLiteral("vornik5-lesson.xml")),
                        mime + QStringLiteral("/packages/v.xml")));
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {mime});
    if (!update.waitForStarted(10000)) QSKIP("update-mime-database is not installed");
    QVERIFY(update.waitForFinished(60000));
    QCOMPARE(update.exitCode(), 0);
    QVERIFY(contents(mime + QStringLiteral("/globs2")).contains("application/x-vornik5-lesson:*.v5lesson"));
}

void InstallTest::installedProgramStartsAndNeedsNothingMissing() {
    const QString program = installed(QStringLiteral("vornik5"));
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    if (ldd.waitForFinished(30000) && ldd.exitCode() == 0) {
        const QByteArray libraries = ldd.readAllStandardOutput();
        QVERIFY2(!libraries.contains("not found"), libraries.constData());
    }
    // Started from another folder, offscreen: it must come up and keep running until closed.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(tmp_.path());
    run.start(program, {});
    QVERIFY2(run.waitForStarted(10000), qPrintable(run.errorString()));
    QVERIFY2(!run.waitForFinished(1500), run.readAllStandardError().constData());
    QCOMPARE(run.state(), QProcess::Running);
    run.terminate();
    if (!run.waitForFinished(10000)) {
        run.kill();
        run.waitForFinished(10000);
    }
}

// The graph file of a 5700 K spectrum at 40 frequencies up to 2E15 Hz.
void InstallTest::graphExampleLoads() {
    const QString file = installed(QStringLiteral("Vornik_graf1.dat"));
    const ExampleCopy copy(file, QStringLiteral("Vornik_graf"));
    QVERIFY(copy.ok());
    const QList<QByteArray> it = items(file);
    QCOMPARE(it.size(), 3 + 3 * 40);
    double yMax = 0;
    for (int p = 1; p <= 40; ++p)
        yMax = std::max(yMax, it[3 * p + 2].toDouble());
    const double xLast = it[3 * 40 + 1].toDouble();

    auto f = newForm();
    f->Text12->setText(kFileNo);
    PlotRecorder recorder(f->Picture1);
    QCOMPARE(clickAndCatch(*f, "Command6"), QStringList());
    QCOMPARE(recorder.texts.size(), 40);
    QCOMPARE(recorder.circles.size(), 40);
    QCOMPARE(number(f->Text44->text()), 5700.0);
    QCOMPARE(f->Text39->text(), QStringLiteral("40"));
    QVERIFY(f->Option8->isChecked());
    const double mv = xLast / 20, mr = yMax / 10;
    QVERIFY(std::abs(number(f->Text3->text()) - mv / 1e12) < 1e-9 * mv / 1e12); // 100, the start-up scale
    QVERIFY(std::abs(number(f->Text26->text()) - mr) < 1e-9 * mr);
    // The last point at the right edge, the highest at height 10.
    QVERIFY(std::abs(recorder.circles.last().centre.x() - 20) < 1e-4);
    double top = 0;
    for (const PlotRecorder::Circle &c : recorder.circles)
        top = std::max(top, c.centre.y());
    QVERIFY(std::abs(top - 10) < 1e-4);
}

// The plan file's responses for the Box D-optimal plan; they are the integral criterion of the
// start-up boxes with -1 in the denominator, so the computed source gives the same table.
void InstallTest::planExampleRuns() {
    const QString file = installed(QStringLiteral("Vornik_plan1.dat"));
    const ExampleCopy copy(file, QStringLiteral("Vornik_plan"));
    QVERIFY(copy.ok());
    const QList<QByteArray> it = items(file);
    QCOMPARE(it.size(), 2 * 24);

    auto f = newForm();
    QVERIFY(f->Option15->isChecked());
    f->Text12->setText(kFileNo);
    QVERIFY(click(*f, "Option2"));
    PlotRecorder recorder(f->Picture1);
    QCOMPARE(clickAndCatch(*f, "Command2"), QStringList());
    const QVector<double> fromFile = responseColumn(recorder);
    QCOMPARE(fromFile.size(), 24);
    for (int u = 1; u <= 24; ++u) {
        const double response = it[2 * u - 1].toDouble();
        QCOMPARE(fromFile[u - 1], std::trunc(10 * response) / 10);
    }

    recorder.reset();
    QVERIFY(click(*f, "Option4"));
    if (!f->Check2->isChecked()) QVERIFY(click(*f, "Check2"));
    QCOMPARE(clickAndCatch(*f, "Command2"), QStringList());
    const QVector<double> computed = responseColumn(recorder);
    QCOMPARE(computed.size(), 24);
    for (int u = 0; u < 24; ++u)
        QVERIFY2(std::abs(computed[u] - fromFile[u]) <= 5e-4 * fromFile[u] + 0.1,
                 qPrintable(QStringLiteral("run %1: %2 %3").arg(u + 1).arg(computed[u]).arg(fromFile[u])));
}

// The students fill the example files with their own results: a second install must leave them
// byte for byte, and only a file that is gone comes back.
void InstallTest::installAgainKeepsTheUsersDataFiles() {
    const QString prefix = tmp_.filePath(QStringLiteral("again"));
    QCOMPARE(installInto(prefix), QString());
    const QString graph = QDir(prefix).filePath(QStringLiteral("Vornik_graf1.dat"));
    const QString plan = QDir(prefix).filePath(QStringLiteral("Vornik_plan1.dat"));
    const QByteArray ownGraph = "5000 2 1\r\n1 1E14 1E-9\r\n2 2E14 3E-9\r\n";
    const QByteArray ownPlan = "1, 17\r\n2, 18\r\n";
    QVERIFY(writeBytes(graph, ownGraph));
    QVERIFY(writeBytes(plan, ownPlan));

    QCOMPARE(installInto(prefix), QString());
    QCOMPARE(contents(graph), ownGraph);
    QCOMPARE(contents(plan), ownPlan);
    QVERIFY(QFileInfo(QDir(prefix).filePath(QStringLiteral("vornik5"))).isExecutable());

    QVERIFY(QFile::remove(plan));
    QCOMPARE(installInto(prefix), QString());
    QCOMPARE(contents(graph), ownGraph);
    QCOMPARE(contents(plan), example("Vornik_plan1.dat"));
}

// The build puts the examples beside the program it builds, so that "Загрузить график" works
// with File № 1 right after the build.
void InstallTest::examplesBesideTheBuiltProgram() {
    for (const char *name : {"Vornik_graf1.dat", "Vornik_plan1.dat"}) {
        const QFileInfo beside(QStringLiteral(VORNIK5_PROGRAM_DIR "/") + QLatin1String(name));
        QVERIFY2(beside.isFile() && beside.size() > 0, name);
    }
}

void InstallTest::buildNeverReplacesADataFile_data() {
    QTest::addColumn<QString>("graph"); // what the folder holds under the name before the build
    QTest::addColumn<QString>("plan");
    QTest::newRow("empty folder") << ""
                                  << "";
    QTest::newRow("an edited graph file") << "own"
                                          << "";
    QTest::newRow("both edited") << "own"
                                 << "own";
    QTest::newRow("a link to a missing file") << ""
                                              << "link";
}

// The build's step, run on a folder: every example where no file of its name is, the others
// untouched, a link neither replaced nor followed.
void InstallTest::buildNeverReplacesADataFile() {
    QFETCH(QString, graph);
    QFETCH(QString, plan);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.dat"));
    const QByteArray own = "1 2 3\r\n";
    auto prepare = [&](const QString &kind, const char *name) {
        const QString path = dir.filePath(QLatin1String(name));
        if (kind == u"own") return writeBytes(path, own);
        if (kind == u"link") return QFile::link(missing, path);
        return true;
    };
    QVERIFY(prepare(graph, "Vornik_graf1.dat"));
    QVERIFY(prepare(plan, "Vornik_plan1.dat"));
    QCOMPARE(cmakeFails({QStringLiteral("-DVORNIK5_EXAMPLES=" VORNIK5_SOURCE_DIR "/examples"),
                         QStringLiteral("-DVORNIK5_EXAMPLES_TO=") + dir.path(), QStringLiteral("-P"),
                         QStringLiteral(VORNIK5_SOURCE_DIR "/cmake/examples.cmake")}),
             QString());
    for (const auto &[kind, name] :
         {std::pair{graph, "Vornik_graf1.dat"}, std::pair{plan, "Vornik_plan1.dat"}}) {
        const QString path = dir.filePath(QLatin1String(name));
        if (kind == u"link") {
            QCOMPARE(QFileInfo(path).symLinkTarget(), missing);
            QVERIFY(!QFileInfo::exists(missing));
        } else {
            QCOMPARE(contents(path), kind == u"own" ? own : example(name));
        }
    }
}

QTEST_MAIN(InstallTest)
#include "test_install.moc"
