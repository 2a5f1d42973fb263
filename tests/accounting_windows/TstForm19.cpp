// The transfers window beside the situation window, the cash count beside it, and the deposit
// form they fill together.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/DepositForm.h"
#include "accounting/Unit18.h"
#include "accounting/Unit19.h"
#include "accounting/Unit21.h"
#include "accounting/Unit3.h"

#include "platform/db/TableObject.h"
#include "tests/common/GivenTexts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

std::unique_ptr<desk::Desk> d;
const QDate kSituation(2025, 3, 31);

// Treasury 5,000.00 and cash 1,000.00 at the situation date.
void open19()
{
    d->books.opening(4000, 1200);
    d->books.revenue({1000, QDate(2025, 2, 1), books::treasury(), u"الباب 02"_s, u"Q-1"_s});
    d->books.expense({200, QDate(2025, 2, 2), books::cash(), u"ف1-ب1"_s, u"C-1"_s});
    d->books.revenue({50, QDate(2025, 4, 2), books::cash(), u"الباب 02"_s, u"Q-2"_s}); // after the situation date
    d->books.reopen();
    Form18->setDates(kSituation);
    Form18->runActivation();
    QCOMPARE(Form18->treasuryBalance(), u"5000.00"_s);
    QCOMPARE(Form18->cashBalance(), u"1000.00"_s);
    Form18->BitBtn2->click();
    QVERIFY(Form19->isVisible());
    Form19->runActivation();
}

void typeAmount(const QString& amount)
{
    Form19->Edit1->clear();
    desk::type(Form19->Edit1, amount);
}

} // namespace

void TstForm19::init()
{
    d = std::make_unique<desk::Desk>();
}

void TstForm19::cleanup()
{
    desk::checkCapturedDocuments();
    d.reset();
}

void TstForm19::transfers_data()
{
    QTest::addColumn<int>("direction"); // 0 none, 1 cash box to treasury, 2 treasury to cash box
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("source"); // the answer to the input box; "<cancel>" cancels it
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("kept");     // what the amount box holds after the refusal, selected
    QTest::addColumn<QString>("treasury"); // balances afterwards
    QTest::addColumn<QString>("cash");
    const QString fromCash = u"المبلغ الذي تريد تحويله أكبر من المبلغ الموجود في الصندوق ! رجاءا أعد إدخال المبلغ الصحيح"_s;
    const QString fromTreasury =
        u"المبلغ الذي تريد تحويله أكبر من المبلغ الموجود في حساب الخزينة ! رجاءا أعد إدخال المبلغ الصحيح"_s;
    const QString none;
    QTest::newRow("cash box to treasury, the whole cash") << 1 << u"1000"_s << u"فائض الصندوق"_s << none << none
                                                          << u"6000.00"_s << u"0.00"_s;
    QTest::newRow("cash box to treasury, source cancelled") << 1 << u"250.5"_s << u"<cancel>"_s << none << none
                                                            << u"5250.50"_s << u"749.50"_s;
    QTest::newRow("one cent above the cash") << 1 << u"1000.01"_s << none << fromCash << none << u"5000.00"_s
                                             << u"1000.00"_s;
    QTest::newRow("treasury to cash box, the whole treasury") << 2 << u"5000"_s << none << none << none
                                                              << u"0.00"_s << u"6000.00"_s;
    QTest::newRow("one cent above the treasury") << 2 << u"5000.01"_s << none << fromTreasury << none
                                                 << u"5000.00"_s << u"1000.00"_s;
    // An amount typed is never dropped without a word: below zero, or without its direction, it
    // waits in its box, selected.
    QTest::newRow("below zero, cash box to treasury") << 1 << u"-5"_s << none << given(u"amountNotPositive"_s)
                                                      << u"-5"_s << u"5000.00"_s << u"1000.00"_s;
    QTest::newRow("below zero, treasury to cash box") << 2 << u"-0.01"_s << none << given(u"amountNotPositive"_s)
                                                      << u"-0.01"_s << u"5000.00"_s << u"1000.00"_s;
    QTest::newRow("no direction") << 0 << u"300"_s << none << given(u"transferNoDirection"_s) << u"300"_s
                                  << u"5000.00"_s << u"1000.00"_s;
    QTest::newRow("below zero, no direction") << 0 << u"-5"_s << none << given(u"amountNotPositive"_s) << u"-5"_s
                                              << u"5000.00"_s << u"1000.00"_s;
    // Nothing typed: the button only closes the window.
    QTest::newRow("no direction, nothing typed") << 0 << u"0.00"_s << none << none << none << u"5000.00"_s
                                                 << u"1000.00"_s;
    QTest::newRow("amount of zero") << 1 << u"0"_s << none << none << none << u"5000.00"_s << u"1000.00"_s;
    QTest::newRow("empty amount") << 2 << QString() << none << none << none << u"5000.00"_s << u"1000.00"_s;
}

void TstForm19::transfers()
{
    QFETCH(int, direction);
    QFETCH(QString, amount);
    QFETCH(QString, source);
    QFETCH(QString, refusal);
    QFETCH(QString, kept);
    QFETCH(QString, treasury);
    QFETCH(QString, cash);
    open19();
    QCOMPARE(Form19->Edit1->text(), u"0.00"_s);
    if (direction == 1) {
        Form19->RadioButton1->click();
        QVERIFY(Form3->isVisible()); // the cash count opens beside
        Form3->close();
    } else if (direction == 2) {
        Form19->RadioButton2->click();
    }
    typeAmount(amount);
    if (source == u"<cancel>"_s)
        d->boxes.cancel();
    else if (!source.isEmpty())
        d->boxes.input(source);
    const QStringList before = d->books.dumpAll();
    Form19->BitBtn4->click();

    const bool done = refusal.isEmpty() && direction != 0 && !amount.isEmpty() && amount.toDouble() > 0;
    if (!refusal.isEmpty()) {
        QCOMPARE(d->boxes.texts(), QStringList{refusal});
        QCOMPARE(Form19->Edit1->text(), kept);
        QCOMPARE(Form19->Edit1->selectedText(), kept);
        QCOMPARE(Form19->focusWidget(), Form19->Edit1);
        QVERIFY(Form19->isVisible());
        QCOMPARE(d->books.dumpAll(), before);
    } else {
        QVERIFY(!Form19->isVisible());
    }
    if (!done) {
        QCOMPARE(d->books.dumpAll(), before);
    } else {
        // Two rows at the situation date, empty numbers, chapter "تحويل".
        const bool toTreasury = direction == 1;
        const QString label = toTreasury ? u"تحويل من ح.ص إلى ح.خ"_s : u"تحويل من ح.خ إلى ح.ص"_s;
        for (const QString& table : {u"Recette"_s, u"\"Dépense\""_s}) {
            const bool revenue = table == u"Recette"_s;
            const QString where = u" FROM "_s + table + u" WHERE Chapit = 'تحويل'"_s;
            QCOMPARE(d->books.scalar(u"SELECT count(*)"_s + where).toInt(), 1);
            QCOMPARE(d->books.scalar(u"SELECT Montant"_s + where).toDouble(), amount.toDouble());
            QCOMPARE(d->books.scalar(u"SELECT Type_Op"_s + where).toString(),
                     revenue == toTreasury ? books::treasury() : books::cash());
            QCOMPARE(d->books.scalar(u"SELECT Nom"_s + where).toString(), label);
            QCOMPARE(d->books.scalar(u"SELECT Notif"_s + where).toBool(), toTreasury);
            QCOMPARE(d->books.scalar((revenue ? u"SELECT \"N°_Quit\""_s : u"SELECT \"N°_Cheq\""_s) + where).toString(),
                     QString());
            QCOMPARE(d->books.scalar((revenue ? u"SELECT date(Date_Quit)"_s : u"SELECT date(Date_Cheq)"_s) + where)
                         .toString(),
                     u"2025-03-31"_s);
        }
        // The input box and the deposit form come with the money going into the treasury only.
        QCOMPARE(int(report::Capture::documents().size()), toTreasury ? 1 : 0);
        if (toTreasury) {
            QCOMPARE(d->boxes.shown().size(), 1);
            QCOMPARE(d->boxes.shown().first().title, u"مصادر النقود "_s);
            QCOMPARE(d->boxes.shown().first().text, u"مصدر النقود"_s);
            const auto sheets = desk::sheetsOf(report::Capture::documents().back());
            const QString expected = source == u"<cancel>"_s ? QString() : source;
            QCOMPARE(desk::textOf(sheets[0], u"Memo46"_s), expected);
            QCOMPARE(desk::textOf(sheets[0], u"Memo47"_s), expected);
        } else {
            QVERIFY(d->boxes.shown().isEmpty());
        }
    }
    // The situation window's balances follow when it recomputes them.
    Form18->runActivation();
    QCOMPARE(Form18->treasuryBalance(), treasury);
    QCOMPARE(Form18->cashBalance(), cash);
}

// The amount box opens with "0.00": the window's activation selects it, so that the 5000 typed
// at once is 5000 and not 0.005000; an amount with a third decimal is refused and writes nothing.
void TstForm19::typedAmountReplacesTheProposedOne()
{
    open19();
    Form19->hide();
    Form18->showBeside(nullptr);
    Form18->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form18));
    Form18->BitBtn2->click();
    QCOMPARE(Form19->Edit1->text(), u"0.00"_s);
    Form19->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form19));
    QTRY_VERIFY(Form19->Edit1->hasFocus());
    testui::Keyboard keys;
    keys.type(u"5000"_s);
    QCOMPARE(Form19->Edit1->text(), u"5000"_s);

    // Typed after the proposed amount: refused with the program's message, nothing written.
    Form19->Edit1->setText(u"0.00"_s);
    Form19->Edit1->end(false);
    keys.type(u"5000"_s);
    QCOMPARE(Form19->Edit1->text(), u"0.005000"_s);
    Form19->RadioButton2->click();
    const QStringList before = d->books.dumpAll();
    Form19->BitBtn4->click();
    QCOMPARE(d->boxes.texts(), QStringList{u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : 0.005000"_s});
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(Form19->isVisible());

    Form19->Edit1->clear();
    desk::type(Form19->Edit1, u"5000"_s);
    Form19->BitBtn4->click();
    QCOMPARE(d->books.scalar(u"SELECT Montant FROM \"Dépense\" WHERE Chapit = 'تحويل'"_s).toDouble(), 5000.0);
    QCOMPARE(d->books.scalar(u"SELECT Montant FROM Recette WHERE Chapit = 'تحويل'"_s).toDouble(), 5000.0);
}

// A transfer is dated on the situation day; it is refused when the giving account would stand
// below zero on that day or on any later one, whatever the situation window shows for its day,
// and the message names the first such day with its balance.
void TstForm19::backDatedTransferRefused()
{
    open19();
    // Paid after the situation day: 900.00 from the cash box on 10 April, 4,800.00 from the
    // treasury on 15 April.
    d->books.expense({900, QDate(2025, 4, 10), books::cash(), u"ف1-ب1"_s, u"C-9"_s});
    d->books.expense({4800, QDate(2025, 4, 15), books::treasury(), u"ف1-ب2"_s, u"C-10"_s});
    d->books.reopen();
    Form19->RadioButton1->click();
    Form3->close();
    typeAmount(u"200"_s);
    const QStringList before = d->books.dumpAll();
    Form19->BitBtn4->click();
    QCOMPARE(d->boxes.texts(), QStringList{given(u"overdraft"_s, u"الصندوق"_s, u"10-04-2025"_s, u"-50.00"_s)});
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(Form19->isVisible());
    QCOMPARE(Form19->Edit1->text(), QString());

    // What stays free on every later day goes.
    d->boxes.clear();
    typeAmount(u"150"_s);
    d->boxes.input(u"فائض الصندوق"_s);
    Form19->BitBtn4->click();
    QVERIFY(!Form19->isVisible());
    QCOMPARE(d->books.scalar(u"SELECT count(*) FROM Recette WHERE Chapit = 'تحويل' AND Montant = 150"_s).toInt(), 1);

    // The other way: the treasury holds 5,150.00 on the situation day, 350.00 once the cheque of
    // 15 April is paid.
    Form18->BitBtn2->click();
    Form19->runActivation();
    Form19->RadioButton2->click();
    typeAmount(u"350.01"_s);
    d->boxes.clear();
    Form19->BitBtn4->click();
    QCOMPARE(d->boxes.texts(), QStringList{given(u"overdraft"_s, u"حساب الخزينة"_s, u"15-04-2025"_s, u"-0.01"_s)});
    typeAmount(u"350"_s);
    Form19->BitBtn4->click();
    QVERIFY(!Form19->isVisible());
    Form18->runActivation();
    QCOMPARE(Form18->treasuryBalance(), u"4800.00"_s);
    QCOMPARE(Form18->cashBalance(), u"1200.00"_s);
}

// An amount beyond what the books' columns take, refused as the rows are written: the error box,
// nothing written, and the amount waits in its box, selected, so that the next keys replace it.
// Closing then asks about it, as about any amount typed and not recorded; an amount of 0 asks
// nothing.
void TstForm19::refusedAmountWaitsSelected()
{
    open19();
    Form19->RadioButton2->click();
    typeAmount(u"99999999999999.99"_s);
    const QStringList before = d->books.dumpAll();
    Form19->BitBtn4->click();
    QCOMPARE(d->boxes.shown().size(), 1);
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(Form19->isVisible());
    QCOMPARE(Form19->focusWidget(), Form19->Edit1);
    QCOMPARE(Form19->Edit1->selectedText(), u"99999999999999.99"_s);
    QTest::keyClicks(Form19->Edit1, u"50"_s);
    QCOMPARE(Form19->Edit1->text(), u"50"_s);

    // Closed by the title bar with an amount below zero typed: the closing question, answered No.
    typeAmount(u"-5"_s);
    d->boxes.clear();
    d->boxes.no();
    Form19->close();
    QCOMPARE(d->boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
    QVERIFY(!Form19->isVisible());
    QCOMPARE(d->books.dumpAll(), before);
    // The window given "0.00" again by the situation window closes without a question.
    Form18->BitBtn2->click();
    Form19->runActivation();
    d->boxes.clear();
    Form19->close();
    QCOMPARE(d->boxes.texts(), QStringList());
}

// 30 notes of 2,000.00 counted for a deposit into the treasury: 60,000.00 is more than the cash
// box holds, refused; 1,000.00 typed as asked is refused too while the count printed with it
// says 60,000.00, and the cash count opens again; counted again (10 notes of 100.00), the
// deposit goes, its form printing that count.
void TstForm19::depositCountMadeAgain()
{
    open19();
    Form19->RadioButton1->click();
    QVERIFY(Form3->isVisible());
    Form3->counts[0]->clear();
    desk::type(Form3->counts[0], u"30"_s);
    Form3->BitBtn4->click();
    QCOMPARE(Form19->Edit1->text(), u"60000.00"_s);
    const QStringList before = d->books.dumpAll();
    Form19->BitBtn4->click();
    QCOMPARE(d->boxes.texts(),
             QStringList{u"المبلغ الذي تريد تحويله أكبر من المبلغ الموجود في الصندوق ! رجاءا أعد إدخال المبلغ الصحيح"_s});
    QCOMPARE(Form19->Edit1->text(), QString());
    d->boxes.clear();
    desk::type(Form19->Edit1, u"1000"_s);
    Form19->BitBtn4->click();
    QCOMPARE(d->boxes.texts(), QStringList{given(u"depositCountMismatch"_s, u"60,000.00"_s, u"1,000.00"_s)});
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(Form19->isVisible());
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form19->Edit1->selectedText(), u"1000"_s);
    // The count made again.
    Form3->counts[0]->clear();
    Form3->counts[4]->clear();
    desk::type(Form3->counts[4], u"10"_s);
    Form3->BitBtn4->click();
    QCOMPARE(Form19->Edit1->text(), u"1000.00"_s);
    d->boxes.clear();
    d->boxes.input(u"فائض الصندوق"_s);
    Form19->BitBtn4->click();
    QVERIFY(!Form19->isVisible());
    QCOMPARE(d->books.scalar(u"SELECT count(*) FROM Recette WHERE Chapit = 'تحويل' AND Montant = 1000"_s).toInt(), 1);
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const auto sheets = desk::sheetsOf(report::Capture::documents().back());
    QCOMPARE(desk::textOf(sheets[0], u"Memo37"_s), u"1,000.00"_s);
    // The count printed adds up to the amount deposited.
    for (const auto& [cell, text] : {std::pair{u"TableCell7"_s, u"00"_s}, {u"TableCell8"_s, u"0.00"_s},
                                     {u"TableCell173"_s, u"10"_s}, {u"TableCell174"_s, u"1,000.00"_s},
                                     {u"TableCell29"_s, u"1,000.00"_s}})
        QCOMPARE(desk::textOf(sheets[1], cell), text);
}

void TstForm19::failureAfterTheFirstRow()
{
    open19();
    Form19->RadioButton2->click();
    typeAmount(u"100"_s);
    const QStringList before = d->books.dumpAll();
    d->books.exec(u"CREATE TEMP TRIGGER refuse_expense BEFORE INSERT ON main.\"Dépense\" "
                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"_s);
    Form19->BitBtn4->click();
    d->books.exec(u"DROP TRIGGER refuse_expense"_s);
    QCOMPARE(d->boxes.shown().size(), 1);
    QCOMPARE(d->boxes.shown().first().kind, ui::BoxKind::Error);
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(Form19->isVisible());
    // A text that is no amount (the keys let a decimal comma through): the error box, nothing
    // written.
    typeAmount(u"1,00"_s);
    Form19->BitBtn4->click();
    QCOMPARE(d->boxes.shown().size(), 2);
    QCOMPARE(d->boxes.shown().last().kind, ui::BoxKind::Error);
    QCOMPARE(d->boxes.shown().last().text, u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : 1,00"_s);
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(Form19->isVisible());
}

void TstForm19::cashCount()
{
    open19();
    Form19->RadioButton1->click();
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->windowTitle(), u"Form3"_s);
    QLineEdit* coins005 = Form3->counts[16];
    QLineEdit* notes2000 = Form3->counts[0];
    QCOMPARE(coins005->objectName(), u"Edit33"_s);
    coins005->clear();
    desk::type(coins005, u"3"_s);
    QCOMPARE(Form3->amounts[16]->text(), u"0.15"_s);
    notes2000->clear();
    desk::type(notes2000, u"7"_s);
    QCOMPARE(Form3->amounts[0]->text(), u"14000.00"_s);
    QCOMPARE(Form3->Edit39->text(), u"14000.15"_s);
    // Emptying a count puts "0" back, its amount "0.00"; the total follows.
    QLineEdit* notes500 = Form3->counts[2];
    notes500->clear();
    desk::type(notes500, u"2"_s);
    QCOMPARE(Form3->Edit39->text(), u"15000.15"_s);
    notes500->clear();
    QCOMPARE(notes500->text(), u"0"_s);
    QCOMPARE(Form3->amounts[2]->text(), u"0.00"_s);
    QCOMPARE(Form3->Edit39->text(), u"14000.15"_s);
    // A letter is refused with the digits-only notice.
    desk::type(coins005, u"a"_s);
    QCOMPARE(coins005->text(), u"03"_s);
    QCOMPARE(d->boxes.texts(), QStringList{u"عليك ادخال الارقام فقط"_s});

    // The close box copies nothing.
    Form3->close();
    QCOMPARE(Form19->Edit1->text(), u"0.00"_s);
    // Open again: the counts are still there; the exit copies them.
    Form19->RadioButton2->click();
    Form19->RadioButton1->click();
    QVERIFY(Form3->isVisible());
    QCOMPARE(coins005->text(), u"03"_s);
    Form3->BitBtn4->click();
    QVERIFY(!Form3->isVisible());
    QCOMPARE(Form19->Edit1->text(), u"14000.15"_s);
    QCOMPARE(Form3->Edit40->text(), u"14000.00"_s);
    QCOMPARE(Form3->Edit41->text(), u"0.15"_s);
    QVERIFY(d->sounds.played.contains(u"finished.wav"_s));
}

void TstForm19::cashCountExitWithAnUnreadableCount()
{
    open19();
    Form19->RadioButton1->click();
    desk::type(Form3->counts[0], u"1"_s); // "01"
    Form3->counts[5]->setText(u"4x"_s); // pasted
    QCOMPARE(d->boxes.shown().size(), 1);
    QCOMPARE(Form3->amounts[5]->text(), u"0.00"_s); // the line keeps its amount
    Form3->BitBtn4->click();
    QCOMPARE(d->boxes.shown().size(), 2);
    QCOMPARE(d->boxes.shown().last().kind, ui::BoxKind::Error);
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form19->Edit1->text(), u"0.00"_s);
    QCOMPARE(Form3->Edit40->text(), QString());
}

void TstForm19::depositForm()
{
    open19();
    // Count 7 notes of 2,000 is more than the cash: count 3 coins of 0.05 and 1 note of 500.
    Form19->RadioButton1->click();
    desk::type(Form3->counts[16], u"3"_s);  // "03"
    desk::type(Form3->counts[2], u"1"_s);   // "01"
    Form3->BitBtn4->click();
    QCOMPARE(Form19->Edit1->text(), u"500.15"_s);
    d->boxes.input(u"مداخيل المطعم"_s);
    Form19->BitBtn4->click();
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const report::CapturedDocument& doc = report::Capture::documents().back();
    const auto sheets = desk::sheetsOf(doc);
    QCOMPARE(int(sheets.size()), 2);
    const desk::SheetTexts& p1 = sheets[0];
    for (const char16_t* m : {u"Memo37", u"Memo38", u"Memo39", u"Memo40", u"Memo41", u"Memo42"})
        QCOMPARE(desk::textOf(p1, QString::fromUtf16(m)), u"500.15"_s);
    const QString words = u"  خمس مئة   دينار و  خمسة عشر سنتيم"_s;
    QCOMPARE(desk::textOf(p1, u"Memo43"_s), words);
    QCOMPARE(desk::textOf(p1, u"Memo44"_s), words);
    QCOMPARE(desk::textOf(p1, u"Memo46"_s), u"مداخيل المطعم"_s);
    QCOMPARE(desk::textOf(p1, u"Memo47"_s), u"مداخيل المطعم"_s);
    // Both copies print the same texts.
    const QStringList texts = desk::allTexts(p1);
    QCOMPARE(texts.count(u"FICHE DE VERSEMENT"_s), 2);
    QCOMPARE(texts.count(u"CADRE RESERVE AU SERVICE"_s), 2);
    // Page 2: the count, right copy repeating the left.
    const desk::SheetTexts& p2 = sheets[1];
    const std::pair<const char16_t*, const char16_t*> cells[] = {
        {u"TableCell124", u"03"},       {u"TableCell125", u"0.15"},  {u"TableCell17", u"01"},
        {u"TableCell18", u"500.00"},    {u"TableCell7", u"00"},      {u"TableCell8", u"0.00"},
        {u"TableCell25", u"500.00"},    {u"TableCell27", u"0.15"},   {u"TableCell29", u"500.15"}};
    for (const auto& [cell, text] : cells) {
        const QString name = QString::fromUtf16(cell);
        QCOMPARE(desk::textOf(p2, name), QString::fromUtf16(text));
        QCOMPARE(desk::textOf(p2, name + u"_2"_s), QString::fromUtf16(text));
    }
    desk::keepPdf(u"deposit-form"_s);
}

void TstForm19::fitTheScreen()
{
    open19();
    for (QWidget* w : {static_cast<QWidget*>(Form19), static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form21)}) {
        w->resize(w->sizeHint().expandedTo(w->size()));
        QVERIFY2(w->width() <= 1366 && w->height() <= 768 - 40, qPrintable(w->objectName()));
    }
    const QString shots = qEnvironmentVariable("QASREL_SCREENSHOTS");
    if (!shots.isEmpty()) {
        Form19->grab().save(shots + u"/Form19.png"_s);
        Form3->grab().save(shots + u"/Form3.png"_s);
        Form21->grab().save(shots + u"/Form21.png"_s);
    }
}
