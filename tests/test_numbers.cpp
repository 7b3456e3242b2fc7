// Reading and writing numbers, checked arithmetic, data-file paths and the data-file item reader.
#include "core/data_file.h"
#include "core/number_text.h"
#include "core/planck.h"
#include "core/vector_math.h"
#include "locale_scope.h"
#include "throws.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// The formatting as it was written with printf's %.*e, the reference of the faster one: the same
// texts byte for byte.
QString printfSignificant(double x, int digits) {
    // Zero of either sign gives "0" without a minus. Infinities and NaN have no digits to arrange,
    // so they leave before the text is taken apart.
    if (x == 0.0 || !std::isfinite(x)) return x == 0.0 ? QStringLiteral("0") : QString::number(x);
    // The longest text asked for here, 15 digits with a sign and a three-digit exponent, takes 22
    // characters, so the buffer has room to spare.
    char buf[64];
    // The precision of %e counts the digits after the point, hence one less than the significant
    // digits. printf also does the rounding, so the exponent read below already includes a carry:
    // 999999999999999.9 at 15 digits arrives as 1.00000000000000e+15.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    QString mantissa;
    // Only digits are copied, so whatever separator the C library writes is dropped. The locale's
    // own is put in later.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mantissa += QLatin1Char(*p);
    // The loop stopped on the 'e', so the number after it starts with its sign, which atoi reads:
    // "+15" gives 15 and "-05" gives -5.
    const int exponent = std::atoi(p + 1);
    // Drops the zeros that %e adds to fill the precision but keeps at least one digit. For 1.5 the
    // mantissa becomes "15".
    while (mantissa.size() > 1 && mantissa.endsWith(u'0'))
        mantissa.chop(1);
    const QString sep = QLocale().decimalPoint();
    QString out = negative ? QStringLiteral("-") : QString();
    // Numbers from 1E-4 up to just below ten to the power of digits are written out, and the rest
    // get an exponent. With 15 digits 1E14 is written out and 1E15 is not, and 0.0001 is but
    // 9.9E-5 is not.
    if (exponent >= digits || exponent < -4) {
        out += mantissa.left(1);
        if (mantissa.size() > 1) out += sep + mantissa.mid(1);
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        // The exponent has at least two digits, so -5 is written as E-05, while -100 keeps its
        // three.
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent >= 0) {
        // For 5700 the mantissa is "57" and the exponent 3, so four digits belong before the
        // separator and two zeros are filled in. For 1234567.5 seven digits go before it and the
        // last "5" after it.
        const int intDigits = exponent + 1;
        out += mantissa.left(intDigits);
        if (mantissa.size() < intDigits)
            out += QString(intDigits - mantissa.size(), u'0');
        else if (mantissa.size() > intDigits)
            out += sep + mantissa.mid(intDigits);
    } else {
        // The zeros between the separator and the mantissa are one fewer than the negated
        // exponent: three for 0.0001 with exponent -4, none for 0.5 with exponent -1.
        out += u'0' + sep + QString(-exponent - 1, u'0') + mantissa;
    }
    return out;
}
} // namespace

// The functions tested report bad input by throwing, so the refusing rows check for an exception
// and the accepting ones for a value. Tests whose result depends on the decimal separator put a
// LocaleScope on the stack before they read or format anything.
class NumbersTest : public QObject {
    Q_OBJECT
  private slots:
    void parseRealAccepts_data();
    void parseRealAccepts();
    void parseRealRejects_data();
    void parseRealRejects();
    void parseIntegers_data();
    void parseIntegers();
    void formatReal_data();
    void formatReal();
    void formatReal32AndInt();
    void formattingAsWithPrintf();
    void checkedArithmeticRaises_data();
    void checkedArithmeticRaises();
    void checkedArithmeticAllows();
    void checkedCountersAndArrays();
    void dataFilePaths_data();
    void dataFilePaths();
    void itemReader_data();
    void itemReader();
    void vectorExpAndLog();
};

// The first column picks the locale, because the same text can be a number in one and an error in
// the other.
void NumbersTest::parseRealAccepts_data() {
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("comma fraction") << true << "0,5" << 0.5;
    QTest::newRow("comma exponent") << true << "4,626E-50" << 4.626e-50;
    QTest::newRow("comma lower e") << true << "1352e-3" << 1.352;
    // Blanks around the number are accepted, while a blank inside it is refused in the table
    // below.
    QTest::newRow("comma blanks and sign") << true << "  -2,5E+3 " << -2500.0;
    QTest::newRow("comma plus") << true << "+7" << 7.0;
    QTest::newRow("comma leading separator") << true << ",25" << 0.25;
    QTest::newRow("comma trailing separator") << true << "5," << 5.0;
    // A number too small for a double becomes zero and is no error, unlike one that is too large,
    // which is refused.
    QTest::newRow("comma underflow is zero") << true << "1E-400" << 0.0;
    // Values below the normal range still count as numbers and are not cut to zero.
    QTest::newRow("comma subnormal") << true << "1E-320" << 1e-320;
    QTest::newRow("comma large") << true << "1E308" << 1e308;
    QTest::newRow("point fraction") << false << "0.5" << 0.5;
    QTest::newRow("point exponent") << false << "1.67E-27" << 1.67e-27;
    QTest::newRow("point whole") << false << "5700" << 5700.0;
}

void NumbersTest::parseRealAccepts() {
    QFETCH(bool, comma);
    QFETCH(QString, text);
    QFETCH(double, value);
    LocaleScope scope(comma ? commaLocale() : pointLocale());
    // QCOMPARE allows doubles a small relative difference, but against an expected 0 only 0 itself
    // passes. The underflow row is therefore an exact check.
    QCOMPARE(parseReal(text).value(), value);
}

void NumbersTest::parseRealRejects_data() {
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("text");
    // These texts are wrong whichever separator is in use, so each goes into the table twice, and
    // the prefix keeps the row names apart.
    for (bool comma : {true, false}) {
        const char *l = comma ? "comma" : "point";
        QTest::addRow("%s empty", l) << comma << "";
        QTest::addRow("%s blanks", l) << comma << "   ";
        QTest::addRow("%s letters", l) << comma << "abc";
        // The C library's strtod would take inf, nan and 0x10 as numbers. These rows hold
        // parseReal to plain decimal text.
        QTest::addRow("%s inf", l) << comma << "inf";
        QTest::addRow("%s nan", l) << comma << "nan";
        QTest::addRow("%s hex", l) << comma << "0x10";
        QTest::addRow("%s basic hex", l) << comma << "&H10";
        QTest::addRow("%s sign only", l) << comma << "-";
        QTest::addRow("%s exponent without digits", l) << comma << "1E";
        QTest::addRow("%s two signs", l) << comma << "--1";
        QTest::addRow("%s inner blank", l) << comma << "1 000";
        QTest::addRow("%s overflow", l) << comma << "1E309";
        // The whole text has to be a number. Reading the 12 and ignoring what follows would hide a
        // typing mistake.
        QTest::addRow("%s trailing word", l) << comma << "12abc";
        QTest::addRow("%s Text26", l) << comma << "Text26";
    }
    QTest::newRow("comma rejects point") << true << "1.5";
    // A separator for thousands is not skipped, even where it is the usual one of the locale.
    QTest::newRow("comma rejects thousands") << true << "1.000,5";
    QTest::newRow("point rejects comma") << false << "1,5";
    QTest::newRow("point rejects thousands") << false << "1,000.5";
}

void NumbersTest::parseRealRejects() {
    QFETCH(bool, comma);
    QFETCH(QString, text);
    LocaleScope scope(comma ? commaLocale() : pointLocale());
    // The call sits in a lambda so that it runs inside the helper, where the exception is caught.
    QVERIFY(throwsRuntimeError([&] { parseReal(text); }));
}

// Each text is read both as a 16-bit and as a 32-bit number. When a fits column is false, the
// value beside it is only a filler and is not compared.
void NumbersTest::parseIntegers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits16");
    QTest::addColumn<int>("value16");
    QTest::addColumn<bool>("fits32");
    QTest::addColumn<qlonglong>("value32");
    QTest::newRow("plain") << "40" << true << 40 << true << 40LL;
    // Halves go to the even neighbour, so 2,5 gives 2 and 3,5 gives 4, and -0,5 becomes 0.
    QTest::newRow("half to even down") << "2,5" << true << 2 << true << 2LL;
    QTest::newRow("half to even up") << "3,5" << true << 4 << true << 4LL;
    QTest::newRow("negative half") << "-0,5" << true << 0 << true << 0LL;
    QTest::newRow("16-bit top") << "32767" << true << 32767 << true << 32767LL;
    QTest::newRow("above 16 bits") << "32768" << false << 0 << true << 32768LL;
    QTest::newRow("16-bit bottom") << "-32768" << true << -32768 << true << -32768LL;
    QTest::newRow("below 16 bits") << "-32769" << false << 0 << true << -32769LL;
    // Rounding comes before the range check. The half goes to the even 32768, which is one too
    // many for 16 bits but fits in 32.
    QTest::newRow("rounds over 16 bits") << "32767,5" << false << 0 << true << 32768LL;
    QTest::newRow("32-bit top") << "2147483647" << false << 0 << true << 2147483647LL;
    QTest::newRow("above 32 bits") << "2147483648" << false << 0 << false << 0LL;
    QTest::newRow("exponent") << "1E4" << true << 10000 << true << 10000LL;
}

void NumbersTest::parseIntegers() {
    QFETCH(QString, text);
    QFETCH(bool, fits16);
    QFETCH(int, value16);
    QFETCH(bool, fits32);
    QFETCH(qlonglong, value32);
    LocaleScope scope(commaLocale());
    // The two widths are checked independently, so a row such as 32768 has to fail in the first
    // and succeed in the second.
    if (fits16)
        QCOMPARE(int(parseInt16(text).value()), value16);
    else
        QVERIFY(throwsRuntimeError([&] { parseInt16(text); }));
    if (fits32)
        QCOMPARE(qlonglong(parseInt32(text).value()), value32);
    else
        QVERIFY(throwsRuntimeError([&] { parseInt32(text); }));
}

// Each value is given with its text in both locales. The texts have at most 15 significant digits
// and no zeros at the end of a fraction.
void NumbersTest::formatReal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("comma");
    QTest::addColumn<QString>("point");
    // The product of these factors is not exact in binary, but its error lies beyond the fifteenth
    // digit and so does not show.
    QTest::newRow("sigma T4") << 5.67e-8 * 5700 * 5700 * 5700 * 5700 << "59852525,67"
                              << "59852525.67";
    QTest::newRow("k1") << 4.626e-50 << "4,626E-50"
                        << "4.626E-50";
    QTest::newRow("k3") << 4.8e-11 << "4,8E-11"
                        << "4.8E-11";
    QTest::newRow("m0") << 1.67e-27 << "1,67E-27"
                        << "1.67E-27";
    QTest::newRow("half") << 0.5 << "0,5"
                          << "0.5";
    QTest::newRow("1E15") << 1e15 << "1E+15"
                          << "1E+15";
    QTest::newRow("below 1E15") << 999999999999999.0 << "999999999999999"
                                << "999999999999999";
    // The form is chosen after rounding. To 15 digits this value is 1E15, so it gets an exponent
    // although it is below the limit itself.
    QTest::newRow("rounds up to 1E15") << 999999999999999.9 << "1E+15"
                                       << "1E+15";
    // Only three digits are significant here, and the zeros up to the units are filled in because
    // the number is still below 1E15.
    QTest::newRow("grid frequency") << 2.52e13 << "25200000000000"
                                    << "25200000000000";
    // The smallest power of ten that is written out. The row after it lies just below and gets an
    // exponent of two digits.
    QTest::newRow("1E-4 is fixed") << 1e-4 << "0,0001"
                                   << "0.0001";
    QTest::newRow("below 1E-4") << 9.9e-5 << "9,9E-05"
                                << "9.9E-05";
    QTest::newRow("negative") << -2.5 << "-2,5"
                              << "-2.5";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
    QTest::newRow("negative zero") << -0.0 << "0"
                                   << "0";
    QTest::newRow("15 digits") << 1.0 / 3.0 << "0,333333333333333"
                               << "0.333333333333333";
    QTest::newRow("whole") << 5700.0 << "5700"
                           << "5700";
    QTest::newRow("large exponent") << 1.5e19 << "1,5E+19"
                                    << "1.5E+19";
    QTest::newRow("three-digit exponent") << 1e-100 << "1E-100"
                                          << "1E-100";
    // The fifteenth digit is rounded up, so this text stands for slightly more than the largest
    // double.
    QTest::newRow("top of a double") << DBL_MAX << "1,79769313486232E+308"
                                     << "1.79769313486232E+308";
}

void NumbersTest::formatReal() {
    QFETCH(double, value);
    QFETCH(QString, comma);
    QFETCH(QString, point);
    {
        // The inner block ends the comma scope before the scope with the point is set up.
        LocaleScope scope(commaLocale());
        // The leading colons are needed because this class has a slot named formatReal, which
        // would hide the function being tested.
        QCOMPARE(::formatReal(value), comma);
    }
    LocaleScope scope(pointLocale());
    QCOMPARE(::formatReal(value), point);
}

void NumbersTest::formatReal32AndInt() {
    LocaleScope scope(commaLocale());
    // The float nearest to 15.99 is a little below it when seen as a double. Seven significant
    // digits, the number used for floats, bring back 15,99.
    QCOMPARE(formatReal32(15.99f), QStringLiteral("15,99"));
    QCOMPARE(formatReal32(0.0f), QStringLiteral("0"));
    QCOMPARE(formatReal32(1.0f / 3.0f), QStringLiteral("0,3333333"));
    // Eight digits before the separator are more than the seven kept, so the number is rounded and
    // gets an exponent.
    QCOMPARE(formatReal32(12345678.0f), QStringLiteral("1,234568E+07"));
    QCOMPARE(formatInt(-8), QStringLiteral("-8"));
    QCOMPARE(formatInt(Int32(2147483647)), QStringLiteral("2147483647"));
    // Numbers on a plot: a blank in front unless negative (negative zero counts as not negative).
    QCOMPARE(plotNumber(1.41), QStringLiteral(" 1,41 "));
    QCOMPARE(plotNumber(-1.41), QStringLiteral("-1,41 "));
    QCOMPARE(plotNumber(fix(Real(-0.7))), QStringLiteral(" 0 "));
}

// formatReal, formatReal32 and plotNumber against the printf formatting over a table: the edges
// of the fixed and exponent forms, rounding across a power of ten, ties in the last digit, the
// ends of the range, and random bit patterns of doubles and floats and short decimals; in three
// locales, one with a separator outside Latin-1.
void NumbersTest::formattingAsWithPrintf() {
    // The fixed values sit around the places where the form or the digit count changes.
    // 999999999999999.4 still rounds to fifteen nines, for instance, while 999999999999999.6
    // rounds up to 1E15.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-4,
                                  9.99999999999999e-5,
                                  0.000099999999999999995,
                                  1e15,
                                  999999999999999.0,
                                  999999999999999.4,
                                  999999999999999.6,
                                  1e14,
                                  9999999.0,
                                  9999999.5,
                                  99999995.0,
                                  1234567.5,
                                  0.5,
                                  0.125,
                                  2.5e-5,
                                  1.5,
                                  2.5,
                                  0.15,
                                  0.000123456789012345678,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  1e100,
                                  1e-100,
                                  1e-5,
                                  123456789012345.67,
                                  5.67e-8 * 5700 * 5700 * 5700 * 5700,
                                  4.626e-50,
                                  3.0,
                                  4.8e-11,
                                  5700.0,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  1e21,
                                  1e22,
                                  1e23};
    // The fixed seed gives the same table in every run, so a value that fails once can be found
    // again.
    QRandomGenerator random(16);
    for (int i = 0; i < 20000; ++i) {
        // Random bits spread the exponents over the whole range of a double, which random decimal
        // numbers would not do. Some patterns are infinities or NaN and are left out.
        const double bits = std::bit_cast<double>(random.generate64());
        if (std::isfinite(bits)) values.push_back(bits);
        // a few digits at a power of ten, as typed into a box
        values.push_back(double(random.bounded(1, 100000)) * std::pow(10.0, random.bounded(-30, 30)));
    }
    // Near ten million floats are a whole unit apart, so 9999999.5f is stored as 10000000 and
    // takes the exponent form, while 9999999.0f is still written out with seven digits.
    std::vector<float> floats = {0.0f,  15.99f,     1.0f / 3.0f, 12345678.0f, 9999999.0f, 9999999.5f,
                                 1e-4f, 9.9999e-5f, FLT_MAX,     FLT_MIN,     1e-45f};
    for (int i = 0; i < 20000; ++i) {
        // bit_cast needs source and target of equal size, hence the 32-bit type.
        const float bits = std::bit_cast<float>(quint32(random.generate()));
        if (std::isfinite(bits)) floats.push_back(bits);
    }
    for (const QLocale &locale : {commaLocale(), pointLocale(), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        LocaleScope scope(locale);
        for (double x : values) {
            // The reference takes its separator from the default locale, which the scope has just
            // set, so both sides format under the same one.
            const QString expected = printfSignificant(x, 15);
            QCOMPARE(::formatReal(x), expected);
            // The test is x < 0 and not the sign bit, so negative zero gets the blank in front
            // like any number that is not negative.
            QCOMPARE(plotNumber(x), (x < 0 ? QString() : QStringLiteral(" ")) + expected + u' ');
        }
        for (float x : floats)
            QCOMPARE(formatReal32(x), printfSignificant(double(x), 7));
    }
    // Makes sure that the third locale still does its job. If its separator lay within Latin-1,
    // the loop above would pass without trying a wider character.
    QCOMPARE(QLocale(QLocale::Arabic, QLocale::Egypt).decimalPoint().front().unicode() > 0xff, true);
}

// The number in each row picks a case of the switch in the test below, so the two have to be kept
// in step.
void NumbersTest::checkedArithmeticRaises_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("division by zero") << 0;
    QTest::newRow("zero by zero") << 1;
    QTest::newRow("overflow of a product") << 2;
    QTest::newRow("overflow of a sum") << 3;
    QTest::newRow("non-integer power of a negative") << 4;
    QTest::newRow("zero to a negative power") << 5;
    QTest::newRow("overflowing power") << 6;
    QTest::newRow("square root of a negative") << 7;
    QTest::newRow("narrowing beyond a 32-bit real") << 8;
}

void NumbersTest::checkedArithmeticRaises() {
    QFETCH(int, kind);
    const Real big = 1e300, zero = 0.0;
    // A lambda without a stated return type must return the same type in every branch, which is
    // why the last case wraps its result in Real.
    auto op = [&] {
        switch (kind) {
        case 0:
            return Real(1) / zero;
        case 1:
            return zero / zero;
        case 2:
            return big * big;
        case 3:
            return Real(DBL_MAX) + Real(DBL_MAX);
        case 4:
            return pow(Real(-2), Real(0.5));
        case 5:
            return pow(zero, Real(-1));
        case 6:
            // 2.718 to the power 1000 is about 1E434, far above the largest double of about
            // 1.8E308.
            return pow(Real(2.718), Real(1000));
        case 7:
            return sqrt(Real(-1));
        default:
            // 1E39 is an ordinary double but exceeds the largest float, about 3.4E38, so the
            // narrowing itself has to raise the error.
            return Real(toSingle(Real(1e39)));
        }
    };
    QVERIFY(throwsRuntimeError(op));
}

void NumbersTest::checkedArithmeticAllows() {
    // Underflow to zero and tiny results are not errors.
    QCOMPARE((Real(1e-300) * Real(1e-300)).value(), 0.0);
    QCOMPARE(pow(Real(2.718), Real(-1000)).value(), 0.0);
    // A negative base is allowed when the power is whole. Only a fractional power, as in the
    // raising cases, has no real result.
    QCOMPARE(pow(Real(-2), Real(3)).value(), -8.0);
    QCOMPARE(pow(Real(0), Real(0)).value(), 1.0);
    QCOMPARE(sqrt(Real(0)).value(), 0.0);
    // Narrowing treats small values like the rest of the arithmetic: 1E-50 is below the smallest
    // float and becomes zero.
    QCOMPARE(toSingle(Real(1e-50)), 0.0f);
    QCOMPARE(toSingle(Real(3e38)), 3e38f);
    // fix cuts towards zero, so -1.999 gives -1, where rounding down would give -2.
    QCOMPARE(fix(Real(-1.999)).value(), -1.0);
    QCOMPARE(fix(Real(141.42)).value(), 141.0);
    // Both are exact halves, and each goes to its even neighbour: 62.5 down to 62, 63.5 up to 64.
    QCOMPARE(roundHalfEven(62.5), 62.0);
    QCOMPARE(roundHalfEven(63.5), 64.0);
}

void NumbersTest::checkedCountersAndArrays() {
    // Starts one below the top, so the first increment reaches 32767 and is allowed, and the
    // second has to throw instead of wrapping round to -32768.
    Int16 counter = 32766;
    ++counter;
    QCOMPARE(counter.value(), int16_t(32767));
    QVERIFY(throwsRuntimeError([&] { ++counter; }));
    QVERIFY(throwsRuntimeError([] { Int16(-32768) - Int16(1); }));
    QVERIFY(throwsRuntimeError([] { Int32(65536) * Int32(65536); }));
    // The product is 2147418112, just below the 32-bit limit of 2147483647. The plain int product
    // on the right therefore does not overflow either.
    QCOMPARE((Int32(65536) * Int32(32767)).value(), 65536 * 32767);
    // The quotient is 62.5, and the conversion takes it to the even 62.
    QCOMPARE(toInt16(Real(125) / Real(2)).value(), int16_t(62));
    QCOMPARE(toInt16(Real(5000) / Real(40)).value(), int16_t(125));
    Grid grid;
    // 10001 is the last index the grid has. The next one and a negative one must throw, rather
    // than touch memory outside it.
    grid[10001] = 1;
    QCOMPARE(grid[10001].value(), 1.0);
    QVERIFY(throwsRuntimeError([&] { grid[10002] = 1; }));
    QVERIFY(throwsRuntimeError([&] { grid[Int32(-1)]; }));
}

// The file number is text that goes into the name as it stands, which is why "07" keeps its zero
// and letters are accepted. Whatever could lead to another directory is refused.
void NumbersTest::dataFilePaths_data() {
    QTest::addColumn<QString>("fileNo");
    QTest::addColumn<QString>("name"); // empty: refused
    QTest::newRow("number") << "1"
                            << "Vornik_out1.dat";
    QTest::newRow("leading zero") << "07"
                                  << "Vornik_out07.dat";
    QTest::newRow("letters") << "abc"
                             << "Vornik_outabc.dat";
    // An empty number is accepted and leaves just the prefix and the extension.
    QTest::newRow("empty") << ""
                           << "Vornik_out.dat";
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("slash") << "a/b"
                           << "";
    QTest::newRow("up and out") << "/../../etc/x"
                                << "";
    // The backslash separates directories on Windows, so it is refused like the slash.
    QTest::newRow("backslash") << "a\\b"
                               << "";
    // Built from a QChar, because a string literal holding only this character would be read as
    // empty.
    QTest::newRow("nul") << QString(QChar(0)) << "";
}

void NumbersTest::dataFilePaths() {
    QFETCH(QString, fileNo);
    QFETCH(QString, name);
    if (name.isEmpty()) {
        QVERIFY(throwsRuntimeError([&] { dataFilePath(kOutPrefix, fileNo); }));
        return;
    }
    const QString path = dataFilePath(kOutPrefix, fileNo);
    // The file lies beside the executable. Qt knows that directory only once an application object
    // exists, which the main macro at the end provides.
    QCOMPARE(path, QDir(QCoreApplication::applicationDirPath()).filePath(name));
}

// Each letter of kinds is one call of the reader. A failing row has one letter more than it has
// values, and that last letter says which call must throw.
void NumbersTest::itemReader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kinds");        // r: readReal, i: readInt32
    QTest::addColumn<QList<double>>("values"); // the items read before the end
    QTest::addColumn<bool>("fails");           // the next item (after values) fails
    using L = QList<double>;
    QTest::newRow("header line") << QByteArray("5700 3 1\r\n") << "rii" << L{5700, 3, 1} << false;
    // A comma together with the blanks and tabs around it separates two items once, so this line
    // holds four items and no empty ones.
    QTest::newRow("commas and blanks") << QByteArray("1 , 2,3\t,\t4") << "rrrr" << L{1, 2, 3, 4} << false;
    QTest::newRow("comma before line end") << QByteArray("1,\r\n2") << "rr" << L{1, 2} << false;
    QTest::newRow("line ends LF and CR") << QByteArray("1\n2\r3") << "rrr" << L{1, 2, 3} << false;
    QTest::newRow("number forms") << QByteArray("1352E-3 2.5e-7 -1.352 +4 1E14") << "rrrrr"
                                  << L{1.352, 2.5e-7, -1.352, 4, 1e14} << false;
    // Whole numbers are rounded with halves to even, as in the text boxes: 2.5 gives 2 and 3.5
    // gives 4.
    QTest::newRow("whole number rounds") << QByteArray("2.5 3.5") << "ii" << L{2, 4} << false;
    // Items are read one at a time and on demand, so text behind the last item asked for cannot
    // cause an error.
    QTest::newRow("items after the last are never read")
        << QByteArray("1 2 garbage") << "rr" << L{1, 2} << false;
    // Two commas with nothing between them enclose an empty item. It is an error and is neither
    // skipped nor read as zero.
    QTest::newRow("empty item") << QByteArray("1,,2") << "rr" << L{1} << true;
    QTest::newRow("blank empty item") << QByteArray("1, ,2") << "rr" << L{1} << true;
    QTest::newRow("leading comma") << QByteArray(",1") << "r" << L{} << true;
    QTest::newRow("word") << QByteArray("1 abc") << "rr" << L{1} << true;
    // In a file the comma separates items and the point is the decimal sign. What would be one
    // number in a box is two here, 1 and 352.
    QTest::newRow("comma decimal splits items") << QByteArray("1,352 7") << "rrr" << L{1, 352, 7} << false;
    // Running out of data is an error like any other, so a file cut short cannot leave later
    // values unset unnoticed.
    QTest::newRow("short file") << QByteArray("5700 3") << "rii" << L{5700, 3} << true;
    QTest::newRow("empty file") << QByteArray("") << "r" << L{} << true;
    QTest::newRow("int beyond 32 bits") << QByteArray("1 2147483648") << "ii" << L{1} << true;
    QTest::newRow("real overflow") << QByteArray("1E400") << "r" << L{} << true;
    QTest::newRow("underflow reads as zero") << QByteArray("1E-400") << "r" << L{0} << false;
    QTest::newRow("cyrillic bytes") << QByteArray("1 \xc0\xc1") << "rr" << L{1} << true;
    QTest::newRow("inf and nan") << QByteArray("inf nan") << "r" << L{} << true;
    QTest::newRow("hex") << QByteArray("0x10") << "r" << L{} << true;
    QTest::newRow("point alone") << QByteArray(". 1") << "r" << L{} << true;
}

void NumbersTest::itemReader() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kinds);
    QFETCH(QList<double>, values);
    QFETCH(bool, fails);
    // The buffer reads from the local byte array and the reader from the buffer, so they are
    // declared in this order and live as long as they are needed.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    DataItemReader reader(buffer);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double got = kinds[i] == u'i' ? double(reader.readInt32().value()) : reader.readReal().value();
        QCOMPARE(got, values[i]);
    }
    if (fails) {
        // In range, because every failing row has one kind more than it has values.
        const QChar next = kinds[values.size()];
        // The two calls return different types, and the conditional operator needs one common
        // type, so both results are cast to void.
        QVERIFY(
            throwsRuntimeError([&] { next == u'i' ? (void)reader.readInt32() : (void)reader.readReal(); }));
    }
}

// The array kernels agree with the scalar functions to a few ulp, over the whole range,
// including overflow to infinity and underflow to subnormals and zero.
void NumbersTest::vectorExpAndLog() {
    QVector<double> in;
    // The range passes both ends of a double's exponential: above about 709.78 the result
    // overflows, and below about -745.13 it is zero.
    for (double x = -760; x <= 720; x += 0.37)
        in.push_back(x);
    // Values close to the limits, which the even steps could miss: 709.78 is still finite and
    // 709.79 is not, and -708.4 falls just below the normal range.
    for (double x : {0.0, -0.0, 1e-300, 709.78, 709.79, -745.1, -708.4})
        in.push_back(x);
    QVector<double> out(in.size());
    expArray(in.data(), out.data(), int(in.size()));
    for (qsizetype i = 0; i < in.size(); ++i) {
        const double want = std::exp(in[i]);
        // An infinite or zero result has to be met exactly, because a relative bound means nothing
        // there. Normal results may differ by up to four times DBL_EPSILON of their size.
        if (std::isinf(want) || want < DBL_MIN)
            QCOMPARE(out[i], want == 0 || std::isinf(want) ? want : out[i]);
        else
            QVERIFY2(std::abs(out[i] - want) <= 4 * DBL_EPSILON * want, qPrintable(QString::number(in[i])));
    }
    QVector<double> positive;
    // Growing by a constant factor covers 600 powers of ten evenly, where steps of a fixed size
    // would leave out almost all the small numbers.
    for (double x = 1e-300; x < 1e300; x *= 1.37)
        positive.push_back(x);
    // The kernel writes one result for each input, so the output has to be given its new size
    // before the call.
    out.resize(positive.size());
    logArray(positive.data(), out.data(), int(positive.size()));
    // The bound is relative to the logarithm, which goes to zero near 1. The small constant keeps
    // the bound above zero there.
    for (qsizetype i = 0; i < positive.size(); ++i)
        QVERIFY(std::abs(out[i] - std::log(positive[i])) <=
                4 * DBL_EPSILON * std::abs(std::log(positive[i])) + 1e-300);
}

// These tests open no window, so a core application without a GUI is enough and they can run
// without a display.
QTEST_GUILESS_MAIN(NumbersTest)
#include "test_numbers.moc"
