// The filter language: every form the windows write, the coercions by column type, the
// refused literals, the filter state rules and the builder for typed input.
#include "Fixture.h"

#include "platform/db/Error.h"
#include "platform/db/FilterBuilder.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Wraps the amount as a text::Currency inside a QVariant, so the Prix cells hold that type; the
// "currency bare" and "currency quoted" rows compare against these values, e.g. '0.1' must hit
// r2's money(0.1) exactly.
QVariant money(double x)
{
    return QVariant::fromValue(text::Currency::fromDouble(x));
}

// Hour and minute default to zero, so at(2025, 10, 1) is midnight while at(2025, 10, 31, 14, 30)
// carries a time of day; rows with a time let the date rows show that only the date part is
// compared.
QVariant at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

} // namespace

// The database and the table object live for the whole class; init() clears the filter state
// before each test function and data row, because every slot filters the same five rows.
class TstFilter : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::Db> base;
    // Opened once in initTestCase; every slot reads and changes its Filter, Filtered and
    // OnFilterRecord.
    std::unique_ptr<db::TableObject> stock;

    // Joins the Ref of each row the table now presents, in row order, with commas, e.g. "r3,r4";
    // with no row it gives an empty string, which the QString() rows expect.
    QString shown() { return fixture::column(*stock, u"Ref"_s).join(u','); }

private Q_SLOTS:
    // The five rows are chosen to split the cases: r2's Group has an elongation inside, r2's Categ
    // a trailing blank, Num_Cheq keeps leading zeros, r4 has a quote in its name and a star in
    // Désignation, r5 a percent sign, and NULLs lie in several columns.
    void initTestCase()
    {
        base = std::make_unique<fixture::Db>();
        base->create(fixture::mixed());
        // An empty QVariant is what the rows below insert wherever a cell is to be NULL.
        const QVariant null;
        base->insert(u"Stock 31-12"_s,
                     {u"Ref"_s, u"N°"_s, u"Désignation"_s, u"Categ"_s, u"Quantite"_s, u"Prix"_s,
                      u"Date_BL"_s, u"Check"_s, u"Group"_s, u"Nom_Prénom"_s, u"Num_Cheq"_s,
                      u"Code"_s, u"N°_art"_s, u"Date"_s},
                     {
                         {u"r1"_s, 12, u"A"_s, u"C"_s, 45123.5, money(10.5), at(2025, 10, 31, 14, 30),
                          true, u"عمال"_s, u"بن علي"_s, u"0012345"_s, u"ف1-ب1"_s, u"1"_s, at(2025, 10, 31, 14, 30)},
                         {u"r2"_s, 120, u"D"_s, u"C "_s, 45123.6, money(0.1), at(2025, 10, 1), false,
                          u"عمـال"_s, u"ABC def"_s, u"12345"_s, u"ف1-ب1"_s, u"10"_s, at(2025, 10, 1)},
                         {u"r3"_s, 7, u"D"_s, u"B"_s, 10.0, null, at(2024, 5, 15, 8), null, u"G"_s,
                          u"abc"_s, u"1"_s, u"ف1-ب2"_s, u"1"_s, at(2024, 5, 15, 8)},
                         {u"r4"_s, null, u"a*b"_s, u"A"_s, null, money(2), at(2024, 4, 30, 23, 59),
                          true, u"G"_s, u"O'Brien"_s, u"10"_s, null, null, at(2024, 4, 30, 23, 59)},
                         {u"r5"_s, 0, u"50%"_s, u"C"_s, -1.0, money(3), null, false, u"عمال"_s,
                          u"بنت"_s, u"2"_s, null, null, null},
                     });
        stock = base->open(fixture::mixed(), u"Stock31_12"_s);
    }

    // refused, recordFilter and the forms rows each leave a filter, a record callback or Filtered
    // on behind them, so all three are reset here.
    void init()
    {
        stock->setFiltered(false);
        stock->setFilter(QString());
        stock->setOnFilterRecord({});
    }

    void forms_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("refs");
        // prefix LIKE; Latin case folds, Arabic compares as written
        QTest::newRow("like arabic prefix") << u"Nom_Prénom LIKE 'بن*'"_s << u"r1,r5"_s;
        // Matches r2 "ABC def" and r3 "abc" but none of the Arabic names.
        QTest::newRow("like folds latin case") << u"Nom_Prénom LIKE 'abc*'"_s << u"r2,r3"_s;
        // A leading percent is a suffix match: r3 "abc" ends in c, r2 "ABC def" does not.
        QTest::newRow("like percent suffix") << u"Nom_Prénom LIKE '%c'"_s << u"r3"_s;
        QTest::newRow("like star alone") << u"Nom_Prénom LIKE '*'"_s << u"r1,r2,r3,r4,r5"_s;
        // LIKE without wildcard: equality of text forms, also on an integer column
        QTest::newRow("like int column") << u"N° LIKE '12'"_s << u"r1"_s;
        QTest::newRow("like text no wildcard") << u"Group LIKE 'G'"_s << u"r3,r4"_s;
        QTest::newRow("like date text") << u"Date_BL LIKE '31-10-2025*'"_s << u"r1"_s;
        // text equality is exact: elongation, trailing blank, case, leading zeros
        QTest::newRow("text arabic") << u"Group='عمال'"_s << u"r1,r5"_s;
        QTest::newRow("text trailing blank") << u"Categ ='C'"_s << u"r1,r5"_s;
        QTest::newRow("text keeps zeros") << u"Num_Cheq ='0012345'"_s << u"r1"_s;
        QTest::newRow("text digits") << u"Num_Cheq ='12345'"_s << u"r2"_s;
        QTest::newRow("text bracketed") << u"[Désignation] = 'A'"_s << u"r1"_s;
        QTest::newRow("text case counts") << u"Désignation ='d'"_s << QString();
        QTest::newRow("text doubled quote") << u"Nom_Prénom ='O''Brien'"_s << u"r4"_s;
        // Compared as text: "0012345", "1" and "10" sort below "12", while "12345" and "2" sort
        // above it.
        QTest::newRow("text less than") << u"Num_Cheq < '12'"_s << u"r1,r3,r4"_s;
        // quoted and bare numbers against number columns
        QTest::newRow("quoted int") << u"N° ='12'"_s << u"r1"_s;
        QTest::newRow("quoted int blanks") << u"N° =' 12 '"_s << u"r1"_s;
        QTest::newRow("quoted ints joined") << u"(N° ='7')and (Categ ='B')"_s << u"r3"_s;
        QTest::newRow("bare int") << u"(N° > 10)"_s << u"r1,r2"_s;
        QTest::newRow("bare zero") << u"N° =0"_s << u"r5"_s;
        // r4 has a NULL N° and is not returned by <>.
        QTest::newRow("not equal skips null") << u"N° <> 12"_s << u"r2,r3,r5"_s;
        // 45123.5 (r1), 10 (r3) and -1 (r5) pass; r2's 45123.6 does not and r4 is NULL.
        QTest::newRow("quoted double") << u"Quantite <='45123.5'"_s << u"r1,r3,r5"_s;
        // r4's Prix of exactly 2 is not greater than 2; r3 is NULL.
        QTest::newRow("currency bare") << u"Prix > 2"_s << u"r1,r5"_s;
        QTest::newRow("currency quoted") << u"Prix = '0.1'"_s << u"r2"_s;
        // Booleans, any case; NULL matches neither
        QTest::newRow("bool true blank") << u"(Check = true )"_s << u"r1,r4"_s;
        QTest::newRow("bool column case") << u"check = TRUE"_s << u"r1,r4"_s;
        QTest::newRow("bool false") << u"(Check = False )"_s << u"r2,r5"_s;
        // dates: day-month-year literal, date part of the column (a time does not drop a row)
        QTest::newRow("date range month")
            << u"[Date_BL]>='01-10-2025'and [Date_BL]<='31-10-2025'"_s << u"r1,r2"_s;
        // r4 at 23:59 on 30-04-2024 is not after 30-04-2024; r3 on 15-05 is the only row in range.
        QTest::newRow("date range open AND")
            << u"[Date_BL] < '01-06-2024' AND [Date_BL] > '30-04-2024'"_s << u"r3"_s;
        QTest::newRow("date after") << u"[Date_BL]>'05-10-2025'"_s << u"r1"_s;
        QTest::newRow("keyword date column") << u"[Date]>'05-10-2025'"_s << u"r1"_s;
        // No row falls in November 2024, so nothing is shown.
        QTest::newRow("keyword date range")
            << u"[Date]<'01-12-2024'and [Date]>'31-10-2024'"_s << QString();
        QTest::newRow("keyword date range AND")
            << u"[Date] < '01-06-2024' AND [Date] > '30-04-2024'"_s << u"r3"_s;
        QTest::newRow("date equal unbracketed") << u"Date_BL ='31-10-2025'"_s << u"r1"_s;
        // conjunctions, blanks anywhere
        QTest::newRow("text not equal") << u"(Categ <>'C')and (Désignation ='D')"_s << u"r2,r3"_s;
        // N° > 0 drops r5's 0 and r4's NULL; Group 'G' and Categ 'B' then leave r3.
        QTest::newRow("leading and double blanks")
            << u" (N° > 0)  and (Group ='G')and (Categ ='B')"_s << u"r3"_s;
        QTest::newRow("no blank after paren") << u"(Check = true )and(Group ='G')"_s << u"r4"_s;
        QTest::newRow("chapter article") << u"Code ='ف1-ب1'and N°_art ='1'"_s << u"r1"_s;
        QTest::newRow("chapter article bracketed")
            << u"[Code]='ف1-ب1' and [N°_art]='1'"_s << u"r1"_s;
        // or / not, column names without regard to case
        QTest::newRow("or") << u"Categ = 'A' or Categ = 'B'"_s << u"r3,r4"_s;
        // Unlike <>, the negation lets through r3, whose Check is NULL.
        QTest::newRow("not") << u"not (Check = true)"_s << u"r2,r3,r5"_s;
        QTest::newRow("column case") << u"CATEG ='B'"_s << u"r3"_s;
        // The upper-case É still finds the column, and 'o*' folds to reach O'Brien.
        QTest::newRow("column accent case") << u"nom_PRÉNOM LIKE 'o*'"_s << u"r4"_s;
        QTest::newRow("empty shows all") << QString() << u"r1,r2,r3,r4,r5"_s;
    }

    // The count must match the listed refs: commas plus one, e.g. "r1,r5" gives 2, or 0 when the
    // list is empty.
    void forms()
    {
        QFETCH(QString, filter);
        QFETCH(QString, refs);
        stock->setFilter(filter);
        stock->setFiltered(true);
        QCOMPARE(shown(), refs);
        QCOMPARE(stock->RecordCount(), refs.isEmpty() ? 0 : int(refs.count(u',')) + 1);
    }

    // Literals that do not convert to the column's type, a column the table lacks, broken syntax
    // and a column compared with a column: each must be refused when assigned.
    void refused_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("text against int") << u"N° ='abc'"_s;
        QTest::newRow("mixed against int") << u"N° = 'x12'"_s;
        QTest::newRow("bad date") << u"[Date_BL] > '32-13-2025'"_s;
        QTest::newRow("number against date") << u"Date_BL = 5"_s;
        QTest::newRow("bad boolean") << u"Check = 'maybe'"_s;
        QTest::newRow("bad money") << u"Prix = 'abc'"_s;
        QTest::newRow("unknown column") << u"Nom = 'x'"_s;
        QTest::newRow("open paren") << u"(Categ = 'C'"_s;
        QTest::newRow("no operator") << u"Categ 'C'"_s;
        QTest::newRow("dangling and") << u"Categ = 'C' and"_s;
        QTest::newRow("open quote") << u"Categ = 'C"_s;
        QTest::newRow("two columns") << u"Categ = Ref"_s;
    }

    // A bad literal fails when the filter is assigned, and the former filter stays in force.
    void refused()
    {
        QFETCH(QString, filter);
        // A working filter is set first so that its survival can be checked after the refused one
        // throws.
        stock->setFilter(u"Categ ='B'"_s);
        stock->setFiltered(true);
        try {
            stock->setFilter(filter);
            QFAIL("filter accepted");
        } catch (const db::Error& e) {
            QCOMPARE(e.kind(), text::Error::Kind::Data);
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(stock->Filter(), u"Categ ='B'"_s);
        QCOMPARE(shown(), u"r3"_s);
    }

    void filterState()
    {
        stock->setFilter(u"Group ='G'"_s);
        QCOMPARE(shown(), u"r1,r2,r3,r4,r5"_s);   // text alone filters nothing
        stock->setFiltered(true);
        QCOMPARE(shown(), u"r3,r4"_s);
        stock->setFilter(u"Categ ='A'"_s);      // a new text replaces the old at once
        QCOMPARE(shown(), u"r4"_s);
        stock->setFiltered(false);              // filter off keeps the text
        QCOMPARE(stock->Filter(), u"Categ ='A'"_s);
        QCOMPARE(stock->RecordCount(), 5);
        stock->setFiltered(true);
        QCOMPARE(shown(), u"r4"_s);
        // Clearing the text while Filtered stays on shows every row again.
        stock->setFilter(QString());
        QCOMPARE(stock->RecordCount(), 5);
    }

    // The record filter works with the text filter (both must accept) only while Filtered is
    // on; a record filter that throws rejects that row and the others go on.
    void recordFilter()
    {
        // r2 throws and must simply vanish; r4 and r5 fail the Quantite test, so r1 and r3 remain.
        stock->setOnFilterRecord([](db::TableObject& t, bool& accept) {
            if (t.FieldByName(u"Ref"_s)->AsString() == u"r2"_s)
                throw db::Error(u"unreadable"_s);
            accept = t.FieldByName(u"Quantite"_s)->AsFloat() >= 10;
        });
        // With Filtered off the callback is not consulted and all five show.
        QCOMPARE(shown(), u"r1,r2,r3,r4,r5"_s);
        stock->setFiltered(true);
        QCOMPARE(shown(), u"r1,r3"_s);
        stock->setFilter(u"N° > 10"_s);
        // The text keeps r1 and r2; the callback drops r2, so only r1 passes both.
        QCOMPARE(shown(), u"r1"_s);
        stock->setOnFilterRecord({});
        // Removing the callback leaves the text filter alone.
        QCOMPARE(shown(), u"r1,r2"_s);
    }

    // Texts built from typed values, where a star, percent, underscore, bracket or quote in the
    // value is taken literally.
    void builder_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("refs");
        using B = db::FilterBuilder;
        // Only r4 "a*b" starts with a star after the a; as a wildcard it would also take r1's "A".
        QTest::newRow("typed star is literal")
            << B().like(u"Désignation"_s, u"a*"_s, B::Prefix).text() << u"r4"_s;
        QTest::newRow("typed percent is literal")
            << B().like(u"Désignation"_s, u"50%"_s, B::Exact).text() << u"r5"_s;
        // "50%" starts with 5, yet nothing matches: the percent is no wildcard here.
        QTest::newRow("typed percent no match")
            << B().like(u"Désignation"_s, u"5%"_s, B::Exact).text() << QString();
        QTest::newRow("typed quote") << B().like(u"Nom_Prénom"_s, u"o'b"_s, B::Prefix).text()
                                     << u"r4"_s;
        // No name starts with these three characters taken literally, so nothing is shown.
        QTest::newRow("typed underscore and bracket")
            << B().like(u"Nom_Prénom"_s, u"_[a"_s, B::Prefix).text() << QString();
        QTest::newRow("empty prefix") << B().like(u"Nom_Prénom"_s, QString(), B::Prefix).text()
                                      << u"r1,r2,r3,r4,r5"_s;
        QTest::newRow("number") << B().where(u"N°"_s, u">="_s, 12).text() << u"r1,r2"_s;
        // A plain QDate matches r1, whose Date_BL carries 14:30.
        QTest::newRow("date") << B().where(u"Date_BL"_s, u"="_s, QDate(2025, 10, 31)).text()
                              << u"r1"_s;
        QTest::newRow("boolean and text")
            << B().where(u"Check"_s, u"="_s, true).where(u"Group"_s, u"="_s, u"G"_s).text()
            << u"r4"_s;
        QTest::newRow("typed text with quote")
            << B().where(u"Nom_Prénom"_s, u"="_s, u"O'Brien"_s).text() << u"r4"_s;
    }

    // The built text goes through the same setFilter and Filtered path as the hand-written forms.
    void builder()
    {
        QFETCH(QString, filter);
        QFETCH(QString, refs);
        stock->setFilter(filter);
        stock->setFiltered(true);
        QCOMPARE(shown(), refs);
    }
};

// TstFilter is registered through registerDbTest during static initialization; the bool holds its
// result.
static const bool registered = registerDbTest<TstFilter>();

#include "tst_filter.moc"
