#pragma once
// Correcting a recorded operation: the fields of a revenue or an expense row as the correction
// window edits them, the checked write of the current row, the searches by number and by day,
// and the sort memory that both grids share.
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace accounting {

enum class OperationSide { Revenue, Expense };

// The columns that differ between the two sides.
QString numberColumn(OperationSide side); // N°_Quit / N°_Cheq
QString dateColumn(OperationSide side);   // Date_Quit / Date_Cheq

struct Correction
{
    std::optional<text::Currency> amount; // none: the amount box is empty
    QString number; // receipt or cheque number
    QDate date;
    QString type;
    QString name;
    QString chapter;
    bool cleared = false;
};

// The amount ("#0.00") and the fields of the current row, as the editors show them.
struct ShownOperation
{
    QString amount;
    QString number;
    QDate date;
    QString type;
    QString name;
    QString chapter;
    bool cleared = false;
};
ShownOperation currentOperation(db::TableObject& table, OperationSide side);
// Amount, account type and chapter are given.
bool isComplete(const Correction& correction);

// The refusals of a correction that would leave half a transfer.
QString transferSideRefusal();   // a transfer row's account type or chapter changed
QString transferPartnerMissing(); // a change of a transfer row whose other row cannot be found
QString transferMadeHereRefusal(); // an operation given the chapter "تحويل"
// The question before deleting a transfer row: both rows go.
QString transferDeleteQuestion();
// The question before deleting half a transfer (its other row cannot be found, as an earlier
// version could leave it), naming it: its side, account type, amount and day.
QString halfTransferDeleteQuestion(OperationSide side, const QString& type, text::Currency amount, const QDate& day);

// Writes the correction into the current row of `table` (the side's table object) and posts
// it, in one transaction. A row of a cash/treasury transfer changes with its other row: a new
// amount or day goes to both rows, the number, name and cleared flag stay the row's own; its
// account type and chapter cannot change here (half a transfer, its other row missing, keeps
// its amount and day too: it can only be deleted). An operation cannot become a transfer here, nor
// take an amount of zero or below, nor lower a day of the cash box or of the treasury account
// below zero, nor take a figure of the books outside its column (BalanceGuard). A refused
// correction writes nothing and returns its message; a written one returns "".
QString writeCorrection(db::Connection& connection, db::TableObject& table, OperationSide side,
                        const Correction& correction);
// The question to ask before deleting the current row: the side's own, the transfer's when the
// row is one side of a transfer, or the one naming half a transfer whose other row cannot be
// found.
QString deleteQuestion(db::Connection& connection, db::TableObject& table, OperationSide side);
// Deletes the current row, and the other row of a transfer with it (half a transfer goes alone),
// in one transaction; refused as a correction is (BalanceGuard). Returns the refusal (nothing
// deleted) or "".
QString deleteOperation(db::Connection& connection, db::TableObject& table, OperationSide side);

// The shown side's rows whose number equals the typed text, compared as a value; an empty text
// shows every row.
void filterByNumber(db::TableObject& table, OperationSide side, const QString& typed);
// The rows of that day ("=") or of that day and before ("<="), the stored date compared on its
// day.
void filterByDay(db::TableObject& table, OperationSide side, const QString& op, const QDate& day);
void removeFilter(db::TableObject& table);

// One memory for both grids: a click on the field last sorted turns the direction round,
// another field sorts ascending. Returns the order to give the table ("Montant" or
// "Montant DESC").
struct SortMemory
{
    QString lastField;
    bool ascending = false;
    QString click(const QString& field);
};

} // namespace accounting
