// The realized revenues written into the revenue budget when the situation window closes.
#include "TstAccounting.h"

#include "accounting/OperationNames.h"
#include "accounting/RealizedRevenues.h"
#include "accounting/Situation.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The situation date of this file's tests. The first test shows that rows dated after it are
// hidden once applySituationDateFilter has run.
const QDate kSituation(2025, 3, 31);

// Recett_Real of every row of a revenue table, by N°.
QMap<int, double> realized(books::Books& b, const QString& table)
{
    QMap<int, double> out;
    // Reads through a statement on the connection rather than through a table object, so the
    // result is what the file holds.
    db::Statement st(*b.dm().ADOconnection1, u"SELECT \"N°\", \"Recett_Real\" FROM "_s +
                                                 db::quoteIdentifier(table) + u" ORDER BY \"N°\""_s);
    // N° is cut to int, and Recett_Real is read as Currency and then turned into a double for
    // QCOMPARE.
    while (st.step())
        out.insert(int(st.int64(0)), st.value(1, db::FieldType::Currency).value<text::Currency>().toDouble());
    return out;
}

} // namespace

// One row per revenue label. The article expected is the label's index plus one, and the chapter
// expected comes from chapterOf.
void TstRevenues::eachLabelLandsInItsArticleAndChapter_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("article");
    QTest::addColumn<int>("chapter");
    // The chapter of the label at each index. For example, index 10 gives article 11 in chapter 7,
    // and indexes 0 to 3 all give chapter 1.
    static const int chapterOf[16] = {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 7, 7, 8, 9, 10, 11};
    const auto& labels = accounting::names::revenueArticleLabels();
    for (int i = 0; i < 16; ++i)
        QTest::newRow(qPrintable(labels[size_t(i)])) << labels[size_t(i)] << i + 1 << chapterOf[i];
}

void TstRevenues::eachLabelLandsInItsArticleAndChapter()
{
    QFETCH(QString, label);
    QFETCH(int, article);
    QFETCH(int, chapter);

    // The receipts that count are 100.25 on the situation date plus the internal 10 of forty days
    // before, so 110.25. The other four rows are expected to reach none of articles 1–16 or
    // chapters 1–11.
    books::Books b;
    b.revenue({100.25, kSituation, books::treasury(), label});
    b.revenue({10, kSituation.addDays(-40), books::internal(), label});
    b.revenue({5000, kSituation.addDays(1), books::cash(), label}); // after the situation date
    b.revenue({7, kSituation, books::cash(), u"الباب 512"_s});
    b.revenue({9, kSituation, books::treasury(), books::transfer()});
    b.revenue({11, kSituation, books::cash(), u"الباب 12"_s});
    TDataModule1& dm = b.dm();
    // The expected 110.25 holds only if this filter leaves out the 5000 of the day after before
    // the update reads the receipts.
    accounting::applySituationDateFilter(*dm.Recette, *dm.Depense, kSituation);
    accounting::updateRealizedRevenues(dm);

    // Every article and chapter other than the label's own must read 0, so values the file held
    // there before are overwritten, not kept.
    const QMap<int, double> articles = realized(b, u"article_recette"_s);
    for (int n = 1; n <= 16; ++n)
        QCOMPARE(articles.value(n), n == article ? 110.25 : 0.0);
    const QMap<int, double> chapters = realized(b, u"chap_recette"_s);
    for (int n = 1; n <= 11; ++n)
        QCOMPARE(chapters.value(n), n == chapter ? 110.25 : 0.0);
}

// Label i gets a receipt of i+1, so article n reads n. A chapter reads the sum of its labels, for
// example chapter 1 = 1+2+3+4 and chapter 7 = 10+11+12.
void TstRevenues::otherRowsKeepTheirValues()
{
    books::Books b;
    const auto& labels = accounting::names::revenueArticleLabels();
    for (int i = 0; i < 16; ++i)
        b.revenue({double(i + 1), kSituation, books::treasury(), labels[size_t(i)]});
    // No date filter is applied here, and every receipt is dated on the situation date.
    accounting::updateRealizedRevenues(b.dm());
    const QMap<int, double> articles = realized(b, u"article_recette"_s);
    for (int n = 1; n <= 16; ++n)
        QCOMPARE(articles.value(n), double(n));
    QCOMPARE(articles.value(17), 999.0); // outside the nomenclature
    const QMap<int, double> chapters = realized(b, u"chap_recette"_s);
    QCOMPARE(chapters.value(1), 1.0 + 2 + 3 + 4);
    QCOMPARE(chapters.value(7), 10.0 + 11 + 12);
    QCOMPARE(chapters.value(2), 5.0);
    QCOMPARE(chapters.value(8), 13.0);
    QCOMPARE(chapters.value(11), 16.0);
    // Chapter 12 lies past the eleven chapters of the labels and keeps its 999.
    QCOMPARE(chapters.value(12), 999.0);

    // A second run writes the sums of the moment: nothing accumulates, a chapter without
    // receipts gets 0 again.
    b.exec(u"DELETE FROM \"Recette\" WHERE \"Chapit\" <> ?"_s, {labels[0]});
    // Reopened after the direct DELETE, so the update that follows reads only the remaining
    // receipt of 1.
    b.reopen();
    accounting::updateRealizedRevenues(b.dm());
    // Chapter 1 falls from 10 to 1 and chapter 7 from 33 to 0: the second run recomputes the
    // values rather than adding to the first.
    QCOMPARE(realized(b, u"chap_recette"_s).value(1), 1.0);
    QCOMPARE(realized(b, u"chap_recette"_s).value(7), 0.0);
    QCOMPARE(realized(b, u"article_recette"_s).value(1), 1.0);
}

void TstRevenues::articleGridsFollowTheirChapterAgain()
{
    books::Books b;
    TDataModule1& dm = b.dm();
    db::TableObject& art = *dm.art_recette;
    // A filter left on the article table, which the update must clear (checked below).
    art.setFilter(u"[N°] > 100"_s); // left by another window
    dm.Chap_recette->Locate(u"N°"_s, 7);
    accounting::updateRealizedRevenues(dm);

    QCOMPARE(art.MasterSource(), dm.DataSource41);
    QCOMPARE(art.IndexFieldNames(), u"N°_Br;N°_chap"_s);
    QCOMPARE(art.MasterFields(), u"N°_Br;N°_chap"_s);
    QCOMPARE(art.Filter(), QString());
    // The grid of the current chapter shows its three articles in link order.
    dm.Chap_recette->Locate(u"N°"_s, 7);
    QStringList shown;
    for (art.First(); !art.Eof(); art.Next())
        shown << art.FieldByName(u"N°"_s)->AsString();
    QCOMPARE(shown, (QStringList{u"10"_s, u"11"_s, u"12"_s}));
}

void TstRevenues::failureLeavesTheBudgetAsItWas()
{
    books::Books b;
    b.revenue({450, kSituation, books::treasury(), u"الباب 05"_s});
    b.revenue({30, kSituation, books::treasury(), u"الباب 01-02"_s});
    TDataModule1& dm = b.dm();
    const QStringList before = b.dump(u"article_recette"_s) + b.dump(u"chap_recette"_s);
    // The hook throws only when chapter N°6 is posted, so the update fails partway through its
    // chapter writes.
    dm.Chap_recette->setBeforePost([](db::TableObject& t) {
        if (t.FieldByName(u"N°"_s)->AsInteger() == 6)
            throw db::Error(u"disque plein"_s);
    });
    // The db::Error must reach the caller, and both tables must then dump exactly as before.
    QVERIFY_THROWS_EXCEPTION(db::Error, accounting::updateRealizedRevenues(dm));
    // The hook is removed so later posts in this test are not refused.
    dm.Chap_recette->setBeforePost({});

    QCOMPARE(b.dump(u"article_recette"_s) + b.dump(u"chap_recette"_s), before);
    QCOMPARE(dm.art_recette->MasterSource(), dm.DataSource41);
    QCOMPARE(dm.art_recette->MasterFields(), u"N°_Br;N°_chap"_s);
    QCOMPARE(dm.Chap_recette->State(), db::TableObject::DataSetState::Browse);
    // The table objects show the file again.
    dm.Chap_recette->Locate(u"N°"_s, 5);
    // Chapter 5 still reads the 999 it held before the update: the failed run wrote nothing that
    // stays.
    QCOMPARE(dm.Chap_recette->FieldByName(u"Recett_Real"_s)->AsFloat(), 999.0);
}

void TstRevenues::shippedNomenclatureMatchesTheLabels()
{
    // The database as the builder makes it from data/: revenue article N° k is the article of the
    // k-th label (its chapter and article number), chapter N° c is chapter c.
    books::Books b;
    // For article N° k, chapterOf is its chapter and articleOf is its number within that chapter;
    // chapter 7 holds articles 1, 2 and 3 for labels 10 to 12.
    static const int chapterOf[16] = {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 7, 7, 8, 9, 10, 11};
    static const int articleOf[16] = {1, 2, 3, 4, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1, 1};
    for (int n = 1; n <= 16; ++n) {
        db::Statement st(
            *b.dm().ADOconnection1,
            u"SELECT \"N°_Br\", \"N°_chap\", \"N°_art\" FROM \"article_recette\" WHERE \"N°\"=?"_s);
        st.bind(1, n);
        // The failure message names the article N° that has no row.
        QVERIFY2(st.step(), qPrintable(QString::number(n)));
        // Every revenue article sits under branch "1".
        QCOMPARE(st.textValue(0), u"1"_s);
        QCOMPARE(st.textValue(1), QString::number(chapterOf[n - 1]));
        QCOMPARE(st.textValue(2), QString::number(articleOf[n - 1]));
    }
    for (int c = 1; c <= 11; ++c)
        QCOMPARE(b.scalar(u"SELECT \"N°_chap\" FROM \"chap_recette\" WHERE \"N°\"=?"_s, {c}).toString(),
                 QString::number(c));

    // Every budget expense code of the entry list is a chapter of the expenditure budget, and the
    // monthly statement finds the articles of each line.
    const QStringList codes = accounting::names::expenseChapters().mid(0, 20);
    for (const QString& code : codes)
        QVERIFY2(b.scalar(u"SELECT COUNT(*) FROM \"Chapitre\" WHERE \"code\"=?"_s, {code}).toInt() == 1,
                 qPrintable(code));
    // Each chapter number 1 to 16 of branch "1" must have at least one article.
    for (int k = 1; k <= 16; ++k)
        QVERIFY(b.scalar(u"SELECT COUNT(*) FROM \"Article\" WHERE \"Branche\"='1' AND \"N°_chap\"=?"_s,
                         {QString::number(k)})
                    .toInt() > 0);
    QVERIFY(b.scalar(u"SELECT COUNT(*) FROM \"Article\" WHERE \"Branche\"='2'"_s).toInt() > 0);
    for (const QString& code : {u"ف3-باب وحيد"_s, u"ف3-ب1"_s, u"ف3-ب2"_s})
        QVERIFY(b.scalar(u"SELECT COUNT(*) FROM \"Article\" WHERE \"Code\"=?"_s, {code}).toInt() > 0);
}
