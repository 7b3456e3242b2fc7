#include "core/data_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>

#include <cmath>

QString dataFilePath(const char *prefix, const QString &fileNo) {
    if (fileNo.contains(u'/') || fileNo.contains(u'\\') || fileNo.contains(QChar(0)) || fileNo == u"." ||
        fileNo == u"..")
        raiseRuntimeError("file number names a path");
    const QString name = QString::fromLatin1(prefix) + fileNo + QStringLiteral(".dat");
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

namespace {
bool isBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

QByteArray DataItemReader::readItem() {
    char c = 0;
    // Separators before the item.
    for (;;) {
        if (!device_.getChar(&c)) raiseRuntimeError("end of file");
        if (isBlankOrLineEnd(c)) continue;
        if (c == ',') {
            if (commaPending_) raiseRuntimeError("empty item");
            commaPending_ = true;
            continue;
        }
        break;
    }
    QByteArray item(1, c);
    while (device_.getChar(&c)) {
        if (isBlankOrLineEnd(c) || c == ',') {
            device_.ungetChar(c);
            break;
        }
        item += c;
        if (item.size() > 400) raiseRuntimeError("item too long");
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
    int digits = 0;
    for (; p != last && std::isdigit(static_cast<unsigned char>(*p)); ++p)
        ++digits;
    if (p != last && *p == '.')
        for (++p; p != last && std::isdigit(static_cast<unsigned char>(*p)); ++p)
            ++digits;
    if (digits == 0) raiseRuntimeError("not a number");
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != last && (*p == '+' || *p == '-')) ++p;
        int expDigits = 0;
        for (; p != last && std::isdigit(static_cast<unsigned char>(*p)); ++p)
            ++expDigits;
        if (expDigits == 0) raiseRuntimeError("not a number");
    }
    if (p != last) raiseRuntimeError("not a number");
    const double value = strtodC(first);
    if (std::isinf(value)) raiseRuntimeError("overflow");
    return Real(value);
}

Int32 DataItemReader::readInt32() {
    return toInt32(readReal());
}
