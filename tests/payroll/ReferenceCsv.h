#pragma once
// Reads the shipped reference tables (data/tables/*.csv) into the engine's structs, so the
// tests and the benchmark run on the data that goes into the database.
#include "payroll/PayrollTypes.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace payroll::testing {

// Rows of a CSV file: the header first; plain comma-separated values, no quoting.
std::vector<QStringList> readCsv(const QString& path);

// The data/tables folder of the source tree (QASREL_SOURCE_DIR).
QString tablesFolder();

// Every reference table from the folder, with the given institution settings.
ReferenceTables loadReferenceCsv(const QString& folder, const Institution& institution = {});

// The pay elements of every code, in stored order.
std::vector<PayElement> loadElementsCsv(const QString& folder);

} // namespace payroll::testing
