// The estimate lists and the printed budget, captured for a budget whose amounts name their
// rows: every value on the line and page it belongs to, every total the sum of its lines.
#include "TstBudget.h"
#include "WindowFixture.h"

#include "platform/text/AmountInArabicWords.h"
#include "budget/EstimateJobs.h"
#include "budget/Nomenclature.h"
#include "budget/PrintedBudget.h"
#include "budget/Unit29.h"

#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using budgetfx::tagged;
using report::Capture;
using text::Currency;

namespace {

QString money(Currency c)
{
    // Thousands separators and two decimals, the form the documents print: 1000 units give
    // "1,000.00".
    return text::formatCurrency(u"#,##0.00"_s, c);
}

// The text of the named object on a sheet; "<none>" when the sheet has none.
QString on(const report::Sheet& sheet, const QString& name)
{
    // Only text items match, so an image of that name is not found; with several text items of one
    // name the first one wins.
    for (const report::Item& it : sheet.items)
        if (it.kind == report::Item::Text && it.name == name)
            return it.text;
    return u"<none>"_s;
}

// How many sheets print the object.
int sheetsWith(const report::Document& doc, const QString& name)
{
    int n = 0;
    // Counts sheets, not items: a name printed twice on one sheet still counts once.
    for (const report::Sheet& s : doc.sheets)
        n += on(s, name) != u"<none>"_s;
    return n;
}

const report::Document& lastDocument()
{
    // Needs at least one captured document; callers take it again after each print, since back()
    // then refers to the newer one.
    return Capture::documents().back().document;
}

// The four column amounts of one line, added column by column to build chapter and section
// expectations.
struct Amounts
{
    Currency v[4]; // Montant, Montant+, Montant-, Total
    Amounts& operator+=(const Amounts& o)
    {
        for (int i = 0; i < 4; ++i)
            v[i] += o.v[i];
        return *this;
    }
};

Amounts row(budgetfx::Program& p, const QString& table, const QString& key, int n)
{
    Amounts a;
    const char* columns[] = {"Montant", "Montant+", "Montant-", "Total"};
    // Group_Art amounts were stored as doubles, so they are read as doubles and converted; the
    // other tables are read through Currency directly.
    for (int i = 0; i < 4; ++i)
        a.v[i] = table == u"Group_Art"_s
                     ? Currency::fromDouble(p.stored(table, key, n, QString::fromUtf8(columns[i])).toDouble())
                     : p.amount(table, key, n, QString::fromUtf8(columns[i]));
    return a;
}

// The four cells "<stem>_1" .. "<stem>_4" of a list line show these amounts.
void checkLine(const report::Sheet& sheet, const QString& stem, const Amounts& a)
{
    // Compares printed text rather than numbers, so a formatting difference fails too; the message
    // shows the printed and the expected text.
    for (int c = 0; c < 4; ++c)
        QVERIFY2(on(sheet, stem + u'_' + QString::number(c + 1)) == money(a.v[c]),
                 qPrintable(stem + u" "_s + on(sheet, stem + u'_' + QString::number(c + 1)) + u" <> "_s +
                            money(a.v[c])));
}

// The printed budget's bindings, page by page (sheet index), as the template lays them out.
struct Binding
{
    // Zero-based index into doc.sheets.
    int sheet;
    // N° of the row whose amount the cell shows.
    int number;
    // Number of the TableCell that holds the amount.
    int pay;
    int commitment; // 0 for revenue
};

// Expenditure articles: sheet and payment cell; the commitment cell is the next number.
const std::vector<std::tuple<int, int, int>>& articleCells()
{
    // Article 23 has no entry here; chapter 6's printed lines are the meal sub-articles, checked
    // through mealCells in printedBudget.
    static const std::vector<std::tuple<int, int, int>> cells = {
        {8, 1, 363},   {8, 2, 367},   {8, 3, 379},   {8, 4, 383},   {8, 5, 387},   {8, 6, 391},
        {8, 7, 395},   {8, 8, 399},   {8, 9, 411},   {8, 10, 415},  {8, 11, 419},  {8, 12, 441},
        {8, 13, 446},  {8, 14, 451},  {9, 15, 471},  {9, 16, 476},  {9, 17, 481},  {9, 18, 486},
        {9, 19, 491},  {9, 20, 506},  {9, 21, 511},  {9, 22, 516},  {9, 24, 567},  {9, 25, 582},
        {9, 26, 597},  {9, 27, 602},  {9, 28, 607},  {9, 29, 612},  {9, 30, 617},  {10, 31, 637},
        {10, 32, 642}, {10, 33, 647}, {10, 34, 652}, {10, 35, 657}, {10, 36, 662}, {10, 37, 667},
        {10, 38, 672}, {10, 39, 682}, {10, 40, 697}, {10, 41, 702}, {10, 42, 717}, {10, 43, 722},
        {11, 44, 743}, {11, 45, 748}, {11, 46, 753}, {11, 47, 758}, {11, 48, 773}, {11, 49, 987},
        {11, 50, 992}, {12, 51, 804}, {12, 52, 809}, {12, 53, 814}, {12, 54, 859}, {12, 55, 864},
        {12, 56, 894}, {12, 57, 914}};
    return cells;
}

// Expenditure chapter totals of the article pages: sheet, chapter N°, payment cell.
const std::vector<std::tuple<int, int, int>>& chapterTotalCells()
{
    // Each chapter's total follows its last article on the same sheet: chapter 2's total at 403
    // comes after articles 3 to 8 at 379 to 399.
    static const std::vector<std::tuple<int, int, int>> cells = {
        {8, 1, 371},   {8, 2, 403},   {8, 3, 456},   {9, 4, 496},   {9, 5, 521},
        {9, 6, 556},   {9, 7, 572},   {9, 8, 587},   {9, 9, 622},   {10, 10, 677},
        {10, 11, 687}, {10, 12, 707}, {10, 13, 727}, {11, 14, 763}, {11, 15, 778},
        {11, 16, 997}, {12, 17, 819}, {12, 18, 869}, {12, 19, 899}, {12, 20, 919}};
    return cells;
}

QString cell(int n)
{
    // Template cells are named TableCell followed by their number.
    return u"TableCell"_s + QString::number(n);
}

} // namespace

void TstDocuments::init()
{
    program = std::make_unique<budgetfx::Program>();
    program->seedTaggedBudget();
    // Fills identification fields in the first row of ADOTable5 before the windows open, so the
    // documents print these texts.
    db::TableObject& school = *program->dm().ADOTable5;
    school.First();
    school.Edit();
    school.FieldByName(u"Nom"_s)->setAsString(u"متوسطة الأمير عبد القادر"_s);
    school.FieldByName(u"Commune"_s)->setAsString(u"تلمسان"_s);
    school.FieldByName(u"Wilaya"_s)->setAsString(u"تلمسان"_s);
    school.FieldByName(u"Nom_qasrel"_s)->setAsString(u"بلقاسم يوسف"_s);
    school.FieldByName(u"Nom_ordonat"_s)->setAsString(u"محمد أمين"_s);
    school.FieldByName(u"Titre budjet"_s)->setAsString(u"ميزانية التسيير [لسنة] 2026"_s);
    school.FieldByName(u"Article"_s)
        ->setAsString(u"- المرسوم التنفيذي رقم 12-315\n- المنشور الوزاري رقم 04"_s);
    school.Post();
    // The windows are built over this program and opened only after the seeding, so they show the
    // seeded rows.
    windows = std::make_unique<budgetfx::Windows>(*program);
    windows->open();
}

void TstDocuments::cleanup()
{
    // No text of any document is cut or lower than its font.
    QStringList clipped;
    // Clipped texts are gathered first and checked only after both resets, so a failing check
    // still tears the fixture down.
    for (const report::CapturedDocument& doc : Capture::documents())
        for (const QString& line : doc.clippedTexts())
            clipped << doc.name + u": "_s + line;
    windows.reset();
    program.reset();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

// Three pages: chapters 1 to 9, chapters 10 to 16 and section 1, sections 2 and 3.
void TstDocuments::expenditureList()
{
    TForm29& f = *Form29;
    // The print starts from a window positioned by showArticle(1, 2, 5); the last checks show
    // where the preview leaves the article table.
    budgetfx::showArticle(1, 2, 5);
    f.BitBtn3->click();
    QCOMPARE(int(Capture::documents().size()), 1);
    const report::Document& doc = lastDocument();
    QCOMPARE(int(doc.sheets.size()), 3);
    // Indexed by chapter N° 1 to 20; index 0 stays unused.
    Amounts chapters[21];
    for (int k = 1; k <= budget::kArticles; ++k) {
        const Amounts a = row(*program, u"Article"_s, u"N°"_s, k);
        const int chapter = budget::chapterOfArticle(k);
        if (k == budget::kMealsArticle) {
            QCOMPARE(sheetsWith(doc, u"A23_1"_s), 0); // no line of its own
        } else {
            // Chapters 1 to 9 print on sheet 0, 10 to 16 on sheet 1 and the rest on sheet 2, so an
            // article of chapter 12 is looked for on sheet 1; its fourth cell must appear on
            // exactly one sheet.
            checkLine(doc.sheets[chapter <= 9 ? 0 : chapter <= 16 ? 1 : 2], u"A"_s + QString::number(k), a);
            QCOMPARE(sheetsWith(doc, u"A"_s + QString::number(k) + u"_4"_s), 1);
            chapters[chapter] += a;
        }
    }
    Amounts meals;
    // The four meal sub-articles print as R1 to R4 on sheet 0; since the meals article was skipped
    // above, their sum becomes chapter 6's expectation.
    for (int k = 1; k <= 4; ++k) {
        const Amounts m = row(*program, u"Restoration"_s, u"N°"_s, k);
        checkLine(doc.sheets[0], u"R"_s + QString::number(k), m);
        meals += m;
    }
    chapters[6] = meals;
    for (int n = 1; n <= 20; ++n)
        checkLine(doc.sheets[n <= 9 ? 0 : n <= 16 ? 1 : 2], u"C"_s + QString::number(n), chapters[n]);
    // Section 1 takes the meals article itself, equal to its sub-articles.
    Amounts section1;
    for (int n = 1; n <= 16; ++n)
        section1 += n == 6 ? row(*program, u"Article"_s, u"N°"_s, 23) : chapters[n];
    checkLine(doc.sheets[1], u"S1"_s, section1);
    checkLine(doc.sheets[2], u"S2"_s, chapters[17]);
    // T4 is chapters 19 and 20 together; S3 adds chapter 18 to it, while S2 is chapter 17 alone.
    Amounts t4 = chapters[19];
    t4 += chapters[20];
    checkLine(doc.sheets[2], u"T4"_s, t4);
    Amounts s3 = chapters[18];
    s3 += t4;
    checkLine(doc.sheets[2], u"S3"_s, s3);
    QCOMPARE(on(doc.sheets[2], u"Memo6"_s), u"بلقاسم يوسف"_s);
    QCOMPARE(on(doc.sheets[2], u"Memo8"_s), u"محمد أمين"_s);
    // The line ends with today's date, so the expected text is built at run time.
    QCOMPARE(on(doc.sheets[2], u"Memo9"_s), u"حرر بـ تلمسان يوم : "_s + text::dateToStr(text::today()));
    QCOMPARE(on(doc.sheets[1], u"Memo2F"_s), u"2"_s);
    QCOMPARE(Capture::documents().back().outsideMargins(10), QStringList()); // nothing nearer the edge than 10 mm

    // Back from the preview the articles are those of the current chapter, from the first.
    db::TableObject& articles = *program->dm().article;
    // Chapter 2 holds articles 3 to 8, so after the preview the article table has 6 rows and sits
    // on N° 3.
    QCOMPARE(articles.RecordCount(), 6);
    QCOMPARE(articles.FieldByName(u"N°"_s)->AsInteger(), 3);
    QCOMPARE(articles.MasterSource(), program->dm().DataSource37);
}

// One page: each sub-line once, in its own chapter; chapter 2's first line bound to no row.
void TstDocuments::revenueList()
{
    Form29->BitBtn1->click();
    const report::Document& doc = lastDocument();
    QCOMPARE(int(doc.sheets.size()), 1);
    const report::Sheet& sheet = doc.sheets[0];
    Amounts all, sum;
    // Indexed by sub-line number up to 39; index 0 stays unused.
    std::vector<Amounts> lines(40);
    for (int k = 1; k <= budget::kRevenueSubLines; ++k) {
        lines[size_t(k)] = row(*program, u"Group_Art"_s, u"N°_ind"_s, k);
        checkLine(sheet, u"L"_s + QString::number(k), lines[size_t(k)]);
        all += lines[size_t(k)];
    }
    const std::pair<int, int> chapters[] = {{1, 12},  {13, 15}, {16, 16}, {17, 25},
                                            {26, 30}, {31, 32}, {33, 35}};
    Amounts counted;
    for (int n = 1; n <= 7; ++n) {
        Amounts c;
        for (int k = chapters[n - 1].first; k <= chapters[n - 1].second; ++k)
            c += lines[size_t(k)];
        checkLine(sheet, u"C"_s + QString::number(n), c);
        counted += c;
    }
    for (int k = 36; k <= 39; ++k)
        counted += lines[size_t(k)];
    // S1 and G both print the sum of every sub-line.
    checkLine(sheet, u"S1"_s, all);
    checkLine(sheet, u"G"_s, all);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(counted.v[c], all.v[c]);
    // The count of 0.00 texts leaves room for the unbound line's four cells and no other zero.
    int zeros = 0;
    for (const report::Item& it : sheet.items)
        zeros += it.kind == report::Item::Text && it.text == u"0.00"_s;
    QCOMPARE(zeros, 4); // the line "إعانات الإصلاحات الكبرى"
    QCOMPARE(Capture::documents().back().outsideMargins(10), QStringList()); // nothing nearer the edge than 10 mm
    QVERIFY(sheet.items.size() > 0);
}

// The 14 pages of the printed budget: every value on its line, every total, the words.
void TstDocuments::printedBudget()
{
    TForm29& f = *Form29;
    f.BitBtn2->click();
    const report::Document& doc = lastDocument();
    QCOMPARE(int(doc.sheets.size()), 14);
    // There is no Page7, so from sheet index 6 on the design number is the index plus two.
    const QStringList designs{u"Page1"_s,  u"Page2"_s,  u"Page3"_s,  u"Page4"_s,  u"Page5"_s,
                              u"Page6"_s,  u"Page8"_s,  u"Page9"_s,  u"Page10"_s, u"Page11"_s,
                              u"Page12"_s, u"Page13"_s, u"Page14"_s, u"Page15"_s};
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(doc.sheets[size_t(i)].design, designs[i]);
        // Page-number memos take their name from the design: sheet 6, design Page8, must show
        // Memo8F as "-6-"; the cover prints none.
        if (i > 0)
            QCOMPARE(on(doc.sheets[size_t(i)], u"Memo"_s + designs[i].mid(4) + u"F"_s), u"-%1-"_s.arg(i));
    }
    QCOMPARE(on(doc.sheets[0], u"Memo1F"_s), u"<none>"_s);
    QCOMPARE(on(doc.sheets[0], u"Memo40"_s), u"ميزانية التسيير [لسنة] 2026"_s);
    QCOMPARE(on(doc.sheets[0], u"Memo5"_s), u"- المرسوم التنفيذي رقم 12-315\n- المنشور الوزاري رقم 04"_s);
    QVERIFY(on(doc.sheets[0], u"Memo2"_s).contains(u"  مديرية التربية لولاية: تلمسان"_s));
    // The financial year printed is the current calendar year.
    QCOMPARE(on(doc.sheets[0], u"Memo4"_s),
             u"الســـنة المالـــية "_s + QString::number(QDate::currentDate().year()));

    // Every table read through this lambda is keyed by N°.
    auto amount = [&](const QString& table, int n, const char* column) {
        return program->amount(table, u"N°"_s, n, QString::fromUtf8(column));
    };
    // Revenue by chapter, then by article.
    const int revenueChapterCells[] = {6, 11, 16, 21, 26, 31, 36, 41, 46, 51, 56};
    Currency revenue;
    for (int n = 1; n <= 11; ++n) {
        QCOMPARE(on(doc.sheets[1], cell(revenueChapterCells[n - 1])),
                 money(amount(u"chap_recette"_s, n, "Montant")));
        revenue += amount(u"chap_recette"_s, n, "Montant");
    }
    QCOMPARE(on(doc.sheets[1], cell(61)), money(revenue));
    // Articles 5 to 9 and 13 to 16 have two cells each, both checked against the same Total.
    const Binding revenueArticles[] = {
        {5, 1, 205, 0},  {5, 2, 208, 0},  {5, 3, 211, 0},  {5, 4, 1007, 0}, {5, 5, 217, 0},
        {5, 5, 220, 0},  {5, 6, 223, 0},  {5, 6, 226, 0},  {5, 7, 229, 0},  {5, 7, 232, 0},
        {5, 8, 235, 0},  {5, 8, 238, 0},  {5, 9, 241, 0},  {5, 9, 244, 0},  {5, 10, 250, 0},
        {5, 11, 253, 0}, {5, 12, 256, 0}, {5, 13, 262, 0}, {5, 13, 265, 0}, {6, 14, 288, 0},
        {6, 14, 291, 0}, {6, 15, 294, 0}, {6, 15, 297, 0}, {6, 16, 303, 0}, {6, 16, 306, 0}};
    Currency r;
    for (const Binding& b : revenueArticles)
        QCOMPARE(on(doc.sheets[size_t(b.sheet)], cell(b.pay)),
                 money(amount(u"article_recette"_s, b.number, "Total")));
    // Summing the articles must give the chapters' Montant total, a cross-check between the two
    // tables.
    for (int n = 1; n <= 16; ++n)
        r += amount(u"article_recette"_s, n, "Total");
    QCOMPARE(r, revenue);
    Currency chapter1, chapter7;
    // Chapter 1 groups articles 1 to 4 and chapter 7 articles 10 to 12, checked at cells 214 and
    // 259.
    for (int n = 1; n <= 4; ++n)
        chapter1 += amount(u"article_recette"_s, n, "Total");
    for (int n = 10; n <= 12; ++n)
        chapter7 += amount(u"article_recette"_s, n, "Total");
    QCOMPARE(on(doc.sheets[5], cell(214)), money(chapter1));
    QCOMPARE(on(doc.sheets[5], cell(259)), money(chapter7));
    // The revenue total repeats on sheets 6 and 13.
    for (int c : {312, 315})
        QCOMPARE(on(doc.sheets[6], cell(c)), money(r));
    for (int c : {947, 957})
        QCOMPARE(on(doc.sheets[13], cell(c)), money(r));

    // Expenditure by chapter: payment Montant, commitment Montant - Montant_Autor.
    const int pay[] = {69, 75, 84, 90, 93, 96, 99, 102, 105, 108, 111, 114, 117, 120, 123, 981};
    Currency sections[3][2];
    for (int n = 1; n <= 20; ++n) {
        const Currency p = amount(u"Chapitre"_s, n, "Montant");
        const Currency c = p - amount(u"Chapitre"_s, n, "Montant_Autor");
        // Chapters 1 to 16 make section index 0, chapter 17 index 1, chapters 18 to 20 index 2.
        const int s = n <= 16 ? 0 : n == 17 ? 1 : 2;
        sections[s][0] += p;
        sections[s][1] += c;
        if (n <= 16) {
            QCOMPARE(on(doc.sheets[2], cell(pay[n - 1])), money(p));
            QCOMPARE(on(doc.sheets[2], cell(n < 16 ? 127 + n : 982)), money(c));
        }
    }
    QCOMPARE(on(doc.sheets[2], cell(143)), money(sections[0][0]));
    QCOMPARE(on(doc.sheets[2], cell(144)), money(sections[0][1]));
    // Chapters 17 and 18 each print in two cells of sheet 3; cell 184 holds chapters 19 and 20
    // together.
    for (int c : {151, 155})
        QCOMPARE(on(doc.sheets[3], cell(c)), money(amount(u"Chapitre"_s, 17, "Montant")));
    for (int c : {164, 168})
        QCOMPARE(on(doc.sheets[3], cell(c)), money(amount(u"Chapitre"_s, 18, "Montant")));
    QCOMPARE(on(doc.sheets[3], cell(172)), money(amount(u"Chapitre"_s, 19, "Montant")));
    QCOMPARE(on(doc.sheets[3], cell(176)), money(amount(u"Chapitre"_s, 20, "Montant")));
    QCOMPARE(on(doc.sheets[3], cell(184)),
             money(amount(u"Chapitre"_s, 19, "Montant") + amount(u"Chapitre"_s, 20, "Montant")));
    QCOMPARE(on(doc.sheets[3], cell(192)), money(sections[2][0]));
    QCOMPARE(on(doc.sheets[3], cell(193)), money(sections[2][1]));

    // Expenditure by article, both passes, then the chapter, section and title totals.
    Currency chapters[21][2], s[3][2];
    // Each article's cell c shows Total and c + 1 shows Total − Total_Autor; a failure message
    // names the article.
    for (const auto& [sheet, n, c] : articleCells()) {
        const Currency total = amount(u"Article"_s, n, "Total");
        const Currency commitment = total - amount(u"Article"_s, n, "Total_Autor");
        QVERIFY2(on(doc.sheets[size_t(sheet)], cell(c)) == money(total), qPrintable(QString::number(n)));
        QVERIFY2(on(doc.sheets[size_t(sheet)], cell(c + 1)) == money(commitment),
                 qPrintable(QString::number(n)));
    }
    // Sums from the articles, the meals article included, apart from the Chapitre rows used above;
    // comparing e with those chapter sections at the end shows both routes agree.
    for (int n = 1; n <= 57; ++n) {
        const Currency total = amount(u"Article"_s, n, "Total");
        const Currency commitment = total - amount(u"Article"_s, n, "Total_Autor");
        const int chapter = budget::chapterOfArticle(n);
        chapters[chapter][0] += total;
        chapters[chapter][1] += commitment;
        const int section = chapter <= 16 ? 0 : chapter == 17 ? 1 : 2;
        s[section][0] += total;
        s[section][1] += commitment;
    }
    // Chapter totals use the same pair layout: payment in c, commitment in c + 1.
    for (const auto& [sheet, n, c] : chapterTotalCells()) {
        QVERIFY2(on(doc.sheets[size_t(sheet)], cell(c)) == money(chapters[n][0]),
                 qPrintable(QString::number(n)));
        QVERIFY2(on(doc.sheets[size_t(sheet)], cell(c + 1)) == money(chapters[n][1]),
                 qPrintable(QString::number(n)));
    }
    // Chapter 6 shows the four meal sub-articles, its total the meals article.
    const int mealCells[] = {536, 541, 546, 551};
    for (int k = 1; k <= 4; ++k) {
        const Currency total = amount(u"Restoration"_s, k, "Total");
        QCOMPARE(on(doc.sheets[9], cell(mealCells[k - 1])), money(total));
        QCOMPARE(on(doc.sheets[9], cell(mealCells[k - 1] + 1)),
                 money(total - amount(u"Restoration"_s, k, "Total_Autor")));
    }
    const std::tuple<int, int, int> sectionTotals[] = {{11, 788, 0}, {12, 829, 1}, {12, 934, 2}};
    // Each entry is sheet, payment cell and section index; the commitment is the next cell.
    for (const auto& [sheet, c, section] : sectionTotals) {
        QCOMPARE(on(doc.sheets[size_t(sheet)], cell(c)), money(s[section][0]));
        QCOMPARE(on(doc.sheets[size_t(sheet)], cell(c + 1)), money(s[section][1]));
    }
    QCOMPARE(on(doc.sheets[12], cell(924)), money(chapters[19][0] + chapters[20][0]));
    const Currency e = s[0][0] + s[1][0] + s[2][0];
    const Currency eCommitment = s[0][1] + s[1][1] + s[2][1];
    QCOMPARE(on(doc.sheets[12], cell(1002)), money(e));
    QCOMPARE(on(doc.sheets[12], cell(1003)), money(eCommitment));
    // The summary page: sections in both columns, the title total in both.
    const int summary[3][2] = {{961, 950}, {962, 954}, {963, 956}};
    // Column 0 is the payment cell and column 1 the commitment cell of section i.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(on(doc.sheets[13], cell(summary[i][0])), money(s[i][0]));
        QCOMPARE(on(doc.sheets[13], cell(summary[i][1])), money(s[i][1]));
    }
    QCOMPARE(on(doc.sheets[13], cell(966)), money(e));
    QCOMPARE(on(doc.sheets[13], cell(967)), money(eCommitment));
    QCOMPARE(e, sections[0][0] + sections[1][0] + sections[2][0]);

    // The amounts in words; this budget's expenditure exceeds its revenue.
    QVERIFY(r < e);
    QCOMPARE(on(doc.sheets[13], u"Memo35"_s), u"في الإيدرادت بمبلغ يقدر بـ : "_s + text::AmountInArabicWords(r));
    QCOMPARE(on(doc.sheets[13], u"Memo37"_s), u"في النفقات  بمبلغ يقدر بـ : "_s + text::AmountInArabicWords(e));
    QCOMPARE(on(doc.sheets[13], u"Memo36"_s),
             u"أي بعجز في الإيرادات يقدر بمبلغ :"_s + text::AmountInArabicWords(e - r));
    QCOMPARE(
        on(doc.sheets[13], u"Memo33"_s),
        u"  لوحظ و صودق على ميزانية تسيير للمؤسسة: متوسطة الأمير عبد القادر      بعنوان السنة المالية: "_s +
            QString::number(QDate::currentDate().year()));

    // No seal unless asked; then one on each of the 14 pages.
    for (const report::Sheet& sheet : doc.sheets)
        for (const report::Item& it : sheet.items)
            QVERIFY(it.kind != report::Item::Image);
    // CheckBox1 asks for the seal; the second print must then carry exactly one image per sheet,
    // named Picture plus the sheet's position from 1.
    f.CheckBox1->click();
    f.BitBtn2->click();
    const report::Document& sealed = lastDocument();
    for (int i = 0; i < 14; ++i) {
        int images = 0;
        for (const report::Item& it : sealed.sheets[size_t(i)].items)
            if (it.kind == report::Item::Image) {
                ++images;
                QCOMPARE(it.name, u"Picture"_s + QString::number(i + 1));
                QVERIFY(!it.image.isNull());
            }
        QCOMPARE(images, 1);
    }
    // The first seal on the cover, the article pages 11, 12, 14, the summary; the second elsewhere.
    auto image = [&](int sheet) {
        for (const report::Item& it : sealed.sheets[size_t(sheet)].items)
            if (it.kind == report::Item::Image)
                return it.image;
        return QImage();
    };
    // Among the sheets checked, only 10, 12 and 13 must hold the cover's image; 6, 8 and 11 hold a
    // different one.
    for (int i : {6, 8, 10, 11, 12, 13})
        QCOMPARE(image(i) == image(0), i == 9 || i == 10 || i == 12 || i == 13);
    QVERIFY(image(1) != image(0));
    // A second print writes every cell again, the same.
    QCOMPARE(on(sealed.sheets[13], cell(967)), money(eCommitment));
}

// An empty budget prints zeros everywhere and zero in words; a commitment above the credit
// prints negative; more revenue than expenditure is a surplus.
void TstDocuments::zerosNegativesAndSurplus()
{
    TForm29& f = *Form29;
    // Two yes answers are queued for the message boxes of the two deletion buttons pressed next.
    windows->boxes.yes().yes();
    f.BitBtn5->click();
    f.BitBtn6->click();
    // The deletion keeps the earlier years' authorisations: a zero budget has none either.
    for (const QString& table : {u"Article"_s, u"Restoration"_s})
        db::Statement(program->main(),
                      u"UPDATE "_s + db::quoteIdentifier(table) + u" SET \"Total_Autor\" = 0"_s)
            .exec();
    f.BitBtn2->click();
    const report::Document& doc = lastDocument();
    // Every value cell of the template is written, each once.
    const QStringList names = budget::printedBudgetCellNames();
    QCOMPARE(names.size(), 271);
    for (const QString& name : names) {
        QCOMPARE(sheetsWith(doc, name), 1);
        for (const report::Sheet& sheet : doc.sheets)
            if (on(sheet, name) != u"<none>"_s)
                QVERIFY2(on(sheet, name) == u"0.00"_s, qPrintable(name));
    }
    // With both totals zero Memo36 takes the surplus wording, so equal revenue and expenditure
    // count as a surplus.
    const QString zero = u" صفر دينار و صفر سنتيم"_s;
    QCOMPARE(on(doc.sheets[13], u"Memo35"_s), u"في الإيدرادت بمبلغ يقدر بـ : "_s + zero);
    QCOMPARE(on(doc.sheets[13], u"Memo37"_s), u"في النفقات  بمبلغ يقدر بـ : "_s + zero);
    QCOMPARE(on(doc.sheets[13], u"Memo36"_s), u"أي بفائض في الإيرادات يقدر بمبلغ :"_s + zero);

    // Article 40: 1,000.00 of credit, 1,500.00 of earlier authorisations; revenue 5,000.00.
    program->set(u"Article"_s, u"N°"_s, 40,
                 {{u"Total"_s, db::currencyValue(Currency::fromUnits(1000))},
                  {u"Total_Autor"_s, db::currencyValue(Currency::fromUnits(1500))}});
    // Revenue of 5,000.00 against expenditure of 1,000.00 leaves the 4,000.00 surplus that Memo36
    // spells out.
    program->set(u"article_recette"_s, u"N°"_s, 9,
                 {{u"Total"_s, db::currencyValue(Currency::fromUnits(5000))}});
    f.BitBtn2->click();
    const report::Document& again = lastDocument();
    QCOMPARE(on(again.sheets[10], cell(697)), u"1,000.00"_s);
    QCOMPARE(on(again.sheets[10], cell(698)), u"-500.00"_s);
    QCOMPARE(on(again.sheets[10], cell(707)), u"1,000.00"_s);
    QCOMPARE(on(again.sheets[2], cell(114)), u"1,000.00"_s);
    QCOMPARE(on(again.sheets[2], cell(139)), u"-500.00"_s);
    QCOMPARE(on(again.sheets[13], cell(967)), u"-500.00"_s);
    QCOMPARE(on(again.sheets[13], u"Memo36"_s),
             u"أي بفائض في الإيرادات يقدر بمبلغ :"_s + text::AmountInArabicWords(4000.0));
}

// Printed from section 3 of the expenditure view, the budget covers every chapter and the
// window keeps its section.
void TstDocuments::printFromSection3()
{
    TForm29& f = *Form29;
    budgetfx::showArticle(3, 18, 54);
    // Stale totals in section 1, which the print recomputes from the articles.
    program->set(u"Chapitre"_s, u"N°"_s, 2, {{u"Montant"_s, db::currencyValue(Currency::fromUnits(1))}});
    f.BitBtn2->click();
    const report::Document& doc = lastDocument();
    // Chapter 2 is articles 3 to 8; the print must replace the stale 1.00 with their sum, both in
    // cell 75 and in the stored Chapitre row.
    Currency two;
    for (int k = 3; k <= 8; ++k)
        two += program->amount(u"Article"_s, u"N°"_s, k, u"Total"_s);
    QCOMPARE(on(doc.sheets[2], cell(75)), money(two));
    QCOMPARE(program->amount(u"Chapitre"_s, u"N°"_s, 2, u"Montant"_s), two);
    QVERIFY(on(doc.sheets[2], cell(143)) != u"0.00"_s);
    // The window stays on section 3: chapters 18 to 20 give 3 rows, and chapter 18's articles 54
    // and 55 give 2.
    QVERIFY(f.RadioButton3->isChecked());
    QCOMPARE(program->dm().chapitre->RecordCount(), 3);
    QCOMPARE(f.DBGrid2->model()->rowCount(), 3);
    QCOMPARE(program->dm().article->MasterSource(), program->dm().DataSource37);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 2);
}
