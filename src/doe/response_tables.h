// The detail tables of the response-surface analysis and the texts that explain them.
#pragma once

#include "core/response_surface.h"

#include <QString>
#include <QStringList>

#include <vector>

class QTableWidget;

// At most six significant digits in the program's number form (formatDigits); "—" where a figure
// is undefined. The tables, the readout of the contour and its isolines.
QString rsmNumber(double x);
// The name of the plan type and of the response source.
QString planName(PlanType type);
QString sourceName(rsm::ResponseKind kind);

QTableWidget *newRsmTable(const QString &name, const QString &tip);
void setTableShape(QTableWidget *t, const QStringList &rows, const QStringList &columns);
void setTableCell(QTableWidget *t, int row, int column, const QString &text);
// The table exactly as large as its cells.
void fitTableSize(QTableWidget *t);

void fillQualityTable(QTableWidget *t, const rsm::PlanRunData &run, const rsm::FitQuality &q);
void fillMatrixTable(QTableWidget *t, const rsm::CanonicalForm &c);
void fillEigenTable(QTableWidget *t, const rsm::CanonicalForm &c);
void fillStationaryTable(QTableWidget *t, const rsm::CanonicalForm &c);
void fillPathTable(QTableWidget *t, const std::vector<rsm::PathPoint> &path, const rsm::PlanRunData &run);

// How the analysis was fitted, and where the displayed b0..b14 depart from it.
QString fitNoteText(const rsm::PlanRunData &run);
// The plan's region in words: "сфера радиуса α = 2" or "куб |xi| ≤ α = 1".
QString regionName(const rsm::PlanRunData &run);
