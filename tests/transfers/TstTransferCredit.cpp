// The budget's credit through the transfer windows, driven as a user drives them: a cancel that
// would make credit, an amount left unconfirmed, credit already spent, a transfer stopped by a
// kill, and a long series of every step after which the credit never exceeds what was voted.
#include "TstTransfers.h"
#include "TransferSteps.h"
#include "WindowFixture.h"

#include "budget/ChapterTotals.h"
#include "budget/Nomenclature.h"
#include "budget/Unit29.h"
#include "budget/Unit31.h"
#include "budget/Unit32.h"
#include "budget/Unit37.h"
#include "accounting/OperationNames.h"
#include "accounting/Unit28.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/KillAtWrite.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace transferfx;

namespace {

// A new initial credit typed on an article in the estimates window, Yes answered to deleting
// its internal transfers; the boxes shown before are forgotten.
void newCreditClearingTransfers(TransferWindows& w, int chapter, int article, const QString& amount)
{
    budgetfx::showArticle(1, chapter, article, u"Montant"_s);
    w.boxes.clear();
    w.boxes.yes();
    budgetfx::typeIntoCell(Form29->DBGrid1, amount);
}

} // namespace

// Between chapters: 1500 from article 3 placed as 1000 and 500 and printed. Ticking article 3
// again to cancel its reduction is refused, with no question, while its increases stand: the
// cancel would make 1500 of credit. Each increase cancelled gives its credit back to article 3
// at once, so the budget's credit stays as voted; once both are, article 3 gives no more and
// ticks for a new transfer without a question.
void TstTransferCredit::reductionCancelWaitsForItsIncreases()
{
    TransferWindows w;
    db::Connection& c = w.p.main();
    const Currency voted = sumTotal(c);
    Steps s{w, *Form32};
    open(*Form32);
    s.transfer(2, 3, u"1500"_s, u"3"_s, {{u"1"_s, u"1000"_s}, {u"2"_s, u"500"_s}});
    QCOMPARE(sumTotalG(c), voted);
    s.exit();
    QVERIFY(!Form32->isVisible());

    open(*Form32);
    Form32->ToolButton13->click();
    s.sourceChapter(2);
    w.boxes.clear();
    s.tick(3);
    QCOMPARE(w.boxes.texts(), QStringList{u"قم بإلغاء التحويلات بالزيادة أولا"_s});
    QVERIFY(!Form32->DBGrid1->editorOpen());
    QCOMPARE(stored(w, 3, "Montant_supr"), money("1500"));
    QCOMPARE(sumTotalG(c), voted);

    s.cancelIncrease(3, 9);
    QCOMPARE(stored(w, 9, "Montant_sup"), Currency());
    QCOMPARE(stored(w, 3, "Montant_supr"), money("500"));
    QCOMPARE(sumTotalG(c), voted);
    s.sourceChapter(2);
    w.boxes.clear();
    s.tick(3);
    QCOMPARE(w.boxes.texts(), QStringList{u"قم بإلغاء التحويلات بالزيادة أولا"_s});
    s.cancelIncrease(3, 10);
    QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
    QCOMPARE(sumTotalG(c), voted);
    s.sourceChapter(2);
    w.boxes.clear();
    s.tick(3);
    QCOMPARE(w.boxes.texts(), QStringList());
    QVERIFY(Form32->DBGrid1->editorOpen()); // a new entry on it
    typeIntoEditor(Form32->DBGrid1, u"0"_s);
    QVERIFY(!ticked(w, 3));
    QCOMPARE(stored(w, 3, "Total_G"), stored(w, 3, "Total"));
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
            QCOMPARE(w.boxes.texts().last(), given(u"transferEntryLock"_s));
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
        QCOMPARE(w.boxes.texts().last(), given(u"transferSpentCredit"_s, u"502.73"_s));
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

// A refused source amount leaves the entry on the ticked article: the next amount typed goes to
// it, and the destination side opens only once an amount is accepted.
void TstTransferCredit::refusedAmountKeepsTheEntry_data()
{
    QTest::addColumn<bool>("chapters");
    QTest::addColumn<bool>("spent");
    for (bool chapters : {true, false})
        for (bool spent : {false, true})
            QTest::addRow("%s, %s", chapters ? "chapters" : "articles", spent ? "credit spent" : "above the credit")
                << chapters << spent;
}

void TstTransferCredit::refusedAmountKeepsTheEntry()
{
    QFETCH(bool, chapters);
    QFETCH(bool, spent);
    TransferWindows w;
    TTransferForm& f = chapters ? static_cast<TTransferForm&>(*Form32) : *Form31;
    Steps s{w, f};
    if (spent)
        chargeOrder(w.p.main(), 3, "2500"); // article 3: 3002.73, 502.73 free
    open(f);
    s.give(2, 3, spent ? u"502.74"_s : u"3002.74"_s);
    QCOMPARE(w.boxes.texts().last(),
             spent ? u"لا يمكنك التحويل : المبلغ المحول أكبر من الإعتماد غير المستهلك ، المبلغ الممكن تحويله : 502.73"_s
                   : u"لا يمكنك التحويل :المبلغ المحول أكبر من الإعتماد المفتوح"_s);
    QVERIFY(ticked(w, 3));
    QVERIFY(f.DBGrid1->editorOpen());
    QCOMPARE(f.DBGrid1->selectedField(), u"Montant_supr"_s);
    QVERIFY(!s.destinationStart()->isEnabled());
    QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
    typeIntoEditor(f.DBGrid1, u"400"_s);
    QCOMPARE(stored(w, 3, "Montant_supr"), money("400"));
    QCOMPARE(f.Panel4->text(), u"400.00"_s);
    QVERIFY(s.destinationStart()->isEnabled());
    f.ToolButton15->click();
    closesLeavingNothing(w, s, f);
}

// 600 from article 3, 250 placed on one article and the program killed as the rest is placed on
// another; a payment order then spends 100 of the increase. Within a chapter the increase goes
// to article 5; between chapters to article 15 of chapter 4. At the next opening no way of
// taking the increase back succeeds: the give-back (Yes, after which the transfer goes on), the
// untick of its row or the destination cancel after No, and, in the window within a chapter
// that cannot take up a decision between chapters (it says where it is finished), the
// double-click on the increase. Each is refused naming the 150 still free, the increase and the
// reduction kept; the decision is then placed whole and printed.
void TstTransferCredit::givingBackChecksWhatIsSpent_data()
{
    QTest::addColumn<bool>("chapters");
    QTest::addColumn<QString>("way");
    for (bool chapters : {false, true}) {
        const char* window = chapters ? "chapters" : "articles";
        QTest::addRow("%s: given back", window) << chapters << u"yes"_s;
        QTest::addRow("%s: taken up, the increase unticked", window) << chapters << u"untick"_s;
        QTest::addRow("%s: taken up, destinations cancelled", window) << chapters << u"cancel"_s;
    }
    QTest::newRow("chapters: left, the increase double-clicked within its chapter") << true << u"double-click"_s;
}

void TstTransferCredit::givingBackChecksWhatIsSpent()
{
    QFETCH(bool, chapters);
    QFETCH(QString, way);
    TransferWindows w;
    db::Connection& c = w.p.main();
    const Currency voted = sumTotal(c);
    TTransferForm& f = chapters ? static_cast<TTransferForm&>(*Form32) : *Form31;
    Steps s{w, f};
    // The increase's article and its N°_art among the destinations, then the rest's.
    const int spentArticle = chapters ? 15 : 5;
    const QString first = chapters ? u"1"_s : u"3"_s, rest = chapters ? u"2"_s : u"4"_s;
    auto destinations = [&] {
        s.destinationStart()->click();
        s.destinationChapter(u"4"_s);
    };
    const killatwrite::Outcome cut = killatwrite::run(1 << 30, [&] {
        open(f);
        s.give(2, 3, u"600"_s);
        destinations();
        s.place(first, u"250"_s);
        // Killed as the rest is placed.
        db::setWriteHook([](db::WriteKind, int, const QString&) { ::kill(::getpid(), SIGKILL); });
        s.place(rest, u"350"_s);
    });
    QCOMPARE(cut.end, killatwrite::End::Killed);
    QCOMPARE(stored(w, spentArticle, "Montant_sup"), money("250"));
    const Currency total = stored(w, spentArticle, "Total");
    chargeOrder(c, spentArticle, text::formatCurrency(u"#0.00"_s, total + money("100")).toLatin1().constData());

    const QString refused = u"لا يمكنك إلغاء التحويل : جزء من المبلغ المضاف مستهلك ، الإعتماد غير المستهلك : 150.00"_s;
    w.boxes.clear();
    way == u"yes"_s ? w.boxes.yes() : w.boxes.no();
    if (way == u"double-click"_s) {
        // Within a chapter the decision cannot go on: it is left, asked again at the next opening.
        open(*Form31);
        QCOMPARE(w.boxes.texts().size(), qsizetype(2));
        QVERIFY2(w.boxes.texts().first().contains(u"350.00"_s), qPrintable(w.boxes.texts().first()));
        QCOMPARE(w.boxes.texts().last(), given(u"transferElsewhere"_s));
        QCOMPARE(Form31->Panel4->text(), u"0.00"_s);
        Steps within{w, *Form31};
        Form31->ToolButton13->click();
        within.sourceChapter(4);
        doubleClickCell(Form31->DBGrid1, viewRow(*s.dm().article, u"N°"_s, spentArticle), u"Montant_sup"_s);
        QCOMPARE(w.boxes.texts().last(), refused);
        QCOMPARE(w.boxes.texts().size(), qsizetype(3)); // refused before any question
        within.exit();
        QVERIFY(!Form31->isVisible());
        w.boxes.no();
    }
    const qsizetype asked = w.boxes.texts().size();
    open(f);
    QVERIFY2(w.boxes.texts().at(asked).contains(u"350.00"_s), qPrintable(w.boxes.texts().at(asked)));
    if (way == u"yes"_s) {
        // Refused, and taken up where it stopped.
        QCOMPARE(w.boxes.texts().size(), qsizetype(2));
        QCOMPARE(w.boxes.texts().last(), refused + u'\n' + given(u"transferGoesOn"_s, u"350.00"_s));
        QCOMPARE(f.Panel4->text(), u"350.00"_s);
    } else if (way != u"double-click"_s) {
        destinations();
        if (way == u"untick"_s)
            clickCell(f.DBGrid4, viewRow(*s.dm().article_sup, u"N°_art"_s, first), u"check"_s);
        else
            s.destinationCancel()->click();
        QCOMPARE(w.boxes.texts().last(), refused);
        QCOMPARE(f.Panel4->text(), u"350.00"_s);
    }
    QCOMPARE(stored(w, spentArticle, "Montant_sup"), money("250"));
    QCOMPARE(stored(w, spentArticle, "Total_G"), total + money("250"));
    QCOMPARE(stored(w, 3, "Montant_supr"), money("600"));

    if (way == u"yes"_s || way == u"double-click"_s)
        destinations();
    s.place(rest, u"350"_s);
    s.print();
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"Memo95"_s), QStringList{u"600.00"_s});
    QCOMPARE(doc.texts(u"Memo92"_s), (QStringList{u"250.00"_s, u"350.00"_s}));
    QCOMPARE(sumTotalG(c), voted);
    closesLeavingNothing(w, s, f);
}

// Between chapters: 1000 from article 3 (600 to article 9, 400 to article 13), printed; 700
// from article 15 to article 22, printed. Cancelling article 13's increase gives its 400 back
// to article 3, whose decision placed it: article 15's decision stays as printed, and the next
// opening finds nothing to give back.
void TstTransferCredit::cancelledIncreaseGoesBackToItsDecision()
{
    TransferWindows w;
    db::Connection& c = w.p.main();
    const Currency voted = sumTotal(c);
    Steps s{w, *Form32};
    open(*Form32);
    s.transfer(2, 3, u"1000"_s, u"3"_s, {{u"1"_s, u"600"_s}, {u"5"_s, u"400"_s}});
    s.transfer(4, 15, u"700"_s, u"5"_s, {{u"3"_s, u"700"_s}});
    Form32->ToolButton13->click();
    s.cancelIncrease(3, 13);
    QCOMPARE(stored(w, 13, "Montant_sup"), Currency());
    QCOMPARE(stored(w, 3, "Montant_supr"), money("600"));
    QCOMPARE(stored(w, 15, "Montant_supr"), money("700"));
    QCOMPARE(stored(w, 22, "Montant_sup"), money("700"));
    QCOMPARE(sumTotalG(c), voted);
    // Article 3 still funds article 9.
    s.sourceChapter(2);
    w.boxes.clear();
    s.tick(3);
    QCOMPARE(w.boxes.texts(), QStringList{u"قم بإلغاء التحويلات بالزيادة أولا"_s});
    closesLeavingNothing(w, s, *Form32);
    QCOMPARE(stored(w, 15, "Montant_supr"), money("700"));
}

// The estimates window: a new initial credit typed on an article with transfers, and Yes to
// "delete the internal transfers", removes its decisions whole (the 500 that article 3 gave
// article 9 taken back from both), and leaves other decisions; the credit after transfers is the
// credit voted, and the transfer window finds nothing at its next opening. A clearing that would
// take back an increase already spent is refused with the amount still free, the transfers kept.
void TstTransferCredit::clearingFromTheEstimatesWindow()
{
    TransferWindows w(Beside::Estimates);
    db::Connection& c = w.p.main();
    Steps s{w, *Form32};
    open(*Form32);
    s.transfer(2, 3, u"500"_s, u"3"_s, {{u"1"_s, u"500"_s}});
    s.transfer(4, 15, u"700"_s, u"5"_s, {{u"3"_s, u"700"_s}});
    s.exit();
    QVERIFY(!Form32->isVisible());
    // Article 22 spends 100 of its increase.
    const Currency total22 = stored(w, 22, "Total");
    chargeOrder(c, 22, text::formatCurrency(u"#0.00"_s, total22 + money("100")).toLatin1().constData());

    Form29->show();
    QVERIFY(QTest::qWaitForWindowActive(Form29));
    newCreditClearingTransfers(w, 2, 3, u"900000"_s);
    QCOMPARE(w.boxes.texts(), QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s});
    QCOMPARE(stored(w, 3, "Montant"), money("900000"));
    QCOMPARE(stored(w, 3, "Montant_supr"), Currency());
    QCOMPARE(stored(w, 3, "Total_G"), stored(w, 3, "Total"));
    QCOMPARE(stored(w, 9, "Montant_sup"), Currency());
    QCOMPARE(stored(w, 9, "Total_G"), stored(w, 9, "Total"));
    QCOMPARE(stored(w, 22, "Montant_sup"), money("700"));
    QCOMPARE(sumTotalG(c), sumTotal(c));

    newCreditClearingTransfers(w, 4, 15, u"20000"_s);
    QCOMPARE(w.boxes.texts(),
             (QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s,
                          u"لا يمكنك إلغاء التحويل : جزء من المبلغ المضاف مستهلك ، الإعتماد غير المستهلك : 600.00"_s}));
    QCOMPARE(stored(w, 15, "Montant"), money("20000"));
    QCOMPARE(stored(w, 15, "Montant_supr"), money("700"));
    QCOMPARE(stored(w, 22, "Montant_sup"), money("700"));
    QCOMPARE(sumTotalG(c), sumTotal(c));
    Form29->BitBtn4->click();
    QVERIFY(!Form29->isVisible());

    w.boxes.clear();
    open(*Form32);
    QCOMPARE(w.boxes.texts(), QStringList());
    s.exit();
}

// A file of an earlier version: 700 given from article 15 to article 22 with nothing stored that
// ties them. In the estimates window a new initial credit on article 15 with Yes to "delete the
// internal transfers" is refused while the increase it funded stands, the reduction kept; the
// clearing of article 22 drops its increase, and the 700 that no increase balances any more is
// named at the transfer window's next opening and given back to article 15 on Yes.
void TstTransferCredit::clearingTransfersOfAnEarlierVersion()
{
    TransferWindows w(Beside::Estimates);
    db::Connection& c = w.p.main();
    const Currency voted = sumTotal(c);
    const db::Value given = db::currencyValue(money("700"));
    db::Statement(c, u"UPDATE \"Article\" SET \"Montant_supr\" = ?1, \"Total_G\" = \"Total\" - ?1 WHERE \"N°\" = 15"_s)
        .bindAll({given})
        .exec();
    db::Statement(c, u"UPDATE \"Article\" SET \"Montant_sup\" = ?1, \"Total_G\" = \"Total\" + ?1 WHERE \"N°\" = 22"_s)
        .bindAll({given})
        .exec();
    QCOMPARE(ties(c).size(), size_t(0));
    QCOMPARE(sumTotalG(c), voted);

    Form29->show();
    QVERIFY(QTest::qWaitForWindowActive(Form29));
    newCreditClearingTransfers(w, 4, 15, u"20000"_s);
    QCOMPARE(w.boxes.texts(),
             (QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s, u"قم بإلغاء التحويلات بالزيادة أولا"_s}));
    QCOMPARE(stored(w, 15, "Montant_supr"), money("700"));
    QCOMPARE(stored(w, 22, "Montant_sup"), money("700"));
    QCOMPARE(sumTotalG(c), sumTotal(c));

    newCreditClearingTransfers(w, 5, 22, u"30000"_s);
    QCOMPARE(w.boxes.texts(), QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s});
    QCOMPARE(stored(w, 22, "Montant"), money("30000"));
    QCOMPARE(stored(w, 22, "Montant_sup"), Currency());
    QCOMPARE(stored(w, 22, "Total_G"), stored(w, 22, "Total"));
    QCOMPARE(sumTotalG(c), sumTotal(c) - money("700"));
    Form29->BitBtn4->click();
    QVERIFY(!Form29->isVisible());

    Steps s{w, *Form32};
    w.boxes.clear();
    w.boxes.yes();
    open(*Form32);
    QCOMPARE(w.boxes.texts().size(), qsizetype(1));
    const QString said = w.boxes.texts().first();
    QVERIFY2(said.contains(u"المادة 1 من الباب ف1-ب4"_s) && said.contains(u"700.00"_s), qPrintable(said));
    QCOMPARE(stored(w, 15, "Montant_supr"), Currency());
    QCOMPARE(stored(w, 15, "Total_G"), stored(w, 15, "Total"));
    QCOMPARE(sumTotalG(c), sumTotal(c));
    closesLeavingNothing(w, s, *Form32);
}

// The estimates window's totals as it shows them.
QStringList shownTotals()
{
    TForm29& f = *Form29;
    QStringList out;
    for (const QLineEdit* e : {f.Edit1, f.Edit11, f.Edit2, f.Edit22, f.Edit3, f.Edit33, f.Memo6, f.Memo66, f.Memo7,
                               f.Memo77})
        out << e->text();
    return out;
}

// Article 3 (3002.73, chapter 2) has spent 2000 in the estimates window: an amount that would
// leave its credit after transfers below that is refused whole with the lowest credit it may
// keep, the transfers' clearing answered Yes rolled back with it, the file and the window's
// rows and totals as before the typing. An amount that still covers the spending, or exactly
// meets it, is stored. After every step no article whose credit went down is below what it spent.
void TstTransferCredit::estimatesKeepTheCreditSpent_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("transferred"); // 500 given from article 3 to article 9 first
    QTest::addColumn<bool>("clear");       // the answer to "delete the internal transfers"
    QTest::addColumn<bool>("refused");
    QTest::newRow("lowered below the spending, no transfers") << u"Montant"_s << u"1500"_s << false << false << true;
    QTest::newRow("lowered below the spending, transfers kept") << u"Montant"_s << u"2300"_s << true << false << true;
    QTest::newRow("lowered below the spending, transfers cleared") << u"Montant"_s << u"1500"_s << true << true << true;
    QTest::newRow("Montant- raised above what is free") << u"Montant-"_s << u"1500"_s << false << false << true;
    QTest::newRow("lowered, still covering the spending") << u"Montant"_s << u"2500"_s << false << false << false;
    QTest::newRow("lowered to exactly the spending") << u"Montant"_s << u"1997.30"_s << false << false << false;
    QTest::newRow("lowered, covering once the transfers are cleared") << u"Montant"_s << u"2300"_s << true << true
                                                                      << false;
}

void TstTransferCredit::estimatesKeepTheCreditSpent()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(bool, transferred);
    QFETCH(bool, clear);
    QFETCH(bool, refused);
    TransferWindows w(Beside::Estimates);
    db::Connection& c = w.p.main();
    if (transferred) {
        Steps s{w, *Form32};
        open(*Form32);
        s.transfer(2, 3, u"500"_s, u"3"_s, {{u"1"_s, u"500"_s}});
        s.exit();
        QVERIFY(!Form32->isVisible());
    }
    chargeOrder(c, 3, "2000");

    Form29->show();
    QVERIFY(QTest::qWaitForWindowActive(Form29));
    budgetfx::showArticle(1, 2, 3, column);
    const QStringList storedBefore = budgetAsStored(w);
    const QStringList shownBefore = shownTotals();
    QHash<qint64, Currency> credit;
    for (const Article& a : articles(c))
        credit[a.key] = a.totalG;
    w.boxes.clear();
    if (transferred)
        clear ? w.boxes.yes() : w.boxes.no();
    budgetfx::typeIntoCell(Form29->DBGrid1, typed);
    QCOMPARE(w.boxes.pending(), 0);

    QStringList boxes;
    if (transferred)
        boxes << u"هل تريد حذف التحويلات الداخلية؟"_s;
    if (refused) {
        const QString code = db::toText(w.p.stored(u"Article"_s, u"N°"_s, 3, u"Code"_s));
        boxes << given(u"estimateSpentCredit"_s, db::toText(w.p.stored(u"Article"_s, u"N°"_s, 3, u"N°_art"_s)), code,
                       u"2,000.00"_s);
        QVERIFY(boxes.last().contains(u"2,000.00"_s));
    }
    QCOMPARE(w.boxes.texts(), boxes);
    if (refused) {
        QCOMPARE(budgetAsStored(w), storedBefore);
        QCOMPARE(shownTotals(), shownBefore);
        db::TableObject& shown = *w.p.dm().article;
        QCOMPARE(shown.State(), db::TableObject::DataSetState::Browse);
        QCOMPARE(shown.FieldByName(u"N°"_s)->AsInteger(), 3);
        QCOMPARE(shown.FieldByName(column)->AsCurrency(), stored(w, 3, column.toUtf8().constData()));
        if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty())
            Form29->grab().toImage().save(dir + u"/Form29-refused.png"_s);
        // Typed again and closed: Yes to the closing question meets the same refusal, and the
        // window stays open with the typing in its cell; nothing is stored.
        if (!transferred) {
            budgetfx::showArticle(1, 2, 3, column);
            QTest::keyClick(Form29->DBGrid1, typed.front().toLatin1());
            QTest::keyClicks(Form29->window()->focusWidget(), typed.mid(1));
            QCOMPARE(Form29->DBGrid1->editorText(), typed);
            w.boxes.clear();
            w.boxes.yes();
            QTest::mouseClick(Form29->BitBtn4, Qt::LeftButton);
            QCOMPARE(w.boxes.texts(),
                     (QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s, boxes.last()}));
            QVERIFY(Form29->isVisible());
            QVERIFY(Form29->DBGrid1->editorOpen());
            QCOMPARE(Form29->DBGrid1->editorText(), typed);
            QCOMPARE(budgetAsStored(w), storedBefore);
            w.boxes.clear();
            w.boxes.no();
        }
    } else {
        QCOMPARE(stored(w, 3, column.toUtf8().constData()), money(typed.toLatin1().constData()));
        QVERIFY(stored(w, 3, "Total_G") >= money("2000"));
        QCOMPARE(Form29->Edit3->text(), text::formatCurrency(u"#0.00"_s, stored(w, 3, "Total")));
    }
    const QHash<qint64, Currency> used = spentByArticle(c);
    for (const Article& a : articles(c))
        QVERIFY2(a.totalG >= credit.value(a.key) || a.totalG >= used.value(a.key),
                 qPrintable(u"article %1 below what it spent"_s.arg(a.key)));
    Form29->BitBtn4->click();
    QVERIFY(!Form29->isVisible());
}

// The meals article (N° 23) follows its sub-articles: a sub-article lowered so far that the
// article would keep less than its orders spent is refused in the meals editor, the row and the
// article as they were; a lowering that still covers the spending is stored.
void TstTransferCredit::mealsEditorKeepsTheCreditSpent()
{
    TransferWindows w(Beside::Estimates);
    db::Connection& c = w.p.main();
    const Currency credit = stored(w, budget::kMealsArticle, "Total_G");
    const Currency first = w.p.amount(u"Restoration"_s, u"N°"_s, 1, u"Montant"_s);
    // The orders spend all but 100 of the credit.
    chargeOrder(c, budget::kMealsArticle,
                text::formatCurrency(u"#0.00"_s, credit - money("100")).toLatin1().constData());
    Form29->show();
    QVERIFY(QTest::qWaitForWindowActive(Form29));
    budgetfx::showArticle(1, 6, budget::kMealsArticle);
    Form29->ToolButton9->click();
    QVERIFY(QTest::qWaitForWindowActive(Form37));
    const QString running = Form37->Edit2->text();

    w.boxes.clear();
    budgetfx::clickCell(Form37->DBGrid5, 0, u"Montant"_s);
    const QString tooLow = text::formatCurrency(u"#0.00"_s, first - money("100.01"));
    budgetfx::typeIntoCell(Form37->DBGrid5, tooLow);
    QCOMPARE(w.boxes.texts(),
             QStringList{given(u"estimateSpentCredit"_s,
                               db::toText(w.p.stored(u"Article"_s, u"N°"_s, budget::kMealsArticle, u"N°_art"_s)),
                               db::toText(w.p.stored(u"Article"_s, u"N°"_s, budget::kMealsArticle, u"Code"_s)),
                               text::formatCurrency(u"#,##0.00"_s, credit - money("100")))});
    QCOMPARE(w.p.amount(u"Restoration"_s, u"N°"_s, 1, u"Montant"_s), first);
    QCOMPARE(stored(w, budget::kMealsArticle, "Total_G"), credit);
    QCOMPARE(Form37->Edit2->text(), running);
    QCOMPARE(w.p.dm().Resto->FieldByName(u"Montant"_s)->AsCurrency(), first);
    // The refused amount waits in its cell, selected, on the row and column it was typed in:
    // what is typed next replaces it there, and Enter stores it.
    ui::DBGrid* grid = Form37->DBGrid5;
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), tooLow);
    QCOMPARE(grid->selectedField(), u"Montant"_s);
    QCOMPARE(grid->currentIndex().row(), 0);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && grid->isAncestorOf(editor));
    QCOMPARE(editor->selectedText(), tooLow);

    w.boxes.clear();
    testui::Keyboard().type(text::formatCurrency(u"#0.00"_s, first - money("100")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.boxes.texts(), QStringList());
    QVERIFY(!grid->editorOpen());
    Form37->close();
    QCOMPARE(stored(w, budget::kMealsArticle, "Total_G"), credit - money("100"));
    Form29->BitBtn4->click();
    QVERIFY(!Form29->isVisible());
}

// A series of every transfer step through both windows and the estimates window: ticks,
// entries confirmed and left, refusals, cancels of recorded transfers, destination cancels,
// closes in the middle of an entry, prints, payment orders, a kill in the middle of a decision
// then its give-back and its going on, clearings and reopenings. After each step: every
// article follows the row rule; no article whose credit went down keeps less than its payment
// orders spent; each decision's reduction is what it placed plus what is pending (the decision
// cut by the kill holding the rest unplaced until it goes on); and the budget's credit after
// transfers, with what is pending or unplaced, is the credit voted.
void TstTransferCredit::creditNeverMadeOverAScriptedSeries()
{
    TransferWindows w(Beside::Estimates);
    db::Connection& c = w.p.main();
    Steps b{w, *Form32}, a{w, *Form31};
    const QString spentRefusal =
        u"لا يمكنك إلغاء التحويل : جزء من المبلغ المضاف مستهلك ، الإعتماد غير المستهلك : "_s;
    auto order = [&](int article, const char* intoIncrease) {
        const Currency total = stored(w, article, "Total");
        chargeOrder(c, article, text::formatCurrency(u"#0.00"_s, total + money(intoIncrease)).toLatin1().constData());
    };
    auto lastBox = [&] { return w.boxes.texts().isEmpty() ? QString() : w.boxes.texts().last(); };
    // The estimates window: a new initial credit typed on an article, its transfers deleted.
    auto newCredit = [&](int chapter, int article, const QString& amount) {
        budgetfx::showArticle(1, chapter, article, u"Montant"_s);
        w.boxes.yes();
        budgetfx::typeIntoCell(Form29->DBGrid1, amount);
    };
    struct Step
    {
        const char* name;
        std::function<void()> run;
        bool printed = false;
        Currency unplaced = {}; // held by the decision that the kill cut, until it goes on
    };
    const Currency cut = money("500");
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
        {"chapters: the increase of article 9 cancelled, back to article 3", [&] {
             Form32->ToolButton13->click();
             b.cancelIncrease(3, 9);
         }},
        {"chapters: article 3 still refused", [&] {
             b.sourceChapter(2);
             b.tick(3);
         }},
        {"chapters: the increase of article 10 cancelled, back to article 3", [&] { b.cancelIncrease(3, 10); }},
        {"chapters: article 3 ticked anew, 0 typed", [&] {
             b.sourceChapter(2);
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
        {"articles: reopened, the increase on article 3 cancelled, back to article 5", [&] {
             open(*Form31);
             Form31->ToolButton13->click();
             a.cancelIncrease(2, 3);
         }},
        {"articles: closed", [&] { a.exit(); }},
        {"articles: reopened, nothing to give back", [&] {
             w.boxes.clear();
             open(*Form31);
             QCOMPARE(w.boxes.texts(), QStringList());
         }},
        {"articles: closed again", [&] { a.exit(); }},
        {"a payment order spends 300 of article 20's increase", [&] { order(20, "300"); }},
        {"chapters: the increase of article 20 cancelled, refused", [&] {
             open(*Form32);
             Form32->ToolButton13->click();
             b.sourceChapter(5);
             doubleClickCell(Form32->DBGrid1, viewRow(*b.dm().article, u"N°"_s, 20), u"Montant_sup"_s);
             QCOMPARE(lastBox(), spentRefusal + u"500.00"_s);
             b.exit();
         }},
        {"articles: 900 from article 15, 400 to article 16, killed as 500 go to article 17", [&] {
             const killatwrite::Outcome end = killatwrite::run(1 << 30, [&] {
                 open(*Form31);
                 a.give(4, 15, u"900"_s);
                 a.destinationStart()->click();
                 a.place(u"2"_s, u"400"_s);
                 db::setWriteHook([](db::WriteKind, int, const QString&) { ::kill(::getpid(), SIGKILL); });
                 a.place(u"3"_s, u"500"_s);
             });
             QCOMPARE(end.end, killatwrite::End::Killed);
         }, false, cut},
        {"a payment order spends 100 of article 16's increase", [&] { order(16, "100"); }, false, cut},
        {"articles: reopened, the give-back refused, the transfer going on", [&] {
             w.boxes.clear();
             w.boxes.yes();
             open(*Form31);
             QCOMPARE(w.boxes.texts().size(), qsizetype(2));
             QCOMPARE(lastBox(), spentRefusal + u"300.00\n"_s + given(u"transferGoesOn"_s, u"500.00"_s));
         }},
        {"articles: exit refused while the rest is pending", [&] {
             a.exit();
             QVERIFY(Form31->isVisible());
         }},
        {"articles: article 16 unticked: refused", [&] {
             a.destinationStart()->click();
             clickCell(Form31->DBGrid4, viewRow(*a.dm().article_sup, u"N°_art"_s, u"2"_s), u"check"_s);
             QCOMPARE(lastBox(), spentRefusal + u"300.00"_s);
         }},
        {"articles: destinations cancelled: refused", [&] {
             a.destinationCancel()->click();
             QCOMPARE(lastBox(), spentRefusal + u"300.00"_s);
         }},
        {"articles: 500 to article 17, printed", [&] {
             a.place(u"3"_s, u"500"_s);
             a.print();
         }, true},
        {"articles: closed at last", [&] { a.exit(); }},
        {"estimates: open", [&] {
             Form29->show();
             QVERIFY(QTest::qWaitForWindowActive(Form29));
         }},
        {"estimates: article 6's new credit, its decision deleted", [&] {
             newCredit(2, 6, u"7000"_s);
             QCOMPARE(stored(w, 5, "Montant_supr"), Currency());
         }},
        {"estimates: article 4's new credit, refused: article 20 spent its increase", [&] {
             newCredit(2, 4, u"9000"_s);
             QCOMPARE(lastBox(), spentRefusal + u"500.00"_s);
         }},
        {"estimates: article 6 spends its credit, then lowered: refused", [&] {
             order(6, "0");
             budgetfx::showArticle(1, 2, 6, u"Montant"_s);
             budgetfx::typeIntoCell(Form29->DBGrid1, u"6000"_s);
             QCOMPARE(lastBox(), given(u"estimateSpentCredit"_s,
                                       db::toText(w.p.stored(u"Article"_s, u"N°"_s, 6, u"N°_art"_s)),
                                       db::toText(w.p.stored(u"Article"_s, u"N°"_s, 6, u"Code"_s)),
                                       text::formatCurrency(u"#,##0.00"_s, stored(w, 6, "Total"))));
         }},
        {"estimates: closed", [&] { Form29->BitBtn4->click(); }},
        {"chapters: reopened, nothing to give back", [&] {
             w.boxes.clear();
             open(*Form32);
             QCOMPARE(w.boxes.texts(), QStringList());
             b.exit();
         }},
    };
    const QHash<qint64, Currency> noSpending;
    QHash<qint64, Currency> credit;
    for (const Article& row : articles(c))
        credit[row.key] = row.totalG;
    for (const Step& step : series) {
        step.run();
        QVERIFY2(!QTest::currentTestFailed(), step.name);
        QVERIFY2(w.boxes.pending() == 0, step.name);
        Currency pending;
        qint64 underWay = 0;
        for (TTransferForm* f : std::initializer_list<TTransferForm*>{Form32, Form31})
            if (f->isVisible()) {
                pending = shownPending(f->Panel4);
                underWay = f->engine().decisionNumber();
            }
        const std::vector<Article> rows = articles(c);
        const QHash<qint64, Currency> used = spentByArticle(c);
        for (const Article& row : rows) {
            QVERIFY2(row.totalG == row.total + row.sup - row.supr, step.name);
            QVERIFY2(row.totalG >= credit.value(row.key) || row.totalG >= used.value(row.key),
                     qPrintable(u"%1: article %2 below what it spent"_s.arg(QString::fromUtf8(step.name)).arg(row.key)));
            credit[row.key] = row.totalG;
        }
        QHash<qint64, Currency> reduction, placed;
        for (const Tie& t : ties(c)) {
            reduction[t.decision] += t.supr;
            placed[t.decision] += t.sup;
        }
        Currency unplaced;
        for (auto it = reduction.cbegin(); it != reduction.cend(); ++it) {
            const Currency owed = placed.value(it.key()) + (it.key() == underWay ? pending : Currency());
            unplaced += it.value() - owed;
            QVERIFY2(it.value() == owed || it.value() - owed == step.unplaced,
                     qPrintable(u"%1: decision %2 reduced %3, placed %4"_s.arg(QString::fromUtf8(step.name))
                                    .arg(it.key())
                                    .arg(text::formatCurrency(u"#0.00"_s, it.value()),
                                         text::formatCurrency(u"#0.00"_s, placed.value(it.key())))));
        }
        QVERIFY2(unplaced == step.unplaced, step.name);
        const Currency now = sumTotalG(c) + pending + unplaced;
        QVERIFY2(now == sumTotal(c),
                 qPrintable(u"%1: %2 against the %3 voted"_s.arg(QString::fromUtf8(step.name),
                                                                text::formatCurrency(u"#0.00"_s, now),
                                                                text::formatCurrency(u"#0.00"_s, sumTotal(c)))));
        if (step.printed)
            QVERIFY2(pending == Currency(), step.name);
    }
    QCOMPARE(report::Capture::documents().size(), size_t(4));
    for (const report::CapturedDocument& d : report::Capture::documents())
        QCOMPARE(d.texts(u"Memo95"_s), d.texts(u"Memo97"_s));
    QVERIFY(!Form31->isVisible() && !Form32->isVisible() && !Form29->isVisible());
}

// An amount refused by its cell (a third decimal) asks nothing more and changes nothing: in the
// estimates window on an article with transfers (no question about them, no clearing), and in
// the meals editor.
void TstTransferCredit::refusedAmountAsksNothing_data()
{
    QTest::addColumn<bool>("meals");
    QTest::newRow("estimates, an article with transfers") << false;
    QTest::newRow("meals editor") << true;
}

void TstTransferCredit::refusedAmountAsksNothing()
{
    QFETCH(bool, meals);
    TransferWindows w(Beside::Estimates);
    Steps s{w, *Form32};
    open(*Form32);
    s.transfer(2, 3, u"500"_s, u"3"_s, {{u"1"_s, u"500"_s}});
    s.exit();
    QVERIFY(!Form32->isVisible());
    Form29->show();
    QVERIFY(QTest::qWaitForWindowActive(Form29));
    ui::DBGrid* grid = Form29->DBGrid1;
    if (meals) {
        budgetfx::showArticle(1, 6, budget::kMealsArticle);
        Form29->ToolButton9->click();
        QVERIFY(QTest::qWaitForWindowActive(Form37));
        grid = Form37->DBGrid5;
        budgetfx::clickCell(grid, 0, u"Montant"_s);
    } else {
        budgetfx::showArticle(1, 2, 3, u"Montant"_s);
    }
    const QStringList storedBefore = budgetAsStored(w);
    const QStringList shownBefore = shownTotals();
    w.boxes.clear();
    budgetfx::typeIntoCell(grid, u"0.001"_s);
    QCOMPARE(w.boxes.texts(), QStringList{given(u"moneyDecimals"_s, u"0.001"_s)});
    QCOMPARE(budgetAsStored(w), storedBefore);
    QCOMPARE(shownTotals(), shownBefore);
    // The refused text waits in its cell to be mended; Escape drops it.
    QVERIFY(grid->editorOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!grid->editorOpen());
    QCOMPARE(budgetAsStored(w), storedBefore);
    if (meals)
        Form37->close();
    Form29->BitBtn4->click();
    QVERIFY(!Form29->isVisible());
}

// The payment orders window beside the estimates window, the meals editor and the transfers,
// driven as a bursar drives them: orders typed and pasted, of zero and below among them, a
// negative order of an earlier version on file, the estimates lowered to what is spent, orders
// deleted after it, a transfer and a refused amount, the meals article brought from elsewhere
// disagreeing with its sub-articles, the meals editor opened and closed without a change and
// with one. After every step: every article follows the row rule and keeps at least the credit
// its orders spent; the budget's credit after transfers is the credit voted; no order of zero
// or below was stored but the one of the earlier version.
void TstTransferCredit::creditKeptAgainstOrdersOverAScriptedSeries()
{
    TransferWindows w(Beside::Estimates);
    db::Connection& c = w.p.main();
    Form28 = new TForm28;
    const auto removeOrders = qScopeGuard([] {
        Form28->hide();
        delete Form28;
        Form28 = nullptr;
    });
    Steps b{w, *Form32};
    const auto code = [&w](int article) { return db::toText(w.p.stored(u"Article"_s, u"N°"_s, article, u"Code"_s)); };
    const auto number = [&w](int article) {
        return db::toText(w.p.stored(u"Article"_s, u"N°"_s, article, u"N°_art"_s));
    };
    const auto text = [](Currency v) { return text::formatCurrency(u"#0.00"_s, v); };
    const auto lastBox = [&] { return w.boxes.texts().isEmpty() ? QString() : w.boxes.texts().last(); };
    const auto pick = [](QComboBox* box, const QString& item) {
        const int i = box->findText(item);
        QVERIFY2(i >= 0, qPrintable(item));
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    };
    const auto openWindow = [](QWidget* f) {
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
    };
    // A new order on the article, its amount typed or pasted, saved; a refused one cancelled.
    // Returns what the amount box held when saved (a box that filters a paste may hold less).
    const auto order = [&](int article, const QString& amount, bool pasted) -> QString {
        TForm28& f = *Form28;
        w.boxes.clear();
        f.ToolButton12->click();
        pick(f.ComboBox1, code(article));
        pick(f.ComboBox2, number(article));
        f.Edit5->setFocus();
        testui::type(f.Edit5, u"لوازم"_s);
        f.ComboBox4->setEditText(u"A"_s);
        pick(f.ComboBox3, accounting::names::treasury());
        f.Edit6->setFocus();
        f.Edit6->selectAll();
        if (pasted) {
            QGuiApplication::clipboard()->setText(amount);
            f.Edit6->paste();
        } else {
            f.Edit6->clear();
            testui::type(f.Edit6, amount);
        }
        const QString held = f.Edit6->text();
        f.ToolButton14->click();
        if (f.OrderAddMode)
            f.ToolButton16->click();
        return held;
    };
    const auto orderNumbers = [&c](const QString& where) {
        QList<int> out;
        for (db::TableReader r(c, u"Mondat"_s, where); r.next();)
            out << int(db::toInteger(r.value(u"N°"_s)));
        return out;
    };
    // The orders of these numbers marked and deleted, Yes answered.
    const auto deleteOrders = [&](const QList<int>& numbers) {
        TForm28& f = *Form28;
        if (!f.CheckBox1->isChecked())
            f.CheckBox1->click();
        for (int n : numbers)
            clickCell(f.DBGrid1, viewRow(*w.p.dm().Mondat, u"N°"_s, n), u"check"_s);
        w.boxes.clear();
        w.boxes.yes();
        f.ToolButton13->click();
        f.CheckBox1->click();
    };
    // An amount typed in the estimates window; Yes ready for the question about transfers.
    const auto estimates = [&](int chapter, int article, const QString& column, const QString& amount,
                               bool clearing = false) {
        budgetfx::showArticle(1, chapter, article, column);
        w.boxes.clear();
        if (clearing)
            w.boxes.yes();
        budgetfx::typeIntoCell(Form29->DBGrid1, amount);
    };
    const Currency ordered = money("2000");
    // The meals article as a file from elsewhere holds it: 5,000.00 above its sub-articles.
    const Currency elsewhere = money("5000");
    Currency mealsCredit;
    struct Step
    {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> series = {
        {"orders: open", [&] { openWindow(Form28); }},
        {"orders: 2000 typed on article 3", [&] {
             order(3, u"2000"_s, false);
             QCOMPARE(w.boxes.texts(), QStringList());
         }},
        {"orders: -500 typed, refused", [&] {
             order(3, u"-500"_s, false);
             QCOMPARE(lastBox(), given(u"orderAmountNotPositive"_s));
         }},
        {"orders: 0 typed, refused", [&] {
             order(3, u"0"_s, false);
             QCOMPARE(lastBox(), given(u"orderAmountNotPositive"_s));
         }},
        {"orders: -500 pasted, refused", [&] {
             if (order(3, u"-500"_s, true) == u"-500"_s)
                 QCOMPARE(lastBox(), given(u"orderAmountNotPositive"_s));
         }},
        {"orders: a centime above what article 3 has left, pasted, refused", [&] {
             const Currency left = stored(w, 3, "Total_G") - ordered;
             order(3, text(left + money("0.01")), true);
             QCOMPARE(lastBox(), given(u"creditTooLow"_s, text::formatCurrency(u"#,##0.00"_s, left)));
         }},
        {"orders: closed", [&] { Form28->close(); }},
        {"a negative order of an earlier version on article 3: -500", [&] {
             chargeOrder(c, 3, "-500");
             w.p.dm().Mondat->Close();
             w.p.dm().Mondat->Open();
         }},
        {"chapters: 500 from article 5 to article 9, printed", [&] {
             open(*Form32);
             b.transfer(2, 5, u"500"_s, u"3"_s, {{u"1"_s, u"500"_s}});
             b.exit();
         }},
        {"estimates: open", [&] { openWindow(Form29); }},
        {"estimates: article 3 lowered to what it spent", [&] {
             // Total = Montant + 3 - 0.3 = 1,500.00, the 2,000 ordered less the 500 of old.
             estimates(2, 3, u"Montant"_s, u"1497.30"_s);
             QCOMPARE(w.boxes.texts(), QStringList());
             QCOMPARE(stored(w, 3, "Total_G"), money("1500"));
         }},
        {"estimates: a centime less, refused", [&] {
             estimates(2, 3, u"Montant"_s, u"1497.29"_s);
             QCOMPARE(lastBox(), given(u"estimateSpentCredit"_s, number(3), code(3), u"1,500.00"_s));
         }},
        {"estimates: 0.001 on article 5, which gave 500: refused, nothing asked", [&] {
             estimates(2, 5, u"Montant"_s, u"0.001"_s);
             QCOMPARE(w.boxes.texts(), QStringList{given(u"moneyDecimals"_s, u"0.001"_s)});
             QCOMPARE(stored(w, 5, "Montant_supr"), money("500"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"estimates: article 5's new credit, its transfer to article 9 cleared", [&] {
             estimates(2, 5, u"Montant"_s, u"6000"_s, true);
             QCOMPARE(w.boxes.texts(), QStringList{u"هل تريد حذف التحويلات الداخلية؟"_s});
             QCOMPARE(stored(w, 5, "Montant_supr"), Currency());
             QCOMPARE(stored(w, 9, "Montant_sup"), Currency());
         }},
        {"estimates: closed", [&] { Form29->BitBtn4->click(); }},
        {"orders: reopened, the negative order deleted alone: refused", [&] {
             openWindow(Form28);
             const QList<int> negative = orderNumbers(u"[Montant] < 0"_s);
             QCOMPARE(negative.size(), 1);
             deleteOrders(negative);
             QCOMPARE(lastBox(), given(u"ordersAboveCredit"_s, number(3), code(3), u"2,000.00"_s, u"1,500.00"_s));
             QCOMPARE(orderNumbers(u"[Montant] < 0"_s), negative);
         }},
        {"orders: the negative order and the 2000 deleted together", [&] {
             deleteOrders(orderNumbers(QString()));
             QCOMPARE(w.boxes.texts(), QStringList{given(u"deleteOrderQuestion"_s)});
             QCOMPARE(orderNumbers(QString()), QList<int>());
         }},
        {"the meals article from elsewhere: 5000 above its sub-articles", [&] {
             db::Statement(c, u"UPDATE \"Article\" SET \"Montant\" = \"Montant\" + ?, \"Total\" = \"Total\" + ?, "
                              u"\"Budjet_Rest\" = \"Budjet_Rest\" + ?, \"Total_G\" = \"Total_G\" + ? WHERE \"N°\" = ?"_s)
                 .bindAll({db::currencyValue(elsewhere), db::currencyValue(elsewhere), db::currencyValue(elsewhere),
                           db::currencyValue(elsewhere), budget::kMealsArticle})
                 .exec();
             budget::RecomputeExpenditureChapters(c);
             mealsCredit = stored(w, budget::kMealsArticle, "Total_G");
         }},
        {"orders: all but 100 of the meals article's credit", [&] {
             order(budget::kMealsArticle, text(mealsCredit - money("100")), false);
             QCOMPARE(w.boxes.texts(), QStringList());
         }},
        {"orders: closed again", [&] { Form28->close(); }},
        {"meals: opened and closed without a change", [&] {
             openWindow(Form29);
             budgetfx::showArticle(1, 6, budget::kMealsArticle);
             const QStringList before = budgetAsStored(w);
             Form29->ToolButton9->click();
             QVERIFY(QTest::qWaitForWindowActive(Form37));
             w.boxes.clear();
             Form37->close();
             QCOMPARE(w.boxes.texts(), QStringList());
             QCOMPARE(budgetAsStored(w), before);
             QCOMPARE(Form29->Edit3->text(), text(stored(w, budget::kMealsArticle, "Total")));
         }},
        {"meals: a sub-article confirmed, the article back to its sub-articles: refused", [&] {
             budgetfx::showArticle(1, 6, budget::kMealsArticle);
             Form29->ToolButton9->click();
             QVERIFY(QTest::qWaitForWindowActive(Form37));
             w.boxes.clear();
             budgetfx::clickCell(Form37->DBGrid5, 0, u"Montant+"_s);
             budgetfx::typeIntoCell(Form37->DBGrid5, u"1"_s);
             QCOMPARE(w.boxes.texts(), QStringList{given(u"estimateSpentCredit"_s, number(budget::kMealsArticle),
                                                         code(budget::kMealsArticle),
                                                         text::formatCurrency(u"#,##0.00"_s,
                                                                              mealsCredit - money("100")))});
         }},
        {"meals: 4900 more on a sub-article, the article down to its spending", [&] {
             w.boxes.clear();
             budgetfx::clickCell(Form37->DBGrid5, 0, u"Montant+"_s);
             const Currency raised = w.p.amount(u"Restoration"_s, u"N°"_s, 1, u"Montant+"_s) + money("4900");
             budgetfx::typeIntoCell(Form37->DBGrid5, text(raised));
             QCOMPARE(w.boxes.texts(), QStringList());
             QCOMPARE(stored(w, budget::kMealsArticle, "Total_G"), mealsCredit - money("100"));
         }},
        {"meals: closed with its change", [&] { Form37->close(); }},
        {"estimates: closed at last", [&] { Form29->BitBtn4->click(); }},
    };
    for (const Step& step : series) {
        step.run();
        QVERIFY2(!QTest::currentTestFailed(), step.name);
        QVERIFY2(w.boxes.pending() == 0, step.name);
        const QHash<qint64, Currency> used = spentByArticle(c);
        const std::vector<Article> rows = articles(c);
        for (const Article& row : rows) {
            QVERIFY2(row.totalG == row.total + row.sup - row.supr, step.name);
            QVERIFY2(row.totalG >= used.value(row.key),
                     qPrintable(u"%1: article %2 below what it spent"_s.arg(QString::fromUtf8(step.name)).arg(row.key)));
        }
        QVERIFY2(sumTotalG(c) == sumTotal(c), step.name);
        QVERIFY2(orderNumbers(u"[Montant] <= 0"_s).size() <= 1, step.name);
        // Every chapter from its articles, at once; the estimates window shows them.
        QHash<QString, std::pair<Currency, Currency>> chapters;
        for (const Article& row : rows)
            chapters[row.branche + u'/' + row.chapter] = {chapters.value(row.branche + u'/' + row.chapter).first + row.total,
                                                          chapters.value(row.branche + u'/' + row.chapter).second + row.totalG};
        for (db::TableReader r(c, u"Chapitre"_s); r.next();) {
            const auto sums = chapters.value(db::toText(r.value(u"Branche"_s)) + u'/' + db::toText(r.value(u"N°_chap"_s)));
            QVERIFY2(db::toCurrency(r.value(u"Montant"_s)) == sums.first && db::toCurrency(r.value(u"Total_G"_s)) == sums.second,
                     qPrintable(u"%1: chapter %2 apart from its articles"_s.arg(QString::fromUtf8(step.name))
                                    .arg(db::toInteger(r.value(u"N°"_s)))));
        }
        if (Form29->isVisible())
            QVERIFY2(TForm29::valueOf(Form29->Memo6) == db::sumCurrency(c, u"Chapitre"_s, u"Montant"_s), step.name);
    }
    QVERIFY(!Form28->isVisible() && !Form29->isVisible() && !Form37->isVisible());
}
