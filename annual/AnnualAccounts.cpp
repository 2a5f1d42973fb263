/*
 * Computes the fiscal year the accounts describe and the Rest_recouv totals. readRemaining reads
 * the rows through the connection, remainingTotals sums them into number texts, and edit6 and
 * edit7 format two of those sums for display.
 */
#include "annual/AnnualAccounts.h"

#include "platform/db/Readers.h"
#include "platform/db/Value.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace annual {

// For example, a today in March 2025 gives the fiscal year 2024.
int fiscalYear(const QDate& today)
{
    return today.year() - 1;
}

QString RemainingTotals::edit6() const
{
    return text::formatFloat(u"#,##0.00"_s, text::strToFloat(edit2));
}

QString RemainingTotals::edit7() const
{
    return text::formatFloat(u"#,##0.00"_s, text::strToFloat(edit4));
}

RemainingTotals remainingTotals(const std::vector<RemainingRow>& rows, int currentYear)
{
    RemainingTotals t;
    // Each addition parses the running text, adds the row's value, and writes the result back as
    // text. The sum is therefore rounded through text after every row.
    const auto add = [](QString& sum, double x) { sum = text::floatToStr(text::strToFloat(sum) + x); };
    for (const RemainingRow& r : rows) {
        add(t.edit2, r.amount);
        add(t.edit4, r.cancelled);
        // For example, a row whose year is 2024 counts in edit5 when currentYear is 2025.
        if (r.year + 1 == currentYear)
            add(t.edit5, r.amount);
    }
    return t;
}

std::vector<RemainingRow> readRemaining(db::Connection& connection)
{
    std::vector<RemainingRow> rows;
    for (db::TableReader r(connection, u"Rest_recouv"_s); r.next();) {
        RemainingRow row;
        row.year = int(db::toInteger(r.value(u"Annee"_s)));
        row.amount = db::toDouble(r.value(u"Montant"_s));
        row.cancelled = db::toDouble(r.value(u"Anul"_s));
        rows.push_back(row);
    }
    return rows;
}

} // namespace annual
