// The year-end accounts' article pages 06 to 09 (chapters 7 to 16 of section 1, sections 2 and 3)
// and the turned margin labels of the article pages 04 to 09, previewed from the annual accounts
// window and read by object name.
#include "Documents.h"

#include "annual/Unit12.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace accounts;

namespace {

// Designs Page5 to Page10 print as pages 04 to 09: the printed number is one less than the
// design's, as `articlePages` shows with "Page5 4 L".
const QStringList kArticleDesigns{u"Page5"_s, u"Page6"_s, u"Page7"_s, u"Page8"_s, u"Page9"_s, u"Page10"_s};

// Transfers in go to Montant_sup and out to Montant_supr; the article is found by code and by its
// number as text.
void transfers(const QString& code, int number, double in, double out)
{
    o->books.exec(u"UPDATE \"Article\" SET \"Montant_sup\"=?,\"Montant_supr\"=? WHERE \"Code\"=? AND \"N°_art\"=?"_s,
                  {money(in), money(out), code, QString::number(number)});
}

// Credits, transfers and payment orders over chapters 7 to 16 and sections 2 and 3, with an article
// of section 2 filed under chapter "5".
void articlesYear()
{
    // Chapter 7: budget 1,000, final 1,200 after +300/-100, paid 250, authorised 40. Management
    // remaining 1,200 - 250 = 950; administrative commitments 250 + 40 = 290, rate 250 / 1,200 =
    // 20.83%.
    o->credit(u"ف1-ب7"_s, 1, 1000, 1200, 0, 40);
    transfers(u"ف1-ب7"_s, 1, 300, 100);
    o->order(u"ف1-ب7"_s, u"1"_s, 250);
    // Chapter 9: 100 paid on 500 and 300 on 300. Sums: final 800, paid 400, remaining 400, rate
    // 400 / 800 = 50%; line rates 20% and 100%.
    o->credit(u"ف1-ب9"_s, 1, 500, 500);
    o->order(u"ف1-ب9"_s, u"1"_s, 100);
    o->credit(u"ف1-ب9"_s, 3, 300, 300);
    o->order(u"ف1-ب9"_s, u"3"_s, 300);
    // Paid 50 with final credits of 0: remaining -50, and the rate prints 0.00% instead of
    // dividing by zero.
    o->order(u"ف1-ب10"_s, u"8"_s, 50);          // no final credits
    o->credit(u"ف1-ب13"_s, 1, 400, 400);
    // -40 on 400 gives remaining 440 and rate -10.00%, which must print in white.
    o->order(u"ف1-ب13"_s, u"1"_s, -40);         // a reversal: a negative rate
    // Chapter 16: 500 paid on 2,000 gives remaining 1,500 and rate 25%.
    o->credit(u"ف1-ب16"_s, 2, 2000, 2000);
    o->order(u"ف1-ب16"_s, u"2"_s, 500);

    // Section 2's single chapter: 100 on 400, and 300 on 600 with 60 authorised. With the inserted
    // article 4 (100 paid on 100): final 1,100, paid 500, remaining 600, commitments 560, rate 500
    // / 1,100 = 45.45%.
    o->credit(u"ف2-باب وحيد"_s, 1, 400, 400);
    o->order(u"ف2-باب وحيد"_s, u"1"_s, 100);
    o->credit(u"ف2-باب وحيد"_s, 2, 600, 600, 0, 60);
    o->order(u"ف2-باب وحيد"_s, u"2"_s, 300);
    // A raw row with branch "2" but chapter "5" and code ف2-ب5. It lets the test check that
    // section 2 gathers the article by branch and that chapter 5 of section 1 leaves it out.
    // Montant, Total and Total_G are each 100.
    o->books.exec(u"INSERT INTO \"Article\" (\"Branche\",\"N°_chap\",\"Code\",\"N°_art\",\"Nom_art\",\"Montant\","
                  u"\"Montant+\",\"Montant-\",\"Total\",\"Montant_sup\",\"Montant_supr\",\"Total_G\",\"Budjet_Anul\","
                  u"\"Budjet_Rest\",\"Total_Autor\",\"Depence\",\"Reste\",\"Pourc\",\"check\") "
                  u"VALUES ('2','5','ف2-ب5','4','نفقات أخرى',?,0,0,?,0,0,?,0,0,0,0,0,'',0)"_s,
                  {money(100), money(100), money(100)});
    o->order(u"ف2-ب5"_s, u"4"_s, 100);

    // Section 3's single chapter: 50 on 200, and 150 on 300 with 20 authorised, giving final 500,
    // paid 200, remaining 300, commitments 220, rate 40%. Chapter 1: 1,000 on 1,000, remaining 0,
    // rate 100%.
    o->credit(u"ف3-باب وحيد"_s, 1, 200, 200);
    o->order(u"ف3-باب وحيد"_s, u"1"_s, 50);
    o->credit(u"ف3-باب وحيد"_s, 2, 300, 300, 0, 20);
    o->order(u"ف3-باب وحيد"_s, u"2"_s, 150);
    o->credit(u"ف3-ب1"_s, 1, 1000, 1000);
    o->order(u"ف3-ب1"_s, u"1"_s, 1000);
    o->books.reopen();
}

// `sheet` stays -1 when no item of the name was printed.
struct Placed
{
    int sheet = -1;
    QRectF rect;
};

// The first item of that name on any sheet and of any kind, with its sheet index; a default
// `Placed` when absent.
Placed placeOf(const report::CapturedDocument& doc, const QString& name)
{
    for (size_t i = 0; i < doc.document.sheets.size(); ++i)
        for (const report::Item& it : doc.document.sheets[i].items)
            if (it.name == name)
                return {int(i), it.rect};
    return {};
}

// The margin labels: turned a quarter, framed, on every sheet of pages 04 to 09, overlapping
// nothing else printed there.
void marginLabels(const report::CapturedDocument& doc)
{
    // Pages 04 to 08 carry the one section 1 label; page 09 (Page10) carries these three, in print
    // order.
    const QStringList section1{u"الفرع الأول: نفقات التسيير T2"_s};
    const QStringList page09{u"الفرع الثاني (T2)"_s, u"الباب الثاني (T2)"_s, u"الباب الرابع (T4)"_s};
    for (const report::Sheet& s : doc.document.sheets) {
        if (!kArticleDesigns.contains(s.design))
            continue;
        QStringList labels;
        // Margin labels are found by "MarginLabel" within the object name. Each is checked for a
        // 90-degree turn, all four frame sides, and no rectangle overlap with any other item on
        // its sheet.
        for (const report::Item& label : s.items) {
            if (!label.name.contains(u"MarginLabel"_s))
                continue;
            labels << label.text;
            QCOMPARE(label.rotation, 90);
            QCOMPARE(label.frame.sides, int(report::Frame::All));
            for (const report::Item& other : s.items)
                QVERIFY2(&other == &label || !label.rect.intersects(other.rect),
                         qPrintable(s.design + u": "_s + label.name + u" overlaps "_s + other.name));
        }
        // Compared per sheet, so a continuation sheet of a chapter must repeat its label too.
        QCOMPARE(labels, s.design == u"Page10"_s ? page09 : section1);
    }
}

// Each article sheet as "design number orientation", e.g. "Page7 6 L", in print order.
QStringList articlePages(const report::CapturedDocument& doc)
{
    QStringList pages;
    for (const report::Sheet& s : doc.document.sheets)
        if (kArticleDesigns.contains(s.design))
            pages << s.design + u' ' + QString::number(s.number) + (s.landscape ? u" L"_s : u" P"_s);
    return pages;
}

} // namespace

// Each slot runs in a fresh office; every test runs once per account through `bothAccounts`.
class TstAccountArticles : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    void pagesAndMarginLabels_data() { bothAccounts(); }
    void pagesAndMarginLabels();
    void chapterLinesAndFooters_data() { bothAccounts(); }
    void chapterLinesAndFooters();
    void sectionsTwoAndThree_data() { bothAccounts(); }
    void sectionsTwoAndThree();
    void chapterOverTwoSheets_data() { bothAccounts(); }
    void chapterOverTwoSheets();
};

// An empty year: pages 04 to 09 in order, one sheet each, numbered 4 to 9, each with its label,
// the turned framed margin labels clear of every table, headings as each account words them, and
// footers of zeros.
void TstAccountArticles::pagesAndMarginLabels()
{
    QFETCH(bool, management);
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);

    // An empty year fits each article design on one landscape sheet numbered 4 to 9.
    QCOMPARE(articlePages(doc), (QStringList{u"Page5 4 L"_s, u"Page6 5 L"_s, u"Page7 6 L"_s, u"Page8 7 L"_s, u"Page9 8 L"_s,
                                 u"Page10 9 L"_s}));
    // The filtered list above ignores other designs, so this also checks that the six article
    // sheets are adjacent, starting from the first Page5 sheet.
    int first = 0;
    while (doc.document.sheets[size_t(first)].design != u"Page5"_s)
        ++first;
    for (int i = 0; i < 6; ++i)
        QCOMPARE(doc.document.sheets[size_t(first + i)].design, kArticleDesigns[i]);

    expectTexts(doc, {{u"ArticlesPage06Label"_s, u"الصفحة رقم 06"_s}, {u"ArticlesPage07Label"_s, u"الصفحة رقم 07"_s},
                      {u"ArticlesPage08Label"_s, u"الصفحة رقم 08"_s}, {u"ArticlesPage09Label"_s, u"الصفحة رقم 09"_s},
                      {u"ArticlesPage09Section"_s, u"الفرع الثاني : نفقات تسيير أقسام الرياضة والدراسة"_s},
                      {u"ArticlesPage06Number"_s, u"-6-"_s}, {u"ArticlesPage09Number"_s, u"-9-"_s},
                      {u"ArticlesChapter10Total"_s, u"مجموع الباب : 10"_s},
                      {u"Section2ArticlesTotal"_s, u"مجمـــــوع  الـباب الوحيد"_s},
                      {u"Section3SingleTotal"_s, u"مجمـــــوع  الـباب الثاني (T2) لنفقات ذات طابع خاص"_s},
                      {u"Section3Title"_s, u"الفرع الثالث : نفقات ذات طابع خاص"_s},
                      {u"ArticlesChapter12Sum3"_s, u"0.00"_s}, {u"Section3Chapter2Sum0"_s, u"0.00"_s}});
    if (management)
        expectTexts(doc, {{u"ArticlesChapter7Chapter"_s, u"الباب السابع : الألبســـــة "_s},
                          {u"ArticlesChapter14Chapter"_s, u"الباب 14: صيانة تصليح المباني البيداغوجية والإدارية والهياكل الملحقة"_s},
                          {u"Section3SingleChapter"_s, u"الباب 01 : نفقات النشاط التربوي الإستثنائي"_s},
                          {u"ArticlesChapter7Head0"_s, u"باقي\n الإعتماد"_s}});
    else
        expectTexts(doc, {{u"ArticlesChapter7Chapter"_s, u"الباب السابع:  الألبســـــــــة"_s},
                          {u"ArticlesChapter14Chapter"_s, u"الباب الرابع عشر : صيانة وتصليح المباني البيداغوجية والإدارية والهياكل الملحقة"_s},
                          {u"Section3SingleChapter"_s, u"الباب الثاني (T2) : نفقات ذات طابع خاص"_s},
                          {u"ArticlesChapter7Head1"_s, u"نسبة استهلاك الاعتمادات"_s},
                          {u"ArticlesChapter16Sum1"_s, u"0.00%"_s}, {u"Section3TotalSum1"_s, u"0.00%"_s},
                          {u"TitleTwoTotalTotal"_s, u"مجموع العنوان الثاني : النفقــــــــــات"_s},
                          {u"TitleTwoTotalSum4"_s, u"0.00"_s}});
    // The section 3 total line is printed only in the administrative document.
    QCOMPARE(itemOf(doc, u"Section3TotalTotal"_s) != nullptr, !management);

    marginLabels(doc);
}

// Chapters 7 to 16: one line per article of the chapter in table order, and the chapter's sums;
// the administrative rate of the sums, not the mean of the lines' rates; 0.00% without final
// credits; a negative rate printed in white.
void TstAccountArticles::chapterLinesAndFooters()
{
    QFETCH(bool, management);
    articlesYear();
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);

    // Chapter 9 lists five articles although only 1 and 3 received credits; the others print with
    // zeros from the office's article table, as the Row2 list below shows.
    QCOMPARE(doc.texts(u"ArticlesChapter9Article"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(doc.texts(u"ArticlesChapter10Article"_s).size(), 8);
    QCOMPARE(doc.texts(u"ArticlesChapter8Article"_s), QStringList{u"1"_s});
    // Column indices count down from budget (Row6) to remaining (Row0); in management the paid and
    // payment-order columns both read 250 here.
    if (management) {
        // Columns: budget, transfers in, out, final credits, paid, payment orders, remaining.
        expectTexts(doc, {{u"ArticlesChapter7Row6"_s, u"1,000.00"_s}, {u"ArticlesChapter7Row5"_s, u"300.00"_s},
                          {u"ArticlesChapter7Row4"_s, u"100.00"_s},   {u"ArticlesChapter7Row3"_s, u"1,200.00"_s},
                          {u"ArticlesChapter7Row2"_s, u"250.00"_s},   {u"ArticlesChapter7Row1"_s, u"250.00"_s},
                          {u"ArticlesChapter7Row0"_s, u"950.00"_s},   {u"ArticlesChapter7Sum0"_s, u"950.00"_s},
                          {u"ArticlesChapter8Sum3"_s, u"0.00"_s},     {u"ArticlesChapter9Sum6"_s, u"800.00"_s},
                          {u"ArticlesChapter9Sum2"_s, u"400.00"_s},   {u"ArticlesChapter9Sum1"_s, u"400.00"_s},
                          {u"ArticlesChapter9Sum0"_s, u"400.00"_s},   {u"ArticlesChapter10Sum2"_s, u"50.00"_s},
                          {u"ArticlesChapter10Sum0"_s, u"-50.00"_s},  {u"ArticlesChapter13Sum2"_s, u"-40.00"_s},
                          {u"ArticlesChapter13Sum0"_s, u"440.00"_s},  {u"ArticlesChapter16Sum3"_s, u"2,000.00"_s},
                          {u"ArticlesChapter16Sum0"_s, u"1,500.00"_s}});
        // Payment orders per chapter 9 line, in article order: 100 on article 1 and 300 on article
        // 3.
        QCOMPARE(doc.texts(u"ArticlesChapter9Row2"_s),
                 (QStringList{u"100.00"_s, u"0.00"_s, u"300.00"_s, u"0.00"_s, u"0.00"_s}));
    } else {
        // Columns: budget, transfers in, out, final credits, commitments, payment orders, rate,
        // cancelled for non-use.
        expectTexts(doc, {{u"ArticlesChapter7Row7"_s, u"1,000.00"_s}, {u"ArticlesChapter7Row6"_s, u"300.00"_s},
                          {u"ArticlesChapter7Row5"_s, u"100.00"_s},   {u"ArticlesChapter7Row4"_s, u"1,200.00"_s},
                          {u"ArticlesChapter7Row3"_s, u"290.00"_s},   {u"ArticlesChapter7Row2"_s, u"250.00"_s},
                          {u"ArticlesChapter7Row1"_s, u"20.83%"_s},   {u"ArticlesChapter7Row0"_s, u"950.00"_s},
                          {u"ArticlesChapter7Sum3"_s, u"290.00"_s},   {u"ArticlesChapter7Sum1"_s, u"20.83%"_s},
                          {u"ArticlesChapter8Sum1"_s, u"0.00%"_s},    {u"ArticlesChapter9Sum7"_s, u"800.00"_s},
                          {u"ArticlesChapter9Sum3"_s, u"400.00"_s},   {u"ArticlesChapter9Sum1"_s, u"50.00%"_s},
                          {u"ArticlesChapter9Sum0"_s, u"400.00"_s},   {u"ArticlesChapter10Sum1"_s, u"0.00%"_s},
                          {u"ArticlesChapter10Sum0"_s, u"-50.00"_s},  {u"ArticlesChapter16Sum4"_s, u"2,000.00"_s},
                          {u"ArticlesChapter16Sum2"_s, u"500.00"_s},  {u"ArticlesChapter16Sum1"_s, u"25.00%"_s},
                          {u"ArticlesChapter16Sum0"_s, u"1,500.00"_s}});
        QCOMPARE(doc.texts(u"ArticlesChapter9Row1"_s),
                 (QStringList{u"20.00%"_s, u"0.00%"_s, u"100.00%"_s, u"0.00%"_s, u"0.00%"_s}));
        // The last chapter 10 line is article 8, with the 50 paid and no credits: 0.00% and
        // -50.00.
        QCOMPARE(doc.texts(u"ArticlesChapter10Row1"_s).last(), u"0.00%"_s);
        QCOMPARE(doc.texts(u"ArticlesChapter10Row0"_s).last(), u"-50.00"_s);
        // -40 paid on 400: -10.00%, not seen; a positive rate stays black.
        QCOMPARE(textOf(doc, u"ArticlesChapter13Row1"_s), u"-10.00%"_s);
        QCOMPARE(textOf(doc, u"ArticlesChapter13Sum1"_s), u"-10.00%"_s);
        QCOMPARE(itemOf(doc, u"ArticlesChapter13Row1"_s)->font.color, QColor(Qt::white));
        QCOMPARE(itemOf(doc, u"ArticlesChapter13Sum1"_s)->font.color, QColor(Qt::white));
        // Chapter 16's 25.00% is positive and must stay black, so the white colour is tied to the
        // sign.
        QCOMPARE(itemOf(doc, u"ArticlesChapter16Sum1"_s)->font.color, QColor(Qt::black));
    }
    // Unlike `keepPicture`, no file is removed first, so an existing copy under that name is left
    // as it was.
    if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(doc.pdfPath, dir + (management ? u"/management-articles.pdf"_s : u"/administrative-articles.pdf"_s));
}

// Page 09: section 2 takes every article of section 2 whatever its chapter; the first section 3
// block the single chapter, then chapters 1 and 2; the section 3 title under the section 2
// footer; the administrative account's totals of section 3 and of Title 2 agree with page 03.
void TstAccountArticles::sectionsTwoAndThree()
{
    QFETCH(bool, management);
    articlesYear();
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);

    // Four section 2 lines, the last being the inserted article of chapter "5".
    const QStringList section2 = doc.texts(u"Section2ArticlesName"_s);
    QCOMPARE(section2.size(), 4);
    QCOMPARE(section2.last(), u"نفقات أخرى"_s);
    QVERIFY(!doc.texts(u"ArticlesChapter5Name"_s).contains(u"نفقات أخرى"_s));
    QCOMPARE(doc.texts(u"Section2ArticlesArticle"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    QCOMPARE(doc.texts(u"Section3SingleArticle"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(doc.texts(u"Section3Chapter1Article"_s), QStringList{u"1"_s});
    QCOMPARE(doc.texts(u"Section3Chapter2Article"_s), QStringList{u"1"_s});

    // Section 3's title must sit on the section 2 footer's sheet, below it. The single chapter may
    // start lower on that sheet or on a later one.
    const Placed footer = placeOf(doc, u"Section2ArticlesTotal"_s);
    const Placed title = placeOf(doc, u"Section3Title"_s);
    const Placed single = placeOf(doc, u"Section3SingleChapter"_s);
    QCOMPARE(title.sheet, footer.sheet);
    QVERIFY(title.rect.top() >= footer.rect.bottom());
    QVERIFY(single.sheet > title.sheet || single.rect.top() >= title.rect.bottom());

    if (management) {
        // Management section 2: budget and final 400 + 600 + 100 = 1,100, paid 500, remaining 600.
        // Section 3's single chapter has 500 final and remaining 300; chapter 1 has 1,000 paid and
        // remaining 0.
        expectTexts(doc, {{u"Section2ArticlesSum6"_s, u"1,100.00"_s}, {u"Section2ArticlesSum3"_s, u"1,100.00"_s},
                          {u"Section2ArticlesSum2"_s, u"500.00"_s},   {u"Section2ArticlesSum0"_s, u"600.00"_s},
                          {u"Section3SingleSum3"_s, u"500.00"_s},     {u"Section3SingleSum1"_s, u"200.00"_s},
                          {u"Section3SingleSum0"_s, u"300.00"_s},     {u"Section3Chapter1Sum2"_s, u"1,000.00"_s},
                          {u"Section3Chapter1Sum0"_s, u"0.00"_s},     {u"Section3Chapter2Sum3"_s, u"0.00"_s}});
        // Payment orders per section 2 line: articles 1, 2 and 4 paid, article 3 empty.
        QCOMPARE(doc.texts(u"Section2ArticlesRow1"_s), (QStringList{u"100.00"_s, u"300.00"_s, u"0.00"_s, u"100.00"_s}));
        // The management account prints neither the section 3 total nor the Title 2 total.
        QVERIFY(!itemOf(doc, u"Section3TotalTotal"_s));
        QVERIFY(!itemOf(doc, u"TitleTwoTotalTotal"_s));
    } else {
        expectTexts(doc, {{u"Section2ArticlesSum7"_s, u"1,100.00"_s}, {u"Section2ArticlesSum4"_s, u"1,100.00"_s},
                          {u"Section2ArticlesSum3"_s, u"560.00"_s},   {u"Section2ArticlesSum2"_s, u"500.00"_s},
                          {u"Section2ArticlesSum1"_s, u"45.45%"_s},   {u"Section2ArticlesSum0"_s, u"600.00"_s},
                          {u"Section3SingleSum4"_s, u"500.00"_s},     {u"Section3SingleSum3"_s, u"220.00"_s},
                          {u"Section3SingleSum1"_s, u"40.00%"_s},     {u"Section3Chapter1Sum1"_s, u"100.00%"_s},
                          {u"Section3Chapter1Sum0"_s, u"0.00"_s},     {u"Section3Chapter2Sum1"_s, u"0.00%"_s}});
        // Commitments per line: article 2's 300 paid plus its 60 authorised give 360.
        QCOMPARE(doc.texts(u"Section2ArticlesRow3"_s), (QStringList{u"100.00"_s, u"360.00"_s, u"0.00"_s, u"100.00"_s}));
        // Section 3: 200 + 300 + 1,000 (+ 0) of final credits, 50 + 150 + 1,000 paid, 20 authorised.
        expectTexts(doc, {{u"Section3TotalTotal"_s, u"مجموع الفرع الثالث : نفقات ذات طابع خاص"_s},
                          {u"Section3TotalSum7"_s, u"1,500.00"_s}, {u"Section3TotalSum4"_s, u"1,500.00"_s},
                          {u"Section3TotalSum3"_s, u"1,220.00"_s}, {u"Section3TotalSum2"_s, u"1,200.00"_s},
                          {u"Section3TotalSum1"_s, u"80.00%"_s},   {u"Section3TotalSum0"_s, u"300.00"_s}});
        // Title 2: every article of the three sections. Final credits 4,400 + 1,100 + 1,500;
        // paid 1,160 + 500 + 1,200; authorised 40 + 60 + 20.
        expectTexts(doc, {{u"TitleTwoTotalSum7"_s, u"6,800.00"_s}, {u"TitleTwoTotalSum6"_s, u"300.00"_s},
                          {u"TitleTwoTotalSum5"_s, u"100.00"_s},   {u"TitleTwoTotalSum4"_s, u"7,000.00"_s},
                          {u"TitleTwoTotalSum3"_s, u"2,980.00"_s}, {u"TitleTwoTotalSum2"_s, u"2,860.00"_s},
                          {u"TitleTwoTotalSum1"_s, u"40.86%"_s},   {u"TitleTwoTotalSum0"_s, u"4,140.00"_s}});
        // The same figures as the Title 2 row of page 03.
        QCOMPARE(textOf(doc, u"TitleTwoTotalSum4"_s), textOf(doc, u"TableCell1352"_s));
        QCOMPARE(textOf(doc, u"TitleTwoTotalSum3"_s), textOf(doc, u"TableCell1351"_s));
        QCOMPARE(textOf(doc, u"TitleTwoTotalSum2"_s), textOf(doc, u"TableCell1350"_s));
        QCOMPARE(textOf(doc, u"TitleTwoTotalSum1"_s), textOf(doc, u"TableCell3442"_s));
        // The last two footers close page 09, in that order.
        const Placed sec3 = placeOf(doc, u"Section3TotalTotal"_s);
        const Placed all = placeOf(doc, u"TitleTwoTotalTotal"_s);
        const Placed chapter2 = placeOf(doc, u"Section3Chapter2Total"_s);
        // Each footer lies below the one before it, on the same sheet or a later one, and the
        // Title 2 total must land on page 09's design.
        QVERIFY(sec3.sheet > chapter2.sheet || sec3.rect.top() >= chapter2.rect.bottom());
        QVERIFY(all.sheet > sec3.sheet || all.rect.top() >= sec3.rect.bottom());
        QCOMPARE(doc.document.sheets[size_t(all.sheet)].design, u"Page10"_s);
    }
    // The same copy-out of the PDF as the other tests, under this test's own file names.
    if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(doc.pdfPath, dir + (management ? u"/management-sections.pdf"_s : u"/administrative-sections.pdf"_s));
}

// A chapter with more articles than a sheet holds runs on to a second sheet with its heading and
// the margin label again; the later pages' numbers follow.
void TstAccountArticles::chapterOverTwoSheets()
{
    QFETCH(bool, management);
    // Thirty more chapter 9 articles, numbers 6 to 35, each with 10 of final credits. With the
    // five existing lines that makes 35 lines and a sum of 300, too many for one sheet.
    for (int n = 6; n < 36; ++n)
        o->books.exec(u"INSERT INTO \"Article\" (\"Branche\",\"N°_chap\",\"Code\",\"N°_art\",\"Nom_art\",\"Montant\","
                      u"\"Montant+\",\"Montant-\",\"Total\",\"Montant_sup\",\"Montant_supr\",\"Total_G\",\"Budjet_Anul\","
                      u"\"Budjet_Rest\",\"Total_Autor\",\"Depence\",\"Reste\",\"Pourc\",\"check\") "
                      u"VALUES ('1','9','ف1-ب9',?,'تكوين',0,0,0,?,0,0,?,0,0,0,0,0,'',0)"_s,
                      {QString::number(n), money(10), money(10)});
    o->books.reopen();
    office::open12();
    const report::CapturedDocument& doc = compute(management);
    QCOMPARE(o->boxes.shown().size(), 0);
    noClippedText(doc);
    // Page7 now prints twice, as pages 6 and 7, and every later article page moves up by one:
    // Page10 is numbered 10.
    QCOMPARE(articlePages(doc), (QStringList{u"Page5 4 L"_s, u"Page6 5 L"_s, u"Page7 6 L"_s, u"Page7 7 L"_s,
                                             u"Page8 8 L"_s, u"Page9 9 L"_s, u"Page10 10 L"_s}));
    // The chapter heading appears once on each of its two sheets.
    QCOMPARE(doc.texts(u"ArticlesChapter9Chapter"_s).size(), 2);
    QCOMPARE(doc.texts(u"ArticlesChapter9Article"_s).size(), 35);
    QCOMPARE(textOf(doc, management ? u"ArticlesChapter9Sum6"_s : u"ArticlesChapter9Sum7"_s), u"300.00"_s);
    // The page 07 design now carries number 8, showing the shift after the split chapter.
    QCOMPARE(textOf(doc, u"ArticlesPage07Number"_s), u"-8-"_s);
    marginLabels(doc);
}

int main(int argc, char** argv)
{
    // Each test file has its own main; the program's style and rules are set before any window
    // opens, as in the annual tests' runner.
    QApplication app(argc, argv);
    ui::Application::setup();   // the program's style, direction and box rules
    TstAccountArticles t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_account_articles.moc"
