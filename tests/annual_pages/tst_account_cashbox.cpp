// The management account's cash-box minutes and reconciliation statement, previewed from the
// annual accounts window: every amount read by object name against figures worked out by hand.
#include "Documents.h"

#include "accounting/Situation.h"
#include "annual/Unit12.h"

#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace accounts;

namespace {

const QString kProvince = u"عين تموشنت"_s;

// Opening balances, a year of treasury, cash and off-budget operations, two Facture rows, and
// revenue and payment orders behind the cross-page cells. Compt_F then shows:
//   budget revenue  1000 (treasury) + 250 (cash)                  = 1250
//   budget expense   700 (treasury) +  90 (cash)                  =  790
//   off-budget receipts 511: 400, 512: 0, 513: 60                 =  460
//   off-budget payments 511: 20, 512: 150, 513: 0                 =  170
//   treasury receipts 1000 + 400 + 300 (transfer) = 1700, payments 700 + 150 = 850
//   CCT 5000 + 1700 - 850 = 5850; ESP 300 + 250 + 60 - 90 - 20 = 500
void year()
{
    o->books.opening(5000, 300, 1200, 100, 200, 50);
    const auto op = [](double amount, int day, const QString& type, const QString& chapter) {
        return books::Operation(amount, QDate(2024, 3, day), type, chapter, u"5"_s, u"مورد"_s);
    };
    o->books.revenue(op(1000, 1, books::treasury(), u"الباب 02"_s));
    o->books.revenue(op(250, 2, books::cash(), u"الباب 03"_s));
    o->books.revenue(op(400, 3, books::treasury(), u"الباب 511"_s));
    o->books.revenue(op(60, 4, books::cash(), u"الباب 513"_s));
    o->books.revenue(op(300, 5, books::treasury(), u"تحويل"_s));
    o->books.expense(op(700, 6, books::treasury(), u"ف1-ب3"_s));
    o->books.expense(op(90, 7, books::cash(), u"ف1-ب2"_s));
    o->books.expense(op(150, 8, books::treasury(), u"الباب 512"_s));
    o->books.expense(op(20, 9, books::cash(), u"الباب 511"_s));
    o->books.exec(u"UPDATE \"article_recette\" SET \"Recett_Real\"=?"_s, {money(0)});
    revenue(1, 1000, 1000, 1250);
    o->credit(u"ف1-ب3"_s, 1, 1000, 1000);
    o->order(u"ف1-ب3"_s, u"1"_s, 700);
    o->books.exec(u"DELETE FROM \"Facture\""_s);
    for (const QString& n : {u"1"_s, u"2"_s, u"3"_s})
        o->books.exec(u"INSERT INTO \"Facture\" (\"N°_Fac\",\"N°\") VALUES (?,?)"_s, {n, n.toInt()});
    o->books.exec(u"UPDATE \"Etablissement\" SET \"Wilaya\"=?"_s, {kProvince});
    o->books.reopen();
}

struct Item
{
    QDate date;
    QString name;
    double payment;
    double receipt;
    QString receiptNumber;
    QString cheque;
    QDateTime updated; // the zero date when none was typed
};

void items(const QList<Item>& rows)
{
    o->books.exec(u"DELETE FROM \"Depense_T\""_s);
    for (const Item& i : rows)
        o->books.exec(u"INSERT INTO \"Depense_T\" (\"Date\",\"Nom\",\"Montant_D\",\"Montant_R\",\"Check\",\"N°_Quit\","
                      u"\"N°_Cheq\",\"N°\",\"Date_N\") VALUES (?,?,?,?,0,?,?,0,?)"_s,
                      {QDateTime(i.date, QTime(0, 0)), i.name, i.payment, i.receipt, i.receiptNumber, i.cheque,
                       i.updated});
    o->books.reopen();
}

// The sheets printed by a page of the template.
QList<const report::Sheet*> sheetsOf(const report::CapturedDocument& doc, const QString& page)
{
    QList<const report::Sheet*> out;
    for (const report::Sheet& s : doc.document.sheets)
        if (s.design == page)
            out << &s;
    return out;
}

QList<const report::Item*> itemsOf(const report::CapturedDocument& doc, const QString& name)
{
    QList<const report::Item*> out;
    for (const report::Sheet& s : doc.document.sheets)
        for (const report::Item& it : s.items)
            if (it.name == name)
                out << &it;
    return out;
}

} // namespace

class TstAccountCashbox : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    void cashboxMinutes();
    void reconciliation();
    void reconciliationWithoutItems();
    void reconciliationOfAnEarlierClosing();
    void longReconciliationRunsOn();
    void invoiceWrittenSinceStart();
    void wholeYearAfterTheSituationsDateFilter();
};

void TstAccountCashbox::cashboxMinutes()
{
    year();
    office::open12();
    const report::CapturedDocument& doc = compute(true);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    keepPicture(doc, u"management-cashbox.pdf"_s);

    const QList<const report::Sheet*> sheets = sheetsOf(doc, u"Page17"_s);
    QCOMPARE(sheets.size(), 1);
    QVERIFY(!sheets.front()->landscape);
    // The cross-page cells print their source's text.
    QCOMPARE(textOf(doc, u"TableCell3333"_s), u"1,250.00"_s);
    QCOMPARE(textOf(doc, u"TableCell1350"_s), u"700.00"_s);
    expectTexts(doc, {
        {u"CashboxLabel"_s, u"الملحق رقم 02"_s},
        {u"CashboxHeading2"_s, u"حسابات الصندوق و الكتابات إلى : 31-12-2024"_s},
        {u"CashboxDeclaration1"_s, u"أنا مدير(ة) المؤسسة  : زهرة بن عيسى والممضي أسفله بعد إنتقالي الى مكتب المقتصد "_s},
        {u"CashboxDeclaration2"_s, u"و قيامي بفحص حسابات الصندوق وذلك  يوم 31 ديسمبر 2024 أشهد بإحتوائها على :"_s},
        {u"CashboxCash"_s, u"500.00"_s},                    // ESP
        {u"CashboxTreasury"_s, u"5,850.00"_s},              // CCT
        {u"CashboxBalance"_s, u"6,350.00"_s},               // CCT + ESP
        {u"CashboxReceipts"_s, u"1,710.00"_s},              // 460 off-budget + 1250 budget
        {u"CashboxBudgetReceipts"_s, u"1,250.00"_s},        // TableCell3333
        {u"CashboxOffBudgetReceipts"_s, u"460.00"_s},
        {u"CashboxPayments"_s, u"960.00"_s},                // 790 budget + 170 off-budget
        {u"CashboxBudgetPayments"_s, u"700.00"_s},          // TableCell1350
        {u"CashboxOffBudgetPayments"_s, u"170.00"_s},
        {u"CashboxSurplus"_s, u"750.00"_s},                 // 1250 - 790 + 460 - 170
        {u"CashboxPreviousBalance"_s, u"5,300.00"_s},       // ESP_31_12 300 + CCT_31_12 5000
        {u"CashboxFinalBalance"_s, u"6,050.00"_s},
        {u"CashboxAgentName"_s, u"بلقاسم يوسف"_s},
        {u"CashboxOfficerName"_s, u"زهرة بن عيسى"_s},
        {u"CashboxAgentPlace"_s, u"في تلمسان بـتاريخ : 31-12-2024"_s},
    });
    // Compt_F holds three rows with the same sums: each amount prints once.
    for (const QString& name : {u"CashboxCash"_s, u"CashboxFinalBalance"_s, u"CashboxBudgetReceipts"_s})
        QCOMPARE(doc.texts(name).size(), 1);
}

void TstAccountCashbox::reconciliation()
{
    year();
    items({
        {QDate(2024, 6, 15), u"مورد الأدوات"_s, 0, 120.5, u"12"_s, QString(), QDateTime(QDate(2024, 7, 1), QTime(0, 0))},
        {QDate(2024, 9, 3), u"شركة [Page] للتجهيز"_s, 300, 0, QString(), u"7"_s, text::zeroDateTime()},
        {QDate(2024, 12, 30), u"مورد"_s, 1000.25, 0, QString(), u"8"_s, text::zeroDateTime()},
    });
    office::open12();
    const report::CapturedDocument& doc = compute(true);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    keepPicture(doc, u"management-reconciliation.pdf"_s);

    const QList<const report::Sheet*> sheets = sheetsOf(doc, u"Page18"_s);
    QCOMPARE(sheets.size(), 1);
    QVERIFY(!sheets.front()->landscape);
    // B0 = CCT_31_12 5000; treasury receipts 1700 and payments 850, so the balance at 31-12 is
    // the treasury the cash-box minutes show (5850); part 3: payments 1300.25, receipts 120.50.
    expectTexts(doc, {
        {u"ReconciliationLabel"_s, u"الملحق رقم 03"_s},
        {u"ReconciliationYear"_s, u"السنة الماليــــة : 2024"_s},
        {u"ReconciliationWilaya"_s, kProvince},
        {u"ReconciliationDirectorate"_s, u" مديرية التربية لولاية "_s + kProvince},
        {u"ReconciliationAccount"_s, u"الحساب الجاري رقم : 4012-77"_s},
        {u"ReconciliationInstitution"_s, u"متوسطة الأمير عبد القادر"_s},
        {u"ReconciliationAgent"_s, u"السيد العون المحاسب :بلقاسم يوسف"_s},
        {u"ReconciliationDate"_s, u"بتاريـــــــــــخ 31 ديسمبر 2024"_s},
        {u"ReconciliationB0"_s, u"5,000.00"_s},
        {u"ReconciliationDeposited"_s, u"1,700.00"_s},
        {u"ReconciliationB1"_s, u"6,700.00"_s},
        {u"ReconciliationWithdrawn"_s, u"850.00"_s},
        {u"ReconciliationB2"_s, u"5,850.00"_s},
        {u"ReconciliationPaymentsSum"_s, u"1,300.25"_s},
        {u"ReconciliationReceiptsSum"_s, u"120.50"_s},
        {u"ReconciliationDifference"_s, u"1,179.75"_s},
        {u"ReconciliationFinal"_s, u"7,029.75"_s},           // 5850 + 1300.25 - 120.50
        {u"ReconciliationAgentName"_s, u"بلقاسم يوسف"_s},
        {u"ReconciliationOfficerName"_s, u"زهرة بن عيسى"_s},
        {u"ReconciliationOfficerPlace"_s, u"في تلمسان بـتاريخ : 31-12-2024"_s},
        {u"ReconciliationAttestation"_s,
         u"أمين الخزينة لولاية "_s + kProvince +
             u"  يشهد أن المجموع المسجل اعلاه يقبل الرصيد الدائن للحساب الجاري للمؤسسة المفتوح في القيود "
             u"والمحدد بتاريخ 31 ديسمبر 2024 بــ "_s + kProvince + u" ، في ............................"_s},
    });
    for (const QString& name : {u"ReconciliationB0"_s, u"ReconciliationB2"_s, u"ReconciliationFinal"_s})
        QCOMPARE(doc.texts(name).size(), 1);
    // The heading block once, then one line per item in the table's order; the stored name as stored.
    QCOMPARE(doc.texts(u"ReconciliationItemsTitle"_s).size(), 1);
    QCOMPARE(doc.texts(u"ReconciliationItemText"_s),
             (QStringList{u"وصل رقم 12 في 15-06-2024 مورد الأدوات"_s, u"صك رقم 7 في 03-09-2024 شركة [Page] للتجهيز"_s,
                          u"صك رقم 8 في 30-12-2024 مورد"_s}));
    QCOMPARE(doc.texts(u"ReconciliationItemDate"_s), (QStringList{u"15-06-2024"_s, u"03-09-2024"_s, u"30-12-2024"_s}));
    QCOMPARE(doc.texts(u"ReconciliationItemPayment"_s), (QStringList{u"0.00"_s, u"300.00"_s, u"1,000.25"_s}));
    QCOMPARE(doc.texts(u"ReconciliationItemReceipt"_s), (QStringList{u"120.50"_s, u"0.00"_s, u"0.00"_s}));
    // An update date of 0 prints an empty cell, in red; a typed one in black.
    const QList<const report::Item*> updated = itemsOf(doc, u"ReconciliationItemUpdated"_s);
    QCOMPARE(updated.size(), 3);
    QCOMPARE(updated[0]->text, u"01-07-2024"_s);
    QCOMPARE(updated[0]->font.color, QColor(Qt::black));
    for (const report::Item* zero : {updated[1], updated[2]}) {
        QCOMPARE(zero->text, QString());
        QCOMPARE(zero->font.color, QColor(u"#ff0000"_s));
    }
}

// A year opened by an earlier version's closing: the treasury opened on the off-budget balances
// less the cash box (100 + 200 + 50 - 300 = 50), and the budget's surplus (1200) entered again as a
// treasury receipt. The statement still ends on the treasury the books hold at 31-12:
// 50 + 1700 + 1200 - 850 = 2100.
void TstAccountCashbox::reconciliationOfAnEarlierClosing()
{
    year();
    o->books.opening(50, 300, 1200, 100, 200, 50);
    o->books.revenue(books::Operation(1200, QDate(2024, 1, 2), books::treasury(), u"الباب 02"_s, u"5"_s,
                                      u"فائض الميزانية"_s));
    items({});
    o->books.reopen();
    office::open12();
    const report::CapturedDocument& doc = compute(true);
    QCOMPARE(o->boxes.shown().size(), 0);
    expectTexts(doc, {
        {u"ReconciliationB0"_s, u"50.00"_s},
        {u"ReconciliationDeposited"_s, u"2,900.00"_s},
        {u"ReconciliationB1"_s, u"2,950.00"_s},
        {u"ReconciliationWithdrawn"_s, u"850.00"_s},
        {u"ReconciliationB2"_s, u"2,100.00"_s},
        {u"CashboxTreasury"_s, u"2,100.00"_s},
    });
}

void TstAccountCashbox::reconciliationWithoutItems()
{
    // Facture without rows: the window adds the one row the sums are read from.
    year();
    o->books.exec(u"DELETE FROM \"Facture\""_s);
    items({});
    office::open12();
    const report::CapturedDocument& doc = compute(true);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    QCOMPARE(sheetsOf(doc, u"Page18"_s).size(), 1);
    // No heading block, no line; the sums are 0.00 and the final amount is B2.
    QCOMPARE(doc.texts(u"ReconciliationItemsTitle"_s), QStringList());
    QCOMPARE(doc.texts(u"ReconciliationItemText"_s), QStringList());
    QCOMPARE(doc.texts(u"ReconciliationItemUpdated"_s), QStringList());
    expectTexts(doc, {
        {u"ReconciliationB2"_s, u"5,850.00"_s},
        {u"ReconciliationPaymentsSum"_s, u"0.00"_s},
        {u"ReconciliationReceiptsSum"_s, u"0.00"_s},
        {u"ReconciliationDifference"_s, u"0.00"_s},
        {u"ReconciliationFinal"_s, u"5,850.00"_s},
        {u"CashboxCash"_s, u"500.00"_s},
        {u"CashboxFinalBalance"_s, u"6,050.00"_s},
    });
}

void TstAccountCashbox::longReconciliationRunsOn()
{
    // Forty-five cheques: the lines run onto a second sheet, the heading block heads them on both
    // sheets, the sums cover every line.
    year();
    QList<Item> rows;
    for (int i = 1; i <= 45; ++i)
        rows.append({QDate(2024, 11, 1).addDays(i), u"مورد رقم %1"_s.arg(i), 10.5, 0, QString(),
                     QString::number(100 + i), text::zeroDateTime()});
    items(rows);
    office::open12();
    const report::CapturedDocument& doc = compute(true);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    QCOMPARE(sheetsOf(doc, u"Page18"_s).size(), 2);
    QCOMPARE(doc.texts(u"ReconciliationItemsTitle"_s).size(), 2);
    QCOMPARE(doc.texts(u"ReconciliationItemText"_s).size(), 45);
    QCOMPARE(doc.texts(u"ReconciliationItemText"_s).back(), u"صك رقم 145 في 16-12-2024 مورد رقم 45"_s);
    expectTexts(doc, {
        {u"ReconciliationPaymentsSum"_s, u"472.50"_s},
        {u"ReconciliationReceiptsSum"_s, u"0.00"_s},
        {u"ReconciliationFinal"_s, u"6,322.50"_s}, // 5850 + 472.50
    });
    keepPicture(doc, u"management-reconciliation-long.pdf"_s);
}

void TstAccountCashbox::invoiceWrittenSinceStart()
{
    // Facture was empty when the books were opened; an invoice written since through its own
    // table object is the row the sums are read from.
    year();
    o->books.exec(u"DELETE FROM \"Facture\""_s);
    o->books.reopen();
    db::TableObject& invoices = *o->dm().Facture;
    invoices.Append();
    invoices.FieldByName(u"N°_Fac"_s)->setAsString(u"9"_s);
    invoices.Post();
    office::open12();
    const report::CapturedDocument& doc = compute(true);
    QCOMPARE(o->boxes.shown().size(), 0);
    QCOMPARE(doc.texts(u"CashboxCash"_s), QStringList{u"500.00"_s});
    QCOMPARE(doc.texts(u"ReconciliationB2"_s), QStringList{u"5,850.00"_s});
}

void TstAccountCashbox::wholeYearAfterTheSituationsDateFilter()
{
    // The accounting situation leaves Recette and Dépense filtered up to its date (5 March: the
    // off-budget payments of 8 and 9 March hidden) when the annual accounts window opens; the
    // minutes still cover the whole year.
    year();
    accounting::applySituationDateFilter(*o->dm().Recette, *o->dm().Depense, QDate(2024, 3, 5));
    office::open12();
    const report::CapturedDocument& doc = compute(true);
    QCOMPARE(o->boxes.shown().size(), 0);
    expectTexts(doc, {
        {u"CashboxOffBudgetReceipts"_s, u"460.00"_s},
        {u"CashboxOffBudgetPayments"_s, u"170.00"_s},
        {u"CashboxPayments"_s, u"960.00"_s},
        {u"CashboxSurplus"_s, u"750.00"_s},
        {u"CashboxTreasury"_s, u"5,850.00"_s},
        {u"ReconciliationB2"_s, u"5,850.00"_s},
    });
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    TstAccountCashbox t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_account_cashbox.moc"
