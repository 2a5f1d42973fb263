// The nine stock documents printed from the stock search window with today fixed: the captured
// page model (texts, objects shown) and a real PDF.
#include "SearchFixture.h"
#include "TstStockSearch.h"

#include "tests/common/Documents.h"

#include "platform/text/AmountInArabicWords.h"
#include "stock/Unit15.h"

#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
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
            QCOMPARE(printed().texts(u"P2C4"_s), QStringList{u"3.26 "_s});
        } else {
            QVERIFY(!item(u"Memo10"_s) && !item(u"Memo84"_s) && !item(u"Memo85"_s));
            QCOMPARE(printed().texts(u"P2C4"_s), (QStringList{u"4 "_s, u"4 "_s}));
        }
        break;
    case 5:
        QVERIFY(textOf(u"Memo66"_s).contains(sx::kMourad));
        QCOMPARE(printed().texts(u"P5C3"_s), QStringList{sx::kOil});
        QCOMPARE(printed().texts(u"P5C4"_s), QStringList{u"1.26 "_s});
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

    // A voucher without lines: its supplier's header and totals of 0.00.
    scrollTo(w, 1);
    QCOMPARE(w.Edit1->text(), u"3"_s);
    s.program().boxes.input(u"9"_s);
    fx::click(w.BitBtn5);
    QCOMPARE(Capture::documents().size(), size_t(2));
    QVERIFY(s.program().boxes.texts().size() == 2);
    QVERIFY(textOf(u"Memo138"_s).contains(sx::kHidab));
    QCOMPARE(printed().texts(u"P6C2"_s), QStringList());
    QCOMPARE(textOf(u"P6V1"_s), u"0.00"_s);
    QCOMPARE(textOf(u"P6V3"_s), u"0.00"_s);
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
    typeRange(w, QDate(2026, 3, 1), QDate(2026, 3, 31), true);
    sx::toggle(w.RadioButton3);
    sx::toggle(w.CheckBox4);
    sx::pick(w.ComboBox4, sx::kHidab);
    s.program().boxes.input(u"21"_s);
    fx::click(w.BitBtn5);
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
             (QStringList{u"10 "_s, u"22 "_s, u"20.74 "_s, u"20 "_s, u"18 "_s}));
    QCOMPARE(textOf(u"CardYear"_s), u"2026"_s);
    QCOMPARE(textOf(u"CardArticle"_s), u"تعيين المادة : "_s + sx::kOil);
    noClippedText();
}
