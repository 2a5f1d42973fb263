#include "stock/StockTransfer.h"

#include "stock/CanteenDayTables.h"
#include "stock/CanteenRows.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace stock {

QString transferQuestion()
{
    return u"حذاري ! سيتم حذف جميع وصولات الدخول و الخروج "_s;
}

bool TransferStockToNewYear(coredata::TDataModule1& dm, bool confirmed, bool emptyMonthBook)
{
    if (!confirmed)
        return false;
    db::Connection& conn = *dm.ADOconnection1;
    {
        db::Transaction tx(conn);
        db::deleteRows(conn, dm.Bon_ligne->TableName());
        db::deleteRows(conn, dm.Bon_L->TableName());
        db::deleteRows(conn, dm.Bon_sort_ligne->TableName());
        db::deleteRows(conn, dm.Bon_sort->TableName());
        // What the saved days posted into the month book goes with the book, not with the days:
        // the book kept, its charges still read the head counts and prices they were saved with.
        if (emptyMonthBook) {
            db::deleteRows(conn, dm.Table_com_an->TableName());
            db::deleteRows(conn, u"table_com_jour"_s);
        }
        const QString carried = dm.Stock31_12->TableName();
        db::deleteRows(conn, carried);
        // Empty numbers are carried as 0, texts as they are; the price as the exact currency value,
        // the quantity at its four decimals (a hair or a fifth decimal of an earlier version
        // carried as read).
        canteen::RowInserter rows(conn, carried);
        db::TableReader stock(conn, dm.Stock->TableName());
        while (stock.next())
            rows.insert({{u"Ref"_s, db::toText(stock.value(u"Ref"_s))},
                         {u"N°"_s, db::toInteger(stock.value(u"N°"_s))},
                         {u"Categ"_s, db::toText(stock.value(u"Categ"_s))},
                         {u"Désignation"_s, db::toText(stock.value(u"Désignation"_s))},
                         {u"Prix"_s, db::currencyValue(db::toCurrency(stock.value(u"Prix"_s)))},
                         {u"Quantite"_s, db::quantityValue(db::toQuantity(stock.value(u"Quantite"_s)))}});
        db::deleteRows(conn, dm.Efective->TableName());
        tx.commit();
    }
    canteen::restoreVoucherLines(dm);
    // The new year's carried-over stock and canteen days are shown whole.
    for (db::TableObject* t : {dm.Stock31_12, dm.Efective})
        t->setFiltered(false);
    for (db::TableObject* t : {dm.Bon_L, dm.Bon_ligne, dm.Bon_sort, dm.Bon_sort_ligne, dm.Stock31_12,
                               dm.Efective, dm.Table_com_an}) {
        t->Close();
        t->Open();
    }
    return true;
}

} // namespace stock
