#include "accounting/Corrections.h"

#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace accounting {

QString numberColumn(OperationSide side)
{
    return side == OperationSide::Revenue ? u"N°_Quit"_s : u"N°_Cheq"_s;
}

QString dateColumn(OperationSide side)
{
    return side == OperationSide::Revenue ? u"Date_Quit"_s : u"Date_Cheq"_s;
}

Correction currentOperation(db::TableObject& table, OperationSide side)
{
    Correction c;
    if (!table.Active() || table.viewCount() == 0)
        return c;
    c.amount = text::formatFloat(u"#0.00"_s, table.FieldByName(u"Montant"_s)->AsFloat());
    c.number = table.FieldByName(numberColumn(side))->AsString();
    c.date = table.FieldByName(dateColumn(side))->AsDateTime().date();
    c.type = table.FieldByName(u"Type_Op"_s)->AsString();
    c.name = table.FieldByName(u"Nom"_s)->AsString();
    c.chapter = table.FieldByName(u"Chapit"_s)->AsString();
    c.cleared = table.FieldByName(u"Notif"_s)->AsBoolean();
    return c;
}

bool isComplete(const Correction& c)
{
    return !c.amount.isEmpty() && !c.type.isEmpty() && !c.chapter.isEmpty();
}

void writeCorrection(db::TableObject& table, OperationSide side, const Correction& c)
{
    const double amount = text::strToFloat(c.amount);
    table.Edit();
    try {
        table.FieldByName(u"Montant"_s)->setAsFloat(amount);
        table.FieldByName(numberColumn(side))->setAsString(c.number);
        table.FieldByName(dateColumn(side))->setAsDateTime(QDateTime(c.date, QTime(0, 0)));
        table.FieldByName(u"Type_Op"_s)->setAsString(c.type);
        table.FieldByName(u"Nom"_s)->setAsString(c.name);
        table.FieldByName(u"Chapit"_s)->setAsString(c.chapter);
        table.FieldByName(u"Notif"_s)->setAsBoolean(c.cleared);
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

void removeFilter(db::TableObject& table)
{
    table.setFiltered(false);
    table.setFilter(QString());
}

void filterByNumber(db::TableObject& table, OperationSide side, const QString& typed)
{
    removeFilter(table);
    if (typed.isEmpty())
        return;
    table.setFilter(db::FilterBuilder().where(numberColumn(side), u"="_s, typed).text());
    table.setFiltered(true);
}

void filterByDay(db::TableObject& table, OperationSide side, const QString& op, const QDate& day)
{
    removeFilter(table);
    table.setFilter(db::FilterBuilder().where(dateColumn(side), op, day).text());
    table.setFiltered(true);
}

QString SortMemory::click(const QString& field)
{
    if (field != lastField) {
        lastField = field;
        ascending = true;
    } else {
        ascending = !ascending;
    }
    return ascending ? field : field + u" DESC"_s;
}

} // namespace accounting
