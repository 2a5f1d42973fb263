// The cash desk's plain rules: the deposit form's amount in words, the cash count and the cells
// it fills, the two rows of a transfer, and the checked correction of an operation with its
// searches and sort memory.
#include "TstAccounting.h"

#include "accounting/Corrections.h"
#include "accounting/DepositForm.h"
#include "accounting/OperationNames.h"
#include "accounting/Transfers.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"

#include <QRandomGenerator>
#include "platform/text/Numbers.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using books::Operation;

namespace {

// Lengths of the runs of blanks in logical order: a check that right-to-left display cannot fool.
QList<int> blankRuns(const QString& s)
{
    // Counts consecutive spaces and records a run's length each time a non-space ends it; a
    // trailing run is recorded after the loop. Only U+0020 counts, so "  a b" gives {2, 1}.
    QList<int> runs;
    int run = 0;
    for (const QChar c : s) {
        if (c == u' ') {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    if (run > 0)
        runs << run;
    return runs;
}

// Wraps a braced list in a QList<int> so a data row can stream the expected runs.
QList<int> runs(std::initializer_list<int> r)
{
    return QList<int>(r);
}

} // namespace

void TstCashDesk::depositWords_data()
{
    // Each row pairs an amount with its expected wording and the lengths of its blank runs; the
    // double becomes a Currency through fromDouble in the test.
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QList<int>>("runs");
    // The spacing is part of the expected output; the runs column pins each gap, so a change in
    // spacing fails even where right-to-left display would hide it.
    QTest::newRow("500") << 500.0 << u"  خمس مئة   دينار و  صفر سنتيم"_s << runs({2, 1, 3, 1, 2, 1});
    QTest::newRow("0.50") << 0.50 << u" صفر دينار و  خمسون سنتيم"_s << runs({1, 1, 1, 2, 1});
    QTest::newRow("17") << 17.0 << u"  سبعة عشر  دينار و  صفر سنتيم"_s << runs({2, 1, 2, 1, 2, 1});
    QTest::newRow("80") << 80.0 << u"   ثمانون دينار و  صفر سنتيم"_s << runs({3, 1, 1, 2, 1});
    QTest::newRow("1000") << 1000.0 << u"  واحد الف   دينار و  صفر سنتيم"_s << runs({2, 1, 3, 1, 2, 1});
    QTest::newRow("2000") << 2000.0 << u" ألفين   دينار و  صفر سنتيم"_s << runs({1, 3, 1, 2, 1});
    QTest::newRow("2500") << 2500.0 << u" ألفين و خمس مئة   دينار و  صفر سنتيم"_s << runs({1, 1, 1, 1, 3, 1, 2, 1});
    QTest::newRow("1500.75") << 1500.75 << u"  واحد الف و خمس مئة   دينار و  خمسة و سبعون سنتيم"_s
                             << runs({2, 1, 1, 1, 1, 3, 1, 2, 1, 1, 1});
    QTest::newRow("14000.15") << 14000.15 << u"  اربعة عشر الف   دينار و  خمسة عشر سنتيم"_s
                              << runs({2, 1, 1, 3, 1, 2, 1, 1});
    QTest::newRow("1234567.89")
        << 1234567.89
        << u"  واحد ملايين و مئتان و اربعة و ثلاثون الف و خمس مئة و سبعة و ستون دينار و  تسعة و  ثمانون سنتيم"_s
        << runs({2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1});
    // Rounded first: the figure prints 1.00.
    QTest::newRow("0.999") << 0.999 << u"  واحد دينار و  صفر سنتيم"_s << runs({2, 1, 1, 2, 1});
    // No joining word before a scale word.
    QTest::newRow("100000") << 100000.0 << u"  مئة الف   دينار و  صفر سنتيم"_s << runs({2, 1, 3, 1, 2, 1});
    QTest::newRow("300000") << 300000.0 << u"  ثلاث مئة الف   دينار و  صفر سنتيم"_s << runs({2, 1, 1, 3, 1, 2, 1});
    // "ألفين" after millions stands apart.
    QTest::newRow("1002000") << 1002000.0 << u"  واحد ملايين ألفين   دينار و  صفر سنتيم"_s
                             << runs({2, 1, 1, 3, 1, 2, 1});
    QTest::newRow("100002000") << 100002000.0 << u"  مئة ملايين ألفين   دينار و  صفر سنتيم"_s
                               << runs({2, 1, 1, 3, 1, 2, 1});
}

void TstCashDesk::depositWords()
{
    QFETCH(double, amount);
    QFETCH(QString, words);
    QFETCH(QList<int>, runs);
    // Both the exact text and its blank runs are compared, so a spacing failure also shows which
    // gap moved.
    const QString got = accounting::depositAmountInWords(text::Currency::fromDouble(amount));
    QCOMPARE(got, words);
    QCOMPARE(blankRuns(got), runs);
}

void TstCashDesk::depositWordsOverManyAmounts()
{
    const QString dinar = u" دينار"_s;
    // The fixed seed 29 makes the 5000 amounts the same on every run, so a failure can be
    // replayed.
    QRandomGenerator random(29);
    for (int i = 0; i < 5000; ++i) {
        // In the first 1000 rounds the amount is i times 1001, so its thousands and units groups
        // both equal i (i = 123 gives 123123); after that, random amounts below two thousand
        // million.
        const qint64 dinars = i < 1000 ? i * 1001 : qint64(random.bounded(2000000000));
        const int cents = int(random.bounded(100));
        const QString whole = accounting::depositAmountInWords(text::Currency::fromUnits(dinars));
        // Raw values are ten-thousandths of a dinar: 7 dinars and 42 centimes is 7 × 10000 + 42 ×
        // 100 = 70200.
        const QString withCents = accounting::depositAmountInWords(text::Currency::fromRaw(dinars * 10000 + cents * 100));
        // part is the whole-amount wording up to and including the dinar word; adding centimes
        // must leave that prefix unchanged.
        const QString part = whole.left(whole.indexOf(dinar) + dinar.size());
        QVERIFY2(withCents.startsWith(part), qPrintable(withCents));
        QVERIFY2(withCents.endsWith(u" سنتيم"_s), qPrintable(withCents));
        const int at = withCents.indexOf(dinar);
        QVERIFY(at > 0);
        // The trimmed text before the dinar word must not end with 'و', so the dinars part never
        // ends on a joining word.
        QVERIFY2(withCents.left(at).trimmed().back() != u'و', qPrintable(withCents));
        // The rule that no joining word comes before a scale word is checked here for every scale
        // word over all 5000 amounts.
        for (const QString& scale : {u" مليار"_s, u" ملايين"_s, u" الاف"_s, u" الف"_s})
            QVERIFY2(!withCents.contains(u" و"_s + scale), qPrintable(withCents));
    }
}

void TstCashDesk::lineAmountsAndTotal()
{
    const auto dinars = [](qint64 n) { return text::Currency::fromUnits(n); };
    // lineAmount multiplies a count by a denomination: 3 × 500 raw = 1500 raw, printed 0.15.
    QCOMPARE(accounting::lineAmount(u"3"_s, text::Currency::fromRaw(500)), u"0.15"_s);
    QCOMPARE(accounting::lineAmount(u"7"_s, dinars(2000)), u"14000.00"_s);
    QCOMPARE(accounting::lineAmount(u"0"_s, dinars(500)), u"0.00"_s);
    // countTotal adds formatted lines back into one figure: 0.15 + 14000.00 + 0.00 = 14000.15.
    QCOMPARE(accounting::countTotal({u"0.15"_s, u"14000.00"_s, u"0.00"_s}), u"14000.15"_s);
    // Many coins of a centime add up to the centime.
    QCOMPARE(accounting::countTotal(QStringList(1000, u"0.01"_s) << u"0.07"_s), u"10.07"_s);
    // A count that is not a number throws ConversionError rather than counting as zero.
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, accounting::lineAmount(u"x"_s, dinars(1)));
}

void TstCashDesk::countedCells()
{
    QStringList counts(19, u"0"_s);
    counts[0] = u"7"_s;   // 2000 notes
    counts[16] = u"3"_s;  // 0.05 coins
    counts[5] = u"12"_s;  // 200 coins
    const accounting::CountedCash c = accounting::countedCash(counts);
    // Notes give 7 × 2000 = 14000.00; coins give 12 × 200 + 3 × 0.05 = 2400.15; the total is
    // 16400.15.
    QCOMPARE(c.notes, u"14000.00"_s);
    QCOMPARE(c.coins, u"2400.15"_s);
    QCOMPARE(c.total, u"16400.15"_s);
    // Each denomination fills two cells: its count padded to two digits and its amount with
    // thousands separators, so 7 gives "07" and "14,000.00"; an untouched denomination gives "00"
    // and "0.00".
    QCOMPARE(c.cells.at(u"TableCell7"_s), u"07"_s);
    QCOMPARE(c.cells.at(u"TableCell8"_s), u"14,000.00"_s);
    QCOMPARE(c.cells.at(u"TableCell124"_s), u"03"_s);
    QCOMPARE(c.cells.at(u"TableCell125"_s), u"0.15"_s);
    QCOMPARE(c.cells.at(u"TableCell91"_s), u"12"_s);
    QCOMPARE(c.cells.at(u"TableCell12"_s), u"00"_s);
    QCOMPARE(c.cells.at(u"TableCell13"_s), u"0.00"_s);
    QCOMPARE(c.cells.at(u"TableCell25"_s), u"14,000.00"_s);
    QCOMPARE(c.cells.at(u"TableCell27"_s), u"2,400.15"_s);
    QCOMPARE(c.cells.at(u"TableCell29"_s), u"16,400.15"_s);
    // 19 denominations × 2 cells, plus the three total cells for notes, coins and grand total,
    // makes 41.
    QCOMPARE(int(c.cells.size()), 19 * 2 + 3);
    // A count that cannot be read, wherever it stands, builds nothing.
    for (const QString& bad : {u"abc"_s, u"-1"_s, u"1.5"_s}) {
        QStringList wrong = counts;
        wrong[18] = bad;
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, accounting::countedCash(wrong));
    }
}

void TstCashDesk::transferRows_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("revenueType");
    QTest::addColumn<QString>("expenseType");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("cleared");
    // The two directions mirror each other: the receipt row takes the destination's type and the
    // payment row the source's, and only the cash-box-to-treasury row is stored cleared.
    QTest::newRow("cash box to treasury") << int(accounting::TransferDirection::CashToTreasury) << books::treasury()
                                          << books::cash() << u"تحويل من ح.ص إلى ح.خ"_s << true;
    QTest::newRow("treasury to cash box") << int(accounting::TransferDirection::TreasuryToCash) << books::cash()
                                          << books::treasury() << u"تحويل من ح.خ إلى ح.ص"_s << false;
}

void TstCashDesk::transferRows()
{
    QFETCH(int, direction);
    QFETCH(QString, revenueType);
    QFETCH(QString, expenseType);
    QFETCH(QString, label);
    QFETCH(bool, cleared);
    books::Books b;
    // A prior cash receipt means the transfer's rows are added beside an existing one, which is
    // why Recette holds 2 rows and Dépense 1.
    b.opening(1000, 1000);
    b.revenue({50, QDate(2025, 1, 5), books::cash(), u"الباب 02"_s, u"R1"_s});
    b.reopen();
    const QDate day(2025, 3, 31);
    // 2505000 raw is 250.50 dinars, the Montant checked on both rows.
    const qint64 tie = accounting::recordTransfer(b.dm(), accounting::TransferDirection(direction),
                                                    text::Currency::fromRaw(2505000), day)
                           .number;
    QVERIFY(tie > 0);
    QCOMPARE(b.scalar(u"SELECT count(*) FROM Recette"_s).toInt(), 2);
    QCOMPARE(b.scalar(u"SELECT count(*) FROM \"Dépense\""_s).toInt(), 1);
    // Both rows are found through Chapit holding the transfer name, and they must agree on amount,
    // day and shared N°_Trf; neither row gets a receipt or cheque number.
    for (const QString& table : {u"Recette"_s, u"\"Dépense\""_s}) {
        const bool revenue = table == u"Recette"_s;
        const QString number = revenue ? u"\"N°_Quit\""_s : u"\"N°_Cheq\""_s;
        const QString date = revenue ? u"Date_Quit"_s : u"Date_Cheq"_s;
        const QString where = u" FROM "_s + table + u" WHERE Chapit = ?"_s;
        const QVariantList transfer{accounting::names::transfer()};
        QCOMPARE(b.scalar(u"SELECT Montant"_s + where, transfer).toDouble(), 250.5);
        QCOMPARE(b.scalar(u"SELECT Type_Op"_s + where, transfer).toString(), revenue ? revenueType : expenseType);
        QCOMPARE(b.scalar(u"SELECT Nom"_s + where, transfer).toString(), label);
        QCOMPARE(b.scalar(u"SELECT Notif"_s + where, transfer).toBool(), cleared);
        QCOMPARE(b.scalar(u"SELECT "_s + number + where, transfer).toString(), QString());
        QCOMPARE(b.scalar(u"SELECT date("_s + date + u")"_s + where, transfer).toString(), u"2025-03-31"_s);
        QCOMPARE(b.scalar(u"SELECT \"N°_Trf\""_s + where, transfer).toLongLong(), qlonglong(tie)); // the tie
    }
    // A second transfer takes the next number.
    QCOMPARE(accounting::recordTransfer(b.dm(), accounting::TransferDirection(direction), text::Currency::fromUnits(1), day)
                 .number,
             qint64(tie + 1));
}

void TstCashDesk::transferFailureLeavesNeitherRow()
{
    books::Books b;
    b.opening(1000, 1000);
    b.reopen();
    const QStringList before = b.dumpAll();
    // A temporary trigger aborts any insert into Dépense, so the payment row cannot be written;
    // the dump comparison then shows that the receipt row was not kept either.
    b.exec(u"CREATE TEMP TRIGGER refuse_expense BEFORE INSERT ON main.\"Dépense\" "
           "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"_s);
    QVERIFY_THROWS_EXCEPTION(std::exception, accounting::recordTransfer(b.dm(), accounting::TransferDirection::CashToTreasury,
                                                                        text::Currency::fromUnits(100), QDate(2025, 3, 31)));
    b.exec(u"DROP TRIGGER refuse_expense"_s);
    QCOMPARE(b.dumpAll(), before);
    // The Recette table object must also show no row, not only the file.
    QCOMPARE(b.dm().Recette->viewCount(), 0);
}

void TstCashDesk::correctionWritesTheCurrentRowOnly()
{
    books::Books b;
    b.opening(500, 500);
    b.expense({100, QDate(2025, 2, 1), books::treasury(), u"ف1-ب1"_s, u"C-1"_s, u"مورد أ"_s, true});
    b.expense({200, QDate(2025, 2, 2), books::cash(), u"ف1-ب2"_s, u"C-2"_s, u"مورد ب"_s});
    b.reopen();
    db::TableObject& t = *b.dm().Depense;
    // Sorting by Date_Cheq and moving to First makes the 100-dinar payment of 2025-02-01 the
    // current row, the one the correction must change.
    t.setIndexFieldNames(u"Date_Cheq"_s);
    t.First();
    // Other tables are dumped beforehand, so the test can show that the correction writes only
    // Dépense.
    const QStringList others = b.dump(u"Recette"_s) + b.dump(u"Solde_31_12"_s) + b.dump(u"Depense_T"_s);
    const accounting::ShownOperation shown = accounting::currentOperation(t, accounting::OperationSide::Expense);
    QCOMPARE(shown.amount, u"100.00"_s);
    QVERIFY(shown.cleared);
    // The correction keeps the shown type and name but changes the amount, number, day and
    // chapter, and sets cleared to false.
    accounting::Correction c{text::strToCurr(u"150.25"_s), u"C-9"_s, QDate(2025, 2, 10), shown.type, shown.name,
                             u"ف1-ب3"_s, false};
    // An empty string back means the correction was stored; a refusal comes back as its text.
    QCOMPARE(accounting::writeCorrection(*b.dm().ADOconnection1, t, accounting::OperationSide::Expense, c), QString());
    QCOMPARE(b.scalar(u"SELECT Montant FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-9'"_s).toDouble(), 150.25);
    QCOMPARE(b.scalar(u"SELECT Notif FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-9'"_s).toBool(), false);
    QCOMPARE(b.scalar(u"SELECT Chapit FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-9'"_s).toString(), u"ف1-ب3"_s);
    QCOMPARE(b.scalar(u"SELECT date(Date_Cheq) FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-9'"_s).toString(),
             u"2025-02-10"_s);
    // The second payment, C-2 for 200, must still be there unchanged.
    QCOMPARE(b.scalar(u"SELECT count(*) FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-2' AND Montant = 200"_s).toInt(), 1);
    QCOMPARE(b.dump(u"Recette"_s) + b.dump(u"Solde_31_12"_s) + b.dump(u"Depense_T"_s), others);
}

void TstCashDesk::searches()
{
    books::Books b;
    b.opening(0, 0);
    // Numbers 12, 012 and 1'2 differ only by a leading zero or a quote, so the search has to
    // compare text exactly.
    b.revenue({10, QDate(2025, 2, 1), books::cash(), u"الباب 02"_s, u"12"_s});
    b.revenue({20, QDate(2025, 2, 2), books::cash(), u"الباب 02"_s, u"012"_s});
    b.revenue({30, QDate(2025, 2, 3), books::cash(), u"الباب 02"_s, u"1'2"_s});
    b.reopen();
    // A time of day stored with a date never drops the row.
    b.exec(u"UPDATE Recette SET Date_Quit = '2025-02-02 15:30:00' WHERE \"N°_Quit\" = '012'"_s);
    b.reopen();
    db::TableObject& t = *b.dm().Recette;
    const auto shown = [&t] {
        QStringList numbers;
        for (int r = 0; r < t.viewCount(); ++r)
            numbers << db::toText(t.valueAt(r, t.FieldByName(u"N°_Quit"_s)->Index()));
        numbers.sort();
        return numbers;
    };
    using accounting::OperationSide;
    // 12 does not find 012, so numbers are matched as text, not as integers.
    accounting::filterByNumber(t, OperationSide::Revenue, u"12"_s);
    QCOMPARE(shown(), QStringList{u"12"_s});
    accounting::filterByNumber(t, OperationSide::Revenue, u"1'2"_s);
    QCOMPARE(shown(), QStringList{u"1'2"_s});
    // A lone quote, a wildcard character and a quote-bearing condition each match nothing, showing
    // that the search text is taken literally rather than spliced into the filter.
    for (const QString& odd : {u"'"_s, u"1*"_s, u"%"_s, u"' or '1'='1"_s}) {
        accounting::filterByNumber(t, OperationSide::Revenue, odd);
        QCOMPARE(shown(), QStringList());
    }
    // An empty number drops the number filter and shows all three receipts again.
    accounting::filterByNumber(t, OperationSide::Revenue, QString());
    QCOMPARE(shown().size(), 3);

    // Equality on a day finds 012 although its stored time is 15:30, so only the date part is
    // compared.
    accounting::filterByDay(t, OperationSide::Revenue, u"="_s, QDate(2025, 2, 2));
    QCOMPARE(shown(), QStringList{u"012"_s});
    // <= includes the whole day 2025-02-02, so the receipts of the 1st and 2nd show and the one of
    // the 3rd does not.
    accounting::filterByDay(t, OperationSide::Revenue, u"<="_s, QDate(2025, 2, 2));
    QCOMPARE(shown(), (QStringList{u"012"_s, u"12"_s}));
    // removeFilter clears the day filter, so all three receipts show again.
    accounting::removeFilter(t);
    QCOMPARE(shown().size(), 3);
}

void TstCashDesk::sortMemory()
{
    accounting::SortMemory m;
    // A first click sorts a column ascending, a second click on it flips to DESC and a third
    // returns to ascending; clicking another column and coming back starts ascending again.
    QCOMPARE(m.click(u"Montant"_s), u"Montant"_s);
    QCOMPARE(m.click(u"Montant"_s), u"Montant DESC"_s);
    QCOMPARE(m.click(u"Montant"_s), u"Montant"_s);
    QCOMPARE(m.click(u"Nom"_s), u"Nom"_s);
    QCOMPARE(m.click(u"Montant"_s), u"Montant"_s);
}
