/*
 * Puts the opening and saving of lessons and the recent list into the menus of both plots, and
 * keeps that list in an ini file. The dialogs and the recent entries end in openLesson or
 * saveLesson, which call rememberLesson only on success, so a lesson that failed is not added. The
 * next dialog starts from the head of the list, or from lessonFolder() while the list is empty.
 * recentLessons() asks QSettings at each call, so no second copy has to be kept in step.
 */
#include "app/form1.h"
#include "app/lesson.h"
#include "app/lesson_file.h"
#include "plot/plot_surface.h"
#include "plot/save_dialog.h"
#include "ui/trap.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Applied on reading as well as on writing, so a longer list in the ini file is cut too.
constexpr int kRecentCount = 5;
const QString kRecentKey = QStringLiteral("recentLessons");

// The folder of the last lesson opened or saved in this run; the user's documents at first.
QString &lessonFolder() {
    // Worked out at the first call only. The reference returned lets the callers assign the new
    // folder straight to it.
    static QString folder = [] {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    }();
    return folder;
}

QString lessonFilter() {
    return QStringLiteral("Урок Vornik5 (*.") + kLessonSuffix + u')';
}

// The lesson last opened or saved is proposed again.
QFileInfo proposedLesson() {
    const QStringList recent = recentLessons();
    // The path from the list may be gone by now: opening takes only its folder, saving takes the
    // whole path as the proposed name.
    return recent.isEmpty() ? QFileInfo(QDir(lessonFolder()), QStringLiteral("урок.") + kLessonSuffix)
                            : QFileInfo(recent.first());
}

QString askForLessonToOpen(Form1 &f) {
    QFileDialog dialog(&f);
    dialog.setWindowTitle(kOpenLessonText.chopped(1));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({lessonFilter(), QStringLiteral("Все файлы (*)")});
    dialog.setDirectory(proposedLesson().absolutePath());
    // An empty path stands for a cancelled dialog, and the caller then does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void openLessonWithDialog(Form1 &f) {
    if (messageBoxOpen()) return;
    const QString path = askForLessonToOpen(f);
    if (path.isEmpty()) return;
    // Set before the lesson is read, so the folder moves even when the opening fails; it counts
    // only while the recent list is empty.
    lessonFolder() = QFileInfo(path).absolutePath();
    openLesson(f, path);
}

void storeRecent(const QStringList &paths) {
    QSettings settings(recentLessonsSettings(), QSettings::IniFormat);
    settings.setValue(kRecentKey, paths);
}

// One action for the whole window, in both plots' menus: its keys work wherever the focus is,
// with no second shortcut of the same keys to make them ambiguous.
QAction *addLessonAction(Form1 &f, const QString &text, const char *name, const QKeySequence &keys) {
    auto *action = new QAction(text, &f);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Being in the window's own action list keeps the shortcut alive while no menu is open.
    f.addAction(action);
    return action;
}

// The submenu of a plot, rebuilt each time it opens from the list kept.
void addRecentMenu(Form1 &f, PlotSurface &surface) {
    auto *menu = new QMenu(kRecentLessonsText, &surface);
    menu->menuAction()->setObjectName(QStringLiteral("recentLessons"));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&f, &surface, menu] {
        // clear() deletes the entries of the last opening, as the menu owns them.
        menu->clear();
        menu->setFont(surface.font());
        const QStringList paths = recentLessons();
        for (const QString &path : paths) {
            QAction *a = menu->addAction(QFileInfo(path).fileName());
            a->setToolTip(QDir::toNativeSeparators(path));
            // The path is captured by value: the list it comes from is gone when the entry is
            // chosen.
            QObject::connect(a, &QAction::triggered, &f, [&f, path] { openRecentLesson(f, path); });
        }
        menu->setEnabled(!paths.isEmpty());
    });
    surface.addAction(menu->menuAction());
}
} // namespace

void saveLessonAs(Form1 &f) {
    if (messageBoxOpen()) return;
    // The name as typed, as the pictures and data are saved; the dialog asks before replacing.
    SaveDialog dialog(&f, kSaveLessonText.chopped(1), proposedLesson().absoluteFilePath(),
                      {{lessonFilter(), kLessonSuffix}});
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty()) return;
    lessonFolder() = QFileInfo(dialog.chosenPath()).absolutePath();
    saveLesson(f, dialog.chosenPath());
}

QString recentLessonsSettings() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vornik5/lessons.ini"));
}

QStringList recentLessons() {
    QSettings settings(recentLessonsSettings(), QSettings::IniFormat);
    return settings.value(kRecentKey).toStringList().mid(0, kRecentCount);
}

void rememberLesson(const QString &path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = recentLessons();
    // Removed before it is put in front, so a path stands in the list once. With A B C D E kept,
    // opening C gives C A B D E, and opening F gives F A B C D.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    storeRecent(paths.mid(0, kRecentCount));
}

void openRecentLesson(Form1 &f, const QString &path) {
    if (messageBoxOpen()) return;
    // Also true of a folder that now bears the name. The entry is dropped from the list before the
    // message is shown.
    if (!QFileInfo(path).isFile()) {
        QStringList paths = recentLessons();
        paths.removeAll(path);
        storeRecent(paths);
        showError(&f, kLessonMissing, QDir::toNativeSeparators(path));
        return;
    }
    openLesson(f, path);
}

// To be called once per window: a second pair of actions with the same keys would make both
// shortcuts ambiguous. The two plots share the open and save actions, while each has its own
// separator and submenu.
void installLessonCommands(Form1 &f) {
    QAction *open = addLessonAction(f, kOpenLessonText, "openLesson", QKeySequence(Qt::CTRL | Qt::Key_O));
    QObject::connect(open, &QAction::triggered, &f, [&f] { openLessonWithDialog(f); });
    QAction *save =
        addLessonAction(f, kSaveLessonText, "saveLesson", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QObject::connect(save, &QAction::triggered, &f, [&f] { saveLessonAs(f); });
    for (PlotSurface *surface : {f.Picture1, f.Picture2}) {
        auto *separator = new QAction(surface);
        separator->setSeparator(true);
        surface->addAction(separator);
        surface->addAction(open);
        surface->addAction(save);
        addRecentMenu(f, *surface);
    }
}
