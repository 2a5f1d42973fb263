#pragma once
// The annual accounts' own figures: the fiscal year they describe and the totals of the amounts
// remaining to collect (table Rest_recouv) that the accounts print.
#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace annual {

// The accounts always describe the year before the current one.
int fiscalYear(const QDate& today);

// One row of Rest_recouv as the totals read it.
struct RemainingRow
{
    int year = 0;         // Annee
    double amount = 0;    // Montant
    double cancelled = 0; // Anul
};

// The window's totals. The three sums are unformatted number texts, accumulated row by row
// through the shortest 15-digit text (a running sum held in a text box); the two shown ones are
// formatted "#,##0.00".
struct RemainingTotals
{
    QString edit2 = QStringLiteral("0"); // Σ Montant, every row
    QString edit4 = QStringLiteral("0"); // Σ Anul, every row
    QString edit5 = QStringLiteral("0"); // Σ Montant of the fiscal year's rows
    QString edit6() const;               // edit2 as "#,##0.00"
    QString edit7() const;               // edit4 as "#,##0.00"
};

// Rows in table order; a row belongs to the fiscal year when its year + 1 is `currentYear`.
RemainingTotals remainingTotals(const std::vector<RemainingRow>& rows, int currentYear);

// Every row of Rest_recouv in table order, read from the file (no table object moves).
std::vector<RemainingRow> readRemaining(db::Connection& connection);

} // namespace annual
