/*
 * Puts the shared voucher-line tables back in their ordinary state and builds the canteen category
 * filter. ordinaryState checks the full state first, so a table already in it stays open without
 * rereading; PrintedTablesBack's destructor clears the given filters before restoring both
 * voucher-line tables.
 */
#include "stock/CanteenDayTables.h"

#include "stock/CanteenCategories.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

void ordinaryState(db::TableObject& lines, db::DataSource* header, const QString& link)
{
    // Reopening reads every line again: only a table that was taken out of its state needs it.
    if (lines.Active() && lines.Filter().isEmpty() && !lines.Filtered() && !lines.OnFilterRecord() &&
        lines.MasterSource() == header && lines.IndexFieldNames() == link && lines.MasterFields() == link)
        return;
    lines.setOnFilterRecord({});
    lines.setFiltered(false);
    lines.setFilter(QString());
    lines.setMasterSource(header);
    lines.setIndexFieldNames(link);
    lines.setMasterFields(link);
    // Closed and reopened only after every setting is made, so the lines are read once under the
    // new state.
    lines.Close();
    lines.Open();
}

} // namespace

void restoreVoucherLines(coredata::TDataModule1& dm)
{
    ordinaryState(*dm.Bon_sort_ligne, dm.DataSource18, u"N°_BS"_s);
    ordinaryState(*dm.Bon_ligne, dm.DataSource14, u"N°_BL"_s);
}

PrintedTablesBack::~PrintedTablesBack()
{
    try {
        for (db::TableObject* t : unfiltered)
            t->setFiltered(false);
        restoreVoucherLines(dm);
    } catch (...) {
    }
}

QString canteenCategoryFilter()
{
    // Each category's text goes in as a quoted literal; an empty category list yields an empty
    // filter.
    QStringList terms;
    for (const CanteenCategory& c : canteenCategories())
        terms << u"([Categ] = "_s + db::FilterBuilder::literal(c.text) + u')';
    return terms.join(u" or "_s);
}

} // namespace stock::canteen
