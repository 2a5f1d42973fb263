#include "accounting/Reconciliation.h"

#include "accounting/OperationNames.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <QHash>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace accounting {

bool isReceiptItem(double paymentAmount, double receiptAmount)
{
    return paymentAmount == 0 && receiptAmount != 0;
}

namespace {

struct Item
{
    QDateTime date;
    QString name;
    double payment = 0;
    double receipt = 0;
    QString receiptNumber;
    QString cheque;
    qint64 carried = 0; // N° of the carried item; 0 for an item of the year
    db::Value updateDate;
};

// The items of the last rebuild as the table holds them, with the update dates typed for them.
struct PreviousItems
{
    std::vector<Item> rows; // stored order, as the rebuild wrote them (and Check)
    std::vector<bool> ticked;
    QHash<qint64, db::Value> carried;
    QHash<QString, db::Value> payments;
    std::map<std::pair<QString, double>, db::Value> receipts;

    void read(db::Connection& conn, const QString& table)
    {
        db::TableReader stored(conn, table);
        while (stored.next()) {
            Item item;
            item.date = db::toDateTime(stored.value(u"Date"_s));
            item.name = db::toText(stored.value(u"Nom"_s));
            item.payment = db::toDouble(stored.value(u"Montant_D"_s));
            item.receipt = db::toDouble(stored.value(u"Montant_R"_s));
            item.receiptNumber = db::toText(stored.value(u"N°_Quit"_s));
            item.cheque = db::toText(stored.value(u"N°_Cheq"_s));
            item.carried = db::toInteger(stored.value(u"N°"_s));
            item.updateDate = stored.value(u"Date_N"_s);
            ticked.push_back(db::toBoolean(stored.value(u"Check"_s)));
            rows.push_back(item);
            const db::Value& date = item.updateDate;
            if (db::isNull(date) || text::isZeroDate(db::toDateTime(date)))
                continue; // nothing typed
            if (item.carried != 0)
                carried.insert(item.carried, date);
            else if (isReceiptItem(item.payment, item.receipt))
                receipts[{item.receiptNumber, item.receipt}] = date;
            else
                payments.insert(item.cheque, date);
        }
    }

    db::Value dateOf(const Item& item) const
    {
        if (item.carried != 0)
            return carried.value(item.carried);
        if (isReceiptItem(item.payment, item.receipt)) {
            const auto it = receipts.find({item.receiptNumber, item.receipt});
            return it == receipts.end() ? db::Value() : it->second;
        }
        return payments.value(item.cheque);
    }

    // The table already holds exactly these items, none ticked.
    bool same(const std::vector<Item>& items) const
    {
        if (items.size() != rows.size())
            return false;
        const auto dateValue = [](const db::Value& v) {
            return db::isNull(v) ? text::zeroDateTime() : db::toDateTime(v);
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            const Item& b = rows[i];
            if (ticked[i] || a.date != b.date || a.name != b.name || a.payment != b.payment ||
                a.receipt != b.receipt || a.receiptNumber != b.receiptNumber || a.cheque != b.cheque ||
                a.carried != b.carried || dateValue(a.updateDate) != dateValue(b.updateDate))
                return false;
        }
        return true;
    }
};

// A text longer than its column of the work table (only a value written outside the program
// can be) is cut to the column's size: the line shows and prints what fits, and the operation
// keeps its whole text.
void fitTexts(db::TableObject& work, Item& item)
{
    const auto fit = [&](const QString& field, QString& text) {
        const int size = work.FieldByName(field)->Size();
        if (size > 0 && text.size() > size)
            text.truncate(size);
    };
    fit(u"Nom"_s, item.name);
    fit(u"N°_Quit"_s, item.receiptNumber);
    fit(u"N°_Cheq"_s, item.cheque);
}

// Writes the items through the work table's own object, so that its declared fields hold for
// every value written.
void insertItems(db::TableObject& work, const std::vector<Item>& items)
{
    const QDateTime zeroDate = text::zeroDateTime();
    for (const Item& item : items) {
        work.Append();
        work.FieldByName(u"Date"_s)->setAsDateTime(item.date);
        work.FieldByName(u"Nom"_s)->setAsString(item.name);
        work.FieldByName(u"Montant_D"_s)->setAsFloat(item.payment);
        work.FieldByName(u"Montant_R"_s)->setAsFloat(item.receipt);
        work.FieldByName(u"Check"_s)->setAsBoolean(false);
        work.FieldByName(u"N°_Quit"_s)->setAsString(item.receiptNumber);
        work.FieldByName(u"N°_Cheq"_s)->setAsString(item.cheque);
        work.FieldByName(u"N°"_s)->setAsInteger(item.carried);
        work.FieldByName(u"Date_N"_s)->setAsDateTime(
            db::isNull(item.updateDate) ? zeroDate : db::toDateTime(item.updateDate));
        work.Post();
    }
}

} // namespace

double rebuildReconciliationTable(coredata::TDataModule1& dm, bool reopenOperations)
{
    db::Connection& conn = *dm.ADOconnection1;
    if (reopenOperations)
        for (db::TableObject* t : {dm.Depense, dm.Recette}) {
            t->Close();
            t->Open();
        }
    db::TableObject& work = *dm.Depense_T;
    PreviousItems previous;
    previous.read(conn, work.TableName());

    std::vector<Item> items;
    QHash<QString, size_t> byCheque; // first listed line of each cheque number
    double carried = 0, payments = 0, receipts = 0;

    db::TableReader carriedItems(conn, dm.Etat_Rap->TableName());
    while (carriedItems.next()) {
        if (db::toBoolean(carriedItems.value(u"Check"_s)))
            continue;
        Item item;
        item.cheque = db::toText(carriedItems.value(u"N°_Cheq"_s));
        item.carried = db::toInteger(carriedItems.value(u"N°"_s));
        item.payment = db::toDouble(carriedItems.value(u"Montant_D"_s));
        item.receipt = db::toDouble(carriedItems.value(u"Montant_R"_s));
        item.name = db::toText(carriedItems.value(u"Nom"_s));
        item.receiptNumber = db::toText(carriedItems.value(u"N°_Quit"_s));
        item.date = db::toDateTime(carriedItems.value(u"Date"_s));
        carried = carried + item.payment - item.receipt;
        if (!byCheque.contains(item.cheque))
            byCheque.insert(item.cheque, items.size());
        items.push_back(std::move(item));
    }

    {
        db::ViewReader rows(*dm.Depense);
        const int type = rows.fieldIndex(u"Type_Op"_s), cleared = rows.fieldIndex(u"Notif"_s);
        const int amount = rows.fieldIndex(u"Montant"_s), cheque = rows.fieldIndex(u"N°_Cheq"_s);
        const int name = rows.fieldIndex(u"Nom"_s), date = rows.fieldIndex(u"Date_Cheq"_s);
        while (rows.next()) {
            if (db::toText(rows.value(type)) != names::treasury() || db::toBoolean(rows.value(cleared)))
                continue;
            const double m = db::toDouble(rows.value(amount));
            const QString number = db::toText(rows.value(cheque));
            const auto found = byCheque.constFind(number);
            if (found != byCheque.constEnd()) {
                items[*found].payment += m;
            } else {
                Item item;
                item.cheque = number;
                item.payment = m;
                item.name = db::toText(rows.value(name));
                item.date = db::toDateTime(rows.value(date));
                byCheque.insert(number, items.size());
                items.push_back(std::move(item));
            }
            payments += m;
        }
    }
    {
        db::ViewReader rows(*dm.Recette);
        const int type = rows.fieldIndex(u"Type_Op"_s), cleared = rows.fieldIndex(u"Notif"_s);
        const int amount = rows.fieldIndex(u"Montant"_s), receipt = rows.fieldIndex(u"N°_Quit"_s);
        const int name = rows.fieldIndex(u"Nom"_s), date = rows.fieldIndex(u"Date_Quit"_s);
        while (rows.next()) {
            if (db::toText(rows.value(type)) != names::treasury() || db::toBoolean(rows.value(cleared)))
                continue;
            Item item;
            item.receiptNumber = db::toText(rows.value(receipt));
            item.receipt = db::toDouble(rows.value(amount));
            item.name = db::toText(rows.value(name));
            item.date = db::toDateTime(rows.value(date));
            receipts += item.receipt;
            items.push_back(std::move(item));
        }
    }
    for (Item& item : items) {
        fitTexts(work, item);
        item.updateDate = previous.dateOf(item);
    }
    const double u = payments - receipts + carried;
    if (previous.same(items) && work.Active()) {
        // Nothing to write: the table already lists exactly these items.
        if (work.IndexFieldNames() != u"Date"_s)
            work.setIndexFieldNames(u"Date"_s);
        return u;
    }

    work.DisableControls();
    try {
        {
            db::Transaction tx(conn);
            db::deleteRows(conn, work.TableName());
            work.Close();
            work.Open();
            insertItems(work, items);
            tx.commit();
        }
        work.setIndexFieldNames(u"Date"_s);
        work.First();
    } catch (...) {
        work.EnableControls();
        throw;
    }
    work.EnableControls();
    return u;
}

namespace {

// Sets a Boolean column on every shown row that matches, each row posted at once.
void setFlags(db::TableObject& table, const QString& flag, bool value,
              const std::function<bool(db::TableObject&)>& matches)
{
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            if (!matches(table))
                continue;
            table.Edit();
            table.FieldByName(flag)->setAsBoolean(value);
            table.Post();
        }
    } catch (...) {
        if (table.State() == db::TableObject::DataSetState::Edit)
            table.Cancel();
        throw;
    }
}

} // namespace

QString toggleReconciledItem(coredata::TDataModule1& dm, const QString& u)
{
    db::TableObject& work = *dm.Depense_T;
    // The tick and every row it moves are one transaction: a failure or a cut anywhere leaves
    // the item and the operations as they were (the objects that posted are read back).
    db::Transaction tx(*dm.ADOconnection1);
    work.Edit();
    db::Field* check = work.FieldByName(u"Check"_s);
    check->setAsBoolean(!check->AsBoolean());
    work.Post();
    if (u.isEmpty()) {
        tx.commit();
        return QString();
    }
    const bool cleared = check->AsBoolean();
    const double payment = work.FieldByName(u"Montant_D"_s)->AsFloat();
    const double receipt = work.FieldByName(u"Montant_R"_s)->AsFloat();
    const QString cheque = work.FieldByName(u"N°_Cheq"_s)->AsString();
    const QString receiptNumber = work.FieldByName(u"N°_Quit"_s)->AsString();
    const qint64 number = work.FieldByName(u"N°"_s)->AsLargeInt();
    const double before = text::strToFloat(u);
    const double after = cleared ? (before - payment) + receipt : (before + payment) - receipt;

    const auto treasury = [](db::TableObject& t) {
        return t.FieldByName(u"Type_Op"_s)->AsString() == names::treasury();
    };
    if (isReceiptItem(payment, receipt)) {
        setFlags(*dm.Recette, u"Notif"_s, cleared, [&](db::TableObject& t) {
            return treasury(t) && t.FieldByName(u"N°_Quit"_s)->AsString() == receiptNumber &&
                   t.FieldByName(u"Montant"_s)->AsFloat() == receipt;
        });
    } else {
        setFlags(*dm.Depense, u"Notif"_s, cleared, [&](db::TableObject& t) {
            return treasury(t) && t.FieldByName(u"N°_Cheq"_s)->AsString() == cheque;
        });
    }
    db::TableObject& carried = *dm.Etat_Rap;
    if (!carried.Active())
        carried.Open();
    setFlags(carried, u"Check"_s, cleared, [&](db::TableObject& t) {
        return t.FieldByName(u"N°"_s)->AsLargeInt() == number &&
               t.FieldByName(u"Montant_D"_s)->AsFloat() + t.FieldByName(u"Montant_R"_s)->AsFloat() ==
                   payment + receipt;
    });
    tx.commit();
    return text::formatFloat(u"#0.00"_s, after);
}

QString reformatBalance(const QString& value)
{
    return text::formatFloat(u"#0.00"_s, text::strToFloat(value));
}

QString treasuryAccountBalance(const QString& b, const QString& u)
{
    return text::floatToStr(text::strToFloat(b) + text::strToFloat(u));
}

QString reconciliationDifference(const QString& t, const QString& b)
{
    const double book = text::strToFloat(b);
    return text::formatFloat(u"#0.00"_s, t.isEmpty() ? -book : text::strToFloat(t) - book);
}

} // namespace accounting
