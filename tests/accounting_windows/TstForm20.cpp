// The reconciliation window beside the situation window: its balances, ticks in the grid's tick
// column and the printed statement.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/Unit18.h"
#include "accounting/Unit20.h"
#include "accounting/YearClosing.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/DBGrid.h"

#include <QLineEdit>
#include <QPushButton>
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
