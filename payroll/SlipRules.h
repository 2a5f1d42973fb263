#pragma once
// Rules of the pay-slip and bonus-statement window and of the staff documents that are plain
// texts and table walks: titles, day and deduction cells, the index line, tick counting and
// the filters of the employee search. The windows call these; the tests call them directly.
#include "payroll/PayrollTypes.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace payroll {
class NomenCalcFields;
}

namespace payroll::slips {

// Absence-days cell (Memo32) and days-worked cell (Memo44) of the pay slip from the day list's
// text; throws text::ConversionError when it is not a whole number from 0 to 30.
struct SlipDays
{
    QString absence; // empty, or the days followed by "غ"
    QString worked;  // 30 - days
};
SlipDays slipDays(const QString& dayText);

// The other-deduction cell (Memo35): empty for 0 or less, else "#,##0.00". Throws
// text::ConversionError when the text is not a number.
QString otherDeductionCell(const QString& amountText);

// The other deduction as typed in its input box: dinars and centimes read as every amount is
// read ("1,500.00" as printed; a third decimal, an exponent, letters refused), empty as 0.
// Throws text::ConversionError with deductionBelowZeroMessage for an amount below zero: a
// deduction never adds to what a slip pays.
text::Currency otherDeduction(const QString& amountText);
QString deductionBelowZeroMessage(const QString& typed);
// What the slip pays before the other deduction: its gross less every other deduction.
text::Currency paidBeforeOtherDeduction(const PayResult& slip);
// "" when a slip paying `pays` before it can bear the deduction; else the refusal naming the
// employee, what the slip pays and the deduction.
QString deductionBeyondPay(const QString& employee, text::Currency deduction, text::Currency pays);
// The same over the employees of the object's current view, as the engine pays them under the
// job's modes and inputs: the refusal for the first whose slip cannot bear the deduction. Walks
// the view and goes back to its first row.
QString deductionBeyondPay(db::TableObject& employe, NomenCalcFields& engine, text::Currency deduction);

// The pay slip's title (Memo12): monthly "كشف الراتب لشهر <month> / <year>" or yearly.
QString slipTitle(const QDate& month, bool annual);
// The bonus statement's title: "كشف المردودية " + trimester + " / " + year + three blanks.
QString bonusTitle(const QString& trimester, int year);
// Days worked in the quarter: 90 less the employee's own absence days (NULL reads as none).
QString bonusDaysWorked(const QVariant& absRend);

// Index of a grade at a reference date: N°_indcat + N°_indech of the first row of the period's
// grid with that category and step; 0 when there is none.
int gradeIndex(const ReferenceTables& tables, const QDate& referenceDate, int categ, int echel);

// Employees ticked in the whole table, whatever the window's filter shows.
int tickedCount(db::Connection& connection);
// Sets `check` on every row of the object's current view, then goes to its first row.
void setTicks(db::TableObject& employe, bool ticked);

// The filter that keeps the ticked rows of what the table shows now (its filter, when on).
QString tickedRowsFilter(const db::TableObject& employe);

// An employee the payroll cannot pay: its category has no row in the salary grid of the
// job's reference date, so every amount would come out as 0.00.
struct OutsideGrid
{
    int number = 0;
    QString name; // Nom, two blanks, Prénom
    int categ = 0;
};
// The employees of the object's current view that the engine flags so under the job's modes
// and inputs. Walks the view (the cursor moves) and goes back to its first row.
std::vector<OutsideGrid> outsideGrid(db::TableObject& employe, NomenCalcFields& engine);
// The warning naming them, one per line.
QString outsideGridMessage(const std::vector<OutsideGrid>& employees);
// The filter that keeps what `filter` keeps, less these employees.
QString withoutEmployees(const QString& filter, const std::vector<OutsideGrid>& employees);

// The name search: a literal prefix of Nom (typed wildcards and quotes stay literal); empty
// text gives an empty filter.
QString nameSearchFilter(const QString& typed);

} // namespace payroll::slips
