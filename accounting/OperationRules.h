#pragma once
// What every write of an operation row (Recette or Dépense) obeys, whichever window makes it:
// an amount above zero; the chapter "تحويل" on the two rows of a cash/treasury transfer only;
// no day of the cash box or of the treasury account taken below zero, nor lowered further when
// it already stood below zero (as an account opened below zero by an earlier version's year
// closing does); and no figure that the books carry into a stored column (the year closing's
// balances and carried items, the reconciliation's lines of payments, the realized revenues)
// taken outside that column's domain. Everything is read from the file, inside the write's
// transaction: before the write and after it.
#include "platform/db/Domain.h"
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace accounting {

// The refusal of the amount and chapter of an operation row, or "": an amount of zero or below,
// then the chapter "تحويل" on a row that is no row of a transfer.
QString operationRefusal(text::Currency amount, const QString& chapter, bool transferRow);
QString amountNotPositiveRefusal();

enum class Account { Cash, Treasury };

// An account that a write leaves below zero: the first such day and its balance that evening.
struct Overdraft
{
    Account account = Account::Cash;
    QDate day;
    text::Currency balance;
};
QString overdraftRefusal(const Overdraft& overdraft);

// The figures the books carry into stored columns, summed from the operations of the file: the
// year closing's (YearClosing: yearEndFigures), the reconciliation's lines of payments
// (unclearedPaymentFigures) and the realized revenues (realizedFigures).
std::vector<db::SumFigure> bookFigures(db::Connection& connection);

// The cash box and the treasury account day by day as the file holds them (the opening balances
// of the balance row, then each operation of either account type on its day, the date part),
// and the figures of bookFigures(). Taken before a write; overdraft() and refusal() read the
// file again after it.
class BalanceGuard
{
public:
    explicit BalanceGuard(db::Connection& connection);
    // The first day on which an account stands below zero and lower than before the write;
    // nullopt when the write lowered no day of an account below zero.
    std::optional<Overdraft> overdraft() const;
    // The refusal of the write: its overdraft (overdraftRefusal), else the first figure of
    // bookFigures() it takes outside its column's domain (db::sumsRefusal); "" when none.
    QString refusal() const;

    struct Ledger
    {
        text::Currency opening;
        std::map<QDate, text::Currency> moves; // net movement of each day
    };

private:
    db::Connection& connection;
    Ledger cash, treasury;
    std::vector<db::SumFigure> figures;
};

} // namespace accounting
