/*
 * Joins tables and turns them into CSV bytes. csvBytes walks the rows and passes each cell to
 * cellText, and the CsvForm it is given sets both the separator and the decimal mark, so that the
 * two cannot clash.
 */
#include "core/data_table.h"

void DataTable::append(const DataTable &below) {
    if (below.empty()) return;
    // The empty row becomes a blank line in the output. The digits of the upper table then apply
    // to the appended rows too.
    if (!rows.empty()) rows.emplace_back();
    rows.insert(rows.end(), below.rows.begin(), below.rows.end());
}

CsvForm csvFormFor(const QString &decimalPoint) {
    return decimalPoint == u"," ? CsvForm::semicolon : CsvForm::comma;
}

namespace {
QString cellText(const DataCell &cell, CsvForm form, int digits) {
    if (const auto *text = std::get_if<QString>(&cell)) {
        if (text->isEmpty()) return {};
        QString quoted = *text;
        // The text 5" pipe is written as "5"" pipe".
        quoted.replace(u'"', QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }
    // QString::number writes a decimal point whatever the locale.
    QString number = QString::number(std::get<double>(cell), 'g', digits);
    if (form == CsvForm::semicolon) number.replace(u'.', u',');
    return number;
}
} // namespace

QByteArray csvBytes(const DataTable &table, CsvForm form) {
    const QChar separator = form == CsvForm::semicolon ? u';' : u',';
    QString text;
    for (const DataRow &row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) text += separator;
            text += cellText(row[i], form, table.digits);
        }
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
