#include "accounting/OperationRules.h"

#include "accounting/Corrections.h"
#include "accounting/OperationNames.h"
#include "accounting/RealizedRevenues.h"
#include "accounting/Reconciliation.h"
#include "accounting/YearClosing.h"

#include "core/data/Schema.h"

#include "platform/db/Domain.h"
#include "platform/db/Readers.h"
#include "platform/db/Value.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <set>

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// An operation's amount, the same column for revenues and expenses.
const db::FieldDef& amountColumn()
{
    return coredata::schema::field(u"Recette"_s, u"Montant"_s);
}

} // namespace

QString amountNotPositiveRefusal()
{
    return u"يجب أن يكون مبلغ العملية أكبر من الصفر"_s;
}

QString operationRefusal(text::Currency amount, const QString& chapter, bool transferRow)
{
    // The amount's bounds are its column's domain (the same for revenues and expenses): at or
    // below its least it is the operation's own refusal, beyond the largest the domain's.
    const db::FieldDef& column = amountColumn();
    if (amount <= column.domain.least)
        return amountNotPositiveRefusal();
    if (const QString outside = db::domainRefusal(column, db::currencyValue(amount)); !outside.isEmpty())
        return outside;
    if (!transferRow && chapter == names::transfer())
        return transferMadeHereRefusal();
    return QString();
}

QString overdraftRefusal(const Overdraft& o)
{
    return u"لا تسجل هذه العملية : يصبح رصيد %1 أقل من الصفر يوم %2 : %3"_s.arg(
        o.account == Account::Cash ? u"الصندوق"_s : u"حساب الخزينة"_s, text::dateToStr(o.day),
        text::formatCurrency(u"#,##0.00"_s, o.balance));
}

namespace {

void readLedgers(db::Connection& connection, BalanceGuard::Ledger& cash, BalanceGuard::Ledger& treasury)
{
    cash = {};
    treasury = {};
    {
        db::TableReader opening(connection, u"Solde_31_12"_s);
        if (opening.next()) {
            cash.opening = db::toCurrency(opening.value(u"ESP_31_12"_s));
            treasury.opening = db::toCurrency(opening.value(u"CCT_31_12"_s));
        }
    }
    for (const bool revenue : {true, false}) {
        db::TableReader rows(connection, revenue ? u"Recette"_s : u"Dépense"_s);
        const QString dateColumn = revenue ? u"Date_Quit"_s : u"Date_Cheq"_s;
        while (rows.next()) {
            const QString type = db::toText(rows.value(u"Type_Op"_s));
            BalanceGuard::Ledger* ledger = type == names::cash() ? &cash : type == names::treasury() ? &treasury : nullptr;
            // An operation without a day counts on no day, as the situation at a date leaves it out.
            const std::optional<QDate> day = db::storedDay(rows.value(dateColumn));
            if (!ledger || !day)
                continue;
            const text::Currency amount = db::toCurrency(rows.value(u"Montant"_s));
            ledger->moves[*day] += revenue ? amount : -amount;
        }
    }
}

// The one rule of an account's days: a write may not take a day from at or above zero to below
// it, nor lower a day already below zero. An account opened below zero (only an earlier
// version's year closing wrote one) thus keeps every day where it stood or above it.
std::optional<Overdraft> firstOverdraft(Account account, const BalanceGuard::Ledger& before,
                                        const BalanceGuard::Ledger& after)
{
    std::set<QDate> days;
    for (const auto* ledger : {&before, &after})
        for (const auto& [day, move] : ledger->moves)
            days.insert(day);
    text::Currency was = before.opening, is = after.opening;
    for (const QDate& day : days) {
        if (const auto found = before.moves.find(day); found != before.moves.end())
            was += found->second;
        if (const auto found = after.moves.find(day); found != after.moves.end())
            is += found->second;
        if (is < text::Currency() && is < was)
            return Overdraft{account, day, is};
    }
    return std::nullopt;
}

} // namespace

std::vector<db::SumFigure> bookFigures(db::Connection& connection)
{
    std::vector<db::SumFigure> out = yearEndFigures(yearEnd(connection));
    for (std::vector<db::SumFigure> more : {unclearedPaymentFigures(connection), realizedFigures(connection)})
        out.insert(out.end(), more.begin(), more.end());
    return out;
}

BalanceGuard::BalanceGuard(db::Connection& connection_) : connection(connection_)
{
    readLedgers(connection, cash, treasury);
    figures = bookFigures(connection);
}

std::optional<Overdraft> BalanceGuard::overdraft() const
{
    Ledger cashNow, treasuryNow;
    readLedgers(connection, cashNow, treasuryNow);
    const std::optional<Overdraft> c = firstOverdraft(Account::Cash, cash, cashNow);
    const std::optional<Overdraft> t = firstOverdraft(Account::Treasury, treasury, treasuryNow);
    if (c && t)
        return t->day < c->day ? t : c;
    return c ? c : t;
}

QString BalanceGuard::refusal() const
{
    if (const std::optional<Overdraft> o = overdraft())
        return overdraftRefusal(*o);
    return db::sumsRefusal(figures, bookFigures(connection));
}

} // namespace accounting
