// The two year-end accounts computed from the window: the cover, the chapter totals, the steps
// in their order, the budget links and filters after every ending, and the documents.
#include "Office.h"
#include "TstAnnual.h"

#include "annual/Unit12.h"

#include "budget/ChapterTotals.h"

#include "platform/db/DataSource.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// The fixture under test, built anew in init and destroyed in cleanup, so each test starts from
// the shipped books and freshly created windows.
std::unique_ptr<office::Office> o;

// Cover cells in order: name, start and end of the first holder, then the same three for the
// holder after a handover.
const QStringList kCover = {u"TableCell988"_s, u"TableCell987"_s, u"TableCell986"_s,
                            u"TableCell993"_s, u"TableCell992"_s, u"TableCell991"_s};

// value(0) yields an empty string for a cell the document leaves without text, so a cover with no
// handover ends in three empty entries.
QStringList cover(const report::CapturedDocument& doc)
{
    QStringList out;
    for (const QString& name : kCover)
        out << doc.texts(name).value(0);
    return out;
}

// The links and filters every exit leaves: Article and article_recette on their masters,
// Recette and Dépense unfiltered.
void checkDeclaredState()
{
    TDataModule1& dm = o->dm();
    QCOMPARE(dm.article->MasterSource(), dm.DataSource37);
    QCOMPARE(dm.article->MasterFields(), u"Branche;N°_chap"_s);
    QCOMPARE(dm.article->IndexFieldNames(), u"Branche;N°_chap"_s);
    QCOMPARE(dm.article->Filter(), QString());
    QCOMPARE(dm.art_recette->MasterSource(), dm.DataSource41);
    QCOMPARE(dm.art_recette->MasterFields(), u"N°_Br;N°_chap"_s);
    QCOMPARE(dm.art_recette->IndexFieldNames(), u"N°_Br;N°_chap"_s);
    // Both operation tables must come back unfiltered even when the test filtered them before the
    // click.
    QVERIFY(!dm.Recette->Filtered() && !dm.Depense->Filtered());
    // The budget windows see each chapter's own articles: chapter 1 of section 1 has two.
    dm.chapitre->First();
    QCOMPARE(dm.article->RecordCount(), 2);
}

// Chapter ف1-ب1 then has Total 1000+500=1500, Total_G 1200+300=1500, cancelled 50 and authorised
// 300; ف1-ب2 has 700.25, 700.25, 0 and 10.
void openWithCredits()
{
    o->credit(u"ف1-ب1"_s, 1, 1000, 1200, 50, 300);
    o->credit(u"ف1-ب1"_s, 2, 500, 300, 0, 0);
    o->credit(u"ف1-ب2"_s, 1, 700.25, 700.25, 0, 10);
    // Totals left stale by an earlier run.
    o->books.exec(u"UPDATE \"Chapitre\" SET \"Montant\"=?"_s,
                  {db::currencyValue(text::Currency::fromDouble(9))});
    // Reopened so that Form12's activation in open12 reads the new credits and the stale totals.
    o->books.reopen();
    office::open12();
}

} // namespace

void TstAccounts::init()
{
    o = std::make_unique<office::Office>();
}

void TstAccounts::cleanup()
{
    // Hidden while the window still exists; the Office destructor then deletes it.
    if (Form12)
        Form12->hide();
    o.reset();
}

void TstAccounts::coverOfEitherAccount_data()
{
    QTest::addColumn<bool>("management");
    QTest::addColumn<int>("box"); // 0 none, 1 the account's own box, 2 the other account's box
    QTest::addColumn<QStringList>("cells");
    const QStringList agentAlone = {u"بلقاسم يوسف"_s, u"من: 01-01-2024"_s, u"إلى: 31-12-2024"_s,
                                    QString(),        QString(),           QString()};
    const QStringList officerAlone = {u"زهرة بن عيسى"_s, u"من: 01-01-2024"_s, u"إلى: 31-12-2024"_s,
                                      QString(),         QString(),           QString()};
    // With no box ticked, only the account's own holder fills the cover, from 1 January to 31
    // December of the fiscal year.
    QTest::newRow("management, no handover") << true << 0 << agentAlone;
    QTest::newRow("management, handover")
        << true << 1 << QStringList{u"سعيد مراد"_s,   u"من: 01-01-2024"_s, u"إلى :30-06-2024"_s,
                                    u"بلقاسم يوسف"_s, u"من :01-07-2024"_s, u"إلى 31-12-2024"_s};
    // Ticking the other account's box leaves this cover exactly as it is with no handover.
    QTest::newRow("management, officer's box") << true << 2 << agentAlone;
    QTest::newRow("administrative, no handover") << false << 0 << officerAlone;
    QTest::newRow("administrative, handover")
        << false << 1 << QStringList{u"سعيد مراد"_s,    u"من: 01-01-2024"_s, u"إلى :30-06-2024"_s,
                                     u"زهرة بن عيسى"_s, u"من :01-07-2024"_s, u"إلى 31-12-2024"_s};
    QTest::newRow("administrative, agent's box") << false << 2 << officerAlone;
}

void TstAccounts::coverOfEitherAccount()
{
    QFETCH(bool, management);
    QFETCH(int, box);
    QFETCH(QStringList, cells);
    office::open12();
    // True for a management account with box 1 or an administrative account with box 2: for
    // administrative, false == false gives true. Hence CheckBox2, DateTimePicker1 and Edit1 belong
    // to the agent, and CheckBox1, DateTimePicker3 and Edit3 to the officer.
    const bool ownIsAgent = management == (box == 1);
    if (box != 0) {
        QCheckBox* check = ownIsAgent ? Form12->CheckBox2 : Form12->CheckBox1;
        check->setChecked(true);
        (ownIsAgent ? Form12->DateTimePicker1 : Form12->DateTimePicker3)->setDate(QDate(2024, 6, 30));
        office::type(ownIsAgent ? Form12->Edit1 : Form12->Edit3, u"سعيد مراد"_s);
    }
    (management ? Form12->BitBtn1 : Form12->BitBtn2)->click();
    // A cover that prints correctly shows no message box of any kind.
    QCOMPARE(o->boxes.shown().size(), 0);
    QCOMPARE(int(report::Capture::documents().size()), 1);
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(cover(doc), cells);
    QCOMPARE(doc.texts(u"CoverText11"_s).value(0),
             management ? u"حســــــــاب التسييـــــــــر"_s : u"الحســــاب الإداري"_s);
    QCOMPARE(doc.texts(u"CoverNameHeading"_s).value(0),
             management ? u"لقب و اسم العون المحاسب"_s : u"لقب و اسم الآمر بالصرف"_s);
    QCOMPARE(doc.texts(u"CoverText12"_s).value(0), u"الســـنة المالـــية 2024"_s);
    QCOMPARE(doc.texts(u"CoverText3"_s).value(0), u" مديرية التربية لولاية: تلمسان"_s);
    QCOMPARE(doc.texts(u"CoverText7"_s).value(0), u"  الرقـم الميكانوغرافي: 13045"_s);
    // Each check prints the offending texts when it fails, so the failure message names them.
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QVERIFY2(doc.outsideMargins(10).isEmpty(), qPrintable(doc.outsideMargins(10).join(u'\n')));
    // The handover PDFs are copied out only when the environment variable names a folder.
    if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty() && box == 1)
        QFile::copy(doc.pdfPath, dir + (management ? u"/management.pdf"_s : u"/administrative.pdf"_s));
}

// The handover date typed into its picker ("yyyy-MMM-dd"): a whole date day first from a click
// in its day (day, month by its number or the letters of its name, year), the year alone from a
// click in its year; a day the month does not have is refused and the date typed before stays
// the handover's.
void TstAccounts::handoverDateTyped()
{
    office::open12();
    // The window must be active before the mouse clicks below reach the picker's field.
    QVERIFY(QTest::qWaitForWindowActive(Form12));
    Form12->CheckBox2->click();
    ui::DatePicker* picker = Form12->DateTimePicker1;
    auto* field = picker->findChild<QLineEdit*>();
    QVERIFY(field);
    // A click at a place of the field's text (the year's first digits: 1; the day's last: its
    // end), keys typed there, then Tab.
    const auto typeAt = [&](int position, int part, const QString& keys) {
        QPoint at;
        // Scans the field column by column at mid-height until a click there would put the cursor
        // at position; at stays null when no column does, and the QVERIFY then fails.
        for (int x = 0; x < field->width() && at.isNull(); ++x)
            if (field->cursorPositionAt(QPoint(x, field->height() / 2)) == position)
                at = QPoint(x, field->height() / 2);
        QVERIFY(!at.isNull());
        QTest::mouseClick(field, Qt::LeftButton, {}, at);
        // Section 0 is the year and section 2 the day, in the picker's "yyyy-MMM-dd" layout.
        QCOMPARE(picker->currentSectionIndex(), part);
        office::type(picker, keys);
        QTest::keyClick(picker, Qt::Key_Tab);
    };
    // The day is the last part of the text, so one place before its end lands inside it.
    const auto inTheDay = [&] { return int(field->text().size()) - 1; };
    typeAt(inTheDay(), 2, u"30062024"_s);
    QCOMPARE(picker->date(), QDate(2024, 6, 30));
    // Typing into the year alone keeps the day and month already set.
    typeAt(1, 0, u"2023"_s);
    QCOMPARE(picker->date(), QDate(2023, 6, 30));
    typeAt(1, 0, u"2024"_s);
    QCOMPARE(picker->date(), QDate(2024, 6, 30));
    QVERIFY(o->boxes.texts().isEmpty());
    // 31 April does not exist: the box shows the typed text, and the picker still holds 30 June.
    typeAt(inTheDay(), 2, u"31أفر2024"_s);
    QCOMPARE(o->boxes.texts(), QStringList{given(u"invalidDate"_s, u"2024-أفريل-31"_s)});
    QCOMPARE(picker->date(), QDate(2024, 6, 30));
    // Printing afterwards proves the refused date did not reach the handover period.
    office::type(Form12->Edit1, u"سعيد مراد"_s);
    Form12->BitBtn1->click();
    QCOMPARE(int(report::Capture::documents().size()), 1);
    QCOMPARE(cover(report::Capture::documents().back()),
             (QStringList{u"سعيد مراد"_s, u"من: 01-01-2024"_s, u"إلى :30-06-2024"_s, u"بلقاسم يوسف"_s,
                          u"من :01-07-2024"_s, u"إلى 31-12-2024"_s}));
}

void TstAccounts::chapterTotalsAndLinks()
{
    openWithCredits();
    TDataModule1& dm = o->dm();
    // The state another window may leave: the articles unlinked, the operations filtered.
    dm.art_recette->setMasterFields(QString());
    dm.Recette->setFilter(u"Chapit = 'الباب 01-01'"_s);
    dm.Recette->setFiltered(true);
    dm.Depense->setFilter(u"Chapit = 'ف1-ب1'"_s);
    dm.Depense->setFiltered(true);
    Form12->BitBtn1->click();
    QCOMPARE(o->boxes.shown().size(), 0);
    const QStringList chapters = o->chapters();
    // Totals recomputed from the article credits set in openWithCredits: 1000+500, 1200+300, 50
    // and 300.
    QCOMPARE(chapters[0], u"ف1-ب1 1500.00 1500.00 50.00 300.00"_s);
    QCOMPARE(chapters[1], u"ف1-ب2 700.25 700.25 0.00 10.00"_s);
    // A chapter with no credits drops the stale 9 to zero and does not keep it.
    QCOMPARE(chapters[2], u"ف1-ب3 0.00 0.00 0.00 0.00"_s);
    checkDeclaredState();
}

void TstAccounts::failingPageStepShowsNothing()
{
    openWithCredits();
    // Before Article is unlinked, and after.
    for (const bool expenditure : {false, true}) {
        // The default steps are restored on each pass, so only one step fails at a time.
        Form12->steps = annual::documentSteps();
        annual::AccountStep& step = expenditure ? Form12->steps.expenditurePage : Form12->steps.revenuePages;
        step = [](annual::AccountContext&) -> annual::CellTexts { throw text::Error(u"قيمة غير صالحة"_s); };
        // Filtered before each click to show that the failing exit still clears the filter.
        o->dm().Depense->setFiltered(true);
        Form12->BitBtn2->click();
        QCOMPARE(o->boxes.shown().size(), expenditure ? 2 : 1);
        QCOMPARE(o->boxes.shown().last().kind, ui::BoxKind::Error);
        QCOMPARE(o->boxes.shown().last().text, u"قيمة غير صالحة"_s);
        QCOMPARE(int(report::Capture::documents().size()), 0);
        checkDeclaredState();
    }
}

void TstAccounts::failingChapterTotalChangesNothing()
{
    openWithCredits();
    const QStringList before = o->chapters();
    int done = 0;
    // The fourteenth chapter notice throws; the chapters read afterwards must match those read
    // before the click.
    Form12->onChapter = [&](const budget::ChapterDone&) {
        if (++done == 14)
            throw text::Error(u"قاعدة البيانات مقفلة"_s);
    };
    Form12->BitBtn1->click();
    QCOMPARE(o->boxes.shown().size(), 1);
    QCOMPARE(o->boxes.shown().last().text, u"قاعدة البيانات مقفلة"_s);
    QCOMPARE(o->chapters(), before);
    QCOMPARE(int(report::Capture::documents().size()), 0);
    checkDeclaredState();
}

void TstAccounts::sameAccountTwiceSameDocument()
{
    openWithCredits();
    Form12->CheckBox1->setChecked(true);
    Form12->DateTimePicker3->setDate(QDate(2024, 9, 1));
    office::type(Form12->Edit3, u"كريم"_s);
    Form12->BitBtn2->click();
    // Activating again between the two prints must not change the document: both dumps match.
    Form12->runActivation();
    Form12->BitBtn2->click();
    QCOMPARE(int(report::Capture::documents().size()), 2);
    QCOMPARE(report::Capture::documents()[0].dump, report::Capture::documents()[1].dump);
    // The handover inputs are the window's: the computation left them as they were.
    QVERIFY(Form12->CheckBox1->isChecked());
    QCOMPARE(Form12->DateTimePicker3->date(), QDate(2024, 9, 1));
    QCOMPARE(Form12->Edit3->text(), u"كريم"_s);
}

void TstAccounts::everyStepInItsPlace()
{
    openWithCredits();
    // The remaining row is read at activation, which is why runActivation follows; step 6 then
    // sees 800, 0 and 800.
    o->remaining(2024, 800);
    Form12->runActivation();
    TDataModule1& dm = o->dm();
    QStringList seen;
    // Builds a step that records its name and whether art_recette (seen through the context) and
    // Article (through the test's module) are linked. name and cell are captured by value because
    // the lambda outlives this call; it returns one cell text only when cell is given.
    const auto step = [&](const QString& name, const QString& cell = {}) {
        return [&, name, cell](annual::AccountContext& ctx) -> annual::CellTexts {
            seen << u"%1 art_recette:%2 Article:%3"_s.arg(
                name, ctx.dm.art_recette->MasterFields().isEmpty() ? u"-"_s : u"linked"_s,
                dm.article->MasterFields().isEmpty() ? u"-"_s : u"linked"_s);
            if (cell.isEmpty())
                return {};
            return {{cell, name}};
        };
    };
    annual::AccountSteps& s = Form12->steps;
    s.annexCells = step(u"1"_s);
    s.annexRightsCleared = step(u"2"_s);
    s.reductions = step(u"4"_s);
    s.annexCollected = step(u"5"_s);
    // Stores three revenue rights in the context; step 7 counts them, which shows that the context
    // carries values from one step to the next.
    s.revenuePages = [&](annual::AccountContext& ctx) {
        seen << u"6 remaining %1 %2 %3"_s.arg(ctx.remaining.edit2, ctx.remaining.edit4, ctx.remaining.edit5);
        ctx.revenueRights = {text::Currency::fromUnits(1), text::Currency::fromUnits(2), text::Currency::fromUnits(3)};
        return annual::CellTexts{};
    };
    s.annexRights = [&](annual::AccountContext& ctx) {
        seen << u"7 rights %1"_s.arg(ctx.revenueRights.size());
        return annual::CellTexts{{u"tablecell993"_s, u"7"_s}}; // names without regard to case
    };
    s.expenditurePage = step(u"8"_s);
    s.annexPaid = step(u"9"_s, u"TableCell992"_s);
    s.annexCredits = [&](annual::AccountContext& ctx) {
        // Total_G of the chapters as step 3 left it.
        ctx.dm.chapitre->First();
        seen << u"10 "_s + ctx.dm.chapitre->FieldByName(u"Total_G"_s)->AsString();
        return annual::CellTexts{};
    };
    Form12->BitBtn1->click();
    // Step 3 is the chapter totals and stays the program's own, so it records nothing. art_recette
    // is unlinked from step 4 on and Article from step 8, and step 10 reads Total_G 1200+300=1500.
    QCOMPARE(seen,
             (QStringList{u"1 art_recette:linked Article:linked"_s, u"2 art_recette:linked Article:linked"_s,
                          u"4 art_recette:- Article:linked"_s, u"5 art_recette:- Article:linked"_s,
                          u"6 remaining 800 0 800"_s, u"7 rights 3"_s, u"8 art_recette:- Article:-"_s,
                          u"9 art_recette:- Article:-"_s, u"10 1500"_s}));
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"TableCell993"_s).value(0), u"7"_s);
    QCOMPARE(doc.texts(u"TableCell992"_s).value(0), u"9"_s);

    // A cell the template lacks is a programming error, caught loudly.
    s = annual::documentSteps();
    s.reductions = [](annual::AccountContext&) { return annual::CellTexts{{u"TableCell9999"_s, u"0"_s}}; };
    Form12->BitBtn1->click();
    QCOMPARE(o->boxes.shown().size(), 1);
    // The error text names the missing cell, and the links and filters are restored all the same.
    QVERIFY(o->boxes.shown().last().text.contains(u"TableCell9999"_s));
    checkDeclaredState();
}
