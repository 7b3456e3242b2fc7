/*
 * Converts between text and checked reals using the locale's decimal separator. parseReal copies
 * the text into C-locale bytes, validating as it goes, and hands them to strtodC; the integer
 * parsers round and range-check its result. The real formatters share formatSignificant, which
 * takes rounded digits from to_chars and lays them out in plain or exponent form.
 */
#include "core/number_text.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Writes x with `digits` significant digits, trailing zeros dropped, in the rules above. The
// digits come from to_chars, correctly rounded as printf's %.*e rounds, in no locale.
QString formatSignificant(double x, int digits) {
    // Negative zero also equals 0.0, so it loses its sign here.
    if (x == 0.0 || !std::isfinite(x)) return x == 0.0 ? QStringLiteral("0") : QString::number(x);
    char buf[64];
    const char *const end =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1).ptr;
    // buf: [-]d.dddde[+-]XX[X]
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    char mantissa[24];
    int m = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa[m++] = *p;
    int exponent = 0;
    // from_chars refuses a leading plus, so it is stepped over; a minus is left for it to read.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    // At least one digit stays, as the layouts below use mantissa[0].
    while (m > 1 && mantissa[m - 1] == '0')
        --m;

    const QString sep = QLocale().decimalPoint();
    auto digitsOf = [&](int from, int count) { return QLatin1StringView(mantissa + from, count); };
    QString out;
    out.reserve(m + 8 + sep.size());
    if (negative) out += u'-';
    // The exponent is the one after rounding: at 15 digits 999999999999999.9 becomes 1.000…e+15,
    // so it is written 1E+15 and not as sixteen digits.
    if (exponent >= digits || exponent < -4) {
        out += QLatin1Char(mantissa[0]);
        if (m > 1) out += sep + digitsOf(1, m - 1);
        out += exponent < 0 ? QLatin1StringView("E-") : QLatin1StringView("E+");
        char e[8];
        const int magnitude = std::abs(exponent);
        char *const eEnd = std::to_chars(e + 1, e + sizeof e, magnitude).ptr;
        e[0] = '0';
        out += magnitude < 10 ? QLatin1StringView(e, eEnd)
                              : QLatin1StringView(e + 1, eEnd); // two digits at least
    } else if (exponent >= 0) {
        // For 1200 the mantissa is "12" and intDigits is 4, so two zeros are added; for 12.5 it is
        // "125" with intDigits 2, so the separator goes before the 5.
        const int intDigits = exponent + 1;
        out += digitsOf(0, std::min(m, intDigits));
        if (m < intDigits)
            out += QString(intDigits - m, u'0');
        else if (m > intDigits)
            out += sep + digitsOf(intDigits, m - intDigits);
    } else {
        out += u'0';
        out += sep;
        // For 0.00123 the exponent is -3, which gives two zeros between the separator and "123".
        out += QString(-exponent - 1, u'0');
        out += digitsOf(0, m);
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
        // The ASCII sign is accepted beside the locale's own, which may be another character or
        // longer than one; either way strtod gets a plain '-'.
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
    // Only the locale's separator is taken: where that is a comma, "1.5" stops at the point and
    // fails the end check below.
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

// The range is checked after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and
// throws.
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
