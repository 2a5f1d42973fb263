// The reconciliation window beside the situation window: its balances, ticks in the grid's tick
// column and the printed statement.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/Unit18.h"
#include "accounting/Unit19.h"
#include "accounting/Unit20.h"
#include "accounting/Unit21.h"
#include "accounting/YearClosing.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Activation.h"
#include "platform/ui/DBGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<desk::Desk> d;
const QDate kSituation(2025, 3, 31);

// Opening treasury 10,000. Uncleared: payment C-7 1,250.40 (two payments), payment C-8 99.60,
// receipt Q-3 400, carried payment C-1 (N° 1) 300. Cleared: C-2.
// B = 10,000 - 1,250.40 - 99.60 - 75 + 400 = 8,975.00; U = 1,350 - 400 + 300 = 1,250.00;
// T = 10,225.00; difference 1,250.00.
void books18(double opening = 10000)
{
    d->books.opening(opening, 0);
    d->books.carried(1, u"C-1"_s, QString(), 300, 0, u"اتصالات الجزائر"_s, QDate(2024, 12, 20));
    d->books.expense({1000, QDate(2025, 3, 2), books::treasury(), u"ف1-ب1"_s, u"C-7"_s, u"مركز سونلغاز"_s});
    d->books.expense({250.4, QDate(2025, 3, 3), books::treasury(), u"ف1-ب2"_s, u"C-7"_s, u"مركز سونلغاز"_s});
    d->books.expense(
        {99.6, QDate(2025, 3, 4), books::treasury(), u"ف1-ب2"_s, u"C-8"_s, u"الجزائرية للمياه"_s});
    d->books.expense(
        {75, QDate(2025, 3, 5), books::treasury(), u"ف1-ب2"_s, u"C-2"_s, u"أمين الخزينة"_s, true});
    d->books.revenue({400, QDate(2025, 3, 6), books::treasury(), u"الباب 02"_s, u"Q-3"_s, u"منحة البلدية"_s});
    Form18->setDates(kSituation);
    Form18->runActivation();
    Form18->RadioButton2->click();
    Form20->runActivation();
}

void clickTick(const QString& cheque)
{
    ui::DBGrid* grid = Form20->DBGrid1;
    db::TableObject& t = *d->dm().Depense_T;
    int row = -1;
    for (int r = 0; r < t.viewCount(); ++r)
        if (db::toText(t.valueAt(r, t.FieldByName(u"N°_Cheq"_s)->Index())) == cheque ||
            db::toText(t.valueAt(r, t.FieldByName(u"N°_Quit"_s)->Index())) == cheque)
            row = r;
    QVERIFY(row >= 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 0)).center());
}

} // namespace

void TstForm20::init()
{
    d = std::make_unique<desk::Desk>();
}

void TstForm20::cleanup()
{
    desk::checkCapturedDocuments();
    d.reset();
}

void TstForm20::balancesOnActivation()
{
    books18();
    QVERIFY(Form20->isVisible());
    QCOMPARE(Form20->windowTitle(), u"حالة المقاربة"_s);
    QCOMPARE(Form20->Edit2->text(), u"8975.00"_s);
    QCOMPARE(Form20->Edit14->text(), u"1250.00"_s);
    QCOMPARE(Form20->Edit1->text(), u"10225.00"_s);
    QCOMPARE(Form20->Edit3->text(), u"1250.00"_s);
    QCOMPARE(Form20->Edit5->text(), u"8,975.00"_s);
    QCOMPARE(Form20->Edit7->text(), u"1,250.00"_s);
    QCOMPARE(Form20->Edit4->text(), u"10,225.00"_s);
    QCOMPARE(Form20->Edit6->text(), u"1,250.00"_s);
    QVERIFY(!Form18->RadioButton2->isChecked()); // U changed
    QCOMPARE(Form20->DBGrid1->model()->rowCount(), 4);
    QVERIFY(!Form20->DBGrid1->column(0).visible);
    QCOMPARE(Form20->DBGrid1->column(1).title, u"التاريخ"_s);
}

void TstForm20::tickAndUntickInTheGrid()
{
    books18();
    Form20->BitBtn2->click(); // show the tick column
    QVERIFY(Form20->DBGrid1->column(0).visible);

    clickTick(u"C-7"_s);
    QCOMPARE(Form20->Edit14->text(), u"-0.40"_s);
    QCOMPARE(Form20->Edit7->text(), u"-0.40"_s);
    QCOMPARE(Form20->Edit1->text(), u"8974.6"_s);
    QCOMPARE(Form20->Edit6->text(), u"-0.40"_s);
    QCOMPARE(d->books.scalar(u"SELECT COUNT(*) FROM \"Dépense\" WHERE \"Notif\"=1"_s).toInt(), 3);

    clickTick(u"Q-3"_s);
    QCOMPARE(Form20->Edit14->text(), u"399.60"_s);
    QCOMPARE(d->books.scalar(u"SELECT \"Notif\" FROM \"Recette\""_s).toInt(), 1);
    // Unticking both puts everything back.
    clickTick(u"Q-3"_s);
    clickTick(u"C-7"_s);
    QCOMPARE(Form20->Edit14->text(), u"1250.00"_s);
    QCOMPARE(Form20->Edit1->text(), u"10225"_s);
    QCOMPARE(Form20->Edit6->text(), u"1,250.00"_s);
    QCOMPARE(d->books.scalar(u"SELECT COUNT(*) FROM \"Dépense\" WHERE \"Notif\"=1"_s).toInt(), 1);
    QCOMPARE(d->books.scalar(u"SELECT \"Notif\" FROM \"Recette\""_s).toInt(), 0);

    // The carried item: its row of the carried table follows.
    clickTick(u"C-1"_s);
    QCOMPARE(d->books.scalar(u"SELECT \"Check\" FROM \"Etat_Rap_31_12\""_s).toInt(), 1);
    // A ticked item is gone after the situation window's next activation.
    Form18->runActivation();
    QCOMPARE(d->dm().Depense_T->RecordCount(), 3);
    QCOMPARE(Form18->Edit9->text(), u"950.00"_s);
}

void TstForm20::printedStatement()
{
    books18();
    Form20->BitBtn2->click();
    clickTick(u"C-8"_s);
    d->sounds.played.clear();
    Form20->BitBtn5->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const auto sheets = desk::sheetsOf(report::Capture::documents().front());
    QCOMPARE(int(sheets.size()), 1);
    const desk::SheetTexts& s = sheets[0];
    // U after the tick: 1,250 - 99.60 = 1,150.40; T = 10,125.40.
    QCOMPARE(desk::textOf(s, u"memo31"_s), u"2025-03-31"_s);
    QCOMPARE(desk::textOf(s, u"memo19"_s), u"10,125.40"_s);
    QCOMPARE(desk::textOf(s, u"memo20"_s), u"8,975.00"_s);
    QCOMPARE(desk::textOf(s, u"memo37"_s), u"1,150.40"_s);
    QCOMPARE(desk::textOf(s, u"memo8"_s), u" حرر بـ تلمسان في: 2025-03-31"_s);
    // The three unticked items in date order, their totals and difference.
    QCOMPARE(desk::textsOf(s, u"LineN_Cheq"_s), (QStringList{u"C-1"_s, u"C-7"_s, QString()}));
    QCOMPARE(desk::textsOf(s, u"LineN_Quit"_s), (QStringList{QString(), QString(), u"Q-3"_s}));
    QCOMPARE(desk::textsOf(s, u"LineMontant_D"_s), (QStringList{u"300.00"_s, u"1,250.40"_s, u"0.00"_s}));
    QCOMPARE(desk::textsOf(s, u"LineDate"_s),
             (QStringList{u"20-12-2024"_s, u"02-03-2025"_s, u"06-03-2025"_s}));
    QCOMPARE(desk::textOf(s, u"TotalPayments"_s), u"1,550.40"_s);
    QCOMPARE(desk::textOf(s, u"TotalReceipts"_s), u"400.00"_s);
    QCOMPARE(desk::textOf(s, u"TotalDifference"_s), u"1,150.40"_s);
    QVERIFY(desk::allTexts(s).contains(u"حالة المقاربة لحساب الخزينة"_s));
    QVERIFY(desk::allTexts(s).contains(u" المؤسسة : متوسطة الأمير عبد القادر"_s));
    // The print filter is off again; the ticked item is still in the table.
    QVERIFY(!d->dm().Depense_T->Filtered());
    QCOMPARE(d->dm().Depense_T->RecordCount(), 4);
    const QString pdf = desk::pdfText(report::Capture::documents().front().pdfPath);
    QVERIFY2(pdf.contains(u"1,150.40"_s), qPrintable(pdf.left(300)));
    desk::keepPdf(u"reconciliation"_s);
}

void TstForm20::printWithoutTreasuryBalanceRefuses()
{
    books18();
    Form20->Edit1->setText(QString());
    QCOMPARE(Form20->Edit3->text(), u"-8975.00"_s);
    Form20->BitBtn5->click();
    QCOMPARE(d->boxes.texts(), QStringList{u"يجب عليك ملأ الحقول !"_s});
    QCOMPARE(int(report::Capture::documents().size()), 0);
}

namespace {

// U as the file holds it: the carried items not ticked, the uncleared treasury payments less the
// uncleared treasury receipts.
QString storedU()
{
    const double u =
        d->books.scalar(u"SELECT TOTAL(\"Montant_D\" - \"Montant_R\") FROM \"Etat_Rap_31_12\" WHERE \"Check\"=0"_s)
                .toDouble() / 10000.0 +
        d->books.scalar(u"SELECT TOTAL(\"Montant\") FROM \"Dépense\" WHERE \"Type_Op\"=? AND \"Notif\"=0"_s,
                        {books::treasury()})
            .toDouble() -
        d->books.scalar(u"SELECT TOTAL(\"Montant\") FROM \"Recette\" WHERE \"Type_Op\"=? AND \"Notif\"=0"_s,
                        {books::treasury()})
            .toDouble();
    return QString::number(u, 'f', 2);
}

// The stored flags of the rows of a number: the Check of its carried items, "/", the Notif of
// its payments then of its receipts, each in stored order.
QString flagsOf(const QString& number)
{
    const QString carried =
        d->books
            .scalar(u"SELECT group_concat(c) FROM (SELECT \"Check\" AS c FROM \"Etat_Rap_31_12\" WHERE \"N°_Cheq\"=?1 "
                    "OR (\"N°_Quit\"=?1 AND \"N°_Quit\"<>'') ORDER BY rowid)"_s,
                    {number})
            .toString();
    const QString operations =
        d->books
            .scalar(u"SELECT group_concat(n) FROM (SELECT \"Notif\" AS n, 0 AS t, rowid AS r FROM \"Dépense\" WHERE "
                    "\"N°_Cheq\"=?1 UNION ALL SELECT \"Notif\", 1, rowid FROM \"Recette\" WHERE \"N°_Quit\"=?1 "
                    "ORDER BY t, r)"_s,
                    {number})
            .toString();
    return carried + u'/' + operations;
}

} // namespace

void TstForm20::ticksAndTheClosingAgree_data()
{
    QTest::addColumn<QString>("line");      // the cheque or receipt number clicked
    QTest::addColumn<QString>("tickedU");   // U once its line is ticked
    QTest::addColumn<QString>("ticked");    // the flags of its rows ticked (flagsOf)
    QTest::addColumn<QString>("unticked");  // ... and unticked again
    // U before: carried 300 + 63,784; paid 1,250.40 + 99.60 + 100 + 100; received 400 + 400.
    QTest::newRow("one payment") << u"C-8"_s << u"64734.40"_s << u"/1"_s << u"/0"_s;
    QTest::newRow("several payments under one cheque, two cleared before")
        << u"5231666"_s << u"64734.00"_s << u"/1,1,1"_s << u"/1,1,0"_s;
    QTest::newRow("a carried item alone") << u"C-1"_s << u"64534.00"_s << u"1/"_s << u"0/"_s;
    QTest::newRow("a carried item merged with a payment of the year")
        << u"5231704"_s << u"950.00"_s << u"1/1"_s << u"0/0"_s;
    QTest::newRow("a receipt, another of its number and amount beside it")
        << u"Q-3"_s << u"65234.00"_s << u"/1,0"_s << u"/0,0"_s;
}

// Every kind of line ticked, unticked and ticked again in the grid, then shown again by the
// situation window and carried by the year closing: U in the window, U as the file holds it and
// the items the closing carries agree after every step. A tick marks what its line shows and
// an untick gives back what that tick marked: payments cleared before stay cleared, a carried
// item merged with the year's payments is cleared with them, one receipt of two alike is.
void TstForm20::ticksAndTheClosingAgree()
{
    QFETCH(QString, line);
    QFETCH(QString, tickedU);
    QFETCH(QString, ticked);
    QFETCH(QString, unticked);
    const text::TodayOverride today(QDate(2026, 1, 5));
    d->books.carried(2, u"5231704"_s, QString(), 63784, 0, u"الجزائرية للمياه"_s, QDate(2024, 12, 22));
    d->books.expense({102824.75, QDate(2025, 1, 10), books::treasury(), u"ف1-ب1"_s, u"5231666"_s, QString(), true});
    d->books.expense({47525, QDate(2025, 1, 11), books::treasury(), u"ف1-ب1"_s, u"5231666"_s, QString(), true});
    d->books.expense({100, QDate(2025, 3, 20), books::treasury(), u"ف1-ب1"_s, u"5231666"_s});
    d->books.expense({100, QDate(2025, 3, 21), books::treasury(), u"ف1-ب1"_s, u"5231704"_s});
    d->books.revenue({400, QDate(2025, 3, 7), books::treasury(), u"الباب 02"_s, u"Q-3"_s});
    books18(500000);
    const QString before = u"64834.00"_s;
    const auto agree = [&](const QString& u) {
        QCOMPARE(Form20->Edit14->text(), u);
        QCOMPARE(storedU(), u);
    };
    agree(before);
    QCOMPARE(flagsOf(line), unticked);
    Form20->BitBtn2->click();

    clickTick(line);
    agree(tickedU);
    QCOMPARE(flagsOf(line), ticked);
    clickTick(line);
    agree(before);
    QCOMPARE(flagsOf(line), unticked);
    clickTick(line);
    agree(tickedU);
    QCOMPARE(flagsOf(line), ticked);

    // Shown again: the ticked line is gone, U as the file holds it.
    Form18->runActivation();
    QCOMPARE(Form18->Edit9->text(), tickedU);
    Form18->RadioButton2->click();
    Form20->runActivation();
    agree(tickedU);

    // The closing carries exactly what the window lists; the new year shows it again.
    const int lines = d->dm().Depense_T->RecordCount();
    QVERIFY(accounting::CloseFinancialYear(d->dm(), true));
    QCOMPARE(d->books.scalar(u"SELECT COUNT(*) FROM \"Etat_Rap_31_12\""_s).toInt(), lines);
    QCOMPARE(storedU(), tickedU);
    Form18->setDates(QDate(2026, 1, 5));
    Form18->runActivation();
    Form18->RadioButton2->click();
    Form20->runActivation();
    agree(tickedU);
    QCOMPARE(d->dm().Depense_T->RecordCount(), lines);
}

namespace {

// B as the file holds it at the situation date: the opening treasury plus the treasury receipts
// less the treasury payments.
QString storedB()
{
    const double b =
        d->books.scalar(u"SELECT \"CCT_31_12\" FROM \"Solde_31_12\""_s).toDouble() / 10000.0 +
        d->books.scalar(u"SELECT TOTAL(\"Montant\") FROM \"Recette\" WHERE \"Type_Op\"=? AND date(\"Date_Quit\")<=?"_s,
                        {books::treasury(), kSituation.toString(Qt::ISODate)})
            .toDouble() -
        d->books.scalar(u"SELECT TOTAL(\"Montant\") FROM \"Dépense\" WHERE \"Type_Op\"=? AND date(\"Date_Cheq\")<=?"_s,
                        {books::treasury(), kSituation.toString(Qt::ISODate)})
            .toDouble();
    return QString::number(b, 'f', 2);
}

// The window's B, U and T, as its hidden boxes hold them.
QString shownFigures()
{
    return Form20->Edit2->text() + u' ' + Form20->Edit14->text() + u' ' +
           text::formatCurrency(u"#0.00"_s, text::strToCurr(Form20->Edit1->text()));
}

// B, U and T as the file holds them.
QString storedFigures()
{
    return storedB() + u' ' + storedU() + u' ' +
           QString::number(storedB().toDouble() + storedU().toDouble(), 'f', 2);
}

// The bursar turns to a window with a click on its background.
void turnTo(QWidget* window)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(4, 4));
}

// A row of the correction window's side, picked with a click.
void pickOperation(TForm21::Side& s, const QString& number)
{
    db::TableObject& t = s.side == accounting::OperationSide::Revenue ? *d->dm().Recette : *d->dm().Depense;
    const int column = t.FieldByName(accounting::numberColumn(s.side))->Index();
    int row = -1;
    for (int r = 0; r < t.viewCount(); ++r)
        if (db::toText(t.valueAt(r, column)) == number)
            row = r;
    QVERIFY2(row >= 0, qPrintable(number));
    QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.grid->visualRect(s.grid->model()->index(row, 1)).center());
}

} // namespace

void TstForm20::countedAfreshAfterARecordBeside_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("figures"); // B, U, T once back in the window
    QTest::addColumn<QString>("ticked");  // B, U, T once C-8 (99.60) is ticked
    QTest::addColumn<QString>("listed");  // the cheque or receipt numbers printed ("none": a line without)
    // Before: B 8,975.00, U 1,250.00, T 10,225.00; printed C-1, C-7, C-8, Q-3.
    QTest::newRow("an expense in the situation window")
        << u"expense"_s << u"6475.00 3750.00 10225.00"_s << u"6475.00 3650.40 10125.40"_s << u"9401 C-1 C-7 Q-3"_s;
    QTest::newRow("a revenue in the situation window")
        << u"revenue"_s << u"9375.00 850.00 10225.00"_s << u"9375.00 750.40 10125.40"_s << u"C-1 C-7 Q-3 Q-9"_s;
    QTest::newRow("an amount corrected in the corrections window")
        << u"correction"_s << u"8924.60 1300.40 10225.00"_s << u"8924.60 1150.40 10075.00"_s << u"C-1 C-7 Q-3"_s;
    QTest::newRow("a receipt deleted in the corrections window")
        << u"deletion"_s << u"8575.00 1650.00 10225.00"_s << u"8575.00 1550.40 10125.40"_s << u"C-1 C-7"_s;
    QTest::newRow("a transfer from the treasury into the cash box")
        << u"transfer"_s << u"7975.00 2250.00 10225.00"_s << u"7975.00 2150.40 10125.40"_s << u"C-1 C-7 Q-3 none"_s;
}

// The reconciliation window open beside the situation window; something recorded in a window
// beside it (the situation, the corrections, the transfers); back in the reconciliation window,
// C-8 ticked and the statement printed: the book balance, U and T are those the file holds at
// every step, and the statement lists what is not cleared, the new item included.
void TstForm20::countedAfreshAfterARecordBeside()
{
    QFETCH(QString, step);
    QFETCH(QString, figures);
    QFETCH(QString, ticked);
    QFETCH(QString, listed);
    Form18->showModal(); // returns at once in tests, the window shown
    books18();
    Form20->BitBtn2->click(); // the tick column shown
    QCOMPARE(shownFigures(), u"8975.00 1250.00 10225.00"_s);
    QCOMPARE(storedFigures(), u"8975.00 1250.00 10225.00"_s);

    turnTo(Form18);
    QCOMPARE(ui::Activation::active(), Form18);
    if (step == u"expense"_s) {
        desk::type(Form18->Edit7, u"2500"_s);
        desk::type(Form18->Edit8, u"9401"_s);
        desk::pick(Form18->ComboBox2, books::treasury());
        desk::pick(Form18->ComboBox3, u"ف1-ب1"_s);
        desk::pick(Form18->ComboBox5, u"أمين الخزينة"_s);
        QTest::mouseClick(Form18->BitBtn1, Qt::LeftButton);
    } else if (step == u"revenue"_s) {
        desk::type(Form18->Edit1, u"400"_s);
        desk::type(Form18->Edit6, u"Q-9"_s);
        desk::pick(Form18->ComboBox1, books::treasury());
        desk::pick(Form18->ComboBox4, u"الباب 02"_s);
        QTest::mouseClick(Form18->BitBtn3, Qt::LeftButton);
    } else if (step == u"correction"_s || step == u"deletion"_s) {
        Form18->RadioButton4->click(); // returns at once in tests
        QVERIFY(Form21->isVisible());
        TForm21::Side& side = step == u"correction"_s ? Form21->expenses : Form21->revenues;
        if (step == u"deletion"_s)
            Form21->RadioButton4->click(); // the revenues
        pickOperation(side, step == u"correction"_s ? u"C-8"_s : u"Q-3"_s);
        if (step == u"correction"_s) {
            QTest::mouseClick(side.modify, Qt::LeftButton);
            side.amount->clear();
            desk::type(side.amount, u"150"_s);
            QTest::mouseClick(side.save, Qt::LeftButton);
        } else {
            d->boxes.yes();
            QTest::mouseClick(side.remove, Qt::LeftButton);
        }
        QTest::mouseClick(Form21->BitBtn4, Qt::LeftButton);
        QVERIFY(!Form21->isVisible());
    } else {
        QTest::mouseClick(Form18->BitBtn2, Qt::LeftButton);
        QVERIFY(Form19->isVisible());
        Form19->RadioButton2->click();
        Form19->Edit1->clear();
        desk::type(Form19->Edit1, u"1000"_s);
        QTest::mouseClick(Form19->BitBtn4, Qt::LeftButton);
        QVERIFY(!Form19->isVisible());
    }
    QCOMPARE(d->boxes.texts(), step == u"deletion"_s ? QStringList{u"أتريد حذف الإيراد ؟"_s} : QStringList());
    QCOMPARE(storedFigures(), figures);

    turnTo(Form20);
    QCOMPARE(ui::Activation::active(), Form20);
    QCOMPARE(shownFigures(), figures);
    clickTick(u"C-8"_s);
    QCOMPARE(d->books.scalar(u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-8'"_s).toInt(), 1);
    QCOMPARE(shownFigures(), ticked);
    QCOMPARE(storedFigures(), ticked);

    QTest::mouseClick(Form20->BitBtn5, Qt::LeftButton);
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const desk::SheetTexts s = desk::sheetsOf(report::Capture::documents().front()).front();
    const QStringList t = ticked.split(u' ');
    const auto grouped = [](const QString& x) { return text::formatCurrency(u"#,##0.00"_s, text::strToCurr(x)); };
    QCOMPARE(desk::textOf(s, u"memo19"_s), grouped(t[2]));
    QCOMPARE(desk::textOf(s, u"memo20"_s), grouped(t[0]));
    QCOMPARE(desk::textOf(s, u"memo37"_s), grouped(t[1]));
    QCOMPARE(desk::textOf(s, u"TotalDifference"_s), grouped(t[1]));
    QStringList numbers;
    const QStringList cheques = desk::textsOf(s, u"LineN_Cheq"_s), receipts = desk::textsOf(s, u"LineN_Quit"_s);
    for (qsizetype i = 0; i < cheques.size(); ++i)
        numbers << (cheques[i].isEmpty() && receipts.value(i).isEmpty() ? u"none"_s : cheques[i] + receipts.value(i));
    numbers.sort();
    QCOMPARE(numbers.join(u' '), listed);
}

// Back in the reconciliation window by a click on a line's tick after an expense was recorded
// beside it: the lines are counted afresh as the click brings the window forward, and that
// click, which landed on lines the bursar had not seen, ticks nothing; the next one ticks.
void TstForm20::aClickThatBringsTheWindowForwardTicksNothingNew()
{
    Form18->showModal();
    books18();
    Form20->BitBtn2->click();
    turnTo(Form18);
    desk::type(Form18->Edit7, u"2500"_s);
    desk::type(Form18->Edit8, u"9401"_s);
    desk::pick(Form18->ComboBox2, books::treasury());
    desk::pick(Form18->ComboBox3, u"ف1-ب1"_s);
    QTest::mouseClick(Form18->BitBtn1, Qt::LeftButton);
    const auto operations = [] {
        return d->books.dump(u"Recette"_s) + d->books.dump(u"Dépense"_s) + d->books.dump(u"Etat_Rap_31_12"_s);
    };
    const QStringList before = operations();

    clickTick(u"C-8"_s);
    QCOMPARE(ui::Activation::active(), Form20);
    QCOMPARE(shownFigures(), u"6475.00 3750.00 10225.00"_s);
    QCOMPARE(d->dm().Depense_T->RecordCount(), 5);
    QCOMPARE(d->books.scalar(u"SELECT COUNT(*) FROM \"Depense_T\" WHERE \"Check\"=1"_s).toInt(), 0);
    QCOMPARE(operations(), before);

    clickTick(u"C-8"_s);
    QCOMPARE(d->books.scalar(u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\"='C-8'"_s).toInt(), 1);
    QCOMPARE(shownFigures(), u"6475.00 3650.40 10125.40"_s);
}
