/*
 * Runs one input through the data-file reader or the number parser and aborts the process when a
 * property fails. Both checks treat RuntimeError as a proper refusal of bad input and return 0;
 * another kind of exception is not caught here. checkParseReal also changes the process-wide
 * default locale while it runs and puts it back before returning.
 */
#include "targets.h"

#include "core/data_file.h"
#include "core/number_text.h"

#include <QBuffer>
#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace {

// Aborting is what makes a failure visible to libFuzzer and ends a corpus replay with an error;
// the message goes to stderr first.
[[noreturn]] void violated(const char *what, const QString &detail) {
    std::fprintf(stderr, "property violated: %s: %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void require(bool condition, const char *what, const QString &detail = QString()) {
    if (!condition) violated(what, detail);
}

// 17 significant digits tell any two different doubles apart, so the message shows the exact
// value.
QString text(double x) {
    return QString::number(x, 'g', 17);
}

} // namespace

int checkDataReader(const uint8_t *data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DataItemReader reader(buffer);
    // Bounded by the input: every successful read consumes at least one byte.
    for (size_t n = 0; n <= size; ++n) {
        try {
            // Items go real, whole, real, then the same again, so both kinds follow each other in
            // different orders.
            if (n % 3 == 1) {
                const Int32 i = reader.readInt32();
                require(i.value() >= std::numeric_limits<int32_t>::min() &&
                            i.value() <= std::numeric_limits<int32_t>::max(),
                        "whole number in range");
            } else {
                const Real r = reader.readReal();
                require(std::isfinite(r.value()), "finite item", text(r.value()));
            }
        } catch (const RuntimeError &) {
            return 0;
        }
        require(buffer.pos() <= qint64(size), "reader stays inside the input");
    }
    violated("reader returned more items than the input has bytes", QString::number(size));
}

int checkParseReal(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const QLocale saved;
    // An odd first byte gives the comma locale: a file starting with the character 1 (49) is read
    // as Russian, one starting with 0 (48) as US English.
    QLocale::setDefault(data[0] & 1 ? QLocale(QLocale::Russian, QLocale::Russia)
                                    : QLocale(QLocale::English, QLocale::UnitedStates));
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        const double x = parseReal(input).value();
        require(std::isfinite(x), "finite value", input);
        const QString written = formatReal(Real(x));
        double back = 0;
        // Needs its own handler: the outer one would take a failed read-back for a refused input
        // and hide it.
        try {
            back = parseReal(written).value();
        } catch (const RuntimeError &) {
            // Rounded to 15 digits, the few doubles above 1.79769313486231E308 are written as a
            // number beyond the largest double: only their text may fail to read back.
            require(std::abs(x) > 1.79769313486231e308, "formatReal text does not parse",
                    input + " -> " + written);
            QLocale::setDefault(saved);
            return 0;
        }
        // 15 significant digits: half a unit of the 15th digit, plus one subnormal step.
        const double tolerance = 5e-15 * std::abs(x) + std::numeric_limits<double>::denorm_min();
        // For x = 1 the allowance is about 5e-15, half of the 15th digit's 1e-14; for x = 0 only
        // the subnormal step remains.
        require(std::abs(back - x) <= tolerance, "formatReal reads back to the value",
                input + " -> " + written + " -> " + text(back));
        require(formatReal(Real(back)) == written, "formatReal text is stable", written);
        // Negative zero is not below zero, so it must be written without a minus.
        if (written.startsWith(u'-')) require(x < 0, "a minus only for a negative value", written);
    } catch (const RuntimeError &) {
    }
    // Reached by accepted and refused texts alike, so the caller's locale is restored in both
    // cases.
    QLocale::setDefault(saved);
    return 0;
}
