#pragma once
// The off-budget items of earlier years (table HSP) as the off-budget summary lists them beside
// each account: their designations, years and remarks, one item per line.
#include "accounting/SituationDocument.h"

#include <QDate>
#include <QString>
#include <array>

namespace db {
class TableObject;
}

namespace accounting {

struct ItemColumns
{
    QString designations, years, remarks;
};

// For the accounts "511", "512", "513": the rows that the table shows whose year of Annee is
// before the year of `date`, in table order. Rows of any other account are left out.
std::array<ItemColumns, 3> earlierItems(db::TableObject& hsp, const QDate& date);

// The nine code-filled texts of the summary: Des511, Year511, Obs511 ... Obs513.
ObjectTexts earlierItemTexts(const std::array<ItemColumns, 3>& items);

// "أرصدة حسابات خارج الميزانية الموقوفة إلى غاية " and the date in the short date form.
QString offBudgetTitle(const QDate& date);

} // namespace accounting
