/*
 * Adapts a db::TableObject to the report's DataSet cursor by forwarding each call to the table; an
 * inactive table reads as an empty set that is already at its end, with no rows and position -1.
 */
#include "platform/report/TableObjectDataSet.h"

#include "platform/db/TableObject.h"

namespace report {

void TableObjectDataSet::first()
{
    if (table.Active())
        table.First();
}

void TableObjectDataSet::next()
{
    if (table.Active())
        table.Next();
}

bool TableObjectDataSet::eof() const { return !table.Active() || table.Eof() || table.IsEmpty(); }

QVariant TableObjectDataSet::value(const QString& field) const
{
    // FieldByName throws db::Error (a text::Error) for a name the table does not have.
    return table.FieldByName(field)->value();
}

bool TableObjectDataSet::hasField(const QString& field) const { return table.FindField(field) != nullptr; }

int TableObjectDataSet::rowCount() const { return table.Active() ? table.RecordCount() : 0; }

int TableObjectDataSet::position() const { return eof() ? -1 : table.RecNo(); }

void TableObjectDataSet::setPosition(int row)
{
    if (!table.Active())
        return;
    // A row below 1 goes to the last record and then steps past it, so the cursor sits beyond the
    // data rather than on any row.
    if (row < 1) {
        table.Last();
        table.Next();
    } else {
        table.setRecNo(row);
    }
}

void TableObjectDataSet::beginReport()
{
    table.beginWalk();
}

void TableObjectDataSet::endReport()
{
    table.endWalk();
}

} // namespace report
