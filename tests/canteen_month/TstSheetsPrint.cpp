// The cost-price sheets and the month book printed from their windows, read on the captured page
// model: the rows, the side panels, the colours, the flags left in Efective and the errors.
#include "TstMonth.h"

#include "MonthHelpers.h"

#include "stock/CanteenSave.h"
#include "stock/CostPrice.h"
#include "stock/StockTransfer.h"
#include "stock/Unit17.h"
#include "stock/Unit27.h"
#include "stock/Unit36.h"
#include "stock/VoucherRules.h"

#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/PrintedFigures.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

struct SheetWindow
{
    SheetWindow()
    {
        form = new TForm17;
        Form17 = form;
        mx::show(form);
    }
    ~SheetWindow()
    {
        delete form;
        Form17 = nullptr;
    }
    TForm17* form;
};

// Tariffs 2 to 10 of the fixture: 3000, 100, 90, 150, 120, 110, 200, 250, 80.
void setTariffs(cx::Program& p)
{
    const int amounts[] = {3000, 100, 90, 150, 120, 110, 200, 250, 80};
    for (int code = 2; code <= 10; ++code)
        p.exec(u"UPDATE prix_table_com SET Montant = "_s +
               QString::number(qint64(amounts[code - 2]) * 10000) + u" WHERE code = '"_s +
               QString::number(code) + u'\'');
}

// Two December days, one November day; bread and meat carried over.
void fixtureMonth(cx::Program& p)
{
    setTariffs(p);
    mx::addCanteenDay(p, QDate(2025, 11, 30), {90, 0, 9, 9, 9, 9, 9, 9, 9, 9}, 1, 1, true);
    mx::addCanteenDay(p, QDate(2025, 12, 1), {60, 0, 2, 1, 3, 1, 0, 0, 1, 0}, 12000, 11000);
    mx::addCanteenDay(p, QDate(2025, 12, 2), {40, 0, 2, 1, 1, 1, 2, 1, 0, 1}, 8000, 9000);
    p.insert(u"Stock 31-12"_s, {{u"Désignation"_s, u"خبز"_s},
                                {u"Categ"_s, cx::bakery()},
                                {u"Quantite"_s, 100},
                                {u"Prix"_s, 150000}});
    p.insert(
        u"Stock 31-12"_s,
        {{u"Désignation"_s, u"لحم"_s}, {u"Categ"_s, cx::meat()}, {u"Quantite"_s, 10}, {u"Prix"_s, 10000000}});
    p.addExit(u"خبز"_s, cx::bakery(), QDate(2025, 11, 20), 30);
    p.addExit(u"خبز"_s, cx::bakery(), QDate(2025, 12, 1), 50);
    p.addExit(u"لحم"_s, cx::meat(), QDate(2025, 12, 5), 12);
}

const report::Sheet& firstSheet()
{
    return report::Capture::documents().back().document.sheets.front();
}

void checkDocument(double margin)
{
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QVERIFY2(doc.outsideMargins(margin).isEmpty(), qPrintable(doc.outsideMargins(margin).join(u'\n')));
}

void ordinaryLines(cx::Program& p)
{
    TDataModule1& dm = p.dm();
    QCOMPARE(dm.Bon_sort_ligne->MasterSource(), dm.DataSource18);
    QCOMPARE(dm.Bon_sort_ligne->IndexFieldNames(), u"N°_BS"_s);
    QVERIFY(!dm.Bon_sort_ligne->Filtered() && !dm.Bon_sort_ligne->OnFilterRecord());
    QVERIFY(!dm.Efective->Filtered());
}

} // namespace

void TstSheetsPrint::monthSheetDocument()
{
    cx::Program p;
    fixtureMonth(p);
    SheetWindow w;
    QCOMPARE(w.form->DateTimePicker1->date(), QDate(2025, 12, 15));
    QTest::mouseClick(w.form->BitBtn3, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList{});
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.document.sheets.size(), size_t(1));
    const report::Sheet& s = firstSheet();
    QCOMPARE(s.design, u"Page1"_s);
    // Only the month's days, with their differences: 1,000 above the spending (teal), then 1,000
    // below it (red); cost per person fed 11,000 / 68 = 161.76 above 100 a day (red), 9,000 / 49.
    QCOMPARE(cx::textsOf(s, u"Memo20"_s), (QStringList{u"01-12-2025"_s, u"02-12-2025"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo27"_s), (QStringList{u"1,000.00"_s, u"-1,000.00"_s}));
    std::vector<QColor> colours;
    for (const report::Item& it : s.items)
        if (it.name == u"Memo27"_s || it.name == u"Memo28"_s)
            colours.push_back(it.font.color);
    QCOMPARE(colours.size(), size_t(4));
    QCOMPARE(colours[0], QColor(0, 0x80, 0x80));
    QCOMPARE(colours[1], QColor(Qt::red));
    QCOMPARE(colours[2], QColor(Qt::red));
    QCOMPARE(colours[3], QColor(Qt::red));
    QCOMPARE(cx::textsOf(s, u"Memo28"_s), (QStringList{u"161.76"_s, u"183.67"_s}));
    // The summary: 117 fed, 20,000 allowed and spent; 20,000 / 117 = 170.94, equal to the allowed
    // credit per person: not above, green.
    QCOMPARE(cx::textOf(s, u"Memo31"_s), u"117.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo34"_s), u"0.00"_s);
    QCOMPARE(cx::itemOf(s, u"Memo35"_s)->font.color, QColor(0, 0x80, 0));
    // The side panel, as worked out in the cost-price rules.
    QCOMPARE(cx::textOf(s, u"TableCell14"_s), u"50.00"_s);
    QCOMPARE(cx::textOf(s, u"TableCell56"_s), u"67.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo72"_s), u"10,750.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo59"_s), u"292,920.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo1"_s), u"4.60"_s);
    QCOMPARE(cx::itemOf(s, u"Memo1"_s)->font.color, QColor(0, 0x80, 0));
    QCOMPARE(cx::textOf(s, u"Memo43"_s), u"متوسطة الأمير عبد القادر - تلمسان"_s);
    checkDocument(5);
    // The flags mark the printed month; the exit lines are back in their state.
    QCOMPARE(mx::checkedDays(p), (QStringList{u"2025-12-01"_s, u"2025-12-02"_s}));
    ordinaryLines(p);
    QCOMPARE(w.form->ProgressBar1->value(), 0);
    QVERIFY(cx::pdfText(doc.pdfPath).contains(u"10,750.00"_s));
    if (!qEnvironmentVariableIsEmpty("QASREL_KEEP_PAGES"))
        QFile::copy(doc.pdfPath,
                    QDir(qEnvironmentVariable("QASREL_KEEP_PAGES")).filePath(u"month_sheet.pdf"_s));
}

void TstSheetsPrint::periodSheetDocument()
{
    cx::Program p;
    fixtureMonth(p);
    mx::addCanteenDay(p, QDate(2025, 10, 10), {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1000, 1000);
    SheetWindow w;
    w.form->RadioButton2->click();
    QVERIFY(!w.form->DateTimePicker1->isEnabled() && w.form->DateTimePicker2->isEnabled());
    w.form->DateTimePicker2->setDate(QDate(2025, 10, 1));
    QTest::mouseClick(w.form->BitBtn3, Qt::LeftButton);
    const report::Sheet& s = firstSheet();
    QCOMPARE(s.design, u"Page2"_s);
    // October, November and December, each with its days; November's one day spent what it had.
    const QStringList months = cx::textsOf(s, u"Memo130"_s);
    QCOMPARE(months.size(), 3);
    QCOMPARE(months[2], u"ديسمبر/2025"_s);
    QCOMPARE(cx::textsOf(s, u"Memo132"_s), (QStringList{u"1,000.00"_s, u"1.00"_s, u"20,000.00"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo134"_s), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    // The 31-12 value of the period counts every draw up to December: 80 × 15 + 10 × 1,000.
    QCOMPARE(cx::textOf(s, u"Memo161"_s), u"11,200.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo85"_s), u"3.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo78"_s), u"2025"_s);
    checkDocument(5);
    // No flag after a period sheet; the month rows stay in Fiche_stock.
    QCOMPARE(mx::checkedDays(p), QStringList{});
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM Fiche_stock"_s).toInt(), 3);
    ordinaryLines(p);
    const report::CapturedDocument& doc = report::Capture::documents().back();
    if (!qEnvironmentVariableIsEmpty("QASREL_KEEP_PAGES"))
        QFile::copy(doc.pdfPath,
                    QDir(qEnvironmentVariable("QASREL_KEEP_PAGES")).filePath(u"period_sheet.pdf"_s));
}

void TstSheetsPrint::flagsAndErrors()
{
    cx::Program p;
    fixtureMonth(p);
    SheetWindow w;
    // A missing tariff: the error box, nothing written.
    p.exec(u"DELETE FROM prix_table_com WHERE code = '9'"_s);
    const size_t printed = report::Capture::documents().size();
    QTest::mouseClick(w.form->BitBtn3, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList{given(u"incompleteTariffs"_s)});
    QCOMPARE(mx::checkedDays(p), QStringList{u"2025-11-30"_s});
    QCOMPARE(report::Capture::documents().size(), printed);
    ordinaryLines(p);

    // An error in the report engine: the flags were written with the print, the tables are back.
    setTariffs(p);
    p.insert(u"prix_table_com"_s,
             {{u"code"_s, u"9"_s}, {u"Montant"_s, 2500000}, {u"Désignation"_s, u"ضيوف"_s}});
    p.boxes.clear();
    w.form->frxReport1.onBeforePrint(u"MasterData1"_s, [] { throw text::Error(u"تعذر تحضير التقرير"_s); });
    QTest::mouseClick(w.form->BitBtn3, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList{u"تعذر تحضير التقرير"_s});
    ordinaryLines(p);
    QCOMPARE(w.form->ProgressBar1->value(), 0);
    QCOMPARE(mx::checkedDays(p), (QStringList{u"2025-12-01"_s, u"2025-12-02"_s}));
}

void TstSheetsPrint::monthBookDocument()
{
    cx::Program p;
    p.exec(u"UPDATE \"Etablissement\" SET Nom_qasrel = 'بن يوسف مريم'"_s);
    p.dm().ADOTable5->Close();
    p.dm().ADOTable5->Open();
    // The longest names a day's list makes (twenty letters of name, twenty of first name) print
    // whole in both tables: the first name that ends them included.
    const QString longName = u"عبد الرحمان الإدريسي محمد الأمين عبد الحق"_s;
    mx::addBookRow(p, longName, QDate(2025, 12, 4), 100, true);
    mx::addBookRow(p, longName, QDate(2025, 12, 1), 120, false, {1, 3, 31}, 100);
    mx::addBookRow(p, u"علي"_s, QDate(2025, 12, 2), 80, false, {2}, 0);
    mx::addBookRow(p, u"قديم"_s, QDate(2025, 11, 2), 80, false, {2}, 0);
    auto* form = new TForm36;
    Form36 = form;
    mx::show(form);
    QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
    const report::CapturedDocument& doc = report::Capture::documents().back();
    const report::Sheet& s = doc.document.sheets.front();
    QVERIFY(s.landscape);
    QCOMPARE(cx::textOf(s, u"Memo69"_s), text::formatDate(u"MMMM/YYY"_s, QDate(2025, 12, 15)));
    // The flat-rate table: its line number, name and Montant × 30.
    QCOMPARE(cx::textsOf(s, u"Memo90"_s), QStringList{u"1"_s});
    QCOMPARE(cx::textsOf(s, u"Memo91"_s), QStringList{longName});
    QCOMPARE(cx::textsOf(s, u"Memo93"_s), QStringList{u"3,000.00"_s});
    // The per-meal table: numbered rows, days "0"/"1", day 3 highlighted, not day 1.
    QCOMPARE(cx::textsOf(s, u"Memo200"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo201"_s), (QStringList{longName, u"علي"_s}));
    QCOMPARE(doc.document.cut, QStringList());
    QCOMPARE(cx::textsOf(s, u"Memo203"_s), (QStringList{u"1"_s, u"0"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo205"_s), (QStringList{u"1"_s, u"0"_s}));
    const report::Item* day1 = cx::itemOf(s, u"Memo203"_s);
    const report::Item* day3 = cx::itemOf(s, u"Memo205"_s);
    QCOMPARE(day1->font.color, QColor(Qt::black));
    QCOMPARE(day3->font.color, QColor(Qt::red));
    QCOMPARE(day3->fill, QColor(0xcc, 0xff, 0xcc));
    QCOMPARE(cx::textsOf(s, u"Memo234"_s), (QStringList{u"3"_s, u"1"_s}));
    // Owed 360 and 80, paid 100: the sums of the per-meal table only.
    QCOMPARE(cx::textsOf(s, u"Memo236"_s), (QStringList{u"360.00"_s, u"80.00"_s}));
    QCOMPARE(cx::textOf(s, u"Memo401"_s), u"440.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo402"_s), u"100.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo403"_s), u"340.00"_s);
    QCOMPARE(cx::textOf(s, u"Memo405"_s), u"بن يوسف مريم"_s);
    checkDocument(5);
    // A picture of the page, to look at.
    if (!qEnvironmentVariableIsEmpty("QASREL_KEEP_PAGES"))
        QFile::copy(doc.pdfPath,
                    QDir(qEnvironmentVariable("QASREL_KEEP_PAGES")).filePath(u"month_book.pdf"_s));
    delete form;
    Form36 = nullptr;
}

void TstSheetsPrint::newUserMonth()
{
    // The shipped database; the bursar has stored the tariffs of the year.
    cx::Program p;
    setTariffs(p);
    // A supplier added in the suppliers' file.
    {
        TForm27 suppliers;
        Form27 = &suppliers;
        mx::show(&suppliers);
        QTest::mouseClick(suppliers.ToolButton9, Qt::LeftButton);
        cx::type(suppliers.DBEdit2, u"بن علي"_s);
        cx::type(suppliers.DBEdit1, u"كريم"_s);
        QTest::mouseClick(suppliers.ToolButton13, Qt::LeftButton);
        Form27 = nullptr;
    }
    QCOMPARE(p.scalar(u"SELECT Fourn FROM Fourn"_s).toString(), u"بن علي كريم"_s);
    // The entry vouchers find it by its display name.
    QVERIFY(stock::findSupplier(p.conn(), u"بن علي كريم"_s).has_value());

    // Two canteen days saved: an internal assistant at the flat rate, a teacher at lunch.
    p.addEmployee(7, u"بلعيد"_s, u"سمير"_s, 8, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    p.addEmployee(8, u"مراد"_s, u"نادية"_s, 11, {{u"check1"_s, 1}, {u"Déjener"_s, 1}});
    for (int d : {1, 2}) {
        const QDate day(2025, 12, d);
        p.exec(u"DELETE FROM table_com"_s);
        cx::Row flat{{u"Num"_s, 7},
                     {u"Date"_s, day.toString(u"yyyy-MM-dd 00:00:00"_s)},
                     {u"Nom_prénom"_s, u"سمير بلعيد"_s},
                     {u"Fonction"_s, u"مساعد تربوي"_s},
                     {u"Montant"_s, 1000000},
                     {u"Check"_s, 1},
                     {u"Mois"_s, 12}};
        cx::Row meal{{u"Num"_s, 8},
                     {u"Date"_s, day.toString(u"yyyy-MM-dd 00:00:00"_s)},
                     {u"Nom_prénom"_s, u"نادية مراد"_s},
                     {u"Fonction"_s, u"أستاذة"_s},
                     {u"Montant"_s, 1500000},
                     {u"Check"_s, 0},
                     {u"Déjener"_s, 1},
                     {u"Mois"_s, 12},
                     {QString::number(d), 1}};
        p.insert(u"table_com"_s, flat);
        p.insert(u"table_com"_s, meal);
        stock::canteen::SaveFigures f;
        f.day = day;
        f.consumption = text::Currency::fromDouble(9000);
        f.totalFed = 62;
        f.credit = text::Currency::fromDouble(12000);
        f.lunches = 62;
        f.totals = {60, 0, 1, 0, 1, 0, 0, 0, 0, 0};
        // Saved at the tariffs of the year, as the window gives them.
        const double tariffs[] = {0, 3000, 100, 90, 150, 120, 110, 200, 250, 80};
        for (size_t k = 0; k < f.tariffs.size(); ++k)
            f.tariffs[k] = text::Currency::fromDouble(tariffs[k]);
        stock::canteen::saveDay(p.conn(), f);
    }

    // The month book of today's month: 100 × 30 for the flat rate, 150 × 2 days for the teacher.
    auto* book = new TForm36;
    Form36 = book;
    mx::show(book);
    QCOMPARE(mx::bookRows(p),
             (QStringList{u"سمير بلعيد 3000.00/0.00/3000.00"_s, u"نادية مراد 300.00/0.00/300.00"_s}));
    mx::clickCell(book->DBGrid1, 1, u"Vers"_s);
    mx::pressEnter();
    mx::typeIntoFocus(u"300"_s);
    mx::pressEnter();
    QCOMPARE(mx::bookRows(p)[1], u"نادية مراد 300.00/300.00/0.00"_s);
    // The flat-rate subscriber's row of this month goes; he stays a subscriber.
    mx::clickCell(book->DBGrid1, 0, u"Nom_Prénom"_s);
    p.boxes.yes();
    QTest::mouseClick(book->ToolButton13, Qt::LeftButton);
    QCOMPARE(mx::bookRows(p), QStringList{u"نادية مراد 300.00/300.00/0.00"_s});
    QCOMPARE(p.scalar(u"SELECT forfitaire_int FROM \"Employé\" WHERE \"N°\" = 7"_s).toInt(), 1);
    QTest::mouseClick(book->BitBtn6, Qt::LeftButton);
    QCOMPARE(report::Capture::documents().back().texts(u"Memo201"_s), QStringList{u"نادية مراد"_s});
    delete book;
    Form36 = nullptr;

    // The month sheet and a period sheet.
    {
        SheetWindow w;
        QTest::mouseClick(w.form->BitBtn3, Qt::LeftButton);
        const report::Sheet& s = firstSheet();
        QCOMPARE(cx::textsOf(s, u"Memo20"_s), (QStringList{u"01-12-2025"_s, u"02-12-2025"_s}));
        // Common table: 2 internal assistants × 100 + 2 teachers × 150.
        QCOMPARE(cx::textOf(s, u"Memo60"_s), u"500.00"_s);
        w.form->RadioButton2->click();
        w.form->DateTimePicker2->setDate(QDate(2025, 9, 1));
        QTest::mouseClick(w.form->BitBtn3, Qt::LeftButton);
        QCOMPARE(cx::textsOf(firstSheet(), u"Memo130"_s).size(), 1);
    }

    // The year changes: from the tool bar, then from the menu.
    p.addArticle(u"خبز"_s, cx::bakery(), 15, 40);
    p.addExit(u"خبز"_s, cx::bakery(), QDate(2025, 12, 1), 10);
    QVERIFY(stock::TransferStockToNewYear(p.dm(), true, true));
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM Bon_Sort_Ligne"_s).toInt(), 0);
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM Efective"_s).toInt(), 0);
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM table_com1"_s).toInt(), 0);
    QCOMPARE(p.scalar(u"SELECT Quantite FROM \"Stock 31-12\""_s).toDouble(), 40.0);
    mx::addBookRow(p, u"نادية مراد"_s, QDate(2026, 1, 5), 150, false, {5});
    QVERIFY(stock::TransferStockToNewYear(p.dm(), true, false));
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM table_com1"_s).toInt(), 1);
}

// February of a school whose deliveries fall on half centimes: the sheet's consumption less the
// value drawn from the 31-12 stock (21,814.375 exactly, printed 21,814.38) is the difference of
// the two figures printed, and so is every figure of its side panel.
void TstSheetsPrint::monthSheetSubtractsAsPrinted()
{
    cx::Program p;
    setTariffs(p);
    mx::addCanteenDay(p, QDate(2026, 2, 3), {60, 20, 2, 1, 3, 1, 0, 1, 1, 0}, 60000.125, 50000);
    mx::addCanteenDay(p, QDate(2026, 2, 4), {58, 21, 2, 1, 2, 1, 1, 0, 0, 1}, 45000.375, 44061.93);
    p.insert(u"Stock 31-12"_s,
             {{u"Désignation"_s, u"لحم"_s}, {u"Categ"_s, cx::meat()}, {u"Quantite"_s, 2.5}, {u"Prix"_s, 87257500}});
    p.addExit(u"لحم"_s, cx::meat(), QDate(2026, 2, 5), 2.5);
    text::TodayOverride february(QDate(2026, 2, 20)); // the window opens on the month of today
    SheetWindow w;
    QTest::mouseClick(w.form->BitBtn3, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList{});
    const report::Sheet& s = firstSheet();
    QCOMPARE(cx::textOf(s, u"Memo61"_s), u"94,061.93"_s);
    QCOMPARE(cx::textOf(s, u"Memo72"_s), u"21,814.38"_s);
    QCOMPARE(cx::textOf(s, u"Memo75"_s), u"72,247.55"_s);
    // The days' credits, 60,000.13 and 45,000.38, sum to 105,000.51 as printed.
    QCOMPARE(cx::textOf(s, u"Memo32"_s), u"105,000.51"_s);
    const printedfigures::Outcome o = printedfigures::check(report::Capture::documents().back());
    QVERIFY2(o.faults.isEmpty(), qPrintable(o.faults.join(u'\n')));
    QVERIFY(o.checks >= 10);
}

// A member's price changed within the month (37.25 for three days, then 40.00 for two): his row
// prints a line per price, each with its meals and amount, the row's payment and what is left
// beside them; the guests of the sector print their head count as their meals.
void TstSheetsPrint::monthBookRowsMultiplyAfterATariffChange()
{
    cx::Program p;
    mx::addBookRow(p, u"بوزيد كريم"_s, QDate(2025, 12, 1), 37.25, false, {1, 2, 3, 8, 9}, 100, 7);
    const auto posted = [&](const QString& name, int num, int day, double price, double charged) {
        p.insert(u"table_com_jour"_s, {{u"Date"_s, QDate(2025, 12, day).toString(u"yyyy-MM-dd 00:00:00"_s)},
                                       {u"Num"_s, num},
                                       {u"Nom_prénom"_s, name},
                                       {u"Montant"_s, qRound64(price * 10000)},
                                       {u"Montant_G"_s, qRound64(charged * 10000)},
                                       {u"Check"_s, 0},
                                       {u"Jour"_s, 1}});
    };
    for (int day : {1, 2, 3})
        posted(u"بوزيد كريم"_s, 7, day, 37.25, 37.25);
    for (int day : {8, 9})
        posted(u"بوزيد كريم"_s, 7, day, 40, 40);
    const QString guests = stock::canteen::classCaption(8);
    mx::addBookRow(p, guests, QDate(2025, 12, 2), 12.125, false, {2}, 0);
    posted(guests, 0, 2, 12.125, 36.375);
    auto* form = new TForm36;
    Form36 = form;
    mx::show(form);
    QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
    const report::Sheet& s = report::Capture::documents().back().document.sheets.front();
    QCOMPARE(cx::textsOf(s, u"Memo234"_s), (QStringList{u"3\n2"_s, u"3"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo235"_s), (QStringList{u"37.25\n40.00"_s, u"12.125"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo236"_s), (QStringList{u"111.75\n80.00"_s, u"36.38"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo237"_s), (QStringList{u"100.00"_s, u"0.00"_s}));
    QCOMPARE(cx::textsOf(s, u"Memo238"_s), (QStringList{u"91.75"_s, u"36.38"_s}));
    QCOMPARE(cx::textOf(s, u"Memo401"_s), u"228.13"_s);
    QCOMPARE(cx::textOf(s, u"Memo403"_s), u"128.13"_s);
    // What the book keeps is what the rows print: 191.75 and 36.375 owed.
    QCOMPARE(mx::bookRows(p), (QStringList{u"بوزيد كريم 191.75/100.00/91.75"_s, guests + u" 36.38/0.00/36.38"_s}));
    const printedfigures::Outcome o = printedfigures::check(report::Capture::documents().back());
    QVERIFY2(o.faults.isEmpty(), qPrintable(o.faults.join(u'\n')));
    QCOMPARE(o.checks, 3 + 2 + 3);
    checkDocument(5);
    delete form;
    Form36 = nullptr;
}
