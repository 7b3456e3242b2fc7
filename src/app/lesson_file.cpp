/*
 * Turns a Lesson into JSON text, and turns such text back into a Lesson or into a Russian reason
 * for refusing it. On reading, readLesson() limits the size, parses the bytes and hands the top
 * object to a Reader, which goes from the format mark down to each command and compares names,
 * types and ranges with the LessonSchema. A failed check throws a Refusal that readLesson()
 * catches, so the caller gets a whole lesson or none. The file's decimal separator has to be read
 * before the controls, because the boxes are converted with it as they are read.
 */
#include "app/lesson_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
// A reason the file is refused, thrown from anywhere in the check and caught at its top.
struct Refusal {
    QString reason;
};

// Throwing spares the nested checks from handing an error up level by level. The one catch is in
// readLesson(), so call this only from code that runs under it.
[[noreturn]] void refuse(const QString &reason) {
    throw Refusal{reason};
}

QString quoted(const QString &where) {
    return QStringLiteral("«") + where + QStringLiteral("»");
}

template <typename T> QJsonObject valuesObject(const QMap<QString, T> &values) {
    QJsonObject o;
    for (auto i = values.begin(); i != values.end(); ++i)
        o.insert(i.key(), i.value());
    return o;
}

// The controls into an object's members "boxes", "buttons" and "scrollBars"; empty sets are left
// out unless `always`.
void putControls(QJsonObject &o, const LessonControls &c, bool always) {
    // The reader demands all three members at the top of the file, so there they are written even
    // when empty; in a command it takes a missing one as nothing changed.
    if (always || !c.boxes.isEmpty()) o.insert(QStringLiteral("boxes"), valuesObject(c.boxes));
    if (always || !c.buttons.isEmpty()) o.insert(QStringLiteral("buttons"), valuesObject(c.buttons));
    if (always || !c.scrollBars.isEmpty()) o.insert(QStringLiteral("scrollBars"), valuesObject(c.scrollBars));
}

// --- Reading ---------------------------------------------------------------------------------

void onlyMembers(const QJsonObject &o, const QStringList &known, const QString &where) {
    // The prefix in where comes with its dot, such as "commands[2].", so an unknown key x is
    // reported as commands[2].x.
    for (auto i = o.begin(); i != o.end(); ++i)
        if (!known.contains(i.key()))
            refuse(QStringLiteral("неизвестное поле %1").arg(quoted(where + i.key())));
}

// A null in the file is not undefined: it passes here and is refused by the type check that the
// caller makes next.
QJsonValue member(const QJsonObject &o, const QString &name, const QString &where) {
    const QJsonValue v = o.value(name);
    if (v.isUndefined()) refuse(QStringLiteral("нет поля %1").arg(quoted(where + name)));
    return v;
}

// The text in expected ends the Russian sentence after "должно быть", so it has to be in the
// instrumental case, and its bytes are read as UTF-8.
[[noreturn]] void wrongType(const QString &where, const char *expected) {
    refuse(QStringLiteral("поле %1 должно быть %2").arg(quoted(where), QString::fromUtf8(expected)));
}

QString stringOf(const QJsonValue &v, const QString &where) {
    if (!v.isString()) wrongType(where, "строкой");
    return v.toString();
}
bool boolOf(const QJsonValue &v, const QString &where) {
    if (!v.isBool()) wrongType(where, "логическим значением (true или false)");
    return v.toBool();
}
int intOf(const QJsonValue &v, const QString &where) {
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d) || std::abs(d) > std::numeric_limits<int>::max())
        wrongType(where, "целым числом");
    return int(d);
}
QJsonObject objectOf(const QJsonValue &v, const QString &where) {
    if (!v.isObject()) wrongType(where, "объектом");
    return v.toObject();
}

// Serves a single read, since from_ is filled from the file on the way. The schema is held by
// reference and must outlive the reader, which readLesson() ensures by using it as a temporary.
class Reader {
  public:
    Reader(const LessonSchema &schema, const QString &readerSeparator)
        : schema_(schema), to_(readerSeparator) {}
    Lesson read(const QJsonObject &top);

  private:
    LessonControls controls(const QJsonObject &o, const QString &where, bool complete);
    void boxes(const QJsonObject &o, const QString &where, LessonControls &c);
    void buttons(const QJsonObject &o, const QString &where, bool complete, LessonControls &c);
    void scrollBars(const QJsonObject &o, const QString &where, LessonControls &c);
    LessonCommand command(const QJsonValue &v, const QString &where);
    QString commandName(const QJsonValue &v, const QString &where, const QStringList &allowed);

    const LessonSchema &schema_;
    QString from_, to_;
};

Lesson Reader::read(const QJsonObject &top) {
    // An absent member gives an undefined value, which differs from the mark as well, so a foreign
    // JSON object is refused with this same message.
    if (top.value(QStringLiteral("format")) != QJsonValue(kLessonFormat))
        refuse(QStringLiteral("это не файл урока Vornik5"));
    // Checked before the member names, so that a file of another version is refused for its
    // version and not for a field that this one does not know.
    const QJsonValue version = member(top, QStringLiteral("version"), {});
    if (!version.isDouble() || version.toDouble() != kLessonVersion)
        refuse(QStringLiteral("урок версии %1, а программа читает уроки версии %2")
                   .arg(version.isDouble() ? QString::number(version.toDouble())
                                           : quoted(version.toVariant().toString()))
                   .arg(kLessonVersion));
    onlyMembers(top,
                {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("decimalSeparator"),
                 QStringLiteral("boxes"), QStringLiteral("buttons"), QStringLiteral("scrollBars"),
                 QStringLiteral("legend"), QStringLiteral("lastPlot"), QStringLiteral("commands")},
                {});
    Lesson lesson;
    from_ = stringOf(member(top, QStringLiteral("decimalSeparator"), {}), QStringLiteral("decimalSeparator"));
    // A digit, a sign, an e or a blank cannot be the separator, because convertedNumber() could
    // not tell it from the other parts of a number. Both "," and "." pass.
    static const QRegularExpression sound(QStringLiteral("^[^0-9+\\-eE\\s]$"));
    if (!sound.match(from_).hasMatch())
        refuse(QStringLiteral("неверный десятичный разделитель %1").arg(quoted(from_)));
    // This stays the file's separator, although the numbers in the boxes are converted to the
    // reader's one below. They must not be converted with it a second time.
    lesson.decimalSeparator = from_;
    lesson.controls = controls(top, {}, true);
    lesson.legendVisible = boolOf(member(top, QStringLiteral("legend"), {}), QStringLiteral("legend"));
    // An empty string is the valid way to say that there is nothing to run again. Any other value,
    // null included, goes through commandName() and has to be one of the rerun commands.
    const QJsonValue last = member(top, QStringLiteral("lastPlot"), {});
    if (!(last.isString() && last.toString().isEmpty()))
        lesson.lastPlot = commandName(last, QStringLiteral("lastPlot"), rerunCommandNames());
    const QJsonValue commands = member(top, QStringLiteral("commands"), {});
    if (!commands.isArray()) wrongType(QStringLiteral("commands"), "массивом");
    const QJsonArray list = commands.toArray();
    // Messages count the commands from 1, so the first one is commands[1].
    for (qsizetype i = 0; i < list.size(); ++i)
        lesson.commands.push_back(command(list[i], QStringLiteral("commands[%1]").arg(i + 1)));
    return lesson;
}

// With complete set, for the top of the file, every control of the schema must be given. A command
// lists only what changed, so there a missing member reads as an empty object and the checks at
// the end are skipped.
LessonControls Reader::controls(const QJsonObject &o, const QString &where, bool complete) {
    LessonControls c;
    const auto part = [&](const char *name) {
        const QString key = QString::fromLatin1(name);
        const QJsonValue v = complete ? member(o, key, where) : o.value(key);
        return v.isUndefined() ? QJsonObject() : objectOf(v, where + key);
    };
    boxes(part("boxes"), where + QStringLiteral("boxes."), c);
    buttons(part("buttons"), where + QStringLiteral("buttons."), complete, c);
    scrollBars(part("scrollBars"), where + QStringLiteral("scrollBars."), c);
    if (!complete) return c;
    // Names outside the schema were refused while the parts were read, so once these checks pass
    // the lesson holds exactly the schema's controls.
    const auto need = [&](const QString &name, bool present) {
        if (!present) refuse(QStringLiteral("нет значения элемента окна %1").arg(quoted(name)));
    };
    for (const QString &name : schema_.boxes)
        need(name, c.boxes.contains(name));
    for (const QStringList &group : schema_.optionGroups)
        for (const QString &name : group)
            need(name, c.buttons.contains(name));
    for (const QString &name : schema_.checkBoxes)
        need(name, c.buttons.contains(name));
    for (auto i = schema_.scrollRanges.begin(); i != schema_.scrollRanges.end(); ++i)
        need(i.key(), c.scrollBars.contains(i.key()));
    return c;
}

void Reader::boxes(const QJsonObject &o, const QString &where, LessonControls &c) {
    for (auto i = o.begin(); i != o.end(); ++i) {
        if (!schema_.boxes.contains(i.key()))
            refuse(QStringLiteral("неизвестный элемент окна %1").arg(quoted(i.key())));
        const QString text = stringOf(i.value(), where + i.key());
        if (text.size() > kMaxBoxText)
            refuse(QStringLiteral("текст поля %1 длиннее %2 знаков")
                       .arg(quoted(where + i.key()))
                       .arg(kMaxBoxText));
        // This text is kept as typed: with "," to "." conversion a "1,2" would turn into "1.2" and
        // name another file.
        if (i.key() == kFileNumberBox) {
            // Only a number inside a file name, never a way out of the program's folder.
            if (text.contains(u'/') || text.contains(u'\\') || text.contains(QChar(0)) || text == u"." ||
                text == u"..")
                refuse(QStringLiteral("«File №» не может называть путь: %1").arg(quoted(text)));
            c.boxes.insert(i.key(), text);
        } else {
            c.boxes.insert(i.key(), convertedNumber(text, from_, to_));
        }
    }
}

// Option buttons and check boxes share one map, so a name is looked for among both before its
// value is taken.
void Reader::buttons(const QJsonObject &o, const QString &where, bool complete, LessonControls &c) {
    for (auto i = o.begin(); i != o.end(); ++i) {
        bool known = schema_.checkBoxes.contains(i.key());
        for (const QStringList &group : schema_.optionGroups)
            known = known || group.contains(i.key());
        if (!known) refuse(QStringLiteral("неизвестный элемент окна %1").arg(quoted(i.key())));
        c.buttons.insert(i.key(), boolOf(i.value(), where + i.key()));
    }
    // A change from Option1 to Option2 is logged as Option1 false and Option2 true, which counts
    // as one selected. A command that leaves the group alone counts none, and that is allowed only
    // when complete is false. Two selected are refused in either case.
    for (const QStringList &group : schema_.optionGroups) {
        int selected = 0;
        for (const QString &name : group)
            selected += c.buttons.value(name, false) ? 1 : 0;
        if (selected > 1 || (complete && selected == 0))
            refuse(QStringLiteral("в группе %1 должна быть выбрана одна кнопка").arg(group.join(u", ")));
    }
}

void Reader::scrollBars(const QJsonObject &o, const QString &where, LessonControls &c) {
    for (auto i = o.begin(); i != o.end(); ++i) {
        const auto range = schema_.scrollRanges.constFind(i.key());
        if (range == schema_.scrollRanges.cend())
            refuse(QStringLiteral("неизвестный элемент окна %1").arg(quoted(i.key())));
        const int value = intOf(i.value(), where + i.key());
        // Both ends of the range are allowed. A scroll bar would silently clamp a value beyond
        // them, so the file is refused here before that can change what the lesson shows.
        if (value < range->first || value > range->second)
            refuse(QStringLiteral("значение %1 вне пределов %2..%3")
                       .arg(quoted(where + i.key()))
                       .arg(range->first)
                       .arg(range->second));
        c.scrollBars.insert(i.key(), value);
    }
}

QString Reader::commandName(const QJsonValue &v, const QString &where, const QStringList &allowed) {
    const QString name = stringOf(v, where);
    if (!allowed.contains(name)) refuse(QStringLiteral("неизвестная команда %1").arg(quoted(name)));
    return name;
}

LessonCommand Reader::command(const QJsonValue &v, const QString &where) {
    const QJsonObject o = objectOf(v, where);
    const QString prefix = where + u'.';
    onlyMembers(o,
                {QStringLiteral("command"), QStringLiteral("reruns"), QStringLiteral("boxes"),
                 QStringLiteral("buttons"), QStringLiteral("scrollBars")},
                prefix);
    LessonCommand c;
    c.command = commandName(member(o, QStringLiteral("command"), prefix), prefix + QStringLiteral("command"),
                            lessonCommandNames());
    // onlyMembers() lets this member through for every command, so its place is checked here:
    // VScroll1 must have it, and for the others it is reported as an unknown field.
    const QJsonValue reruns = o.value(QStringLiteral("reruns"));
    if (c.command == u"VScroll1")
        c.reruns = commandName(member(o, QStringLiteral("reruns"), prefix), prefix + QStringLiteral("reruns"),
                               rerunCommandNames());
    else if (!reruns.isUndefined())
        refuse(QStringLiteral("неизвестное поле %1").arg(quoted(prefix + QStringLiteral("reruns"))));
    // Not complete: only the changed controls are expected, yet each one given is checked as
    // strictly as at the top.
    c.controls = controls(o, prefix, false);
    return c;
}

// Where a parse stopped at the end of the file, the file was cut short.
QString parseFailure(const QByteArray &bytes, const QJsonParseError &error) {
    // Blanks around the text are not counted, so a file of nothing but line breaks is reported as
    // empty.
    const qsizetype end = bytes.trimmed().size();
    if (end == 0) return QStringLiteral("файл пуст");
    if (!bytes.trimmed().startsWith('{')) return QStringLiteral("это не файл урока Vornik5");
    // For a text of 500 bytes with no leading blanks, an error at offset 499 or later means that
    // the end is missing, while one at 120 means damage inside.
    if (error.offset >= end - 1) return QStringLiteral("файл урока оборван (конец на позиции %1)").arg(end);
    return QStringLiteral("файл урока испорчен: ошибка разбора на позиции %1").arg(error.offset);
}
} // namespace

// These are object names of controls: LessonLog::note() compares a control's objectName() with
// them, and the reader accepts no others. A new command has to be added here, or it is neither
// logged nor read. The list is built on the first call and shared afterwards.
const QStringList &lessonCommandNames() {
    static const QStringList names = [] {
        QStringList n;
        for (int i = 1; i <= 13; ++i)
            n << QStringLiteral("Command%1").arg(i);
        n << QStringLiteral("VScroll1") << QStringLiteral("VScroll2") << QStringLiteral("HScroll1")
          << QStringLiteral("Option5") << QStringLiteral("Option6") << QStringLiteral("Option10")
          << QStringLiteral("Option11");
        return n;
    }();
    return names;
}

// Each name is "Command" and a number, which rerunCommandOf() and lastPlotOf() rely on when they
// turn a plot number into a name and back. Each must be in lessonCommandNames() too, or the
// command could not be logged itself.
const QStringList &rerunCommandNames() {
    static const QStringList names = {QStringLiteral("Command1"), QStringLiteral("Command2"),
                                      QStringLiteral("Command4"), QStringLiteral("Command7"),
                                      QStringLiteral("Command8"), QStringLiteral("Command9")};
    return names;
}

QByteArray lessonJson(const Lesson &lesson) {
    QJsonObject top;
    // QJsonObject keeps its keys sorted, so the order of these inserts does not show in the file.
    // The array of commands does keep its order, which is the order of replay.
    top.insert(QStringLiteral("format"), kLessonFormat);
    top.insert(QStringLiteral("version"), kLessonVersion);
    top.insert(QStringLiteral("decimalSeparator"), lesson.decimalSeparator);
    putControls(top, lesson.controls, true);
    top.insert(QStringLiteral("legend"), lesson.legendVisible);
    top.insert(QStringLiteral("lastPlot"), lesson.lastPlot);
    QJsonArray commands;
    for (const LessonCommand &c : lesson.commands) {
        QJsonObject o;
        o.insert(QStringLiteral("command"), c.command);
        // Left out when empty, because the reader refuses this member for any command but
        // VScroll1.
        if (!c.reruns.isEmpty()) o.insert(QStringLiteral("reruns"), c.reruns);
        putControls(o, c.controls, false);
        commands.push_back(o);
    }
    top.insert(QStringLiteral("commands"), commands);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

LessonReading readLesson(const QByteArray &bytes, const LessonSchema &schema,
                         const QString &readerSeparator) {
    // The size is tested before parsing, so an oversized file costs no parsing work. A file of
    // exactly kMaxLessonBytes still passes.
    if (bytes.size() > kMaxLessonBytes) return {std::nullopt, QStringLiteral("файл урока больше 1 МБ")};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) return {std::nullopt, parseFailure(bytes, error)};
    // An array at the top is valid JSON and gets past the parser, but it is no lesson.
    if (!document.isObject()) return {std::nullopt, QStringLiteral("это не файл урока Vornik5")};
    // The lesson is built inside read() and returned only at its end, so a Refusal thrown halfway
    // leaves nothing half read behind.
    try {
        return {Reader(schema, readerSeparator).read(document.object()), {}};
    } catch (const Refusal &r) {
        return {std::nullopt, r.reason};
    }
}

QString convertedNumber(const QString &text, const QString &from, const QString &to) {
    if (from == to || from.isEmpty()) return text;
    // The separator is escaped because "." would otherwise match any character. The pattern
    // requires it, so "12" does not match and comes back as it is, as does a list such as "1,5;
    // 2,5".
    const QRegularExpression number(QStringLiteral("^\\s*[+-]?[0-9]*") + QRegularExpression::escape(from) +
                                    QStringLiteral("[0-9]*([eE][+-]?[0-9]+)?\\s*$"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // Both runs of digits may be empty, so a lone "," fits the pattern; asking for a digit leaves
    // it alone.
    if (!number.match(text).hasMatch() || !text.contains(digit)) return text;
    QString out = text;
    // The pattern admits the separator once, so replacing its first occurrence is enough: "-1,5e3"
    // becomes "-1.5e3", with blanks, sign and exponent kept.
    out.replace(out.indexOf(from), from.size(), to);
    return out;
}
