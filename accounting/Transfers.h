#pragma once
// Moving money between the cash box and the treasury account: one revenue row for the account
// that receives it and one expense row for the account that gives it, both of the chapter
// "تحويل", tied by one transfer number (N°_Trf), written, changed and deleted together or not
// at all.
#include "accounting/OperationRules.h"

#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <optional>

namespace coredata {
class TDataModule1;
}

namespace db {
class Connection;
}

namespace accounting {

enum class TransferDirection { None, CashToTreasury, TreasuryToCash };

// The payee label of both rows: "تحويل من ح.ص إلى ح.خ" / "تحويل من ح.خ إلى ح.ص".
QString transferLabel(TransferDirection direction);
// The refusal when the amount is above the giving account's balance on the transfer's day.
QString transferRefusal(TransferDirection direction);

// "قم بتحديد اتجاه التحويل أولا": an amount typed and no direction chosen.
QString noDirectionRefusal();
// The count of the notes and coins made for a deposit into the treasury that does not add up to
// the amount deposited: "مجموع عد النقود 60,000.00 لا يساوي المبلغ الذي تريد تحويله 1,000.00 !
// رجاءا أعد عد النقود".
QString countMismatchRefusal(text::Currency counted, text::Currency amount);

// What the transfers window's exit makes of what it holds, before anything is written: nothing
// to record (no amount: empty or 0), a transfer to record, or a refusal of what was typed (an
// amount below 0, an amount without its direction) or of the count that would be printed with
// it (a deposit into the treasury whose last count, when one was made, adds up to another
// amount: the count is made again).
struct TransferEntry
{
    enum class Kind { Nothing, Record, Refused, Recount } kind = Kind::Nothing;
    QString refusal;
};
TransferEntry judgeTransferEntry(TransferDirection direction, text::Currency amount,
                                 const std::optional<text::Currency>& counted);

// What a transfer left on file: its number, or the overdraft it would have made, or the refusal
// of a figure it would have taken outside its column's domain (BalanceGuard::refusal; nothing
// written, number 0).
struct RecordedTransfer
{
    qint64 number = 0;
    std::optional<Overdraft> overdraft;
    QString refusal;
};

// Appends the Recette row and the Dépense row of a transfer at `date` in one transaction:
// the receiving account's type on the revenue row, the giving account's on the expense row,
// empty numbers, both cleared when the money goes into the treasury and both uncleared the
// other way, both with a new transfer number. Refused, nothing written, when the giving account
// would stand below zero on that day or any later one, or lower on a day already below zero, or
// when a figure of the books would leave its column's domain (an amount of zero or below throws
// the refusal). On a database error neither row stays and the error is thrown.
RecordedTransfer recordTransfer(coredata::TDataModule1& dm, TransferDirection direction, text::Currency amount,
                                const QDate& date);

// The rows of one transfer, by their rowids.
struct TransferRows
{
    qint64 revenue = 0;
    qint64 expense = 0;
    qint64 number = 0; // N°_Trf; 0 while a pair written before the number is not yet tied
};

// The transfer that the row `key` of Recette (revenue) or Dépense (expense) belongs to. The
// other row is the one that carries the same transfer number; a row written before the number
// existed is paired with the untied row of the other table that mirrors it (chapter "تحويل",
// the same day, amount and label, the receiving and giving account types crossed). nullopt
// when the row is no transfer row or its other row cannot be found.
std::optional<TransferRows> transferOf(db::Connection& connection, bool revenue, qint64 key);
// Gives both rows of a pair found by mirror a new transfer number (inside the caller's
// transaction); a tied pair is left as it is. Returns the pair as tied.
TransferRows tieTransfer(db::Connection& connection, TransferRows rows);

} // namespace accounting
