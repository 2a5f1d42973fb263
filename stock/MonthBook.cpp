#include "stock/MonthBook.h"

#include "stock/CanteenRows.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

const QString kMonthBook = u"table_com1"_s;

QString day(int d)
{
    return QString::number(d);
}

} // namespace

int tickedDays(const std::array<bool, 31>& days)
{
    int n = 0;
    for (bool ticked : days)
        n += ticked ? 1 : 0;
    return n;
}

MonthBookCharge chargeOf(text::Currency montant, bool flatRate, const std::array<bool, 31>& days,
                         text::Currency vers)
{
    const qint64 times = flatRate ? 30 : tickedDays(days);
    MonthBookCharge c;
    c.montantG = text::Currency::fromRaw(montant.raw() * times);
    c.reste = c.montantG - vers;
    return c;
}

void recomputeMonthBook(db::Connection& connection)
{
    db::Transaction tx(connection);
    std::vector<std::pair<qint64, MonthBookCharge>> charges;
    db::TableReader r(connection, kMonthBook);
    while (r.next()) {
        std::array<bool, 31> days{};
        for (int d = 1; d <= 31; ++d)
            days[size_t(d - 1)] = db::toBoolean(r.value(day(d)));
        charges.emplace_back(r.key(), chargeOf(db::toCurrency(r.value(u"Montant"_s)),
                                               db::toBoolean(r.value(u"Check"_s)), days,
                                               db::toCurrency(r.value(u"Vers"_s))));
    }
    for (const auto& [key, c] : charges)
        updateRow(
            connection, kMonthBook, key,
            {{u"Montant_G"_s, db::currencyValue(c.montantG)}, {u"Reste"_s, db::currencyValue(c.reste)}});
    tx.commit();
}

void monthBookBeforePost(db::TableObject& table)
{
    const text::Currency owed = table.FieldByName(u"Montant_G"_s)->AsCurrency();
    const text::Currency paid = table.FieldByName(u"Vers"_s)->AsCurrency();
    table.FieldByName(u"Reste"_s)->setAsCurrency(owed - paid);
}

QString monthFilter(const QDate& picked)
{
    return db::FilterBuilder()
        .where(u"Date"_s, u"<"_s, text::firstDayOfNextMonth(picked))
        .where(u"Date"_s, u">"_s, text::lastDayOfPreviousMonth(picked))
        .text();
}

QString nameSearchFilter(const QString& typed)
{
    return db::FilterBuilder().like(u"Nom_Prénom"_s, typed, db::FilterBuilder::Prefix).text();
}

MonthBookDeletion deletionOf(bool flatRate, const QDate& rowDate, const QDate& picked, bool employeeFound)
{
    if (!flatRate || !employeeFound)
        return MonthBookDeletion::RowOnly;
    if (rowDate.year() == picked.year() && rowDate.month() == picked.month())
        return MonthBookDeletion::RowOnly;
    return MonthBookDeletion::EndSubscriptionAndRow;
}

void deleteMonthBookRow(db::Connection& connection, qint64 rowKey, qint64 num, MonthBookDeletion what)
{
    db::Transaction tx(connection);
    if (what == MonthBookDeletion::EndSubscriptionAndRow) {
        db::TableReader staff(connection, u"Employé"_s, [num](const db::TableReader& r) {
            return db::toInteger(r.value(u"N°"_s)) == num;
        });
        while (staff.next())
            updateRow(connection, u"Employé"_s, staff.key(),
                      {{u"forfitaire_ext"_s, false}, {u"forfitaire_int"_s, false}, {u"check1"_s, false}});
    }
    deleteRow(connection, kMonthBook, rowKey);
    tx.commit();
}

} // namespace stock::canteen
