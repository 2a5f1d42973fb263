#pragma once
// Moving money between the cash box and the treasury account: one revenue row for the account
// that receives it and one expense row for the account that gives it, both of the chapter
// "تحويل", written together or not at all.
#include <QDate>
#include <QString>

namespace coredata {
class TDataModule1;
}

namespace accounting {

enum class TransferDirection { None, CashToTreasury, TreasuryToCash };

// The payee label of both rows: "تحويل من ح.ص إلى ح.خ" / "تحويل من ح.خ إلى ح.ص".
QString transferLabel(TransferDirection direction);
// The refusal when the amount is above the giving account's balance.
QString transferRefusal(TransferDirection direction);
// Above the balance of the giving account (an amount equal to it is accepted).
bool exceedsBalance(double amount, double givingBalance);

// Appends the Recette row and the Dépense row of a transfer at `date` in one transaction:
// the receiving account's type on the revenue row, the giving account's on the expense row,
// empty numbers, both cleared when the money goes into the treasury and both uncleared the
// other way. On a database error neither row stays and the error is thrown.
void recordTransfer(coredata::TDataModule1& dm, TransferDirection direction, double amount, const QDate& date);

} // namespace accounting
