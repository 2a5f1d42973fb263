/*
 * Checks the figures and title texts of the three execution documents: the summary, the surplus
 * table and the by-chapter sheet. Most tests build ExecutionRows or ArticleRow lists by hand, pass
 * them through the document builders and read the printed cells back as strings keyed by cell
 * name. Expected amounts are traced from the inputs, so each test shows where receipts, chapter
 * credits and orders land. One test reads its rows from a fixture program's tables instead.
 * Another checks, under awkward rounding, that every printed total equals the sum of the printed
 * cells it adds up.
 */
#include "TstExecution.h"

#include "ExecFixture.h"

#include "budget/ExecutionDocuments.h"
#include "budget/Nomenclature.h"

#include "platform/db/Statement.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace budget;
using text::Currency;

namespace {

Currency money(double x)
{
    return Currency::fromDouble(x);
}

// Account labels for receipts and expenses. The traces below show that the summary counts internal
// receipts in their row, while the surplus balances leave internal entries out.
const QString kTreasury = u"حساب خزينة"_s;
const QString kCash = u"نـــــقــــــــدا"_s;
const QString kInternal = u"عملية داخلية"_s;

// Chapters N° 1..20 as seeded (16 of section 1, one of section 2, three of section 3).
std::vector<ChapterRow> chapters(auto&& amounts)
{
    std::vector<ChapterRow> out;
    for (int n = 1; n <= 20; ++n) {
        ChapterRow c;
        c.number = n;
        c.branche = n <= 16 ? u"1"_s : n == 17 ? u"2"_s : u"3"_s;
        // The callback runs after N° and branche are set, so it can derive each amount from
        // c.number.
        amounts(c);
        out.push_back(c);
    }
    return out;
}

} // namespace

void TstFigures::summary()
{
    ExecutionRows rows;
    // Each row is printed to the centime once, from its exact sum (rows 01 and 07 alike).
    rows.receipts = {
        {money(100), u"الباب 01-01"_s, kCash},   {money(0.004), u"الباب 01-02"_s, kCash},
        {money(0.004), u"الباب 01-03"_s, kCash}, {money(0.004), u"الباب 01-04"_s, kCash},
        {money(700), u"الباب 07-1"_s, kCash},    {money(0.004), u"الباب 07-2"_s, kCash},
        {money(0.004), u"الباب 07-3"_s, kCash},  {money(0.004), u"الباب 07-1"_s, kCash},
        {money(5), u"الباب 99"_s, kCash},        // no row lists it: the total only
        {money(1000), u"تحويل"_s, kTreasury},    // a move between cash and treasury: nowhere
        {money(50), u"الباب 511"_s, kCash},      // off-budget: nowhere
        {money(7), u"الباب 03"_s, kInternal},
    };
    // Rows 02 to 11 each get row×100 in the treasury; row 08 is reached through its sub-label
    // 08-1, and row 03 reads 300 plus the internal 7.
    const char* const others[] = {"الباب 02", "الباب 03", "الباب 04", "الباب 05", "الباب 06",
                                  "الباب 08-1", "الباب 09", "الباب 10", "الباب 11"};
    const int otherRows[] = {2, 3, 4, 5, 6, 8, 9, 10, 11};
    for (size_t i = 0; i < std::size(others); ++i)
        rows.receipts.push_back({money(otherRows[i] * 100.0), QString::fromUtf8(others[i]), kTreasury});
    // Credits of 10×N°: chapter 1 gives 10, 5 gives 50, 15 gives 150, 16 gives 160, section 2
    // gives 170 and section 3 gives 180+190+200 = 570. Section 1 totals 10×136 = 1,360 and all
    // chapters 2,100.
    rows.chapters = chapters([](ChapterRow& c) { c.montant = money(c.number * 10); });
    // Orders per chapter code: 11 on chapter 1, 16 on chapter 16, 17 on section 2, 1+2+3 = 6 on
    // section 3, 9 on a code no chapter has, and 500 off-budget.
    rows.orders = {{u"ف1-ب1"_s, money(11)},      {u"ف1-ب16"_s, money(16)}, {u"ف2-باب وحيد"_s, money(17)},
                   {u"ف3-باب وحيد"_s, money(1)}, {u"ف3-ب1"_s, money(2)},   {u"ف3-ب2"_s, money(3)},
                   {u"الباب 512"_s, money(500)}, {u"ف9-ب1"_s, money(9)}};

    // summaryCells maps each printed cell name to its text, with two decimals and thousands
    // separators.
    const QMap<QString, QString> cells = summaryCells(executionSummary(rows));
    QCOMPARE(cells.size(), 53);
    const QMap<QString, QString> expected = {
        {u"TableCell6"_s, u"100.01"_s},      {u"TableCell14"_s, u"200.00"_s},   {u"TableCell27"_s, u"307.00"_s},
        {u"TableCell37"_s, u"400.00"_s},     {u"TableCell47"_s, u"500.00"_s},   {u"TableCell55"_s, u"600.00"_s},
        {u"TableCell63"_s, u"700.01"_s},     {u"TableCell71"_s, u"800.00"_s},   {u"TableCell79"_s, u"900.00"_s},
        {u"TableCell87"_s, u"1,000.00"_s},   {u"TableCell160"_s, u"1,100.00"_s},
        // the printed rows, 6,607.02, and the unlisted 5
        {u"TableCell162"_s, u"6,612.02"_s},
        {u"TableCell85"_s, u"10.00"_s},      {u"TableCell74"_s, u"50.00"_s},    {u"TableCell270"_s, u"150.00"_s},
        {u"TableCell138"_s, u"160.00"_s},    {u"TableCell143"_s, u"170.00"_s},  {u"TableCell152"_s, u"570.00"_s},
        {u"TableCell149"_s, u"1,360.00"_s},  {u"TableE58"_s, u"2,100.00"_s},
        {u"TableCell84"_s, u"11.00"_s},      {u"TableCell92"_s, u"0.00"_s},     {u"TableCell137"_s, u"16.00"_s},
        {u"TableCell142"_s, u"17.00"_s},     {u"TableCell151"_s, u"6.00"_s},
        // every order but the off-budget one; the unknown chapter counts in section 1
        {u"TableCell147"_s, u"59.00"_s},     {u"TableCell148"_s, u"36.00"_s},   {u"TableCell159"_s, u"6,553.02"_s},
    };
    // Key and value are compared together so that a failure names the cell it concerns.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(it.key() + u' ' + cells.value(it.key()), it.key() + u' ' + it.value());

    // A branche that belongs to no section, on chapter 4, makes the summary refuse the rows rather
    // than print them.
    rows.chapters[3].branche = u"x"_s;
    QVERIFY_THROWS_EXCEPTION(text::Error, executionSummary(rows));
}

void TstFigures::surplus()
{
    ExecutionRows rows;
    rows.balances.treasury = money(1000);
    rows.balances.cash = money(200);
    rows.balances.offBudget = {money(10), money(20), money(30)};
    rows.receipts = {{money(100), u"الباب 02"_s, kTreasury},
                     {money(50), u"الباب 511"_s, kCash},
                     {money(40), u"تحويل"_s, kCash}, // from the treasury to the cash box
                     {money(7), u"الباب 03"_s, kInternal}};
    rows.expenses = {{money(30), kTreasury}, {money(5), kCash}, {money(40), kTreasury}, {money(9), kInternal}};
    // Total_G is 100×N° and Montant_sup is N° up to chapter 17, so the available credit is 99×N°
    // in section 1, 1,683 in section 2, and 1,800, 1,900 and 2,000 in section 3.
    rows.chapters = chapters([](ChapterRow& c) {
        c.totalG = money(c.number * 100);
        c.montantSup = c.number <= 17 ? money(c.number) : Currency();
    });
    rows.orders = {{u"ف1-ب1"_s, money(99)},       // its whole available credit: 0.00
                   {u"ف1-ب2"_s, money(250)},      // above it: negative
                   {u"ف2-باب وحيد"_s, money(100)}, {u"ف3-ب1"_s, money(300)}, {u"الباب 513"_s, money(60)},
                   {u"ف9-ب1"_s, money(10)}};
    // Cash box 285 = 200 + 50 + 40 − 5 and treasury 1,030 = 1,000 + 100 − 30 − 40, with the
    // internal 7 and 9 left out; TableCell181 adds them to 1,315.
    const QMap<QString, QString> cells = surplusCells(surplusTable(rows));
    // Chapter 3 gives 300 − 3 = 297, chapter 15 gives 1,485 and chapter 16 gives 1,584. Section 2
    // gives 1,683 − 100 = 1,583 and section 3 gives 5,700 − 300 = 5,400. The off-budget cell is 60
    // + 50 − 60 = 50, and the grand total is 13,105 + 1,583 + 5,400 = 20,088, plus 50.
    const QMap<QString, QString> expected = {
        {u"TableCell166"_s, u"285.00"_s},    {u"TableCell171"_s, u"1,030.00"_s},  {u"TableCell181"_s, u"1,315.00"_s},
        {u"TableCell175"_s, u"0.00"_s},      {u"TableCell183"_s, u"-52.00"_s},    {u"TableCell187"_s, u"297.00"_s},
        {u"TableCell235"_s, u"1,485.00"_s},  {u"TableCell274"_s, u"1,584.00"_s},
        // A = 99 × 136; paid outside sections 2 and 3: 759 - 100 - 300
        {u"TableCell241"_s, u"13,105.00"_s}, {u"TableCell244"_s, u"1,583.00"_s}, {u"TableCell252"_s, u"1,583.00"_s},
        {u"TableCell248"_s, u"5,400.00"_s},  {u"TableCell255"_s, u"5,400.00"_s},  {u"TableCell258"_s, u"20,088.00"_s},
        {u"TableCell261"_s, u"50.00"_s},     {u"TableCell267"_s, u"20,138.00"_s},
    };
    // Three balance cells, one cell per section 1 chapter, and eight section, grand and off-budget
    // cells.
    QCOMPARE(cells.size(), 3 + 16 + 8);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(it.key() + u' ' + cells.value(it.key()), it.key() + u' ' + it.value());
}

void TstFigures::surplusWithoutOpeningBalances()
{
    // An empty Solde_31_12 reads as zero balances; with no orders each chapter's surplus is its
    // Total_G - Montant_sup, read from the tables as the program stores them.
    budgetfx::Program p;
    // With Solde_31_12 emptied, the balances read as zero: the cash box holds only the receipt of
    // 10, and the treasury holds 0.
    db::Statement(p.main(), u"DELETE FROM Solde_31_12"_s).exec();
    execfx::addReceipt(p, 10, u"الباب 02"_s, kCash);
    // Chapter 3 gets 500 and 120.50, so its surplus cell reads 500 − 120.50 = 379.50.
    p.set(u"Chapitre"_s, u"N°"_s, 3,
          {{u"Total_G"_s, db::currencyValue(money(500))}, {u"Montant_sup"_s, db::currencyValue(money(120.5))}});
    // Both modules are reopened after the direct writes and before readExecutionRows reads the
    // tables.
    execfx::reopenAccounting(p);
    p.reopenBudget();
    const ExecutionRows rows = readExecutionRows(p.dm());
    // All 20 seeded chapters are still read although the balance table is empty.
    QCOMPARE(rows.chapters.size(), size_t(20));
    const QMap<QString, QString> cells = surplusCells(surplusTable(rows));
    QCOMPARE(cells.value(u"TableCell166"_s), u"10.00"_s);
    QCOMPARE(cells.value(u"TableCell171"_s), u"0.00"_s);
    QCOMPARE(cells.value(u"TableCell187"_s), u"379.50"_s);
    QCOMPARE(cells.value(u"TableCell261"_s), u"0.00"_s);
}

void TstFigures::byChapter()
{
    auto article = [](const char* branche, const char* chapter, const char* number, const char* code, double totalG,
                      double depence) {
        return ArticleRow{QString::fromUtf8(branche), QString::fromUtf8(chapter), QString::fromUtf8(number),
                          QString::fromUtf8(code),   money(totalG),             money(depence)};
    };
    // Section 1 chapter 3 has two articles, which line L03 adds up to 200 opened and 50 consumed.
    // Section 3 has its single chapter as L3 and its numbered chapters as T4A1 and T4A2.
    const std::vector<ArticleRow> articles = {
        article("1", "1", "1", "ف1-ب1", 100, 0),
        article("1", "2", "1", "ف1-ب2", 50, 0),
        article("1", "3", "1", "ف1-ب3", 150, 25),
        article("1", "3", "2", "ف1-ب3", 50, 25),
        article("2", "باب وحيد", "1", "ف2-باب وحيد", 10, 5),
        article("3", "باب وحيد", "1", "ف3-باب وحيد", 0, 0),
        article("3", "1", "1", "ف3-ب1", 40, 10),
        article("3", "2", "1", "ف3-ب2", 60, 0),
    };
    const QMap<QString, QString> cells = byChapterCells(executionByChapter(articles));
    // L01..L16 are the section 1 chapters, S1..S3 the section totals and G the grand total. L16
    // prints zeros although no article names chapter 16.
    const struct
    {
        const char* line;
        const char *opened, *consumed, *balance, *rate;
    } expected[] = {
        {"L01", "100.00", "0.00", "100.00", "0.00%"},
        {"L02", "50.00", "0.00", "50.00", ""},
        {"L03", "200.00", "50.00", "150.00", "25.00%"},
        {"L16", "0.00", "0.00", "0.00", ""},
        {"S1", "350.00", "50.00", "300.00", "14.29%"},
        {"L2", "10.00", "5.00", "5.00", "50.00%"},
        {"S2", "10.00", "5.00", "5.00", "50.00%"},
        {"L3", "0.00", "0.00", "0.00", "0.00%"},
        {"T4A1", "40.00", "10.00", "30.00", "25.00%"},
        {"T4A2", "60.00", "0.00", "60.00", "0.00%"},
        {"S3", "100.00", "10.00", "90.00", "10.00%"},
        {"G", "460.00", "65.00", "395.00", "14.13%"},
    };
    // Rates are Consumed over Opened to two decimals: S1 is 50 / 350 = 14.29% and G is 65 / 460 =
    // 14.13%. L02 and L16 print a blank rate, while L01 and L3 print 0.00%.
    for (const auto& e : expected) {
        const QString line = QString::fromUtf8(e.line);
        QCOMPARE(line + u' ' + cells.value(line + u"_Opened"_s), line + u' ' + QString::fromUtf8(e.opened));
        QCOMPARE(line + u' ' + cells.value(line + u"_Consumed"_s), line + u' ' + QString::fromUtf8(e.consumed));
        QCOMPARE(line + u' ' + cells.value(line + u"_Balance"_s), line + u' ' + QString::fromUtf8(e.balance));
        QCOMPARE(line + u' ' + cells.value(line + u"_Rate"_s), line + u' ' + QString::fromUtf8(e.rate));
    }
    // Nothing spent in section 1: its total's rate stays blank too.
    const std::vector<ArticleRow> idle = {article("1", "1", "1", "ف1-ب1", 100, 0)};
    QCOMPARE(byChapterCells(executionByChapter(idle)).value(u"S1_Rate"_s), QString());
}

// Amounts with half centimes and fourth decimals in every column the three documents read:
// each printed total is the sum of the printed rows it adds up, and each balance the difference
// of its printed cells.
void TstFigures::printedTotalsAreTheirRows_data()
{
    QTest::addColumn<QString>("amounts"); // cycled over every row read
    QTest::newRow("whole centimes") << u"10.25"_s;
    QTest::newRow("half centimes") << u"0.005"_s;
    QTest::newRow("negative half centimes") << u"-0.005"_s;
    QTest::newRow("fourth decimals under the half") << u"0.0049"_s;
    // Values in a list cycle, so successive columns alternate just above and just below a half
    // centime.
    QTest::newRow("fourth decimals over the half") << u"0.0051;0.0049"_s;
    QTest::newRow("mixed") << u"1234.565;0.0049;0.005;999.9951;-0.0051;7.0001"_s;
}

void TstFigures::printedTotalsAreTheirRows()
{
    QFETCH(QString, amounts);
    std::vector<Currency> cycle;
    for (const QString& a : amounts.split(u';'))
        cycle.push_back(text::strToCurr(a));
    size_t next = 0;
    // Each call hands out the next value of the cycle and wraps around, so every column of every
    // row takes the amounts in turn.
    const auto amount = [&] { return cycle[next++ % cycle.size()]; };

    ExecutionRows rows;
    rows.balances = {amount(), amount(), {amount(), amount(), amount()}};
    int k = 0;
    // Every revenue label gets a receipt, alternating cash and treasury, and one off-budget
    // receipt follows.
    for (const QString& label : revenueLabels())
        rows.receipts.push_back({amount(), label, ++k % 2 ? kCash : kTreasury});
    rows.receipts.push_back({amount(), u"الباب 512"_s, kTreasury});
    for (int i = 0; i < 6; ++i)
        rows.expenses.push_back({amount(), i % 2 ? kCash : kTreasury});
    // Each chapter's figures are whole units from N° plus a cycled amount, so the awkward
    // fractions reach every chapter and column.
    rows.chapters = chapters([&](ChapterRow& c) {
        c.montant = Currency::fromUnits(c.number) + amount();
        c.totalG = Currency::fromUnits(2 * c.number) + amount();
        c.montantSup = amount();
    });
    // Two orders per chapter code, then one off-budget order.
    for (const QString& code : chapterCodes())
        for (int i = 0; i < 2; ++i)
            rows.orders.push_back({code, amount()});
    rows.orders.push_back({u"الباب 513"_s, amount()});
    // Two articles per chapter, labelled as the by-chapter sheet expects: 1..16 by number, 17 and
    // 18 as the single chapter of sections 2 and 3, and 19 and 20 as chapters 1 and 2 of section
    // 3.
    for (const ChapterRow& c : rows.chapters) {
        const QString code = chapterCodes().at(c.number - 1);
        const QString chapter = c.number <= 16 ? QString::number(c.number)
                                : c.number <= 18 ? u"باب وحيد"_s
                                                 : QString::number(c.number - 18);
        for (int i = 1; i <= 2; ++i)
            rows.articles.push_back({c.branche, chapter, QString::number(i), code,
                                     Currency::fromUnits(c.number) + amount(), amount()});
    }

    // Parses a printed cell back to Currency after removing its thousands separators. A missing
    // cell is recorded as a failure.
    const auto value = [](const QMap<QString, QString>& cells, const QString& name) {
        const QString text = cells.value(name);
        if (text.isEmpty())
            QTest::qFail(qPrintable(u"no cell "_s + name), __FILE__, __LINE__);
        return text::strToCurr(QString(text).remove(u','));
    };
    const auto sum = [&value](const QMap<QString, QString>& cells, const QStringList& names) {
        Currency s;
        for (const QString& n : names)
            s += value(cells, n);
        return s;
    };
    const auto cellsOf = [](std::initializer_list<int> numbers) {
        QStringList out;
        for (int n : numbers)
            out << u"TableCell"_s + QString::number(n);
        return out;
    };

    const QMap<QString, QString> summary = summaryCells(executionSummary(rows));
    // Each check compares a printed total with the sum of the printed cells it covers. A total
    // rounded from exact amounts that drifts a centime from its rows fails here.
    QCOMPARE(value(summary, u"TableCell162"_s), sum(summary, cellsOf({6, 14, 27, 37, 47, 55, 63, 71, 79, 87, 160})));
    QCOMPARE(value(summary, u"TableCell149"_s),
             sum(summary, cellsOf({85, 93, 98, 103, 74, 89, 106, 110, 114, 118, 122, 126, 130, 134, 270, 138})));
    // The all-chapter credit total adds the printed totals of section 1 (TableCell149), section 2
    // (TableCell143) and section 3 (TableCell152).
    QCOMPARE(value(summary, u"TableE58"_s), sum(summary, cellsOf({149, 143, 152})));
    QCOMPARE(value(summary, u"TableCell148"_s),
             sum(summary, cellsOf({84, 92, 97, 102, 73, 83, 101, 109, 113, 117, 121, 125, 129, 133, 269, 137})));
    QCOMPARE(value(summary, u"TableCell147"_s), sum(summary, cellsOf({148, 142, 151})));
    // The receipts-minus-orders cell must equal the difference of the two printed totals, not of
    // the exact sums.
    QCOMPARE(value(summary, u"TableCell159"_s), value(summary, u"TableCell162"_s) - value(summary, u"TableCell147"_s));
    // A row is its exact sum to the centime, halves away from zero.
    Currency first;
    for (const ReceiptRow& r : rows.receipts)
        if (revenueLabels().indexOf(r.chapit) >= 0 && revenueLabels().indexOf(r.chapit) < 4)
            first += r.montant;
    QCOMPARE(value(summary, u"TableCell6"_s), text::roundHalfAwayFromZero(first, 2));

    const QMap<QString, QString> surplus = surplusCells(surplusTable(rows));
    // The cash-box and treasury cells add up to the balance total. The section 1 total adds its
    // sixteen chapter cells, the section 2 and 3 totals repeat their single printed cells, and the
    // last two totals add the off-budget cell in turn.
    QCOMPARE(value(surplus, u"TableCell181"_s), sum(surplus, cellsOf({166, 171})));
    QCOMPARE(value(surplus, u"TableCell241"_s),
             sum(surplus, cellsOf({175, 183, 187, 191, 195, 199, 203, 207, 211, 215, 219, 223, 227, 231, 235, 274})));
    QCOMPARE(value(surplus, u"TableCell252"_s), value(surplus, u"TableCell244"_s));
    QCOMPARE(value(surplus, u"TableCell255"_s), value(surplus, u"TableCell248"_s));
    QCOMPARE(value(surplus, u"TableCell258"_s), sum(surplus, cellsOf({241, 252, 255})));
    QCOMPARE(value(surplus, u"TableCell267"_s), sum(surplus, cellsOf({258, 261})));

    const QMap<QString, QString> byChapter = byChapterCells(executionByChapter(rows.articles));
    QStringList chaptersOfSection1;
    for (int n = 1; n <= 16; ++n)
        chaptersOfSection1 << u"L%1"_s.arg(n, 2, 10, QLatin1Char('0'));
    const QStringList lines = chaptersOfSection1 + QStringList{u"S1"_s, u"L2"_s, u"S2"_s, u"L3"_s, u"T4A1"_s,
                                                               u"T4A2"_s, u"S3"_s, u"G"_s};
    for (const QString& column : {u"_Opened"_s, u"_Consumed"_s, u"_Balance"_s}) {
        const auto of = [&column](const QStringList& names) {
            QStringList out;
            for (const QString& n : names)
                out << n + column;
            return out;
        };
        // Every column of S1, S3 and G adds up its printed lines, and S2 repeats L2.
        QCOMPARE(value(byChapter, u"S1"_s + column), sum(byChapter, of(chaptersOfSection1)));
        QCOMPARE(value(byChapter, u"S2"_s + column), value(byChapter, u"L2"_s + column));
        QCOMPARE(value(byChapter, u"S3"_s + column), sum(byChapter, of({u"L3"_s, u"T4A1"_s, u"T4A2"_s})));
        QCOMPARE(value(byChapter, u"G"_s + column), sum(byChapter, of({u"S1"_s, u"S2"_s, u"S3"_s})));
    }
    // Each line's Balance is its printed Opened minus its printed Consumed, so rounding shows in
    // neither.
    for (const QString& line : lines)
        QCOMPARE(value(byChapter, line + u"_Balance"_s),
                 value(byChapter, line + u"_Opened"_s) - value(byChapter, line + u"_Consumed"_s));
}

void TstFigures::titles()
{
    // A January date separates the day of printing from the year's end: issue lines and the
    // surplus position show 15-01-2025, while year-end balances show 31-12-2025.
    const QDate date(2025, 1, 15);
    const QString commune = u"بلدية 'س'"_s;
    const QString issue = u" حرر بـ بلدية 'س' في: 15-01-2025"_s;
    const QMap<QString, QString> article = articlePageTexts(date, commune);
    QCOMPARE(article.value(u"Memo68"_s), u"السنة المالية 2025"_s);
    QCOMPARE(article.value(u"Memo8"_s), issue);
    QCOMPARE(article.value(u"Memo71"_s), u"تنفيـذ ميزانيـة التسييـر للسنة المالية 2025"_s);
    const QMap<QString, QString> summary = summaryPageTexts(date, commune);
    QCOMPARE(summary.value(u"Memo37"_s), issue);
    QCOMPARE(summary.value(u"Memo12"_s), u"حصيلة تنفيذ الميزانية للسنة المالية  2025"_s);
    QCOMPARE(summary.value(u"Memo60"_s), u"الرصيد لى غاية : 31-12-2025"_s);
    const QMap<QString, QString> surplus = surplusPageTexts(date, commune);
    QCOMPARE(surplus.value(u"Memo45"_s), u"وضعية الفوائض إلى غاية : 15-01-2025"_s);
    QCOMPARE(surplus.value(u"TableCell165"_s), u"1. وضعية الصندوق إلى غاية : 15-01-2025"_s);
    QCOMPARE(surplus.value(u"Memo55"_s), issue);
    // The year of the picker, not of the day of printing.
    QCOMPARE(surplus.value(u"Memo80"_s), u"الباقي الى غاية 31-12-2025"_s);
    QCOMPARE(surplus.value(u"Memo81"_s), u"المجموع العام = رصيد الى غاية 2025/12/31  (1+2)"_s);
    const QMap<QString, QString> byChapter = byChapterTexts(date, commune);
    QCOMPARE(byChapter.value(u"Memo8"_s), issue);
    QCOMPARE(byChapter.value(u"Memo71"_s), u" الوضعية السنوية لاستهلاك الميزانية حسب الابواب لسنة 2025"_s);
}
