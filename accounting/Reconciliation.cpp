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
#include <QObject>
#include <QSet>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace accounting {

std::optional<QDate> operationDay(const db::Value& date)
{
    if (db::isNull(date))
        return std::nullopt;
    if (const QDate day = db::toDateTime(date).date(); day.isValid())
        return day;
    return std::nullopt;
}

bool countsAt(const db::Value& date, const std::optional<QDate>& upTo)
{
    if (!upTo)
        return true;
    const std::optional<QDate> day = operationDay(date);
    return day && *day <= *upTo;
}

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

// The rows each line of the work table stands for, as the last rebuild wrote them (by the line's
// key), and what each tick marked: kept with the data module.
struct ReconciliationLines : QObject
{
    explicit ReconciliationLines(QObject* parent) : QObject(parent) {}

    struct Line
    {
        UnclearedItem item;
        std::vector<qint64> carriedRows, payments, receipts; // what the tick marked
    };
    QHash<qint64, Line> byKey;

    static ReconciliationLines& of(coredata::TDataModule1& dm)
    {
        for (QObject* child : dm.children())
            if (auto* lines = dynamic_cast<ReconciliationLines*>(child))
                return *lines;
        return *new ReconciliationLines(&dm);
    }
};

// An item as a carried row or a line of the work table holds it (the same columns).
UnclearedItem itemOf(const db::TableReader& row)
{
    UnclearedItem item;
    item.date = db::toDateTime(row.value(u"Date"_s));
    item.name = db::toText(row.value(u"Nom"_s));
    item.payment = money(row.value(u"Montant_D"_s));
    item.receipt = money(row.value(u"Montant_R"_s));
    item.receiptNumber = db::toText(row.value(u"N°_Quit"_s));
    item.cheque = db::toText(row.value(u"N°_Cheq"_s));
    item.carried = db::toInteger(row.value(u"N°"_s));
    return item;
}

// The items of the last rebuild as the table holds them, with the update dates typed for them.
struct PreviousItems
{
    std::vector<UnclearedItem> rows; // stored order, as the rebuild wrote them
    std::vector<qint64> keys;
    std::vector<bool> ticked;
    std::vector<db::Value> updateDates;
    QHash<qint64, db::Value> carried;
    QHash<QString, db::Value> payments;
    std::map<std::pair<QString, text::Currency>, db::Value> receipts;

    void read(db::Connection& conn, const QString& table)
    {
        db::TableReader stored(conn, table);
        while (stored.next()) {
            const UnclearedItem item = itemOf(stored);
            const db::Value date = stored.value(u"Date_N"_s);
            keys.push_back(stored.key());
            ticked.push_back(db::toBoolean(stored.value(u"Check"_s)));
            updateDates.push_back(date);
            rows.push_back(item);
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

    db::Value dateOf(const UnclearedItem& item) const
    {
        if (item.carried != 0)
            return carried.value(item.carried);
        if (isReceiptItem(item.payment, item.receipt)) {
            const auto it = receipts.find({item.receiptNumber, item.receipt});
            return it == receipts.end() ? db::Value() : it->second;
        }
        return payments.value(item.cheque);
    }

    // The table already holds exactly these items with these update dates, none ticked.
    bool same(const std::vector<UnclearedItem>& items, const std::vector<db::Value>& dates) const
    {
        if (items.size() != rows.size())
            return false;
        const auto dateValue = [](const db::Value& v) {
            return db::isNull(v) ? text::zeroDateTime() : db::toDateTime(v);
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const UnclearedItem& a = items[i];
            const UnclearedItem& b = rows[i];
            if (ticked[i] || a.date != b.date || a.name != b.name || a.payment != b.payment ||
                a.receipt != b.receipt || a.receiptNumber != b.receiptNumber || a.cheque != b.cheque ||
                a.carried != b.carried || dateValue(dates[i]) != dateValue(updateDates[i]))
                return false;
        }
        return true;
    }
};

// A text longer than its column of the work table (only a value written outside the program
// can be) is cut to the column's size: the line shows and prints what fits, and the operation
// keeps its whole text.
void fitTexts(db::TableObject& work, UnclearedItem& item)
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
// every value written. Returns the key of each line.
std::vector<qint64> insertItems(db::TableObject& work, const std::vector<UnclearedItem>& items,
                                const std::vector<db::Value>& dates)
{
    const QDateTime zeroDate = text::zeroDateTime();
    std::vector<qint64> keys;
    for (size_t i = 0; i < items.size(); ++i) {
        const UnclearedItem& item = items[i];
        work.Append();
        work.FieldByName(u"Date"_s)->setAsDateTime(item.date);
        work.FieldByName(u"Nom"_s)->setAsString(item.name);
        work.FieldByName(u"Montant_D"_s)->setAsCurrency(item.payment);
        work.FieldByName(u"Montant_R"_s)->setAsCurrency(item.receipt);
        work.FieldByName(u"Check"_s)->setAsBoolean(false);
        work.FieldByName(u"N°_Quit"_s)->setAsString(item.receiptNumber);
        work.FieldByName(u"N°_Cheq"_s)->setAsString(item.cheque);
        work.FieldByName(u"N°"_s)->setAsInteger(item.carried);
        work.FieldByName(u"Date_N"_s)->setAsDateTime(db::isNull(dates[i]) ? zeroDate : db::toDateTime(dates[i]));
        work.Post();
        keys.push_back(work.currentKey());
    }
    return keys;
}

} // namespace

std::vector<UnclearedItem> unclearedItems(db::Connection& conn, std::optional<QDate> upTo)
{
    std::vector<UnclearedItem> items;
    QHash<QString, size_t> byCheque; // the line of payments of each cheque number

    for (db::TableReader carried(conn, u"Etat_Rap_31_12"_s); carried.next();) {
        if (db::toBoolean(carried.value(u"Check"_s)))
            continue;
        UnclearedItem item = itemOf(carried);
        item.carriedRows.push_back(carried.key());
        if (!isReceiptItem(item.payment, item.receipt) && !byCheque.contains(item.cheque))
            byCheque.insert(item.cheque, items.size());
        items.push_back(std::move(item));
    }
    const auto treasuryUncleared = [&upTo](const QString& dateColumn) {
        return [&upTo, dateColumn](const db::TableReader& r) {
            return db::toText(r.value(u"Type_Op"_s)) == names::treasury() && !db::toBoolean(r.value(u"Notif"_s)) &&
                   countsAt(r.value(dateColumn), upTo);
        };
    };
    for (db::TableReader rows(conn, u"Dépense"_s, treasuryUncleared(u"Date_Cheq"_s)); rows.next();) {
        const text::Currency amount = money(rows.value(u"Montant"_s));
        const QString number = db::toText(rows.value(u"N°_Cheq"_s));
        if (const auto found = byCheque.constFind(number); found != byCheque.constEnd()) {
            items[*found].payment += amount;
            items[*found].payments.push_back(rows.key());
            continue;
        }
        UnclearedItem item;
        item.cheque = number;
        item.payment = amount;
        item.name = db::toText(rows.value(u"Nom"_s));
        item.date = db::toDateTime(rows.value(u"Date_Cheq"_s));
        item.payments.push_back(rows.key());
        byCheque.insert(number, items.size());
        items.push_back(std::move(item));
    }
    for (db::TableReader rows(conn, u"Recette"_s, treasuryUncleared(u"Date_Quit"_s)); rows.next();) {
        UnclearedItem item;
        item.receiptNumber = db::toText(rows.value(u"N°_Quit"_s));
        item.receipt = money(rows.value(u"Montant"_s));
        item.name = db::toText(rows.value(u"Nom"_s));
        item.date = db::toDateTime(rows.value(u"Date_Quit"_s));
        item.receipts.push_back(rows.key());
        items.push_back(std::move(item));
    }
    return items;
}

text::Currency rebuildReconciliationTable(coredata::TDataModule1& dm, const QDate& upTo, bool reopenOperations)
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

    std::vector<UnclearedItem> items = unclearedItems(conn, upTo);
    std::vector<db::Value> dates;
    text::Currency u;
    for (UnclearedItem& item : items) {
        u = u + item.payment - item.receipt;
        fitTexts(work, item);
        dates.push_back(previous.dateOf(item));
    }
    ReconciliationLines& lines = ReconciliationLines::of(dm);
    lines.byKey.clear();
    const auto remember = [&lines, &items](const std::vector<qint64>& keys) {
        for (size_t i = 0; i < items.size() && i < keys.size(); ++i)
            lines.byKey.insert(keys[i], {items[i], {}, {}, {}});
    };
    if (previous.same(items, dates) && work.Active()) {
        // Nothing to write: the table already lists exactly these items.
        if (work.IndexFieldNames() != u"Date"_s)
            work.setIndexFieldNames(u"Date"_s);
        remember(previous.keys);
        return u;
    }

    work.DisableControls();
    try {
        std::vector<qint64> keys;
        {
            db::Transaction tx(conn);
            db::deleteRows(conn, work.TableName());
            work.Close();
            work.Open();
            keys = insertItems(work, items, dates);
            tx.commit();
        }
        remember(keys);
        work.setIndexFieldNames(u"Date"_s);
        work.First();
    } catch (...) {
        lines.byKey.clear();
        work.EnableControls();
        throw;
    }
    work.EnableControls();
    return u;
}

std::vector<db::SumFigure> unclearedPaymentFigures(db::Connection& conn)
{
    const db::FieldDef& column = coredata::schema::field(u"Depense_T"_s, u"Montant_D"_s);
    std::vector<db::SumFigure> out;
    QSet<QString> numbers;
    for (const UnclearedItem& item : unclearedItems(conn, std::nullopt)) {
        // A later carried item of a number is a line of its own, its amount as carried.
        if (isReceiptItem(item.payment, item.receipt) || numbers.contains(item.cheque))
            continue;
        numbers.insert(item.cheque);
        out.push_back({&column, item.cheque,
                       item.cheque.isEmpty() ? u" للنفقات بلا رقم صك في حالة المقاربة"_s
                                             : u" للصك "_s + item.cheque + u" في حالة المقاربة"_s,
                       item.payment});
    }
    return out;
}

namespace {

// Sets a Boolean column on the given rows; the caller's transaction holds the writes. Returns
// the rows whose flag it changed.
std::vector<qint64> setFlags(db::Connection& connection, const QString& table, const QString& flag, bool value,
                             const std::vector<qint64>& rows)
{
    std::vector<qint64> changed;
    if (rows.empty())
        return changed;
    const QSet<qint64> wanted(rows.begin(), rows.end());
    for (db::TableReader r(connection, table); r.next();)
        if (wanted.contains(r.key()) && db::toBoolean(r.value(flag)) != value)
            changed.push_back(r.key());
    db::Statement st(connection, u"UPDATE "_s + db::quoteIdentifier(table) + u" SET "_s + db::quoteIdentifier(flag) +
                                     u" = ? WHERE rowid = ?"_s);
    for (const qint64 key : changed) {
        st.reset();
        st.bind(1, db::Value(value));
        st.bind(2, db::Value(key));
        st.step();
    }
    return changed;
}

} // namespace

std::optional<text::Currency> toggleReconciledItem(coredata::TDataModule1& dm, std::optional<text::Currency> u)
{
    db::TableObject& work = *dm.Depense_T;
    db::Connection& conn = *dm.ADOconnection1;
    ReconciliationLines& lines = ReconciliationLines::of(dm);
    // The tick and every row it moves are one transaction: a failure or a cut anywhere leaves
    // the item and the operations as they were (the objects that posted are read back).
    db::Transaction tx(conn);
    const BalanceGuard guard(conn);
    work.Edit();
    db::Field* check = work.FieldByName(u"Check"_s);
    check->setAsBoolean(!check->AsBoolean());
    work.Post();
    const auto found = lines.byKey.find(work.currentKey());
    if (!u || found == lines.byKey.end()) {
        tx.commit();
        return std::nullopt;
    }
    ReconciliationLines::Line& line = found.value();
    const bool cleared = check->AsBoolean();
    const text::Currency payment = money(work.FieldByName(u"Montant_D"_s)->value());
    const text::Currency receipt = money(work.FieldByName(u"Montant_R"_s)->value());
    const text::Currency after = cleared ? (*u - payment) + receipt : (*u + payment) - receipt;

    // A tick marks what its line showed; an untick gives back what that tick marked.
    ReconciliationLines::Line marked = line;
    if (cleared) {
        marked.carriedRows = setFlags(conn, u"Etat_Rap_31_12"_s, u"Check"_s, true, line.item.carriedRows);
        marked.payments = setFlags(conn, u"Dépense"_s, u"Notif"_s, true, line.item.payments);
        marked.receipts = setFlags(conn, u"Recette"_s, u"Notif"_s, true, line.item.receipts);
    } else {
        setFlags(conn, u"Etat_Rap_31_12"_s, u"Check"_s, false, line.carriedRows);
        setFlags(conn, u"Dépense"_s, u"Notif"_s, false, line.payments);
        setFlags(conn, u"Recette"_s, u"Notif"_s, false, line.receipts);
        marked.carriedRows.clear();
        marked.payments.clear();
        marked.receipts.clear();
    }
    // An untick puts payments back among the uncleared ones: the line they make, or the item
    // the closing would carry, may not leave its column's domain.
    if (const QString refusal = guard.refusal(); !refusal.isEmpty()) {
        tx.rollback();
        throw text::Error(refusal);
    }
    tx.commit();
    const bool operations = !(line.payments.empty() && line.receipts.empty() && marked.payments.empty() &&
                              marked.receipts.empty());
    const bool carried = !(line.carriedRows.empty() && marked.carriedRows.empty());
    line = std::move(marked);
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
