// A failure of a data file: the trap shows the command's message as always, and the file's path
// and the reason as the box's informative text, so that the user knows which file and why.
#pragma once

#include "core/numeric.h"

#include <QString>

class FileError : public RuntimeError {
  public:
    FileError(const QString &path, const QString &reason)
        : RuntimeError(reason.toStdString()), path_(path), reason_(reason) {}
    const QString &path() const { return path_; }
    const QString &reason() const { return reason_; }

  private:
    QString path_;
    QString reason_;
};
