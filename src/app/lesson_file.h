// The lesson file (.v5lesson): the state of the window's controls and the commands run since the
// main plot was last cleared, as an indented UTF-8 JSON document. Reading checks the whole file
// before anything is taken from it: a member it does not know, a value of another type, a control
// or command that the window does not have is refused with the reason, in Russian.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kLessonFormat = QStringLiteral("vornik5-lesson");
inline constexpr int kLessonVersion = 1;
inline constexpr qint64 kMaxLessonBytes = 1024 * 1024;
inline const QString kLessonSuffix = QStringLiteral("v5lesson");
inline constexpr qsizetype kMaxBoxText = 32767; // what a box holds at most

// The values of the window's controls by object name: the texts of the boxes, the option buttons
// and check boxes, the scroll bars. In a command, only those changed since the command before.
struct LessonControls {
    QMap<QString, QString> boxes;
    QMap<QString, bool> buttons;
    QMap<QString, int> scrollBars;
    bool operator==(const LessonControls &) const = default;
};

// One command as it was dispatched: a button, a move of a scroll bar or a choice of the criterion
// plot's factor, with the controls it read. A move of VScroll1 names the command it ran again.
struct LessonCommand {
    QString command;
    QString reruns; // VScroll1 only: the command that lastPlot named then
    LessonControls controls;
    bool operator==(const LessonCommand &) const = default;
};

struct Lesson {
    QString decimalSeparator; // the writer's: numbers in the boxes are stored as the window showed them
    LessonControls controls;  // every control, as it was when the lesson was saved
    bool legendVisible = true;
    QString lastPlot; // the command VScroll1 runs again, or empty
    QList<LessonCommand> commands;
    bool operator==(const Lesson &) const = default;
};

// What the window offers a lesson: its controls by kind, the option groups (one button of each
// is selected), each scroll bar's range.
struct LessonSchema {
    QStringList boxes;
    QList<QStringList> optionGroups;
    QStringList checkBoxes;
    QMap<QString, std::pair<int, int>> scrollRanges;
};

// The commands a lesson may hold, and those of them that VScroll1 runs again.
const QStringList &lessonCommandNames();
const QStringList &rerunCommandNames();
// The box whose text names data files: it is never converted as a number, and never a path.
inline const QString kFileNumberBox = QStringLiteral("Text12");

QByteArray lessonJson(const Lesson &lesson);

struct LessonReading {
    std::optional<Lesson> lesson;
    QString reason; // why the file is refused, when it is
};
// Reads and checks a whole lesson; its numbers come back with the reader's decimal separator.
LessonReading readLesson(const QByteArray &bytes, const LessonSchema &schema, const QString &readerSeparator);

// A number as the writer showed it, with the reader's separator; any other text as it is.
QString convertedNumber(const QString &text, const QString &from, const QString &to);
