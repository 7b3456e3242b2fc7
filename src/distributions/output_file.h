// The output file of the Planck command. It is written in Windows-1251 on every platform, and each
// record is appended on its own (open, write, close): a failure leaves the records before it in
// the file, whole, and the file closed, so that a later run can open it again. Only a regular
// file in the program's folder is written: a link, a pipe, a device or a folder of that name is
// refused (FileError).
#pragma once

#include <QString>
#include <QStringEncoder>

class OutputFile {
  public:
    // The file "Vornik_out" + fileNo + ".dat" in the program's folder; a file number that names a
    // path, or a missing Windows-1251 codec, throws as a file that cannot be opened does.
    explicit OutputFile(const QString &fileNo);

    // Appends the text and CR LF, creating the file if need be; throws FileError when it cannot,
    // leaving the file as long as it was before.
    void appendRecord(const QString &text);

  private:
    QString path_;
    QStringEncoder encoder_;
};
