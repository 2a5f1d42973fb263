// The supplier's invoice and the exit voucher, printed from their windows with today fixed: the
// captured page model (texts and positions) and a real PDF.
#include "TstVouchers.h"
#include "VoucherFixture.h"

#include "tests/common/Documents.h"

#include "platform/text/AmountInArabicWords.h"
#include "stock/Invoice.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/db/TableObject.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using report::Capture;
using InvoiceLines = QList<QPair<double, double>>; // quantity, unit price

namespace {

using fx::start;

using testdocs::printed;

// Short forwarders to the testdocs helpers, so each assertion below names a printed item in one
// call.
QString textOf(const QString& name)
{
    return testdocs::printedText(name);
}

const report::Item* item(const QString& name)
{
    return testdocs::printedItem(name);
}

// Reads back the text of the PDF file whose path the printed document records, so the checks hit
// the real output as well as the captured page model.
QString pdfText()
{
    return testdocs::pdfText(printed().pdfPath);
}

// Voucher 1 of the supplier: 3 × 100.00 and 2.5 × 40.00.
void seedInvoice(fx::Program& p, const QString& supplier)
{
    // Each article is added and then recorded as a line of voucher 1 with the same quantity and
    // price, so the line totals are 3 × 100 = 300.00 and 2.5 × 40 = 100.00, and 400.00 in all, the
    // figures the invoice tests expect.
    p.addArticle(u"دفتر 96 صفحة"_s, fx::office(), 3, 100, 1);
    p.addArticle(u"قلم أزرق"_s, fx::office(), 2.5, 40, 2);
    p.addEntryVoucher(1, QDate(2025, 10, 1), supplier);
    p.addEntryLine(1, u"دفتر 96 صفحة"_s, fx::office(), 3, 100, 1);
    p.addEntryLine(1, u"قلم أزرق"_s, fx::office(), 2.5, 40, 2);
    // Called after the last insert; every test here calls it before opening a window.
    p.reopenAll();
}

void printInvoice()
{
    // Tests queue their answer to the invoice-number box (input or cancel) before calling this,
    // since the click raises that box while printing.
    fx::showWindow(Form13);
    fx::click(Form13->BitBtn5);
}

} // namespace

void TstVoucherDocuments::invoiceWithoutTax()
{
    // Today fixed to 15 October 2025, so the issue line Memo2 reads 15-10-2025 whatever day the
    // test runs.
    text::TodayOverride today(QDate(2025, 10, 15));
    fx::Program& p = start();
    seedInvoice(p, u"مؤسسة النور"_s);
    // The queued answer becomes the number in Memo1.
    p.boxes.input(u"15/2025"_s);
    printInvoice();

    // The click asks exactly one question, an input box whose proposed value is a single space.
    QCOMPARE(p.boxes.shown().size(), 1);
    const ui::ShownBox box = p.boxes.shown().front();
    QCOMPARE(box.kind, ui::BoxKind::Input);
    QCOMPARE(box.title, u"رقم الفاتورة"_s);
    QCOMPARE(box.text, u"أدخل رقم الفاتورة :"_s);
    QCOMPARE(box.defaultValue, u" "_s);
    QCOMPARE(Capture::documents().size(), size_t(1));
    // No printed text may be cut by its box; on failure the clipped texts are shown.
    QVERIFY2(printed().clippedTexts().isEmpty(), qPrintable(printed().clippedTexts().join(u'\n')));
    // Prix_U1 holds each line's amount with a decimal point (3 × 100 = 300.00), while Prix_U shows
    // the unit price with a decimal comma.
    QCOMPARE(printed().texts(u"frxDBDataset19Prix_U1"_s), (QStringList{u"300.00"_s, u"100.00"_s}));
    QCOMPARE(printed().texts(u"frxDBDataset19Prix_U"_s), (QStringList{u"100,00"_s, u"40,00"_s}));
    QCOMPARE(printed().texts(u"frxDBDataset19Quantite"_s), (QStringList{u"3 "_s, u"2.5 "_s}));
    QCOMPARE(printed().texts(u"Memo32"_s), (QStringList{u"1"_s, u"2"_s}));
    // Without tax for this supplier the tax figure Memo171 is 0.00, so the total with tax Memo173
    // equals the total without it, Memo149.
    QCOMPARE(textOf(u"Memo149"_s), u"400.00"_s);
    QCOMPARE(textOf(u"Memo171"_s), u"0.00"_s);
    QCOMPARE(textOf(u"Memo173"_s), u"400.00"_s);
    QCOMPARE(textOf(u"Memo18"_s), u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(400.0));
    QCOMPARE(textOf(u"Memo1"_s), u"فاتـورة رقـم : 15/2025"_s);
    QCOMPARE(textOf(u"Memo2"_s), u"بـ : تلمسان في : 15-10-2025"_s);
    QCOMPARE(textOf(u"Memo12"_s), u"الممون : مؤسسة النور"_s);
    QCOMPARE(textOf(u"Memo17"_s), u"الزبون : متوسطة الأمير عبد القادر - تلمسان"_s);

    // No heading: the box is hidden and the header block moves up.
    QVERIFY(!item(u"frxDBDataset24Titre"_s));
    // Positions are measured from the top of the issue line Memo2, so the check holds wherever the
    // page puts the block.
    const double top = item(u"Memo2"_s)->rect.top();
    // With the heading hidden, each header line sits 25 below the one before; the number line
    // Memo1 is 160 and the customer line Memo17 220 below Memo2.
    const std::pair<const char16_t*, double> offsets[] = {{u"Memo12", 25},  {u"Memo13", 50},  {u"Memo14", 75},
                                                          {u"Memo15", 100}, {u"Memo16", 125}, {u"Memo1", 160},
                                                          {u"Memo17", 220}};
    for (const auto& [name, offset] : offsets)
        QCOMPARE(item(QString::fromUtf16(name))->rect.top() - top, offset);
    // The table starting at Memo38 only has to clear the moved block, so it is checked as a lower
    // bound.
    QVERIFY(item(u"Memo38"_s)->rect.top() - top >= 250);

    const QString pdf = pdfText();
    QVERIFY2(pdf.contains(u"400.00"_s), qPrintable(pdf.left(300)));
    QVERIFY(pdf.contains(u"15/2025"_s));

    // After the preview the vouchers are whole again and stand on the printed one.
    db::TableObject& vouchers = *p.dm().Bon_L;
    QVERIFY(!vouchers.Filtered());
    QVERIFY(!p.dm().Fourn->Filtered());
    QCOMPARE(vouchers.FieldByName(u"N°_BL"_s)->AsInteger(), 1);
}

void TstVoucherDocuments::invoiceWithTaxAndHeading()
{
    text::TodayOverride today(QDate(2025, 10, 15));
    fx::Program& p = start();
    // One line of 10 × 100 for a taxed supplier gives 1,000.00, a tax of 190.00 (19 % of 1,000.00)
    // and 1,190.00 with tax, with commas grouping the thousands.
    p.addArticle(u"زيت المائدة"_s, fx::food(), 10, 100, 1);
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
    p.addEntryLine(1, u"زيت المائدة"_s, fx::food(), 10, 100, 1);
    p.reopenAll();
    p.boxes.input(u"7"_s);
    printInvoice();
    QCOMPARE(textOf(u"Memo149"_s), u"1,000.00"_s);
    QCOMPARE(textOf(u"Memo171"_s), u"190.00"_s);
    QCOMPARE(textOf(u"Memo173"_s), u"1,190.00"_s);
    // The words spell the total without tax.
    QCOMPARE(textOf(u"Memo18"_s), u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(1000.0));
    // This supplier has a heading, so the heading box prints instead of being hidden.
    QCOMPARE(textOf(u"frxDBDataset24Titre"_s), u"شركة الهضاب للتموين الغذائي"_s);
    // The designed layout: the heading on top, the issue line below it.
    QVERIFY(item(u"Memo2"_s)->rect.top() > item(u"frxDBDataset24Titre"_s)->rect.bottom());
    // With the heading on top, the customer line stands 270 below it, against 220 below Memo2 when
    // the heading is hidden.
    QCOMPARE(item(u"Memo17"_s)->rect.top() - item(u"frxDBDataset24Titre"_s)->rect.top(), 270.0);
}

// A supplier whose name, address and account line are French and 90 characters long, the
// account a postal one with its key: the invoice prints every word of them, as the PDF reads back.
void TstVoucherDocuments::invoiceOfALongFrenchSupplier()
{
    text::TodayOverride today(QDate(2025, 10, 15));
    fx::Program& p = start();
    const QString name = u"SARL Boulangerie Industrielle El Khair - Fabrication de pain et viennoiseries, Berrouaghia"_s;
    const QString address = u"Zone d'activités, lot n° 125, route nationale n° 1, Berrouaghia, Wilaya de Médéa (26000)"_s;
    const QString bank = u"Algérie Poste, centre de Berrouaghia - Compte courant postal 0045781236 clé 58 (W. Médéa)"_s;
    p.addSupplier(name, fx::food(), 19, name);
    // The address contains an apostrophe, so its quotes are doubled for the SQL literal; the bank
    // line and the name contain none and are inserted as they stand.
    p.conn().exec(u"UPDATE Fourn SET Adresse = '%1', Bank = '%2' WHERE Fourn = '%3'"_s.arg(
        QString(address).replace(u"'"_s, u"''"_s), bank, name));
    seedInvoice(p, name);
    p.boxes.input(u"15/2025"_s);
    printInvoice();
    QCOMPARE(textOf(u"Memo12"_s), u"الممون : "_s + name);
    QCOMPARE(textOf(u"Memo16"_s), u"رقم الحساب : 00799999001234567890 - "_s + bank);
    QVERIFY2(printed().clippedTexts().isEmpty(), qPrintable(printed().clippedTexts().join(u'\n')));
    // Nothing of the long texts may be cut from the document.
    QCOMPARE(printed().document.cut, QStringList());
    // Whitespace runs are collapsed, since the extraction may break or space the long lines
    // differently from the source text.
    const QString pdf = pdfText().simplified();
    // Every word, read back without its punctuation (the text extraction may keep it apart).
    static const QRegularExpression punctuation(u"[.,()]"_s);
    for (const QString& text : { name, address, bank })
        for (QString word : text.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(pdf.contains(word.remove(punctuation)), qPrintable(word));
    // The account number must stay next to its key, not only be present as separate words.
    QVERIFY(pdf.contains(u"0045781236 clé 58"_s));
}

void TstVoucherDocuments::invoiceNumberCancelledAndZeroQuantity()
{
    fx::Program& p = start();
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryLine(1, u"ممحاة"_s, fx::office(), 0, 15, 1);
    p.reopenAll();
    // Cancelling the number box still prints; Memo1 then ends in its label and an empty number.
    p.boxes.cancel();
    printInvoice();
    QCOMPARE(textOf(u"Memo1"_s), u"فاتـورة رقـم :  "_s);
    // A line of quantity 0 prints an empty quantity cell and an amount of 0.00.
    QCOMPARE(printed().texts(u"frxDBDataset19Quantite"_s), QStringList{QString()});
    QCOMPARE(printed().texts(u"frxDBDataset19Prix_U1"_s), QStringList{u"0.00"_s});
    QCOMPARE(textOf(u"Memo173"_s), u"0.00"_s);
}

void TstVoucherDocuments::invoiceOfAnUnknownSupplier()
{
    fx::Program& p = start();
    // The supplier named on the voucher has no supplier record added here, so address and account
    // print as empty values after their labels.
    seedInvoice(p, u"مؤسسة قديمة"_s);
    printInvoice();
    QCOMPARE(textOf(u"Memo12"_s), u"الممون : مؤسسة قديمة"_s);
    QCOMPARE(textOf(u"Memo13"_s), u"العنوان: "_s);
    QCOMPARE(textOf(u"Memo16"_s), u"رقم الحساب :  - "_s);
    QVERIFY(!item(u"frxDBDataset24Titre"_s));
    // No tax for this supplier: the total with tax stays at the 400.00 of the seeded lines.
    QCOMPARE(textOf(u"Memo171"_s), u"0.00"_s);
    QCOMPARE(textOf(u"Memo173"_s), u"400.00"_s);
}

void TstVoucherDocuments::invoiceAfterASearch()
{
    fx::Program& p = start();
    // Three vouchers, only 7 with a line, so the printed line proves voucher 7 was printed, not
    // the first or last.
    p.addEntryVoucher(3, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.addEntryVoucher(7, QDate(2025, 10, 2), u"مؤسسة النور"_s);
    p.addEntryLine(7, u"دفتر"_s, fx::office(), 2, 100, 1);
    p.addEntryVoucher(12, QDate(2025, 10, 3), u"مؤسسة النور"_s);
    p.reopenAll();
    fx::showWindow(Form13);
    // The search: this button, then the focused box cleared with Ctrl+A, 7 typed and Return.
    fx::click(Form13->ToolButton13);
    QTest::keyClick(fx::focused(), Qt::Key_A, Qt::ControlModifier);
    fx::type(u"7"_s);
    fx::key(Qt::Key_Return);
    fx::click(Form13->BitBtn5);
    QCOMPARE(printed().texts(u"Memo30"_s), QStringList{u"دفتر"_s});
    db::TableObject& vouchers = *p.dm().Bon_L;
    QVERIFY(!vouchers.Filtered());
    // After printing, the table is whole again (three vouchers) and still stands on the searched
    // voucher, which the number box also shows.
    QCOMPARE(vouchers.RecordCount(), 3);
    QCOMPARE(vouchers.FieldByName(u"N°_BL"_s)->AsInteger(), 7);
    QCOMPARE(Form13->Edit1->text(), u"7"_s);
}

void TstVoucherDocuments::exitVoucher_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QString>("schoolYear");
    QTest::addColumn<QString>("numberLine");
    QTest::addColumn<QString>("attestation");
    QTest::addColumn<bool>("searched");
    // The attestation is the signer line, the receiver's name and function, then this fixed second
    // line.
    const QString second = u"\n أشهد بأنني استلمت الوسائل المذكورة في الجدول أدناه :"_s;
    const QString signer = u"         أنــــا الممضـــي أسفلـــــــــه السيـــــــد  : "_s;
    // In October 2025 the school year reads 2026/2025 and the number line the year 2025; in March
    // 2026 they read 2025/2026 and 2026, though the voucher's own date is 02-10-2025 in both rows.
    QTest::newRow("October, an employee")
        << QDate(2025, 10, 15) << u"بن علي أحمد"_s << u"2026/2025"_s
        << u" رقم الوصل : 5 / 2025 بتاريخ : 02-10-2025"_s
        << signer + u"بن علي  أحمد         الوظيفة : مقتصد"_s + second << false;
    QTest::newRow("March, a receiver typed by hand, after a search")
        << QDate(2026, 3, 15) << u"مخبر العلوم"_s << u"2025/2026"_s
        << u" رقم الوصل : 5 / 2026 بتاريخ : 02-10-2025"_s
        << signer + u"مخبر العلوم         الوظيفة : "_s + second << true;
}

void TstVoucherDocuments::exitVoucher()
{
    QFETCH(QDate, today);
    QFETCH(QString, receiver);
    QFETCH(QString, schoolYear);
    QFETCH(QString, numberLine);
    QFETCH(QString, attestation);
    QFETCH(bool, searched);
    text::TodayOverride fixed(today);
    fx::Program& p = start();
    p.addArticle(u"سكر"_s, fx::food(), 2000, 90, 3);
    p.addArticle(u"زيت المائدة"_s, fx::food(), 10, 150, 1);
    // Voucher 6 is dated before vouchers 4 and 5; in both rows the window must stand on voucher 5
    // before printing, with or without a search.
    p.addExitVoucher(4, QDate(2025, 10, 1), u"سعيدي مراد"_s);
    p.addExitLine(4, u"زيت المائدة"_s, 1);
    p.addExitVoucher(5, QDate(2025, 10, 2), receiver);
    p.addExitLine(5, u"سكر"_s, 1234.5, u"المطعم"_s);
    p.addExitLine(5, u"زيت المائدة"_s, 2);
    p.addExitVoucher(6, QDate(2025, 9, 30), u"حمدي ليلى"_s);
    p.reopenAll();
    fx::showWindow(Form14);
    TForm14& w = *Form14;
    if (searched) {
        fx::click(w.ToolButton13);
        QTest::keyClick(fx::focused(), Qt::Key_A, Qt::ControlModifier);
        fx::type(u"5"_s);
        fx::key(Qt::Key_Return);
    }
    QCOMPARE(w.Edit1->text(), u"5"_s);
    fx::click(w.BitBtn5);
    // The exit voucher prints without raising any box.
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(Capture::documents().size(), size_t(1));
    QVERIFY2(printed().clippedTexts().isEmpty(), qPrintable(printed().clippedTexts().join(u'\n')));
    QCOMPARE(textOf(u"Memo35"_s), schoolYear);
    QCOMPARE(textOf(u"Memo1"_s), numberLine);
    QCOMPARE(textOf(u"Memo2"_s), attestation);
    QCOMPARE(textOf(u"Memo4"_s), u"  المؤسسة : متوسطة الأمير عبد القادر"_s);
    QCOMPARE(textOf(u"Memo34"_s), text::issueLine(u"تلمسان"_s, today));
    QCOMPARE(printed().texts(u"frxDBDataset14Dsignation"_s), (QStringList{u"سكر"_s, u"زيت المائدة"_s}));
    // 1234.5 prints grouped and without fixed decimals, as "1,234.5 ", and the same figure must be
    // found in the PDF.
    QCOMPARE(printed().texts(u"frxDBDataset14Quantite"_s), (QStringList{u"1,234.5 "_s, u"2 "_s}));
    QCOMPARE(printed().texts(u"frxDBDataset14Ord"_s), (QStringList{u"1"_s, u"2"_s}));
    // The second line was added without a destination, so its cell is empty.
    QCOMPARE(printed().texts(u"frxDBDataset13Dist"_s), (QStringList{u"المطعم"_s, QString()}));
    QCOMPARE(printed().texts(u"frxDBDataset14Ref"_s), (QStringList{u"G3"_s, u"G1"_s}));
    QCOMPARE(printed().texts(u"Memo15"_s), QStringList{u"إمضاء المستلم"_s});
    QVERIFY(pdfText().contains(u"1,234.5"_s));

    // After the preview the vouchers are whole again and stand on the printed one; the current
    // employee did not move.
    db::TableObject& vouchers = *p.dm().Bon_sort;
    QVERIFY(!vouchers.Filtered());
    QCOMPARE(vouchers.RecordCount(), 3);
    QCOMPARE(vouchers.FieldByName(u"N°_BS"_s)->AsInteger(), 5);
}

void TstVoucherDocuments::exitVoucherWithoutLines()
{
    fx::Program& p = start();
    p.addExitVoucher(1, QDate(2025, 10, 2), u"حمدي ليلى"_s);
    p.reopenAll();
    fx::showWindow(Form14);
    fx::click(Form14->BitBtn5);
    // A voucher with no lines still prints its headings and signature labels, with no designation
    // rows between them.
    QCOMPARE(printed().texts(u"Memo39"_s), QStringList{u"تعيين المادة المستلمة"_s});
    QCOMPARE(printed().texts(u"frxDBDataset14Dsignation"_s), QStringList());
    QCOMPARE(printed().texts(u"Memo17"_s), QStringList{u"المسؤول المباشر"_s});
    // The attestation still carries the receiver's name and function.
    QVERIFY(textOf(u"Memo2"_s).contains(u"حمدي  ليلى         الوظيفة : عون مخبر"_s));
}

void TstVoucherDocuments::windowsFitTheScreen()
{
    start();
    for (ui::Form* form : {static_cast<ui::Form*>(Form13), static_cast<ui::Form*>(Form14)}) {
        fx::showWindow(form);
        // Each window's frame must fit within 1366 wide and 768 less 40 high.
        QVERIFY(form->frameGeometry().width() <= 1366);
        QVERIFY(form->frameGeometry().height() <= 768 - 40);
        // When the variable names a folder, each window's image is saved there under its object
        // name.
        const QString shot = qEnvironmentVariable("QASREL_WINDOW_SHOTS");
        if (!shot.isEmpty())
            form->grab().save(shot + u'/' + form->objectName() + u".png"_s);
        // Closed before the next window is shown.
        form->close();
    }
}

void TstVoucherDocuments::invoiceAddsUpItsRows()
{
    // Amounts that fall between two centimes: the total is the sum of the amounts printed.
    fx::Program& p = start();
    // The supplier is taxed, so all three totals print.
    p.addEntryVoucher(1, QDate(2025, 10, 1), u"شركة الهضاب"_s);
    // Three lines of 0.335 × 1 each print 0.34, and 1.333 × 40.25 prints 53.65: their sum is
    // 54.67, whereas the unrounded amounts would give 54.65825, printed 54.66.
    for (int i = 0; i < 3; ++i)
        p.addEntryLine(1, u"مادة %1"_s.arg(i + 1), fx::food(), 0.335, 1, i + 1); // 0.335 each
    p.addEntryLine(1, u"زيت المائدة"_s, fx::food(), 1.333, 40.25, 4);            // 53.65325
    p.reopenAll();
    printInvoice();
    QCOMPARE(printed().texts(u"frxDBDataset19Prix_U1"_s),
             (QStringList{u"0.34"_s, u"0.34"_s, u"0.34"_s, u"53.65"_s}));
    QCOMPARE(textOf(u"Memo149"_s), u"54.67"_s);
    QCOMPARE(textOf(u"Memo171"_s), u"10.39"_s); // 19 % of 54.67 = 10.3873
    // 54.67 + 10.39 = 65.06, so the total with tax is the sum of the two printed figures.
    QCOMPARE(textOf(u"Memo173"_s), u"65.06"_s);
    QCOMPARE(textOf(u"Memo18"_s), u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(54.67));
}

void TstVoucherDocuments::invoiceTotalsAddUpTheirRows_data()
{
    QTest::addColumn<InvoiceLines>("lines");
    QTest::addColumn<QString>("supplier");
    // Each list is run once with a taxed and once with an untaxed supplier, so the tax figure is
    // checked both at zero and above it.
    const InvoiceLines halves{{3, 0.335}, {1, 2.675}, {5, 0.125}, {1, 1.005}, {2, 0.0025}};
    const InvoiceLines fourths{{1.333, 40.2525}, {2, 0.0049}, {0.5, 1234.5678}, {7, 0.0051}};
    QTest::newRow("half centimes, taxed") << halves << u"شركة الهضاب"_s;
    QTest::newRow("half centimes, untaxed") << halves << u"مؤسسة النور"_s;
    QTest::newRow("fourth decimals, taxed") << fourths << u"شركة الهضاب"_s;
    QTest::newRow("fourth decimals, untaxed") << fourths << u"مؤسسة النور"_s;
}

// Unit prices with half centimes and fourth decimals: the total without tax is the sum of the
// printed rows, the total with tax the sum of the two figures above it, and the words spell the
// printed total.
void TstVoucherDocuments::invoiceTotalsAddUpTheirRows()
{
    QFETCH(InvoiceLines, lines);
    QFETCH(QString, supplier);
    fx::Program& p = start();
    p.addEntryVoucher(1, QDate(2025, 10, 1), supplier);
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.addEntryLine(1, u"مادة %1"_s.arg(i + 1), fx::food(), lines[i].first, lines[i].second, int(i + 1));
    p.reopenAll();
    printInvoice();
    // Group commas are removed before conversion, so "1,190.00" is read as 1190.00.
    const auto value = [](const QString& printedText) { return text::strToCurr(QString(printedText).remove(u',')); };
    const QStringList rows = printed().texts(u"frxDBDataset19Prix_U1"_s);
    // One printed amount for each line, then the total without tax must equal the sum of those
    // printed amounts, not of the exact products.
    QCOMPARE(rows.size(), lines.size());
    text::Currency sum;
    for (const QString& row : rows)
        sum += value(row);
    const text::Currency total = value(textOf(u"Memo149"_s));
    QCOMPARE(total, sum);
    // Total without tax plus tax must equal the printed total with tax, and the words must spell
    // the printed total without tax.
    QCOMPARE(value(textOf(u"Memo149"_s)) + value(textOf(u"Memo171"_s)), value(textOf(u"Memo173"_s)));
    QCOMPARE(textOf(u"Memo18"_s), u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(total));
}

void TstVoucherDocuments::voucherWithoutLinesIsNotInvoiced()
{
    fx::Program& p = start();
    // Voucher 7 has no lines at all.
    p.addEntryVoucher(7, QDate(2025, 10, 1), u"مؤسسة النور"_s);
    p.reopenAll();
    printInvoice();
    // The only box is an error naming the voucher; the invoice number is never asked.
    QCOMPARE(p.boxes.shown().size(), 1);
    QCOMPARE(p.boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(p.boxes.shown().front().text, u"وصل الدخول رقم 7 لا يحتوي على أي سطر"_s);
    // Nothing is printed, and the voucher table is not left filtered.
    QVERIFY(Capture::documents().empty());
    QVERIFY(!p.dm().Bon_L->Filtered());
}
