// The documents of the situation window, captured (page model and PDF) for books whose figures
// are worked out by hand below.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/Unit18.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Currency.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<desk::Desk> d;
const QDate kSituation(2025, 3, 31);

void addArticle(const QString& branch, const QString& chapter, const QString& code, double credit,
                double plus = 0)
{
    const auto c = [](double x) { return db::currencyValue(text::Currency::fromDouble(x)); };
    d->books.exec(
        u"INSERT INTO \"Article\" (\"Branche\",\"N°_chap\",\"Code\",\"N°_art\",\"Montant\",\"Montant+\") "
        "VALUES (?,?,?,'1',?,?)"_s,
        {branch, chapter, code, c(credit), c(plus)});
}

// Opening: treasury 2,000, cash 500, surplus 9,999 (never printed), off budget 511: 100,
// 512: 50 (H = 150).
// Receipts up to the situation date: 01-01 treasury 10,000; 02 cash 1,500.50; 07-2 internal 300;
// 512 cash 40; transfer cash->treasury 700 (receipt on the treasury, payment on the cash).
// Payments: ف1-ب1 treasury 3,000 (cheque C-1); ف1-ب15 cash 250.25; ف3-ب1 treasury 1,200 (C-2);
// 511 cash 60. After the date: a receipt of 5,000 (never counted).
//   E2 = 10,000 + 1,500.50 + 300 = 11,800.50   E3 = 3,000 + 250.25 + 1,200 = 4,450.25
//   E4 = 40                                      E5 = 60
//   E14 = 2,000 + 10,000 + 700 - 3,000 - 1,200 = 8,500.00
//   E13 = 500 + 1,500.50 + 40 - 700 - 250.25 - 60 = 1,030.25
void books18()
{
    d->books.opening(2000, 500, 9999, 100, 50, 0);
    d->books.revenue({10000, QDate(2025, 1, 15), books::treasury(), u"الباب 01-01"_s, u"Q-1"_s});
    d->books.revenue({1500.5, QDate(2025, 2, 10), books::cash(), u"الباب 02"_s, u"Q-2"_s});
    d->books.revenue({300, QDate(2025, 2, 11), books::internal(), u"الباب 07-2"_s});
    d->books.revenue({40, QDate(2025, 3, 1), books::cash(), u"الباب 512"_s});
    d->books.revenue({700, QDate(2025, 3, 5), books::treasury(), books::transfer(), {}, u"إيداع"_s});
    d->books.expense({700, QDate(2025, 3, 5), books::cash(), books::transfer()});
    d->books.expense({3000, QDate(2025, 2, 20), books::treasury(), u"ف1-ب1"_s, u"C-1"_s});
    d->books.expense({250.25, QDate(2025, 3, 31), books::cash(), u"ف1-ب15"_s, {}, {}, false, 4});
    d->books.expense({1200, QDate(2025, 3, 31), books::treasury(), u"ف3-ب1"_s, u"C-2"_s, {}, false, 9});
    d->books.expense({60, QDate(2025, 3, 31), books::cash(), u"الباب 511"_s});
    d->books.revenue({5000, QDate(2025, 4, 2), books::treasury(), u"الباب 01-01"_s});
    addArticle(u"1"_s, u"1"_s, u"ف1-ب1"_s, 5000, 500);
    addArticle(u"1"_s, u"15"_s, u"ف1-ب15"_s, 800);
    addArticle(u"3"_s, u"4"_s, u"ف3-ب1"_s, 2000);
    d->books.reopen();
    Form18->setDates(kSituation);
    Form18->runActivation();
}

} // namespace

void TstSituationDocuments::init()
{
    d = std::make_unique<desk::Desk>();
}

void TstSituationDocuments::cleanup()
{
    desk::checkCapturedDocuments();
    d.reset();
}

void TstSituationDocuments::financialSituation()
{
    books18();
    QCOMPARE(Form18->Edit14->text(), u"8500.00"_s);
    QCOMPARE(Form18->Edit13->text(), u"1030.25"_s);
    // The situation option is not ticked: the print computes the sums first.
    QVERIFY(!Form18->RadioButton1->isChecked());
    Form18->BitBtn5->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const report::CapturedDocument& doc = report::Capture::documents().front();
    const auto sheets = desk::sheetsOf(doc);
    QCOMPARE(int(sheets.size()), 9);
    QVERIFY(doc.dump.contains(u"sheet 3 design=3 page=3 size=297x210 Landscape"_s) ||
            doc.dump.contains(u"Landscape"_s));

    // Page 1: E2 | E4 | E2+E4; E3 | E5 | E3+E5; E2-E3 | E4-E5+H | E2+E4-E3-E5+H; cash box.
    const desk::SheetTexts& p1 = sheets[0];
    const QMap<QString, QString> page1 = {{u"Memo192"_s, u"2024-12-31"_s},
                                          {u"Memo193"_s, u"2025-03-31"_s},
                                          {u"Memo31"_s, u"2025-03-31"_s},
                                          {u"Memo25"_s, u"0.00"_s},
                                          {u"Memo26"_s, u"150.00"_s},
                                          {u"Memo27"_s, u"150.00"_s},
                                          {u"Memo18"_s, u"11,800.50"_s},
                                          {u"Memo22"_s, u"40.00"_s},
                                          {u"Memo28"_s, u"11,840.50"_s},
                                          {u"Memo20"_s, u"4,450.25"_s},
                                          {u"Memo23"_s, u"60.00"_s},
                                          {u"Memo29"_s, u"4,510.25"_s},
                                          {u"Memo21"_s, u"7,350.25"_s},
                                          {u"Memo24"_s, u"130.00"_s},
                                          {u"Memo32"_s, u"7,480.25"_s},
                                          {u"Memo34"_s, u"8,500.00"_s},
                                          {u"Memo35"_s, u"1,030.25"_s},
                                          {u"Memo37"_s, u"9,530.25"_s},
                                          {u"Memo8"_s, u" حرر بـ تلمسان في: 31-03-2025"_s}};
    for (auto it = page1.constBegin(); it != page1.constEnd(); ++it)
        QCOMPARE(desk::textOf(p1, it.key()), it.value());
    // Total of the cash box = the sum of the balances (the transfer moved both, not the total
    // with the year's movements).
    QVERIFY(desk::allTexts(p1).contains(u"الوضعية المالية للصندوق"_s));

    // Page 2: the sixteen revenue cells and twenty-three expenditure cells with their totals.
    const desk::SheetTexts& p2 = sheets[1];
    QCOMPARE(desk::textOf(p2, u"Memo100"_s), u"10,000.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo101"_s), u"1,500.50"_s);
    QCOMPARE(desk::textOf(p2, u"Memo107"_s), u"300.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo116"_s), u"40.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo114"_s), u"11,800.50"_s);
    QCOMPARE(desk::textOf(p2, u"Memo141"_s), u"40.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo97"_s), u"11,840.50"_s);
    QCOMPARE(desk::textOf(p2, u"Memo118"_s), u"3,000.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo200"_s), u"250.25"_s);
    QCOMPARE(desk::textOf(p2, u"Memo134"_s), u"1,200.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo138"_s), u"60.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo137"_s), u"4,450.25"_s);
    QCOMPARE(desk::textOf(p2, u"Memo142"_s), u"60.00"_s);
    QCOMPARE(desk::textOf(p2, u"Memo52"_s), u"4,510.25"_s);
    for (const QString& empty :
         {u"Memo102"_s, u"Memo106"_s, u"Memo112"_s, u"Memo119"_s, u"Memo136"_s, u"Memo140"_s})
        QCOMPARE(desk::textOf(p2, empty), QString());
    QCOMPARE(desk::textOf(p2, u"Memo45"_s), u"2025-03-31"_s);
    QCOMPARE(desk::textOf(p2, u"Memo49"_s), u" حرر بـ تلمسان في: 31-03-2025"_s);

    // Page 3: E4 + E2 + H and (E4 + E2 + H) - (E5 + E3).
    const desk::SheetTexts& p3 = sheets[2];
    QCOMPARE(desk::textOf(p3, u"Memo178"_s), u"7,350.25"_s);
    QCOMPARE(desk::textOf(p3, u"Memo189"_s), u"-20.00"_s);
    QCOMPARE(desk::textOf(p3, u"Memo188"_s), u"11,990.50"_s);
    QCOMPARE(desk::textOf(p3, u"Memo168"_s), u"4,510.25"_s);
    QCOMPARE(desk::textOf(p3, u"Memo180"_s), u"7,480.25"_s);
    QCOMPARE(desk::textOf(p3, u"Memo163"_s), u"150.00"_s);
    QCOMPARE(desk::textOf(p3, u"Memo196"_s), u"2024-12-31"_s);

    // "الصفحة 1": column 12 = E2 - E3; "الصفحة 2": its total line = column 9.
    const desk::SheetTexts& s1 = sheets[3];
    QCOMPARE(desk::textOf(s1, u"P1Col02"_s), u"10,000.00"_s);
    QCOMPARE(desk::textOf(s1, u"P1Col04"_s), u"1,500.50"_s);
    QCOMPARE(desk::textOf(s1, u"P1Col05"_s), u"300.00"_s);
    QCOMPARE(desk::textOf(s1, u"P1Col09"_s), u"3,250.25"_s);
    QCOMPARE(desk::textOf(s1, u"P1Col11"_s), u"1,200.00"_s);
    QCOMPARE(desk::textOf(s1, u"P1Col12"_s), u"7,350.25"_s);
    QCOMPARE(desk::textOf(s1, u"P1Col16"_s), u"130.00"_s);
    QCOMPARE(desk::textOf(s1, u"P1Col17"_s), u"7,480.25"_s);
    QCOMPARE(desk::textOf(s1, u"StmtName"_s), u"متوسطة الأمير عبد القادر"_s);
    const desk::SheetTexts& s2 = sheets[4];
    QCOMPARE(desk::textOf(s2, u"P2TotalExpense"_s), desk::textOf(s1, u"P1Col09"_s));
    QCOMPARE(desk::textOf(s2, u"P2Ch01Available"_s), u"5,500.00"_s);
    QCOMPARE(desk::textOf(s2, u"P2Ch01Balance"_s), u"2,500.00"_s);
    QCOMPARE(desk::textOf(s2, u"P2Ch15Balance"_s), u"549.75"_s);
    QCOMPARE(desk::textOf(s2, u"P2TotalAvailable"_s), u"6,300.00"_s);
    QCOMPARE(desk::textOf(sheets[6], u"P4GrantsBalance"_s), u"800.00"_s);
    // "الصفحة 5": the balances; "الصفحة 6": the year's movements only.
    QCOMPARE(desk::textOf(sheets[7], u"P5Cash"_s), u"1,030.25"_s);
    QCOMPARE(desk::textOf(sheets[7], u"P5Treasury"_s), u"8,500.00"_s);
    QCOMPARE(desk::textOf(sheets[7], u"P5Total"_s), u"9,530.25"_s);
    QCOMPARE(desk::textOf(sheets[8], u"P6Bal511"_s), u"-60.00"_s);
    QCOMPARE(desk::textOf(sheets[8], u"P6Bal512"_s), u"40.00"_s);
    QCOMPARE(desk::textOf(sheets[8], u"P6BalTotal"_s), u"-20.00"_s);
    for (size_t i = 3; i < 9; ++i)
        QVERIFY(desk::allTexts(sheets[i]).contains(u"الصفحة %1"_s.arg(i - 2)));

    // The article table is linked to its chapter again; the selector is unticked by the
    // activation that follows the preview.
    QCOMPARE(d->dm().article->MasterSource(), d->dm().DataSource37);
    QCOMPARE(d->dm().article->IndexFieldNames(), u"Branche;N°_chap"_s);
    const QString pdf = desk::pdfText(doc.pdfPath);
    QVERIFY2(pdf.contains(u"11,800.50"_s) && pdf.contains(u"7,480.25"_s), qPrintable(pdf.left(400)));
    desk::keepPdf(u"situation"_s);
}

void TstSituationDocuments::articleFilterLeftByAnotherWindow()
{
    books18();
    db::TableObject& article = *d->dm().article;
    article.setFilter(u"[Code] = 'ف3-ب1'"_s);
    article.setFiltered(true);
    Form18->RadioButton1->click();
    Form18->BitBtn5->click();
    const auto sheets = desk::sheetsOf(report::Capture::documents().front());
    // Every article counts, whatever filter another window left.
    QCOMPARE(desk::textOf(sheets[4], u"P2TotalAvailable"_s), u"6,300.00"_s);
    QCOMPARE(article.Filter(), QString());
    QCOMPARE(article.MasterFields(), u"Branche;N°_chap"_s);
}

void TstSituationDocuments::dailyCashReport()
{
    books18();
    Form18->RadioButton5->click();
    QVERIFY(!Form18->RadioButton5->isChecked());
    QCOMPARE(d->dm().Depense->IndexFieldNames(), u"N°_Mond"_s);
    const auto sheets = desk::sheetsOf(report::Capture::documents().front());
    QCOMPARE(int(sheets.size()), 1);
    const desk::SheetTexts& s = sheets[0];
    // Before the day: receipts 11,840.50, payments 3,000 (transfers left out); H = 150.
    // P = 11,840.50 - 3,000 + 150 = 8,990.50. The day: no receipt; payments 250.25 + 1,200 + 60.
    QCOMPARE(desk::textOf(s, u"Title"_s), u"الصنــــــدوق :31-03-2025"_s);
    QCOMPARE(desk::textOf(s, u"CashPrevious"_s), u"8,990.50"_s);
    QCOMPARE(desk::textOf(s, u"CashDayRevenue"_s), u"0.00"_s);
    QCOMPARE(desk::textOf(s, u"CashDayExpense"_s), u"1,510.25"_s);
    QCOMPARE(desk::textOf(s, u"CashDayBalance"_s), u"7,480.25"_s);
    QCOMPARE(desk::textOf(s, u"ControlBalance"_s), u"7,480.25"_s);
    QCOMPARE(desk::textOf(s, u"MoveExpenseTreasury"_s), u"1,200.00"_s);
    QCOMPARE(desk::textOf(s, u"MoveExpenseCash"_s), u"310.25"_s);
    QCOMPARE(desk::textOf(s, u"SafeTotal"_s), u"1,030.25"_s);
    QCOMPARE(desk::textOf(s, u"SafeGrandTotal"_s), u"9,530.25"_s);
    // The day's paid orders in order number: 0 (the 511 payment), 4, 9.
    QCOMPARE(desk::textsOf(s, u"OrderNumber"_s), (QStringList{u"0"_s, u"4"_s, u"9"_s}));
    QCOMPARE(desk::textsOf(s, u"OrderAmount"_s), (QStringList{u"60.00"_s, u"250.25"_s, u"1,200.00"_s}));
    // No transfer on the situation date: no remark line.
    QCOMPARE(desk::textOf(s, u"Remark"_s), u"<none>"_s);
    desk::keepPdf(u"dailycash"_s);
}

void TstSituationDocuments::dailyCashReportWithoutTransfer()
{
    books18();
    // Move the situation date to the day of the transfer.
    Form18->setDates(QDate(2025, 3, 5));
    Form18->runActivation();
    Form18->RadioButton5->click();
    const auto sheets = desk::sheetsOf(report::Capture::documents().front());
    const desk::SheetTexts& s = sheets[0];
    // The transfer is only in the remark line; the day moves nothing else.
    QCOMPARE(desk::textOf(s, u"Remark"_s), u"إيداع بمبلغ :  700.00 دج"_s);
    QCOMPARE(desk::textOf(s, u"CashDayRevenue"_s), u"0.00"_s);
    QCOMPARE(desk::textOf(s, u"CashDayExpense"_s), u"0.00"_s);
    QCOMPARE(desk::textOf(s, u"CashPrevious"_s), desk::textOf(s, u"CashDayBalance"_s));
    QCOMPARE(desk::textsOf(s, u"OrderNumber"_s), QStringList());
}

void TstSituationDocuments::dailyCashListsEveryPaidOrder_data()
{
    QTest::addColumn<int>("orders");
    QTest::addColumn<int>("sheets");
    // The day's column holds 23 orders; the next ones follow under the day's totals, then on
    // another sheet.
    QTest::newRow("a full column") << 23 << 1;
    QTest::newRow("one order more") << 24 << 1;
    QTest::newRow("onto a second sheet") << 60 << 2;
}

// Every order paid on the day is printed once, in order number, however many there are: the
// day's column keeps the first ones, the rest continue under their heading; no order is drawn
// over the day's totals or past the paper, and the totals add the orders printed.
void TstSituationDocuments::dailyCashListsEveryPaidOrder()
{
    QFETCH(int, orders);
    QFETCH(int, sheets);
    books18();
    // The day already pays orders 0, 4 and 9.
    QStringList numbers{u"0"_s, u"4"_s, u"9"_s};
    QList<books::Operation> paid;
    for (int k = 0; k < orders - 3; ++k) {
        paid.append({10.0 + k, kSituation, books::cash(), u"ف1-ب15"_s, {}, {}, false, 100 + k});
        numbers << QString::number(100 + k);
    }
    d->books.expenses(paid);
    Form18->runActivation();
    Form18->RadioButton5->click();
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const report::CapturedDocument& doc = report::Capture::documents().front();
    const auto texts = desk::sheetsOf(doc);
    QCOMPARE(int(texts.size()), sheets);
    const auto amount = [](const QString& printed) {
        return text::Currency::fromDouble(QString(printed).remove(u',').toDouble());
    };
    QStringList printed;
    text::Currency sum;
    for (const desk::SheetTexts& s : texts) {
        printed << desk::textsOf(s, u"OrderNumber"_s);
        for (const QString& a : desk::textsOf(s, u"OrderAmount"_s))
            sum += amount(a);
    }
    QCOMPARE(printed, numbers);
    QCOMPARE(amount(desk::textOf(texts[0], u"FootDayExpense"_s)).raw(), sum.raw());
    QCOMPARE(amount(desk::textOf(texts[0], u"CashDayExpense"_s)).raw(), sum.raw());
    // The heading goes with the orders continued, not with a full column.
    const int continued = orders > 23 ? 1 : 0;
    int headings = 0;
    for (const desk::SheetTexts& s : texts)
        headings += int(desk::textsOf(s, u"PaidOrdersContinuedTitle"_s).size());
    QCOMPARE(headings, continued * sheets);
    // No order is drawn over another text of the sheet (the day's totals under the column).
    for (const report::Sheet& s : doc.document.sheets)
        for (const report::Item& row : s.items) {
            if (row.band != u"MasterData1"_s)
                continue;
            for (const report::Item& other : s.items) {
                if (other.band == u"MasterData1"_s || other.kind == report::Item::Line)
                    continue;
                const QRectF both = row.rect.intersected(other.rect);
                QVERIFY2(both.width() < 0.5 || both.height() < 0.5,
                         qPrintable(u"%1 \"%2\" over %3 \"%4\""_s.arg(row.name, row.text, other.name, other.text)));
            }
        }
    desk::keepPdf(u"dailycash-%1"_s.arg(orders));
}
