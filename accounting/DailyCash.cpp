/*
 * Sums the revenue and expense rows currently shown into the figures of the daily cash report and
 * turns them into named texts. dailyCash walks each table once with the same lambda, splitting
 * rows into earlier or on-or-after the situation date and by account type, while transfer rows
 * feed only the remark. dailyCashTexts then derives the subtotals from that struct, and
 * transferRemark builds the single remark line.
 */
#include "accounting/DailyCash.h"

#include "accounting/OperationNames.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Locale.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace accounting {

DailyCash dailyCash(db::TableObject& recette, db::TableObject& depense, const QDate& date,
                    text::Currency carriedOffBudget, text::Currency cash, text::Currency treasury)
{
    DailyCash out;
    const QDateTime day(date, QTime(0, 0));
    const QStringList types = names::accountTypes();
    // Transfer rows are counted only from the revenue table and only on or after the day, so each
    // transfer enters the remark once. Expense-side and earlier transfer rows are skipped
    // entirely.
    const auto walk = [&](db::TableObject& table, const QString& dateColumn, bool receipts) {
        db::ViewReader rows(table);
        const int amount = rows.fieldIndex(u"Montant"_s), chapter = rows.fieldIndex(u"Chapit"_s);
        const int when = rows.fieldIndex(dateColumn), type = rows.fieldIndex(u"Type_Op"_s);
        const int name = rows.fieldIndex(u"Nom"_s);
        while (rows.next()) {
            const text::Currency m = db::toCurrency(rows.value(amount));
            const bool today = db::toDateTime(rows.value(when)) >= day;
            if (db::toText(rows.value(chapter)) == names::transfer()) {
                if (receipts && today) {
                    out.hasTransfer = true;
                    out.transferNames += db::toText(rows.value(name));
                    out.transferAmount += m;
                }
                continue;
            }
            if (!today) {
                (receipts ? out.earlierRevenue : out.earlierExpense) += m;
                continue;
            }
            (receipts ? out.dayRevenue : out.dayExpense) += m;
            // The index follows accountTypes(): 0 treasury, 1 cash, 2 internal, the same order as
            // kinds in dailyCashTexts. A type outside that list counts in dayRevenue or dayExpense
            // but in no by-type slot, so the Move totals can fall short of the day totals.
            const int k = int(types.indexOf(db::toText(rows.value(type))));
            if (k >= 0)
                (receipts ? out.revenueByType : out.expenseByType)[size_t(k)] += m;
        }
    };
    walk(recette, u"Date_Quit"_s, true);
    walk(depense, u"Date_Cheq"_s, false);
    out.carried = carriedOffBudget;
    // Example: earlier revenue 1000.00, earlier expense 300.00 and 50.00 carried give previous
    // 750.00.
    out.previous = out.earlierRevenue - out.earlierExpense + carriedOffBudget;
    out.cash = cash;
    out.treasury = treasury;
    return out;
}

QString transferRemark(const DailyCash& day)
{
    if (!day.hasTransfer)
        return QString();
    // The names are run together with no separator between them.
    return day.transferNames + u" بمبلغ :  "_s +
           text::formatCurrency(u"#,##0.00 "_s + text::Locale::currencySymbol(), day.transferAmount);
}

ObjectTexts dailyCashTexts(const DailyCash& c)
{
    ObjectTexts out;
    const auto put = [&out](const QString& name, text::Currency x) { out.emplace_back(name, figureText(x)); };
    const text::Currency toDateRevenue = c.earlierRevenue + c.dayRevenue;
    const text::Currency toDateExpense = c.earlierExpense + c.dayExpense;
    put(u"CashPrevious"_s, c.previous);
    put(u"CashDayRevenue"_s, c.dayRevenue);
    put(u"CashSubtotal"_s, c.previous + c.dayRevenue);
    put(u"CashDayExpense"_s, c.dayExpense);
    put(u"CashDayBalance"_s, c.previous + c.dayRevenue - c.dayExpense);
    put(u"ControlCarried"_s, c.carried);
    put(u"ControlRevenue"_s, toDateRevenue);
    put(u"ControlTotal"_s, toDateRevenue + c.carried);
    put(u"ControlExpense"_s, toDateExpense);
    // ControlBalance always equals CashDayBalance, since previous already holds earlier revenue
    // minus earlier expense plus carried.
    put(u"ControlBalance"_s, toDateRevenue + c.carried - toDateExpense);
    static const char16_t* const kinds[3] = {u"Treasury", u"Cash", u"Internal"};
    for (size_t k = 0; k < 3; ++k) {
        put(u"MoveRevenue"_s + QString::fromUtf16(kinds[k]), c.revenueByType[k]);
        put(u"MoveExpense"_s + QString::fromUtf16(kinds[k]), c.expenseByType[k]);
    }
    put(u"MoveRevenueTotal"_s, (c.revenueByType[0] + c.revenueByType[1]) + c.revenueByType[2]);
    put(u"MoveExpenseTotal"_s, (c.expenseByType[0] + c.expenseByType[1]) + c.expenseByType[2]);
    // The remark goes in as plain text, not through figureText, and is empty on a day without a
    // transfer.
    out.emplace_back(u"Remark"_s, transferRemark(c));
    put(u"FootDayExpense"_s, c.dayExpense);
    put(u"FootEarlierExpense"_s, c.earlierExpense);
    put(u"FootExpenseToDate"_s, toDateExpense);
    put(u"SafeTotal"_s, c.cash);
    put(u"SafeTreasury"_s, c.treasury);
    put(u"SafeGrandTotal"_s, c.cash + c.treasury);
    return out;
}

} // namespace accounting
