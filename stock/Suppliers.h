#pragma once
// The suppliers' file (Fourn): the display name by which the entry vouchers and the payment
// orders find a supplier, and the sixteen trade categories a supplier is given.
#include <QString>
#include <QStringList>

namespace db {
class TableObject;
}

namespace stock {

// The company name when it is not empty (blanks only count as filled), otherwise the surname,
// one blank and the name.
QString supplierDisplayName(const QString& companyName, const QString& surname, const QString& name);

// The rule that runs before every post of a supplier row: Fourn formed from the row's fields.
void supplierBeforePost(db::TableObject& table);

// The sixteen stock category texts in the order the suppliers' file offers them; the fourteenth
// ends with a blank.
const QStringList& tradeCategories();

} // namespace stock
