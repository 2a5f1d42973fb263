// Categories and their letters, rounding, numbering of new articles, what an entry line's
// designation names, what an exit may take, and voucher numbers.
#include "StockFixture.h"
#include "TstStock.h"

#include "stock/StockRules.h"

#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "tests/common/GivenTexts.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using giventexts::given;

// Row i of the sixteen texts gets letter 'A' + i, so the texts must stay in letter order. The
// extra rows check that a trailing or leading blank still finds the letter. They also check that
// the text without its stretching characters, an unknown category and an empty text find none.
void TstStockRules::categoryLetters_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("letter");
    const char16_t* texts[] = {
        u"مــــــواد الصيانـــــــــة", u"مــــــواد النظافـــــــــة", u"لـوازم مكتبيــــــــــــــة",
        u"لـوازم بيداغوجيـــــــــة",   u"مــواد صيدليــــــــــــــة", u"مخبــــــــــــــــــــــــزة",
        u"مــواد غـذائيـــة عامـــة",   u"خضــــــــــار و فواكــه",    u"لحــــوم حمراء وبيضاء",
        u"وسائل الإعلام الآلــــي",     u"أثــــــــاث و تجهيـــــز",   u"لباس المنزل العمـــــال",
        u"مواد مخبرية حساســة",         u"عتاد ووسائل مخبريــة",        u"مـــــــواد أخـــــــــرى",
        u"خدمــــــــــــــــــــــات"};
    for (int i = 0; i < 16; ++i) {
        const QString letter(QChar(u'A' + i));
        // Each row is named by its letter, A through P.
        QTest::newRow(qPrintable(letter)) << QString::fromUtf16(texts[i]) << letter;
    }
    QTest::newRow("N as the supplier file stores it") << u"عتاد ووسائل مخبريــة "_s << u"N"_s;
    QTest::newRow("leading blank") << u" مخبــــــــــــــــــــــــزة"_s << u"F"_s;
    // No letter is expected, so the match keeps the stretched spelling and does not normalise it
    // away.
    QTest::newRow("without elongation") << u"مخبزة"_s << QString();
    QTest::newRow("unknown") << u"قطع غيار"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

// Three checks per row. categoryLetter gives the row's letter, with an empty string standing for
// nullopt. articleRef puts that letter before the number, so an unknown category gives just "7".
// categoryText maps the letter back to the category text.
void TstStockRules::categoryLetters()
{
    QFETCH(QString, category);
    QFETCH(QString, letter);
    const std::optional<QChar> got = stock::categoryLetter(category);
    QCOMPARE(got ? QString(*got) : QString(), letter);
    QCOMPARE(stock::articleRef(category, 7), letter + u"7"_s);
    // Padded texts are skipped: categoryText gives a single text per letter, which differs from a
    // text with a blank around it.
    if (!letter.isEmpty() && category == category.trimmed())
        QCOMPARE(stock::categoryText(letter.at(0)), category);
}

void TstStockRules::changedLineKeepsItsQuantity_data()
{
    // A changed line's quantity box as typed, over the line's stored quantity: the stored quantity
    // shown with its decimals is kept; any other text is a typed quantity of two decimals.
    QTest::addColumn<QString>("typed");
    // The refusal column holds the expected error message, built by given(); it is empty for an
    // accepted row.
    QTest::addColumn<double>("stored"); // < 0: a line being added
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::newRow("four decimals left as stored") << u"5.0625"_s << 5.0625 << 5.0625 << none;
    QTest::newRow("three decimals left as stored") << u"1.005"_s << 1.005 << 1.005 << none;
    QTest::newRow("its trailing zeros") << u"5.06250"_s << 5.0625 << 5.0625 << none;
    QTest::newRow("another of two decimals") << u"5.06"_s << 5.0625 << 5.06 << none;
    // 5.0626 is not the stored quantity and has more than two decimals, so it is refused; on a new
    // line even 5.0625 is refused, since there is no stored quantity it could match.
    QTest::newRow("another of four decimals")
        << u"5.0626"_s << 5.0625 << 0.0 << given(u"quantityDecimals"_s, u"5.0626"_s);
    QTest::newRow("four decimals on a new line")
        << u"5.0625"_s << -1.0 << 0.0 << given(u"quantityDecimals"_s, u"5.0625"_s);
    QTest::newRow("a fifth decimal") << u"5.06251"_s << 5.0625 << 0.0
                                     << given(u"quantityDecimals"_s, u"5.06251"_s);
    // Typing back a stored 0 is still refused by the above-zero rule; matching the stored value
    // does not bypass it.
    QTest::newRow("a stored 0 typed again") << u"0"_s << 0.0 << 0.0 << given(u"quantityAboveZero"_s, u"0"_s);
}

// readLineQuantity reads the text against the optional stored quantity, then lineQuantity checks
// it, with the stored quantity for a changed line and without it for a new one. A row passes
// either with the expected value or with a text::Error whose message equals the refusal.
void TstStockRules::changedLineKeepsItsQuantity()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(double, kept);
    QFETCH(QString, refusal);
    const std::optional<text::Quantity> line =
        stored < 0 ? std::nullopt : std::optional(text::Quantity::fromDouble(stored));
    try {
        const text::Quantity q = stock::readLineQuantity(typed, line);
        const text::Quantity got = line ? stock::lineQuantity(q, *line) : stock::lineQuantity(q);
        // Reaching this point means nothing was thrown, so a row that expects a refusal fails
        // here.
        QVERIFY2(refusal.isEmpty(), "accepted");
        QCOMPARE(got, text::Quantity::fromDouble(kept));
    } catch (const text::Error& e) {
        // An accepted row that throws fails here, since its expected refusal is empty.
        QCOMPARE(e.message(), refusal);
    }
}

// The next number is one above the highest number used in that category, not the count plus one:
// office holds 1, 5 and 3, so the next is 6, while a count would give 4. An empty category gives
// 1, and entryArticle reports that number as New with ref "C1".
void TstStockRules::numbering()
{
    fx::Store& store = fx::Store::fresh();
    const QString office = stock::categoryText(u'C');
    const QString cleaning = stock::categoryText(u'B');
    QCOMPARE(stock::nextArticleNumber(store.conn(), office), 1);
    const stock::EntryArticle first = stock::entryArticle(store.conn(), office, u"دفتر 96 صفحة"_s);
    QCOMPARE(first.kind, stock::EntryArticle::Kind::New);
    QCOMPARE(first.number, 1);
    QCOMPARE(first.ref, u"C1"_s);

    // The last argument is the article's number; the fourth is its price.
    store.addArticle(u"قلم أزرق"_s, office, 10, 20, 1);
    store.addArticle(u"مسطرة"_s, office, 4, 60, 5);
    store.addArticle(u"ممحاة"_s, office, 7, 15, 3);
    store.addArticle(u"صابون"_s, cleaning, 9, 80, 9);
    // The window's own view of Stock (a filter, an order) changes nothing.
    db::TableObject& s = *store.dm().Stock;
    // Stock is filtered to the cleaning category and sorted in reverse, yet the office number
    // below is still 6, because the count goes through the connection and ignores the table
    // object's view.
    s.setFilter(u"Categ = '"_s + cleaning + u"'"_s);
    s.setFiltered(true);
    s.setIndexFieldNames(u"Désignation DESC"_s);
    QCOMPARE(stock::nextArticleNumber(store.conn(), office), 6);
    QCOMPARE(stock::nextArticleNumber(store.conn(), cleaning), 10);
    // A category text that differs by a blank is another category.
    QCOMPARE(stock::nextArticleNumber(store.conn(), office + u" "_s), 1);
}

// A designation already under another category gives OtherCategory with that category's text. One
// under this category gives Known with its number and last price. Anything else gives New with the
// next number.
void TstStockRules::entryArticle()
{
    fx::Store& store = fx::Store::fresh();
    const QString office = stock::categoryText(u'C');
    const QString cleaning = stock::categoryText(u'B');
    const QString lab = u"عتاد ووسائل مخبريــة "_s;
    store.addArticle(u"ورق A4"_s, cleaning, 3, 450, 2);
    store.addArticle(u"قلم أزرق"_s, office, 10, 22.5, 4, u"X4"_s);

    // The paper exists only under cleaning, so asking for it under office points at cleaning.
    const auto other = stock::entryArticle(store.conn(), office, u"ورق A4"_s);
    QCOMPARE(other.kind, stock::EntryArticle::Kind::OtherCategory);
    QCOMPARE(other.otherCategory, cleaning);
    QCOMPARE(stock::otherCategoryNotice(other.otherCategory), u" هذه المادة خاصة بفئة "_s + cleaning);

    const auto known = stock::entryArticle(store.conn(), office, u"قلم أزرق"_s);
    QCOMPARE(known.kind, stock::EntryArticle::Kind::Known);
    QCOMPARE(known.number, 4);
    // The stored ref "X4" is ignored; the ref is rebuilt from letter C and number 4.
    QCOMPARE(known.ref, u"C4"_s); // formed from the category, not copied
    QVERIFY(known.lastPrice);
    QCOMPARE(known.lastPrice->toDouble(), 22.5);

    const auto fresh = stock::entryArticle(store.conn(), office, u"قلم أحمر"_s);
    QCOMPARE(fresh.kind, stock::EntryArticle::Kind::New);
    // The known article holds 4, so the new one gets 5.
    QCOMPARE(fresh.number, 5);
    QCOMPARE(fresh.ref, u"C5"_s);

    // Designations compare exactly: another case is another article.
    QCOMPARE(stock::entryArticle(store.conn(), office, u"ورق a4"_s).kind, stock::EntryArticle::Kind::New);
    // The lab text with its trailing blank still yields letter N; an unknown category yields the
    // bare number, as articleRef does. Both are first in their category, hence 1.
    QCOMPARE(stock::entryArticle(store.conn(), lab, u"مجهر"_s).ref, u"N1"_s);
    QCOMPARE(stock::entryArticle(store.conn(), u"قطع غيار"_s, u"مجهر"_s).ref, u"1"_s);
    // An empty designation gives number 0 and no ref.
    const auto empty = stock::entryArticle(store.conn(), office, QString());
    QCOMPARE(empty.number, 0);
    QVERIFY(empty.ref.isEmpty());
}

// An exit may take up to the stock plus the quantity its line already held, compared exactly. With
// 0.9375 in stock and 5.0625 on the line, 6 is allowed and 6.01 is not.
void TstStockRules::availability_data()
{
    QTest::addColumn<double>("stockQuantity");
    QTest::addColumn<double>("old"); // -1: a line being added
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("available");
    QTest::newRow("exactly the stock") << 10.455 << -1.0 << 10.455 << true;
    QTest::newRow("within a stock of three decimals") << 10.455 << -1.0 << 10.45 << true;
    QTest::newRow("above a stock of three decimals by its third") << 10.455 << -1.0 << 10.46 << false;
    QTest::newRow("a ten-thousandth above") << 48.0625 << -1.0 << 48.0626 << false;
    QTest::newRow("change 5.0625 to 6 with 0.9375 in stock") << 0.9375 << 5.0625 << 6.0 << true;
    QTest::newRow("change 5.0625 to 6.01 with 0.9375 in stock") << 0.9375 << 5.0625 << 6.01 << false;
    QTest::newRow("a thousandth above") << 10.0 << -1.0 << 10.001 << false;
    QTest::newRow("change 5 to 8 with 3 in stock") << 3.0 << 5.0 << 8.0 << true;
    QTest::newRow("change 5 to 8.01 with 3 in stock") << 3.0 << 5.0 << 8.01 << false;
    // In doubles 0.7 + 0.1 falls a hair short of 0.8, yet the row expects the exit to be allowed.
    QTest::newRow("binary sum of two hundredths") << 0.7 << 0.1 << 0.8 << true;
    QTest::newRow("nothing in stock") << 0.0 << -1.0 << 0.01 << false;
}

void TstStockRules::availability()
{
    QFETCH(double, stockQuantity);
    QFETCH(double, old);
    QFETCH(double, quantity);
    QFETCH(bool, available);
    const auto q = [](double x) { return text::Quantity::fromDouble(x); };
    // Negative old marks a line being added, so no line quantity is passed.
    const std::optional<text::Quantity> line = old < 0 ? std::nullopt : std::optional<text::Quantity>(q(old));
    QCOMPARE(stock::exitAvailable(q(stockQuantity), q(quantity), line), available);
}

// The rule column picks a function in storedFigures. Line quantities must be above 0 with two
// decimals. Carried-over quantities may be 0 but not negative. For stock, the figure is what the
// change leaves, up to four decimals. Prices must be above 0 with two decimals.
void TstStockRules::storedFigures_data()
{
    // What each rule makes of a figure: the figure stored, or its refusal (the given text).
    QTest::addColumn<QString>("rule");
    QTest::addColumn<double>("figure");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::newRow("line 2.5") << u"line"_s << 2.5 << 2.5 << none;
    QTest::newRow("line of two hundredths added in binary") << u"line"_s << 0.1 + 0.2 << 0.3 << none;
    // 0.1 + 0.2 in binary is not exactly 0.3, yet it is stored as 0.3.
    QTest::newRow("line -3") << u"line"_s << -3.0 << 0.0 << given(u"quantityAboveZero"_s, u"-3"_s);
    QTest::newRow("line 0") << u"line"_s << 0.0 << 0.0 << given(u"quantityAboveZero"_s, u"0"_s);
    QTest::newRow("line 10.455") << u"line"_s << 10.455 << 0.0 << given(u"quantityDecimals"_s, u"10.455"_s);
    QTest::newRow("line 0.001") << u"line"_s << 0.001 << 0.0 << given(u"quantityDecimals"_s, u"0.001"_s);
    QTest::newRow("carried over 0") << u"carried"_s << 0.0 << 0.0 << none;
    QTest::newRow("carried over 43.5") << u"carried"_s << 43.5 << 43.5 << none;
    QTest::newRow("carried over -100")
        << u"carried"_s << -100.0 << 0.0 << given(u"quantityBelowZero"_s, u"-100"_s);
    QTest::newRow("carried over 3.125")
        << u"carried"_s << 3.125 << 0.0 << given(u"quantityDecimals"_s, u"3.125"_s);
    // An article's stock after a change (it held 43): exactly what the change makes, never below 0.
    QTest::newRow("stock down to 0") << u"stock"_s << 0.0 << 0.0 << none;
    QTest::newRow("stock of three decimals") << u"stock"_s << 11.996 << 11.996 << none;
    QTest::newRow("stock of four decimals") << u"stock"_s << 47.0625 << 47.0625 << none;
    QTest::newRow("stock a ten-thousandth") << u"stock"_s << 0.0001 << 0.0001 << none;
    // Any stock below 0, even by a ten-thousandth, is refused with the article's name and the 43
    // it held.
    QTest::newRow("stock a ten-thousandth below 0")
        << u"stock"_s << -0.0001 << 0.0 << given(u"stockShort"_s, u"أرز"_s, u"43"_s);
    QTest::newRow("stock -20") << u"stock"_s << -20.0 << 0.0
                               << given(u"stockShort"_s, u"أرز"_s, u"43"_s);
    QTest::newRow("stock -0.01") << u"stock"_s << -0.01 << 0.0
                                 << given(u"stockShort"_s, u"أرز"_s, u"43"_s);
    // A stock an earlier version left at -2.5: raised, never refused for being low; lowered, refused.
    QTest::newRow("stock at -2.5 raised to -1.5") << u"low stock"_s << -1.5 << -1.5 << none;
    QTest::newRow("stock at -2.5 kept") << u"low stock"_s << -2.5 << -2.5 << none;
    QTest::newRow("stock at -2.5 lowered to -2.51")
        << u"low stock"_s << -2.51 << 0.0 << given(u"stockShort"_s, u"أرز"_s, u"-2.5"_s);
    QTest::newRow("price 12.5") << u"price"_s << 12.5 << 12.5 << none;
    QTest::newRow("price 0.01") << u"price"_s << 0.01 << 0.01 << none;
    // These messages show the price with two decimals, "0.00" and "-5.00"; the decimals refusal
    // shows the figure as given, "0.005".
    QTest::newRow("price 0") << u"price"_s << 0.0 << 0.0 << given(u"priceAboveZero"_s, u"0.00"_s);
    QTest::newRow("price -5") << u"price"_s << -5.0 << 0.0 << given(u"priceAboveZero"_s, u"-5.00"_s);
    QTest::newRow("price 0.005") << u"price"_s << 0.005 << 0.0 << given(u"moneyDecimals"_s, u"0.005"_s);
}

void TstStockRules::storedFigures()
{
    QFETCH(QString, rule);
    QFETCH(double, figure);
    QFETCH(double, stored);
    QFETCH(QString, refusal);
    const auto q = [](double x) { return text::Quantity::fromDouble(x); };
    // Each lambda captures figure by reference and runs only when its rule is picked. The stock
    // rules pass the article name and held quantity that appear in their refusal.
    const std::map<QString, std::function<double()>> rules{
        {u"line"_s, [&] { return stock::lineQuantity(q(figure)).toDouble(); }},
        {u"carried"_s, [&] { return stock::carriedQuantity(q(figure)).toDouble(); }},
        {u"stock"_s, [&] { return stock::stockAfter(u"أرز"_s, q(43), q(figure)).toDouble(); }},
        {u"low stock"_s, [&] { return stock::stockAfter(u"أرز"_s, q(-2.5), q(figure)).toDouble(); }},
        {u"price"_s, [&] { return stock::unitPrice(text::Currency::fromDouble(figure)).toDouble(); }},
    };
    try {
        const double got = rules.at(rule)();
        QVERIFY2(refusal.isEmpty(), "accepted");
        QCOMPARE(got, stored); // exactly: its decimals, no binary hair
        // The check is needed because QCOMPARE alone cannot catch -0: -0.0 == 0.0 is true.
        QVERIFY(got != 0 || !std::signbit(got)); // no "-0"
    } catch (const text::Error& e) {
        QCOMPARE(e.message(), refusal);
    }
}

// readVoucherNumber trims blanks and throws ConversionError for text that is not a whole number,
// for an empty string, and for 99999999999, which is beyond int's 2147483647.
// searchedVoucherNumber takes leading zeros and returns nullopt for the same cases, for "1.0" and
// for a trailing "*".
void TstStockRules::voucherNumbers()
{
    QCOMPARE(stock::readVoucherNumber(u"12"_s), 12);
    QCOMPARE(stock::readVoucherNumber(u" 7 "_s), 7);
    for (const QString& bad : {u"abc"_s, u"1.5"_s, QString(), u"99999999999"_s})
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, stock::readVoucherNumber(bad));

    QCOMPARE(stock::searchedVoucherNumber(u"007"_s), std::optional<int>(7));
    QCOMPARE(stock::searchedVoucherNumber(u" 12 "_s), std::optional<int>(12));
    for (const QString& none : {u"abc"_s, QString(), u"1.0"_s, u"7*"_s, u"99999999999"_s})
        QCOMPARE(stock::searchedVoucherNumber(none), std::nullopt);
}
