/*
 * Stops a step from leaving a credit below zero, unless that credit was already below zero at the
 * start and is no lower now. The constructor stores every credit of four tables under a table,
 * column and row key. refusal re-reads them all and names the first one that fails. refusalWith
 * applies the same test to values the caller supplies, without reading the file.
 */
#include "budget/CreditFloor.h"

#include "core/data/Schema.h"
#include "platform/db/Readers.h"
#include "platform/text/Numbers.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace budget {

namespace {

// The credits of each table, and the column that names its rows.
struct CreditColumns
{
    QString table;
    QString name;
    QStringList credits;
};

const std::vector<CreditColumns>& creditColumns()
{
    static const std::vector<CreditColumns> columns{
        {u"Article"_s, u"Nom_art"_s, {u"Total"_s, u"Total_G"_s, u"Budjet_Rest"_s}},
        {u"Restoration"_s, u"Nom_art"_s, {u"Total"_s, u"Budjet_Rest"_s}},
        {u"article_recette"_s, u"Nom_art"_s, {u"Total"_s}},
        {u"Group_Art"_s, u"Nom_Art"_s, {u"Total"_s}},
    };
    return columns;
}

QString keyOf(const QString& table, const QString& column, qint64 row)
{
    return table + u'\x1f' + column + u'\x1f' + QString::number(row);
}

// Every credit as stored, with its table, column, row key and the row's name.
void eachCredit(db::Connection& c,
                const std::function<bool(const CreditColumns&, const QString&, qint64, const QString&, Currency)>& f)
{
    // Returning false from f ends all three loops at once; refusal uses this to stop at the first
    // credit it refuses.
    for (const CreditColumns& t : creditColumns())
        for (db::TableReader r(c, t.table); r.next();)
            for (const QString& column : t.credits)
                if (!f(t, column, r.key(), db::toText(r.value(t.name)), db::toCurrency(r.value(column))))
                    return;
}

} // namespace

CreditFloor::CreditFloor(db::Connection& connection) : conn(connection)
{
    eachCredit(conn, [this](const CreditColumns& t, const QString& column, qint64 row, const QString&, Currency v) {
        start.insert(keyOf(t.table, column, row), v);
        return true;
    });
}

QString CreditFloor::refusal() const
{
    QString out;
    eachCredit(conn, [&](const CreditColumns& t, const QString& column, qint64 row, const QString& name, Currency v) {
        // A credit passes when it is at least zero or not below its start value. With a start of
        // -50, -40 passes and -60 is refused. A row missing from the snapshot compares against 0,
        // so any negative credit on it is refused.
        if (v >= Currency() || v >= start.value(keyOf(t.table, column, row), Currency()))
            return true;
        out = creditBelowZeroMessage(coredata::schema::field(t.table, column).domain.label, name, v);
        return false;
    });
    return out;
}

QString CreditFloor::refusalWith(const QString& table, qint64 key, const QString& row,
                                 const std::vector<std::pair<QString, Currency>>& credits) const
{
    for (const auto& [column, v] : credits)
        if (v < Currency() && v < start.value(keyOf(table, column, key), Currency()))
            return creditBelowZeroMessage(coredata::schema::field(table, column).domain.label, row, v);
    return {};
}

QString creditBelowZeroMessage(const QString& credit, const QString& row, Currency value)
{
    // The row name is trimmed, and the value is formatted with the #,##0.00 pattern.
    return u"لا يمكن أن ينزل «%1» لـ «%2» تحت الصفر : %3"_s.arg(credit, row.trimmed(),
                                                             text::formatCurrency(u"#,##0.00"_s, value));
}

} // namespace budget
