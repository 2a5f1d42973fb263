#include "accounting/Reconciliation.h"

#include "accounting/OperationNames.h"
#include "accounting/OperationRules.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QHash>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace accounting {

bool isReceiptItem(text::Currency paymentAmount, text::Currency receiptAmount)
{
    return paymentAmount == text::Currency() && receiptAmount != text::Currency();
}

namespace {

// A stored amount in dinars and centimes (to the ten-thousandth), a double column's included.
text::Currency money(const db::Value& v)
{
    return db::isCurrency(v) ? db::toCurrency(v) : text::Currency::fromDouble(db::toDouble(v));
}

struct Item
{
    QDateTime date;
    QString name;
    text::Currency payment;
    text::Currency receipt;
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
    std::map<std::pair<QString, text::Currency>, db::Value> receipts;

    void read(db::Connection& conn, const QString& table)
    {
        db::TableReader stored(conn, table);
        while (stored.next()) {
            Item item;
            item.date = db::toDateTime(stored.value(u"Date"_s));
            item.name = db::toText(stored.value(u"Nom"_s));
            item.payment = money(stored.value(u"Montant_D"_s));
            item.receipt = money(stored.value(u"Montant_R"_s));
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
        work.FieldByName(u"Montant_D"_s)->setAsCurrency(item.payment);
        work.FieldByName(u"Montant_R"_s)->setAsCurrency(item.receipt);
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

text::Currency rebuildReconciliationTable(coredata::TDataModule1& dm, bool reopenOperations)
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
    text::Currency carried, payments, receipts;

    db::TableReader carriedItems(conn, dm.Etat_Rap->TableName());
    while (carriedItems.next()) {
        if (db::toBoolean(carriedItems.value(u"Check"_s)))
            continue;
        Item item;
        item.cheque = db::toText(carriedItems.value(u"N°_Cheq"_s));
        item.carried = db::toInteger(carriedItems.value(u"N°"_s));
        item.payment = money(carriedItems.value(u"Montant_D"_s));
        item.receipt = money(carriedItems.value(u"Montant_R"_s));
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
            const text::Currency m = money(rows.value(amount));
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
            item.receipt = money(rows.value(amount));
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
    const text::Currency u = payments - receipts + carried;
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

std::vector<db::SumFigure> unclearedPaymentFigures(db::Connection& conn)
{
    QHash<QString, text::Currency> lines;
    QStringList order;
    for (db::TableReader carried(conn, u"Etat_Rap_31_12"_s); carried.next();) {
        if (db::toBoolean(carried.value(u"Check"_s)))
            continue;
        const QString cheque = db::toText(carried.value(u"N°_Cheq"_s));
        if (lines.contains(cheque))
            continue; // a later carried item of that number is a line of its own, as listed
        lines.insert(cheque, money(carried.value(u"Montant_D"_s)));
        order << cheque;
    }
    for (db::TableReader rows(conn, u"Dépense"_s); rows.next();) {
        if (db::toText(rows.value(u"Type_Op"_s)) != names::treasury() || db::toBoolean(rows.value(u"Notif"_s)))
            continue;
        const QString cheque = db::toText(rows.value(u"N°_Cheq"_s));
        if (!lines.contains(cheque))
            order << cheque;
        lines[cheque] += money(rows.value(u"Montant"_s));
    }
    const db::FieldDef& column = coredata::schema::field(u"Depense_T"_s, u"Montant_D"_s);
    std::vector<db::SumFigure> out;
    for (const QString& cheque : order)
        out.push_back({&column, cheque,
                       cheque.isEmpty() ? u" للنفقات بلا رقم صك في حالة المقاربة"_s
                                        : u" للصك "_s + cheque + u" في حالة المقاربة"_s,
                       lines.value(cheque)});
    return out;
}

namespace {

// Sets a Boolean column on every row of the table that matches, whatever any table object
// shows; the caller's transaction holds the writes. Returns whether any row changed.
bool setFlags(db::Connection& connection, const QString& table, const QString& flag, bool value,
              const std::function<bool(const db::TableReader&)>& matches)
{
    std::vector<qint64> keys;
    db::TableReader rows(connection, table, matches);
    while (rows.next())
        keys.push_back(rows.key());
    db::Statement st(connection, u"UPDATE "_s + db::quoteIdentifier(table) + u" SET "_s + db::quoteIdentifier(flag) +
                                     u" = ? WHERE rowid = ?"_s);
    for (const qint64 key : keys) {
        st.reset();
        st.bind(1, db::Value(value));
        st.bind(2, db::Value(key));
        st.step();
    }
    return !keys.empty();
}

bool onOrBefore(const db::TableReader& row, const QString& column, const QDate& upTo)
{
    return db::toDateTime(row.value(column)).date() <= upTo;
}

} // namespace

std::optional<text::Currency> toggleReconciledItem(coredata::TDataModule1& dm, std::optional<text::Currency> u,
                                                   const QDate& upTo)
{
    db::TableObject& work = *dm.Depense_T;
    db::Connection& conn = *dm.ADOconnection1;
    // The tick and every row it moves are one transaction: a failure or a cut anywhere leaves
    // the item and the operations as they were (the objects that posted are read back).
    db::Transaction tx(conn);
    const BalanceGuard guard(conn);
    work.Edit();
    db::Field* check = work.FieldByName(u"Check"_s);
    check->setAsBoolean(!check->AsBoolean());
    work.Post();
    if (!u) {
        tx.commit();
        return std::nullopt;
    }
    const bool cleared = check->AsBoolean();
    const text::Currency payment = money(work.FieldByName(u"Montant_D"_s)->value());
    const text::Currency receipt = money(work.FieldByName(u"Montant_R"_s)->value());
    const QString cheque = work.FieldByName(u"N°_Cheq"_s)->AsString();
    const QString receiptNumber = work.FieldByName(u"N°_Quit"_s)->AsString();
    const qint64 number = work.FieldByName(u"N°"_s)->AsLargeInt();
    const text::Currency after = cleared ? (*u - payment) + receipt : (*u + payment) - receipt;

    const auto treasury = [](const db::TableReader& r) {
        return db::toText(r.value(u"Type_Op"_s)) == names::treasury();
    };
    bool operations = false;
    if (isReceiptItem(payment, receipt)) {
        operations = setFlags(conn, dm.Recette->TableName(), u"Notif"_s, cleared, [&](const db::TableReader& r) {
            return treasury(r) && onOrBefore(r, u"Date_Quit"_s, upTo) &&
                   db::toText(r.value(u"N°_Quit"_s)) == receiptNumber && money(r.value(u"Montant"_s)) == receipt;
        });
    } else {
        operations = setFlags(conn, dm.Depense->TableName(), u"Notif"_s, cleared, [&](const db::TableReader& r) {
            return treasury(r) && onOrBefore(r, u"Date_Cheq"_s, upTo) &&
                   db::toText(r.value(u"N°_Cheq"_s)) == cheque;
        });
    }
    const bool carried = setFlags(conn, dm.Etat_Rap->TableName(), u"Check"_s, cleared, [&](const db::TableReader& r) {
        return db::toInteger(r.value(u"N°"_s)) == number &&
               money(r.value(u"Montant_D"_s)) + money(r.value(u"Montant_R"_s)) == payment + receipt;
    });
    // An untick puts payments back among the uncleared ones: the line they make, or the item
    // the closing would carry, may not leave its column's domain.
    if (const QString refusal = guard.refusal(); !refusal.isEmpty()) {
        tx.rollback();
        throw text::Error(refusal);
    }
    tx.commit();
    // The table objects show what was written, each with its filter, order and row.
    if (operations)
        for (db::TableObject* t : {dm.Recette, dm.Depense})
            if (t->Active() && t->State() == db::TableObject::DataSetState::Browse)
                t->Requery();
    if (carried && dm.Etat_Rap->Active() && dm.Etat_Rap->State() == db::TableObject::DataSetState::Browse)
        dm.Etat_Rap->Requery();
    return after;
}

QString reformatBalance(const QString& value)
{
    return text::formatCurrency(u"#0.00"_s, text::strToCurr(value));
}

QString treasuryAccountBalance(const QString& b, const QString& u)
{
    return text::currToStr(text::strToCurr(b) + text::strToCurr(u));
}

QString reconciliationDifference(const QString& t, const QString& b)
{
    const text::Currency book = text::strToCurr(b);
    return text::formatCurrency(u"#0.00"_s, t.isEmpty() ? -book : text::strToCurr(t) - book);
}

} // namespace accounting
