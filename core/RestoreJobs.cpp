#include "core/RestoreJobs.h"

#include "core/data/DatabaseCheck.h"
#include "core/data/EmployeeNumbers.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Files.h"

#include <QDir>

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

// The copy of the chosen archive that ADOConnection3 reads: a hidden temporary file of the
// program folder (one that a cut-off run leaves is removed at the next start), held as a copy
// in progress so that no cleaning removes it under the connection. It goes when another archive
// is opened, and with the data module.
class ArchiveCopy : public QObject
{
public:
    explicit ArchiveCopy(coredata::TDataModule1& data)
        : QObject(&data), path(sys::partFileFor(QDir(data.programDir()).filePath(u"Ledgora_Archive.mdb"_s)))
    {
    }
    ~ArchiveCopy() override { release(); }

    void release()
    {
        hold.reset();
        coredata::removeDatabaseCopy(path);
    }

    const QString path;
    std::unique_ptr<sys::CopyFolderLock> hold;
};

ArchiveCopy& archiveCopyOf(coredata::TDataModule1& data)
{
    for (QObject* child : data.children())
        if (auto* copy = dynamic_cast<ArchiveCopy*>(child))
            return *copy;
    return *new ArchiveCopy(data);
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

ArchiveOpening openArchive(coredata::TDataModule1& data, const QString& path, QString* why)
{
    for (db::TableObject* t : {data.Raproch_Arch, data.Stock_Arch, data.Employ_Arch})
        t->Close();
    db::Connection& archive = *data.ADOConnection3;
    archive.close();
    const coredata::DatabaseKeys keys = data.settings().databaseKeys();
    ArchiveCopy& copy = archiveCopyOf(data);
    copy.release();
    copy.hold = std::make_unique<sys::CopyFolderLock>(data.programDir());
    const coredata::CheckedCopy checked = coredata::openCheckedCopy(path, copy.path, keys, archive);
    if (why)
        *why = checked.why;
    if (checked.result != coredata::CheckedCopy::Result::Ready)
        copy.hold.reset(); // the copy is gone already
    switch (checked.result) {
    case coredata::CheckedCopy::Result::Ready:
        return ArchiveOpening::Opened;
    case coredata::CheckedCopy::Result::NoKey:
        return ArchiveOpening::NoKey;
    case coredata::CheckedCopy::Result::Refused:
        return ArchiveOpening::Refused;
    case coredata::CheckedCopy::Result::NotDone:
        break;
    }
    return ArchiveOpening::NotDone;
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
            items.PostCopied();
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
            stock.PostCopied();
            ++copied;
        }
        return copied;
    });
}

void prepareEmployeeTicks(coredata::TDataModule1& data)
{
    db::TableObject& employees = *data.Employ_Arch;
    employees.Close();
    // On the archive's own copy (openArchive), checked first: the archive file never sees them.
    data.ADOConnection3->exec(u"UPDATE "_s + q(employees.TableName()) + u" SET "_s + q(u"check"_s) + u" = 0"_s);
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
        qint64 number = coredata::nextEmployeeNumber(*data.ADOconnection1);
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
            employees.PostCopied();
            ++copied;
        }
        return copied;
    });
}

} // namespace core
