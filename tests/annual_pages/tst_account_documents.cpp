// The two year-end accounts previewed from the annual accounts window: the figures of the
// pages the computation fills, read from the captured documents by object name.
#include "Documents.h"

#include "annual/AccountPages.h"
#include "annual/Unit12.h"

#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace accounts;

// Each slot opens the annual accounts window with office::open12() and checks the document
// captured by compute(management). The *_data slots that call bothAccounts() supply the management
// flag read by QFETCH, so those tests run once per account.
class TstAccountDocuments : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    // A template check needing no books data: it only asks each report whether it holds an object
    // with each name.
    void templatesHoldEveryName();
    void emptyYear_data() { bothAccounts(); }
    void emptyYear();
    void year_data();
    void year();
    void secondComputationShowsNothingOfTheFirst();
    void undatedOperationsOnNoDayOfTheHandover_data() { bothAccounts(); }
    void undatedOperationsOnNoDayOfTheHandover();
    void articlesAndMealsPage_data() { bothAccounts(); }
    void articlesAndMealsPage();
    void sideLabelsBesideTheirGroups_data() { bothAccounts(); }
    void sideLabelsBesideTheirGroups();
};

void TstAccountDocuments::templatesHoldEveryName()
{
    // Management is checked against frxReport1 and the administrative account against frxReport2.
    // Each report is compared only with the name tables of its own account.
    for (const annual::Account account : {annual::Account::Management, annual::Account::Administrative}) {
        report::Report& r = account == annual::Account::Management ? Form12->frxReport1 : Form12->frxReport2;
        std::vector<QString> names = annual::revenueNames(account).all();
        // The expenditure and annex names are appended to the revenue names so that one loop
        // checks all three lists. The failure message gives the report's name and the missing
        // object name.
        for (const auto& more : {annual::expenditureNames(account).all(), annual::annexNames(account).all()})
            names.insert(names.end(), more.begin(), more.end());
        for (const QString& n : names)
            QVERIFY2(r.hasObject(n), qPrintable(r.name() + u" lacks "_s + n));
    }
}

// With no operations entered, amount cells print 0.00, and the cells listed with an empty string
// print nothing at all.
void TstAccountDocuments::emptyYear()
{
    QFETCH(bool, management);
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    // TableCell3442 differs by account: 0.00 in management and a rate, 0.00%, in the
    // administrative account. The handover name cell keeps only its prefix when no handover
    // exists.
    expectTexts(doc, {{u"TableCell6"_s, u"0.00"_s}, {u"TableCell989"_s, u""_s}, {u"TableCell61"_s, u"0.00"_s},
                      {u"TableCell3191"_s, u"0.00"_s}, {u"TableCell3186"_s, u""_s}, {u"TableCell943"_s, u"0.00"_s},
                      {u"RevenueArticleReductions"_s, u"0.00"_s}, {u"TableCell1092"_s, u"0.00"_s},
                      {u"TableCell1355"_s, u"0.00"_s}, {u"TableCell3442"_s, management ? u"0.00"_s : u"0.00%"_s},
                      {management ? u"Memo174"_s : u"Memo61"_s, u" السيد / "_s}, {u"TableCell3157"_s, u""_s},
                      {u"TableCell3099"_s, u""_s}, {u"TableCell84"_s, u""_s}, {u"TableCell128"_s, u""_s}});
    // The handover annex heading is worded differently for each account and ends with no date
    // here.
    QCOMPARE(textOf(doc, u"Memo149"_s),
             management ? u"وضعية المحاسبة المالية بتاريخ تسليم واستلام المهام بين الأعوان المحاسبين: "_s
                        : u"وضعية المحاسبة المالية بتاريخ تسليم واستلام المهام بين االأمرين بالصرف بتاريخ : "_s);
    // Pages in order, the cover unnumbered.
    QStringList designs;
    // Each sheet is described as design, page number and orientation. For example, "Page2 1 L" is
    // the landscape sheet of design Page2 numbered 1.
    for (const report::Sheet& s : doc.document.sheets)
        designs << s.design + u" "_s + QString::number(s.number) + (s.landscape ? u" L"_s : u" P"_s);
    // mid(1, 3) skips the cover at index 0, so page numbering starts at 1 on Page2.
    QCOMPARE(designs.mid(1, 3), (QStringList{u"Page2 1 L"_s, u"Page3 2 L"_s, u"Page4 3 L"_s}));
    QCOMPARE(textOf(doc, u"RevenueChapterPageNumber"_s), u"-1-"_s);
    // The handover annex comes just before the remarks page, which ends the document.
    const auto& sheets = doc.document.sheets;
    // Checked first because sheets.size() - 2 would index outside a document of fewer than two
    // sheets.
    QVERIFY(sheets.size() >= 2);
    // Design names shift by one between accounts: Page19 then Page20 in management, Page18 then
    // Page19 in the administrative account.
    QCOMPARE(sheets[sheets.size() - 2].design, management ? u"Page19"_s : u"Page18"_s);
    QCOMPARE(sheets.back().design, management ? u"Page20"_s : u"Page19"_s);
}

// Four rows: each account, both with and without a handover entered for that account.
void TstAccountDocuments::year_data()
{
    QTest::addColumn<bool>("management");
    QTest::addColumn<bool>("withHandover");
    QTest::newRow("management") << true << false;
    QTest::newRow("management, handover") << true << true;
    QTest::newRow("administrative") << false << false;
    QTest::newRow("administrative, handover") << false << true;
}

void TstAccountDocuments::year()
{
    QFETCH(bool, management);
    QFETCH(bool, withHandover);
    fixtureYear();
    office::open12();
    // Both branches enter a handover, so the rows without one still have the opposite account's
    // handover in the books. The blank annex cells checked further down show that the annex reads
    // only its own account.
    if (withHandover)
        handover(management);
    else
        handover(!management); // the other account's box changes nothing here
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);

    // Revenue. Remaining to collect: all 1,000, fiscal year 300, cancelled 100: earlier years 700.
    // Rights 5,050 + 700 = 5,750; remaining (100 + 500 + 100 + 0 + 0) + 700 = 1,400.
    expectTexts(doc, {{u"TableCell6"_s, u"1,000.00"_s},   {u"TableCell989"_s, u"90.00%"_s},
                      {u"TableCell1076"_s, u"2,700.00"_s}, {u"TableCell1016"_s, u"1,200.00"_s},
                      {u"TableCell36"_s, u"2,000.00"_s},   {u"TableCell998"_s, u"97.50%"_s},
                      {u"TableCell1083"_s, u"5,750.00"_s}, {u"TableCell1023"_s, u"1,400.00"_s},
                      {u"TableCell1029"_s, u"1,300.00"_s}, {u"TableCell943"_s, u"100.00"_s},
                      {u"RevenueArticleReductions"_s, u"100.00"_s}, {u"TableCell3377"_s, u""_s},
                      {u"TableCell3238"_s, u"2,700.00"_s}, {u"TableCell3335"_s, u"5,500.00"_s},
                      {u"TableCell3332"_s, u"-1,150.00"_s}});
    // Expenditure: chapter 01 2,000 with orders 500 and 300 authorised; chapter 06 overspent;
    // section 2, 400 with 100.
    if (management)
        expectTexts(doc, {{u"TableCell1092"_s, u"2,000.00"_s}, {u"TableCell967"_s, u"500.00"_s},
                          {u"TableCell966"_s, u"500.00"_s},   {u"TableCell3415"_s, u"1,500.00"_s},
                          {u"TableCell3420"_s, u"-200.00"_s}, {u"TableCell1283"_s, u"3,000.00"_s},
                          {u"TableCell1228"_s, u"400.00"_s},  {u"TableCell3433"_s, u"300.00"_s},
                          {u"TableCell1352"_s, u"3,400.00"_s}, {u"TableCell1351"_s, u"1,800.00"_s},
                          {u"TableCell1350"_s, u"1,800.00"_s}, {u"TableCell3442"_s, u"1,600.00"_s}});
    else
        expectTexts(doc, {{u"TableCell967"_s, u"800.00"_s},   {u"TableCell966"_s, u"500.00"_s},
                          {u"TableCell3415"_s, u"25.00%"_s},  {u"TableCell2258"_s, u"1,500.00"_s},
                          {u"TableCell3420"_s, u"120.00%"_s}, {u"TableCell3430"_s, u"56.67%"_s},
                          {u"TableCell3433"_s, u"25.00%"_s},  {u"TableCell1351"_s, u"2,100.00"_s},
                          {u"TableCell1350"_s, u"1,800.00"_s}, {u"TableCell3442"_s, u"52.94%"_s}});

    // The annex: the account's own handover only.
    const QString nameCell = management ? u"Memo174"_s : u"Memo61"_s;
    // Without this account's handover, the annex stays blank and the remaining checks are skipped.
    if (!withHandover) {
        expectTexts(doc, {{nameCell, u" السيد / "_s}, {u"TableCell3157"_s, u""_s}, {u"TableCell3099"_s, u""_s},
                          {u"TableCell84"_s, u""_s},   {u"TableCell128"_s, u""_s}});
        return;
    }
    // The heading ends with the handover's date.
    QVERIFY(textOf(doc, u"Memo149"_s).endsWith(u" 30-06-2024"_s));
    expectTexts(doc, {{nameCell, u" السيد / سعيد [Page] مراد"_s},
                      {u"TableCell3157"_s, u"100.00"_s}, {u"TableCell3156"_s, u"0.00"_s},
                      {u"TableCell3167"_s, u"100.00"_s}, {u"TableCell84"_s, u"70.00"_s},
                      {u"TableCell143"_s, u"70.00"_s},   {u"TableCell128"_s, u"2,000.00"_s},
                      {u"TableCell133"_s, u"1,000.00"_s}, {u"TableCell144"_s, u"3,000.00"_s},
                      {u"TableCell152"_s, u"400.00"_s},  {u"TableCell156"_s, u"400.00"_s}});
    // The rights column is column (2) of page 01, row for row.
    const auto& rights = annual::annexNames(management ? annual::Account::Management : annual::Account::Administrative).rights;
    // Management's revenue names are used for both accounts, so the administrative document is
    // expected to print page 01 under the same cell names.
    const auto& chapters = annual::revenueNames(annual::Account::Management).chapters;
    // Rows 0 to 10 of the annex rights column must equal column index 1 of the matching revenue
    // chapter row. Row 11 is the total and is compared with TableCell1083, which is 5,750.00 in
    // this year.
    for (int i = 0; i < 11; ++i)
        QCOMPARE(textOf(doc, rights[i]), textOf(doc, chapters[i][1]));
    QCOMPARE(textOf(doc, rights[11]), textOf(doc, u"TableCell1083"_s));
    keepPicture(doc, management ? u"management-pages.pdf"_s : u"administrative-pages.pdf"_s);
}

// A receipt and a payment without a date (a file from outside, a value read as empty on
// restore) count on no day of the handover annex, as the books count them: the annex adds only
// the dated operations up to the handover, never reading the empty date as 30-12-1899.
void TstAccountDocuments::undatedOperationsOnNoDayOfTheHandover()
{
    QFETCH(bool, management);
    fixtureYear();
    // Both operations are dated 2 May, before the handover. Their dates are removed afterwards, so
    // any count of them would show in the annex.
    const auto in = [](double amount, const QString& chapter) {
        return books::Operation(amount, QDate(2024, 5, 2), books::treasury(), chapter, u"8"_s, u"مورد"_s);
    };
    const qint64 receipt = o->books.revenue(in(500, u"الباب 02"_s));
    const qint64 payment = o->books.expense(in(30, u"ف1-ب3"_s));
    // The receipt's date becomes NULL and the payment's cheque date an empty string, covering two
    // forms a missing date can take.
    o->books.exec(u"UPDATE \"Recette\" SET \"Date_Quit\"=NULL WHERE rowid=?"_s, {receipt});
    o->books.exec(u"UPDATE \"Dépense\" SET \"Date_Cheq\"='' WHERE rowid=?"_s, {payment});
    // The books are reopened after the raw SQL updates, as the other tests do after changing rows
    // directly.
    o->books.reopen();
    office::open12();
    handover(management);
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    // These are the same annex figures as year() gives with a handover (100 and 70). So neither
    // the undated 500 receipt nor the undated 30 payment was added.
    expectTexts(doc, {{u"TableCell3157"_s, u"100.00"_s}, {u"TableCell3167"_s, u"100.00"_s},
                      {u"TableCell84"_s, u"70.00"_s},    {u"TableCell143"_s, u"70.00"_s}});
}

void TstAccountDocuments::secondComputationShowsNothingOfTheFirst()
{
    // Two articles are set up, 3 and 5. For article 3, TableCell3202 then prints 100 over 500,
    // that is 20.00%.
    revenue(3, 500, 500, 100);
    revenue(5, 200, 200, 200);
    o->books.reopen();
    office::open12();
    const report::CapturedDocument& first = compute(true);
    expectTexts(first, {{u"TableCell3202"_s, u"20.00%"_s}, {u"TableCell3215"_s, u"200.00"_s}});
    // The estimate becomes 0, article 5 goes.
    revenue(3, 0, 500, 100);
    o->books.exec(u"DELETE FROM \"article_recette\" WHERE \"N°\"=5"_s);
    o->books.reopen();
    // The window is activated again rather than reopened with open12, so the second compute runs
    // in the same window as the first.
    Form12->runActivation();
    const report::CapturedDocument& second = compute(true);
    // Every computed document is kept by the capture, so exactly two exist: the first and this
    // one.
    QCOMPARE(int(report::Capture::documents().size()), 2);
    // Cells filled only by the first run must now be empty. The zero-estimate article prints no
    // rate, and article 5's cells are gone.
    expectTexts(second, {{u"TableCell3202"_s, u""_s}, {u"TableCell3204"_s, u"100.00"_s}, {u"TableCell3215"_s, u""_s},
                         {u"TableCell3210"_s, u""_s}, {u"TableCell11"_s, u"0.00"_s}});
}

// Pages 04 and 05: the articles of chapters 1 to 5 by chapter, then the meals table, whose three budget lines come
// from the rows of Restoration (pupils = boarders + half-boarders) and whose other columns sum
// the articles of chapter 6.
void TstAccountDocuments::articlesAndMealsPage()
{
    QFETCH(bool, management);
    // Restoration is emptied first so the five rows below are its only rows. MealsBudgetTotal,
    // 207.00, is their sum: 100 + 50 + 30 + 20 + 7.
    o->books.exec(u"DELETE FROM \"Restoration\""_s);
    const QList<QPair<int, double>> meals{{1, 100}, {2, 50}, {3, 30}, {4, 20}, {5, 7}};
    for (const auto& [number, total] : meals)
        o->books.exec(u"INSERT INTO \"Restoration\" (\"N°\",\"Nom_art\",\"Total\") VALUES (?,?,?)"_s,
                      {number, u"وجبات"_s, money(total)});
    o->credit(u"ف1-ب2"_s, 1, 800, 800);
    o->order(u"ف1-ب2"_s, u"1"_s, 200);
    o->credit(u"ف1-ب4"_s, 1, 500, 500);
    o->order(u"ف1-ب4"_s, u"1"_s, 100);
    o->credit(u"ف1-ب1"_s, 1, 10, 10);
    o->order(u"ف1-ب1"_s, u"1"_s, 150); // fifteen times the credits: 1500.00%, no thousands separator
    o->credit(u"ف1-ب3"_s, 1, 400, 400);
    o->order(u"ف1-ب3"_s, u"1"_s, -40); // a reversal: a negative rate
    o->credit(u"ف1-ب6"_s, 1, 1000, 1000, 50, 200);
    o->order(u"ف1-ب6"_s, u"1"_s, 300);
    o->books.reopen();
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    // These three cells match the Restoration totals 50 + 100 = 150, then 30 and 20, confirming
    // the pupils line adds boarders and half-boarders.
    expectTexts(doc, {{u"TableCell1766"_s, u"150.00"_s}, {u"TableCell1775"_s, u"30.00"_s},
                      {u"TableCell1784"_s, u"20.00"_s}});
    if (management)
        expectTexts(doc, {{u"MealsChapter3"_s, u"1,000.00"_s}, {u"MealsBudgetTotal"_s, u"207.00"_s},     {u"MealsChapter3"_s, u"1,000.00"_s},
                          {u"MealsChapter2"_s, u"300.00"_s},   {u"MealsChapter1"_s, u"300.00"_s},
                          {u"MealsTotal3"_s, u"1,000.00"_s},   {u"ArticlesChapter4Sum6"_s, u"500.00"_s},
                          {u"ArticlesChapter4Sum3"_s, u"500.00"_s}, {u"ArticlesChapter4Sum2"_s, u"100.00"_s},
                          {u"ArticlesChapter5Sum3"_s, u"0.00"_s},   {u"ArticlesChapter2Sum3"_s, u"800.00"_s},
                          {u"ArticlesChapter2Sum1"_s, u"200.00"_s}, {u"ArticlesChapter1Sum3"_s, u"10.00"_s}});
    else // commitments 300 + 200 authorised; orders 300, the 50 cancelled not added (as page 03 prints the
         // chapter); rate and cancellations from the sums
        expectTexts(doc, {{u"MealsBudgetTotal"_s, u"207.00"_s},     {u"MealsChapter4"_s, u"1,000.00"_s},
                          {u"MealsChapter3"_s, u"500.00"_s},   {u"MealsChapter2"_s, u"300.00"_s},
                          {u"MealsTotal2"_s, u"300.00"_s},
                          {u"MealsChapter1"_s, u"30.00%"_s},   {u"MealsChapter0"_s, u"700.00"_s},
                          {u"MealsTotal1"_s, u"30.00%"_s},     {u"ArticlesChapter4Sum7"_s, u"500.00"_s},
                          {u"ArticlesChapter4Sum2"_s, u"100.00"_s}, {u"ArticlesChapter4Sum1"_s, u"20.00%"_s},
                          {u"ArticlesChapter4Sum0"_s, u"400.00"_s}, {u"ArticlesChapter5Sum1"_s, u"0.00%"_s},
                          {u"ArticlesChapter2Sum4"_s, u"800.00"_s}, {u"ArticlesChapter2Sum1"_s, u"25.00%"_s},
                          {u"ArticlesChapter3Sum4"_s, u"400.00"_s}, {u"ArticlesChapter1Sum1"_s, u"1500.00%"_s},
                          {u"ArticlesChapter1Row1"_s, u"1500.00%"_s}});
    if (!management) { // a negative rate is not seen
        // The reversed article's negative rate and its chapter's rate sum print in white, so they
        // do not show. Positive rates, such as chapter 2's and the meals total, stay black.
        QCOMPARE(itemOf(doc, u"ArticlesChapter3Row1"_s)->font.color, QColor(Qt::white));
        QCOMPARE(itemOf(doc, u"ArticlesChapter3Sum1"_s)->font.color, QColor(Qt::white));
        QCOMPARE(itemOf(doc, u"ArticlesChapter2Sum1"_s)->font.color, QColor(Qt::black));
        QCOMPARE(itemOf(doc, u"MealsTotal1"_s)->font.color, QColor(Qt::black));
    }
    // The meals table's payment orders are those of chapter 06 on page 03.
    const auto& chapter06 = (management ? annual::ExpenditureNames::management()
                                        : annual::ExpenditureNames::administrativeAccount()).rows[5];
    // The payment orders sit in column 4 of that row in management and in column 5 in the
    // administrative account. The meals table repeats that cell under a different name per
    // account.
    QCOMPARE(textOf(doc, management ? u"MealsTotal1"_s : u"MealsTotal2"_s), textOf(doc, chapter06[management ? 4 : 5]));
    keepPicture(doc, management ? u"management-page05.pdf"_s : u"administrative-page05.pdf"_s);
}

// The expenditure page names the two chapter groups of section 3 at the side of their rows.
void TstAccountDocuments::sideLabelsBesideTheirGroups()
{
    QFETCH(bool, management);
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    noClippedText(doc);
    const auto& rows =
        annual::expenditureNames(management ? annual::Account::Management : annual::Account::Administrative).rows;
    // A side label's object name and expected text, with the indices of the first and last
    // expenditure rows it must span.
    struct Group
    {
        QString label, text;
        int first, last;
    };
    for (const Group& g : {Group{u"GroupTwoLabel"_s, u"الباب الثاني T2"_s, annual::GroupTwoChapter, annual::GroupTwoTotal},
                           Group{u"GroupFourLabel"_s, u"الباب الرابع T4"_s, annual::GroupFourChapter01,
                                 annual::GroupFourTotal}}) {
        // Looked up by name across all sheets; QVERIFY2 reports which label is missing before it
        // is dereferenced.
        const report::Item* label = itemOf(doc, g.label);
        QVERIFY2(label, qPrintable(g.label));
        QCOMPARE(label->text, g.text);
        // Column 0 of a row names the cell whose rectangle marks that row's position on the page.
        const report::Item* first = itemOf(doc, rows[size_t(g.first)][0]);
        const report::Item* last = itemOf(doc, rows[size_t(g.last)][0]);
        QVERIFY(first && last);
        // The label runs exactly from the top of the group's first row to the bottom of its last
        // row. It also lies wholly to the right of the rows' first cell.
        QCOMPARE(label->rect.top(), first->rect.top());
        QCOMPARE(label->rect.bottom(), last->rect.bottom());
        QVERIFY(label->rect.left() > first->rect.right());
    }
}

int main(int argc, char** argv)
{
    // The QApplication is created before setup and before qExec, since the tests open windows and
    // build reports.
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    TstAccountDocuments t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_account_documents.moc"
