/*
 * Builds the paths of the program's data files, opens them for reading and parses their numbers.
 * openDataFileForReading checks the file and stores its path as a property on the QFile, which
 * DataItemReader::fail later reads back to name the file in an error. In the reader, readInt32
 * goes through readReal, which parses one item from readItem, which in turn takes characters from
 * getChar. These calls share pending_, the characters still to be delivered, and commaPending_,
 * which tells whether a comma has been passed since the last item, so items must be read strictly
 * in sequence.
 */
#include "core/data_file.h"

#include "core/file_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString dataFilePath(const char *prefix, const QString &fileNo) {
    if (fileNo.contains(u'/') || fileNo.contains(u'\\') || fileNo.contains(QChar(0)) || fileNo == u"." ||
        fileNo == u"..")
        raiseRuntimeError("file number names a path");
    // With prefix "Vornik_out" and number "3" the name is Vornik_out3.dat; an empty number passes
    // the check and gives Vornik_out.dat.
    const QString name = QString::fromLatin1(prefix) + fileNo + QStringLiteral(".dat");
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString systemReason(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("Нет такого файла");
    case EACCES:
    case EPERM:
        return QStringLiteral("Нет доступа");
    case ENOSPC:
        return QStringLiteral("Нет места на устройстве");
    case EDQUOT:
        return QStringLiteral("Превышена дисковая квота");
    case EFBIG:
        return QStringLiteral("Превышен допустимый размер файла");
    case EROFS:
        return QStringLiteral("Файловая система только для чтения");
    case EISDIR:
        return kNotRegularReason;
    case ELOOP:
        return QStringLiteral("Это символическая ссылка");
    case ENOTDIR:
        return QStringLiteral("Папка на пути к файлу недоступна");
    case ENAMETOOLONG:
        return QStringLiteral("Слишком длинное имя файла");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Открыто слишком много файлов");
    case EIO:
        return QStringLiteral("Ошибка ввода-вывода");
    case ENOMEM:
        return QStringLiteral("Недостаточно памяти");
    default:
        return QStringLiteral("Системная ошибка %1").arg(error);
    }
}

namespace {
// Where openDataFileForReading keeps the path on the file it opened (a file opened from a
// descriptor has no name of its own), so that the reader can name it in its failures.
constexpr const char *kPathProperty = "vornik5DataFilePath";

// A regular file of a size the program reads; the reason otherwise, or an empty text.
QString unreadableReason(const struct stat &st) {
    // The type is tested before the size, since st_size says nothing useful about a pipe or a
    // device. A file of exactly kMaxDataFileBytes still passes.
    if (!S_ISREG(st.st_mode)) return kNotRegularReason;
    if (st.st_size > kMaxDataFileBytes)
        return QStringLiteral("Файл больше %1 МБ").arg(kMaxDataFileBytes / (1024 * 1024));
    return QString();
}
} // namespace

void openDataFileForReading(QFile &file, const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Nothing but a regular file is opened at all: opening a device may act on it.
    if (::stat(name.constData(), &st) != 0) throw FileError(path, systemReason(errno));
    if (const QString reason = unreadableReason(st); !reason.isEmpty()) throw FileError(path, reason);
    // Without blocking, should a pipe have taken the file's place since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FileError(path, systemReason(errno));
    QString reason;
    // The same test is repeated on the descriptor, because the name may lead to another file by
    // now; this result describes the file that will really be read.
    if (::fstat(fd, &st) != 0)
        reason = systemReason(errno);
    else
        reason = unreadableReason(st);
    // O_NONBLOCK was wanted for the opening alone, so it is cleared, with the other status flags
    // kept, before QFile takes the descriptor.
    if (reason.isEmpty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        reason = systemReason(errno);
    // The descriptor still belongs to this function here, so it must be closed by hand. The reason
    // is already text, so close cannot spoil it by changing errno.
    if (!reason.isEmpty()) {
        ::close(fd);
        throw FileError(path, reason);
    }
    // Not closed should this fail: whether the file took the descriptor is not known then.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw FileError(path, file.errorString());
    // Set last, so a file that carries the property has been opened successfully.
    file.setProperty(kPathProperty, path);
}

namespace {
bool isBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

// Throws FileError with the readable reason when the device carries a path, otherwise a runtime
// error with the short text `what`; a device not opened by openDataFileForReading takes the second
// way.
void DataItemReader::fail(const char *what, const QString &reason) const {
    const QString path = device_.property(kPathProperty).toString();
    if (path.isEmpty()) raiseRuntimeError(what);
    throw FileError(path, reason);
}

QString DataItemReader::shown(const QByteArray &item) const {
    QString text;
    if (encoding_ == Encoding::Bytes) {
        // Bytes without a mark are shown as Windows-1251, or as Latin-1 where Qt offers no such
        // decoder. This affects the message alone, not the parsing.
        if (QStringDecoder cp1251("windows-1251"); cp1251.isValid())
            text = cp1251(item);
        else
            text = QString::fromLatin1(item);
    } else {
        text = QString::fromUtf8(item);
    }
    // An item may have grown to 401 bytes, so the quotation is cut to 40 UTF-16 units, and control
    // characters become question marks to keep the message readable.
    text.truncate(40);
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control) c = u'?';
    return QStringLiteral("«%1»").arg(text);
}

// Delivers the next character as one byte, or false at the end. Pending bytes go first, so a
// separator pushed back by readItem or the rest of a converted character keeps its place in the
// order.
bool DataItemReader::getChar(char *c) {
    if (!pending_.isEmpty()) {
        *c = pending_.front();
        pending_.remove(0, 1);
        return true;
    }
    if (encoding_ == Encoding::Unknown) {
        // The encoding is settled once, at the first read from the device. peek leaves the bytes
        // in place, so a file without a mark loses nothing, and just the length of a recognised
        // mark is skipped.
        const QByteArray mark = device_.peek(3);
        encoding_ = Encoding::Bytes;
        if (mark.startsWith("\xEF\xBB\xBF")) {
            encoding_ = Encoding::Utf8;
            device_.skip(3);
        } else if (mark.startsWith("\xFF\xFE")) {
            encoding_ = Encoding::Utf16Le;
            device_.skip(2);
        } else if (mark.startsWith("\xFE\xFF")) {
            encoding_ = Encoding::Utf16Be;
            device_.skip(2);
        }
    }
    if (encoding_ == Encoding::Bytes || encoding_ == Encoding::Utf8) return device_.getChar(c);
    // UTF-16, taken as UTF-8: the items and separators are ASCII, and every other character
    // becomes bytes that are neither digits nor separators, as in the 8-bit files. A lone last
    // byte ends the file.
    char b[2];
    if (!device_.getChar(&b[0]) || !device_.getChar(&b[1])) return false;
    // In a little-endian file the bytes 31 00 give 0x0031, the digit 1; in a big-endian one the
    // same unit is stored as 00 31.
    const char16_t unit = encoding_ == Encoding::Utf16Le ? char16_t(uchar(b[1]) << 8 | uchar(b[0]))
                                                         : char16_t(uchar(b[0]) << 8 | uchar(b[1]));
    if (unit < 0x80) {
        *c = char(unit);
        return true;
    }
    // A unit from 0x80 up becomes several bytes: U+0416 gives D0 96, of which the call below
    // returns D0 and leaves 96 pending. As pending_ is never empty here, that call goes no deeper.
    // Surrogates are converted one by one, so a pair becomes two replacement characters.
    pending_ = QString(QChar(unit)).toUtf8();
    if (pending_.isEmpty() || uchar(pending_.front()) < 0x80) pending_ = "\xEF\xBF\xBD"; // a lone surrogate
    return getChar(c);
}

QByteArray DataItemReader::readItem() {
    char c = 0;
    // Separators before the item.
    for (;;) {
        if (!getChar(&c)) fail("end of file", QStringLiteral("В файле меньше чисел, чем нужно"));
        if (isBlankOrLineEnd(c)) continue;
        if (c == ',') {
            // In "1,,2" the first comma after 1 sets the flag and the second one fails here.
            // Blanks leave the flag alone, so "1, ,2" fails too, while "1 , 2" is accepted.
            if (commaPending_) fail("empty item", QStringLiteral("Пустое место между запятыми"));
            commaPending_ = true;
            continue;
        }
        break;
    }
    QByteArray item(1, c);
    while (getChar(&c)) {
        if (isBlankOrLineEnd(c) || c == ',') {
            // The separator is put back so that a comma counts towards the next item. The end of
            // the file also ends an item, so the last number needs no separator after it.
            pending_.prepend(c);
            break;
        }
        item += c;
        // Bounds the memory and time spent on a file that has no separators.
        if (item.size() > 400) fail("item too long", QStringLiteral("Не число: %1").arg(shown(item)));
    }
    commaPending_ = false;
    return item;
}

Real DataItemReader::readReal() {
    const QByteArray item = readItem();
    const char *first = item.constData();
    const char *last = first + item.size();
    if (*first == '+') ++first;
    // A number: digits with an optional point, then an optional exponent.
    const char *p = first;
    if (p != last && *p == '-') ++p;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass, while "." and
    // "-" are refused.
    int digits = 0;
    for (; p != last && std::isdigit(static_cast<unsigned char>(*p)); ++p)
        ++digits;
    if (p != last && *p == '.')
        for (++p; p != last && std::isdigit(static_cast<unsigned char>(*p)); ++p)
            ++digits;
    const auto notANumber = [&] { fail("not a number", QStringLiteral("Не число: %1").arg(shown(item))); };
    if (digits == 0) notANumber();
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != last && (*p == '+' || *p == '-')) ++p;
        int expDigits = 0;
        for (; p != last && std::isdigit(static_cast<unsigned char>(*p)); ++p)
            ++expDigits;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused,
        // "1352E-3" passes.
        if (expDigits == 0) notANumber();
    }
    // The whole item must have been consumed, so "12abc" fails, as does an item with a NUL inside.
    // What reaches strtodC is therefore plain decimal text, without words such as "inf" or
    // hexadecimal forms.
    if (p != last) notANumber();
    const double value = strtodC(first);
    // A written infinity was refused above, so an infinite value here means a well-formed number
    // too large for a double, such as 1e400.
    if (std::isinf(value)) fail("overflow", QStringLiteral("Число слишком велико: %1").arg(shown(item)));
    return Real(value);
}

Int32 DataItemReader::readInt32() {
    // Outside the try block, so a missing or malformed item keeps its own message; the handler
    // below rewords a failed conversion alone. Going through readReal also lets 1E3 stand for
    // 1000.
    const Real value = readReal();
    try {
        return toInt32(value);
    } catch (const RuntimeError &) {
        fail("integer overflow", QStringLiteral("Целое число вне допустимого диапазона"));
    }
}
