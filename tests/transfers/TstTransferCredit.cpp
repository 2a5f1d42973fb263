// The budget's credit through the transfer windows, driven as a user drives them: a cancel that
// would make credit, an amount left unconfirmed, credit already spent, a transfer stopped by a
// kill, and a long series of every step after which the credit never exceeds what was voted.
#include "TstTransfers.h"
#include "TransferWindows.h"

#include "budget/Unit31.h"
#include "budget/Unit32.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/KillAtWrite.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using namespace transferfx;

namespace {

void open(TTransferForm& f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

Currency stored(TransferWindows& w, int article, const char* column)
{
    return w.p.amount(u"Article"_s, u"N°"_s, article, QString::fromUtf8(column));
}

bool ticked(TransferWindows& w, int article)
{
    return db::toBoolean(w.p.stored(u"Article"_s, u"N°"_s, article, u"check"_s));
}

// Both windows through their common parts: the source chapter grid, the destination start.
struct Steps
{
    TransferWindows& w;
    TTransferForm& f;

    TDataModule1& dm() { return w.p.dm(); }
    ui::DBGrid* chapters() { return &f == Form32 ? Form32->DBGrid3 : Form31->DBGrid2; }
    QToolButton* destinationStart() { return &f == Form32 ? Form32->ToolButton1 : Form31->ToolButton4; }
    QToolButton* destinationCancel() { return &f == Form32 ? Form32->ToolButton2 : Form31->ToolButton5; }

    void sourceChapter(int chapter)
    {
        clickCell(chapters(), viewRow(*dm().chapitre, u"N°"_s, chapter), u"N°_chap"_s);
    }
    void tick(int article) { clickCell(f.DBGrid1, viewRow(*dm().article, u"N°"_s, article), u"check"_s); }
    // The source start, its chapter, the tick and the amount with Enter.
    void give(int chapter, int article, const QString& amount)
    {
        f.ToolButton13->click();
        sourceChapter(chapter);
        tick(article);
        typeIntoEditor(f.DBGrid1, amount);
    }
    // Between chapters the destination chapter is chosen first.
    void destinationChapter(const QString& chapter)
    {
        if (&f == Form32)
            clickCell(Form32->DBGrid2, viewRow(*dm().chapitre_sup, u"N°_chap"_s, chapter), u"N°_chap"_s);
    }
    void place(const QString& art, const QString& amount)
    {
        clickCell(f.DBGrid4, viewRow(*dm().article_sup, u"N°_art"_s, art), u"check"_s);
        typeIntoEditor(f.DBGrid4, amount);
    }
    void print()
    {
        w.boxes.yes();
        f.BitBtn5->click();
    }
    void exit() { QTest::mouseClick(f.BitBtn4, Qt::LeftButton); }
    // A double-click on an article's increase, the question answered Yes.
    void cancelIncrease(int chapter, int article)
    {
        sourceChapter(chapter);
        w.boxes.yes();
        doubleClickCell(f.DBGrid1, viewRow(*dm().article, u"N°"_s, article), u"Montant_sup"_s);
    }
};

// Every transfer to its start: no ticks, no reductions or increases, the credit as voted, no
// working rows.
void resetTransfers(db::Connection& c)
{
    db::Statement(c, u"UPDATE \"Article\" SET \"check\" = 0, \"Montant_sup\" = 0, \"Montant_supr\" = 0, "
                     u"\"Total_G\" = \"Total\""_s)
        .exec();
    db::Statement(c, u"DELETE FROM \"Article1\""_s).exec();
    db::Statement(c, u"DELETE FROM \"Chapitre1\""_s).exec();
}

// The window closes, and its next opening finds nothing to give back.
void closesLeavingNothing(TransferWindows& w, Steps& s, TTransferForm& f)
{
    s.exit();
    QVERIFY(!f.isVisible());
    w.boxes.clear();
    open(f);
    QCOMPARE(w.boxes.texts(), QStringList());
    s.exit();
}

} // namespace

// Between chapters: 1500 from article 3 placed as 1000 and 500 and printed. Ticking article 3
// again to cancel its reduction is refused, with no question, while its increases stand: the
// cancel would make 1500 of credit. Once both increases are cancelled (each takes its credit
// away for a moment), the reduction is cancelled and the credit is as voted.
void TstTransferCredit::reductionCancelWaitsForItsIncreases()
{
    TransferWindows w;
    db::Connection& c = w.p.main();
    const Currency voted = sumTotal(c);
    Steps s{w, *Form32};
    open(*Form32);
    s.give(2, 3, u"1500"_s);
    s.destinationStart()->click();
    s.destinationChapter(u"3"_s);
    s.place(u"1"_s, u"1000"_s);
    s.place(u"2"_s, u"500"_s);
    s.print();
    QCOMPARE(sumTotalG(c), voted);
    s.exit();
    QVERIFY(!Form32->isVisible());

    open(*Form32);
    Form32->ToolButton13->click();
    s.sourceChapter(2);
    w.boxes.clear();
    s.tick(3);
    QCOMPARE(w.boxes.texts(), QStringList{budget::transferIncreasesFirstMessage()});
    QVERIFY(!Form32->DBGrid1->editorOpen());
    QCOMPARE(stored(w, 3, "Montant_supr"), money("1500"));
    QCOMPARE(sumTotalG(c), voted);

    s.cancelIncrease(3, 9);
    QCOMPARE(sumTotalG(c), voted - money("1000"));
    s.sourceChapter(2);
    w.boxes.clear();
    s.tick(3);
    QCOMPARE(w.boxes.texts(), QStringList{budget::transferIncreasesFirstMessage()});
    s.cancelIncrease(3, 10);
    QCOMPARE(sumTotalG(c), voted - money("1500"));
    s.sourceChapter(2);
    w.boxes.clear();
    w.boxes.yes();
    s.tick(3);
    QCOMPARE(w.boxes.texts(), QStringList{budget::transferCancelQuestion()});
    QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
    QCOMPARE(sumTotalG(c), voted);
    QVERIFY(Form32->DBGrid1->editorOpen()); // a new entry on it
    typeIntoEditor(Form32->DBGrid1, u"0"_s);
    QVERIFY(!ticked(w, 3));
    closesLeavingNothing(w, s, *Form32);
}

// An amount typed and not confirmed with Enter never reaches the article, however the entry
// is left: the article is as before the tick once the window has closed, and the next opening
// finds nothing.
void TstTransferCredit::unconfirmedAmountIsDropped_data()
{
    QTest::addColumn<bool>("chapters");
    QTest::addColumn<QString>("way");
    for (bool chapters : {true, false})
        for (const char* way : {"exit button", "close box", "another row, then exit", "the date, then exit",
                                "an increase typed, then exit"})
            QTest::addRow("%s: %s", chapters ? "chapters" : "articles", way) << chapters << QString::fromLatin1(way);
}

void TstTransferCredit::unconfirmedAmountIsDropped()
{
    QFETCH(bool, chapters);
    QFETCH(QString, way);
    TransferWindows w;
    db::Connection& c = w.p.main();
    TTransferForm& f = chapters ? static_cast<TTransferForm&>(*Form32) : *Form31;
    Steps s{w, f};
    const Currency voted = sumTotal(c);
    const Currency before = stored(w, 3, "Total_G");
    open(f);
    // The entry left: a reduction of article 3, or an increase after the decision is placed.
    const bool increase = way == u"an increase typed, then exit"_s;
    if (increase) {
        s.give(2, 4, u"100"_s);
        s.destinationStart()->click();
        s.destinationChapter(u"3"_s);
        s.place(u"5"_s, u"100"_s);
        clickCell(f.DBGrid4, viewRow(*s.dm().article_sup, u"N°_art"_s, u"6"_s), u"check"_s);
        typeOnly(f.DBGrid4, u"10000"_s);
    } else {
        f.ToolButton13->click();
        s.sourceChapter(2);
        s.tick(3);
        typeOnly(f.DBGrid1, u"10000"_s);
    }
    if (way == u"close box"_s) {
        f.close();
    } else {
        if (way == u"another row, then exit"_s) {
            clickCell(f.DBGrid1, viewRow(*s.dm().article, u"N°"_s, 5), u"N°_art"_s);
            QCOMPARE(w.boxes.texts().last(), budget::transferEntryLockMessage());
            QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
        } else if (way == u"the date, then exit"_s) {
            QTest::mouseClick(f.DateTimePicker1, Qt::LeftButton);
        }
        s.exit();
    }
    QVERIFY(!f.isVisible());
    QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
    QCOMPARE(stored(w, 3, "Total_G"), before);
    QVERIFY(!ticked(w, 3));
    QCOMPARE(sumTotalG(c), voted);
    for (const Working& row : working(c))
        QVERIFY(row.sup != money("10000") && (row.sup == Currency() || row.check));
    w.boxes.clear();
    open(f);
    QCOMPARE(w.boxes.texts(), QStringList());
    QCOMPARE(sumTotalG(c), voted);
    s.exit();
}

// Credit already charged by payment orders stays with its article: a reduction above what is
// free is refused with the amount that is, in both windows; the amount that is free is taken.
void TstTransferCredit::spentCreditStays()
{
    for (bool chapters : {true, false}) {
        TransferWindows w;
        TTransferForm& f = chapters ? static_cast<TTransferForm&>(*Form32) : *Form31;
        Steps s{w, f};
        chargeOrder(w.p.main(), 3, "2500"); // article 3: 3002.73, 502.73 free
        open(f);
        s.give(2, 3, u"502.74"_s);
        QCOMPARE(w.boxes.texts().last(), budget::transferSpentCreditMessage(money("502.73")));
        QVERIFY(w.boxes.texts().last().endsWith(u"502.73"_s));
        QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
        QCOMPARE(stored(w, 3, "Total_G"), money("3002.73"));
        QCOMPARE(f.Panel4->text(), u"0.00"_s);
        s.tick(3);
        typeIntoEditor(f.DBGrid1, u"502.73"_s);
        QCOMPARE(f.Panel4->text(), u"502.73"_s);
        QCOMPARE(stored(w, 3, "Total_G"), money("2500"));
        f.ToolButton15->click();
        QCOMPARE(stored(w, 3, "Total_G"), money("3002.73"));
        s.exit();
        QVERIFY(!f.isVisible());
    }
}

// The program killed after the source amount was confirmed (before any destination, or after
// one of two): the next opening says so before anything else, naming the article and the
// amount that no increase balances. Yes gives the credit back (the stopped decision cancelled
// whole); No takes the transfer up where it stopped, to its printed decision.
void TstTransferCredit::stoppedTransferFoundOnOpening_data()
{
    QTest::addColumn<int>("placed");
    QTest::addColumn<bool>("giveBack");
    QTest::newRow("stopped after the source, given back") << 0 << true;
    QTest::newRow("stopped after the source, taken up") << 0 << false;
    QTest::newRow("stopped after one increase, given back") << 1 << true;
    QTest::newRow("stopped after one increase, taken up") << 1 << false;
}

void TstTransferCredit::stoppedTransferFoundOnOpening()
{
    QFETCH(int, placed);
    QFETCH(bool, giveBack);
    TransferWindows w;
    db::Connection& c = w.p.main();
    const Currency voted = sumTotal(c);
    Steps s{w, *Form32};
    // 900 from article 3, 300 to article 9 and 600 to article 10, printed: the user's steps up
    // to `stage` destinations placed, or all of them with the print.
    auto steps = [&](int stage) {
        open(*Form32);
        s.give(2, 3, u"900"_s);
        if (stage >= 1) {
            s.destinationStart()->click();
            s.destinationChapter(u"3"_s);
            s.place(u"1"_s, u"300"_s);
        }
        if (stage >= 2) {
            s.place(u"2"_s, u"600"_s);
            s.print();
            s.exit();
        }
    };
    // The writes up to the stop, counted in a run that ends there; the kill comes at the next.
    resetTransfers(c);
    const killatwrite::Outcome upTo = killatwrite::run(1 << 30, [&] { steps(placed); });
    QCOMPARE(upTo.end, killatwrite::End::Finished);
    resetTransfers(c);
    const killatwrite::Outcome killed = killatwrite::run(upTo.writes + 1, [&] { steps(2); });
    QCOMPARE(killed.end, killatwrite::End::Killed);
    const Currency unplaced = placed ? money("600") : money("900");
    QCOMPARE(sumTotalG(c), voted - unplaced);

    w.boxes.clear();
    giveBack ? w.boxes.yes() : w.boxes.no();
    open(*Form32);
    QCOMPARE(w.boxes.shown().size(), qsizetype(1));
    const QString said = w.boxes.texts().first();
    QVERIFY2(said.contains(u"المادة 1 من الباب ف1-ب2"_s) && said.contains(text::formatCurrency(u"#,##0.00"_s, unplaced))
                 && said.contains(u"900.00"_s),
             qPrintable(said));
    if (giveBack) {
        QCOMPARE(sumTotalG(c), voted);
        QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
        QCOMPARE(stored(w, 9, "Montant_sup"), Currency());
        QCOMPARE(Form32->Panel4->text(), u"0.00"_s);
        QVERIFY(Form32->ToolButton13->isEnabled());
    } else {
        // As after the source amount was accepted: the rest to place, then the decision.
        QCOMPARE(Form32->Panel4->text(), text::formatCurrency(u"#0.00"_s, unplaced));
        QCOMPARE(states(Form32, {u"DBGrid1"_s, u"ToolButton13"_s, u"ToolButton15"_s, u"ToolButton1"_s}),
                 (QStringList{u"DBGrid1=off"_s, u"ToolButton13=off"_s, u"ToolButton15=on"_s, u"ToolButton1=on"_s}));
        s.destinationStart()->click();
        s.destinationChapter(u"3"_s);
        if (!placed)
            s.place(u"1"_s, u"300"_s);
        s.place(u"2"_s, u"600"_s);
        s.print();
        const report::CapturedDocument& doc = report::Capture::documents().back();
        QCOMPARE(doc.texts(u"Memo95"_s), QStringList{u"900.00"_s});
        QCOMPARE(doc.texts(u"Memo97"_s), QStringList{u"900.00"_s});
        QCOMPARE(doc.texts(u"Memo92"_s), (QStringList{u"300.00"_s, u"600.00"_s}));
        QCOMPARE(sumTotalG(c), voted);
    }
    closesLeavingNothing(w, s, *Form32);
}

// A series of every transfer step through both windows: ticks, entries confirmed and left,
// refusals, both cancels of recorded transfers, destination cancels, closes in the middle of
// an entry, prints. After each step the budget's credit after transfers, with what is pending,
// never exceeds the credit voted, and after every printed decision it equals it.
void TstTransferCredit::creditNeverMadeOverAScriptedSeries()
{
    TransferWindows w;
    db::Connection& c = w.p.main();
    const Currency voted = sumTotal(c);
    Steps b{w, *Form32}, a{w, *Form31};
    struct Step
    {
        const char* name;
        std::function<void()> run;
        bool printed = false;
    };
    const std::vector<Step> series = {
        {"chapters: open", [&] { open(*Form32); }},
        {"chapters: 1500 from article 3", [&] { b.give(2, 3, u"1500"_s); }},
        {"chapters: 1000 to article 9", [&] {
             b.destinationStart()->click();
             b.destinationChapter(u"3"_s);
             b.place(u"1"_s, u"1000"_s);
         }},
        {"chapters: exit refused while 500 pending", [&] { b.exit(); }},
        {"chapters: 500 to article 10", [&] { b.place(u"2"_s, u"500"_s); }},
        {"chapters: printed", [&] { b.print(); }, true},
        {"chapters: article 3 ticked again, refused", [&] {
             Form32->ToolButton13->click();
             b.sourceChapter(2);
             b.tick(3);
         }},
        {"chapters: 700 typed on article 4, closed without Enter", [&] {
             b.tick(4);
             typeOnly(Form32->DBGrid1, u"700"_s);
             b.exit();
         }},
        {"chapters: reopened", [&] { open(*Form32); }},
        {"chapters: the increase of article 9 cancelled", [&] {
             Form32->ToolButton13->click();
             b.cancelIncrease(3, 9);
         }},
        {"chapters: article 3 still refused", [&] {
             b.sourceChapter(2);
             b.tick(3);
         }},
        {"chapters: the increase of article 10 cancelled", [&] { b.cancelIncrease(3, 10); }},
        {"chapters: the reduction of article 3 cancelled, 0 typed", [&] {
             b.sourceChapter(2);
             w.boxes.yes();
             b.tick(3);
             typeIntoEditor(Form32->DBGrid1, u"0"_s);
         }},
        {"chapters: 800 from article 4", [&] {
             b.tick(4);
             typeIntoEditor(Form32->DBGrid1, u"800"_s);
         }},
        {"chapters: 300 to chapter 5, then the destinations cancelled", [&] {
             b.destinationStart()->click();
             b.destinationChapter(u"5"_s);
             b.place(u"1"_s, u"300"_s);
             b.destinationCancel()->click();
         }},
        {"chapters: 800 to chapter 5", [&] {
             b.destinationStart()->click();
             b.destinationChapter(u"5"_s);
             b.place(u"1"_s, u"800"_s);
         }},
        {"chapters: printed again", [&] { b.print(); }, true},
        {"chapters: 50 from article 5, source cancelled", [&] {
             b.give(2, 5, u"50"_s);
             Form32->ToolButton15->click();
         }},
        {"chapters: closed", [&] { b.exit(); }},
        {"articles: open", [&] { open(*Form31); }},
        {"articles: 200 from article 5", [&] { a.give(2, 5, u"200"_s); }},
        {"articles: 150 and 50 placed", [&] {
             a.destinationStart()->click();
             a.place(u"1"_s, u"150"_s);
             a.place(u"4"_s, u"50"_s);
         }},
        {"articles: printed", [&] { a.print(); }, true},
        {"articles: 90 typed on article 8, closed by the close box", [&] {
             Form31->ToolButton13->click();
             a.sourceChapter(2);
             a.tick(8);
             typeOnly(Form31->DBGrid1, u"90"_s);
             Form31->close();
         }},
        {"articles: reopened, the increase on article 3 cancelled", [&] {
             open(*Form31);
             Form31->ToolButton13->click();
             a.cancelIncrease(2, 3);
         }},
        {"articles: closed with credit unplaced", [&] { a.exit(); }},
        {"articles: reopened, the unplaced credit given back", [&] {
             w.boxes.yes();
             open(*Form31);
         }},
        {"articles: closed", [&] { a.exit(); }},
    };
    for (const Step& step : series) {
        step.run();
        QVERIFY2(!QTest::currentTestFailed(), step.name);
        Currency pending;
        for (TTransferForm* f : std::initializer_list<TTransferForm*>{Form32, Form31})
            if (f->isVisible())
                pending = shownPending(f->Panel4);
        const Currency now = sumTotalG(c) + pending;
        QVERIFY2(now <= voted, qPrintable(u"%1: %2 above the %3 voted"_s.arg(QString::fromUtf8(step.name),
                                                                             text::formatCurrency(u"#0.00"_s, now),
                                                                             text::formatCurrency(u"#0.00"_s, voted))));
        if (step.printed)
            QVERIFY2(now == voted, step.name);
        for (const Article& row : articles(c))
            QVERIFY2(row.totalG == row.total + row.sup - row.supr, step.name);
    }
    QCOMPARE(report::Capture::documents().size(), size_t(3));
    QCOMPARE(sumTotalG(c), voted);
    QVERIFY(!Form31->isVisible() && !Form32->isVisible());
}
