// Data files live in the program's folder: prefix + the text of "File №" + ".dat".
#pragma once

#include "core/numeric.h"

#include <QString>

class QIODevice;

inline constexpr const char *kOutPrefix = "Vornik_out";
inline constexpr const char *kPlanPrefix = "Vornik_plan";
inline constexpr const char *kGraphPrefix = "Vornik_graf";

// The path of a data file in the program's folder. A file number that would lead out of that
// folder (a path separator, a NUL, "." or "..") names no file: it throws, as a file that cannot
// be opened does.
QString dataFilePath(const char *prefix, const QString &fileNo);

// Reads the items of a graph or plan file in sequence. Items are separated by any run of blanks,
// tabs and line ends holding at most one comma; two commas with only blanks between them make an
// empty item. Numbers are locale-independent: 12, -3, 1.352, 1352E-3. A missing or malformed item,
// or a whole number outside the 32-bit range, throws.
class DataItemReader {
  public:
    explicit DataItemReader(QIODevice &device) : device_(device) {}
    Real readReal();
    Int32 readInt32();

  private:
    QByteArray readItem();
    QIODevice &device_;
    bool commaPending_ = true; // a comma before the first item already makes an empty item
};
