/*
 * Writes a list of name and text pairs into a report in list order, and finds one pair's text by
 * its exact name.
 */
#include "annual/CellTexts.h"

#include "platform/report/Report.h"

namespace annual {

void writeCells(report::Report& report, const CellTexts& cells)
{
    for (const auto& [name, text] : cells)
        report.setText(name, text);
}

QString cellText(const CellTexts& cells, const QString& name)
{
    for (const auto& [n, text] : cells)
        if (n == name)
            return text;
    return {};
}

} // namespace annual
