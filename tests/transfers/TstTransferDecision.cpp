// The two variants of the printed transfer decision, captured: their rows, totals, amounts,
// titles, issue lines and signatures; and the whole road on the database as shipped.
#include "TstTransfers.h"
#include "TransferWindows.h"

#include "budget/ArticleGrids.h"
#include "budget/BudgetRules.h"
#include "budget/Unit31.h"
#include "budget/Unit32.h"
#include "budget/Unit34.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace transferfx;

namespace {

const report::Item* item(const report::CapturedDocument& doc, const QString& name)
{
    for (const report::Sheet& s : doc.document.sheets)
        for (const report::Item& i : s.items)
            if (i.name == name)
                return &i;
    return nullptr;
}

void noCutText(const report::CapturedDocument& doc)
{
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QCOMPARE(doc.outsideMargins(10).join(u'\n'), QString());
}

// Article `k` with a credit of `total` (the estimates as the budget window stores them).
void credit(budgetfx::Program& p, int k, Currency total)
{
    budget::ArticleAmounts a;
    a.montant = total;
    budget::applyArticleRule(a);
    p.set(u"Article"_s, u"N°"_s, k,
          {{u"Montant"_s, db::currencyValue(a.montant)},
           {u"Montant+"_s, db::currencyValue(Currency())},
           {u"Montant-"_s, db::currencyValue(Currency())},
           {u"Total"_s, db::currencyValue(a.total)},
           {u"Total_G"_s, db::currencyValue(a.totalG)},
           {u"Budjet_Rest"_s, db::currencyValue(a.budjetRest)}});
}

} // namespace

// Three destinations: three rows, the source's five cells on the first row only, each
// destination's credit before and after its increase, equal totals, grouped amounts.
void TstTransferDecision::chapterVariant()
{
    TransferWindows w;
    credit(w.p, 3, money("2000000"));
    TForm32& f = *Form32;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    budget::TransferEngine& e = f.engine();
    e.toggleSource(3);
    e.confirmSource(money("1234567.5"));
    e.startDestination();
    const Article a9 = article(w.p.main(), 9);
    for (auto [k, amount] : {std::pair{9, "1000000"}, {15, "234000.25"}, {24, "567.25"}}) {
        const Article a = article(w.p.main(), k);
        e.toggleDestination(workingRowOf(w.p.main(), a.branche, a.chapter, a.article));
        QVERIFY(e.confirmDestination(money(amount)).message.isEmpty());
    }
    QCOMPARE(e.pendingText(), u"0.00"_s);
    w.boxes.yes();
    f.BitBtn5->click();
    QCOMPARE(report::Capture::documents().size(), size_t(1));
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.sheets, 1);
    const QStringList sourceCells[] = {{u"2"_s}, {u"1"_s}, {u"2,000,000.00"_s}, {u"1,234,567.50"_s}, {u"765,432.50"_s}};
    for (int c = 0; c < 5; ++c)
        QCOMPARE(doc.texts(u"Memo%1"_s.arg(84 + c)), (QStringList{sourceCells[c].first(), QString(), QString()}));
    QCOMPARE(doc.texts(u"Memo89"_s), (QStringList{u"3"_s, u"4"_s, u"7"_s}));
    QCOMPARE(doc.texts(u"Memo91"_s)[0], text::formatCurrency(u"#,##0.00"_s, a9.totalG));
    QCOMPARE(doc.texts(u"Memo92"_s), (QStringList{u"1,000,000.00"_s, u"234,000.25"_s, u"567.25"_s}));
    QCOMPARE(doc.texts(u"Memo93"_s)[0], text::formatCurrency(u"#,##0.00"_s, a9.totalG + money("1000000")));
    QCOMPARE(doc.texts(u"Memo95"_s), QStringList{u"1,234,567.50"_s});
    QCOMPARE(doc.texts(u"Memo97"_s), QStringList{u"1,234,567.50"_s});
    QCOMPARE(doc.texts(u"Memo71"_s),
             QStringList{u"قرار تحويل القروض من باب إلى باب من ميزانية التسيير للسنة المالية "_s
                         + text::today().toString(u"yyyy"_s)});
    QCOMPARE(doc.texts(u"Memo67"_s), QStringList{u" مديرية التربية لولاية تلمسان"_s});
    QCOMPARE(doc.texts(u"Memo98"_s), QStringList{u"مديـــــر(ة) المؤسسة "_s});
    QCOMPARE(doc.texts(u"Memo99"_s), QStringList{u"بن يوسف محمد"_s});
    QCOMPARE(doc.texts(u"Memo100"_s), QStringList{u"تـاشيرة الوصاية"_s});
    QVERIFY(doc.texts(u"Memo101"_s).isEmpty());
    // The issue line in the right half.
    const report::Item* issue = item(doc, u"Memo8"_s);
    QVERIFY(issue && issue->rect.left() > 500);
    noCutText(doc);
}

// A decision that would hold no transfer, nothing entered or its amount refused, is not
// printed: the window says there is nothing to print, asks nothing and shows no document.
void TstTransferDecision::nothingToPrint()
{
    TransferWindows w;
    credit(w.p, 3, money("2000"));
    TForm32& f = *Form32;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    budget::TransferEngine& e = f.engine();
    for (const bool refused : {false, true}) {
        if (refused) {
            e.toggleSource(3);
            QVERIFY(!e.confirmSource(money("5000")).message.isEmpty());   // more than its credit
        }
        QCOMPARE(e.pendingText(), u"0.00"_s);
        w.boxes.clear();
        w.boxes.yes();
        f.BitBtn5->click();
        QCOMPARE(w.boxes.shown().size(), qsizetype(1));
        QCOMPARE(w.boxes.shown().front().kind, ui::BoxKind::Warning);
        QCOMPARE(w.boxes.texts().first(), u"لا يوجد ما يطبع"_s);
        QVERIFY(report::Capture::documents().empty());
    }
}

// The article variant: its title, its issue line on the left, its own signatures; a text of
// the institution holding brackets is printed as it stands.
void TstTransferDecision::articleVariant()
{
    TransferWindows w;
    w.p.set(u"Etablissement"_s, u"rowid"_s, 1, {{u"Commune"_s, u"[Wilaya] تلمسان"_s}});
    w.p.dm().ADOTable5->Close();
    w.p.dm().ADOTable5->Open();
    TForm31& f = *Form31;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    budget::TransferEngine& e = f.engine();
    e.toggleSource(4);
    e.confirmSource(money("100"));
    e.startDestination();
    const Article a = article(w.p.main(), 6);
    e.toggleDestination(workingRowOf(w.p.main(), QString(), a.chapter, a.article));
    e.confirmDestination(money("100"));
    f.DateTimePicker1->setDate(QDate(2027, 1, 5));
    w.boxes.yes();
    f.BitBtn5->click();
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"Memo8"_s), QStringList{u" حرر بـ [Wilaya] تلمسان في: 05-01-2027"_s});
    QCOMPARE(doc.texts(u"Memo68"_s), QStringList{u"السنة المالية 2027"_s});
    QCOMPARE(doc.texts(u"Memo98"_s), QStringList{u"المسيـــر المالــــــــي ( العون الماحسب)"_s});
    QCOMPARE(doc.texts(u"Memo100"_s), QStringList{u"المـــــــــــــدير(ة) ( الأمر(ة) بالصرف)"_s});
    QCOMPARE(doc.texts(u"Memo89"_s), QStringList{u"2"_s});
    QCOMPARE(doc.texts(u"Memo90"_s), QStringList{u"4"_s});
    const report::Item* issue = item(doc, u"Memo8"_s);
    QVERIFY(issue && issue->rect.right() < 600);
    noCutText(doc);
}

// The database as shipped, the estimates of a few articles typed: credit moved between two
// chapters and between two articles of one chapter, both decisions printed, and the article
// grid of the execution window given the new credits.
void TstTransferDecision::wholeRoadOnTheShippedDatabase()
{
    TransferWindows w(Beside::Execution);
    // Back to the nomenclature as shipped (every amount 0), then a few estimates.
    for (int k = 1; k <= 57; ++k)
        credit(w.p, k, Currency());
    for (auto [k, amount] : {std::pair{3, "50000"}, {4, "20000"}, {9, "10000"}})
        credit(w.p, k, money(amount));
    TDataModule1& dm = w.p.dm();

    TForm32& f = *Form32;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.ToolButton13->click();
    clickCell(f.DBGrid3, viewRow(*dm.chapitre, u"N°"_s, 2), u"N°_chap"_s);
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, 3), u"check"_s);
    typeIntoEditor(f.DBGrid1, u"7500"_s);
    f.ToolButton1->click();
    clickCell(f.DBGrid2, viewRow(*dm.chapitre_sup, u"N°_chap"_s, u"3"_s), u"N°_chap"_s);
    clickCell(f.DBGrid4, viewRow(*dm.article_sup, u"N°_art"_s, u"1"_s), u"check"_s);
    typeIntoEditor(f.DBGrid4, u"7500"_s);
    w.boxes.yes();
    f.BitBtn5->click();
    f.BitBtn4->click();
    QVERIFY(!f.isVisible());

    TForm31& g = *Form31;
    g.show();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    g.ToolButton13->click();
    clickCell(g.DBGrid2, viewRow(*dm.chapitre, u"N°"_s, 2), u"N°_chap"_s);
    clickCell(g.DBGrid1, viewRow(*dm.article, u"N°"_s, 4), u"check"_s);
    typeIntoEditor(g.DBGrid1, u"2000"_s);
    g.ToolButton4->click();
    clickCell(g.DBGrid4, viewRow(*dm.article_sup, u"N°_art"_s, u"1"_s), u"check"_s);
    typeIntoEditor(g.DBGrid4, u"2000"_s);
    w.boxes.yes();
    g.BitBtn5->click();
    g.BitBtn4->click();
    QVERIFY(!g.isVisible());

    QCOMPARE(report::Capture::documents().size(), size_t(2));
    for (const report::CapturedDocument& d : report::Capture::documents()) {
        QCOMPARE(d.texts(u"Memo95"_s), d.texts(u"Memo97"_s));
        noCutText(d);
    }
    // The execution window shows the new credits, the credit that payment orders draw on.
    Form34->show();
    QVERIFY(QTest::qWaitForWindowActive(Form34));
    QCOMPARE(Form34->DBGrid1->dataSource(), dm.DataSource38);
    auto shown = [&](int chapter, const QString& art, const QString& field) {
        dm.chapitre->Locate(u"N°"_s, chapter);
        ui::DBGrid* g = Form34->DBGrid1;
        int column = -1, chapColumn = -1, artColumn = -1;
        for (int c = 0; c < g->columnCount(); ++c) {
            if (g->column(c).fieldName == field)
                column = c;
            if (g->column(c).fieldName == u"N°_chap"_s)
                chapColumn = c;
            if (g->column(c).fieldName == u"N°_art"_s)
                artColumn = c;
        }
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, chapColumn).data().toString() == QString::number(chapter)
                && g->model()->index(r, artColumn).data().toString() == art)
                return g->model()->index(r, column).data().toString();
        return QString();
    };
    QCOMPARE(shown(2, u"1"_s, u"Total_G"_s), u"44,500.00"_s); // 50000 - 7500 + 2000
    QCOMPARE(shown(2, u"2"_s, u"Total_G"_s), u"18,000.00"_s);
    QCOMPARE(shown(2, u"1"_s, u"Reste"_s), u"44,500.00"_s);
    QCOMPARE(shown(3, u"1"_s, u"Total_G"_s), u"17,500.00"_s);
    QCOMPARE(w.p.amount(u"Chapitre"_s, u"N°"_s, 2, u"Total_G"_s), money("62500"));
    QCOMPARE(w.p.amount(u"Chapitre"_s, u"N°"_s, 3, u"Total_G"_s), money("17500"));
}
