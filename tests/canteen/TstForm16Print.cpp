// The daily consumption sheet printed from the canteen day window: refused without diners, an
// engine failure that leaves the shared tables and the save alone, and the captured document
// read against the day's figures.
#include "CanteenFixture.h"
#include "Form16Helpers.h"
#include "TstCanteen.h"

#include "stock/Unit16.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "tests/common/GivenTexts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace stock::canteen;
using report::Capture;

namespace {

std::unique_ptr<cx::Program> program;
TForm16* form = nullptr;
const QDate kDay(2025, 12, 10);

void printSheet()
{
    QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
}

// The print must hand back the line tables unfiltered, with no record filter, their master sources
// and their index fields, whether it succeeds, is refused or throws.
void verifyOrdinaryLines()
{
    TDataModule1& dm = program->dm();
    QCOMPARE(dm.Bon_ligne->Filter(), QString());
    QVERIFY(!dm.Bon_ligne->Filtered());
    QVERIFY(!dm.Bon_ligne->OnFilterRecord());
    QCOMPARE(dm.Bon_ligne->MasterSource(), dm.DataSource14);
    QCOMPARE(dm.Bon_ligne->IndexFieldNames(), u"N°_BL"_s);
    QCOMPARE(dm.Bon_sort_ligne->Filter(), QString());
    QVERIFY(!dm.Bon_sort_ligne->Filtered());
    QCOMPARE(dm.Bon_sort_ligne->MasterSource(), dm.DataSource18);
    QCOMPARE(dm.Bon_sort_ligne->IndexFieldNames(), u"N°_BS"_s);
    QCOMPARE(dm.Bon_sort_ligne->MasterFields(), u"N°_BS"_s);
}

const report::Sheet& sheet(int i)
{
    // Reads the newest captured document, so after several prints in one test it returns the
    // sheets of the last one; index 0 is the Page1 sheet and index 1 the Page3 sheet in the
    // captures checked here.
    return Capture::documents().back().document.sheets.at(size_t(i));
}

} // namespace

// Each test starts from a new program: three staff members (only number 2 ticked as a flat-rate
// subscriber), the fixture's sheet movements, and the day window opened on kDay.
void TstForm16Print::init()
{
    program = std::make_unique<cx::Program>();
    cx::setTariffs(*program,
                   {{1, 3000}, {2, 1500}, {3, 300}, {4, 200}, {5, 50}, {6, 40}, {8, 60}, {9, 70}, {10, 80}});
    program->addEmployee(1, u"بن علي"_s, u"أحمد"_s, 11, {{u"Fonction"_s, u"أستاذ التعليم المتوسط"_s}});
    program->addEmployee(2, u"مرابط"_s, u"يوسف"_s, 9,
                         {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}, {u"Fonction"_s, u"مساعد التربية"_s}});
    program->addEmployee(3, u"حمدي"_s, u"ليلى"_s, 6, {{u"Fonction"_s, u"عامل مهني"_s}});
    cx::putMovements(*program, cx::sheetMovements());
    form = cx::openForm16();
    cx::pickDay(form, kDay);
}

void TstForm16Print::cleanup()
{
    // The form is closed before the program is reset, since the form works on the program's data
    // module.
    cx::closeForm16(form);
    form = nullptr;
    program.reset();
}

void TstForm16Print::refusedWithoutDiners()
{
    // Staff member 2 is the only one ticked in init, so unticking him brings the persons fed in
    // Edit11 to zero, which is the case the print must refuse.
    cx::clickCell(form, 2, u"check1"_s); // the subscriber leaves: nobody is fed
    QCOMPARE(form->Edit11->text(), u"0"_s);
    // The extra stock-card row, the typed Edit12 text and the focus on BitBtn11 are state the
    // refusal must leave alone: the row count stays 1 and focus moves to Edit1.
    program->insert(u"Fiche_stock"_s, {{u"Désignation"_s, u"بطاقة مخزون"_s}});
    cx::type(form->Edit12, u"ل"_s);
    form->BitBtn11->setFocus();

    printSheet();
    // A refused print shows one warning and captures no document, and it neither enables the save
    // button BitBtn11 nor sets DaySheetPrinted or the consumption value in Edit64.
    QCOMPARE(program->boxes.texts(), QStringList{given(u"noDiners"_s)});
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Warning);
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    QVERIFY(Capture::documents().empty());
    QVERIFY(!form->BitBtn11->isEnabled());
    QVERIFY(!Unit16::DaySheetPrinted);
    QCOMPARE(form->Edit64->text(), u"0"_s);
    QVERIFY(!program->dm().ADOTable1->Filtered());
    QCOMPARE(program->scalar(u"SELECT COUNT(*) FROM Fiche_stock"_s).toInt(), 1);
    verifyOrdinaryLines();
}

void TstForm16Print::errorLeavesTablesAndSaveAlone()
{
    cx::runStep(form, u"Edit38=4"_s);
    cx::type(form->Edit12, u"ي"_s);
    TDataModule1& dm = program->dm();
    // Bon_sort_ligne is detached from its master and filtered before printing, so
    // verifyOrdinaryLines afterwards shows the print puts it back even when the engine throws.
    dm.Bon_sort_ligne->setMasterSource(nullptr);
    dm.Bon_sort_ligne->setFilter(u"[Quantite] > 100"_s);
    dm.Bon_sort_ligne->setFiltered(true);
    const int rowsBefore = int(program->dayList().size());
    // The hook throws while MasterData1 is being prepared, so the print fails inside the report
    // engine; the error text comes back as an Error box.
    form->frxReport1.onBeforePrint(u"MasterData1"_s, [] { throw text::Error(u"تعذر تحضير التقرير"_s); });

    printSheet();
    QCOMPARE(program->boxes.texts(), QStringList{u"تعذر تحضير التقرير"_s});
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Error);
    QVERIFY(Capture::documents().empty());
    verifyOrdinaryLines();
    QVERIFY(!dm.ADOTable1->Filtered());
    QVERIFY(!dm.Table_com->Filtered());
    QCOMPARE(int(program->dayList().size()), rowsBefore);
    // No leftover "/" row in the day list means the closing line added for printing was taken out
    // again after the failure.
    for (const DayRow& r : program->dayList())
        QVERIFY(r.name != u"/"_s);
    QVERIFY(!form->BitBtn11->isEnabled());
    QVERIFY(!Unit16::DaySheetPrinted);
    QCOMPARE(form->Edit64->text(), u"0"_s);
    QCOMPARE(form->ProgressBar1->value(), 0);
}

void TstForm16Print::document()
{
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Déjener"_s);
    cx::clickCell(form, 3, u"check1"_s);
    cx::clickCell(form, 3, u"Petit_déj"_s);
    cx::clickCell(form, 3, u"Diner"_s);
    for (const char16_t* step : {u"Edit1=30", u"Edit34=32", u"Edit44=30", u"Edit35=12", u"Edit48=02",
                                 u"Edit43=1", u"Edit41=2", u"Edit52=1"})
        cx::runStep(form, QString::fromUtf16(step));
    // 114 is the sum of the attendance totals printed below (31 + 48 + 35) after the typed counts
    // and the ticked cells.
    QCOMPARE(form->Edit11->text(), u"114"_s);
    form->Memo1->setPlainText(u" - حليب - خبز"_s);
    form->Memo2->setPlainText(u" - كسكس - دجاج  - [frxDBDataset5.\"Nom\"]"_s);
    // The common-table names are recorded before printing, so the printed list and the list left
    // afterwards can both be compared with them.
    const QStringList listBefore = [] {
        QStringList names;
        for (const DayRow& r : program->dayList())
            names << r.name;
        return names;
    }();
    // The grid's record number is kept so the print can be shown to return ADOTable1 to the same
    // row.
    const int gridRow = program->dm().ADOTable1->RecNo();

    printSheet();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(Capture::documents().size(), size_t(1));
    const report::CapturedDocument& doc = Capture::documents().front();
    QCOMPARE(doc.document.sheets.size(), size_t(2));
    const report::Sheet& one = sheet(0);
    const report::Sheet& three = sheet(1);
    QCOMPARE(one.design, u"Page1"_s);
    QCOMPARE(three.design, u"Page3"_s);

    // Titles and day lines.
    QCOMPARE(cx::textOf(one, u"Memo43"_s), u"متوسطة الأمير عبد القادر - تلمسان"_s);
    QCOMPARE(cx::textOf(one, u"Memo44"_s),
             u"ورقــــــــــــــــــــــــــة الإستهــــــــــــــــــلاك اليوميـــــــــــــــــــــة"_s);
    QCOMPARE(cx::textOf(one, u"Memo45"_s), u"يـــــــوم : 10-12-2025"_s);
    QCOMPARE(cx::textOf(three, u"Memo73"_s), u"يـــــــوم : 10-12-2025"_s);
    QCOMPARE(cx::textOf(three, u"Memo69"_s).left(4), u"ورقـ"_s);

    // Item rows in order, with their formats.
    const QStringList names{u"خبز"_s, u"دجاج"_s, u"لحم غنم"_s, u"Riz"_s,   u"riz"_s,  u"حليب"_s,
                            u"زيت"_s, u"عدس"_s,  u"عـدس"_s,    u"بطاطا"_s, u"طماطم"_s};
    QCOMPARE(cx::textsOf(one, u"Memo47"_s), names);
    QCOMPARE(cx::textsOf(three, u"Memo82"_s), names);
    QCOMPARE(cx::textsOf(one, u"Memo46"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                                                         u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s}));
    auto rowOf = [](const report::Sheet& s, int row, std::initializer_list<int> memos) {
        QStringList out;
        for (int m : memos)
            out << cx::textsOf(s, u"Memo"_s + QString::number(m)).value(row);
        return out;
    };
    // Row 0 traced: 90 + 80 = 170 available, 17.5 issued at 15.00 makes 262.50, and 170 − 17.5
    // leaves 152.5; quantities print with a trailing space, money with two decimals.
    QCOMPARE(rowOf(one, 0, {48, 49, 50, 51, 52, 53, 54, 55}),
             (QStringList{u"90 "_s, u"80 "_s, u"16.00"_s, u"170 "_s, u"17.5 "_s, u"15.00"_s, u"262.50"_s,
                          u"152.5 "_s}));
    // Row 1: 0 + 40 = 40, 12 × 450.00 = 5,400.00, 40 − 12 = 28 left; the thousands separator
    // appears in Memo54 values.
    QCOMPARE(rowOf(one, 1, {48, 49, 50, 51, 52, 53, 54, 55}),
             (QStringList{u"0 "_s, u"40 "_s, u"450.00"_s, u"40 "_s, u"12 "_s, u"450.00"_s, u"5,400.00"_s,
                          u"28 "_s}));
    QCOMPARE(rowOf(one, 2, {48, 50, 53, 54}), (QStringList{u"0 "_s, u"0.00"_s, u"1,800.00"_s, u"0.00"_s}));
    QCOMPARE(rowOf(three, 0, {83, 84, 85, 86, 87, 88, 89}),
             (QStringList{u"90 "_s, u"80 "_s, u"16.00"_s, u"170 "_s, u"17.5 "_s, u"15.00"_s, u"152.5 "_s}));
    // Memo101 prints the total with a thousands separator and Memo109 the same value without one.
    QCOMPARE(cx::textOf(one, u"Memo101"_s), u"5,862.50"_s);
    QCOMPARE(cx::textOf(one, u"Memo109"_s), u"5862.50"_s);
    QCOMPARE(cx::itemOf(one, u"Memo101"_s)->font.color, QColor(0, 0, 255));

    // Attendance: each count as typed (the teachers' dinner in TableCell28), then the sums.
    const std::pair<const char16_t*, const char16_t*> cells[] = {
        {u"TableCell16", u"30"},  {u"TableCell15", u"32"}, {u"TableCell14", u"30"}, {u"TableCell20", u"12"},
        {u"TableCell19", u"0"},   {u"TableCell24", u"1"},  {u"TableCell33", u"1"},  {u"TableCell28", u"02"},
        {u"TableCell38", u"1"},   {u"TableCell36", u"1"},  {u"TableCell45", u"2"},  {u"TableCell48", u"1"},
        {u"TableCell53", u"1"},   {u"TableCell58", u"31"}, {u"TableCell57", u"48"}, {u"TableCell56", u"35"},
        {u"TableCell64", u"114"}, {u"Memo111", u"114"}};
    for (const auto& [name, value] : cells)
        QCOMPARE(cx::textOf(one, QString::fromUtf16(name)), QString::fromUtf16(value));
    const std::pair<const char16_t*, const char16_t*> grouped[] = {
        {u"TableCell68", u"30"}, {u"TableCell71", u"12"}, {u"TableCell76", u"0"},  {u"TableCell74", u"1"},
        {u"TableCell79", u"1"},  {u"TableCell78", u"02"}, {u"TableCell84", u"1"},  {u"TableCell82", u"1"},
        {u"TableCell87", u"3"},  {u"TableCell86", u"1"},  {u"TableCell92", u"31"}, {u"TableCell91", u"48"},
        {u"TableCell90", u"35"}};
    for (const auto& [name, value] : grouped)
        QCOMPARE(cx::textOf(three, QString::fromUtf16(name)), QString::fromUtf16(value));

    // Menus, printed as typed (a bracket is no expression).
    QCOMPARE(cx::textOf(one, u"Memo98"_s), u" - حليب - خبز"_s);
    QCOMPARE(cx::textOf(one, u"Memo99"_s), u" - كسكس - دجاج  - [frxDBDataset5.\"Nom\"]"_s);
    QCOMPARE(cx::textOf(one, u"Memo107"_s), QString());
    QCOMPARE(cx::textOf(three, u"TableCell99"_s), u" - حليب - خبز"_s);
    QCOMPARE(cx::textOf(three, u"TableCell98"_s), cx::textOf(one, u"Memo99"_s));

    // Both lists of the common table, with their marks and the closing "/" line.
    QCOMPARE(cx::textsOf(one, u"Memo108"_s), listBefore);
    // The subscriber, the teacher, the worker, then the guest classes others, sector, outside.
    QCOMPARE(listBefore.size(), 6);
    // Lunch marks are "x" or two spaces, one per name in the order of listBefore, and both sheets
    // must give the same column.
    const QStringList lunches{u"  "_s, u"x"_s, u"  "_s, u"x"_s, u"x"_s, u"  "_s};
    QCOMPARE(cx::textsOf(one, u"Memo110"_s),
             (QStringList{u"  "_s, u"  "_s, u"x"_s, u"  "_s, u"  "_s, u"  "_s}));
    QCOMPARE(cx::textsOf(one, u"Memo112"_s), lunches);
    QCOMPARE(cx::textsOf(one, u"Memo114"_s),
             (QStringList{u"  "_s, u"  "_s, u"x"_s, u"  "_s, u"  "_s, u"x"_s}));
    QCOMPARE(cx::textsOf(one, u"Memo115"_s), QStringList{u"/"_s});
    QCOMPARE(cx::textsOf(three, u"Memo91"_s), listBefore);
    QCOMPARE(cx::textsOf(three, u"Memo92"_s), (QStringList{u"مساعد التربية"_s, u"أستاذ التعليم المتوسط"_s,
                                                           u"عامل مهني"_s, QString(), QString(), QString()}));
    QCOMPARE(cx::textsOf(three, u"Memo94"_s), lunches);
    QCOMPARE(cx::textsOf(three, u"Memo96"_s), QStringList{u"/"_s});
    const report::Item* slash = cx::itemOf(one, u"Memo115"_s);
    const report::Item* lastName = nullptr;
    for (const report::Item& it : one.items)
        if (it.name == u"Memo108"_s)
            lastName = &it;
    // The "/" line must start at or below the last name's bottom, with half a unit of tolerance
    // for rounding of item positions.
    QVERIFY(slash->rect.top() >= lastName->rect.bottom() - 0.5);

    // The cost per person, 5862.50 / 114, below the credit per person (10600.00 / 114): green.
    QCOMPARE(cx::textOf(one, u"Memo113"_s), u"51.43"_s);
    QCOMPARE(form->Edit23->text(), u"10600.00"_s);
    QCOMPARE(cx::itemOf(one, u"Memo113"_s)->font.color, QColor(0, 0x80, 0));

    // Every text fits its box.
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    // The PDF carries the figures.
    const QString pdf = cx::pdfText(doc.pdfPath);
    QVERIFY2(pdf.contains(u"5,862.50"_s) && pdf.contains(u"5,400.00"_s), qPrintable(pdf.left(600)));

    // The print armed the save and left the tables as they were.
    QVERIFY(form->BitBtn11->isEnabled());
    QVERIFY(Unit16::DaySheetPrinted);
    QCOMPARE(form->Edit64->text(), u"5862.5"_s);
    QStringList listAfter;
    for (const DayRow& r : program->dayList())
        listAfter << r.name;
    QCOMPARE(listAfter, listBefore);
    QVERIFY(!program->dm().ADOTable1->Filtered());
    QCOMPARE(program->dm().ADOTable1->RecNo(), gridRow);
    // Stock stays filtered after the print, down to the 11 item rows the sheet listed.
    QVERIFY(program->dm().Stock->Filtered());
    QCOMPARE(program->dm().Stock->RecordCount(), 11);
    verifyOrdinaryLines();
    QCOMPARE(form->ProgressBar1->value(), 0);

    // At exactly the credit per person the cost prints green; one cent more, red.
    for (const auto& [tariff, colour] :
         {std::pair{586.25, QColor(0, 0x80, 0)}, std::pair{586.24, QColor(Qt::red)}}) {
        QTest::mouseClick(form->BitBtn32, Qt::LeftButton); // nobody at the common table
        cx::runStep(form, u"tariff 5=%1"_s.arg(tariff));
        cx::runStep(form, u"Edit38=10"_s);
        QCOMPARE(form->Edit11->text(), u"10"_s);
        printSheet();
        QCOMPARE(cx::textOf(sheet(0), u"Memo113"_s), u"586.25"_s);
        QCOMPARE(cx::itemOf(sheet(0), u"Memo113"_s)->font.color, colour);
    }
}

void TstForm16Print::totalIsItsPrintedRows()
{
    // Quarter kilos at prices in centimes: each row's value prints brought to the centime, and
    // the sheet's total, the day's consumption value and the cost per person add those.
    const std::pair<const char16_t*, std::pair<double, double>> issued[] = {
        {u"لحم بقري", {228.37, 4.25}}, // 970.5725 prints 970.57
        {u"جزر", {18.10, 1.25}},       // 22.625 prints 22.63
        {u"فلفل", {10.01, 0.25}},      // 2.5025 prints 2.50
        {u"بصل", {20.01, 0.25}},       // 5.0025 prints 5.00
        {u"ثوم", {30.01, 0.25}}};      // 7.5025 prints 7.50
    for (const auto& [name, figures] : issued) {
        const QString designation = QString::fromUtf16(name);
        const QString categ = designation == u"لحم بقري"_s ? cx::meat() : cx::vegetables();
        program->addArticle(designation, categ, figures.first, 10);
        program->addExit(designation, categ, kDay, figures.second, 3);
    }
    // The flat-rate subscriber and a teacher of the longest name the staff file keeps, at lunch.
    program->exec(u"UPDATE \"Employé\" SET Nom = 'عبد الرحمان الإدريسي', \"Prénom\" = 'محمد الأمين عبد الحق' "
                  u"WHERE \"N°\" = 1"_s);
    // ADOTable1 is closed and reopened so the grid reads the renamed employee before the lunch is
    // ticked.
    program->dm().ADOTable1->Close();
    program->dm().ADOTable1->Open();
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Déjener"_s);
    QCOMPARE(form->Edit11->text(), u"2"_s);
    printSheet();
    QCOMPARE(program->boxes.texts(), QStringList());
    const report::Sheet& one = sheet(0);
    QStringList values = cx::textsOf(one, u"Memo54"_s);
    // 16 rows: the fixture's 11 items plus the five issued here.
    QCOMPARE(values.size(), 16);
    for (const char16_t* printed : {u"970.57", u"22.63", u"2.50", u"5.00", u"7.50"})
        QVERIFY2(values.contains(QString::fromUtf16(printed)), qPrintable(values.join(u' ')));
    // The printed row values, commas removed, are summed as currency: 5,862.50 + 1,008.20 =
    // 6,870.70, not the 6,870.71 the unrounded 6,870.705 would give.
    text::Currency rows;
    for (const QString& v : values)
        rows += text::strToCurr(QString(v).remove(u','));
    // 5,862.50 of the fixture's exits and 1,008.20 of these; their unrounded values come to
    // 6,870.705.
    QCOMPARE(rows, text::Currency::fromDouble(6870.70));
    QCOMPARE(cx::textOf(one, u"Memo101"_s), u"6,870.70"_s);
    QCOMPARE(cx::textOf(one, u"Memo109"_s), u"6870.70"_s);
    // 6,870.70 / 2 persons fed = 3,435.35.
    QCOMPARE(cx::textOf(one, u"Memo113"_s), u"3435.35"_s);
    QCOMPARE(form->Edit64->text(), u"6870.7"_s);
    const report::CapturedDocument& doc = Capture::documents().back();
    const QString pdf = cx::pdfText(doc.pdfPath);
    QVERIFY2(pdf.contains(u"6,870.70"_s) && pdf.contains(u"970.57"_s), qPrintable(pdf.left(600)));
    // The long name prints whole in both lists of the common table.
    QVERIFY(cx::textsOf(one, u"Memo108"_s).contains(u"عبد الرحمان الإدريسي محمد الأمين عبد الحق"_s));
    QVERIFY(cx::textsOf(sheet(1), u"Memo91"_s).contains(u"عبد الرحمان الإدريسي محمد الأمين عبد الحق"_s));
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QCOMPARE(doc.document.cut, QStringList());
    // Setting QASREL_KEEP_PAGES to a directory keeps a copy of the printed PDF there as
    // daily_sheet.pdf.
    if (!qEnvironmentVariableIsEmpty("QASREL_KEEP_PAGES"))
        QFile::copy(doc.pdfPath, QDir(qEnvironmentVariable("QASREL_KEEP_PAGES")).filePath(u"daily_sheet.pdf"_s));

    // The day saved with that value.
    QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
    QCOMPARE(program->boxes.texts(), QStringList());
    // Montant_cons is stored with four decimals, so 6,870.70 is kept as 68707000.
    QCOMPARE(program->scalar(u"SELECT Montant_cons FROM Efective"_s).toLongLong(), Q_INT64_C(68707000));
}

void TstForm16Print::noCommonTable()
{
    // Unticking the only subscriber empties the common table, and Edit34=5 gives five persons fed
    // so the print is not refused.
    cx::clickCell(form, 2, u"check1"_s);
    cx::runStep(form, u"Edit34=5"_s);
    QVERIFY(program->dayList().empty());
    printSheet();
    QCOMPARE(Capture::documents().size(), size_t(1));
    const report::Sheet& one = sheet(0);
    const report::Sheet& three = sheet(1);
    QCOMPARE(cx::textsOf(one, u"Memo108"_s), QStringList());
    QCOMPARE(cx::textsOf(one, u"Memo115"_s), QStringList{u"/"_s});
    QCOMPARE(cx::textsOf(three, u"Memo91"_s), QStringList());
    QCOMPARE(cx::textsOf(three, u"Memo96"_s), QStringList{u"/"_s});
    // The blocks printed with the lists are there.
    QCOMPARE(cx::textOf(one, u"Memo113"_s), u"1172.50"_s);
    QCOMPARE(cx::textOf(one, u"Memo109"_s), u"5862.50"_s);
    QVERIFY(cx::textOf(three, u"TableCell92"_s) != u"<none>"_s);
    QVERIFY(cx::textOf(three, u"TableCell97"_s) != u"<none>"_s);
    QVERIFY(program->dayList().empty());
}

void TstForm16Print::longCommonTable_data()
{
    // Extra canteen articles lengthen the item list, so the common-table list starts lower and
    // must spill onto a further sheet.
    QTest::addColumn<int>("articles"); // more canteen articles than the fixture's
    QTest::newRow("thirty at the table") << 0;
    QTest::newRow("thirty at the table after two sheets of articles") << 70;
}

void TstForm16Print::longCommonTable()
{
    // Thirty staff at the common table, the longest list a school has: the list runs on below
    // the articles, onto another sheet where it must, and the day's summary (its consumption,
    // the persons fed, the cost per person) prints on a sheet, nothing placed past the paper.
    QFETCH(int, articles);
    // The form is closed before adding articles and staff so that reopening it and picking the day
    // loads them.
    cx::closeForm16(form);
    for (int k = 0; k < articles; ++k)
        program->addArticle(u"مادة %1"_s.arg(k + 1, 3, 10, QChar(u'0')), cx::food(), 12.5, 40);
    QStringList staff{u"مرابط يوسف"_s};
    // Staff numbers 10 to 38 add 29 ticked subscribers to the existing one, 30 in all, as checked
    // just below.
    for (int n = 10; n < 39; ++n) {
        program->addEmployee(n, u"موظف"_s, u"رقم %1"_s.arg(n), 9, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
        staff << u"موظف رقم %1"_s.arg(n);
    }
    form = cx::openForm16();
    cx::pickDay(form, kDay);
    QCOMPARE(int(program->dayList().size()), 30);
    cx::runStep(form, u"Edit34=5"_s);
    printSheet();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(Capture::documents().size(), size_t(1));
    const report::CapturedDocument& doc = Capture::documents().front();

    QStringList names;
    QStringList summary;
    // The names are gathered from every Page1 sheet, since the list may run across several; the
    // summary texts are collected from the same sheets.
    for (const report::Sheet& s : doc.document.sheets) {
        if (s.design != u"Page1"_s)
            continue;
        names << cx::textsOf(s, u"Memo108"_s);
        for (const char16_t* memo : {u"Memo109", u"Memo111", u"Memo113"})
            summary << cx::textsOf(s, QString::fromUtf16(memo));
    }
    // Both lists are sorted before comparing, so only which names printed counts, not their order
    // across sheets.
    staff.sort();
    names.sort();
    QCOMPARE(names, staff);
    // On every sheet of the daily sheet, as its side panel prints there.
    QVERIFY(!summary.isEmpty());
    QVERIFY2(summary.contains(u"5862.50"_s) && summary.contains(u"35"_s), qPrintable(summary.join(u' ')));
    // Within the sheets' margins of 5 mm (the sheet's 756 units of width reach a tenth of a unit
    // past them), nothing below the foot of a sheet.
    QVERIFY2(doc.outsideMargins(4.9).isEmpty(), qPrintable(doc.outsideMargins(4.9).mid(0, 8).join(u"\n"_s)));
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QCOMPARE(doc.document.cut, QStringList());
}
