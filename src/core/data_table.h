// A table of data for a spreadsheet: rows of texts and numbers, written as CSV in either of the
// two forms spreadsheets read, UTF-8 with a byte-order mark so that the Russian names show.
#pragma once

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

// An empty text is an empty cell.
using DataCell = std::variant<QString, double>;
using DataRow = std::vector<DataCell>;

struct DataTable {
    std::vector<DataRow> rows; // the first a header naming each column and its unit
    int digits = 15;           // significant digits of the numbers

    bool empty() const { return rows.empty(); }
    // Another table below this one, after an empty line.
    void append(const DataTable &below);
};

enum class CsvForm {
    comma,     // "1.5,2.25": comma-separated, decimal points (for programs)
    semicolon, // "1,5;2,25": semicolon-separated, decimal commas (Russian spreadsheets)
};

// The form that suits a locale: semicolons where its decimal separator is a comma.
CsvForm csvFormFor(const QString &decimalPoint);

// Lines ended by CR LF; texts in double quotes (a quote doubled), numbers bare: the shortest form
// with the table's digits, the decimal separator of the form, no group separators.
QByteArray csvBytes(const DataTable &table, CsvForm form);
