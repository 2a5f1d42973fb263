#pragma once
// Correcting a recorded operation: the fields of a revenue or an expense row as the correction
// window edits them, the checked write of the current row, the searches by number and by day,
// and the sort memory that both grids share.
#include <QDate>
#include <QString>

namespace db {
class TableObject;
}

namespace accounting {

enum class OperationSide { Revenue, Expense };

// The columns that differ between the two sides.
QString numberColumn(OperationSide side); // N°_Quit / N°_Cheq
QString dateColumn(OperationSide side);   // Date_Quit / Date_Cheq

struct Correction
{
    QString amount;
    QString number; // receipt or cheque number
    QDate date;
    QString type;
    QString name;
    QString chapter;
    bool cleared = false;
};

// The fields of the current row (amount "#0.00").
Correction currentOperation(db::TableObject& table, OperationSide side);
// Amount, account type and chapter are given.
bool isComplete(const Correction& correction);
// Reads the amount first (text::ConversionError: the row is not touched nor put in edit), then
// writes the fields into the current row and posts it; Notif as given.
void writeCorrection(db::TableObject& table, OperationSide side, const Correction& correction);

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
