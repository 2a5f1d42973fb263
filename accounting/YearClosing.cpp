/*
 * Closes the financial year inside one transaction. It refuses while any operation is undated,
 * computes the year-end figures and checks that each fits its column. It then rewrites the
 * balances and the carried items and deletes the closed year's operations. yearEnd starts from the
 * stored balance row, adds each receipt and subtracts each payment dated up to the closing date,
 * and collects the keys of the rows it counted. deleteOperations later removes those same keys.
 * yearEndFigures pairs each computed figure with its column definition for the range check.
 */
#include "accounting/YearClosing.h"

#include "accounting/OperationNames.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using text::Currency;

namespace accounting {

QString closingQuestion()
{
    return u" حذاري ! سيتم حذف جميع ا لإيرادات و النفقات "_s;
}

namespace {

const QString kBalances = u"Solde_31_12"_s;
const QString kCarried = u"Etat_Rap_31_12"_s;

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

const db::FieldDef& column(const QString& table, const QString& name)
{
    return coredata::schema::field(table, name);
}

// Receipts add and payments subtract. An operation of type cash or treasury moves that balance.
// Its chapter sends the amount to one of the three off-budget slots or, unless the chapter is a
// transfer, to the surplus. A payment of 100 in cash on an ordinary chapter lowers cash and
// surplus by 100 each.
void sumOperations(db::Connection& conn, bool receipts, const std::optional<QDate>& upTo, YearEnd& end)
{
    const QString dateColumn = receipts ? u"Date_Quit"_s : u"Date_Cheq"_s;
    db::TableReader rows(conn, receipts ? u"Recette"_s : u"Dépense"_s);
    // Every row dated up to the closing date has its key kept before its amount is counted, so the
    // closing deletes exactly what it summed.
    while (rows.next()) {
        // An operation dated after the year's end is the next year's.
        if (!countsAt(rows.value(dateColumn), upTo))
            continue;
        (receipts ? end.receipts : end.payments).push_back(rows.key());
        const Currency amount = db::toCurrency(rows.value(u"Montant"_s));
        const Currency signedAmount = receipts ? amount : -amount;
        const QString type = db::toText(rows.value(u"Type_Op"_s));
        const QString chapter = db::toText(rows.value(u"Chapit"_s));
        if (type == names::cash())
            end.cash += signedAmount;
        else if (type == names::treasury())
            end.treasury += signedAmount;
        if (const int off = names::offBudgetIndex(chapter); off >= 0)
            end.offBudget[size_t(off)] += signedAmount;
        else if (chapter != names::transfer())
            end.surplus += signedAmount;
    }
}

} // namespace

QDate closedYearEnd(const QDate& today)
{
    // In December the year being closed is the current one; in any other month it is the year
    // before, closing on its 31 December.
    return QDate(today.month() == 12 ? today.year() : today.year() - 1, 12, 31);
}

YearEnd yearEnd(db::Connection& conn, std::optional<QDate> upTo)
{
    YearEnd end;
    // The one balance row, the first in stored order; none reads as zeros.
    {
        db::TableReader row(conn, kBalances);
        if (row.next()) {
            end.cash = db::toCurrency(row.value(u"ESP_31_12"_s));
            end.treasury = db::toCurrency(row.value(u"CCT_31_12"_s));
            end.surplus = db::toCurrency(row.value(u"Recet_31_12"_s));
            // Slots 0 to 2 of offBudget read the columns ending in 511, 512 and 513.
            for (int i = 0; i < 3; ++i)
                end.offBudget[size_t(i)] = db::toCurrency(row.value(u"HSB_31_12_51"_s + QString::number(i + 1)));
        }
    }
    // Both passes add to the totals already loaded from the balance row, so each figure is the
    // last closing plus the year's movement.
    sumOperations(conn, false, upTo, end);
    sumOperations(conn, true, upTo, end);
    // What the reconciliation lists at the year's end is what the new year starts from.
    end.carried = unclearedItems(conn, upTo);
    return end;
}

std::vector<db::SumFigure> yearEndFigures(const YearEnd& end)
{
    const QString atTheClosing = u" عند غلق السنة"_s;
    std::vector<db::SumFigure> out = {
        {&column(kBalances, u"ESP_31_12"_s), u"ESP"_s, atTheClosing, end.cash},
        {&column(kBalances, u"CCT_31_12"_s), u"CCT"_s, atTheClosing, end.treasury},
        {&column(kBalances, u"Recet_31_12"_s), u"Recet"_s, atTheClosing, end.surplus},
    };
    for (int i = 0; i < 3; ++i) {
        const QString name = u"HSB_31_12_51"_s + QString::number(i + 1);
        out.push_back({&column(kBalances, name), name, atTheClosing, end.offBudget[size_t(i)]});
    }
    const db::FieldDef& payment = column(kCarried, u"Montant_D"_s);
    const db::FieldDef& receipt = column(kCarried, u"Montant_R"_s);
    for (const UnclearedItem& item : end.carried) {
        // Receipt items go to the receipt column under a key starting Q:, and payment items go to
        // the payment column under C: and their cheque; a payment without a cheque number gets its
        // own wording.
        if (isReceiptItem(item.payment, item.receipt))
            out.push_back({&receipt, u"Q:"_s + item.receiptNumber, u" للوصل "_s + item.receiptNumber, item.receipt});
        else
            out.push_back({&payment, u"C:"_s + item.cheque,
                           item.cheque.isEmpty() ? u" للنفقات بلا رقم صك"_s : u" للصك "_s + item.cheque,
                           item.payment});
    }
    return out;
}

namespace {

void writeBalances(db::Connection& conn, const YearEnd& end)
{
    const QStringList columns = {u"HSB_31_12_511"_s, u"HSB_31_12_512"_s, u"HSB_31_12_513"_s,
                                 u"ESP_31_12"_s,     u"CCT_31_12"_s,     u"Recet_31_12"_s};
    const QVariantList values = {db::currencyValue(end.offBudget[0]), db::currencyValue(end.offBudget[1]),
                                 db::currencyValue(end.offBudget[2]), db::currencyValue(end.cash),
                                 db::currencyValue(end.treasury),     db::currencyValue(end.surplus)};
    // The update targets the first row in stored order, the same one yearEnd read; an empty table
    // gets one inserted row.
    db::TableReader row(conn, kBalances);
    if (row.next()) {
        QStringList parts;
        for (const QString& c : columns)
            parts << q(c) + u"=?"_s;
        db::Statement update(conn, u"UPDATE "_s + q(kBalances) + u" SET "_s + parts.join(u',') + u" WHERE rowid=?"_s);
        update.bindAll(values);
        // The six values fill the first six parameters, so the rowid binds at position 7.
        update.bind(int(values.size()) + 1, row.key());
        update.exec();
        return;
    }
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << q(c);
        marks << u"?"_s;
    }
    db::Statement insert(conn, u"INSERT INTO "_s + q(kBalances) + u" ("_s + quoted.join(u',') + u") VALUES ("_s +
                                   marks.join(u',') + u')');
    insert.bindAll(values);
    insert.exec();
}

void writeCarried(db::Connection& conn, const std::vector<UnclearedItem>& items)
{
    // The carried table is emptied and refilled, numbered from 1 in the order unclearedItems gave,
    // with each row unchecked.
    db::deleteRows(conn, kCarried);
    const QStringList columns = {u"N°"_s,        u"N°_Cheq"_s, u"N°_Quit"_s, u"Montant_D"_s,
                                 u"Montant_R"_s, u"Nom"_s,     u"Date"_s,    u"Check"_s};
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << q(c);
        marks << u"?"_s;
    }
    db::Statement insert(conn, u"INSERT INTO "_s + q(kCarried) + u" ("_s + quoted.join(u',') + u") VALUES ("_s +
                                   marks.join(u',') + u')');
    qint64 number = 0;
    for (const UnclearedItem& item : items) {
        insert.bindAll({++number, item.cheque, item.receiptNumber, db::currencyValue(item.payment),
                        db::currencyValue(item.receipt), item.name, item.date, false});
        insert.exec();
        // reset lets the one prepared statement be bound and run again for the next item.
        insert.reset();
    }
}

// Deletes the closed year's operations, and no other: every row when the table holds no later one.
void deleteOperations(db::Connection& conn, const QString& table, const std::vector<qint64>& rows)
{
    // When every row of the table is in the list, one unconditional delete replaces the batches.
    if (qint64(rows.size()) == db::countRows(conn, table)) {
        db::deleteRows(conn, table);
        return;
    }
    // Keys go in batches of 500 placeholders per statement, so 1,200 keys run as 500, 500 and 200.
    constexpr size_t kAtOnce = 500;
    for (size_t first = 0; first < rows.size(); first += kAtOnce) {
        const size_t count = std::min(kAtOnce, rows.size() - first);
        QStringList marks;
        QVariantList keys;
        for (size_t i = first; i < first + count; ++i) {
            marks << u"?"_s;
            keys << rows[i];
        }
        db::Statement(conn, u"DELETE FROM "_s + q(table) + u" WHERE rowid IN ("_s + marks.join(u',') + u')')
            .bindAll(keys)
            .exec();
    }
}

} // namespace

std::vector<UndatedOperation> undatedOperations(db::Connection& conn)
{
    std::vector<UndatedOperation> out;
    // Receipts are listed before payments, each in table order.
    for (const bool receipt : {true, false}) {
        const QString dateColumn = receipt ? u"Date_Quit"_s : u"Date_Cheq"_s;
        for (db::TableReader rows(conn, receipt ? u"Recette"_s : u"Dépense"_s); rows.next();)
            if (!db::storedDay(rows.value(dateColumn)))
                out.push_back({receipt, db::toText(rows.value(receipt ? u"N°_Quit"_s : u"N°_Cheq"_s)),
                               db::toText(rows.value(u"Nom"_s)), db::toCurrency(rows.value(u"Montant"_s))});
    }
    return out;
}

QString undatedOperationsRefusal(const std::vector<UndatedOperation>& undated)
{
    // At most ten operations are named; with 13 undated, the message lists ten and ends with a
    // line counting the other 3.
    constexpr size_t kNamed = 10;
    QString out = u"لا يمكن غلق السنة المالية : "_s + u"عمليات بدون تاريخ، يجب تأريخها أولا من «تعديل عملية» :"_s;
    for (size_t i = 0; i < undated.size() && i < kNamed; ++i) {
        const UndatedOperation& o = undated[i];
        QString line;
        if (o.receipt)
            line = o.number.isEmpty() ? u"إيراد بلا رقم وصل"_s : u"إيراد وصل رقم «%1»"_s.arg(o.number);
        else
            line = o.number.isEmpty() ? u"نفقة بلا رقم صك"_s : u"نفقة صك رقم «%1»"_s.arg(o.number);
        if (!o.name.isEmpty())
            line += u" «%1»"_s.arg(o.name);
        line += u" بمبلغ %1"_s.arg(text::formatCurrency(u"#,##0.00"_s, o.amount));
        out += u'\n';
        out += line;
    }
    if (undated.size() > kNamed) {
        out += u'\n';
        out += u"و %1 عمليات أخرى بدون تاريخ"_s.arg(undated.size() - kNamed);
    }
    return out;
}

bool CloseFinancialYear(coredata::TDataModule1& dm, bool confirmed)
{
    // Without confirmation nothing is read or written.
    if (!confirmed)
        return false;
    db::Connection& conn = *dm.ADOconnection1;
    {
        // Every check and write happens before tx.commit, so any refusal thrown here leaves the
        // transaction uncommitted.
        db::Transaction tx(conn);
        // An operation without a date belongs to no year: the situation counts it on no day, and
        // the closing neither counts nor deletes it; it waits until the bursar dates it.
        if (const std::vector<UndatedOperation> undated = undatedOperations(conn); !undated.empty())
            throw text::Error(undatedOperationsRefusal(undated));
        const YearEnd end = yearEnd(conn, closedYearEnd(text::today()));
        // Nothing is written that its column does not take: the closing is refused whole.
        for (const db::SumFigure& figure : yearEndFigures(end))
            if (const QString outside = db::sumOutside(*figure.field, figure.value, std::nullopt, figure.whose);
                !outside.isEmpty())
                throw text::Error(u"لا يمكن غلق السنة المالية : "_s + outside);
        writeBalances(conn, end);
        writeCarried(conn, end.carried);
        // The Depense_T table is emptied whole, while receipts and payments lose only the keys
        // yearEnd collected.
        db::deleteRows(conn, dm.Depense_T->TableName());
        deleteOperations(conn, dm.Recette->TableName(), end.receipts);
        deleteOperations(conn, dm.Depense->TableName(), end.payments);
        tx.commit();
    }
    // The tables are reopened only after the transaction block, so they read the committed
    // contents.
    for (db::TableObject* t : {dm.Solde_31_12, dm.Etat_Rap, dm.Depense_T, dm.Recette, dm.Depense}) {
        t->Close();
        t->Open();
    }
    return true;
}

} // namespace accounting
