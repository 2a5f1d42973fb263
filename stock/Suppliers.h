#pragma once
// The suppliers' file (Fourn): the display name by which the entry vouchers and the payment
// orders find a supplier, the rules that keep that name whole, and the sixteen trade categories
// a supplier is given.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock {

// The company name when it is not empty (blanks only count as filled), otherwise the surname,
// one blank and the name.
QString supplierDisplayName(const QString& companyName, const QString& surname, const QString& name);

// The longest name a supplier takes: what every column its name is copied to holds (its own,
// the entry vouchers' and the payment orders').
int supplierNameLength();

// The rules of every post of a supplier row, installed on the Fourn table object:
// - before the post, Fourn is formed from the row's fields; a name that is blank
//   (supplierNameMissing), longer than supplierNameLength() when it is given anew
//   (supplierNameTooLong), or another supplier's, outer blanks ignored (supplierNameTaken), is
//   refused with text::Error, the row staying pending;
// - a supplier renamed gives its new name to the entry vouchers and payment orders that named
//   it, in the transaction of the post (unless another supplier still bears the old name).
void installSupplierRules(db::TableObject& suppliers);

// The current supplier deleted, in one transaction; refused (text::Error, supplierInUse) while
// an entry voucher or a payment order names it and no other supplier bears its name.
void deleteSupplier(db::Connection& connection, db::TableObject& suppliers);

QString supplierNameMissing();
QString supplierNameTaken(const QString& name);
QString supplierNameTooLong(int most, int length);
QString supplierInUse(const QString& name, qint64 vouchers, qint64 orders);

// The sixteen stock category texts in the order the suppliers' file offers them; the fourteenth
// ends with a blank.
const QStringList& tradeCategories();

} // namespace stock
