#include "app/lesson.h"

#include "app/form1.h"
#include "app/lesson_log.h"
#include "core/data_file.h"
#include "core/file_error.h"
#include "core/whole_file.h"
#include "plot/grids.h"
#include "plot/plot_surface.h"
#include "ui/box_readers.h"
#include "ui/trap.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {
QString shownPath(const QString &path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString capitalised(QString reason) {
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    return reason;
}

void showLessonTitle(Form1 &f, const QString &path) {
    f.setWindowTitle(QStringLiteral("Vornik5 — ") + QFileInfo(path).completeBaseName());
}

// The whole file, or the reason it cannot be a lesson; nothing of the window is touched.
LessonReading readLessonFile(const Form1 &f, const QString &path) {
    QFile file(path);
    try {
        openDataFileForReading(file, path); // a regular file only: a pipe would never end
    } catch (const FileError &e) {
        return {std::nullopt, e.reason()};
    }
    if (file.size() > kMaxLessonBytes) return {std::nullopt, QStringLiteral("файл урока больше 1 МБ")};
    const QByteArray bytes = file.read(kMaxLessonBytes + 1);
    if (file.error() != QFileDevice::NoError) return {std::nullopt, QStringLiteral("файл не читается")};
    return readLesson(bytes, lessonSchema(f), QLocale().decimalPoint());
}

// The plots and the state the commands leave on them, as at start-up.
void startAfresh(Form1 &f) {
    f.lastPlot = kNoPlot;
    f.criterionSpan = 0;
    f.b = Coefficients{};
    f.errorScale = 0;
    f.readouts = {};
    f.mainOffsetY = 12;
    f.smallOffsetY = 5;
    f.Picture1->clear();
    f.Picture2->clear();
    drawMainGrid(*f.Picture1, f.mainOffsetY);
    drawSmallGrid(*f.Picture2, f.smallOffsetY);
    f.lessonLog->clear();
}

// Asked once per lesson, at the first replayed Planck run that would append to the output file.
class AppendQuestion {
  public:
    bool allowed(Form1 &f) {
        if (!answer_) {
            QString file;
            try {
                file = shownPath(dataFilePath(kOutPrefix, f.Text12->text()));
            } catch (const RuntimeError &) {
                file = f.Text12->text(); // the run itself will say that it names no file
            }
            answer_ = askYesNo(&f, kAppendQuestion, file);
        }
        return *answer_;
    }

  private:
    std::optional<bool> answer_;
};

// As the user started it: the button clicked, the bar's move or the factor chosen, through the
// window's own dispatch (which notes it in the log again).
void dispatch(Form1 &f, const LessonCommand &c) {
    if (c.command == u"VScroll1") f.lastPlot = lastPlotOf(c.reruns);
    for (QScrollBar *bar : {f.VScroll1, f.VScroll2, f.HScroll1})
        if (bar->objectName() == c.command) emit bar->valueChanged(bar->value());
    QAbstractButton *const buttons[] = {f.Command1,  f.Command2,  f.Command3,  f.Command4, f.Command5,
                                        f.Command6,  f.Command7,  f.Command8,  f.Command9, f.Command10,
                                        f.Command11, f.Command12, f.Command13, f.Option5,  f.Option6,
                                        f.Option10,  f.Option11};
    for (QAbstractButton *button : buttons)
        if (button->objectName() == c.command) button->click();
}

void replay(Form1 &f, const LessonCommand &c, AppendQuestion &question) {
    applyControls(f, c.controls);
    const bool planck = c.command == u"Command1" || c.reruns == u"Command1";
    if (planck && recordingTicked(f) && !question.allowed(f)) {
        f.Check1->setChecked(false); // drawn as saved, but nothing appended
        dispatch(f, c);
        f.Check1->setChecked(true);
        return;
    }
    dispatch(f, c);
}

void restore(Form1 &f, const Lesson &lesson) {
    startAfresh(f);
    applyControls(f, lesson.controls);
    AppendQuestion question;
    for (const LessonCommand &c : lesson.commands)
        replay(f, c, question);
    applyControls(f, lesson.controls); // what was typed after the last command
    f.lastPlot = lastPlotOf(lesson.lastPlot);
    for (QAction *a : f.Picture1->actions())
        if (a->objectName() == u"showLegend") a->setChecked(lesson.legendVisible);
    f.Picture1->setLegendVisible(lesson.legendVisible);
}
} // namespace

Lesson currentLesson(const Form1 &f) {
    Lesson lesson;
    lesson.decimalSeparator = QLocale().decimalPoint();
    lesson.controls = captureControls(f);
    lesson.legendVisible = f.Picture1->legendVisible();
    lesson.lastPlot = rerunCommandOf(f.lastPlot);
    lesson.commands = f.lessonLog->commands();
    return lesson;
}

bool saveLesson(Form1 &f, const QString &path) {
    const QByteArray bytes = lessonJson(currentLesson(f));
    if (bytes.size() > kMaxLessonBytes) {
        showError(&f, kLessonNotSaved,
                  shownPath(path) +
                      QStringLiteral("\nУрок больше 1 МБ: очистите график и сохраните урок снова"));
        return false;
    }
    try {
        writeWholeFile(path, bytes);
    } catch (const FileError &e) {
        showError(&f, kLessonNotSaved, shownPath(path) + u'\n' + e.reason());
        return false;
    }
    rememberLesson(path);
    showLessonTitle(f, path);
    return true;
}

bool openLesson(Form1 &f, const QString &path) {
    const LessonReading reading = readLessonFile(f, path);
    if (!reading.lesson) {
        showError(&f, kLessonNotOpened, shownPath(path) + u'\n' + capitalised(reading.reason));
        return false;
    }
    restore(f, *reading.lesson);
    rememberLesson(path);
    showLessonTitle(f, path);
    return true;
}

bool openLessonFromArguments(Form1 &f, const QStringList &arguments) {
    if (arguments.size() < 2) return false;
    openLesson(f, arguments[1]);
    return true;
}
