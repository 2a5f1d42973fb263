/*
 * Builds a database over a temporary folder and starts a data module on it, then gives tests
 * helpers that fill and read that database. Articles and voucher lines are written as raw rows
 * through the connection; the matching table object is then requeried and moved onto the new row.
 * Voucher headers instead go through Append and Post on their table object, so they stay current,
 * and the line helpers read the voucher number from that current header. The read helpers look at
 * the file through the connection, not through the table objects.
 */
#include "StockFixture.h"

#include "tests/common/ProgramFolder.h"

#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"

#include <QTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace fx {

Store::Store()
{
    // The program files are copied into the folder before the module is built over that same path;
    // DataModuleCreate then starts the module.
    testdata::copyProgramFiles(folder.path());
    module = std::make_unique<TDataModule1>(folder.path());
    module->DataModuleCreate();
}

Store::~Store() = default;

Store& Store::fresh()
{
    // A function-local static, built on the first call and kept for the whole run; each later call
    // only empties the tables below.
    static Store store;
    TDataModule1& dm = store.dm();
    for (db::TableObject* t : {dm.Stock, dm.Bon_ligne, dm.Bon_L, dm.Bon_sort_ligne, dm.Bon_sort, dm.Stock31_12,
                               dm.Bon_sort_ligne2, dm.Fiche_S}) {
        // Filters are dropped before DeleteAll, so the next test starts with unfiltered views of
        // empty tables.
        t->setFiltered(false);
        t->setFilter(QString());
        t->DeleteAll();
    }
    // Clearing the index field names puts Stock back to its default order after a test that sorted
    // it.
    dm.Stock->setIndexFieldNames(QString());
    return store;
}

stock::VoucherTables Store::entryTables()
{
    return {conn(), *module->Stock, *module->Bon_ligne, *module->Bon_L};
}

stock::VoucherTables Store::exitTables()
{
    return {conn(), *module->Stock, *module->Bon_sort_ligne, *module->Bon_sort};
}

// Articles and lines are written as a file of an earlier version may hold them (a price of 0 or
// of three decimals, a quantity of three decimals), beside the table objects, which then read
// them again.
void Store::addArticle(const QString& designation, const QString& categ, double quantity, double price,
                       int number, const QString& ref)
{
    // An empty ref falls back to stock::articleRef(categ, number), and the price is stored as the
    // Currency's raw value. For example, addArticle("x", "c", 5) stores price 10 and number 1.
    insert(u"Stock"_s, {{u"Désignation"_s, designation},
                        {u"Categ"_s, categ},
                        {u"N°"_s, number},
                        {u"Ref"_s, ref.isEmpty() ? stock::articleRef(categ, number) : ref},
                        {u"Quantite"_s, quantity},
                        {u"Prix"_s, text::Currency::fromDouble(price).raw()}});
    db::TableObject& s = *module->Stock;
    // Requery lets the table object see the row written through the connection, and Locate then
    // makes that article current.
    s.Requery();
    s.Locate(u"Désignation"_s, designation);
}

void Store::addEntryVoucher(int number, const QString& supplier)
{
    db::TableObject& h = *module->Bon_L;
    // Headers go through the table object so that they stay current. Entry vouchers get a fixed
    // date of 1 October and exit vouchers 2 October.
    h.Append();
    h.FieldByName(u"N°_BL"_s)->setAsInteger(number);
    h.FieldByName(u"Fourn"_s)->setAsString(supplier);
    h.FieldByName(u"Date_BL"_s)->setAsDateTime(QDateTime(QDate(2025, 10, 1), QTime(0, 0)));
    h.Post();
}

void Store::addExitVoucher(int number, const QString& receiver)
{
    db::TableObject& h = *module->Bon_sort;
    h.Append();
    h.FieldByName(u"N°_BS"_s)->setAsInteger(number);
    h.FieldByName(u"Fonc"_s)->setAsString(receiver);
    h.FieldByName(u"Date_BS"_s)->setAsDateTime(QDateTime(QDate(2025, 10, 2), QTime(0, 0)));
    h.Post();
}

void Store::addEntryLine(const QString& designation, double quantity, double price)
{
    db::TableObject& l = *module->Bon_ligne;
    // The voucher number comes from the current Bon_L row, so addEntryVoucher must be called
    // before any entry line.
    const qint64 voucher = module->Bon_L->FieldByName(u"N°_BL"_s)->AsInteger();
    insert(u"Bon_Ligne"_s, {{u"N°_BL"_s, voucher}, {u"Désignation"_s, designation}, {u"Quantite"_s, quantity},
                            {u"Prix_U"_s, text::Currency::fromDouble(price).raw()}});
    l.Requery();
    l.Last();
}

void Store::addExitLine(const QString& designation, double quantity)
{
    db::TableObject& l = *module->Bon_sort_ligne;
    // Likewise, the number is taken from the current Bon_sort row, so an exit voucher must come
    // first.
    const qint64 voucher = module->Bon_sort->FieldByName(u"N°_BS"_s)->AsInteger();
    insert(u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, voucher}, {u"Désignation"_s, designation}, {u"Quantite"_s, quantity}});
    l.Requery();
    l.Last();
}

void Store::insert(const QString& table, const std::vector<std::pair<QString, db::Value>>& values)
{
    testdata::insertRow(conn(), table, values);
}

std::optional<double> Store::stockOf(const QString& designation)
{
    const auto a = stock::findArticle(conn(), designation);
    // Returns nullopt when no article has that designation.
    return a ? std::optional<double>(a->quantity.toDouble()) : std::nullopt;
}

std::optional<double> Store::priceOf(const QString& designation)
{
    const auto a = stock::findArticle(conn(), designation);
    return a ? std::optional<double>(a->price.toDouble()) : std::nullopt;
}

qint64 Store::rows(const QString& table)
{
    return db::countRows(conn(), table);
}

bool near(double a, double b)
{
    // An absolute tolerance: near(0.1 + 0.2, 0.3) holds, since the difference is about 5.5e-17.
    return std::fabs(a - b) < 1e-8;
}

text::Quantity qty(double x)
{
    return text::Quantity::fromDouble(x);
}

} // namespace fx
