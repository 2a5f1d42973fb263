#include "core/RestoreJobs.h"

#include "core/data/Unitdatamodulel.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace core {

namespace {

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

bool opensAsArchive(coredata::TDataModule1& data, const QString& path, const QString& key)
{
    // An empty key would open a plain, unprotected file: never a database of this program.
    if (key.isEmpty())
        return false;
    db::Connection& archive = *data.ADOConnection3;
    try {
        archive.open(path, key, db::Connection::Mode::ReadOnly);
        for (const db::TableObject* t : {data.Raproch_Arch, data.Stock_Arch, data.Employ_Arch})
            if (!archive.tableExists(t->TableName()))
                throw text::Error(t->TableName());
        return true;
    } catch (const text::Error&) {
        archive.close();
        return false;
    }
}

// Copies the named columns of the archive row into the current row of `target`, each value
// converted from the archive column's own type to the field's type.
void copyColumns(const db::TableReader& from, db::TableObject& target, const QStringList& columns)
{
    for (const QString& c : columns)
        target.FieldByName(c)->setValue(from.value(c));
}

void reopen(db::TableObject& table)
{
    table.Close();
    table.Open();
}

// Runs one restore step in a transaction of the main connection. On a failure the row being
// appended is dropped, so the table object never keeps a half-copied row, and the transaction
// rolls back (reopening what was posted).
template <class F>
int inTransaction(coredata::TDataModule1& data, db::TableObject& target, F step)
{
    db::Transaction tx(*data.ADOconnection1);
    try {
        const int copied = step();
        tx.commit();
        return copied;
    } catch (...) {
        if (target.State() == db::TableObject::DataSetState::Insert)
            target.Cancel();
        throw;
    }
}

} // namespace

bool openArchive(coredata::TDataModule1& data, const QString& path)
{
    for (db::TableObject* t : {data.Raproch_Arch, data.Stock_Arch, data.Employ_Arch})
        t->Close();
    data.ADOConnection3->close();
    const coredata::DatabaseKeys keys = data.settings().databaseKeys();
    // Copies made before the one-time key change carry the former key.
    return opensAsArchive(data, path, keys.former) || opensAsArchive(data, path, keys.current);
}

int restoreReconciliation(coredata::TDataModule1& data)
{
    db::TableObject& items = *data.Etat_Rap;
    const QStringList columns{u"Date"_s, u"N°_Quit"_s, u"N°_Cheq"_s, u"Nom"_s, u"Montant_D"_s, u"Montant_R"_s, u"N°"_s};
    // An item is its copied columns, as the state stores them (whether it is ticked aside).
    using Item = std::vector<db::Value>;
    const auto before = [](const Item& a, const Item& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const db::Value& x, const db::Value& y) {
            return db::compareValues(x, y) < 0;
        });
    };
    return inTransaction(data, items, [&] {
        reopen(items);
        // The items already in the state, each as many times as it stands there: the same
        // archive restored again adds none of them, an item the archive holds twice is there twice.
        std::map<Item, int, decltype(before)> held(before);
        {
            db::TableReader state(*data.ADOconnection1, items.TableName());
            while (state.next()) {
                Item item;
                for (const QString& c : columns)
                    item.push_back(state.value(c));
                ++held[item];
            }
        }
        db::TableReader archive(*data.ADOConnection3, data.Raproch_Arch->TableName());
        int copied = 0;
        while (archive.next()) {
            items.Append();
            items.FieldByName(u"Check"_s)->setAsBoolean(false);
            copyColumns(archive, items, columns);
            Item item;
            for (const QString& c : columns)
                item.push_back(items.FieldByName(c)->value());
            if (int& there = held[item]; there > 0) {
                --there;
                items.Cancel();
                continue;
            }
            items.Post();
            ++copied;
        }
        return copied;
    });
}

int restoreYearEndStock(coredata::TDataModule1& data)
{
    db::TableObject& stock = *data.Stock31_12;
    return inTransaction(data, stock, [&] {
        reopen(stock);
        stock.DeleteAll();
        db::TableReader archive(*data.ADOConnection3, data.Stock_Arch->TableName());
        int copied = 0;
        while (archive.next()) {
            stock.Append();
            copyColumns(archive, stock,
                        {u"N°"_s, u"Ref"_s, u"Désignation"_s, u"Categ"_s, u"Quantite"_s, u"Prix"_s});
            stock.Post();
            ++copied;
        }
        return copied;
    });
}

void prepareEmployeeTicks(coredata::TDataModule1& data)
{
    db::Connection& archive = *data.ADOConnection3;
    db::TableObject& employees = *data.Employ_Arch;
    employees.Close();
    const QString name = q(employees.TableName());
    // A read-only connection still writes its temporary tables.
    archive.exec(u"DROP TABLE IF EXISTS temp."_s + name);
    QStringList columns, declarations;
    bool rowidColumn = false;
    for (const db::ColumnInfo& c : archive.columns(employees.TableName())) {
        const bool rowid = c.primaryKey && c.declaredType.compare(u"INTEGER"_s, Qt::CaseInsensitive) == 0;
        rowidColumn = rowidColumn || rowid;
        columns << q(c.name);
        declarations << q(c.name) + u' ' + (rowid ? u"INTEGER PRIMARY KEY"_s : c.declaredType);
    }
    // The copy keeps the archive's column types and row keys.
    const QString list = (rowidColumn ? QString() : u"rowid, "_s) + columns.join(u", "_s);
    db::Transaction tx(archive);
    archive.exec(u"CREATE TEMP TABLE "_s + name + u" ("_s + declarations.join(u", "_s) + u')');
    archive.exec(u"INSERT INTO temp."_s + name + u" ("_s + list + u") SELECT "_s + list + u" FROM main."_s + name);
    archive.exec(u"UPDATE temp."_s + name + u" SET "_s + q(u"check"_s) + u" = 0"_s);
    tx.commit();
    employees.Open();
}

std::set<qint64> tickedEmployees(coredata::TDataModule1& data)
{
    db::TableObject& employees = *data.Employ_Arch;
    std::set<qint64> keys;
    if (!employees.Active())
        return keys;
    const int check = employees.FieldByName(u"check"_s)->Index();
    for (int row = 0; row < employees.viewCount(); ++row)
        if (db::toBoolean(employees.valueAt(row, check)))
            keys.insert(employees.keyAt(row));
    return keys;
}

int restoreEmployees(coredata::TDataModule1& data, const std::set<qint64>& tickedKeys)
{
    if (tickedKeys.empty())
        return 0;
    db::TableObject& employees = *data.ADOTable1;
    return inTransaction(data, employees, [&] {
        if (!employees.Active())
            employees.Open();
        qint64 number = db::maxPlusOne(*data.ADOconnection1, employees.TableName(), u"N°"_s);
        db::TableReader archive(*data.ADOConnection3, data.Employ_Arch->TableName(),
                                [&tickedKeys](const db::TableReader& row) { return tickedKeys.count(row.key()) != 0; });
        int copied = 0;
        while (archive.next()) {
            employees.Append();
            employees.FieldByName(u"N°"_s)->setAsInteger(number++);
            copyColumns(archive, employees,
                        {u"Nom"_s, u"Prénom"_s, u"Date_N"_s, u"Date_rec"_s, u"Lieu_N"_s, u"Adresse"_s, u"S_famil"_s,
                         u"Group"_s, u"Cycle"_s, u"Fonction"_s, u"Categ"_s, u"Echel"_s, u"N°_ss"_s, u"N°_ccp"_s,
                         u"Mutiel"_s, u"Adject"_s, u"Prime_log"_s});
            employees.FieldByName(u"Nbr_Enf"_s)->setAsInteger(0);
            copyColumns(archive, employees, {u"Nbr+10"_s});
            employees.FieldByName(u"Nbr_Scol"_s)->setAsInteger(0);
            copyColumns(archive, employees, {u"S_M"_s, u"Code"_s, u"Prime_ds"_s});
            employees.Post();
            ++copied;
        }
        return copied;
    });
}

} // namespace core
