#pragma once
// The figures of the daily cash report of the situation date: the position before and after
// the day's operations, the control since the first of January, the day's movements by account
// type and the remark on the day's transfers between cash and treasury.
#include "accounting/SituationDocument.h"

#include <QDate>
#include <QString>
#include <array>

namespace db {
class TableObject;
}

namespace accounting {

struct DailyCash
{
    text::Currency earlierRevenue, dayRevenue; // ΣRB, ΣRT
    text::Currency earlierExpense, dayExpense; // ΣDB, ΣDT
    text::Currency carried;                    // H
    text::Currency previous;                   // P = ΣRB - ΣDB + H
    // Movements of the day by account type: treasury, cash, internal.
    std::array<text::Currency, 3> revenueByType{}, expenseByType{};
    bool hasTransfer = false;
    QString transferNames;          // the day's transfer designations run together
    text::Currency transferAmount;  // ΣRX
    text::Currency cash, treasury;  // ESP and CCT of the account totals
};

// Over the rows that the two tables show; "the day" is the situation date and what is dated
// on it or later, "earlier" what is dated before it. Transfers count only in the remark. Every
// sum is exact in dinars and centimes.
DailyCash dailyCash(db::TableObject& recette, db::TableObject& depense, const QDate& date,
                    text::Currency carriedOffBudget, text::Currency cash, text::Currency treasury);

// The remark line: the names, " بمبلغ :  " and ΣRX in the currency form; empty on a day
// without transfer.
QString transferRemark(const DailyCash& day);

// The code-filled texts of the report, "%2.2n" amounts.
ObjectTexts dailyCashTexts(const DailyCash& day);

} // namespace accounting
