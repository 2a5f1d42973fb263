#pragma once
// Texts for the named objects of a report template, in the order they are written.
#include <QString>
#include <utility>
#include <vector>

namespace report {
class Report;
}

namespace annual {

using CellTexts = std::vector<std::pair<QString, QString>>;

// Writes each text into the object of that name (found without regard to case, through the
// report's name table). A name the template lacks throws: the cell lists and the templates
// must agree. Texts are printed as given, never read as expressions.
void writeCells(report::Report& report, const CellTexts& cells);

// The text a list gives a name (exact name), or an empty text.
QString cellText(const CellTexts& cells, const QString& name);

} // namespace annual
