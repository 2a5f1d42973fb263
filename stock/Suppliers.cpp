#include "stock/Suppliers.h"

#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"

using namespace Qt::StringLiterals;

namespace stock {

QString supplierDisplayName(const QString& companyName, const QString& surname, const QString& name)
{
    if (!companyName.isEmpty())
        return companyName;
    return surname + u' ' + name;
}

void supplierBeforePost(db::TableObject& table)
{
    table.FieldByName(u"Fourn"_s)
        ->setAsString(supplierDisplayName(table.FieldByName(u"Raison Social"_s)->AsString(),
                                          table.FieldByName(u"Prénom Fourn"_s)->AsString(),
                                          table.FieldByName(u"Nom Fourn"_s)->AsString()));
}

const QStringList& tradeCategories()
{
    static const QStringList items = [] {
        QStringList out;
        for (const char16_t letter : u"FGHIABCDEJKLMNOP") {
            if (letter == 0)
                break;
            QString text = categoryText(QChar(letter));
            if (letter == u'N')
                text += u' ';
            out << text;
        }
        return out;
    }();
    return items;
}

} // namespace stock
