// The output file of the Planck command. It is written in Windows-1251 on every platform, one whole
// record at a time: opened at the first record of a command and kept open to its end, so that a
// record costs one write. A failure leaves the records before it in the file, whole, and the file
// closed, so that a later run can open it again. Only a regular file in the program's folder is
// written: a link, a pipe, a device or a folder of that name is refused (FileError); the file kept
// open is written even should its name be taken meanwhile, never what took it.
#pragma once

#include <QString>
#include <QStringEncoder>

class OutputFile {
  public:
    // The file "Vornik_out" + fileNo + ".dat" in the program's folder; a file number that names a
    // path, or a missing Windows-1251 codec, throws as a file that cannot be opened does.
    explicit OutputFile(const QString &fileNo);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Appends the text and CR LF, creating the file if need be; throws FileError when it cannot,
    // leaving the file as long as it was before and closed.
    void appendRecord(const QString &text);
    // Closes the file after the last record, throwing FileError when closing reports a failure.
    void close();

  private:
    void open();
    [[noreturn]] void fail(int error);

    QString path_;
    QStringEncoder encoder_;
    int fd_ = -1;
};
