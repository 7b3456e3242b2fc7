// Runs every file of the given corpus folders through one property check, so the corpus is
// exercised on every build without the fuzzing tool chain.
#include "targets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s data_reader|parse_real corpus_dir...\n", argv[0]);
        return 2;
    }
    int (*check)(const uint8_t *, size_t) = nullptr;
    if (std::strcmp(argv[1], "data_reader") == 0)
        check = checkDataReader;
    else if (std::strcmp(argv[1], "parse_real") == 0)
        check = checkParseReal;
    else
        return 2;
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            check(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++files;
        }
    }
    std::printf("%d inputs checked\n", files);
    return files > 0 ? 0 : 1;
}
