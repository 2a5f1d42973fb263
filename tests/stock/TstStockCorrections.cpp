// Corrections of the carried-over stock and deletions of articles: the current stock moves with
// every posted change of a carried-over quantity, once, and each correction or deletion writes
// both tables or neither.
#include "StockFixture.h"
#include "TstStock.h"

#include "stock/StockCorrections.h"
#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "tests/common/FailAfterWrite.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/StoredRows.h"

#include <QTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using State = db::TableObject::DataSetState;

namespace {

const QString kOil = u"زيت المائدة"_s;
const QString kSugar = u"سكر أبيض"_s;

QString food()
{
    return stock::categoryText(u'G');
}

void carriedOver(fx::Store& store, const QString& designation, double quantity, double price = 45)
{
    store.insert(u"Stock 31-12"_s, {{u"Désignation"_s, designation},
                                    {u"Categ"_s, food()},
                                    {u"Ref"_s, u"G1"_s},
                                    {u"Quantite"_s, quantity},
                                    {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(price))}});
    store.dm().Stock31_12->Close();
    store.dm().Stock31_12->Open();
}

std::optional<double> carriedOf(fx::Store& store, const QString& designation)
{
    db::TableReader r(store.conn(), u"Stock 31-12"_s);
    while (r.next())
        if (db::toText(r.value(u"Désignation"_s)) == designation)
            return db::toDouble(r.value(u"Quantite"_s));
    return std::nullopt;
}

// Every row of the two stock tables, as stored.
QStringList snapshot(fx::Store& store)
{
    return testdata::storedRows(store.conn(), {u"Stock"_s, u"Stock 31-12"_s});
}

void setQuantity(db::TableObject& t, const QString& designation, double quantity)
{
    QVERIFY(t.Locate(u"Désignation"_s, designation));
    t.Edit();
    t.FieldByName(u"Quantite"_s)->setAsFloat(quantity);
}

} // namespace

void TstStockCorrections::carriedOverChange_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::addColumn<double>("price"); // < 0: the price stays
    QTest::addColumn<double>("expected");
    QTest::newRow("10 to 12 raises the stock by 2") << 7.0 << 10.0 << 12.0 << -1.0 << 9.0;
    QTest::newRow("12 to 10 lowers it by 2") << 7.0 << 12.0 << 10.0 << -1.0 << 5.0;
    // Figures of three and four decimals stored by an earlier version: the stock moves by the
    // change from the old quantity as it was stored, and keeps its own decimals.
    QTest::newRow("old quantity as stored") << 9.996 << 10.004 << 12.0 << -1.0 << 11.992;
    QTest::newRow("stock below 0 brought back, 10.456 to 21") << -10.54 << 10.456 << 21.0 << -1.0 << 0.004;
    QTest::newRow("4.0625 to 4 lowers 48.0625 to 48") << 48.0625 << 4.0625 << 4.0 << -1.0 << 48.0;
    QTest::newRow("unchanged quantity, new price") << 7.0 << 10.0 << 10.0 << 52.0 << 7.0;
}

void TstStockCorrections::carriedOverChange()
{
    QFETCH(double, stock);
    QFETCH(double, before);
    QFETCH(double, after);
    QFETCH(double, price);
    QFETCH(double, expected);
    fx::Store& store = fx::Store::fresh();
    store.addArticle(kOil, food(), stock, 45);
    store.addArticle(kSugar, food(), 3, 20);
    carriedOver(store, kSugar, 1);
    carriedOver(store, kOil, before);
    db::TableObject& carried = *store.dm().Stock31_12;
    {
        stock::CorrectionRules corrections(store.conn(), *store.dm().Stock, carried);
        setQuantity(carried, kOil, after);
        if (price >= 0)
            carried.FieldByName(u"Prix"_s)->setAsFloat(price);
        carried.Post();
        QVERIFY(fx::near(*store.stockOf(kOil), expected));
        QVERIFY(fx::near(*carriedOf(store, kOil), after));
        // Posting again without a change moves nothing more.
        carried.Edit();
        carried.Post();
        QVERIFY(fx::near(*store.stockOf(kOil), expected));
        QVERIFY(fx::near(*store.stockOf(kSugar), 3));
    }
    // Without the corrections a change moves nothing.
    setQuantity(carried, kOil, after + 5);
    carried.Post();
    QVERIFY(fx::near(*store.stockOf(kOil), expected));
}

void TstStockCorrections::carriedOverChangeRefused_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price"); // < 0: the price stays
    QTest::addColumn<QString>("refusal");
    QTest::newRow("article gone from the stock") << u"خل"_s << 12.0 << -1.0 << given(u"notInStock"_s);
    QTest::newRow("-100") << kOil << -100.0 << -1.0 << given(u"quantityBelowZero"_s, u"-100"_s);
    QTest::newRow("three decimals") << kOil << 3.125 << -1.0 << given(u"quantityDecimals"_s, u"3.125"_s);
    QTest::newRow("price 0") << kOil << 10.0 << 0.0 << given(u"priceAboveZero"_s, u"0.00"_s);
    // 10 carried over, 5 in stock: down to 4 would leave -1.
    QTest::newRow("stock would go below 0") << kOil << 4.0 << -1.0 << given(u"stockShort"_s, kOil, u"5"_s);
}

void TstStockCorrections::carriedOverChangeRefused()
{
    QFETCH(QString, article);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(QString, refusal);
    fx::Store& store = fx::Store::fresh();
    store.addArticle(kOil, food(), 5, 45);
    carriedOver(store, kOil, 10);
    carriedOver(store, u"خل"_s, 10); // no longer in Stock
    db::TableObject& carried = *store.dm().Stock31_12;
    stock::CorrectionRules corrections(store.conn(), *store.dm().Stock, carried);
    const QStringList before = snapshot(store);
    setQuantity(carried, article, quantity);
    if (price >= 0)
        carried.FieldByName(u"Prix"_s)->setAsFloat(price);
    try {
        carried.Post();
        QFAIL("posted");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), refusal);
    }
    QCOMPARE(carried.State(), State::Edit);
    QCOMPARE(carried.FieldByName(u"Quantite"_s)->AsFloat(), quantity);
    QCOMPARE(snapshot(store), before);
    carried.Cancel();
}

void TstStockCorrections::stockRowCorrections_data()
{
    // A correction typed into the stock itself: what is stored, or its refusal.
    QTest::addColumn<double>("quantity"); // < -1000: the quantity stays
    QTest::addColumn<double>("price");    // < -1000: the price stays
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("refusal");
    const double stays = -9999;
    QTest::newRow("25") << 25.0 << stays << 25.0 << QString();
    QTest::newRow("0") << 0.0 << stays << 0.0 << QString();
    QTest::newRow("price 52") << stays << 52.0 << 7.0 << QString();
    QTest::newRow("-3") << -3.0 << stays << 7.0 << given(u"stockShort"_s, kOil, u"7"_s);
    QTest::newRow("10.455") << 10.455 << stays << 7.0 << given(u"quantityDecimals"_s, u"10.455"_s);
    QTest::newRow("price 0") << stays << 0.0 << 7.0 << given(u"priceAboveZero"_s, u"0.00"_s);
    QTest::newRow("price -5") << 8.0 << -5.0 << 7.0 << given(u"priceAboveZero"_s, u"-5.00"_s);
}

void TstStockCorrections::stockRowCorrections()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, stored);
    QFETCH(QString, refusal);
    fx::Store& store = fx::Store::fresh();
    store.addArticle(kOil, food(), 7, 45);
    store.addArticle(kSugar, food(), 3, 0); // a price of 0 stored earlier stays while unchanged
    // So does a price of an earlier version with a third decimal: read as the file keeps it.
    const QString salt = u"ملح"_s;
    store.addArticle(salt, food(), 2, 12.345);
    db::TableObject& articles = *store.dm().Stock;
    stock::CorrectionRules corrections(store.conn(), articles, *store.dm().Stock31_12);
    QVERIFY(articles.Locate(u"Désignation"_s, kOil));
    articles.Edit();
    if (quantity > -1000)
        articles.FieldByName(u"Quantite"_s)->setAsFloat(quantity);
    if (price > -1000)
        articles.FieldByName(u"Prix"_s)->setAsFloat(price);
    try {
        articles.Post();
        QVERIFY2(refusal.isEmpty(), "posted");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), refusal);
        QCOMPARE(articles.State(), State::Edit);
        articles.Cancel();
    }
    QCOMPARE(*store.stockOf(kOil), stored);
    QCOMPARE(*store.priceOf(kOil), refusal.isEmpty() && price > -1000 ? price : 45.0);
    setQuantity(articles, kSugar, 4);
    articles.Post();
    QCOMPARE(*store.stockOf(kSugar), 4.0);
    setQuantity(articles, salt, 5);
    articles.Post();
    QCOMPARE(*store.stockOf(salt), 5.0);
    QCOMPARE(*store.priceOf(salt), 12.345);
}

void TstStockCorrections::failureLeavesBothTables()
{
    fx::Store& store = fx::Store::fresh();
    store.addArticle(kOil, food(), 9.996, 45);
    carriedOver(store, kOil, 4);
    TDataModule1& dm = store.dm();
    const QStringList before = snapshot(store);
    {
        stock::CorrectionRules corrections(store.conn(), *dm.Stock, *dm.Stock31_12);
        FailAfterTableWrite fail(u"Stock"_s);
        setQuantity(*dm.Stock31_12, kOil, 12);
        QVERIFY_THROWS_EXCEPTION(text::Error, dm.Stock31_12->Post());
        QVERIFY(fail.failed());
        QCOMPARE(snapshot(store), before);
        QVERIFY(!store.conn().inTransaction());
        QCOMPARE(dm.Stock->State(), State::Browse);
    }
    {
        FailAfterTableWrite fail(u"Stock"_s);
        QVERIFY(dm.Stock31_12->Locate(u"Désignation"_s, kOil));
        QVERIFY_THROWS_EXCEPTION(text::Error,
                                 stock::deleteCarriedOver(store.conn(), *dm.Stock, *dm.Stock31_12));
        QVERIFY(fail.failed());
        QCOMPARE(snapshot(store), before);
    }
    {
        FailAfterTableWrite fail(u"Stock"_s);
        QVERIFY(dm.Stock->Locate(u"Désignation"_s, kOil));
        QVERIFY_THROWS_EXCEPTION(text::Error, stock::deleteArticle(store.conn(), *dm.Stock, *dm.Stock31_12));
        QVERIFY(fail.failed());
        QCOMPARE(snapshot(store), before);
    }
    QCOMPARE(dm.Stock31_12->RecordCount(), 1);
    QCOMPARE(dm.Stock->RecordCount(), 1);
}

void TstStockCorrections::deleteCarriedOver()
{
    fx::Store& store = fx::Store::fresh();
    store.addArticle(kSugar, food(), 3, 20);
    store.addArticle(kOil, food(), 9.996, 45);
    carriedOver(store, kOil, 4);
    carriedOver(store, kSugar, 1);
    TDataModule1& dm = store.dm();
    dm.Stock->setFilter(u"[Désignation] = 'x'"_s);
    dm.Stock->setFiltered(true); // whatever the stock view shows
    QVERIFY(dm.Stock31_12->Locate(u"Désignation"_s, kOil));
    stock::deleteCarriedOver(store.conn(), *dm.Stock, *dm.Stock31_12);
    QVERIFY(fx::near(*store.stockOf(kOil), 5.996)); // its third decimal kept
    QVERIFY(!carriedOf(store, kOil));
    QVERIFY(fx::near(*carriedOf(store, kSugar), 1));

    // More carried over than the stock holds now: refused, nothing deleted.
    carriedOver(store, u"خل"_s, 4);
    store.addArticle(u"خل"_s, food(), 3, 20);
    QVERIFY(dm.Stock31_12->Locate(u"Désignation"_s, u"خل"_s));
    const QStringList held = snapshot(store);
    try {
        stock::deleteCarriedOver(store.conn(), *dm.Stock, *dm.Stock31_12);
        QFAIL("deleted");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), given(u"stockShort"_s, u"خل"_s, u"3"_s));
    }
    QCOMPARE(snapshot(store), held);

    // An article Stock no longer holds: refused, nothing deleted.
    carriedOver(store, u"ملح"_s, 2);
    const QStringList before = snapshot(store);
    QVERIFY(dm.Stock31_12->Locate(u"Désignation"_s, u"ملح"_s));
    QVERIFY_THROWS_EXCEPTION(text::Error, stock::deleteCarriedOver(store.conn(), *dm.Stock, *dm.Stock31_12));
    QCOMPARE(snapshot(store), before);
}

void TstStockCorrections::articleUseAndDeletion()
{
    fx::Store& store = fx::Store::fresh();
    const auto line = [&](const QString& table, const QString& designation) {
        store.insert(table, {{u"Désignation"_s, designation}, {u"Quantite"_s, 1.0}});
    };
    line(u"Bon_Ligne"_s, kOil);
    line(u"Bon_Sort_Ligne"_s, kOil);
    line(u"Bon_Sort_Ligne"_s, kSugar);
    QCOMPARE(stock::articleUse(store.conn(), kOil), stock::ArticleUse::EntryLines);
    QCOMPARE(stock::articleUse(store.conn(), kSugar), stock::ArticleUse::ExitLines);
    QCOMPARE(stock::articleUse(store.conn(), kSugar + u' '), stock::ArticleUse::None);

    store.addArticle(u"ملح"_s, food(), 2, 10);
    store.addArticle(u"خل"_s, food(), 2, 10);
    carriedOver(store, u"ملح"_s, 5);
    carriedOver(store, u"خل"_s, 5);
    TDataModule1& dm = store.dm();
    QVERIFY(dm.Stock->Locate(u"Désignation"_s, u"ملح"_s));
    stock::deleteArticle(store.conn(), *dm.Stock, *dm.Stock31_12);
    QVERIFY(!store.stockOf(u"ملح"_s));
    QVERIFY(!carriedOf(store, u"ملح"_s));
    QVERIFY(carriedOf(store, u"خل"_s));
    QVERIFY(store.stockOf(u"خل"_s));
}
