// The stock transfer to the new year from both entries: the question, the tables after the job
// (whatever the table objects show), a second run, and a failure that leaves everything as it was.
#include "TstMonth.h"

#include "MonthHelpers.h"

#include "stock/StockTransfer.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Vouchers with lines (and lines whose voucher is gone), a stock with empty numbers, an old
// carried-over stock, canteen days and a month book.
void fill(cx::Program& p)
{
    p.insert(u"Bon_L"_s,
             {{u"N°_BL"_s, 1}, {u"Fourn"_s, u"مؤسسة النور"_s}, {u"Date_BL"_s, u"2025-10-01 00:00:00"_s}});
    p.insert(u"Bon_L"_s,
             {{u"N°_BL"_s, 2}, {u"Fourn"_s, u"مؤسسة النور"_s}, {u"Date_BL"_s, u"2025-11-01 00:00:00"_s}});
    p.addEntry(u"خبز"_s, cx::bakery(), QDate(2025, 10, 1), 100, 15, 1);
    p.addEntry(u"لحم"_s, cx::meat(), QDate(2025, 11, 1), 10, 1000, 2);
    p.addEntry(u"يتيم"_s, cx::meat(), QDate(2025, 11, 1), 1, 1, 99);
    p.insert(u"Bon_Sort"_s,
             {{u"N°_BS"_s, 1}, {u"Date_BS"_s, u"2025-10-02 00:00:00"_s}, {u"Fonc"_s, u"المطبخ"_s}});
    p.addExit(u"خبز"_s, cx::bakery(), QDate(2025, 10, 2), 30, 1);
    p.addExit(u"يتيم"_s, cx::bakery(), QDate(2025, 10, 2), 1, 77);
    p.addArticle(u"خبز"_s, cx::bakery(), 15.1234, 70);
    p.addArticle(u"لحم"_s, cx::meat(), 1000, 10.5);
    p.insert(u"Stock"_s, {{u"Désignation"_s, u"فارغ"_s}, {u"Ref"_s, u"A9"_s}}); // N°, Prix, Quantite empty
    p.insert(u"Stock 31-12"_s, {{u"Désignation"_s, u"قديم"_s}, {u"Quantite"_s, 3}});
    mx::addCanteenDay(p, QDate(2025, 12, 1), {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100, 80, true);
    mx::addBookRow(p, u"أحمد"_s, QDate(2025, 12, 1), 100, false, {1});
    p.insert(u"table_com_jour"_s, {{u"Date"_s, u"2025-12-01 00:00:00"_s}, {u"Nom_prénom"_s, u"أحمد"_s}});
    TDataModule1& dm = p.dm();
    for (db::TableObject* t : dm.tableObjects())
        if (t->Active()) {
            t->Close();
            t->Open();
        }
    // Table objects left filtered and unlinked by some window.
    dm.Bon_ligne->setMasterSource(nullptr);
    dm.Bon_ligne->setMasterFields(QString());
    dm.Bon_ligne->setIndexFieldNames(QString());
    dm.Bon_sort_ligne->setFilter(u"[Désignation] = 'خبز'"_s);
    dm.Bon_sort_ligne->setFiltered(true);
    dm.Stock31_12->setFilter(u"[Désignation] = 'قديم'"_s);
    dm.Stock31_12->setFiltered(true);
}

int count(cx::Program& p, const QString& table)
{
    return p.scalar(u"SELECT COUNT(*) FROM \""_s + table + u'"').toInt();
}

QStringList rows(cx::Program& p, const QString& table, const QString& columns)
{
    QStringList out;
    db::Statement st(p.conn(), u"SELECT "_s + columns + u" FROM \""_s + table + u"\" ORDER BY rowid"_s);
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? u"NULL"_s : st.value(c).toString());
        out << cells.join(u'|');
    }
    return out;
}

QStringList everything(cx::Program& p)
{
    QStringList out;
    for (const char16_t* t : {u"Bon_L", u"Bon_Ligne", u"Bon_Sort", u"Bon_Sort_Ligne", u"Stock",
                              u"Stock 31-12", u"Efective", u"table_com1", u"table_com_jour"})
        out << QString::fromUtf16(t) + u": "_s + rows(p, QString::fromUtf16(t), u"*"_s).join(u" / "_s);
    return out;
}

const QString kSix = u"\"Ref\", \"N°\", \"Categ\", \"Désignation\", \"Prix\", \"Quantite\""_s;

} // namespace

void TstTransfer::answeredNo_data()
{
    QTest::addColumn<bool>("toolBar");
    QTest::newRow("tool bar") << true;
    QTest::newRow("menu") << false;
}

void TstTransfer::answeredNo()
{
    QFETCH(bool, toolBar);
    cx::Program p;
    fill(p);
    const QStringList before = everything(p);
    QVERIFY(!stock::TransferStockToNewYear(p.dm(), false, toolBar));
    QCOMPARE(everything(p), before);
    QCOMPARE(stock::transferQuestion(), u"حذاري ! سيتم حذف جميع وصولات الدخول و الخروج "_s);
}

void TstTransfer::transfer_data()
{
    answeredNo_data();
}

void TstTransfer::transfer()
{
    QFETCH(bool, toolBar);
    cx::Program p;
    fill(p);
    const QStringList stockBefore = rows(p, u"Stock"_s, u"*"_s);
    QVERIFY(stock::TransferStockToNewYear(p.dm(), true, toolBar));
    for (const char16_t* t :
         {u"Bon_L", u"Bon_Ligne", u"Bon_Sort", u"Bon_Sort_Ligne", u"Efective"})
        QVERIFY2(count(p, QString::fromUtf16(t)) == 0, qPrintable(QString::fromUtf16(t)));
    // What the saved days posted goes with the month book.
    QCOMPARE(count(p, u"table_com1"_s), toolBar ? 0 : 1);
    QCOMPARE(count(p, u"table_com_jour"_s), toolBar ? 0 : 1);
    QCOMPARE(rows(p, u"Stock"_s, u"*"_s), stockBefore);
    // The six columns as they are; empty numbers as 0, the price as the exact currency value.
    const QStringList carried{u"|0|"_s + cx::bakery() + u"|خبز|151234|70"_s,
                              u"|0|"_s + cx::meat() + u"|لحم|10000000|10.5"_s, u"A9|0||فارغ|0|0"_s};
    QCOMPARE(rows(p, u"Stock 31-12"_s, kSix), carried);

    // The table objects show the new state, the voucher lines in their ordinary state.
    TDataModule1& dm = p.dm();
    QCOMPARE(dm.Stock31_12->RecordCount(), 3);
    QCOMPARE(dm.Efective->RecordCount(), 0);
    QCOMPARE(dm.Bon_ligne->MasterSource(), dm.DataSource14);
    QCOMPARE(dm.Bon_ligne->MasterFields(), u"N°_BL"_s);
    QVERIFY(!dm.Bon_sort_ligne->Filtered() && dm.Bon_sort_ligne->Filter().isEmpty());
    QCOMPARE(dm.Bon_sort_ligne->MasterSource(), dm.DataSource18);

    // A second run finds nothing to delete and copies the stock again.
    QVERIFY(stock::TransferStockToNewYear(p.dm(), true, toolBar));
    QCOMPARE(rows(p, u"Stock 31-12"_s, kSix), carried);
}

void TstTransfer::failureChangesNothing()
{
    cx::Program p;
    fill(p);
    p.addArticle(u"قنبلة"_s, cx::food(), 1, 1);
    p.exec(u"CREATE TRIGGER fail_copy BEFORE INSERT ON \"Stock 31-12\" WHEN NEW.\"Désignation\" = 'قنبلة' "
           u"BEGIN SELECT RAISE(ABORT, 'forced'); END"_s);
    const QStringList before = everything(p);
    QVERIFY_THROWS_EXCEPTION(text::Error, stock::TransferStockToNewYear(p.dm(), true, true));
    QCOMPARE(everything(p), before);
    QCOMPARE(p.dm().Stock31_12->State(), db::TableObject::DataSetState::Browse);
}
