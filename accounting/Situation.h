#pragma once
// The financial situation at a date: the filter that keeps the operations dated on or before
// it, the treasury and cash balances, the four situation sums, and the checked appending of a
// revenue or an expense. The balances and sums read the rows that the table objects show at
// the moment; the appending's checks read the file.
#include "platform/text/Currency.h"

#include <QDate>
#include <QString>

namespace db {
class TableObject;
}

namespace accounting {

// Recette to "[Date_Quit] <= date" and Dépense to "[Date_Cheq] <= date", compared on the date
// part, switched on.
void applySituationDateFilter(db::TableObject& recette, db::TableObject& depense, const QDate& date);

struct Balances
{
    text::Currency treasury;
    text::Currency cash;
};

// CCT_31_12 and ESP_31_12 of the shown balance row (0 when there is none or they are empty),
// plus the receipts and minus the payments of each account type. Internal operations move
// neither; the two rows of a transfer move both. Summed in dinars and centimes (each stored
// amount to the ten-thousandth).
Balances computeBalances(db::TableObject& recette, db::TableObject& depense, db::TableObject& solde);
// "#0.00", as the balance boxes show a balance.
QString balanceText(text::Currency value);

struct SituationSums
{
    text::Currency budgetRevenue;    // Edit2
    text::Currency budgetExpense;    // Edit3
    text::Currency offBudgetRevenue; // Edit4
    text::Currency offBudgetExpense; // Edit5
};

// Every account type counts; transfers count nowhere. Exact sums of the stored amounts.
SituationSums computeSituationSums(db::TableObject& recette, db::TableObject& depense);

struct RevenueEntry
{
    QString amount;      // Edit1
    QString receipt;     // Edit6
    QDate date;          // DateTimePicker2
    QString type;        // ComboBox1
    QString designation; // ComboBox6
    QString chapter;     // ComboBox4
};

struct ExpenseEntry
{
    QString amount;  // Edit7
    QString cheque;  // Edit8
    QDate date;      // DateTimePicker3
    QString type;    // ComboBox2
    QString payee;   // ComboBox5
    QString chapter; // ComboBox3
    QString order;   // Edit10, the paid order's number ("0": none)
};

// Amount, account type and chapter are given.
bool isComplete(const RevenueEntry& entry);
bool isComplete(const ExpenseEntry& entry);
// Reads every typed number first (nothing begun: text::ConversionError for a text that is not a
// number, the money boxes' refusal for an amount with a third decimal, text::strToMoney), then
// appends and posts the row in one transaction; the insertion defaults leave Notif false.
// Refused, nothing written, as every operation row is (OperationRules): an amount of zero or
// below, the chapter "تحويل", a day of an account lowered below zero, a figure of the books taken
// outside its column. Returns the refusal or "".
QString appendRevenue(db::TableObject& recette, const RevenueEntry& entry);
QString appendExpense(db::TableObject& depense, const ExpenseEntry& entry);

// Posts the opening balances being changed on the current row of Solde_31_12 (in edit or insert),
// judged as every write of an operation is (BalanceGuard): they move every day of the cash box
// and of the treasury, and the year closing's figures. Refused, nothing written: the row stays
// in edit with the values typed, and the refusal is returned; "" when stored. A value outside
// its column's domain throws as every post does.
QString postOpeningBalances(db::TableObject& solde);

// "يجب عليك ملأ الحقول !"
QString missingFieldsMessage();

} // namespace accounting
