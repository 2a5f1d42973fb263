#include "accounting/Situation.h"

#include "accounting/OperationNames.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace accounting {

double addStep(double running, double amount)
{
    // floatToStr's 15 significant digits, read back; without the text, as the balances walk
    // every operation of the year at each activation.
    const double sum = running + amount;
    if (!std::isfinite(sum))
        return sum;
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, sum, std::chars_format::scientific, 14).ptr;
    double out = 0;
    std::from_chars(buf, end, out);
    return out;
}

void applySituationDateFilter(db::TableObject& recette, db::TableObject& depense, const QDate& date)
{
    const auto apply = [&date](db::TableObject& table, const QString& column) {
        table.setFiltered(false);
        table.setFilter(db::FilterBuilder().where(column, u"<="_s, date).text());
        table.setFiltered(true);
    };
    apply(recette, u"Date_Quit"_s);
    apply(depense, u"Date_Cheq"_s);
}

namespace {

// Adds (sign +1) or subtracts the amounts of the shown rows of one account type.
double walkType(db::TableObject& table, const QString& type, int sign, double running)
{
    db::ViewReader rows(table);
    const int amount = rows.fieldIndex(u"Montant"_s);
    const int kind = rows.fieldIndex(u"Type_Op"_s);
    while (rows.next())
        if (db::toText(rows.value(kind)) == type)
            running = addStep(running, sign * db::toDouble(rows.value(amount)));
    return running;
}

double opening(db::TableObject& solde, const QString& column)
{
    if (!solde.Active() || solde.viewCount() == 0)
        return 0;
    return solde.FieldByName(column)->AsFloat();
}

} // namespace

Balances computeBalances(db::TableObject& recette, db::TableObject& depense, db::TableObject& solde)
{
    Balances out;
    out.treasury = opening(solde, u"CCT_31_12"_s);
    out.treasury = walkType(recette, names::treasury(), +1, out.treasury);
    out.treasury = walkType(depense, names::treasury(), -1, out.treasury);
    out.cash = opening(solde, u"ESP_31_12"_s);
    out.cash = walkType(recette, names::cash(), +1, out.cash);
    out.cash = walkType(depense, names::cash(), -1, out.cash);
    return out;
}

QString balanceText(double value)
{
    return text::formatFloat(u"#0.00"_s, value);
}

SituationSums computeSituationSums(db::TableObject& recette, db::TableObject& depense)
{
    SituationSums out;
    const auto walk = [](db::TableObject& table, double& budget, double& offBudget) {
        db::ViewReader rows(table);
        const int amount = rows.fieldIndex(u"Montant"_s);
        const int chapter = rows.fieldIndex(u"Chapit"_s);
        while (rows.next()) {
            const QString label = db::toText(rows.value(chapter));
            if (label == names::transfer())
                continue;
            double& sum = names::offBudgetIndex(label) >= 0 ? offBudget : budget;
            sum = addStep(sum, db::toDouble(rows.value(amount)));
        }
    };
    walk(recette, out.budgetRevenue, out.offBudgetRevenue);
    walk(depense, out.budgetExpense, out.offBudgetExpense);
    return out;
}

bool isComplete(const RevenueEntry& e)
{
    return !e.amount.isEmpty() && !e.type.isEmpty() && !e.chapter.isEmpty();
}

bool isComplete(const ExpenseEntry& e)
{
    return !e.amount.isEmpty() && !e.type.isEmpty() && !e.chapter.isEmpty();
}

void appendRevenue(db::TableObject& recette, const RevenueEntry& e)
{
    const double amount = text::strToFloat(e.amount);
    recette.Append();
    try {
        recette.FieldByName(u"Montant"_s)->setAsFloat(amount);
        recette.FieldByName(u"N°_Quit"_s)->setAsString(e.receipt);
        recette.FieldByName(u"Date_Quit"_s)->setAsDateTime(QDateTime(e.date, QTime(0, 0)));
        recette.FieldByName(u"Type_Op"_s)->setAsString(e.type);
        recette.FieldByName(u"Nom"_s)->setAsString(e.designation);
        recette.FieldByName(u"Chapit"_s)->setAsString(e.chapter);
        recette.Post();
    } catch (...) {
        recette.Cancel();
        throw;
    }
}

void appendExpense(db::TableObject& depense, const ExpenseEntry& e)
{
    const double amount = text::strToFloat(e.amount);
    const qint64 order = text::strToInt(e.order.isEmpty() ? u"0"_s : e.order);
    depense.Append();
    try {
        depense.FieldByName(u"N°_Mond"_s)->setAsInteger(order);
        depense.FieldByName(u"Montant"_s)->setAsFloat(amount);
        depense.FieldByName(u"N°_Cheq"_s)->setAsString(e.cheque);
        depense.FieldByName(u"Date_Cheq"_s)->setAsDateTime(QDateTime(e.date, QTime(0, 0)));
        depense.FieldByName(u"Type_Op"_s)->setAsString(e.type);
        depense.FieldByName(u"Nom"_s)->setAsString(e.payee);
        depense.FieldByName(u"Chapit"_s)->setAsString(e.chapter);
        depense.Post();
    } catch (...) {
        depense.Cancel();
        throw;
    }
}

QString missingFieldsMessage()
{
    return u"يجب عليك ملأ الحقول !"_s;
}

} // namespace accounting
