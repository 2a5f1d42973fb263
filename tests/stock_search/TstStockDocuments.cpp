// The nine stock documents printed from the stock search window with today fixed: the captured
// page model (texts, objects shown) and a real PDF.
#include "SearchFixture.h"
#include "TstStockSearch.h"

#include "tests/common/Documents.h"

#include "platform/text/AmountInArabicWords.h"
#include "stock/Invoice.h"
#include "stock/StockSummaries.h"
#include "stock/Unit15.h"

#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using report::Capture;

namespace {

std::unique_ptr<sx::Search> search;

sx::Search& start()
{
    search = std::make_unique<sx::Search>();
    search->seed();
    return *search;
}

using testdocs::printed;

QString textOf(const QString& name)
{
    return testdocs::printedText(name);
}

const report::Item* item(const QString& name)
{
    return testdocs::printedItem(name);
}

// The pages of the stock documents that printed something, by the prefix of their objects.
QList<int> pagesPrinted()
{
    static const QHash<int, QString> marks{{1, u"P1C1"_s}, {2, u"P2H1"_s}, {3, u"P3H1"_s}, {4, u"P4H1"_s},
                                           {5, u"P5H1"_s}, {6, u"P6H1"_s}, {7, u"P7H1"_s}, {8, u"P8H1"_s}};
    QList<int> pages;
    for (int page = 1; page <= 8; ++page)
        if (item(marks[page]))
            pages << page;
    return pages;
}

void noClippedText()
{
    QVERIFY2(printed().clippedTexts().isEmpty(), qPrintable(printed().clippedTexts().join(u'\n')));
    QVERIFY(QFileInfo(printed().pdfPath).size() > 0);
}

// A range of days typed into the window's pickers, with the detailed option when asked.
void typeRange(TForm15& w, const QDate& from, const QDate& to, bool detailed)
{
    sx::toggle(w.CheckBox6);
    sx::typeDate(w.DateTimePicker2, from);
    sx::typeDate(w.DateTimePicker3, to);
    if (detailed)
        sx::toggle(w.CheckBox7);
}

// Hidab's detailed invoice for March, numbered as `invoice` is answered, asked through the
// supplier's invoice in the detailed supply view.
void printHidabMarchInvoice(sx::Search& s, TForm15& w, const QString& invoice)
{
    typeRange(w, QDate(2026, 3, 1), QDate(2026, 3, 31), true);
    sx::toggle(w.RadioButton3);
    sx::toggle(w.CheckBox4);
    sx::pick(w.ComboBox4, sx::kHidab);
    s.program().boxes.input(invoice);
    fx::click(w.BitBtn5);
}

void scrollTo(TForm15& w, int position)
{
    w.ScrollBar1->setFocus();
    for (int i = 0; i < position; ++i)
        QTest::keyClick(w.ScrollBar1, Qt::Key_Right);
}

QString issueLine(const QString& day)
{
    return u" حرر بـ تلمسان في: "_s + day;
}

} // namespace

void TstStockDocuments::cleanup()
{
    search.reset();
}

void TstStockDocuments::lists_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("script"); // see below
    QTest::addColumn<int>("page");       // 0: nothing printed
    QTest::addColumn<QString>("yearMemo");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("issueMemo");
    // Scripts: s (stock view), t (31-12), c (consumption), p (supply), r (a receiver: Mourad),
    // n (by number), d (range and detailed option alone).
    QTest::newRow("stock in October")
        << QDate(2025, 10, 15) << u"s"_s << 1 << u"Memo35"_s << u"2026/2025"_s << u"Memo34"_s;
    QTest::newRow("31-12 in March") << QDate(2025, 3, 15) << u"t"_s << 8 << u"Memo193"_s << u"2024/2025"_s
                                    << u"Memo207"_s;
    QTest::newRow("consumption of everybody")
        << QDate(2026, 3, 15) << u"c"_s << 2 << u"Memo9"_s << u"2025/2026"_s << u"Memo26"_s;
    QTest::newRow("consumption of a receiver")
        << QDate(2026, 3, 15) << u"cr"_s << 2 << u"Memo9"_s << u"2025/2026"_s << u"Memo26"_s;
    QTest::newRow("an exit voucher") << QDate(2026, 3, 15) << u"cn"_s << 5 << u"Memo65"_s << u"2025/2026"_s
                                     << u"Memo78"_s;
    QTest::newRow("supply") << QDate(2026, 3, 15) << u"p"_s << 4 << u"Memo120"_s << u"2025/2026"_s
                            << QString();
    QTest::newRow("the detailed option alone")
        << QDate(2026, 3, 15) << u"dp"_s << 0 << QString() << QString() << QString();
    QTest::newRow("no view") << QDate(2026, 3, 15) << QString() << 0 << QString() << QString() << QString();
}

void TstStockDocuments::lists()
{
    QFETCH(QDate, today);
    QFETCH(QString, script);
    QFETCH(int, page);
    QFETCH(QString, yearMemo);
    QFETCH(QString, year);
    QFETCH(QString, issueMemo);
    text::TodayOverride fixed(today);
    sx::Search& s = start();
    TForm15& w = s.open();
    for (const QChar c : script) {
        switch (c.unicode()) {
        case 's':
            sx::toggle(w.RadioButton1);
            break;
        case 't':
            sx::toggle(w.RadioButton4);
            break;
        case 'c':
            sx::toggle(w.RadioButton2);
            break;
        case 'p':
            sx::toggle(w.RadioButton3);
            break;
        case 'r':
            sx::toggle(w.CheckBox3);
            sx::pick(w.ComboBox3, sx::kMourad);
            break;
        case 'n':
            sx::toggle(w.CheckBox5);
            break;
        case 'd':
            typeRange(w, QDate(2026, 3, 1), QDate(2026, 3, 31), true);
            break;
        }
    }
    fx::click(w.BitBtn5);
    if (page == 0) {
        QVERIFY(Capture::documents().empty());
        return;
    }
    QCOMPARE(Capture::documents().size(), size_t(1));
    QCOMPARE(pagesPrinted(), QList<int>{page});
    QCOMPARE(textOf(yearMemo), year);
    if (!issueMemo.isEmpty())
        QCOMPARE(textOf(issueMemo), issueLine(today.toString(u"dd-MM-yyyy"_s)));
    QVERIFY(s.program().boxes.shown().isEmpty());
    noClippedText();

    switch (page) {
    case 1: // 20 × 250 + 30 × 90 + 5 × 40 + 8 × 600
        QCOMPARE(printed().texts(u"P1C1"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(printed().texts(u"P1C3"_s), (QStringList{sx::kQuote, sx::kOil, sx::kSugar, sx::kPaper}));
        QCOMPARE(textOf(u"P1Total"_s), u"12,700.00"_s);
        break;
    case 8: // 10 × 240 + 4 × 85
        QCOMPARE(printed().texts(u"P8C3"_s), (QStringList{sx::kOil, sx::kSugar}));
        QCOMPARE(textOf(u"P8Total"_s), u"2,740.00"_s);
        QVERIFY(textOf(u"P8Title"_s).endsWith(u"31-12-2024"_s));
        break;
    case 2:
        if (script.contains(u'r')) {
            QCOMPARE(textOf(u"Memo10"_s), u"  المستلم : "_s + sx::kMourad);
            QVERIFY(item(u"Memo84"_s) && item(u"Memo85"_s));
            QCOMPARE(printed().texts(u"P2C4"_s), QStringList{u"3.256 "_s});
        } else {
            QVERIFY(!item(u"Memo10"_s) && !item(u"Memo84"_s) && !item(u"Memo85"_s));
            QCOMPARE(printed().texts(u"P2C4"_s), (QStringList{u"4 "_s, u"4 "_s}));
        }
        break;
    case 5:
        QVERIFY(textOf(u"Memo66"_s).contains(sx::kMourad));
        QCOMPARE(printed().texts(u"P5C3"_s), QStringList{sx::kOil});
        QCOMPARE(printed().texts(u"P5C4"_s), QStringList{u"1.256 "_s}); // with the decimals it holds
        break;
    case 4:
        QCOMPARE(textOf(u"Memo121"_s), QString());
        QCOMPARE(printed().texts(u"P4C3"_s), (QStringList{sx::kOil, sx::kPaper, sx::kSugar, sx::kQuote}));
        break;
    }
}

void TstStockDocuments::invoiceOverTheSummary()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    sx::Search& s = start();
    TForm15& w = s.open();
    sx::toggle(w.RadioButton3);
    sx::toggle(w.CheckBox4);
    sx::pick(w.ComboBox4, sx::kHidab);
    s.program().boxes.input(u"17/2026"_s);
    fx::click(w.BitBtn5);
    QCOMPARE(pagesPrinted(), QList<int>{3});
    const ui::ShownBox box = s.program().boxes.shown().front();
    QCOMPARE(box.title, u"رقم الفاتورة"_s);
    QCOMPARE(box.text, u"أدخل رقم الفاتورة :"_s);
    QCOMPARE(box.defaultValue, u" "_s);
    QCOMPARE(printed().texts(u"P3C2"_s), (QStringList{sx::kSugar, sx::kQuote}));
    QCOMPARE(printed().texts(u"P3C5"_s), (QStringList{u"900.00"_s, u"100.00"_s}));
    QCOMPARE(textOf(u"P3V1"_s), u"1,000.00"_s);
    QCOMPARE(textOf(u"P3V2"_s), u"190.00"_s);
    QCOMPARE(textOf(u"P3V3"_s), u"1,190.00"_s);
    QCOMPARE(textOf(u"Memo44"_s), u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(1190.0));
    QCOMPARE(textOf(u"Memo116"_s), u"فاتـورة رقـم : 17/2026"_s);
    QCOMPARE(textOf(u"Memo110"_s), u"بـ : تلمسان في : 15-03-2026"_s);
    QVERIFY(textOf(u"Memo111"_s).contains(sx::kHidab));
    QCOMPARE(textOf(u"frxDBDataset24Titre"_s), u"شركة الهضاب للتموين الغذائي"_s);
    noClippedText();

    // A supplier without heading, the number box cancelled: the compact header, a blank number.
    sx::pick(w.ComboBox4, sx::kNour);
    s.program().boxes.clear();
    s.program().boxes.cancel();
    fx::click(w.BitBtn5);
    QCOMPARE(Capture::documents().size(), size_t(2));
    QCOMPARE(textOf(u"Memo116"_s), u"فاتـورة رقـم :  "_s);
    QVERIFY(!item(u"frxDBDataset24Titre"_s));
    QVERIFY(item(u"Memo117"_s)->rect.top() < item(u"Memo116"_s)->rect.top() + 100);
    QCOMPARE(textOf(u"P3V3"_s), u"7,800.00"_s); // 12 × 250 + 8 × 600, no tax
    noClippedText();
}

void TstStockDocuments::voucherInvoice()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    sx::Search& s = start();
    s.entry(3, QDate(2026, 3, 11), sx::kHidab); // no line yet
    s.program().reopenAll();
    TForm15& w = s.open();
    typeRange(w, QDate(2026, 3, 1), QDate(2026, 3, 31), true);
    sx::toggle(w.RadioButton3);
    sx::toggle(w.CheckBox5);
    scrollTo(w, 1);
    QCOMPARE(w.Edit1->text(), u"2"_s);
    s.program().boxes.input(u"8"_s);
    fx::click(w.BitBtn5);
    QCOMPARE(pagesPrinted(), QList<int>{6});
    QCOMPARE(printed().texts(u"P6C1"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(printed().texts(u"P6C2"_s), (QStringList{sx::kSugar, sx::kQuote}));
    QCOMPARE(textOf(u"P6V3"_s), u"1,190.00"_s);
    QCOMPARE(textOf(u"Memo122"_s), u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(1190.0));
    QVERIFY(textOf(u"Memo138"_s).contains(sx::kHidab));
    QCOMPARE(textOf(u"Memo143"_s), u"فاتـورة رقـم : 8"_s);
    noClippedText();

    // A voucher without lines is not invoiced: the error box names it, nothing is asked or shown.
    scrollTo(w, 1);
    QCOMPARE(w.Edit1->text(), u"3"_s);
    s.program().boxes.clear();
    s.program().boxes.input(u"9"_s);
    fx::click(w.BitBtn5);
    QCOMPARE(Capture::documents().size(), size_t(1));
    QCOMPARE(s.program().boxes.shown().size(), 1);
    QCOMPARE(s.program().boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(s.program().boxes.shown().front().text, u"وصل الدخول رقم 3 لا يحتوي على أي سطر"_s);
}

void TstStockDocuments::detailedInvoice()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    sx::Search& s = start();
    s.entry(4, QDate(2026, 3, 20), sx::kHidab);
    s.entryLine(4, QDate(2026, 3, 20), sx::kOil, 4, 250);
    s.entry(5, QDate(2026, 4, 2), sx::kHidab); // after the range
    s.entryLine(5, QDate(2026, 4, 2), sx::kOil, 1, 250);
    s.program().reopenAll();
    TForm15& w = s.open();
    printHidabMarchInvoice(s, w, u"21"_s);
    QCOMPARE(pagesPrinted(), QList<int>{7});
    QCOMPARE(printed().texts(u"P7Voucher"_s),
             (QStringList{u"10-03-2026  رقم الوصل : 2"_s, u"20-03-2026  رقم الوصل : 4"_s}));
    QCOMPARE(printed().texts(u"P7C1"_s), (QStringList{u"1"_s, u"2"_s, u"1"_s}));
    QCOMPARE(printed().texts(u"P7C2"_s), (QStringList{sx::kSugar, sx::kQuote, sx::kOil}));
    QCOMPARE(textOf(u"P7V1"_s), u"2,000.00"_s);
    QCOMPARE(textOf(u"P7V3"_s), u"2,380.00"_s);
    QCOMPARE(textOf(u"Memo136"_s), u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(2380.0));
    QCOMPARE(textOf(u"Memo167"_s), u"فاتـورة رقـم : 21"_s);
    noClippedText();

    // Closing leaves the entry vouchers unfiltered for the other windows.
    fx::click(w.BitBtn2);
    QVERIFY(!s.dm().Bon_L->Filtered());
}

// A supplier whose name, address and account line are French and 90 characters long, the
// account a postal one with its key: the supply, voucher and detailed invoices print every word
// of them, as the PDF reads back.
void TstStockDocuments::invoicesOfALongFrenchSupplier()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    const QString name = u"SARL Boulangerie Industrielle El Khair - Fabrication de pain et viennoiseries, Berrouaghia"_s;
    const QString address = u"Zone d'activités, lot n° 125, route nationale n° 1, Berrouaghia, Wilaya de Médéa (26000)"_s;
    const QString bank = u"Algérie Poste, centre de Berrouaghia - Compte courant postal 0045781236 clé 58 (W. Médéa)"_s;
    const auto open = [&]() -> TForm15& {
        search.reset();
        sx::Search& s = start();
        s.program().addSupplier(name, fx::food(), 19);
        s.program().conn().exec(u"UPDATE Fourn SET Adresse = '%1', Bank = '%2' WHERE Fourn = '%3'"_s.arg(
            QString(address).replace(u"'"_s, u"''"_s), bank, name));
        s.entry(4, QDate(2026, 3, 20), name);
        s.entryLine(4, QDate(2026, 3, 20), sx::kOil, 4, 250);
        s.program().reopenAll();
        return s.open();
    };
    const auto wholeInPdf = [&](const QString& what, const QString& supplierLine, const QString& bankLine) {
        QCOMPARE(textOf(supplierLine), u"الممون : "_s + name);
        QCOMPARE(textOf(bankLine), u"رقم الحساب : 00799999001234567890 - "_s + bank);
        QVERIFY2(printed().document.cut.isEmpty(), qPrintable(printed().document.cut.join(u'\n')));
        noClippedText();
        const QString pdf = testdocs::pdfText(printed().pdfPath).simplified();
        // Every word, read back without its punctuation (drawn from the Arabic font, the text
        // extraction keeps it apart).
        static const QRegularExpression punctuation(u"[.,()]"_s);
        for (const QString& text : { name, address, bank })
            for (QString word : text.split(u' ', Qt::SkipEmptyParts))
                QVERIFY2(pdf.contains(word.remove(punctuation)), qPrintable(what + u": "_s + word + u" missing from "_s + pdf.left(600)));
        QVERIFY2(pdf.contains(u"0045781236 clé 58"_s), qPrintable(what));
    };

    // The supply invoice over the summary.
    TForm15* w = &open();
    sx::toggle(w->RadioButton3);
    sx::toggle(w->CheckBox4);
    sx::pick(w->ComboBox4, name);
    search->program().boxes.input(u"31"_s);
    fx::click(w->BitBtn5);
    QCOMPARE(pagesPrinted(), QList<int>{3});
    wholeInPdf(u"supply invoice"_s, u"Memo111"_s, u"Memo115"_s);

    // The invoice of its voucher.
    w = &open();
    typeRange(*w, QDate(2026, 3, 1), QDate(2026, 3, 31), true);
    sx::toggle(w->RadioButton3);
    sx::toggle(w->CheckBox5);
    scrollTo(*w, 2);
    QCOMPARE(w->Edit1->text(), u"4"_s);
    search->program().boxes.input(u"32"_s);
    fx::click(w->BitBtn5);
    QCOMPARE(pagesPrinted(), QList<int>{6});
    wholeInPdf(u"voucher invoice"_s, u"Memo138"_s, u"Memo142"_s);

    // The detailed invoice of March.
    w = &open();
    typeRange(*w, QDate(2026, 3, 1), QDate(2026, 3, 31), true);
    sx::toggle(w->RadioButton3);
    sx::toggle(w->CheckBox4);
    sx::pick(w->ComboBox4, name);
    search->program().boxes.input(u"33"_s);
    fx::click(w->BitBtn5);
    QCOMPARE(pagesPrinted(), QList<int>{7});
    wholeInPdf(u"detailed invoice"_s, u"Memo162"_s, u"Memo166"_s);
}

// A supplier with no voucher in the range: no invoice of no line, no number asked; the window
// says there is nothing to print.
void TstStockDocuments::detailedInvoiceWithoutVouchers()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    sx::Search& s = start();
    TForm15& w = s.open();
    typeRange(w, QDate(2026, 4, 1), QDate(2026, 4, 30), true);
    sx::toggle(w.RadioButton3);
    sx::toggle(w.CheckBox4);
    sx::pick(w.ComboBox4, sx::kHidab);
    s.program().boxes.input(u"21"_s);
    fx::click(w.BitBtn5);
    QVERIFY(Capture::documents().empty());
    QCOMPARE(s.program().boxes.shown().size(), 1);
    QCOMPARE(s.program().boxes.shown().front().kind, ui::BoxKind::Warning);
    QCOMPARE(s.program().boxes.shown().front().text, u"لا يوجد ما يطبع"_s);
}

void TstStockDocuments::detailedInvoiceAcrossSheets_data()
{
    QTest::addColumn<int>("first");
    // Lines of the first long voucher: with 21 the next voucher's heading would be the last
    // thing on the first sheet, its lines on the second; around it the break falls elsewhere.
    QTest::newRow("20 lines") << 20;
    QTest::newRow("21 lines") << 21;
    QTest::newRow("22 lines") << 22;
}

// The supplier's vouchers of the month, a long one over the first sheet's foot and one of 70
// lines over two more sheets: every sheet's first line stands under the number and date of its
// voucher, no voucher heading ends a sheet, every line is printed once, in order.
void TstStockDocuments::detailedInvoiceAcrossSheets()
{
    QFETCH(int, first);
    text::TodayOverride today(QDate(2026, 3, 31));
    sx::Search& s = start();
    // Each voucher's lines are told apart by their unit price (voucher number x 10 + 5).
    const QList<std::pair<int, int>> vouchers{{4, first}, {5, 70}, {6, 3}};
    QStringList expected{u"90.00"_s, u"40.00"_s};   // the seeded voucher 2 of Hidab
    for (const auto& [number, lines] : vouchers) {
        const QDate day(2026, 3, 20 + number);
        s.entry(number, day, sx::kHidab);
        for (int k = 1; k <= lines; ++k) {
            s.entryLine(number, day, sx::kOil, k, number * 10 + 5);
            expected << u"%1.00"_s.arg(number * 10 + 5);
        }
    }
    s.program().reopenAll();
    TForm15& w = s.open();
    printHidabMarchInvoice(s, w, u"21"_s);
    QCOMPARE(pagesPrinted(), QList<int>{7});

    const QHash<QString, QString> heading{{u"90.00"_s, u"10-03-2026  رقم الوصل : 2"_s},
                                          {u"40.00"_s, u"10-03-2026  رقم الوصل : 2"_s},
                                          {u"45.00"_s, u"24-03-2026  رقم الوصل : 4"_s},
                                          {u"55.00"_s, u"25-03-2026  رقم الوصل : 5"_s},
                                          {u"65.00"_s, u"26-03-2026  رقم الوصل : 6"_s}};
    const auto& sheets = printed().document.sheets;
    QVERIFY(sheets.size() >= 3);
    QStringList prices;
    for (size_t k = 0; k < sheets.size(); ++k) {
        const QString where = u"sheet %1"_s.arg(k + 1);
        const report::Item* firstLine = nullptr;
        const report::Item* last = nullptr;
        std::vector<const report::Item*> headings;
        for (const report::Item& it : sheets[k].items) {
            if (it.name == u"P7Voucher"_s || it.name == u"P7Continued"_s)
                headings.push_back(&it);
            if (it.name == u"P7C4"_s) {
                prices << it.text;
                if (!firstLine)
                    firstLine = &it;
            }
            if ((it.name.startsWith(u"P7C"_s) || it.name == u"P7Voucher"_s || it.name.startsWith(u"P7T"_s))
                && (!last || it.rect.bottom() > last->rect.bottom() + 0.01))
                last = &it;
        }
        QVERIFY2(firstLine, qPrintable(where));
        // Right above the sheet's first line: its voucher's number and date, whole.
        const auto above = std::find_if(headings.begin(), headings.end(), [&](const report::Item* h) {
            return qAbs(h->rect.bottom() - firstLine->rect.top()) < 0.01;
        });
        QVERIFY2(above != headings.end(), qPrintable(where + u": no heading over the first line"_s));
        const QString voucher = heading.value(firstLine->text);
        QVERIFY2((*above)->text == voucher || (*above)->text == voucher + u" (تابع)"_s,
                 qPrintable(where + u": "_s + (*above)->text));
        for (const report::Item* h : headings)
            QVERIFY2(!h->text.isEmpty(), qPrintable(where + u": an empty voucher heading"_s));
        if (k + 1 < sheets.size())
            QVERIFY2(last && last->name != u"P7Voucher"_s, qPrintable(where + u": a voucher heading ends the sheet"_s));
    }
    QCOMPARE(prices, expected);
    noClippedText();
}

void TstStockDocuments::stockCard()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    sx::Search& s = start();
    TForm15& w = s.open();
    sx::toggle(w.RadioButton4);
    fx::click(w.BitBtn1);
    sx::pick(w.ComboBox1, sx::kOil);
    fx::click(w.BitBtn5);
    QCOMPARE(Capture::documents().size(), size_t(1));
    QVERIFY(item(u"CardTitle"_s));
    QCOMPARE(pagesPrinted(), QList<int>());
    // The two-level heads: the voucher numbers and the quantities, each over entry and exit.
    QCOMPARE(textOf(u"CardH3"_s), u"رقم الوصل"_s);
    QCOMPARE(textOf(u"CardH6"_s), u"الكميــة"_s);
    for (const QString& pair : {u"CardH3"_s, u"CardH6"_s}) {
        const QRectF head = item(pair)->rect;
        for (const QString& sub : {pair + u'a', pair + u'b'}) {
            QVERIFY(head.bottom() <= item(sub)->rect.top() + 0.5);
            QVERIFY(head.left() <= item(sub)->rect.left() + 0.5 &&
                    item(sub)->rect.right() <= head.right() + 0.5);
        }
        QCOMPARE(textOf(pair + u'a'), u"دخول"_s);
        QCOMPARE(textOf(pair + u'b'), u"خروج"_s);
    }
    QCOMPARE(printed().texts(u"CardC1"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(printed().texts(u"CardC2"_s).front(), u"31-12-2025"_s);
    QCOMPARE(printed().texts(u"CardC5"_s).front(), u"مخزون السنوات السابقة "_s);
    QCOMPARE(printed().texts(u"CardC6"_s),
             (QStringList{u"240.00"_s, u"250.00"_s, u"250.00"_s, u"250.00"_s, u"250.00"_s}));
    QCOMPARE(printed().texts(u"CardC9"_s),
             (QStringList{u"10 "_s, u"22 "_s, u"20.744 "_s, u"20 "_s, u"18 "_s}));
    QCOMPARE(textOf(u"CardYear"_s), u"2026"_s);
    QCOMPARE(textOf(u"CardArticle"_s), u"تعيين المادة : "_s + sx::kOil);
    noClippedText();
}

namespace {

qint64 cents(const QString& printed)
{
    QString plain = printed.trimmed();
    plain.remove(u',');
    return qRound64(plain.toDouble() * 100);
}

qint64 sumOf(const QStringList& printed)
{
    qint64 sum = 0;
    for (const QString& p : printed)
        sum += cents(p);
    return sum;
}

// What the delivery lines of the given vouchers (all when empty) came to, line by line as
// each voucher's invoice prints them.
qint64 delivered(sx::Search& s, const QList<int>& vouchers = {})
{
    qint64 sum = 0;
    for (const stock::StoredLine& l : stock::readEntryLines(s.program().conn()))
        if (vouchers.isEmpty() || vouchers.contains(int(l.voucher)))
            sum += stock::invoice::lineAmount(l.quantity, l.price).raw() / 100;
    return sum;
}

// Deliveries of one article at several prices, from two suppliers, one of them taxed; one line
// whose amount falls between two centimes.
void severalPrices(sx::Search& s)
{
    s.entry(4, QDate(2026, 3, 12), sx::kHidab);
    s.entryLine(4, QDate(2026, 3, 12), sx::kOil, 6, 262.5);
    s.entryLine(4, QDate(2026, 3, 12), sx::kSugar, 5, 90);
    s.entryLine(4, QDate(2026, 3, 12), sx::kQuote, 1.333, 40.25); // 53.65325
    s.entry(5, QDate(2026, 3, 14), sx::kNour);
    s.entryLine(5, QDate(2026, 3, 14), sx::kOil, 7.25, 250);
    s.entryLine(5, QDate(2026, 3, 14), sx::kPaper, 3, 615);
    s.entry(6, QDate(2026, 3, 20), sx::kHidab);
    s.entryLine(6, QDate(2026, 3, 20), sx::kOil, 2.5, 262.5);
    s.program().reopenAll();
}

} // namespace

void TstStockDocuments::documentsAddUpToTheirLines()
{
    text::TodayOverride today(QDate(2026, 3, 25));
    sx::Search& s = start();
    severalPrices(s);
    TForm15& w = s.open();

    // The supply summary: one row per article, supplier and price, each the amount of its lines.
    sx::toggle(w.RadioButton3);
    fx::click(w.BitBtn5);
    QCOMPARE(pagesPrinted(), QList<int>{4});
    QCOMPARE(printed().texts(u"P4C3"_s),
             (QStringList{sx::kOil, sx::kPaper, sx::kSugar, sx::kQuote, sx::kOil, sx::kQuote, sx::kPaper}));
    QCOMPARE(printed().texts(u"P4C6"_s),
             (QStringList{u"4,812.50"_s, u"4,800.00"_s, u"1,350.00"_s, u"100.00"_s, u"2,231.25"_s, u"53.65"_s,
                          u"1,845.00"_s}));
    QCOMPARE(sumOf(printed().texts(u"P4C6"_s)), cents(textOf(u"P4Total"_s)));
    QCOMPARE(cents(textOf(u"P4Total"_s)), delivered(s));

    // Each supplier's invoice over the summary: its deliveries, no more, no less.
    sx::toggle(w.CheckBox4);
    for (const auto& [supplier, vouchers] :
         {std::pair{sx::kHidab, QList<int>{2, 4, 6}}, std::pair{sx::kNour, QList<int>{1, 5}}}) {
        sx::pick(w.ComboBox4, supplier);
        s.program().boxes.input(u"1"_s);
        fx::click(w.BitBtn5);
        QCOMPARE(pagesPrinted(), QList<int>{3});
        QCOMPARE(sumOf(printed().texts(u"P3C5"_s)), cents(textOf(u"P3V1"_s)));
        QCOMPARE(cents(textOf(u"P3V1"_s)), delivered(s, vouchers));
        QCOMPARE(cents(textOf(u"P3V1"_s)) + cents(textOf(u"P3V2"_s)), cents(textOf(u"P3V3"_s)));
        QCOMPARE(textOf(u"Memo44"_s), stock::invoice::amountLine(text::Currency::fromRaw(cents(textOf(u"P3V3"_s)) * 100)));
    }
    QCOMPARE(textOf(u"P3V1"_s), u"11,457.50"_s); // Nour: 19.25 × 250, 8 × 600, 3 × 615

    // Each voucher's invoice.
    s.program().boxes.clear();
    sx::toggle(w.CheckBox4);
    sx::toggle(w.CheckBox5);
    for (int position = 0; position < 5; ++position) {
        scrollTo(w, position == 0 ? 0 : 1);
        const int voucher = w.Edit1->text().toInt();
        s.program().boxes.input(u"2"_s);
        fx::click(w.BitBtn5);
        QCOMPARE(pagesPrinted(), QList<int>{6});
        QCOMPARE(sumOf(printed().texts(u"P6C5"_s)), cents(textOf(u"P6V1"_s)));
        QCOMPARE(cents(textOf(u"P6V1"_s)), delivered(s, {voucher}));
        QCOMPARE(cents(textOf(u"P6V1"_s)) + cents(textOf(u"P6V2"_s)), cents(textOf(u"P6V3"_s)));
    }
    QVERIFY(s.program().boxes.texts().size() == 5); // the five number boxes, no error

    // The detailed invoice of the month for the taxed supplier.
    sx::toggle(w.CheckBox5);
    printHidabMarchInvoice(s, w, u"3"_s);
    QCOMPARE(pagesPrinted(), QList<int>{7});
    QCOMPARE(sumOf(printed().texts(u"P7C5"_s)), cents(textOf(u"P7V1"_s)));
    QCOMPARE(cents(textOf(u"P7V1"_s)), delivered(s, {2, 4, 6}));
    QCOMPARE(cents(textOf(u"P7V1"_s)) + cents(textOf(u"P7V2"_s)), cents(textOf(u"P7V3"_s)));
    QCOMPARE(textOf(u"Memo136"_s), stock::invoice::amountLine(text::Currency::fromRaw(cents(textOf(u"P7V3"_s)) * 100)));

    // The stock lists: each total is the sum of its rows.
    sx::toggle(w.RadioButton1);
    fx::click(w.BitBtn5);
    QCOMPARE(sumOf(printed().texts(u"P1C6"_s)), cents(textOf(u"P1Total"_s)));
    sx::toggle(w.RadioButton4);
    fx::click(w.BitBtn5);
    QCOMPARE(sumOf(printed().texts(u"P8C6"_s)), cents(textOf(u"P8Total"_s)));
}

void TstStockDocuments::missingVoucherStopsTheDocument()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    sx::Search& s = start();
    s.entryLine(9, QDate(2026, 3, 11), sx::kOil, 3, 250); // its voucher is gone
    s.exitLine(7, QDate(2026, 3, 13), sx::kSugar, 1);     // so is this one's
    s.program().reopenAll();
    TForm15& w = s.open();

    // The supply summary is not built: the error box names the voucher; its documents are
    // refused with the same words and nothing prints.
    sx::toggle(w.RadioButton3);
    QCOMPARE(s.program().boxes.shown().size(), 1);
    QCOMPARE(s.program().boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(s.program().boxes.shown().front().text, u"وصل الدخول رقم 9 غير موجود"_s);
    QCOMPARE(s.program().rows(u"Bon_Sort_ligne2"_s), qint64(0));
    QCOMPARE(sx::shownDesignations(w), QStringList());
    for (bool bySupplier : {false, true}) {
        if (bySupplier) {
            sx::toggle(w.CheckBox4);
            sx::pick(w.ComboBox4, sx::kHidab);
        }
        s.program().boxes.clear();
        fx::click(w.BitBtn5);
        QCOMPARE(s.program().boxes.texts(), QStringList{u"وصل الدخول رقم 9 غير موجود"_s});
        QVERIFY(Capture::documents().empty());
    }
    sx::toggle(w.CheckBox4);

    // The view stays: every entry voucher is browsed by number and invoiced as ever.
    QVERIFY(w.RadioButton3->isChecked());
    s.program().boxes.clear();
    sx::toggle(w.CheckBox5);
    QCOMPARE(w.ScrollBar1->maximum(), 2);
    QCOMPARE(w.Edit1->text(), u"1"_s);
    w.ScrollBar1->setValue(1);
    QCOMPARE(w.Edit1->text(), u"2"_s);
    QCOMPARE(sx::shownDesignations(w), (QStringList{sx::kSugar, sx::kQuote}));
    s.program().boxes.input(u"8"_s);
    fx::click(w.BitBtn5);
    QCOMPARE(s.program().boxes.texts(), QStringList{u"أدخل رقم الفاتورة :"_s});
    QCOMPARE(pagesPrinted(), QList<int>{6});
    QCOMPARE(textOf(u"P6V3"_s), u"1,190.00"_s);
    Capture::clear();
    sx::toggle(w.CheckBox5);

    // Neither is a card over either line.
    for (const auto& [article, message] : {std::pair{sx::kOil, u"وصل الدخول رقم 9 غير موجود"_s},
                                           std::pair{sx::kSugar, u"وصل الخروج رقم 7 غير موجود"_s}}) {
        s.program().boxes.clear();
        fx::click(w.BitBtn1);
        sx::pick(w.ComboBox1, sx::kPaper); // a card that can be built
        QVERIFY(s.program().boxes.shown().isEmpty());
        QVERIFY(s.program().rows(u"Fiche_stock"_s) > 0);
        sx::pick(w.ComboBox1, article);
        QCOMPARE(s.program().boxes.texts(), QStringList{message});
        QCOMPARE(s.program().rows(u"Fiche_stock"_s), qint64(0));
        QCOMPARE(w.DBGrid2->model() ? w.DBGrid2->model()->rowCount() : 0, 0);
        fx::click(w.BitBtn5);
        QVERIFY(Capture::documents().empty());
    }
}

// A card of many movements runs onto a second sheet, its column headings repeated there.
void TstStockDocuments::stockCardOnTwoSheets()
{
    text::TodayOverride today(QDate(2026, 3, 15));
    sx::Search& s = start();
    s.entry(9, QDate(2026, 3, 14), sx::kNour);
    for (int i = 0; i < 45; ++i)
        s.entryLine(9, QDate(2026, 3, 14), sx::kOil, 1, 250);
    s.program().reopenAll();
    TForm15& w = s.open();
    sx::toggle(w.RadioButton4);
    fx::click(w.BitBtn1);
    sx::pick(w.ComboBox1, sx::kOil);
    fx::click(w.BitBtn5);
    const report::Document& card = printed().document;
    QVERIFY(card.sheets.size() >= 2);
    int rows = 0;
    for (const report::Sheet& sheet : card.sheets) {
        double headingBottom = -1, firstRow = -1;
        int onSheet = 0;
        for (const report::Item& it : sheet.items) {
            if (it.name == u"CardH1")
                headingBottom = it.rect.bottom();
            if (it.name == u"CardC1" && ++onSheet == 1)
                firstRow = it.rect.top();
        }
        rows += onSheet;
        QVERIFY(onSheet > 0);
        QCOMPARE(headingBottom, firstRow);   // the headings right above the sheet's first row
    }
    QCOMPARE(rows, 50);   // the opening row, the 4 movements of the set-up and the 45 entries
    noClippedText();
}
