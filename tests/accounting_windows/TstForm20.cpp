// The reconciliation window beside the situation window: its balances, ticks in the grid's tick
// column and the printed statement.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/Unit18.h"
#include "accounting/Unit20.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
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
void books18()
{
    d->books.opening(10000, 0);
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
