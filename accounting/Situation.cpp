/*
 * Computes the financial situation from the Recette and Dépense table objects and appends new
 * operations to them. The date filter limits what both objects show, and the balance and sum
 * functions then walk only those shown rows through a ViewReader. The treasury and cash balances
 * each start from their opening column of Solde_31_12, then add receipts and subtract payments of
 * their own account type. The situation sums split amounts by chapter into budget and off-budget,
 * skipping transfers. Appends and the opening-balance post share one pattern: a transaction
 * watched by a BalanceGuard, committed only when the guard has no refusal.
 */
#include "accounting/Situation.h"

#include "accounting/OperationNames.h"
#include "accounting/OperationRules.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Numbers.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace accounting {

void applySituationDateFilter(db::TableObject& recette, db::TableObject& depense, const QDate& date)
{
    const auto apply = [&date](db::TableObject& table, const QString& column) {
        // The filter is switched off, replaced and switched back on, so each call ends filtered by
        // this date alone, whatever filter was on before.
        table.setFiltered(false);
        table.setFilter(db::FilterBuilder().where(column, u"<="_s, date).text());
        table.setFiltered(true);
    };
    apply(recette, u"Date_Quit"_s);
    apply(depense, u"Date_Cheq"_s);
}

namespace {

// Adds (sign +1) or subtracts the amounts of the shown rows of one account type.
text::Currency walkType(db::TableObject& table, const QString& type, int sign, text::Currency running)
{
    db::ViewReader rows(table);
    const int amount = rows.fieldIndex(u"Montant"_s);
    const int kind = rows.fieldIndex(u"Type_Op"_s);
    // Only rows whose Type_Op text equals `type` exactly count. For example, a running 100.00 and
    // a shown row of 25.50 of that type gives 125.50 with sign +1 and 74.50 with any other sign.
    while (rows.next())
        if (db::toText(rows.value(kind)) == type)
            running += sign > 0 ? db::toCurrency(rows.value(amount)) : -db::toCurrency(rows.value(amount));
    return running;
}

text::Currency opening(db::TableObject& solde, const QString& column)
{
    // An inactive table, or one showing no rows, gives a zero Currency instead of reading a field
    // of no row.
    if (!solde.Active() || solde.viewCount() == 0)
        return {};
    return solde.FieldByName(column)->AsCurrency();
}

} // namespace

Balances computeBalances(db::TableObject& recette, db::TableObject& depense, db::TableObject& solde)
{
    Balances out;
    // Each balance is moved only by rows of its own type, so a row typed neither treasury nor cash
    // changes neither balance.
    out.treasury = opening(solde, u"CCT_31_12"_s);
    out.treasury = walkType(recette, names::treasury(), +1, out.treasury);
    out.treasury = walkType(depense, names::treasury(), -1, out.treasury);
    out.cash = opening(solde, u"ESP_31_12"_s);
    out.cash = walkType(recette, names::cash(), +1, out.cash);
    out.cash = walkType(depense, names::cash(), -1, out.cash);
    return out;
}

QString balanceText(text::Currency value)
{
    return text::formatCurrency(u"#0.00"_s, value);
}

SituationSums computeSituationSums(db::TableObject& recette, db::TableObject& depense)
{
    SituationSums out;
    const auto walk = [](db::TableObject& table, text::Currency& budget, text::Currency& offBudget) {
        db::ViewReader rows(table);
        const int amount = rows.fieldIndex(u"Montant"_s);
        const int chapter = rows.fieldIndex(u"Chapit"_s);
        while (rows.next()) {
            // A transfer label is skipped. A label that offBudgetIndex finds (index 0 or above)
            // goes to the off-budget sum. Every other label, including an empty or unknown one,
            // goes to the budget sum.
            const QString label = db::toText(rows.value(chapter));
            if (label == names::transfer())
                continue;
            (names::offBudgetIndex(label) >= 0 ? offBudget : budget) += db::toCurrency(rows.value(amount));
        }
    };
    walk(recette, out.budgetRevenue, out.offBudgetRevenue);
    walk(depense, out.budgetExpense, out.offBudgetExpense);
    return out;
}

bool isComplete(const RevenueEntry& e)
{
    // The receipt and designation texts may stay empty.
    return !e.amount.isEmpty() && !e.type.isEmpty() && !e.chapter.isEmpty();
}

bool isComplete(const ExpenseEntry& e)
{
    // The cheque, payee and order texts may stay empty.
    return !e.amount.isEmpty() && !e.type.isEmpty() && !e.chapter.isEmpty();
}

namespace {

// Appends and posts the row `fill` writes, checked by the rules of every operation row in the
// transaction of the write. Returns the refusal (nothing written) or "".
QString appendChecked(db::TableObject& table, text::Currency amount, const QString& chapter,
                      const std::function<void()>& fill)
{
    // The amount and chapter are judged before any transaction begins, so a refusal here leaves
    // the table object untouched.
    if (const QString refusal = operationRefusal(amount, chapter, false); !refusal.isEmpty())
        return refusal;
    db::Connection& connection = *table.connection();
    db::Transaction tx(connection);
    // The guard is created after the transaction opens, so it judges this row's write within it.
    const BalanceGuard guard(connection);
    table.Append();
    // If filling or posting throws, the pending append is cancelled so the table object does not
    // stay in insert, and the exception goes on with the transaction never committed.
    try {
        fill();
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
    // A refusal found after the post returns early, and tx leaves scope without commit.
    if (const QString refusal = guard.refusal(); !refusal.isEmpty())
        return refusal; // rolled back
    tx.commit();
    return QString();
}

} // namespace

QString appendRevenue(db::TableObject& recette, const RevenueEntry& e)
{
    const text::Currency amount = text::strToMoney(e.amount);
    return appendChecked(recette, amount, e.chapter, [&] {
        recette.FieldByName(u"Montant"_s)->setAsCurrency(amount);
        recette.FieldByName(u"N°_Quit"_s)->setAsString(e.receipt);
        recette.FieldByName(u"Date_Quit"_s)->setAsDateTime(QDateTime(e.date, QTime(0, 0)));
        recette.FieldByName(u"Type_Op"_s)->setAsString(e.type);
        recette.FieldByName(u"Nom"_s)->setAsString(e.designation);
        recette.FieldByName(u"Chapit"_s)->setAsString(e.chapter);
    });
}

QString appendExpense(db::TableObject& depense, const ExpenseEntry& e)
{
    const text::Currency amount = text::strToMoney(e.amount);
    // An empty order text is read as 0, the no-order value. Any other text that is not a number
    // throws before anything is written.
    const qint64 order = text::strToInt(e.order.isEmpty() ? u"0"_s : e.order);
    return appendChecked(depense, amount, e.chapter, [&] {
        depense.FieldByName(u"N°_Mond"_s)->setAsInteger(order);
        depense.FieldByName(u"Montant"_s)->setAsCurrency(amount);
        depense.FieldByName(u"N°_Cheq"_s)->setAsString(e.cheque);
        depense.FieldByName(u"Date_Cheq"_s)->setAsDateTime(QDateTime(e.date, QTime(0, 0)));
        depense.FieldByName(u"Type_Op"_s)->setAsString(e.type);
        depense.FieldByName(u"Nom"_s)->setAsString(e.payee);
        depense.FieldByName(u"Chapit"_s)->setAsString(e.chapter);
    });
}

QString postOpeningBalances(db::TableObject& solde)
{
    const QStringList columns = {u"ESP_31_12"_s,     u"CCT_31_12"_s,     u"Recet_31_12"_s,
                                 u"HSB_31_12_511"_s, u"HSB_31_12_512"_s, u"HSB_31_12_513"_s};
    // The six typed values are saved before posting, because after a rolled-back post the row
    // reads the stored values again.
    std::vector<db::Value> typed;
    for (const QString& c : columns)
        typed.push_back(solde.FieldByName(c)->value());
    db::Connection& connection = *solde.connection();
    QString refusal;
    {
        db::Transaction tx(connection);
        const BalanceGuard guard(connection);
        solde.Post();
        refusal = guard.refusal();
        if (refusal.isEmpty()) {
            tx.commit();
            return refusal;
        }
    }
    // Rolled back and read again as stored: the values typed wait to be mended.
    solde.Edit();
    for (qsizetype i = 0; i < columns.size(); ++i)
        solde.FieldByName(columns[i])->setValue(typed[size_t(i)]);
    return refusal;
}

QString missingFieldsMessage()
{
    return u"يجب عليك ملأ الحقول !"_s;
}

} // namespace accounting
