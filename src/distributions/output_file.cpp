#include "distributions/output_file.h"

#include "core/data_file.h"
#include "core/numeric.h"

#include <QFile>

OutputFile::OutputFile(const QString &fileNo)
    : path_(dataFilePath(kOutPrefix, fileNo)), encoder_("windows-1251") {
    if (!encoder_.isValid()) raiseRuntimeError("no Windows-1251 codec");
}

void OutputFile::appendRecord(const QString &text) {
    const QByteArray bytes = encoder_.encode(text + QStringLiteral("\r\n"));
    QFile file(path_); // on the stack: an exception below still closes it
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        raiseRuntimeError("cannot open the output file");
    if (file.write(bytes) != bytes.size() || !file.flush()) raiseRuntimeError("cannot write the output file");
    file.close();
    if (file.error() != QFileDevice::NoError) raiseRuntimeError("cannot close the output file");
}
