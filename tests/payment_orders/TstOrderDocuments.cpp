// The documents of the payment orders, printed from the window with orders marked in its grid,
// captured and read back: the payment orders, and the transfer requests of both models with
// their supplier totals and notices.
#include "Orders.h"
#include "TstOrders.h"

#include "platform/text/AmountInFrenchWords.h"
#include "accounting/OperationNames.h"
#include "accounting/PaymentDocuments.h"
#include "accounting/Unit28.h"

#include "platform/text/AmountInArabicWords.h"
#include "core/data/ModeFlags.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
namespace orders = accounting::orders;
using orders_fixture::Order;

namespace {

// Bench fixture rebuilt by init and dropped by cleanup, so every test starts from its own
// suppliers and orders.
std::unique_ptr<orders_fixture::Bench> b;
// Chapter code shared by most orders below; on a payment order it yields the section and chapter
// boxes checked in paymentOrders.
const QString kCh7 = u"ف1-ب7"_s;

// Shows Form28 modally and waits until it is the active window, then flushes pending events so the
// grid can take clicks before any test marks rows.
void open28()
{
    Form28->showModal();
    Form28->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form28));
    QCoreApplication::processEvents();
}

// Turns on CheckBox1 only when it is off, since a click toggles it, then clicks the "check" cell
// of each order number; marking an already marked order would unmark it.
void mark(std::initializer_list<int> numbers)
{
    if (!Form28->CheckBox1->isChecked())
        Form28->CheckBox1->click();
    for (int n : numbers)
        orders_fixture::clickCell(n, u"check"_s);
}

// Counts the captured documents, presses BitBtn5, and expects exactly one new capture, which is
// returned; Q_ASSERT checks this only in debug builds.
const report::CapturedDocument& print()
{
    const int before = int(report::Capture::documents().size());
    Form28->BitBtn5->click();
    Q_ASSERT(int(report::Capture::documents().size()) == before + 1);
    return report::Capture::documents().back();
}

// Fails when any text was clipped or lies outside the margins with a tolerance of 10, listing the
// offending texts in the message.
void checkFits(const report::CapturedDocument& doc)
{
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QVERIFY2(doc.outsideMargins(10).isEmpty(), qPrintable(doc.outsideMargins(10).join(u'\n')));
}

QString on(const desk::SheetTexts& sheet, const QString& name)
{
    const QString t = desk::textOf(sheet, name);
    return t == u"<none>"_s ? QString() : t;
}

// A row of character boxes read from a sheet, an empty box as ".".
QString boxes(const desk::SheetTexts& sheet, QString (*name)(int), int count)
{
    QString out;
    // Positions run from 1 to count, so count 20 on an empty RIB gives twenty dots, as in
    // requestModel1Boxes.
    for (int p = 1; p <= count; ++p) {
        const QString t = on(sheet, name(p));
        out += t.isEmpty() ? u"."_s : t;
    }
    return out;
}

// Substring search over every text of the sheet, for values whose object name the test does not
// fix.
bool printedSomewhere(const desk::SheetTexts& sheet, const QString& text)
{
    for (const QString& t : desk::allTexts(sheet))
        if (t.contains(text))
            return true;
    return false;
}

} // namespace

void TstOrderDocuments::init()
{
    // Three suppliers: SARL A with RIB, NIF and bank; SARL B with only a bank, for the emptied
    // boxes; SARL Z with one-character RIB and NIF.
    b = std::make_unique<orders_fixture::Bench>();
    b->supplier({u"SARL A"_s, u"00400123456789012345"_s, u"000916001234567"_s, u"BNA تلمسان"_s});
    b->supplier({u"SARL B"_s, QString(), QString(), u"CPA"_s});
    b->supplier({u"SARL Z"_s, u"1"_s, u"2"_s, u"BEA"_s});
}

void TstOrderDocuments::cleanup()
{
    b.reset();
}

// Orders 15 (treasury, 500 deducted, invoice "فاتورة 1") and 16 (cash, another chapter) are
// marked, 17 is not; sorting and moving to 17 before printing let the test check that printing
// leaves the grid's position, Memo1, the supplier table and PaymentListMode as they were.
void TstOrderDocuments::paymentOrders()
{
    const QString treasury = accounting::names::treasury();
    b->order({15, kCh7, u"1"_s, u"SARL A"_s, 12500, 500, u"C-9"_s, {2025, 3, 10}, treasury, u"فاتورة 1"_s});
    b->order({16,
              u"الباب 512"_s,
              u"/"_s,
              u"SARL B"_s,
              12500,
              0,
              u"C-9"_s,
              {2024, 12, 30},
              accounting::names::cash()});
    b->order({17, kCh7, u"2"_s, u"SARL A"_s, 80, 0, u"C-9"_s, {2025, 3, 10}, treasury});
    open28();
    Form28->RadioButton1->click();
    mark({15, 16});
    orders_fixture::clickTitle(u"N°"_s);
    orders_fixture::clickTitle(u"N°"_s); // descending: 17, 16, 15
    orders_fixture::clickCell(17, u"Fourn"_s);
    const QString memoBefore = Form28->Memo1->toPlainText();
    const report::CapturedDocument& doc = print();
    checkFits(doc);
    desk::keepPdf(u"PaymentOrder"_s);
    const std::vector<desk::SheetTexts> sheets = desk::sheetsOf(doc);
    QCOMPARE(int(sheets.size()), 2); // one page per marked order, in the grid's order

    // The descending sort puts order 16 first; its reference takes the year of its own date,
    // 2024/16, while order 15 gives 2025/15.
    const desk::SheetTexts& cash = sheets[0];
    QCOMPARE(on(cash, u"MemoRef"_s), u"2024/16"_s);
    // On the cash order the amount sits in Memo242 and the net and deduction boxes stay empty, the
    // deduction being 0.
    QCOMPARE(on(cash, u"Memo242"_s), u"12,500.00"_s);
    QCOMPARE(on(cash, u"Memo240"_s), QString());
    QCOMPARE(on(cash, u"Memo35"_s), QString());
    QCOMPARE(on(cash, u"Memo208"_s), u"خ.م"_s);
    QCOMPARE(on(cash, u"Memo201"_s), u"512"_s);
    QCOMPARE(on(cash, u"Memo245"_s), text::AmountInArabicWords(12500.0));
    QCOMPARE(on(cash, u"Memo251"_s), text::AmountInArabicWords(12500.0));
    QVERIFY(printedSomewhere(cash, u"CPA"_s)); // the order's own supplier

    const desk::SheetTexts& treasuryPage = sheets[1];
    QCOMPARE(on(treasuryPage, u"MemoRef"_s), u"2025/15"_s);
    // Net box: 12,500 − 500 = 12,000, with the 500 deduction in Memo34; the gross amount still
    // appears in words in Memo245 and the net in Memo251.
    QCOMPARE(on(treasuryPage, u"Memo240"_s), u"12,000.00"_s);
    QCOMPARE(on(treasuryPage, u"Memo35"_s), u"المــسيــــــر المــــالي"_s);
    QCOMPARE(on(treasuryPage, u"Memo34"_s), u"500.00"_s);
    QCOMPARE(on(treasuryPage, u"Memo241"_s), QString());
    QCOMPARE(on(treasuryPage, u"Memo208"_s), u"الأول"_s);
    QCOMPARE(on(treasuryPage, u"Memo201"_s), u"07"_s);
    QCOMPARE(on(treasuryPage, u"Memo245"_s), text::AmountInArabicWords(12500.0));
    QCOMPARE(on(treasuryPage, u"Memo251"_s), text::AmountInArabicWords(12000.0));
    // SARL A's RIB, the gross figure and the invoice text of order 15 appear somewhere on its
    // page.
    QVERIFY(printedSomewhere(treasuryPage, u"00400123456789012345"_s));
    QVERIFY(printedSomewhere(treasuryPage, u"12,500.00"_s));
    QVERIFY(printedSomewhere(treasuryPage, u"فاتورة 1"_s));

    // The window and the suppliers as they were.
    QCOMPARE(Form28->Memo1->toPlainText(), memoBefore);
    // Clicking order 17's cell made it current; printing two other orders must not move the
    // table's record.
    QCOMPARE(b->dm().Mondat->FieldByName(u"N°"_s)->AsInteger(), 17);
    QVERIFY(b->dm().Fourn->MasterSource() == nullptr);
    QVERIFY(!coredata::Modes.PaymentListMode);
}

void TstOrderDocuments::paymentOrderChapters()
{
    // Every chapter code, with an unknown one right after a known one.
    QStringList chapters = accounting::names::expenseChapters();
    // Inserted at index 1 so the unknown code comes right after the first known one: a section
    // left over from the previous page would show on its sheet.
    chapters.insert(1, u"باب مجهول"_s);
    for (int i = 0; i < chapters.size(); ++i)
        b->order({i + 1,
                  chapters[i],
                  u"1"_s,
                  u"SARL Z"_s,
                  10,
                  0,
                  u"C"_s,
                  {2025, 1, 2},
                  accounting::names::internal()});
    // Orders are numbered i + 1, one per chapter, each 10 with no deduction under the internal
    // operation name.
    open28();
    Form28->RadioButton1->click();
    Form28->CheckBox2->click(); // all
    const report::CapturedDocument& doc = print();
    const std::vector<desk::SheetTexts> sheets = desk::sheetsOf(doc);
    // One sheet per order, in the order the chapters were inserted.
    QCOMPARE(int(sheets.size()), int(chapters.size()));
    for (int i = 0; i < chapters.size(); ++i) {
        // Expected boxes come from orders::chapterBoxes, so the test follows that mapping rather
        // than fixed values.
        const orders::ChapterBoxes expected = orders::chapterBoxes(chapters[i]);
        QCOMPARE(on(sheets[size_t(i)], u"Memo208"_s), expected.section);
        QCOMPARE(on(sheets[size_t(i)], u"Memo201"_s), expected.chapter);
        QCOMPARE(on(sheets[size_t(i)], u"Memo241"_s), u"10.00"_s);
    }
    // The unknown chapter, sheet 1, prints an empty section box.
    QVERIFY(on(sheets[1], u"Memo208"_s).isEmpty());
}

void TstOrderDocuments::supplierTotals()
{
    // Net amounts: order 1 gives 150 − 50 = 100, order 2 gives 50, order 3 gives 70 but is left
    // unmarked.
    b->order({1, kCh7, u"1"_s, u"SARL A"_s, 150, 50, u"123"_s});
    b->order({2, kCh7, u"1"_s, u"SARL A"_s, 50, 0, u"123"_s});
    b->order({3, kCh7, u"1"_s, u"SARL A"_s, 70, 0, u"123"_s});
    open28();
    db::TableObject& fourn = *b->dm().Fourn;
    // Before any reopening in list mode, the supplier's total field is null.
    QVERIFY(fourn.FieldByName(u"Montant_G"_s)->IsNull());
    Form28->RadioButton2->click();
    mark({1, 2});
    orders_fixture::clickCell(3, u"Fourn"_s);
    // Edit3 is set to 7 as a marker, and the record number saved, to show that reopening Fourn
    // disturbs neither.
    const int recNo = b->dm().Mondat->RecNo();
    Form28->Edit3->setText(u"7"_s);
    // Reopening Fourn while PaymentListMode is on fills Montant_G with the marked net total of
    // SARL A: 100 + 50 = 150, without order 3.
    coredata::Modes.PaymentListMode = true;
    fourn.Close();
    fourn.Open();
    QCOMPARE(fourn.FieldByName(u"Fourn"_s)->AsString(), u"SARL A"_s);
    QCOMPARE(fourn.FieldByName(u"Montant_G"_s)->AsFloat(), 150.0);
    QCOMPARE(b->dm().Mondat->RecNo(), recNo);
    QCOMPARE(Form28->Edit3->text(), u"7"_s);
    // The mode is reset by hand so later steps and tests run outside list mode.
    coredata::Modes.PaymentListMode = false;

    const report::CapturedDocument& doc = print();
    // Printing writes the same 150 total into Edit3, without a thousands separator.
    QCOMPARE(Form28->Edit3->text(), u"150.00"_s);
    QVERIFY(desk::allTexts(desk::sheetsOf(doc)[0]).contains(u"150.00"_s));
    fourn.First();
    // After printing, the total field of the first supplier is null again.
    QVERIFY(fourn.FieldByName(u"Montant_G"_s)->IsNull());
}

void TstOrderDocuments::requestModel1()
{
    // Marked orders 1 and 2 give SARL A 1000 − 100 + 500 = 1400; orders 3 to 5 are used below or
    // stay unmarked.
    b->order({1, kCh7, u"1"_s, u"SARL A"_s, 1000, 100, u"123"_s, {2025, 3, 10}});
    b->order({2, kCh7, u"1"_s, u"SARL A"_s, 500, 0, u"123"_s, {2025, 3, 10}});
    b->order({3, kCh7, u"1"_s, u"SARL Z"_s, 100, 100, u"123"_s, {2025, 3, 10}}); // nets to 0
    b->order({4, kCh7, u"1"_s, u"بدون ملف"_s, 200, 0, u"123"_s, {2025, 3, 10}}); // no supplier row
    b->order({5, kCh7, u"1"_s, u"SARL B"_s, 900, 0, u"777"_s, {2025, 3, 11}});
    open28();
    Form28->RadioButton2->click();
    // Marked in reverse order; the totals do not depend on it.
    mark({2, 1});
    const QString memoBefore = Form28->Memo1->toPlainText();
    const report::CapturedDocument& doc = print();
    checkFits(doc);
    desk::keepPdf(u"TransferRequest1"_s);
    std::vector<desk::SheetTexts> sheets = desk::sheetsOf(doc);
    // One list sheet and one transfer notice for the single supplier.
    QCOMPARE(int(sheets.size()), 2);
    const desk::SheetTexts& list = sheets[0];
    QCOMPARE(on(list, u"Memo99"_s),
             u"أوقف هذا الكشف عند مبلغ إجمالي قدره : "_s + text::AmountInArabicWords(1400.0));
    QCOMPARE(on(list, u"Memo103"_s),
             u" حرر بـ تلمسان في: "_s + text::dateToStr(Form28->DateTimePicker2->date()));
    QVERIFY(printedSomewhere(list, u" رقم الصك : 123"_s));
    QVERIFY(printedSomewhere(list, u"الرقـم"_s));
    QCOMPARE(desk::allTexts(list).count(u"1,400.00"_s), 2); // the line and the total
    QVERIFY(printedSomewhere(sheets[1], u"AVIS DE VIREMENT"_s));
    QCOMPARE(on(sheets[1], u"Memo102"_s), text::AmountInFrenchWords(1400.0));
    // Edit3 holds the total without separator, unlike the sheets' "1,400.00".
    QCOMPARE(Form28->Edit3->text(), u"1400.00"_s);
    QCOMPARE(Form28->Memo1->toPlainText(), memoBefore);

    // The same request prepared again (page set-up): the same total, not twice it.
    coredata::Modes.PaymentListMode = true;
    const report::Document again = Form28->frxReport2.prepare();
    coredata::Modes.PaymentListMode = false;
    QCOMPARE(Form28->Edit3->text(), u"1400.00"_s);
    QCOMPARE(Form28->frxReport2.text(u"Memo99"_s),
             u"أوقف هذا الكشف عند مبلغ إجمالي قدره : "_s + text::AmountInArabicWords(1400.0));

    // The supplier netting to 0 gets no line; the one without a row counts in the words only.
    mark({3, 4});
    sheets = desk::sheetsOf(print());
    QCOMPARE(int(sheets.size()), 2);
    // Words total 1400 + (100 − 100) + 200 = 1600.
    QCOMPARE(on(sheets[0], u"Memo99"_s),
             u"أوقف هذا الكشف عند مبلغ إجمالي قدره : "_s + text::AmountInArabicWords(1600.0));
    QVERIFY(!printedSomewhere(sheets[0], u"SARL Z"_s));
    QVERIFY(!printedSomewhere(sheets[0], u"بدون ملف"_s));
    QCOMPARE(desk::allTexts(sheets[0]).count(u"1,400.00"_s), 2);
}

// A supplier whose name and bank line are French and 90 characters long, the account a postal
// one with its key: the list and the notice print every word of them, as the PDF reads back.
void TstOrderDocuments::requestModel1OfALongFrenchSupplier()
{
    const QString name = u"SARL Boulangerie Industrielle El Khair - Fabrication de pain et viennoiseries, Berrouaghia"_s;
    const QString bank = u"Algérie Poste, centre de Berrouaghia - Compte courant postal 0045781236 clé 58 (W. Médéa)"_s;
    b->supplier({name, u"00799999001234567890"_s, u"000916001234567"_s, bank});
    b->order({1, kCh7, u"1"_s, name, 1000, 0, u"123"_s, {2025, 3, 10}});
    open28();
    Form28->RadioButton2->click();
    mark({1});
    const report::CapturedDocument& doc = print();
    checkFits(doc);
    // No text of the document was cut to fit.
    QCOMPARE(doc.document.cut, QStringList());
    desk::keepPdf(u"TransferRequest1French"_s);
    const std::vector<desk::SheetTexts> sheets = desk::sheetsOf(doc);
    QCOMPARE(int(sheets.size()), 2);
    QVERIFY(printedSomewhere(sheets[1], u"Adresse agence bancaire :  "_s + bank));
    // The PDF is read back with pdftotext in layout mode, waiting up to 60 seconds.
    QProcess p;
    p.start(u"pdftotext"_s, { u"-layout"_s, doc.pdfPath, u"-"_s });
    QVERIFY(p.waitForFinished(60000));
    // simplified() turns line breaks and runs of spaces into single spaces, so a wrapped text
    // still matches as one run.
    const QString pdf = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    // Every word, read back without its punctuation (the text extraction may keep it apart).
    static const QRegularExpression punctuation(u"[.,()]"_s);
    // Each word is a copy, so remove() strips ". , ( )" from it without touching name or bank.
    for (const QString& text : { name, bank })
        for (QString word : text.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(pdf.contains(word.remove(punctuation)), qPrintable(word));
    // After simplified() the label's double space reads as one, and the bank line must start right
    // after it.
    QVERIFY(pdf.contains(u"Adresse agence bancaire : Algérie Poste"_s));
    QVERIFY(pdf.contains(u"0045781236 clé 58"_s));
}

void TstOrderDocuments::requestModel1Boxes()
{
    // Institution RIB whose 20 digits should fill the institution boxes on every notice.
    b->institutionRib(u"00799999000123456789"_s);
    b->order({1, kCh7, u"1"_s, u"SARL A"_s, 100, 0, u"5"_s});
    b->order({2, kCh7, u"1"_s, u"SARL B"_s, 100, 0, u"5"_s});
    open28();
    Form28->RadioButton2->click();
    mark({1, 2});
    const report::CapturedDocument& doc = print();
    checkFits(doc);
    const std::vector<desk::SheetTexts> sheets = desk::sheetsOf(doc);
    // The list sheet plus one notice per supplier.
    QCOMPARE(int(sheets.size()), 3);
    // SARL A: every box filled.
    QCOMPARE(boxes(sheets[1], orders::institutionBox, 20), u"00799999000123456789"_s);
    QCOMPARE(boxes(sheets[1], orders::nifBox, 15), u"000916001234567"_s);
    QCOMPARE(boxes(sheets[1], orders::supplierBox, 20), u"00400123456789012345"_s);
    // SARL B, without RIB or NIF: the account to debit still shown, its own boxes emptied.
    QCOMPARE(boxes(sheets[2], orders::institutionBox, 20), u"00799999000123456789"_s);
    QCOMPARE(boxes(sheets[2], orders::nifBox, 15), u"..............."_s);
    QCOMPARE(boxes(sheets[2], orders::supplierBox, 20), u"...................."_s);

    // An empty institution RIB: "0" in the first box.
    b->institutionRib(QString());
    const std::vector<desk::SheetTexts> again = desk::sheetsOf(print());
    QCOMPARE(boxes(again[1], orders::institutionBox, 20), u"0..................."_s);
    desk::keepPdf(u"TransferNotice1"_s);
}

void TstOrderDocuments::requestModel2()
{
    // SARL A nets 1000 − 100 + 500 = 1400 over orders 1 and 3; SARL B nets 300; together 1700.
    b->order({1, kCh7, u"1"_s, u"SARL A"_s, 1000, 100, u"123"_s, {2025, 3, 10}, {}, u"F-1"_s});
    b->order({2, kCh7, u"1"_s, u"SARL B"_s, 300, 0, u"123"_s, {2025, 3, 10}, {}, u"F-3"_s});
    b->order({3, kCh7, u"1"_s, u"SARL A"_s, 500, 0, u"123"_s, {2025, 3, 10}, {}, u"F-2"_s});
    open28();
    // RadioButton3 selects the second request model: a list, then one notice per supplier, so
    // three sheets here.
    Form28->RadioButton3->click();
    mark({1, 2, 3});
    const QString memoBefore = Form28->Memo1->toPlainText();
    const report::CapturedDocument& doc = print();
    checkFits(doc);
    desk::keepPdf(u"TransferRequest2"_s);
    const std::vector<desk::SheetTexts> sheets = desk::sheetsOf(doc);
    QCOMPARE(int(sheets.size()), 3);
    QCOMPARE(on(sheets[0], u"Memo16"_s),
             u" بمبلغ قدره : 1,700.00 دج  لفائدة المجموعة الدائنة في الجدول أدناه  "_s);
    QCOMPARE(on(sheets[0], u"Memo99"_s),
             u"أوقف هذا الكشف عند مبلغ إجمالي قدره : "_s + text::AmountInArabicWords(1700.0));
    // The table prints the supplier subtotal 1400.00 and the total 1700.00 without thousands
    // separators, unlike Memo16.
    QVERIFY(desk::allTexts(sheets[0]).contains(u"1400.00"_s));
    QVERIFY(desk::allTexts(sheets[0]).contains(u"1700.00"_s));
    // Each notice lists its own supplier's documents only, in the grid's order.
    QCOMPARE(on(sheets[1], u"Memo18"_s), u" F-1 F-2"_s);
    QCOMPARE(on(sheets[2], u"Memo18"_s), u" F-3"_s);
    QCOMPARE(Form28->Memo1->toPlainText(), memoBefore);
    QVERIFY(!coredata::Modes.PaymentListMode);
}
