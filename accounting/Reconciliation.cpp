#include "accounting/Reconciliation.h"

#include "accounting/OperationNames.h"
#include "accounting/OperationRules.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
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
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace accounting {

bool countsAt(const db::Value& date, const std::optional<QDate>& upTo)
{
    if (!upTo)
        return true;
    const std::optional<QDate> day = db::storedDay(date);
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

// The rows of a table whose flag is set.
QSet<qint64> clearedRows(db::Connection& conn, const QString& table, const QString& flag)
{
    QSet<qint64> out;
    for (db::TableReader r(conn, table); r.next();)
        if (db::toBoolean(r.value(flag)))
            out.insert(r.key());
    return out;
}

// The same item standing for the same rows (the date, costly to compare, last).
bool sameItem(const UnclearedItem& a, const UnclearedItem& b)
{
    return a.carried == b.carried && a.payment == b.payment && a.receipt == b.receipt && a.cheque == b.cheque &&
           a.receiptNumber == b.receiptNumber && a.carriedRows == b.carriedRows && a.payments == b.payments &&
           a.receipts == b.receipts && a.name == b.name && a.date == b.date;
}

// Lines of the work table known again among items, whatever their order: each item finds the
// first line not yet taken that is the same item.
class SameLines
{
public:
    explicit SameLines(const std::vector<std::pair<qint64, ReconciliationLines::Line>>& lines) : lines(lines)
    {
        for (size_t j = 0; j < lines.size(); ++j)
            byKey.insert(keyOf(lines[j].second.item), j);
    }
    // The index of the line that is the same item, taken; none when there is no such line left.
    std::optional<size_t> take(const UnclearedItem& item)
    {
        const QList<size_t> candidates = byKey.values(keyOf(item));
        // values() gives the latest inserted first: the earliest line wins.
        for (auto it = candidates.crbegin(); it != candidates.crend(); ++it)
            if (!taken.contains(*it) && sameItem(lines[*it].second.item, item)) {
                taken.insert(*it);
                return *it;
            }
        return std::nullopt;
    }

private:
    static size_t keyOf(const UnclearedItem& i)
    {
        return qHashMulti(0, i.carried, i.payment.raw(), i.receipt.raw(), i.cheque, i.receiptNumber);
    }
    const std::vector<std::pair<qint64, ReconciliationLines::Line>>& lines;
    QMultiHash<size_t, size_t> byKey;
    QSet<size_t> taken;
};

// Writes the items through the work table's own object, so that its declared fields hold for
// every value written, ticked or not. Returns the key of each line.
std::vector<qint64> insertItems(db::TableObject& work, const std::vector<UnclearedItem>& items,
                                const std::vector<db::Value>& dates, bool ticked = false)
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
        work.FieldByName(u"Check"_s)->setAsBoolean(ticked);
        work.FieldByName(u"N°_Quit"_s)->setAsString(item.receiptNumber);
        work.FieldByName(u"N°_Cheq"_s)->setAsString(item.cheque);
        work.FieldByName(u"N°"_s)->setAsInteger(item.carried);
        work.FieldByName(u"Date_N"_s)->setAsDateTime(db::isNull(dates[i]) ? zeroDate : db::toDateTime(dates[i]));
        work.Post();
        keys.push_back(work.currentKey());
    }
    return keys;
}

// Writes the work table anew in one transaction: the items not ticked, then the ticked lines
// kept. The grids over it follow once, after the write (a grid would otherwise measure every
// line at each one appended). Returns the keys of the items, then of the ticked lines; on an
// error the table is as it was and the error is thrown.
struct WrittenLines
{
    std::vector<qint64> items, ticked;
};
WrittenLines writeWorkTable(coredata::TDataModule1& dm, const std::vector<UnclearedItem>& items,
                            const std::vector<db::Value>& dates, const std::vector<UnclearedItem>& ticked = {},
                            const std::vector<db::Value>& tickedDates = {})
{
    db::Connection& conn = *dm.ADOconnection1;
    db::TableObject& work = *dm.Depense_T;
    struct Quiet
    {
        db::TableObject& work;
        db::DataSource& source;
        const bool wasEnabled = source.Enabled();
        Quiet(db::TableObject& w, db::DataSource& s) : work(w), source(s)
        {
            work.DisableControls();
            source.setEnabled(false);
        }
        ~Quiet()
        {
            source.setEnabled(wasEnabled);
            work.EnableControls();
        }
    } quiet(work, *dm.DataSource26);
    WrittenLines keys;
    {
        db::Transaction tx(conn);
        db::deleteRows(conn, work.TableName());
        work.Close();
        work.Open();
        keys.items = insertItems(work, items, dates);
        keys.ticked = insertItems(work, ticked, tickedDates, true);
        tx.commit();
    }
    work.setIndexFieldNames(u"Date"_s);
    work.First();
    return keys;
}

} // namespace

TreasuryAt treasuryAt(db::Connection& conn, std::optional<QDate> upTo)
{
    TreasuryAt out;
    std::vector<UnclearedItem>& items = out.uncleared;
    QHash<QString, size_t> byCheque; // the line of payments of each cheque number

    if (db::TableReader opening(conn, u"Solde_31_12"_s); opening.next())
        out.book = db::toCurrency(opening.value(u"CCT_31_12"_s));
    for (db::TableReader carried(conn, u"Etat_Rap_31_12"_s); carried.next();) {
        if (db::toBoolean(carried.value(u"Check"_s)))
            continue;
        UnclearedItem item = itemOf(carried);
        item.carriedRows.push_back(carried.key());
        if (!isReceiptItem(item.payment, item.receipt) && !byCheque.contains(item.cheque))
            byCheque.insert(item.cheque, items.size());
        items.push_back(std::move(item));
    }
    // The treasury's operations counted at the date: each moves the book balance; those not
    // cleared are listed.
    const auto counted = [&upTo](const db::TableReader& r, const QString& dateColumn) {
        return db::toText(r.value(u"Type_Op"_s)) == names::treasury() && countsAt(r.value(dateColumn), upTo);
    };
    for (db::TableReader rows(conn, u"Dépense"_s); rows.next();) {
        if (!counted(rows, u"Date_Cheq"_s))
            continue;
        const text::Currency amount = money(rows.value(u"Montant"_s));
        out.book -= amount;
        if (db::toBoolean(rows.value(u"Notif"_s)))
            continue;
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
    for (db::TableReader rows(conn, u"Recette"_s); rows.next();) {
        if (!counted(rows, u"Date_Quit"_s))
            continue;
        const text::Currency amount = money(rows.value(u"Montant"_s));
        out.book += amount;
        if (db::toBoolean(rows.value(u"Notif"_s)))
            continue;
        UnclearedItem item;
        item.receiptNumber = db::toText(rows.value(u"N°_Quit"_s));
        item.receipt = amount;
        item.name = db::toText(rows.value(u"Nom"_s));
        item.date = db::toDateTime(rows.value(u"Date_Quit"_s));
        item.receipts.push_back(rows.key());
        items.push_back(std::move(item));
    }
    return out;
}

std::vector<UnclearedItem> unclearedItems(db::Connection& conn, std::optional<QDate> upTo)
{
    return treasuryAt(conn, upTo).uncleared;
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

    try {
        remember(writeWorkTable(dm, items, dates).items);
    } catch (...) {
        lines.byKey.clear();
        throw;
    }
    return u;
}

ReconciliationFigures refreshReconciliation(coredata::TDataModule1& dm, const QDate& upTo)
{
    db::Connection& conn = *dm.ADOconnection1;
    db::TableObject& work = *dm.Depense_T;
    ReconciliationLines& lines = ReconciliationLines::of(dm);
    ReconciliationFigures out;
    TreasuryAt treasury = treasuryAt(conn, upTo);
    out.book = treasury.book;
    std::vector<UnclearedItem>& items = treasury.uncleared;
    for (UnclearedItem& item : items) {
        out.uncleared = out.uncleared + item.payment - item.receipt;
        fitTexts(work, item);
    }

    // The lines of the last rebuild as the table holds them: the unticked ones in stored order,
    // the ticked ones with what their tick marked.
    PreviousItems previous;
    previous.read(conn, work.TableName());
    std::vector<std::pair<qint64, ReconciliationLines::Line>> unticked, ticked;
    std::vector<db::Value> tickedDates;
    bool known = work.Active();
    // A ticked line is kept while every row its tick marked is still there, still cleared.
    std::optional<std::array<QSet<qint64>, 3>> cleared;
    const auto stillMarked = [&](const ReconciliationLines::Line& line) {
        if (!cleared)
            cleared = std::array<QSet<qint64>, 3>{clearedRows(conn, u"Etat_Rap_31_12"_s, u"Check"_s),
                                                  clearedRows(conn, u"Dépense"_s, u"Notif"_s),
                                                  clearedRows(conn, u"Recette"_s, u"Notif"_s)};
        const auto all = [](const std::vector<qint64>& rows, const QSet<qint64>& in) {
            return std::all_of(rows.begin(), rows.end(), [&in](qint64 r) { return in.contains(r); });
        };
        return all(line.carriedRows, (*cleared)[0]) && all(line.payments, (*cleared)[1]) &&
               all(line.receipts, (*cleared)[2]);
    };
    for (size_t i = 0; i < previous.keys.size(); ++i) {
        const auto found = lines.byKey.constFind(previous.keys[i]);
        if (found == lines.byKey.constEnd()) {
            known = known && previous.ticked[i]; // a ticked line of unknown rows is dropped
            continue;
        }
        if (previous.ticked[i]) {
            if (!stillMarked(found.value())) {
                known = false; // changed beside: dropped
                continue;
            }
            ticked.emplace_back(previous.keys[i], found.value());
            tickedDates.push_back(previous.updateDates[i]);
        } else {
            unticked.emplace_back(previous.keys[i], found.value());
        }
    }
    // The same lines in any order (the grid shows them by date).
    bool same = known && unticked.size() == items.size();
    {
        SameLines listed(unticked);
        for (size_t i = 0; same && i < items.size(); ++i)
            same = listed.take(items[i]).has_value();
    }
    if (same)
        return out;

    std::vector<db::Value> dates;
    for (const UnclearedItem& item : items)
        dates.push_back(previous.dateOf(item));
    std::vector<UnclearedItem> tickedItems;
    for (const auto& [key, line] : ticked)
        tickedItems.push_back(line.item);
    WrittenLines keys;
    try {
        keys = writeWorkTable(dm, items, dates, tickedItems, tickedDates);
    } catch (...) {
        lines.byKey.clear();
        throw;
    }
    QHash<qint64, ReconciliationLines::Line> next;
    SameLines listed(unticked);
    for (size_t i = 0; i < items.size() && i < keys.items.size(); ++i) {
        next.insert(keys.items[i], {items[i], {}, {}, {}});
        if (const std::optional<size_t> j = listed.take(items[i]))
            out.keptLines.insert(unticked[*j].first, keys.items[i]);
    }
    for (size_t j = 0; j < ticked.size() && j < keys.ticked.size(); ++j) {
        next.insert(keys.ticked[j], ticked[j].second);
        out.keptLines.insert(ticked[j].first, keys.ticked[j]);
    }
    lines.byKey = std::move(next);
    out.rewritten = true;
    return out;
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
