#pragma once
// What every write of an operation row (Recette or Dépense) obeys, whichever window makes it:
// an amount above zero; the chapter "تحويل" on the two rows of a cash/treasury transfer only;
// neither the cash box nor the treasury account left below zero on a day that the write lowers
// (on an account whose opening balance is below zero, as the year closing may leave the
// treasury's, only a day taken from at or above zero to below it). The balances are read from
// the file, inside the write's transaction: before the write and after it.
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>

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

// The cash box and the treasury account day by day as the file holds them: the opening balances
// of the balance row, then each operation of either account type on its day (the date part).
// Taken before a write; overdraft() reads the file again after it.
class BalanceGuard
{
public:
    explicit BalanceGuard(db::Connection& connection);
    // The first day on which an account stands below zero and lower than before the write
    // (where the account's opening is below zero: a day that stood at or above zero before it);
    // nullopt when the write lowered no account below zero on any day.
    std::optional<Overdraft> overdraft() const;

    struct Ledger
    {
        text::Currency opening;
        std::map<QDate, text::Currency> moves; // net movement of each day
    };

private:
    db::Connection& connection;
    Ledger cash, treasury;
};

} // namespace accounting
