/*
 * Turns typed day and deduction texts into pay-slip cells and checks, builds slip and bonus
 * titles, and looks up a grade's index in the salary grid of a date's pay-scale period. It also
 * walks the employee table to set ticks, to find employees outside the grid, and to find the first
 * slip that cannot bear a deduction. Each walk moves the object's cursor and sets it back on the
 * first row before returning. The engine-based walks read each row through readEmployee with the
 * engine's spouse-job data and take the amounts from the engine's result for that employee.
 */
#include "payroll/SlipRules.h"

#include "payroll/NomenCalcFields.h"
#include "payroll/PayrollData.h"
#include "payroll/PayrollEngine.h"
#include "payroll/PayrollInputs.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace payroll::slips {

SlipDays slipDays(const QString& dayText)
{
    // Blanks around the number are dropped before it is read, and the same trimmed text goes into
    // the absence cell.
    const int days = parseWholeNumber(dayText.trimmed(), 0, 30);
    // No absence gives an empty absence cell and the full 30 days worked.
    if (days <= 0)
        return {QString(), u"30"_s};
    // For "4" this gives absence "4غ" and worked "26".
    return {dayText.trimmed() + u"غ"_s, text::intToStr(30 - days)};
}

QString otherDeductionCell(const QString& amountText)
{
    // Amounts of zero or less leave the cell blank; 1500 prints as "1,500.00".
    const double amount = parseAmount(amountText);
    return amount <= 0 ? QString() : text::formatFloat(u"#,##0.00"_s, amount);
}

text::Currency otherDeduction(const QString& amountText)
{
    // A blank box means no deduction: the default Currency, which is the same value the below-zero
    // test compares against.
    if (amountText.trimmed().isEmpty())
        return {};
    const text::Currency amount = text::strToMoney(amountText);
    if (amount < text::Currency())
        throw text::ConversionError(deductionBelowZeroMessage(amountText.trimmed()));
    return amount;
}

QString deductionBelowZeroMessage(const QString& typed)
{
    return u"لا يقبل مبلغ الإقتطاع أقل من الصفر : %1"_s.arg(typed);
}

text::Currency paidBeforeOtherDeduction(const PayResult& slip)
{
    const RunningAmounts& a = slip.amounts;
    // Gross less the deductions other than the other deduction. Gross 50000.00 and a deduction
    // total of 8000.00, of which 2000.00 is other, give 44000.00.
    return a.GrossPay - (a.DeductionTotal - a.OtherDeduction);
}

QString deductionBeyondPay(const QString& employee, text::Currency deduction, text::Currency pays)
{
    // A deduction equal to what the slip pays is accepted; only a larger one is refused.
    if (deduction <= pays)
        return {};
    return u"لا يطبع الكشف : مبلغ الإقتطاع %1 دج أكبر مما يدفعه كشف %2 قبله ، و هو %3 دج"_s.arg(
        text::formatCurrency(u"#,##0.00"_s, deduction), employee, text::formatCurrency(u"#,##0.00"_s, pays));
}

QString slipTitle(const QDate& month, bool annual)
{
    if (annual)
        return u"كشف الراتب السنوي "_s + text::formatDate(u"yyyy"_s, month);
    return u"كشف الراتب لشهر "_s + text::formatDate(u"mmm"_s, month) + u" / "_s +
           text::formatDate(u"yyyy"_s, month);
}

QString bonusTitle(const QString& trimester, int year)
{
    return u"كشف المردودية "_s + trimester + u" / "_s + text::intToStr(year) + u"   "_s;
}

QString bonusDaysWorked(const QVariant& absRend)
{
    if (absRend.isNull() || absRend.toString().trimmed().isEmpty())
        return u"90"_s;
    return text::intToStr(90 - parseWholeNumber(absRend.toString().trimmed()));
}

int gradeIndex(const ReferenceTables& tables, const QDate& referenceDate, int categ, int echel)
{
    // Starts on the newest grid so that any period value has a grid, then switches to the grid of
    // the date's period.
    const SalaryGrid* grid = &tables.bareme4;
    switch (payScalePeriod(referenceDate)) {
    case PayScalePeriod::Before2022:
        grid = &tables.bareme3;
        break;
    case PayScalePeriod::Year2022:
        grid = &tables.bareme;
        break;
    case PayScalePeriod::Year2023:
        grid = &tables.bareme2;
        break;
    case PayScalePeriod::From2024:
        grid = &tables.bareme4;
        break;
    }
    // Only the first row matching both category and step counts; indCat 200 and indEch 30 give
    // 230.
    for (const GradeRow& row : grid->rows())
        if (row.categ == categ && row.echel == echel)
            return row.indCat + row.indEch;
    return 0;
}

int tickedCount(db::Connection& connection)
{
    // Counts through the connection, so the table object's current filter does not narrow the
    // count.
    return int(db::countRows(connection, u"Employé"_s, {{u"check"_s, true}}));
}

void setTicks(db::TableObject& employe, bool ticked)
{
    // Controls stay detached while the cursor walks. The catch re-enables them before rethrowing,
    // so a failing post does not leave them off.
    employe.DisableControls();
    try {
        db::Field* check = employe.FieldByName(u"check"_s);
        for (employe.First(); !employe.Eof(); employe.Next()) {
            // Rows already holding the wanted value are neither edited nor posted.
            if (check->AsBoolean() == ticked)
                continue;
            employe.Edit();
            check->setAsBoolean(ticked);
            employe.Post();
        }
        employe.First();
    } catch (...) {
        employe.EnableControls();
        throw;
    }
    employe.EnableControls();
}

QString tickedRowsFilter(const db::TableObject& employe)
{
    const QString ticked = u"([check] = true)"_s;
    // An unfiltered table, or one whose filter is blank, needs only the tick term. Otherwise a
    // filter "Group = 'A'" becomes "(Group = 'A') and ([check] = true)".
    if (!employe.Filtered() || employe.Filter().trimmed().isEmpty())
        return ticked;
    return u"("_s + employe.Filter() + u") and "_s + ticked;
}

std::vector<OutsideGrid> outsideGrid(db::TableObject& employe, NomenCalcFields& engine)
{
    std::vector<OutsideGrid> out;
    for (employe.First(); !employe.Eof(); employe.Next()) {
        const Employee e = readEmployee(employe, engine.data().spouseJobs);
        // Only employees whose engine result flags the category as missing are kept, with their
        // number, names and category.
        if (engine.resultFor(e).categoryMissing)
            out.push_back({e.number,
                           employe.FieldByName(u"Nom"_s)->AsString() + u"  "_s +
                               employe.FieldByName(u"Prénom"_s)->AsString(),
                           e.categ});
    }
    employe.First();
    return out;
}

QString deductionBeyondPay(db::TableObject& employe, NomenCalcFields& engine, text::Currency deduction)
{
    // A zero or negative deduction needs no walk.
    if (deduction <= text::Currency())
        return {};
    QString refusal;
    // The loop stops at the first employee whose slip gives a refusal text, so that refusal is the
    // one returned.
    for (employe.First(); !employe.Eof() && refusal.isEmpty(); employe.Next()) {
        const Employee e = readEmployee(employe, engine.data().spouseJobs);
        refusal = deductionBeyondPay(employe.FieldByName(u"Nom"_s)->AsString() + u"  "_s +
                                         employe.FieldByName(u"Prénom"_s)->AsString(),
                                     deduction, paidBeforeOtherDeduction(engine.resultFor(e)));
    }
    employe.First();
    return refusal;
}

QString outsideGridMessage(const std::vector<OutsideGrid>& employees)
{
    QString text = u"صنف الموظفين التالية أسماؤهم غير موجود في شبكة الأجور، فلا يطبع كشفهم :"_s;
    for (const OutsideGrid& e : employees)
        text += u"\n"_s + e.name + u" (الصنف "_s + text::intToStr(e.categ) + u")"_s;
    return text;
}

QString withoutEmployees(const QString& filter, const std::vector<OutsideGrid>& employees)
{
    db::FilterBuilder left;
    for (const OutsideGrid& e : employees)
        left.where(u"N°"_s, u"<>"_s, e.number);
    // With no employees to leave out, the filter comes back unchanged, blank or not.
    if (left.isEmpty())
        return filter;
    if (filter.trimmed().isEmpty())
        return left.text();
    return u"("_s + filter + u") and "_s + left.text();
}

QString nameSearchFilter(const QString& typed)
{
    // Only an empty text gives no filter; a text of blanks is still searched as typed.
    if (typed.isEmpty())
        return {};
    return db::FilterBuilder().like(u"Nom"_s, typed, db::FilterBuilder::Prefix).text();
}

} // namespace payroll::slips
