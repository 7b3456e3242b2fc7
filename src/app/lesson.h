// Lessons prepared before class: the window saved as a .v5lesson file and opened again from the
// plots' context menus, the keyboard, the command line or the file manager.
#pragma once

#include "app/lesson_file.h"

#include <QString>
#include <QStringList>

class Form1;

inline const QString kSaveLessonText = QStringLiteral("Сохранить урок…");
inline const QString kOpenLessonText = QStringLiteral("Открыть урок…");
inline const QString kRecentLessonsText = QStringLiteral("Недавние уроки");
// The messages of a lesson that could not be saved or opened (the path and the reason below).
inline const QString kLessonNotSaved = QStringLiteral("Не удалось сохранить урок");
inline const QString kLessonNotOpened = QStringLiteral("Не удалось открыть урок");
inline const QString kLessonMissing = QStringLiteral("Урок не найден, он убран из списка недавних");
// Asked before a replayed Planck run appends to the output file; the file's path below.
inline const QString kAppendQuestion =
    QStringLiteral("В уроке кривая Планка строится с отмеченной «Запись ». Дописать её точки в файл?");

// The window as a lesson: its controls, the legend's visibility and the commands logged.
Lesson currentLesson(const Form1 &f);
// Writes the lesson whole (the old file stays when that fails, with a message); true when written.
bool saveLesson(Form1 &f, const QString &path);
// Checks the whole file, then restores every control and replays the commands with their
// messages. A file refused leaves the window as it was, with a message; true when opened.
bool openLesson(Form1 &f, const QString &path);
// The program's arguments (the first is the program): a file named after it is opened as a
// lesson. True when there was one to open.
bool openLessonFromArguments(Form1 &f, const QStringList &arguments);

// Asks for a file (the name as typed, the suffix added, a question before replacing) and saves.
void saveLessonAs(Form1 &f);

// "Открыть урок…" (Ctrl+O), "Сохранить урок…" (Ctrl+Shift+S) and "Недавние уроки" in both plots'
// context menus, and the two shortcuts in the window.
void installLessonCommands(Form1 &f);

// The last five lessons opened or saved, newest first, kept in the file recentLessonsSettings().
QStringList recentLessons();
QString recentLessonsSettings();
// Puts the lesson first in that list.
void rememberLesson(const QString &path);
// Opens a recent lesson; a missing one is dropped from the list with a message.
void openRecentLesson(Form1 &f, const QString &path);
