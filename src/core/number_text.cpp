#include "core/number_text.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Writes x with `digits` significant digits, trailing zeros dropped, in the rules above.
QString formatSignificant(double x, int digits) {
    if (x == 0.0 || !std::isfinite(x)) return x == 0.0 ? QStringLiteral("0") : QString::number(x);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
    // buf: [-]d.ddddde[+-]XX
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    QString mantissa;
    for (; *p && *p != 'e'; ++p) // the point printf writes depends on the process locale
        if (*p >= '0' && *p <= '9') mantissa += QLatin1Char(*p);
    const int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.endsWith(u'0'))
        mantissa.chop(1);

    const QString sep = QLocale().decimalPoint();
    QString out = negative ? QStringLiteral("-") : QString();
    if (exponent >= digits || exponent < -4) {
        out += mantissa.left(1);
        if (mantissa.size() > 1) out += sep + mantissa.mid(1);
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent >= 0) {
        const int intDigits = exponent + 1;
        out += mantissa.left(intDigits);
        if (mantissa.size() < intDigits)
            out += QString(intDigits - mantissa.size(), u'0');
        else if (mantissa.size() > intDigits)
            out += sep + mantissa.mid(intDigits);
    } else {
        out += u'0' + sep + QString(-exponent - 1, u'0') + mantissa;
    }
    return out;
}

} // namespace

Real parseReal(const QString &text) {
    const QLocale locale;
    const QString sep = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();

    qsizetype i = 0;
    qsizetype end = text.size();
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;

    QByteArray plain; // the same number in the C locale, for strtod
    auto takeSign = [&] {
        if (i < end && (text[i] == u'-' || text.mid(i, minus.size()) == minus)) {
            plain += '-';
            i += text[i] == u'-' ? 1 : minus.size();
        } else if (i < end && (text[i] == u'+' || text.mid(i, plus.size()) == plus)) {
            i += text[i] == u'+' ? 1 : plus.size();
        }
    };
    auto takeDigits = [&] {
        qsizetype n = 0;
        for (; i < end && isDigit(text[i]); ++i, ++n)
            plain += char(text[i].unicode());
        return n;
    };

    takeSign();
    qsizetype digits = takeDigits();
    if (i < end && text.mid(i, sep.size()) == sep) {
        i += sep.size();
        plain += '.';
        digits += takeDigits();
    }
    if (digits == 0) raiseRuntimeError("not a number");
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        plain += 'e';
        takeSign();
        if (takeDigits() == 0) raiseRuntimeError("not a number");
    }
    if (i != end) raiseRuntimeError("not a number");
    const double value = strtodC(plain.constData());
    if (std::isinf(value)) raiseRuntimeError("overflow");
    return Real(value);
}

Int16 parseInt16(const QString &text) {
    return toInt16(parseReal(text));
}
Int32 parseInt32(const QString &text) {
    return toInt32(parseReal(text));
}

QString formatReal(Real x) {
    return formatSignificant(x.value(), 15);
}
QString formatReal32(float x) {
    return formatSignificant(double(x), 7);
}
QString formatInt(int64_t n) {
    return QString::number(n);
}

QString plotNumber(Real x) {
    return (x < Real(0) ? QString() : QStringLiteral(" ")) + formatReal(x) + u' ';
}
