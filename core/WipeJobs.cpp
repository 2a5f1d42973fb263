/*
 * Data wipe jobs behind the wiping window. transferRowsTakenAlong and transferRowsQuestionLine
 * tell the question how many transfer rows of the other cash side go along. wipe relinks voucher
 * lines when needed, deletes one group inside a transaction, commits, then reopens the tables it
 * emptied and returns the count of main rows. wipeSounds decides from that count whether the
 * delete sound plays.
 */
#include "core/WipeJobs.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace core {

namespace {

// Quotes table and column names, since names such as N°_BL carry non-ASCII characters.
QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

// Deletes the rows of `detail` that belong to a row of `master` (same value of `link`); rows
// that belong to no master row stay.
int deleteDetailRows(db::Connection& connection, const db::TableObject& detail,
                     const db::TableObject& master, const QString& link)
{
    // Example: detail ADOTable3, master ADOTable1, link N° gives DELETE FROM q(table 3) WHERE
    // q(N°) IN (SELECT q(N°) FROM q(table 1)). It must run before the master rows are deleted,
    // otherwise the subquery finds nothing and the detail rows stay.
    db::Statement st(connection, u"DELETE FROM "_s + q(detail.TableName()) + u" WHERE "_s + q(link)
                                     + u" IN (SELECT "_s + q(link) + u" FROM "_s + q(master.TableName())
                                     + u')');
    return st.exec();
}

// Close then Open on each table, so views bound to them read the emptied state.
void reopen(const std::vector<db::TableObject*>& tables)
{
    for (db::TableObject* t : tables) {
        t->Close();
        t->Open();
    }
}

// Windows of the stock area may have detached the voucher lines from their headers.
void relink(db::TableObject& lines, db::DataSource* header, const QString& link)
{
    // The filter is cleared first, so leftover filtering does not hide lines once they are linked
    // to their header again.
    lines.setFilter(QString());
    lines.setMasterSource(header);
    lines.setIndexFieldNames(link);
    lines.setMasterFields(link);
}

// The other operation table of a revenue or expense wipe: the wipe empties one side of every
// cash/treasury transfer, and takes the other side's rows along from there.
db::TableObject* otherSide(coredata::TDataModule1& data, WipeGroup group)
{
    switch (group) {
    case WipeGroup::Revenues:
        return data.Depense;
    case WipeGroup::Expenses:
        return data.Recette;
    default:
        return nullptr;
    }
}

// Transfer rows are those whose Chapit equals the schema's transfer chapter.
db::Conditions transferRows()
{
    return {{u"Chapit"_s, coredata::schema::transferChapter()}};
}

} // namespace

int transferRowsTakenAlong(coredata::TDataModule1& data, WipeGroup group)
{
    const db::TableObject* other = otherSide(data, group);
    // Groups other than revenues and expenses give 0, so their question stays one line.
    return other ? int(db::countRows(*data.ADOconnection1, other->TableName(), transferRows())) : 0;
}

QString transferRowsQuestionLine(WipeGroup group, int rows)
{
    // %1 names the other side and %2 the count; for example, revenues with 3 rows names expenses
    // and 3.
    return u"و معها من %1 %2 عملية هي الطرف الآخر لتحويلات بين الصندوق و حساب الخزينة : يحذف التحويل بطرفيه معا"_s
        .arg(group == WipeGroup::Revenues ? u"النفقات"_s : u"الإيرادات"_s)
        .arg(rows);
}

int wipe(coredata::TDataModule1& data, WipeGroup group)
{
    db::Connection& conn = *data.ADOconnection1;
    // Link column between employees and their two detail tables.
    const QString employeeNumber = u"N°"_s;
    int deleted = 0;
    std::vector<db::TableObject*> reopened;

    // Relinking happens before and outside the transaction.
    switch (group) {
    case WipeGroup::EntryVouchers:
        relink(*data.Bon_ligne, data.DataSource14, u"N°_BL"_s);
        break;
    case WipeGroup::ExitVouchers:
        relink(*data.Bon_sort_ligne, data.DataSource18, u"N°_BS"_s);
        break;
    default:
        break;
    }

    // All deletes of the group are committed together by tx.commit() below.
    db::Transaction tx(conn);
    switch (group) {
    case WipeGroup::Employees:
        // Both detail tables go before ADOTable1, so their subqueries still find the employee
        // numbers.
        deleteDetailRows(conn, *data.ADOTable3, *data.ADOTable1, employeeNumber);
        deleteDetailRows(conn, *data.ADOTable4, *data.ADOTable1, employeeNumber);
        // The returned count covers only the master rows, not the detail rows.
        deleted = db::deleteRows(conn, data.ADOTable1->TableName());
        reopened = {data.ADOTable1, data.ADOTable3, data.ADOTable4};
        break;
    case WipeGroup::Stock:
        deleted = db::deleteRows(conn, data.Stock->TableName());
        // The year-end stock goes too, but its count is not added.
        db::deleteRows(conn, data.Stock31_12->TableName());
        reopened = {data.Stock, data.Stock31_12};
        break;
    case WipeGroup::EntryVouchers:
        deleteDetailRows(conn, *data.Bon_ligne, *data.Bon_L, u"N°_BL"_s);
        deleted = db::deleteRows(conn, data.Bon_L->TableName());
        reopened = {data.Bon_L, data.Bon_ligne};
        break;
    case WipeGroup::ExitVouchers:
        deleteDetailRows(conn, *data.Bon_sort_ligne, *data.Bon_sort, u"N°_BS"_s);
        deleted = db::deleteRows(conn, data.Bon_sort->TableName());
        reopened = {data.Bon_sort, data.Bon_sort_ligne};
        break;
    case WipeGroup::Revenues:
    case WipeGroup::Expenses: {
        db::TableObject* side = group == WipeGroup::Revenues ? data.Recette : data.Depense;
        db::TableObject* other = otherSide(data, group);
        deleted = db::deleteRows(conn, side->TableName());
        // From the other side only transfer rows are deleted, so its ordinary operations stay.
        db::deleteRows(conn, other->TableName(), transferRows());
        reopened = {side, other};
        break;
    }
    case WipeGroup::PaymentOrders:
        deleted = db::deleteRows(conn, data.Mondat->TableName());
        reopened = {data.Mondat};
        break;
    case WipeGroup::SharedTable:
        deleted = db::deleteRows(conn, data.Table_com_an->TableName());
        // What the saved canteen days posted into the book goes with it.
        db::deleteRows(conn, QStringLiteral("table_com_jour"));
        reopened = {data.Table_com_an};
        break;
    case WipeGroup::MonthlySheet:
        deleted = db::deleteRows(conn, data.Efective->TableName());
        reopened = {data.Efective};
        break;
    case WipeGroup::Suppliers:
        deleted = db::deleteRows(conn, data.Fourn->TableName());
        reopened = {data.Fourn};
        break;
    }
    // Commit comes before reopening, so the reopened tables read the committed state.
    tx.commit();
    reopen(reopened);
    return deleted;
}

// Example: an employee wipe that deleted 0 rows returns false and stays silent; every group other
// than employees and vouchers returns true, even when it deleted nothing.
bool wipeSounds(WipeGroup group, int deleted)
{
    switch (group) {
    case WipeGroup::Employees:
    case WipeGroup::EntryVouchers:
    case WipeGroup::ExitVouchers:
        return deleted > 0;
    default:
        return true;
    }
}

} // namespace core
