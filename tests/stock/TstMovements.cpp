// The eight stock movements against a real database: what Stock and the voucher tables hold
// afterwards, with figures that printf-style rounding gets wrong, and nothing left behind when a
// movement fails half-way.
#include "StockFixture.h"
#include "TstStock.h"

#include "stock/StockMovements.h"
#include "stock/StockRules.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "tests/common/FailAfterWrite.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/StoredRows.h"

#include <QTest>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// Runs each stock movement against a fresh store and checks what Stock and the voucher tables hold
// afterwards. The movements are adding, changing and deleting an entry or exit line, and deleting
// a whole voucher. The table-driven rows are prepared by lineOnVoucher, which seeds an article and
// voucher 3 with an optional line, and are run by move, which maps a movement name to its stock
// call. Refusals and injected write failures are judged by comparing a snapshot of all five tables
// before and after, and by every table object being back in Browse state. kNone is a NaN marking
// "no article" or "no line", so it is always tested with std::isnan, since a NaN never compares
// equal to anything.
const double kNone = std::nan("");
const QString kOil = u"زيت المائدة"_s;

// The category text for code G, given to every article the table-driven rows create; the checks on
// an added line compare its Categ against it.
QString food()
{
    return stock::categoryText(u'G');
}

// The row count of a lines table and the quantity of its first row; on an empty table both stay 0.
struct LineState
{
    int count = 0;
    double quantity = 0;
};

// Reads every row through a TableReader, counting them, but keeps only the first row's Quantite.
// The movements here leave at most one line, so a count of 1 means the line is there and quantity
// is its figure.
LineState linesOf(fx::Store& store, const QString& table)
{
    db::TableReader r(store.conn(), table);
    LineState s;
    while (r.next()) {
        // The post-increment compares before adding, so only the first row reads Quantite and
        // later rows are only counted.
        if (s.count++ == 0)
            s.quantity = db::toDouble(r.value(u"Quantite"_s));
    }
    return s;
}

// Every row of the stock and voucher tables, as stored.
QStringList snapshot(fx::Store& store)
{
    // Two snapshots compare equal only when no row of the five tables was added, removed or
    // changed, which is how refusals and failures are shown to have written nothing.
    return testdata::storedRows(store.conn(),
                                {u"Stock"_s, u"Bon_L"_s, u"Bon_Ligne"_s, u"Bon_Sort"_s, u"Bon_Sort_Ligne"_s});
}

// The article in Stock (when `stockBefore` is a number) and a voucher 3 of the movement's side
// with, when `old` is a number, its line of the article, left current. The tables of that side.
stock::VoucherTables lineOnVoucher(fx::Store& store, const QString& movement, const QString& article,
                                   double stockBefore, double old)
{
    // A kNone stockBefore adds no article, which gives the "article gone" rows: a voucher line
    // naming an article Stock does not hold, or, for "entry add", an entry that must create the
    // article.
    if (!std::isnan(stockBefore))
        store.addArticle(article, food(), stockBefore, 30, 4);
    // The side is read from the movement's first word, so the three entry movements work on Bon_L
    // and Bon_Ligne and the exit movements work on Bon_Sort and Bon_Sort_Ligne.
    const bool entry = movement.startsWith(u"entry"_s);
    if (entry)
        store.addEntryVoucher(3);
    else
        store.addExitVoucher(3);
    // Add movements pass kNone here and find voucher 3 without a line; change and delete rows pass
    // a number so that there is a stored line to act on.
    if (!std::isnan(old)) {
        if (entry)
            store.addEntryLine(article, old, 30);
        else
            store.addExitLine(article, old);
    }
    // The tables of the chosen side, returned for move to act on.
    return entry ? store.entryTables() : store.exitTables();
}

// The movement run on the current voucher and line; false when it refused without a word.
bool move(stock::VoucherTables& t, const QString& movement, const QString& article, double quantity, double price)
{
    // These lambdas build the Quantity and Currency only on the branches that call them. Delete
    // rows carry kNone for both figures and exit rows carry kNone for the price, so those NaNs
    // never reach fromDouble.
    const auto q = [quantity] { return text::Quantity::fromDouble(quantity); };
    const auto p = [price] { return text::Currency::fromDouble(price); };
    // Entry add and both deletes return nothing, so they count as done unless they throw. Change
    // and exit add report their own outcome, and an exit counts as done only when it is Recorded.
    // Bad figures arrive as a text::Error, not as false.
    if (movement == u"entry add"_s)
        stock::addEntryLine(t, {u"G4"_s, 4, food(), article, QDate(2025, 10, 1), q(), p()});
    else if (movement == u"entry change"_s)
        return stock::changeEntryLine(t, p(), q());
    else if (movement == u"entry delete"_s)
        stock::deleteEntryLine(t);
    else if (movement == u"exit add"_s)
        return stock::addExitLine(t, {article, QDate(2025, 10, 2), q(), u"المطعم"_s}) ==
               stock::ExitResult::Recorded;
    else if (movement == u"exit change"_s)
        return stock::changeExitLine(t, q(), u"المطبخ"_s) == stock::ExitResult::Recorded;
    else if (movement == u"exit delete"_s)
        stock::deleteExitLine(t);
    // Reached by the movements that return nothing of their own, and by any name matched by no
    // branch.
    return true;
}

} // namespace

// Each row gives the movement, the stock before, the stored line, the figures passed in, whether
// the movement reports done, the stock after and the line left. For example, "entry changed"
// starts at 10.455 with a line of 1.005 and changes it to 3, giving 10.455 - 1.005 + 3 = 12.45.
void TstMovements::lineMovements_data()
{
    QTest::addColumn<QString>("movement");
    QTest::addColumn<double>("stockBefore"); // kNone: no article of that designation
    QTest::addColumn<double>("old");         // the stored line (change, delete)
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<double>("stockAfter");
    QTest::addColumn<double>("lineAfter"); // kNone: no line left

    // Stocks and lines of three and four decimals (an earlier version's, a correction's) move by
    // exactly what each step adds or takes: nothing is brought to two decimals.
    QTest::newRow("entry added") << u"entry add"_s << 10.455 << kNone << 2.5 << 40.0 << true << 12.955 << 2.5;
    // With no article before, the entry creates one whose stock is just the 2.5 received.
    QTest::newRow("entry added, new article")
        << u"entry add"_s << kNone << kNone << 2.5 << 40.0 << true << 2.5 << 2.5;
    QTest::newRow("entry changed") << u"entry change"_s << 10.455 << 1.005 << 3.0 << 50.0 << true << 12.45
                                   << 3.0;
    QTest::newRow("entry changed 5 to 3")
        << u"entry change"_s << 20.0 << 5.0 << 3.0 << 10.0 << true << 18.0 << 3.0;
    // The change reports false without throwing: no article is created and the line keeps its 5.
    QTest::newRow("entry changed, article gone")
        << u"entry change"_s << kNone << 5.0 << 3.0 << 50.0 << false << kNone << 5.0;
    // 10.455 - 1.005 = 9.45, the old line taken back out of the stock.
    QTest::newRow("entry deleted") << u"entry delete"_s << 10.455 << 1.005 << kNone << kNone << true << 9.45
                                   << kNone;
    // A line of 0 is removed and leaves the stock at exactly 4.004.
    QTest::newRow("entry deleted, zero line")
        << u"entry delete"_s << 4.004 << 0.0 << kNone << kNone << true << 4.004 << kNone;
    QTest::newRow("entry changed, its quantity of four decimals left")
        << u"entry change"_s << 48.0625 << 5.0625 << 5.0625 << 50.0 << true << 48.0625 << 5.0625;
    QTest::newRow("entry changed, four decimals to two")
        << u"entry change"_s << 48.0625 << 5.0625 << 5.0 << 50.0 << true << 48.0 << 5.0;
    // 48.0625 - 5.0625 = 43, with the four decimals cancelling exactly.
    QTest::newRow("entry deleted, four decimals")
        << u"entry delete"_s << 48.0625 << 5.0625 << kNone << kNone << true << 43.0 << kNone;
    // The line goes even though there is no article to lower, and no article appears.
    QTest::newRow("entry deleted, article gone")
        << u"entry delete"_s << kNone << 5.0 << kNone << kNone << true << kNone << kNone;
    QTest::newRow("exit added") << u"exit add"_s << 10.456 << kNone << 2.0 << kNone << true << 8.456 << 2.0;
    QTest::newRow("exit added, 1 of 48.0625")
        << u"exit add"_s << 48.0625 << kNone << 1.0 << kNone << true << 47.0625 << 1.0;
    // Issuing the whole 10.45 leaves exactly 0, which is still allowed.
    QTest::newRow("exit added, whole stock") << u"exit add"_s << 10.45 << kNone << 10.45 << kNone << true << 0.0
                                             << 10.45;
    // 10.455 - 10.45 = 0.005: the stock's third decimal survives the exit.
    QTest::newRow("exit added, its third decimal left")
        << u"exit add"_s << 10.455 << kNone << 10.45 << kNone << true << 0.005 << 10.45;
    // 10.46 exceeds 10.455 only in the third decimal, yet the exit is refused, the stock is
    // untouched and no line is written.
    QTest::newRow("exit added, above the stock by its third decimal")
        << u"exit add"_s << 10.455 << kNone << 10.46 << kNone << false << 10.455 << kNone;
    QTest::newRow("exit added, article gone")
        << u"exit add"_s << kNone << kNone << 2.0 << kNone << false << kNone << kNone;
    // The old line is given back before the new one is taken: 10.455 + 1.005 - 3 = 8.46.
    QTest::newRow("exit changed") << u"exit change"_s << 10.455 << 1.005 << 3.0 << kNone << true << 8.46
                                  << 3.0;
    QTest::newRow("exit changed, its quantity of four decimals left")
        << u"exit change"_s << 0.9375 << 5.0625 << 5.0625 << kNone << true << 0.9375 << 5.0625;
    // 10 + 5 - 3 = 12: lowering an exit raises the stock.
    QTest::newRow("exit changed 5 to 3")
        << u"exit change"_s << 10.0 << 5.0 << 3.0 << kNone << true << 12.0 << 3.0;
    // 3 + 5 - 8 = 0: the line's own 5 counts as available, so 8 can be issued from a stock of 3.
    QTest::newRow("exit changed 5 to 8, 3 in stock")
        << u"exit change"_s << 3.0 << 5.0 << 8.0 << kNone << true << 0.0 << 8.0;
    // 3 + 5 - 8.01 would be -0.01, so the change is refused and the line keeps its 5.
    QTest::newRow("exit changed beyond the stock")
        << u"exit change"_s << 3.0 << 5.0 << 8.01 << kNone << false << 3.0 << 5.0;
    QTest::newRow("exit changed, article gone")
        << u"exit change"_s << kNone << 5.0 << 3.0 << kNone << false << kNone << 5.0;
    // 10.455 + 1.005 = 11.46, everything the line took being given back.
    QTest::newRow("exit deleted") << u"exit delete"_s << 10.455 << 1.005 << kNone << kNone << true << 11.46
                                  << kNone;
    QTest::newRow("exit deleted, article gone")
        << u"exit delete"_s << kNone << 5.0 << kNone << kNone << true << kNone << kNone;
    // A stock an earlier version left below 0: what raises it is taken, what lowers it is not.
    QTest::newRow("entry added, stock at -2.5")
        << u"entry add"_s << -2.5 << kNone << 1.0 << 40.0 << true << -1.5 << 1.0;
    // -2.5 - 5 + 6 = -1.5; the change raises the stock, so it is taken even though the result is
    // still below 0.
    QTest::newRow("entry changed 5 to 6, stock at -2.5")
        << u"entry change"_s << -2.5 << 5.0 << 6.0 << 40.0 << true << -1.5 << 6.0;
    // -2.5 + 5 - 3 = -0.5, a rise, so the change is recorded.
    QTest::newRow("exit changed 5 to 3, stock at -2.5")
        << u"exit change"_s << -2.5 << 5.0 << 3.0 << kNone << true << -0.5 << 3.0;
    // Changing 5 to 5 leaves -2.5 as it was, and the change is still recorded.
    QTest::newRow("exit changed 5 to 5, stock at -2.5")
        << u"exit change"_s << -2.5 << 5.0 << 5.0 << kNone << true << -2.5 << 5.0;
    // -2.5 + 5 - 5.01 = -2.51 would lower a stock already below 0, so it is refused.
    QTest::newRow("exit changed 5 to 5.01, stock at -2.5")
        << u"exit change"_s << -2.5 << 5.0 << 5.01 << kNone << false << -2.5 << 5.0;
    // -2.5 + 5 = 2.5, the deleted exit giving back its 5.
    QTest::newRow("exit deleted, stock at -2.5")
        << u"exit delete"_s << -2.5 << 5.0 << kNone << kNone << true << 2.5 << kNone;
    // Issuing 1 would take -2.5 further down, so the exit is refused and no line is written.
    QTest::newRow("exit added, stock at -2.5")
        << u"exit add"_s << -2.5 << kNone << 1.0 << kNone << false << -2.5 << kNone;
}

void TstMovements::lineMovements()
{
    QFETCH(QString, movement);
    QFETCH(double, stockBefore);
    QFETCH(double, old);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(bool, recorded);
    QFETCH(double, stockAfter);
    QFETCH(double, lineAfter);

    // Each data row starts from an empty store, so no row sees another's articles or vouchers.
    fx::Store& store = fx::Store::fresh();
    const bool entry = movement.startsWith(u"entry"_s);
    const QString linesTable = entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s;
    stock::VoucherTables t = lineOnVoucher(store, movement, kOil, stockBefore, old);
    const bool done = move(t, movement, kOil, quantity, price);
    // A refusal that returns false is checked here, while the stock and line checks below still
    // apply.
    QCOMPARE(done, recorded);

    // The stock is compared with fx::near, and on a mismatch the stored value is printed to 17
    // significant digits so that a drift in a late decimal is visible.
    const std::optional<double> s = store.stockOf(kOil);
    QCOMPARE(s.has_value(), !std::isnan(stockAfter));
    if (s)
        QVERIFY2(fx::near(*s, stockAfter), qPrintable(QString::number(*s, 'g', 17)));
    const LineState lines = linesOf(store, linesTable);
    // A kNone lineAfter expects no row left at all; otherwise exactly one row, holding the
    // expected quantity.
    QCOMPARE(lines.count, std::isnan(lineAfter) ? 0 : 1);
    if (lines.count)
        QCOMPARE(lines.quantity, lineAfter);
    // Entry delete rows carry a kNone price and are skipped, so the price is read only where a
    // recorded entry set one.
    if (entry && recorded && !std::isnan(price))
        QCOMPARE(*store.priceOf(kOil), price);

    // What a new line carries besides its quantity.
    if (movement.endsWith(u"add"_s) && recorded) {
        // The only line on voucher 3, the one just added.
        db::TableReader r(store.conn(), linesTable);
        QVERIFY(r.next());
        QCOMPARE(db::toInteger(r.value(entry ? u"N°_BL"_s : u"N°_BS"_s)), qint64(3));
        // An exit passes no Ref or category, so for exits these values come from the stored
        // article.
        QCOMPARE(db::toText(r.value(u"Ref"_s)), u"G4"_s);
        QCOMPARE(db::toText(r.value(u"Categ"_s)), food());
        QCOMPARE(db::toText(r.value(u"Désignation"_s)), kOil);
        QCOMPARE(db::toDateTime(r.value(entry ? u"Date_BL"_s : u"Date_BS"_s)).date(),
                 entry ? QDate(2025, 10, 1) : QDate(2025, 10, 2));
        if (!entry)
            QCOMPARE(db::toText(r.value(u"Dist"_s)), u"المطعم"_s);
        else
            QCOMPARE(db::toDouble(r.value(u"Prix_U"_s)), price);
    }
    // An exit change also sets the receiver, and the check reads it from the voucher's single
    // line.
    if (movement == u"exit change"_s && recorded) {
        db::TableReader r(store.conn(), linesTable);
        QVERIFY(r.next());
        QCOMPARE(db::toText(r.value(u"Dist"_s)), u"المطبخ"_s);
    }
    // No movement may leave the Stock table object filtered.
    QVERIFY(!store.dm().Stock->Filtered());
}

// An entry into an empty Stock creates the article from the line's Ref, number, category, quantity
// and price; a second entry adds to that article instead of creating another.
void TstMovements::newArticle()
{
    fx::Store& store = fx::Store::fresh();
    store.addEntryVoucher(1);
    stock::VoucherTables t = store.entryTables();
    const QString office = stock::categoryText(u'C');
    stock::addEntryLine(t, {u"C1"_s, 1, office, u"دفتر"_s, QDate(2025, 10, 1), text::Quantity::fromDouble(3),
                            text::Currency::fromUnits(100)});
    auto a = stock::findArticle(store.conn(), u"دفتر"_s);
    QVERIFY(a);
    QCOMPARE(a->number, 1);
    QCOMPARE(a->ref, u"C1"_s);
    QCOMPARE(a->categ, office);
    QCOMPARE(a->quantity, fx::qty(3));
    QCOMPARE(a->price.toDouble(), 100.0);

    // A second delivery at another price: the article takes the later price, the earlier line
    // keeps its own.
    store.addEntryVoucher(2);
    stock::addEntryLine(t, {u"C1"_s, 1, office, u"دفتر"_s, QDate(2025, 10, 5),
                            text::Quantity::fromDouble(2.5), text::Currency::fromUnits(120)});
    a = stock::findArticle(store.conn(), u"دفتر"_s);
    // 3 + 2.5 = 5.5, with the later price of 120 replacing 100.
    QCOMPARE(a->quantity, fx::qty(5.5));
    QCOMPARE(a->price.toDouble(), 120.0);
    // The second delivery of the same designation still leaves a single Stock row.
    QCOMPARE(store.rows(u"Stock"_s), qint64(1));
    // Only the line of voucher 1, to check that it keeps the 100 it was delivered at.
    db::TableReader first(store.conn(), u"Bon_Ligne"_s, u"[N°_BL] = 1"_s);
    QVERIFY(first.next());
    QCOMPARE(db::toDouble(first.value(u"Prix_U"_s)), 100.0);

    // Changing the older line sets the price again, as the last line recorded or changed.
    db::TableObject& vouchers = *store.dm().Bon_L;
    // The change acts on the current voucher's line, so voucher 1 is made current first.
    QVERIFY(vouchers.Locate(u"N°_BL"_s, 1));
    // The quantity stays 3, so the stock stays 5.5 while the price becomes 95.
    QVERIFY(stock::changeEntryLine(t, text::Currency::fromUnits(95), text::Quantity::fromUnits(3)));
    QCOMPARE(*store.priceOf(u"دفتر"_s), 95.0);
    QCOMPARE(*store.stockOf(u"دفتر"_s), 5.5);
}

void TstMovements::exitRefusals()
{
    // A refused exit writes nothing, and leaves no row pending in any table object.
    fx::Store& store = fx::Store::fresh();
    // A stock of 2, against which 2.01 is refused.
    store.addArticle(kOil, food(), 2, 30, 4);
    store.addExitVoucher(1);
    stock::VoucherTables t = store.exitTables();
    const QStringList before = snapshot(store);
    QCOMPARE(stock::addExitLine(t, {kOil, QDate(2025, 10, 2), text::Quantity::fromDouble(2.01), QString()}),
             stock::ExitResult::NotAvailable);
    // The first word of kOil's designation alone matches no article, so it is refused with
    // NoArticle rather than NotAvailable.
    QCOMPARE(stock::addExitLine(t, {u"زيت"_s, QDate(2025, 10, 2), text::Quantity::fromDouble(1), QString()}),
             stock::ExitResult::NoArticle);
    QCOMPARE(snapshot(store), before);
    // Each table object is back in Browse, so no insert or edit is left open after either refusal.
    for (db::TableObject* o : {&t.stock, &t.lines, &t.headers})
        QCOMPARE(o->State(), db::TableObject::DataSetState::Browse);
}

void TstMovements::figuresRefused_data()
{
    // Whatever a box let through, nothing is written of a line of 0 or less, a third decimal, a
    // price of 0 or less, or a change that would take an article below 0.
    QTest::addColumn<QString>("movement");
    QTest::addColumn<double>("stockBefore"); // kNone: no article of that designation
    QTest::addColumn<double>("old");         // the stored line (change, delete)
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("refusal");
    // Every row here moves this article, whose designation appears in the stockShort messages.
    const QString beef = u"لحم بقري (كغ)"_s;
    // The refusal text each row expects, from given with a message key and its arguments.
    QTest::newRow("entry added -3") << u"entry add"_s << 3.0 << kNone << -3.0 << 40.0
                                    << given(u"quantityAboveZero"_s, u"-3"_s);
    QTest::newRow("entry added 0") << u"entry add"_s << 3.0 << kNone << 0.0 << 40.0
                                   << given(u"quantityAboveZero"_s, u"0"_s);
    QTest::newRow("entry added 10.455") << u"entry add"_s << 3.0 << kNone << 10.455 << 40.0
                                        << given(u"quantityDecimals"_s, u"10.455"_s);
    // Prices appear in the message with two decimals, while quantities appear as they were typed.
    QTest::newRow("entry added at -5") << u"entry add"_s << 3.0 << kNone << 2.0 << -5.0
                                       << given(u"priceAboveZero"_s, u"-5.00"_s);
    QTest::newRow("entry added at 0") << u"entry add"_s << 3.0 << kNone << 2.0 << 0.0
                                      << given(u"priceAboveZero"_s, u"0.00"_s);
    QTest::newRow("entry added -3, new article") << u"entry add"_s << kNone << kNone << -3.0 << 40.0
                                                 << given(u"quantityAboveZero"_s, u"-3"_s);
    QTest::newRow("entry changed to -5") << u"entry change"_s << 48.0 << 7.0 << -5.0 << 40.0
                                         << given(u"quantityAboveZero"_s, u"-5"_s);
    QTest::newRow("entry changed at 0") << u"entry change"_s << 48.0 << 7.0 << 5.0 << 0.0
                                        << given(u"priceAboveZero"_s, u"0.00"_s);
    // 1 - 5 + 2 = -2 would take the article below 0, and the message names the article and its
    // current stock of 1.
    QTest::newRow("entry lowered below what is left") << u"entry change"_s << 1.0 << 5.0 << 2.0 << 40.0
                                                      << given(u"stockShort"_s, beef, u"1"_s);
    // 1 - 5 = -4: goods received and already issued cannot be taken back out.
    QTest::newRow("entry deleted after its goods were issued")
        << u"entry delete"_s << 1.0 << 5.0 << kNone << kNone << given(u"stockShort"_s, beef, u"1"_s);
    // -2.5 - 5 + 4 = -3.5 would lower a stock already below 0, so it is refused.
    QTest::newRow("entry lowered, stock at -2.5") << u"entry change"_s << -2.5 << 5.0 << 4.0 << 40.0
                                                  << given(u"stockShort"_s, beef, u"-2.5"_s);
    QTest::newRow("exit added -3") << u"exit add"_s << 3.0 << kNone << -3.0 << kNone
                                   << given(u"quantityAboveZero"_s, u"-3"_s);
    QTest::newRow("exit added 0") << u"exit add"_s << 3.0 << kNone << 0.0 << kNone
                                  << given(u"quantityAboveZero"_s, u"0"_s);
    QTest::newRow("exit added 0.005") << u"exit add"_s << 3.0 << kNone << 0.005 << kNone
                                      << given(u"quantityDecimals"_s, u"0.005"_s);
    QTest::newRow("exit changed to -5") << u"exit change"_s << 41.0 << 7.0 << -5.0 << kNone
                                        << given(u"quantityAboveZero"_s, u"-5"_s);
    // A line of -3 stored by an earlier version gave 3; deleting it takes them back.
    QTest::newRow("exit of -3 deleted, 2 in stock")
        << u"exit delete"_s << 2.0 << -3.0 << kNone << kNone << given(u"stockShort"_s, beef, u"2"_s);
}

void TstMovements::figuresRefused()
{
    QFETCH(QString, movement);
    QFETCH(double, stockBefore);
    QFETCH(double, old);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(QString, refusal);
    const QString beef = u"لحم بقري (كغ)"_s;
    fx::Store& store = fx::Store::fresh();
    // The same setup as lineMovements, but every row here is expected to throw.
    stock::VoucherTables t = lineOnVoucher(store, movement, beef, stockBefore, old);
    const QStringList before = snapshot(store);
    try {
        // move's result is ignored: reaching QFAIL means the movement neither threw nor refused
        // with a message.
        move(t, movement, beef, quantity, price);
        QFAIL("written");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), refusal);
    }
    // The movement wrote nothing, no table object is left in insert or edit, and no transaction is
    // left open on the connection.
    QCOMPARE(snapshot(store), before);
    for (db::TableObject* o : {&t.stock, &t.lines, &t.headers})
        QCOMPARE(o->State(), db::TableObject::DataSetState::Browse);
    QVERIFY(!store.conn().inTransaction());
}

void TstMovements::voucherDeletions()
{
    fx::Store& store = fx::Store::fresh();
    const QString office = stock::categoryText(u'C');
    // Four articles, so each line kind below meets its own stock: a plain line, a line of 0, a
    // line already partly issued, and a line on another voucher.
    store.addArticle(kOil, food(), 10.455, 30, 1);
    store.addArticle(u"سكر"_s, food(), 4, 90, 2);
    store.addArticle(u"قلم"_s, office, 2.5, 20, 1);
    store.addArticle(u"ملح"_s, food(), 6, 25, 3);

    // Entry voucher 1: four lines, one of an article since removed; voucher 2 keeps its line.
    store.addEntryVoucher(1);
    store.addEntryLine(kOil, 1.005);
    store.addEntryLine(u"سكر"_s, 0);
    store.addEntryLine(u"قلم"_s, 2); // half a pen issued since: 0.5 left after the deletion
    // No Stock row holds this designation, so its line is removed without changing any stock.
    store.addEntryLine(u"عدس"_s, 7);
    store.addEntryVoucher(2);
    store.addEntryLine(u"ملح"_s, 3);
    // Voucher 3: its salt was issued since; the voucher goes whole or not at all.
    store.addEntryVoucher(3);
    store.addEntryLine(kOil, 9);
    store.addEntryLine(u"ملح"_s, 7);
    db::TableObject& entries = *store.dm().Bon_L;
    // deleteEntryVoucher acts on the current voucher, so voucher 1 is located first.
    QVERIFY(entries.Locate(u"N°_BL"_s, 1));
    stock::VoucherTables in = store.entryTables();
    stock::deleteEntryVoucher(in);
    // Oil 10.455 - 1.005 = 9.45, sugar 4 - 0 = 4, pen 2.5 - 2 = 0.5, and salt untouched because
    // its line is on voucher 2.
    QVERIFY(fx::near(*store.stockOf(kOil), 9.45));
    QCOMPARE(*store.stockOf(u"سكر"_s), 4.0);
    QCOMPARE(*store.stockOf(u"قلم"_s), 0.5);
    QCOMPARE(*store.stockOf(u"ملح"_s), 6.0);
    // Vouchers 2 and 3 remain, with their three lines: one on voucher 2 and two on voucher 3.
    QCOMPARE(store.rows(u"Bon_L"_s), qint64(2));
    QCOMPARE(store.rows(u"Bon_Ligne"_s), qint64(3));
    QCOMPARE(db::countRows(store.conn(), u"Bon_Ligne"_s, {{u"N°_BL"_s, 2}}), qint64(1));

    // Voucher 3 would take oil from 9.45 to 0.45, but salt from 6 to -1, so the whole deletion is
    // refused.
    QVERIFY(entries.Locate(u"N°_BL"_s, 3));
    const QStringList beforeRefusal = snapshot(store);
    try {
        stock::deleteEntryVoucher(in);
        QFAIL("deleted");
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), given(u"stockShort"_s, u"ملح"_s, u"6"_s));
    }
    // Not even the oil line that could go is removed.
    QCOMPARE(snapshot(store), beforeRefusal);

    // Exit voucher 4: each line gives back what it took, a line of -1 stored by an earlier
    // version taking its 1 back.
    store.addExitVoucher(4);
    store.addExitLine(kOil, 1.005);
    // Deleting this line of -1 takes 1 back out: 4 - 1 = 3.
    store.addExitLine(u"سكر"_s, -1);
    // No Stock row holds this designation, so its line is dropped with no stock change.
    store.addExitLine(u"فلفل"_s, 2);
    store.addExitVoucher(5);
    store.addExitLine(u"ملح"_s, 1);
    db::TableObject& exits = *store.dm().Bon_sort;
    QVERIFY(exits.Locate(u"N°_BS"_s, 4));
    stock::VoucherTables out = store.exitTables();
    stock::deleteExitVoucher(out);
    // 9.45 + 1.005 = 10.455.
    QVERIFY(fx::near(*store.stockOf(kOil), 10.455)); // 9.45 and the 1.005 it took, exactly
    QCOMPARE(*store.stockOf(u"سكر"_s), 3.0);
    QCOMPARE(*store.stockOf(u"ملح"_s), 6.0);
    QCOMPARE(store.rows(u"Bon_Sort"_s), qint64(1));
    QCOMPARE(store.rows(u"Bon_Sort_Ligne"_s), qint64(1));
    // After the deletion the exit table object stands on voucher 5, the only one left.
    QCOMPARE(exits.FieldByName(u"N°_BS"_s)->AsInteger(), 5);
}

void TstMovements::failureLeavesEverything()
{
    using Movement = std::function<void(fx::Store&)>;
    // One movement under test: writesFirst is how many Stock writes go through before the injected
    // failure, and move runs the movement on the store's current vouchers.
    struct Case
    {
        const char* name;
        int writesFirst;
        Movement move;
    };
    const QString office = stock::categoryText(u'C');
    // Only the two voucher deletions let one write through, so their failure comes after a line
    // has already changed Stock.
    const Case movements[] = {
        {"entry added, new article", 0,
         [&](fx::Store& s) {
             auto t = s.entryTables();
             stock::addEntryLine(t, {u"C9"_s, 9, office, u"حبر"_s, QDate(2025, 10, 1),
                                     text::Quantity::fromDouble(1), text::Currency::fromUnits(5)});
         }},
        {"entry added", 0,
         [&](fx::Store& s) {
             auto t = s.entryTables();
             stock::addEntryLine(t, {u"G1"_s, 1, food(), kOil, QDate(2025, 10, 1),
                                     text::Quantity::fromDouble(1), text::Currency::fromUnits(5)});
         }},
        {"entry changed", 0,
         [](fx::Store& s) {
             auto t = s.entryTables();
             stock::changeEntryLine(t, text::Currency::fromUnits(7), text::Quantity::fromUnits(9));
         }},
        {"entry deleted", 0,
         [](fx::Store& s) {
             auto t = s.entryTables();
             stock::deleteEntryLine(t);
         }},
        {"entry voucher deleted", 1,
         [](fx::Store& s) {
             auto t = s.entryTables();
             stock::deleteEntryVoucher(t);
         }},
        {"exit added", 0,
         [](fx::Store& s) {
             auto t = s.exitTables();
             stock::addExitLine(t, {u"سكر"_s, QDate(2025, 10, 2), text::Quantity::fromDouble(1), QString()});
         }},
        {"exit changed", 0,
         [](fx::Store& s) {
             auto t = s.exitTables();
             stock::changeExitLine(t, text::Quantity::fromUnits(1), QString());
         }},
        {"exit deleted", 0,
         [](fx::Store& s) {
             auto t = s.exitTables();
             stock::deleteExitLine(t);
         }},
        {"exit voucher deleted", 1,
         [](fx::Store& s) {
             auto t = s.exitTables();
             stock::deleteExitVoucher(t);
         }},
    };
    for (const auto& [name, writesFirst, move] : movements) {
        // Each case gets the same fresh store: an entry and an exit voucher numbered 1, each with
        // an oil line and a sugar line.
        fx::Store& store = fx::Store::fresh();
        store.addArticle(kOil, food(), 10, 30, 1);
        store.addArticle(u"سكر"_s, food(), 8, 90, 2);
        store.addEntryVoucher(1);
        store.addEntryLine(kOil, 2);
        store.addEntryLine(u"سكر"_s, 3);
        store.addExitVoucher(1);
        store.addExitLine(kOil, 1);
        store.addExitLine(u"سكر"_s, 2);
        const QStringList before = snapshot(store);
        // The table object's own count is checked as well as the file, so a row the object still
        // holds in memory would show.
        const int entryLines = store.dm().Bon_ligne->RecordCount();
        {
            // A voucher deletion fails at its second line, after the first is gone.
            FailAfterTableWrite failing(u"Stock"_s, writesFirst);
            // The injected failure must surface as a text::Error.
            QVERIFY_THROWS_EXCEPTION(text::Error, move(store));
            // Confirms that the failure actually fired, so the exception came from it and not from
            // some other refusal.
            QVERIFY2(failing.failed(), name);
        }
        // Nothing the movement had written before the failure stays in the file.
        QVERIFY2(snapshot(store) == before, name);
        QCOMPARE(store.dm().Bon_ligne->RecordCount(), entryLines);
        for (db::TableObject* o : {store.dm().Stock, store.dm().Bon_ligne, store.dm().Bon_L,
                                   store.dm().Bon_sort_ligne, store.dm().Bon_sort})
            QVERIFY2(o->State() == db::TableObject::DataSetState::Browse, name);
        // The same movement goes through once nothing fails.
        move(store);
        // A changed snapshot on the second run shows that the case did reach a write.
        QVERIFY2(snapshot(store) != before, name);
    }
}
