// Data files live in the program's folder: prefix + the text of "File №" + ".dat".
#pragma once

#include "core/numeric.h"

#include <QString>

class QFile;
class QIODevice;

inline constexpr const char *kOutPrefix = "Vornik_out";
inline constexpr const char *kPlanPrefix = "Vornik_plan";
inline constexpr const char *kGraphPrefix = "Vornik_graf";

// The path of a data file in the program's folder. A file number that would lead out of that
// folder (a path separator, a NUL, "." or "..") names no file: it throws, as a file that cannot
// be opened does.
QString dataFilePath(const char *prefix, const QString &fileNo);

// No valid graph or plan file comes near this; a bigger one is refused unread, so that a huge
// file cannot freeze the window.
inline constexpr qint64 kMaxDataFileBytes = 16 * 1024 * 1024;

// Opens a graph or plan file for reading. Links are followed; what they lead to must be a regular
// file of at most kMaxDataFileBytes: a pipe, a device or a folder would block the window or
// never end, so it is refused before anything is read. Throws FileError with the reason.
void openDataFileForReading(QFile &file, const QString &path);

// The reason of a failed system call, in the program's language ("Нет доступа").
QString systemReason(int error);
inline const QString kNotRegularReason = QStringLiteral("Это не обычный файл");

// Reads the items of a graph or plan file in sequence. Items are separated by any run of blanks,
// tabs and line ends holding at most one comma; two commas with only blanks between them make an
// empty item. Numbers are locale-independent: 12, -3, 1.352, 1352E-3. A missing or malformed item,
// or a whole number outside the 32-bit range, throws (FileError for a file opened by
// openDataFileForReading).
//
// Editors save "UTF-8" and "Unicode" with a byte-order mark: a leading UTF-8 mark is skipped, and
// a file that starts with a UTF-16 mark (little or big endian) is read as UTF-16. Every other file
// is read byte by byte, as the 8-bit code page it is written in.
class DataItemReader {
  public:
    explicit DataItemReader(QIODevice &device) : device_(device) {}
    Real readReal();
    Int32 readInt32();

  private:
    enum class Encoding { Unknown, Bytes, Utf8, Utf16Le, Utf16Be };
    QByteArray readItem();
    bool getChar(char *c);
    QString shown(const QByteArray &item) const; // an item as a message quotes it
    [[noreturn]] void fail(const char *what, const QString &reason) const;
    QIODevice &device_;
    Encoding encoding_ = Encoding::Unknown;
    QByteArray pending_;       // bytes taken from the file but not yet read
    bool commaPending_ = true; // a comma before the first item already makes an empty item
};
