#pragma once
// Reading the data files shipped with the program: UTF-8 CSV, comma separated, one header row,
// fields in double quotes when they hold commas, quotes or line breaks ("" for a quote).
#include <QString>
#include <QStringList>
#include <vector>

namespace coredata {

// Rows of the file, the header first. Throws text::Error when the file cannot be read or a
// quoted field is not closed.
std::vector<QStringList> readCsv(const QString& path);
std::vector<QStringList> parseCsv(const QString& content);

} // namespace coredata
