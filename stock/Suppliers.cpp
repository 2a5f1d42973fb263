/*
 * Validates and stores the display name of rows in the Fourn table, and moves a renamed supplier's
 * name into the Bon_L and Mondat rows that carry it. Before a post, installSupplierRules checks
 * the row's name and records the name it had before. After the post, it rewrites that old name in
 * both tables. A shared slot passes the old name from the first step to the second, so each post
 * must run them in that order. deleteSupplier applies the same name matching before it removes a
 * row. The remaining functions supply the column limit, the message texts and the category list.
 */
#include "stock/Suppliers.h"

#include "stock/StockRules.h"

#include "core/data/Schema.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace stock {

namespace {

// The word names both the suppliers' table and the column holding the display name, in Fourn and
// in both dependent tables.
const QString kName = u"Fourn"_s;

// The tables that name a supplier by its text in their own column Fourn: the entry vouchers and
// the payment orders.
const QString kVouchers = u"Bon_L"_s;
const QString kOrders = u"Mondat"_s;

// How many other suppliers than the row of `key` bear `name` (outer blanks ignored when
// `trimmed`).
int othersNamed(db::Connection& connection, const QString& name, qint64 key, bool trimmed)
{
    // Every row of the table is read and compared in code. A new row passes key 0, so no stored
    // row is left out of the count for it.
    int count = 0;
    db::TableReader r(connection, kName);
    while (r.next()) {
        const QString other = db::toText(r.value(kName));
        // The trimmed comparison catches duplicates that differ only in outer blanks, e.g. "Ali "
        // against "Ali". The exact comparison is used where names are matched as the vouchers
        // store them.
        if (r.key() != key && (trimmed ? other.trimmed() == name.trimmed() : other == name))
            ++count;
    }
    return count;
}

} // namespace

// Example: ("", "Ali", "Ben") gives "Ali Ben". Three empty fields give a single blank, which the
// before-post rule rejects as missing.
QString supplierDisplayName(const QString& companyName, const QString& surname, const QString& name)
{
    if (!companyName.isEmpty())
        return companyName;
    return surname + u' ' + name;
}

// The same `renamed` slot is shared by both handlers. It is reset at the start of each
// before-post, so a post refused earlier leaves no stale name behind.
void installSupplierRules(db::TableObject& suppliers)
{
    // The name the row bore before a change, while it is carried to its vouchers.
    auto renamed = std::make_shared<std::optional<QString>>();
    suppliers.setBeforePost([renamed](db::TableObject& row) {
        renamed->reset();
        const QString name = supplierDisplayName(row.FieldByName(u"Raison Social"_s)->AsString(),
                                                 row.FieldByName(u"Prénom Fourn"_s)->AsString(),
                                                 row.FieldByName(u"Nom Fourn"_s)->AsString());
        if (name.trimmed().isEmpty())
            throw text::Error(supplierNameMissing());
        db::Connection& connection = *row.connection();
        // Only an edited row has a stored name to compare with. A row being inserted uses key 0
        // and has no earlier name.
        const qint64 key = row.State() == db::TableObject::DataSetState::Edit ? row.currentKey() : 0;
        std::optional<QString> before;
        if (key != 0) {
            // The name is read from the database, not from the row object, because the row's
            // fields already hold the pending change.
            db::Statement st(connection, u"SELECT \"Fourn\" FROM \"Fourn\" WHERE rowid = ?"_s);
            st.bind(1, key);
            if (st.step())
                before = db::toText(st.value(0));
        }
        // A name given anew fits every column it is copied to; one stored by an earlier version
        // and kept as it is stays, so that the supplier's other fields can still be changed.
        if (name != before && name.size() > supplierNameLength())
            throw text::Error(supplierNameTooLong(supplierNameLength(), int(name.size())));
        if (othersNamed(connection, name, key, true) > 0)
            throw text::Error(supplierNameTaken(name));
        // The old name is carried over only when no other supplier still has exactly that name.
        // Otherwise the voucher and order rows stay as they are, because that supplier still
        // matches them.
        if (before && *before != name && othersNamed(connection, *before, key, false) == 0)
            *renamed = *before;
        // The computed name replaces whatever is in Fourn, so the field never differs from the
        // name fields it is built from.
        row.FieldByName(kName)->setAsString(name);
    });
    suppliers.setAfterPost([renamed](db::TableObject& row) {
        // Nothing is recorded when the name did not change, when the row was inserted, or when the
        // old name is still in use elsewhere.
        if (!renamed->has_value())
            return;
        const QString before = **renamed;
        // The slot is cleared before the updates run, so a failing update cannot cause a later
        // post to repeat the rename.
        renamed->reset();
        const QString name = row.FieldByName(kName)->AsString();
        // A new name was bounded before the post by every column it goes to.
        for (const QString& table : {kVouchers, kOrders})
            db::Statement(*row.connection(), u"UPDATE "_s + db::quoteIdentifier(table) +
                                                 u" SET \"Fourn\" = ? WHERE \"Fourn\" = ?"_s)
                .bind(1, name)
                .bind(2, before)
                .exec();
    });
}

// An empty table leaves nothing to delete.
void deleteSupplier(db::Connection& connection, db::TableObject& suppliers)
{
    if (suppliers.IsEmpty())
        return;
    const QString name = suppliers.FieldByName(kName)->AsString();
    db::Transaction tx(connection);
    // If another supplier has the same name, the vouchers and orders still match a supplier, so
    // the row may go even while they name it.
    if (othersNamed(connection, name, suppliers.currentKey(), false) == 0) {
        const qint64 vouchers = db::countRows(connection, kVouchers, {{kName, name}});
        const qint64 orders = db::countRows(connection, kOrders, {{kName, name}});
        // The error is thrown before Delete, so the transaction is never committed and the row
        // stays.
        if (vouchers + orders > 0)
            throw text::Error(supplierInUse(name, vouchers, orders));
    }
    suppliers.Delete();
    tx.commit();
}

int supplierNameLength()
{
    // The limit is the smallest of the three column sizes. With sizes 50, 40 and 60 it is 40.
    int most = coredata::schema::field(kName, kName).size;
    for (const QString& table : {kVouchers, kOrders})
        most = std::min(most, coredata::schema::field(table, kName).size);
    return most;
}

QString supplierNameTooLong(int most, int length)
{
    // %1 receives the limit and %2 the length of the name that was refused.
    return u"لا يقبل اسم الممون أكثر من %1 حرف ، و هو ما يتسع له في وصولات الدخول و حوالات الدفع : عدد حروف هذا الاسم %2"_s
        .arg(most)
        .arg(length);
}

QString supplierNameMissing()
{
    return u"يجب عليك إدخال التعريف الإجتماعي أو لقب و اسم الممون"_s;
}

QString supplierNameTaken(const QString& name)
{
    return u"الممون %1 موجود من قبل"_s.arg(name);
}

QString supplierInUse(const QString& name, qint64 vouchers, qint64 orders)
{
    // The multi-argument arg replaces all placeholders in one pass, so a supplier name that
    // contains "%2" is not filled in as well.
    return u"لا يمكن حذف الممون %1 : يحمل اسمه %2 وصل دخول و %3 حوالة دفع"_s.arg(name, QString::number(vouchers),
                                                                           QString::number(orders));
}

const QStringList& tradeCategories()
{
    // The list is built once, on first call, and the same object is returned after that.
    static const QStringList items = [] {
        QStringList out;
        for (const char16_t letter : u"FGHIABCDEJKLMNOP") {
            // Iterating the string literal reaches its terminating zero, and the loop stops there.
            // That leaves sixteen letters.
            if (letter == 0)
                break;
            QString text = categoryText(QChar(letter));
            // N is the fourteenth letter, so the fourteenth text gets the trailing blank.
            if (letter == u'N')
                text += u' ';
            out << text;
        }
        return out;
    }();
    return items;
}

} // namespace stock
