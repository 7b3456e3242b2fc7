/*
 * Turns typed text into checked numbers, and numbers into text, with the decimal separator of the
 * default QLocale. Reading goes through a scanner that rewrites the text left to right in C-locale
 * form for strtodC; the integer readers round that result. Writing goes through one routine that
 * takes rounded digits and a power of ten and lays them out in plain or exponent form.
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
    // Both zeros leave here as "0". Infinities and NaN must leave too: their text has no 'e', at
    // which the mantissa loop below stops.
    if (x == 0.0 || !std::isfinite(x)) return x == 0.0 ? QStringLiteral("0") : QString::number(x);
    char buf[64];
    const char *const end =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1).ptr;
    // buf: [-]d.dddde[+-]XX[X]
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    // Holds one character per significant digit, so `digits` must lie in 1..24.
    char mantissa[24];
    int m = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa[m++] = *p;
    int exponent = 0;
    // from_chars rejects a leading '+', so it is stepped over; a '-' is left for it to read.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    while (m > 1 && mantissa[m - 1] == '0')
        --m;

    const QString sep = QLocale().decimalPoint();
    auto digitsOf = [&](int from, int count) { return QLatin1StringView(mantissa + from, count); };
    QString out;
    out.reserve(m + 8 + sep.size());
    if (negative) out += u'-';
    // The exponent is the one after rounding: 99999 at 4 digits becomes 1.000e+05 and is written
    // 1E+05.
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
        // 1500 has mantissa 15 and exponent 3, so two dropped zeros are put back; 12.5 has 125 and
        // exponent 1, so the separator follows two digits.
        const int intDigits = exponent + 1;
        out += digitsOf(0, std::min(m, intDigits));
        if (m < intDigits)
            out += QString(intDigits - m, u'0');
        else if (m > intDigits)
            out += sep + digitsOf(intDigits, m - intDigits);
    } else {
        out += u'0';
        out += sep;
        out += QString(-exponent - 1, u'0');
        out += digitsOf(0, m);
    }
    return out;
}

} // namespace

namespace {
// Reads a number's parts from the left of text[i, end), writing the same number in the C locale
// into `plain`, for strtod.
class NumberScanner {
  public:
    explicit NumberScanner(const QString &text) : text_(text), end_(text.size()) {
        auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
        while (i_ < end_ && isBlank(text_[i_]))
            ++i_;
        while (end_ > i_ && isBlank(text_[end_ - 1]))
            --end_;
    }
    // An optional sign: '-' or '+', or the locale's own.
    void takeSign() {
        if (takes(u'-') || takes(minus_)) {
            plain_ += '-';
        } else if (!takes(u'+')) {
            takes(plus_);
        }
    }
    qsizetype takeDigits() {
        qsizetype n = 0;
        for (; i_ < end_ && isDigit(text_[i_]); ++i_, ++n)
            plain_ += char(text_[i_].unicode());
        return n;
    }
    // Takes `part` when the text goes on with it.
    bool takes(const QString &part) {
        if (i_ >= end_ || text_.mid(i_, part.size()) != part) return false;
        i_ += part.size();
        return true;
    }
    bool takes(QChar c) {
        if (i_ >= end_ || text_[i_] != c) return false;
        ++i_;
        return true;
    }
    void write(char c) { plain_ += c; }
    bool atEnd() const { return i_ == end_; }
    const char *plain() const { return plain_.constData(); }

  private:
    // Declared before minus_ and plus_, which are initialised from it.
    const QLocale locale_;
    const QString minus_ = locale_.negativeSign(), plus_ = locale_.positiveSign();
    const QString &text_;
    qsizetype i_ = 0, end_;
    QByteArray plain_;
};
} // namespace

Real parseReal(const QString &text) {
    NumberScanner scan(text);
    scan.takeSign();
    qsizetype digits = scan.takeDigits();
    if (scan.takes(QLocale().decimalPoint())) {
        scan.write('.');
        digits += scan.takeDigits();
    }
    // Digits on both sides of the separator count together, so ",5" and "5," pass in a comma
    // locale but a lone separator does not.
    if (digits == 0) raiseRuntimeError("not a number");
    if (scan.takes(u'E') || scan.takes(u'e')) {
        scan.write('e');
        scan.takeSign();
        if (scan.takeDigits() == 0) raiseRuntimeError("not a number");
    }
    if (!scan.atEnd()) raiseRuntimeError("not a number");
    const double value = strtodC(scan.plain());
    // Real's constructor checks nothing, so the infinity from text such as 1E400 must be caught
    // here; underflow passes.
    if (std::isinf(value)) raiseRuntimeError("overflow");
    return Real(value);
}

// 2.5 gives 2 and 3.5 gives 4; 40000 raises an integer overflow.
Int16 parseInt16(const QString &text) {
    return toInt16(parseReal(text));
}
Int32 parseInt32(const QString &text) {
    return toInt32(parseReal(text));
}

QString formatReal(Real x) {
    return formatSignificant(x.value(), 15);
}
QString formatDigits(double x, int digits) {
    return formatSignificant(x, digits);
}
// Seven digits hide the widening to double: 0.1f becomes 0.10000000149 and is written 0.1.
QString formatReal32(float x) {
    return formatSignificant(double(x), 7);
}
QString formatInt(int64_t n) {
    return QString::number(n);
}

// Minus zero is not below zero, so it gets the leading blank and comes out as " 0 ".
QString plotNumber(Real x) {
    return (x < Real(0) ? QString() : QStringLiteral(" ")) + formatReal(x) + u' ';
}
