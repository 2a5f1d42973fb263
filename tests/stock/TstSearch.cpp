// The stock search without its window: the filter texts against real table objects, which
// document a view prints, the consumption, supply and receiver summaries, and the stock card.
#include "StockFixture.h"
#include "TstStock.h"

#include "stock/StockCard.h"
#include "stock/StockMovements.h"
#include "stock/StockRules.h"
#include "stock/StockSearchRules.h"
#include "stock/StockSummaries.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"

#include <QSet>
#include <QTest>
#include <map>

using namespace Qt::StringLiterals;
namespace search = stock::search;
using search::Document;
using search::View;

namespace {

// Checks the stock search's rules away from any window: filter texts applied to real table
// objects, which document each view and option set prints, the consumption, supply and receiver
// summaries, and the stock card with its writing into a sheet. Vouchers writes voucher and line
// rows straight into the file, in the shape the voucher windows store them. reopen closes and
// opens the table objects so that they read those rows, while the summaries and the card read
// through store.conn(). Several cases use figures with three and four decimals whose sums must
// come out exactly.
const QString kOil = u"زيت المائدة"_s;
const QString kSugar = u"سكر أبيض"_s;
const QString kRice = u"أرز"_s;
const QString kNour = u"مؤسسة النور"_s;
const QString kHidab = u"شركة الهضاب"_s;
const QString kAhmed = u"بن علي أحمد"_s;
const QString kMourad = u"سعيدي مراد"_s;

// The category text for code G, written on every line Vouchers stores and on the articles that
// most tests add.
QString food()
{
    return stock::categoryText(u'G');
}

// Midnight of the given day, as the voucher dates are stored.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Vouchers and lines written as the voucher windows store them.
struct Vouchers
{
    // The store that every insert writes into; Vouchers keeps no other state.
    fx::Store& store;

    void entry(int number, const QDateTime& date, const QString& supplier)
    {
        // An entry voucher header; a summary reaches its supplier through this row.
        store.insert(u"Bon_L"_s, {{u"N°_BL"_s, number}, {u"Date_BL"_s, date}, {u"Fourn"_s, supplier}});
    }
    // Each line gets category G, N° 1, and its price stored through db::currencyValue; ref
    // defaults to G1, so a different ref makes a different summary row.
    void entryLine(int voucher, const QDateTime& date, const QString& designation, double quantity,
                   double price, const QString& ref = u"G1"_s)
    {
        store.insert(u"Bon_Ligne"_s, {{u"N°_BL"_s, voucher},
                                      {u"Date_BL"_s, date},
                                      {u"Désignation"_s, designation},
                                      {u"Categ"_s, food()},
                                      {u"Ref"_s, ref},
                                      {u"N°"_s, 1},
                                      {u"Quantite"_s, quantity},
                                      {u"Prix_U"_s, db::currencyValue(text::Currency::fromDouble(price))}});
    }
    // An exit voucher header, carrying the receiver in Fonc.
    void exit(int number, const QDateTime& date, const QString& receiver)
    {
        store.insert(u"Bon_Sort"_s, {{u"N°_BS"_s, number}, {u"Date_BS"_s, date}, {u"Fonc"_s, receiver}});
    }
    // An exit line with the same defaults as an entry line, but with no price.
    void exitLine(int voucher, const QDateTime& date, const QString& designation, double quantity,
                  const QString& ref = u"G1"_s)
    {
        store.insert(u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, voucher},
                                           {u"Date_BS"_s, date},
                                           {u"Désignation"_s, designation},
                                           {u"Categ"_s, food()},
                                           {u"Ref"_s, ref},
                                           {u"Quantite"_s, quantity}});
    }
    // A row of the Stock 31-12 table, which the card shows as its opening row.
    void carriedOver(const QString& designation, double quantity, double price, const QString& ref = u"G1"_s)
    {
        store.insert(u"Stock 31-12"_s, {{u"Désignation"_s, designation},
                                        {u"Categ"_s, food()},
                                        {u"Ref"_s, ref},
                                        {u"N°"_s, 1},
                                        {u"Quantite"_s, quantity},
                                        {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(price))}});
    }
};

// Reads through a ViewReader, so the rows follow the table object's current filter and its link to
// a master table; every value comes back as text.
QStringList shownColumn(db::TableObject& t, const QString& field)
{
    QStringList out;
    db::ViewReader r(t);
    while (r.next())
        out << db::toText(r.value(field));
    return out;
}

// Both ends of this range are included, as dateRangesIncludeBothEnds checks.
const search::DateRange kMarch{QDate(2026, 3, 1), QDate(2026, 3, 31)};

// The table objects read again what was written straight into the file.
void reopen(fx::Store& store)
{
    // Rows inserted straight into the file are not seen by an open table object until it is closed
    // and opened again.
    TDataModule1& dm = store.dm();
    for (db::TableObject* t :
         {dm.Stock, dm.Stock31_12, dm.Bon_L, dm.Bon_ligne, dm.Bon_sort, dm.Bon_sort_ligne}) {
        t->Close();
        t->Open();
    }
}

} // namespace

// ---- filters and documents ----

void TstSearch::filtersMatchValuesExactly_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    // A single quote inside the value must not end the filter's text.
    const QString quoted = u"زيت 'الزيتون'"_s;
    // Characters that pattern matching treats as wildcards, which must match only themselves.
    const QString wild = u"قهوة*%_?["_s;
    QTest::newRow("article") << search::articleFilter(kOil) << QStringList{kOil};
    QTest::newRow("article with a quote") << search::articleFilter(quoted) << QStringList{quoted};
    QTest::newRow("wildcards are letters") << search::articleFilter(wild) << QStringList{wild};
    // All three food articles are shown, but not قهوةxx, which belongs to category O.
    QTest::newRow("category") << search::categoryFilter(food()) << QStringList{kOil, quoted, wild};
    // The trailing blank is part of the category, and only the article of that exact category is
    // shown.
    QTest::newRow("category with its blank")
        << search::categoryFilter(u"عتاد ووسائل مخبريــة "_s) << QStringList{u"مجهر"_s};
    QTest::newRow("article and category")
        << search::articleAndCategoryFilter(kOil, food()) << QStringList{kOil};
    // The article exists, but in another category, so nothing is shown.
    QTest::newRow("article of another category")
        << search::articleAndCategoryFilter(u"مجهر"_s, food()) << QStringList{};
    // Choosing nothing gives an empty filter text, which the test body treats as not narrowing the
    // list.
    QTest::newRow("summary: nothing chosen") << search::summaryFilter({}, {}) << QStringList{};
}

void TstSearch::filtersMatchValuesExactly()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    fx::Store& store = fx::Store::fresh();
    for (const QString& name : {kOil, u"زيت 'الزيتون'"_s, u"قهوة*%_?["_s, u"قهوةxx"_s})
        store.addArticle(name, name == u"قهوةxx"_s ? stock::categoryText(u'O') : food(), 1);
    store.addArticle(u"مجهر"_s, u"عتاد ووسائل مخبريــة "_s, 1);
    // Its designation begins with مجهر, but an exact match on مجهر does not show it.
    store.addArticle(u"مجهر ضوئي"_s, stock::categoryText(u'N'), 1);
    db::TableObject& t = *store.dm().Stock;
    // An empty filter is not applied to the table; the row only checks that it expects nothing.
    if (filter.isEmpty()) {
        QVERIFY(shown.isEmpty()); // no filter: the list is not narrowed
        return;
    }
    t.setFilter(filter);
    t.setFiltered(true);
    QCOMPARE(shownColumn(t, u"Désignation"_s), shown);
    t.setFiltered(false);
}

void TstSearch::dateRangesIncludeBothEnds()
{
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    // Five days around March; the fourth falls at 17:30 on the range's last day.
    const QDateTime days[] = {day(2026, 2, 28), day(2026, 3, 1), day(2026, 3, 15),
                              QDateTime(QDate(2026, 3, 31), QTime(17, 30)), day(2026, 4, 1)};
    int n = 0;
    for (const QDateTime& d : days) {
        // Each day gets an exit and an entry voucher with the same number, from 1 to 5.
        v.exit(++n, d, kAhmed);
        v.entry(n, d, kNour);
    }
    reopen(store);
    db::TableObject& exits = *store.dm().Bon_sort;
    exits.setFilter(search::exitVoucherFilter(kMarch, kAhmed));
    exits.setFiltered(true);
    // 28 February and 1 April are left out, and 17:30 on 31 March is kept, so the last day counts
    // whole.
    QCOMPARE(shownColumn(exits, u"N°_BS"_s), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
    // A receiver with one trailing blank matches none of the five vouchers.
    exits.setFilter(search::exitVoucherFilter(kMarch, kAhmed + u' '));
    QCOMPARE(exits.RecordCount(), 0);
    // With no range, every voucher of the receiver is shown.
    exits.setFilter(search::exitVoucherFilter(std::nullopt, kAhmed));
    QCOMPARE(exits.RecordCount(), 5);
    exits.setFiltered(false);
    db::TableObject& entries = *store.dm().Bon_L;
    entries.setFilter(search::entryVoucherFilter(kMarch, {}));
    entries.setFiltered(true);
    QCOMPARE(shownColumn(entries, u"N°_BL"_s), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
    entries.setFiltered(false);
    // No range and no receiver give an empty filter text.
    QVERIFY(search::exitVoucherFilter(std::nullopt, {}).isEmpty());
}

void TstSearch::printedDocument_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("options"); // c: card armed, r: receiver, n: number, s: supplier, d: detailed
    QTest::addColumn<int>("document");
    // Each row stores its view and document as ints so that they fit QTest's columns.
    const auto row = [](const char* name, View v, const char* options, Document d) {
        QTest::newRow(name) << int(v) << QString::fromLatin1(options) << int(d);
    };
    row("stock", View::Stock, "", Document::StockList);
    row("31-12", View::Stock3112, "", Document::Stock3112List);
    row("consumption", View::Consumption, "", Document::Consumption);
    row("consumption by receiver", View::Consumption, "r", Document::Consumption);
    row("consumption by number", View::Consumption, "n", Document::ExitVoucher);
    row("consumption by receiver and number", View::Consumption, "rn", Document::ExitVoucher);
    row("supply", View::Supply, "", Document::Supply);
    row("supply by supplier", View::Supply, "s", Document::SupplyInvoice);
    row("supply by supplier, detailed", View::Supply, "sd", Document::DetailedInvoice);
    row("supply by number", View::Supply, "n", Document::VoucherInvoice);
    row("supply by number, detailed", View::Supply, "nd", Document::VoucherInvoice);
    row("supply by number and supplier", View::Supply, "ns", Document::VoucherInvoice);
    row("supply, detailed alone", View::Supply, "d", Document::None);
    row("no view", View::None, "", Document::None);
    // With the card armed, every view prints the card, whatever other option is set.
    for (const View v : {View::None, View::Stock, View::Stock3112, View::Consumption, View::Supply})
        QTest::addRow("card, view %d", int(v)) << int(v) << u"crnsd"_s << int(Document::Card);
}

void TstSearch::printedDocument()
{
    QFETCH(int, view);
    QFETCH(QString, options);
    QFETCH(int, document);
    search::PrintOptions o;
    o.cardArmed = options.contains(u'c');
    o.byReceiver = options.contains(u'r');
    o.byNumber = options.contains(u'n');
    o.bySupplier = options.contains(u's');
    o.detailed = options.contains(u'd');
    const Document d = search::printedDocument(View(view), o);
    QCOMPARE(int(d), document);
    const int page = search::pageOf(d);
    // Every document has a page from 0 to 8, and page 0 belongs only to None and Card.
    QVERIFY(page >= 0 && page <= 8);
    QCOMPARE(page == 0, d == Document::None || d == Document::Card);
}

void TstSearch::lineTablesDetachAndAttach()
{
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    v.exit(1, day(2026, 3, 1), kAhmed);
    v.exit(2, day(2026, 3, 2), kMourad);
    v.exitLine(1, day(2026, 3, 1), kOil, 1);
    v.exitLine(2, day(2026, 3, 2), kSugar, 2);
    v.exitLine(2, day(2026, 3, 2), kRice, 3);
    reopen(store);
    TDataModule1& dm = store.dm();
    // On voucher 1, the linked line table shows only that voucher's single line.
    dm.Bon_sort->First();
    QCOMPARE(dm.Bon_sort_ligne->RecordCount(), 1);
    // Once detached, the table shows all three lines and stops following the current voucher.
    search::detachLines(*dm.Bon_sort_ligne);
    QVERIFY(!search::linesAttached(*dm.Bon_sort_ligne));
    QCOMPARE(dm.Bon_sort_ligne->RecordCount(), 3);
    dm.Bon_sort->Next(); // a detached table no longer follows its vouchers
    QCOMPARE(dm.Bon_sort_ligne->RecordCount(), 3);
    // A filter set while detached, which attaching must clear.
    dm.Bon_sort_ligne->setFilter(search::articleFilter(kRice));
    dm.Bon_sort_ligne->setFiltered(true);
    // Attaching clears the filter and follows voucher 2, current since the Next call above, so its
    // two lines are shown.
    search::attachLines(*dm.Bon_sort_ligne, dm.DataSource18, u"N°_BS"_s);
    QVERIFY(search::linesAttached(*dm.Bon_sort_ligne));
    QVERIFY(!dm.Bon_sort_ligne->Filtered());
    QCOMPARE(shownColumn(*dm.Bon_sort_ligne, u"Désignation"_s), (QStringList{kSugar, kRice}));
}

// ---- summaries ----

void TstSearch::consumption_data()
{
    QTest::addColumn<QList<double>>("lines");
    QTest::addColumn<double>("total");
    // Lines an earlier version stored with three and four decimals: their sum, exactly.
    QTest::newRow("1.256 then 2") << QList<double>{1.256, 2} << 3.256;
    QTest::newRow("2 then 1.256") << QList<double>{2, 1.256} << 3.256;
    QTest::newRow("a single 1.256") << QList<double>{1.256} << 1.256;
    QTest::newRow("1.005 three times") << QList<double>{1.005, 1.005, 1.005} << 3.015;
    // 990.1 + 0.0025 + 3.1316 = 993.2341.
    QTest::newRow("onions to the ten-thousandth")
        << QList<double>{990.1, 0.0025, 3.1316} << 993.2341;
}

void TstSearch::consumption()
{
    QFETCH(QList<double>, lines);
    QFETCH(double, total);
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    v.exit(1, day(2026, 3, 2), kAhmed);
    for (double q : lines)
        v.exitLine(1, day(2026, 3, 2), kOil, q);
    // A sugar line with ref G2, which makes a second summary row.
    v.exitLine(1, day(2026, 3, 2), kSugar, 4, u"G2"_s);
    QList<int> steps;
    // The progress callback is called with (done, all), and each call's pair is recorded.
    const auto rows = stock::consumptionSummary(store.conn(), std::nullopt,
                                                [&](int done, int all) { steps << done << all; });
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].designation, kOil); // in the order the articles are first met
    QCOMPARE(rows[0].quantity, fx::qty(total));
    QCOMPARE(rows[0].ref, u"G1"_s);
    QCOMPARE(rows[0].categ, food());
    // Consumption rows carry no price, supplier or date.
    QVERIFY(!rows[0].price && !rows[0].name && !rows[0].date);
    QCOMPARE(rows[1].ref, u"G2"_s);
    // One unit of progress for each line, the sugar line included.
    const int count = int(lines.size()) + 1;
    // count + 1 calls, from done 0 to done == all == count; with two oil lines, count is 3 and
    // there are 4 calls making 8 entries.
    QCOMPARE(steps.size(), 2 * (count + 1));
    QCOMPARE(steps.first(), 0);
    QCOMPARE(steps.last(), count);
    QCOMPARE(steps[steps.size() - 2], count);
}

void TstSearch::supplyRowsByPrice_data()
{
    // Deliveries "voucher:supplier:day:article:quantity:price", in recording order; the rows
    // "article supplier day quantity price", in the summary's order.
    QTest::addColumn<QStringList>("deliveries");
    QTest::addColumn<QStringList>("rows");
    // Voucher 2 is recorded first, but the row dated day 1 comes first.
    QTest::newRow("two prices give two rows, earliest first")
        << QStringList{u"2:H:10:oil:5:60"_s, u"1:N:1:oil:10:50"_s}
        << QStringList{u"oil N 1 10 50"_s, u"oil H 10 5 60"_s};
    QTest::newRow("one price from one supplier is one row")
        << QStringList{u"1:N:1:oil:10:50"_s, u"2:N:10:oil:5:50"_s, u"2:N:10:sugar:4:20"_s}
        << QStringList{u"oil N 1 15 50"_s, u"sugar N 10 4 20"_s};
    QTest::newRow("one price from two suppliers is a row each")
        << QStringList{u"1:N:1:oil:10:50"_s, u"2:H:10:oil:5:50"_s}
        << QStringList{u"oil N 1 10 50"_s, u"oil H 10 5 50"_s};
    // 10 + 6 = 16 at 50, dated the 1st, and 4 at 55 stays a separate row.
    QTest::newRow("a price that comes back joins its row")
        << QStringList{u"1:N:1:oil:10:50"_s, u"2:N:5:oil:4:55"_s, u"3:N:9:oil:6:50"_s}
        << QStringList{u"oil N 1 16 50"_s, u"oil N 5 4 55"_s};
    // Priced rows add the quantities as stored: 1.256 + 2 is 3.256, as the deliveries were paid.
    QTest::newRow("quantities as stored")
        << QStringList{u"1:N:1:oil:1.256:100"_s, u"2:N:2:oil:2:100"_s} << QStringList{u"oil N 1 3.256 100"_s};
}

void TstSearch::supplyRowsByPrice()
{
    QFETCH(QStringList, deliveries);
    QFETCH(QStringList, rows);
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    // The short names used in the data rows, mapped to the stored designations and supplier names.
    const std::map<QString, QString> names{
        {u"N"_s, kNour}, {u"H"_s, kHidab}, {u"oil"_s, kOil}, {u"sugar"_s, kSugar}};
    // The reverse map, so the summary's rows can be written back in short form.
    std::map<QString, QString> shortNames;
    for (const auto& [k, name] : names)
        shortNames[name] = k;
    QSet<int> vouchers;
    for (const QString& d : deliveries) {
        const QStringList f = d.split(u':');
        const int number = f[0].toInt();
        const QDateTime date = day(2026, 3, f[2].toInt());
        // A voucher header is written only once, by the first delivery that uses its number.
        if (!vouchers.contains(number)) {
            v.entry(number, date, names.at(f[1]));
            vouchers.insert(number);
        }
        v.entryLine(number, date, names.at(f[3]), f[4].toDouble(), f[5].toDouble());
    }
    QStringList got;
    double amounts = 0;
    for (const stock::SummaryRow& r : stock::supplySummary(store.conn(), std::nullopt)) {
        got << u"%1 %2 %3 %4 %5"_s.arg(shortNames.at(r.designation), shortNames.at(*r.name))
                   .arg(r.date->date().day())
                   .arg(r.quantity.toDouble())
                   .arg(r.price->toDouble());
        // Each row's quantity times its price, summed over the whole summary.
        amounts += r.quantity.toDouble() * r.price->toDouble();
    }
    QCOMPARE(got, rows);
    // Every row's amount is what its deliveries came to.
    double delivered = 0;
    for (const QString& d : deliveries)
        delivered += d.section(u':', 4, 4).toDouble() * d.section(u':', 5, 5).toDouble();
    // The total over the rows must equal the total over the deliveries, since grouping by price
    // moves no amount between rows.
    QVERIFY(fx::near(amounts, delivered));
}

void TstSearch::rangeKeepsItsFirstAndLastDay()
{
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    const QDateTime days[] = {day(2026, 2, 28), day(2026, 3, 1), day(2026, 3, 15), day(2026, 3, 31),
                              day(2026, 4, 1)};
    // Only 1, 2 and 4 fall in March, so each summary should give 7; over all days the sum is 100 +
    // 1 + 2 + 4 + 200 = 307.
    const double quantities[] = {100, 1, 2, 4, 200};
    for (int i = 0; i < 5; ++i) {
        v.exit(i + 1, days[i], kAhmed);
        v.exitLine(i + 1, days[i], kOil, quantities[i]);
        v.entry(i + 1, days[i], kNour);
        v.entryLine(i + 1, days[i], kOil, quantities[i], 10);
    }
    const auto consumed = stock::consumptionSummary(store.conn(), kMarch);
    const auto supplied = stock::supplySummary(store.conn(), kMarch);
    const auto received = stock::receiverSummary(store.conn(), kAhmed, kMarch);
    for (const auto* rows : {&consumed, &supplied, &received}) {
        QCOMPARE(rows->size(), size_t(1));
        QCOMPARE(rows->front().quantity, fx::qty(7));
    }
    // A row's date is its first delivery inside the range, not 28 February.
    QCOMPARE(*supplied.front().date, day(2026, 3, 1));
    QCOMPARE(*received.front().date, day(2026, 3, 1));
    QCOMPARE(*received.front().name, kAhmed);
    QCOMPARE(stock::consumptionSummary(store.conn(), std::nullopt).front().quantity, fx::qty(307));
}

void TstSearch::receiverComparedExactly_data()
{
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<bool>("inRange");
    // A negative total means the summary is expected to be empty.
    QTest::addColumn<double>("total"); // < 0: empty summary
    // Without a range, vouchers 1 and 3 give 2 + 3 = 5.
    QTest::newRow("the receiver") << kAhmed << false << 5.0;
    // Only voucher 2's receiver has the trailing blank, so its summary is 2.
    QTest::newRow("one blank more is another receiver") << kAhmed + u' ' << false << 2.0;
    // Mourad's only voucher is dated February, outside the March range.
    QTest::newRow("nothing in the range") << kMourad << true << -1.0;
    QTest::newRow("nobody of that name") << u"مجهول"_s << false << -1.0;
}

void TstSearch::receiverComparedExactly()
{
    QFETCH(QString, receiver);
    QFETCH(bool, inRange);
    QFETCH(double, total);
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    // Stored out of number order: the summary walks the vouchers by number.
    v.exit(3, day(2026, 3, 5), kAhmed);
    v.exitLine(3, day(2026, 3, 5), kOil, 3);
    v.exit(1, day(2026, 3, 2), kAhmed);
    v.exitLine(1, day(2026, 3, 2), kOil, 2, u"G9"_s);
    v.exit(2, day(2026, 3, 3), kAhmed + u' ');
    v.exitLine(2, day(2026, 3, 3), kOil, 2);
    v.exit(4, day(2026, 2, 3), kMourad);
    v.exitLine(4, day(2026, 2, 3), kOil, 9);
    QList<int> steps;
    const auto rows =
        stock::receiverSummary(store.conn(), receiver, inRange ? std::optional(kMarch) : std::nullopt,
                               [&](int done, int all) { steps << done << all; });
    // Vouchers 1, 2 and 3 pass the March range; with no range all 4 count, whoever the receiver
    // is.
    QCOMPARE(steps.last(), inRange ? 3 : 4); // per voucher that passes the range
    if (total < 0) {
        QVERIFY(rows.empty());
        return;
    }
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].quantity, fx::qty(total));
    QCOMPARE(*rows[0].name, receiver);
    if (receiver == kAhmed) {
        // G9 comes from voucher 1, which the summary reaches first although it was stored after
        // voucher 3.
        QCOMPARE(rows[0].ref, u"G9"_s); // voucher 1 is met first
        QCOMPARE(*rows[0].date, day(2026, 3, 2));
    }
}

void TstSearch::missingVoucherStopsTheDocument_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("message");
    QTest::newRow("supply summary") << u"supply"_s << u"وصل الدخول رقم 7 غير موجود"_s;
    QTest::newRow("card, an entry") << u"card entry"_s << u"وصل الدخول رقم 7 غير موجود"_s;
    QTest::newRow("card, an exit") << u"card exit"_s << u"وصل الخروج رقم 8 غير موجود"_s;
}

void TstSearch::missingVoucherStopsTheDocument()
{
    QFETCH(QString, document);
    QFETCH(QString, message);
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    store.addArticle(kOil, food(), 10, 50);
    v.entry(1, day(2026, 3, 1), kNour);
    v.entryLine(1, day(2026, 3, 1), kOil, 4, 20);
    v.exit(1, day(2026, 3, 3), kAhmed);
    v.exitLine(1, day(2026, 3, 3), kOil, 1);
    // A line whose voucher header was never written: exit 8 for the exit row, entry 7 for the
    // other two rows.
    if (document == u"card exit")
        v.exitLine(8, day(2026, 3, 2), kOil, 2); // its voucher is gone
    else
        v.entryLine(7, day(2026, 3, 2), kOil, 3, 10);
    // Both builders must stop with a text::Error naming the missing voucher; reaching QFAIL means
    // a document was built anyway.
    try {
        if (document == u"supply")
            stock::supplySummary(store.conn(), std::nullopt);
        else
            stock::stockCard(store.conn(), *stock::findArticle(store.conn(), kOil), QDate(2026, 3, 15));
        QFAIL("built");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), message);
    }
}

void TstSearch::writerReplacesTheSummaryAtOnce()
{
    fx::Store& store = fx::Store::fresh();
    db::TableObject& summary = *store.dm().Bon_sort_ligne2;
    // A supply row with a price, a supplier and a date, and a consumption row with none of them.
    stock::SummaryRow supplied{u"G1"_s, food(),         kOil, fx::qty(15), text::Currency::fromDouble(50),
                               kNour,   day(2026, 3, 1)};
    stock::SummaryRow consumed{u"G2"_s, food(), kSugar, fx::qty(1.256), {}, {}, {}};
    // A filter set beforehand, which writeSummary must clear.
    summary.setFilter(search::articleFilter(kRice));
    summary.setFiltered(true);
    stock::writeSummary(summary, {supplied, consumed});
    QVERIFY(!summary.Filtered());
    QCOMPARE(summary.RecordCount(), 2);
    // After writing, the table object stands on the first row.
    QCOMPARE(summary.RecNo(), 1);
    QCOMPARE(summary.FieldByName(u"fourn"_s)->AsString(), kNour);
    QCOMPARE(summary.FieldByName(u"Prix_U"_s)->AsFloat(), 50.0);
    QCOMPARE(summary.FieldByName(u"Date_BS"_s)->AsDateTime(), day(2026, 3, 1));
    summary.Next();
    QCOMPARE(summary.FieldByName(u"Quantite"_s)->AsFloat(), 1.256);
    // The consumption row leaves the supplier and price at their insertion defaults.
    QCOMPARE(summary.FieldByName(u"fourn"_s)->AsString(), QString()); // the insertion defaults
    QCOMPARE(summary.FieldByName(u"Prix_U"_s)->AsFloat(), 0.0);
    // Ord numbers the rows in the order they were written.
    QCOMPARE(summary.FieldByName(u"Ord"_s)->AsInteger(), 2);

    // A row the table cannot hold: nothing of the new summary is written, the old one stays.
    stock::SummaryRow tooLong = consumed;
    // A Ref of 61 characters, which the table cannot hold.
    tooLong.ref = QString(61, u'x');
    // The failure comes as a db::Error, and the two rows written before stay in the file.
    QVERIFY_THROWS_EXCEPTION(db::Error, stock::writeSummary(summary, {consumed, tooLong}));
    QCOMPARE(store.rows(u"Bon_Sort_ligne2"_s), 2);
    // Reopening reads the file again, which still holds the earlier summary.
    summary.Close();
    summary.Open();
    QCOMPARE(shownColumn(summary, u"Désignation"_s), (QStringList{kOil, kSugar}));
}

// ---- the stock card ----

namespace {

// One text per card row, "date entry/exit +in -out =balance", with rows joined by "; ", so a whole
// card compares as a single string.
QString describe(const std::vector<stock::CardRow>& card)
{
    QStringList out;
    for (const auto& r : card)
        out << QString(u"%1 %2 +%3 -%4 =%5"_s)
                   .arg(r.date.date().toString(u"dd-MM-yyyy"_s), r.entryVoucher + u'/' + r.exitVoucher)
                   .arg(r.quantityIn.toDouble())
                   .arg(r.quantityOut.toDouble())
                   .arg(r.balance.toDouble());
    return out.join(u"; "_s);
}

} // namespace

void TstSearch::card_data()
{
    QTest::addColumn<bool>("exitRecordedFirst");
    QTest::newRow("entry recorded first") << false;
    QTest::newRow("exit recorded first") << true;
}

void TstSearch::card()
{
    QFETCH(bool, exitRecordedFirst);
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    // The article stands at 12 and costs 60; its opening row is 10 at 45.
    store.addArticle(kOil, food(), 12, 60);
    v.carriedOver(kOil, 10, 45);
    const auto entry = [&] {
        v.entry(4, day(2026, 3, 2), kNour);
        v.entryLine(4, day(2026, 3, 2), kOil, 5, 50);
    };
    const auto issue = [&] {
        v.exit(9, day(2026, 3, 2), kAhmed);
        v.exitLine(9, day(2026, 3, 2), kOil, 3);
    };
    // The card must come out the same whatever order the two vouchers were recorded in.
    if (exitRecordedFirst) {
        issue();
        entry();
    } else {
        entry();
        issue();
    }
    const auto article = stock::findArticle(store.conn(), kOil);
    const auto card = stock::stockCard(store.conn(), *article, QDate(2026, 3, 15));
    // 10 + 5 = 15, then 15 - 3 = 12, with the entry before the exit on the same day.
    QCOMPARE(describe(card), u"31-12-2025 / +0 -0 =10; 02-03-2026 4/ +5 -0 =15; 02-03-2026 /9 +0 -3 =12"_s);
    QCOMPARE(card[0].name, stock::openingText());
    QCOMPARE(card[0].price.toDouble(), 45.0);
    QCOMPARE(card[1].name, kNour);
    QCOMPARE(card[2].name, kAhmed);
    QCOMPARE(card[1].price.toDouble(), 60.0); // the article's current price, not the delivery's
    QCOMPARE(card[2].price.toDouble(), 60.0);
    QCOMPARE(card[0].sequence, 0);
    QCOMPARE(card[1].sequence, 1); // entries are numbered before exits
    QCOMPARE(card[2].sequence, 2);
}

void TstSearch::cardWithoutHistory()
{
    fx::Store& store = fx::Store::fresh();
    // There is no row in Stock 31-12, and the stock of 7 does not feed the card.
    store.addArticle(kOil, food(), 7, 60, 3);
    const auto card =
        stock::stockCard(store.conn(), *stock::findArticle(store.conn(), kOil), QDate(2026, 1, 1));
    // The card still has one opening row, dated 31-12-2025, with zero balance and zero price,
    // carrying the article's Ref and designation.
    QCOMPARE(card.size(), size_t(1));
    QCOMPARE(card[0].date, day(2025, 12, 31));
    QCOMPARE(card[0].balance, text::Quantity());
    QCOMPARE(card[0].price.toDouble(), 0.0);
    QCOMPARE(card[0].ref, u"G3"_s);
    QCOMPARE(card[0].designation, kOil);
}

void TstSearch::cardBalances_data()
{
    QTest::addColumn<QString>("moves"); // date:+q or date:-q, in recording order
    QTest::addColumn<QString>("expected");
    // A line an earlier version stored with three decimals counts as the card prints it.
    QTest::newRow("2.456 received counts as 2.456")
        << u"2026-03-02:+2.456"_s << u"31-12-2025 / +0 -0 =10; 02-03-2026 1/ +2.456 -0 =12.456"_s;
    // Exit 1 on 2 March and entry 2 on 20 November: the November entry comes right after the
    // opening row, 10 + 4 = 14, then 14 - 3 = 11.
    QTest::newRow("a movement before the opening date follows the opening row")
        << u"2026-03-02:-3;2025-11-20:+4"_s
        << u"31-12-2025 / +0 -0 =10; 20-11-2025 2/ +4 -0 =14; 02-03-2026 /1 +0 -3 =11"_s;
    // Vouchers are numbered 1 to 4 in recording order. On the 2nd, entry 4 gives 11, then exit 2
    // gives 9; on the 5th, entry 3 gives 15, then exit 1 gives 14.
    QTest::newRow("by date, then entries before exits")
        << u"2026-03-05:-1;2026-03-02:-2;2026-03-05:+6;2026-03-02:+1"_s
        << u"31-12-2025 / +0 -0 =10; 02-03-2026 4/ +1 -0 =11; 02-03-2026 /2 +0 -2 =9; "
           u"05-03-2026 3/ +6 -0 =15; 05-03-2026 /1 +0 -1 =14"_s;
}

void TstSearch::cardBalances()
{
    QFETCH(QString, moves);
    QFETCH(QString, expected);
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    store.addArticle(kOil, food(), 0, 60);
    v.carriedOver(kOil, 10, 45);
    // One counter numbers both entries and exits, so each voucher number matches its move's place
    // in the string.
    int number = 0;
    for (const QString& move : moves.split(u';')) {
        const QDateTime date(QDate::fromString(move.section(u':', 0, 0), u"yyyy-MM-dd"_s), QTime(0, 0));
        // Everything after the colon, sign included; a positive value makes an entry and a
        // negative one an exit of its size.
        const double q = move.section(u':', 1).toDouble();
        ++number;
        if (q > 0) {
            v.entry(number, date, kNour);
            v.entryLine(number, date, kOil, q, 50);
        } else {
            v.exit(number, date, kAhmed);
            v.exitLine(number, date, kOil, -q);
        }
    }
    const auto card =
        stock::stockCard(store.conn(), *stock::findArticle(store.conn(), kOil), QDate(2026, 3, 15));
    QCOMPARE(describe(card), expected);
}

void TstSearch::cardWrittenInItsOrder()
{
    fx::Store& store = fx::Store::fresh();
    Vouchers v{store};
    store.addArticle(kOil, food(), 0, 60);
    // A supplier name of 200 characters, which the sheet shows cut to 160.
    const QString longName = QString(200, u'م');
    v.entry(1, day(2026, 3, 2), longName);
    v.entryLine(1, day(2026, 3, 2), kOil, 5, 50);
    // The exit on 1 March comes before the entry on 2 March on the card.
    v.exit(8, day(2026, 3, 1), QString()); // a receiver left empty
    v.exitLine(8, day(2026, 3, 1), kOil, 2);
    db::TableObject& sheet = *store.dm().Fiche_S;
    // An index set on the sheet beforehand, which writeCard leaves cleared.
    sheet.setIndexFieldNames(u"Date_F;Total"_s);
    // writeCard replaces this row, so only the card's three rows remain.
    sheet.Append(); // a row of an earlier card
    sheet.Post();
    stock::writeCard(
        sheet, stock::stockCard(store.conn(), *stock::findArticle(store.conn(), kOil), QDate(2026, 3, 15)));
    QCOMPARE(sheet.IndexFieldNames(), QString());
    QCOMPARE(sheet.RecordCount(), 3);
    QCOMPARE(shownColumn(sheet, u"Nom"_s),
             (QStringList{stock::openingText(), QString(), longName.left(160)}));
    QCOMPARE(shownColumn(sheet, u"N°_BS"_s), (QStringList{QString(), u"8"_s, QString()}));
    QCOMPARE(shownColumn(sheet, u"Total"_s), (QStringList{u"0"_s, u"2"_s, u"1"_s}));
    // 0 - 2 = -2 after the exit, then -2 + 5 = 3 after the entry.
    QCOMPARE(shownColumn(sheet, u"Reste"_s), (QStringList{u"0"_s, u"-2"_s, u"3"_s}));
    // The opening row has no carried-over price, and the movements show the article's 60.
    QCOMPARE(shownColumn(sheet, u"Prix_U"_s), (QStringList{u"0"_s, u"60"_s, u"60"_s}));
}
