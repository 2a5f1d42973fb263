#include "accounting/YearClosing.h"

#include "accounting/OperationNames.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Currency.h"

#include <QHash>
#include <array>
#include <vector>

using namespace Qt::StringLiterals;
using text::Currency;

namespace accounting {

QString closingQuestion()
{
    return u" حذاري ! سيتم حذف جميع ا لإيرادات و النفقات "_s;
}

Currency closingCash(Currency /*formerCash*/, Currency cashReceipts, Currency cashPayments)
{
    return cashReceipts - cashPayments;
}

namespace {

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

// The year's movements, summed over whole tables in stored order.
struct YearTotals
{
    Currency cashReceipts, cashPayments;
    Currency budgetReceipts, budgetPayments;
    std::array<Currency, 3> offReceipts{}, offPayments{};
};

struct CarriedItem
{
    qint64 number = 0;
    QString cheque, receiptNumber, name;
    Currency payment, receipt;
    QDateTime date;
};

void sumOperations(db::Connection& conn, const QString& table, bool receipts, YearTotals& totals,
                   std::vector<CarriedItem>& carried, QHash<QString, size_t>& byCheque)
{
    db::TableReader rows(conn, table);
    while (rows.next()) {
        const Currency amount = db::toCurrency(rows.value(u"Montant"_s));
        const QString type = db::toText(rows.value(u"Type_Op"_s));
        const QString chapter = db::toText(rows.value(u"Chapit"_s));
        if (type == names::cash())
            (receipts ? totals.cashReceipts : totals.cashPayments) += amount;
        const int off = names::offBudgetIndex(chapter);
        if (off >= 0)
            (receipts ? totals.offReceipts : totals.offPayments)[size_t(off)] += amount;
        else if (chapter != names::transfer())
            (receipts ? totals.budgetReceipts : totals.budgetPayments) += amount;

        if (type != names::treasury() || db::toBoolean(rows.value(u"Notif"_s)))
            continue;
        if (receipts) {
            CarriedItem item;
            item.receiptNumber = db::toText(rows.value(u"N°_Quit"_s));
            item.receipt = amount;
            item.name = db::toText(rows.value(u"Nom"_s));
            item.date = db::toDateTime(rows.value(u"Date_Quit"_s));
            carried.push_back(std::move(item));
            continue;
        }
        const QString cheque = db::toText(rows.value(u"N°_Cheq"_s));
        const auto found = byCheque.constFind(cheque);
        if (found != byCheque.constEnd()) {
            CarriedItem& item = carried[*found];
            item.payment += amount;
            continue;
        }
        CarriedItem item;
        item.cheque = cheque;
        item.payment = amount;
        item.name = db::toText(rows.value(u"Nom"_s));
        item.date = db::toDateTime(rows.value(u"Date_Cheq"_s));
        byCheque.insert(cheque, carried.size());
        carried.push_back(std::move(item));
    }
}

void writeBalances(db::Connection& conn, const QString& table, const YearTotals& t)
{
    // The one balance row, the first in stored order; a new one when there is none.
    db::TableReader row(conn, table);
    const bool exists = row.next();
    std::array<Currency, 3> former{};
    Currency formerCash;
    if (exists) {
        for (int i = 0; i < 3; ++i)
            former[size_t(i)] = db::toCurrency(row.value(u"HSB_31_12_51"_s + QString::number(i + 1)));
        formerCash = db::toCurrency(row.value(u"ESP_31_12"_s));
    }
    std::array<Currency, 3> offBudget;
    for (size_t i = 0; i < 3; ++i)
        offBudget[i] = former[i] + t.offReceipts[i] - t.offPayments[i];
    const Currency cash = closingCash(formerCash, t.cashReceipts, t.cashPayments);
    const Currency treasury = offBudget[0] + offBudget[1] + offBudget[2] - cash;
    const Currency surplus = t.budgetReceipts - t.budgetPayments;

    const QStringList columns = {u"HSB_31_12_511"_s, u"HSB_31_12_512"_s, u"HSB_31_12_513"_s,
                                 u"ESP_31_12"_s,     u"CCT_31_12"_s,     u"Recet_31_12"_s};
    const QVariantList values = {db::currencyValue(offBudget[0]), db::currencyValue(offBudget[1]),
                                 db::currencyValue(offBudget[2]), db::currencyValue(cash),
                                 db::currencyValue(treasury),     db::currencyValue(surplus)};
    QStringList parts;
    if (exists) {
        for (const QString& c : columns)
            parts << q(c) + u"=?"_s;
        db::Statement update(conn,
                             u"UPDATE "_s + q(table) + u" SET "_s + parts.join(u',') + u" WHERE rowid=?"_s);
        update.bindAll(values);
        update.bind(int(values.size()) + 1, row.key());
        update.exec();
    } else {
        QStringList quoted, marks;
        for (const QString& c : columns) {
            quoted << q(c);
            marks << u"?"_s;
        }
        db::Statement insert(conn, u"INSERT INTO "_s + q(table) + u" ("_s + quoted.join(u',') +
                                       u") VALUES ("_s + marks.join(u',') + u')');
        insert.bindAll(values);
        insert.exec();
    }
}

void writeCarried(db::Connection& conn, const QString& table, const std::vector<CarriedItem>& items)
{
    db::deleteRows(conn, table);
    const QStringList columns = {u"N°"_s,        u"N°_Cheq"_s, u"N°_Quit"_s, u"Montant_D"_s,
                                 u"Montant_R"_s, u"Nom"_s,     u"Date"_s,    u"Check"_s};
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << q(c);
        marks << u"?"_s;
    }
    db::Statement insert(conn, u"INSERT INTO "_s + q(table) + u" ("_s + quoted.join(u',') + u") VALUES ("_s +
                                   marks.join(u',') + u')');
    qint64 number = 0;
    for (const CarriedItem& item : items) {
        insert.bindAll({++number, item.cheque, item.receiptNumber, db::currencyValue(item.payment),
                        db::currencyValue(item.receipt), item.name, item.date, false});
        insert.exec();
        insert.reset();
    }
}

} // namespace

bool CloseFinancialYear(coredata::TDataModule1& dm, bool confirmed)
{
    if (!confirmed)
        return false;
    db::Connection& conn = *dm.ADOconnection1;
    const QString receipts = dm.Recette->TableName(), payments = dm.Depense->TableName();
    {
        db::Transaction tx(conn);
        YearTotals totals;
        // Payments are carried first (grouped by cheque), then receipts, numbered in that order.
        std::vector<CarriedItem> carried;
        QHash<QString, size_t> byCheque;
        sumOperations(conn, payments, false, totals, carried, byCheque);
        sumOperations(conn, receipts, true, totals, carried, byCheque);
        writeBalances(conn, dm.Solde_31_12->TableName(), totals);
        writeCarried(conn, dm.Etat_Rap->TableName(), carried);
        db::deleteRows(conn, dm.Depense_T->TableName());
        db::deleteRows(conn, receipts);
        db::deleteRows(conn, payments);
        tx.commit();
    }
    for (db::TableObject* t : {dm.Solde_31_12, dm.Etat_Rap, dm.Depense_T, dm.Recette, dm.Depense}) {
        t->Close();
        t->Open();
    }
    return true;
}

} // namespace accounting
