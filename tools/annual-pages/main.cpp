// annual-pages management|administrative
// Prints the template pages of a year-end account whose value cells the computation fills:
// revenue by chapter, revenue by article, expenditure by chapter and the handover annex. The
// cell names come from the same tables as the computation, so the two cannot drift apart;
// the output replaces those pages in annual/Unit12_frxReport1.xml / Unit12_frxReport2.xml.
#include "annual/ExpenditurePage.h"
#include "annual/HandoverAnnex.h"
#include "annual/RevenuePages.h"

#include <QString>
#include <QTextStream>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace annual;

namespace {

constexpr double kSize = 8;        // pt, every table cell
constexpr double kLine = 18.8;     // least height of a Naskh 8 line
constexpr double kCharWidth = 4.2; // a generous mean width of a Naskh 8 letter, 1/96 inch
constexpr double kRow = 21;

// Estimates a cell's height from its text and width. Each newline-separated line wraps at a fixed
// count of letters, and the result is never below kRow. For empty text, the split gives one empty
// line, which still counts as one line: 18.8 + 2 = 20.8, so kRow (21) wins.
double heightFor(const QString& text, double width)
{
    int lines = 0;
    for (const QString& line : text.split(u'\n')) {
        // The 6 units are taken off the width before fitting letters. For a 110-wide cell:
        // floor(104 / 4.2) = 24 letters per line, so a 30-letter line counts as ceil(30 / 24) = 2
        // lines.
        const double perLine = std::floor((width - 6) / kCharWidth);
        lines += std::max(1, int(std::ceil(line.size() / perLine)));
    }
    // A two-line caption such as "X\n(1)" gives 2 * 18.8 + 2 = 39.6. This beats kRow, so that
    // header row grows to 39.6.
    return std::max(kRow, lines * kLine + 2);
}

QString esc(const QString& s)
{
    // Escapes the text content of every cell and text element, so markup characters in a title
    // cannot break the emitted XML.
    return s.toHtmlEscaped();
}

// Row and col are indices into the owning Table's rows and columns vectors. An empty name means
// the cell is written without a name attribute.
struct Cell
{
    QString name;
    int row = 0, col = 0, rowSpan = 1, colSpan = 1;
    QString text;
    bool heading = false;
};

// Columns must be filled before any cell is added, because cell() reads their widths. Rows are
// appended with addRow() and may grow afterwards. Cells are written in the order they were added.
struct Table
{
    QString name;
    std::vector<double> columns; // left to right
    std::vector<double> rows;
    std::vector<Cell> cells;

    // Returns the new row's index, which callers pass straight to cell().
    int addRow(double height = kRow)
    {
        rows.push_back(height);
        return int(rows.size()) - 1;
    }
    // A cell; the row grows to the cell's text when the text needs more lines.
    void cell(int row, int col, const QString& text, const QString& name = {}, int colSpan = 1,
              bool heading = false, int rowSpan = 1)
    {
        cells.push_back({name, row, col, rowSpan, colSpan, text, heading});
        // The width is the sum over every spanned column. This needs col + colSpan within columns,
        // and row + rowSpan within rows.
        double w = 0;
        for (int c = col; c < col + colSpan; ++c)
            w += columns[c];
        double h = heightFor(text, w);
        double have = 0;
        for (int r = row; r < row + rowSpan; ++r)
            have += rows[r];
        // Any shortfall goes onto the last spanned row only. A caption spanning two rows of 21 has
        // 42, so 39.6 needs no growth. A single 21-high row with 39.6 of text grows by 18.6.
        if (h > have)
            rows[row + rowSpan - 1] += h - have;
    }
    double height() const
    {
        double h = 0;
        for (double r : rows)
            h += r;
        return h;
    }
    QString xml(double left, double top) const
    {
        QString out;
        // Emits the column widths, then the row heights as they stand at call time. So every cell
        // must be added before xml() or height() is used for layout.
        out += u"      <table name=\"%1\" left=\"%2\" top=\"%3\">\n"_s.arg(name).arg(left).arg(top);
        out += u"        "_s;
        for (double c : columns)
            out += u"<column width=\"%1\"/>"_s.arg(c);
        out += u"\n        "_s;
        for (double r : rows)
            out += u"<row height=\"%1\"/>"_s.arg(r);
        out += u"\n"_s;
        for (const Cell& c : cells) {
            out += u"        <cell"_s;
            // Only named cells carry a name. Those names are the value cells the computation
            // fills.
            if (!c.name.isEmpty())
                out += u" name=\"%1\""_s.arg(c.name);
            out += u" row=\"%1\" col=\"%2\""_s.arg(c.row).arg(c.col);
            // Spans of 1 are the default and are left out of the output.
            if (c.rowSpan > 1)
                out += u" rowSpan=\"%1\""_s.arg(c.rowSpan);
            if (c.colSpan > 1)
                out += u" colSpan=\"%1\""_s.arg(c.colSpan);
            out += u" frame=\"All\" size=\"%1\" halign=\"Center\" valign=\"Center\" wrap=\"true\""_s.arg(kSize);
            if (c.heading)
                out += u" bold=\"true\" fill=\"#e6e6e6\""_s;
            out += u">"_s + esc(c.text) + u"</cell>\n"_s;
        }
        out += u"      </table>\n"_s;
        return out;
    }
};

QString textXml(const QString& name, double left, double top, double width, double height,
                const QString& text, const QString& extra = u"halign=\"Center\" valign=\"Center\""_s)
{
    // Extra is inserted raw as attributes; only the text content is escaped. The last two values
    // go through one multi-argument arg call, so a '%' in the text is not treated as a
    // placeholder.
    return u"      <text name=\"%1\" left=\"%2\" top=\"%3\" width=\"%4\" height=\"%5\" %6>%7</text>\n"_s.arg(name)
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(height)
        .arg(extra, esc(text));
}

QString pageXml(const QString& name, const QString& margins, const QString& body, double bodyHeight,
                const QString& prefix, bool resetNumbers)
{
    // Every page is landscape A4. The resetPageNumbers attribute is written only when resetNumbers
    // is set, which only the revenue chapter page does.
    QString out = u"  <page name=\"%1\" paper=\"A4\" orientation=\"Landscape\" margins=\"%2\"%3>\n"_s.arg(
        name, margins, resetNumbers ? u" resetPageNumbers=\"true\""_s : QString());
    // The summary band holds the whole body. Its height is rounded up so a fractional table height
    // such as 39.6 is not clipped.
    out += u"    <band kind=\"ReportSummary\" name=\"%1Summary\" height=\"%2\">\n"_s.arg(prefix).arg(std::ceil(bodyHeight));
    out += body;
    out += u"    </band>\n"_s;
    out += u"    <band kind=\"PageFooter\" name=\"%1Footer\" height=\"22\">\n"_s.arg(prefix);
    // The footer's page-number text spans the full 1046 width, the same width every table here
    // adds up to.
    out += textXml(prefix + u"PageNumber"_s, 0, 0, 1046, 22, u"-[Page]-"_s,
                   u"halign=\"Center\" valign=\"Center\" size=\"9\""_s);
    out += u"    </band>\n  </page>\n"_s;
    return out;
}

// Title line of a page: the label on the right, the heading centred.
QString titleXml(const QString& prefix, const QString& label, const QString& heading, double width)
{
    // The label fills the rightmost 200 units. The heading is centred between 200 and width - 200,
    // so both are 30 high and do not overlap.
    return textXml(prefix + u"Label"_s, width - 200, 0, 200, 30, label,
                   u"halign=\"Right\" valign=\"Center\" size=\"11\" bold=\"true\""_s)
        + textXml(prefix + u"Heading"_s, 200, 0, width - 400, 30, heading,
                  u"halign=\"Center\" valign=\"Center\" size=\"13\" bold=\"true\" underline=\"true\""_s);
}

// Eleven titles, where chapter number N is index N - 1. The chapter page and the annex's revenue
// table both index this list.
const QStringList kRevenueChapters = {
    u"إعانات الممنوحة من طرف الدولة"_s,
    u"الإعانات الممنوحة من الجماعات المحلية و المؤسسات و الهيئات العمومية"_s,
    u"الهبات و الوصايا"_s,
    u"إيرادات مرتبطة بنشاط المؤسسة"_s,
    u"إيرادات مختلفة"_s,
    u"إيرادات ناتجة عن تسديد حقوق التسجيل وعائلات التلاميذ"_s,
    u"إيرادات الاطعام"_s,
    u"الإعانة الخاصة بالنشاط التربوي الاستثنائي"_s,
    u"إيرادات الخاصة بالتحسين المستمر للمستوى المنظم على المستوى الولائي، نفقات التكوين ما قبل الترقية و نفقات الامتحانات"_s,
    u"إيرادات الخاصة بتشجيع التكوين أثناء الخدمة و عن بعد لمعلمي التعليم الابتدائي"_s,
    u"إيرادات خاصة بالتحسين المستمر للمستوى المنظم على المستوى الجهوي / الوطني ، التكوين ما قبل الترقية، نفقات الامتحانات"_s,
};

// Article titles by number 1 to 16, with their chapter and article numbers.
struct RevenueArticle
{
    QString chapter, article, title;
};
// Sixteen entries, indexed 0 to 15 the same way as n.articles. Chapters without articles leave the
// article empty and reuse their chapter title from kRevenueChapters.
const std::vector<RevenueArticle> kRevenueArticles = {
    {u"01"_s, u"01"_s, u"إعانات تسيير المصالح"_s},
    {u"01"_s, u"02"_s, u"منح الداخلي و نصف الداخلي و التجهيز"_s},
    {u"01"_s, u"03"_s, u"إعانات تسيير وحدة الكشف و المتابعة"_s},
    {u"01"_s, u"04"_s, u"الإعانة الخاصة بأولمبياد المواد التعليمية"_s},
    {u"02"_s, {}, kRevenueChapters[1]},
    {u"03"_s, {}, kRevenueChapters[2]},
    {u"04"_s, {}, kRevenueChapters[3]},
    {u"05"_s, {}, kRevenueChapters[4]},
    {u"06"_s, {}, kRevenueChapters[5]},
    {u"07"_s, u"01"_s, u"مساهمات عائلات التلاميذ"_s},
    {u"07"_s, u"02"_s, u"إيرادات ناتجة عن إطعام مستخدمي قطاع التربية ( الطاولة المشتركة / الملتقيات)"_s},
    {u"07"_s, u"03"_s, u"إيرادات ناتجة عن إطعام المدعوين وآخرون و تلاميد المؤسسات الأخرى"_s},
    {u"08"_s, {}, kRevenueChapters[7]},
    {u"09"_s, {}, kRevenueChapters[8]},
    {u"10"_s, {}, kRevenueChapters[9]},
    {u"11"_s, {}, kRevenueChapters[10]},
};

// Caption k goes with figure k, so it lands in column 5 - k like the value cells below it.
const QStringList kRevenueCaptions = {
    u"تقديرات الميزانية\n(1)"_s,        u"الحقوق المثبتة\n(2)"_s,       u"الإيرادات المحصلة\n(3)"_s,
    u"فائض  أو ناقص قيمة\n(1)-(3)=(4)"_s, u"باقي التحصيل\n(3)-(2)=(5)"_s, u"نسبة التنفيذ\n(1)/(3)=(6)"_s,
};
const QString kSectionOneRevenue = u"الفـــــــــرع 01 :  الإيـــــــــــــــــرادات"_s;
const QString kTitleOneTotal = u"مجموع  العنوان الأول"_s;
const QString kReductions = u"التخفيضات و الالغاءات المقررة على الحقوق المثبتة للسنوات السابقة"_s;
const QString kGrandTotal = u"مجموع العنوان الأول : الإيــرادات"_s;

// Columns (6) to (1) take the six left columns: figure k sits in column 6 - k.
void revenueFigures(Table& t, int row, const RevenueRowCells& names)
{
    // K = 0 (figure (1)) lands in column 5, next to the titles; k = 5 lands in column 0, the
    // leftmost. The table reads right to left.
    for (int k = 0; k < 6; ++k)
        t.cell(row, 5 - k, {}, names[k]);
}

QString revenueChapterPage(const RevenueNames& n)
{
    // Widths add up to 80 + 5 * 110 + 356 + 60 = 1046, the page's printable width. Columns 0 to 5
    // are figures, 6 titles and 7 chapter numbers.
    Table t{u"RevenueChapterTable"_s, {80, 110, 110, 110, 110, 110, 356, 60}, {}, {}};
    int r = t.addRow();
    // The section heading spans all eight columns.
    t.cell(r, 0, kSectionOneRevenue, {}, 8, true);
    r = t.addRow();
    for (int k = 0; k < 6; ++k)
        t.cell(r, 5 - k, kRevenueCaptions[k], {}, 1, true);
    t.cell(r, 6, u"العنـــــاويـــــــــن"_s, {}, 1, true);
    t.cell(r, 7, u"الأبواب"_s, {}, 1, true);
    for (int ch = 0; ch < 11; ++ch) {
        r = t.addRow();
        // Pads the chapter number to two digits, so ch = 0 prints "01" and ch = 10 prints "11".
        t.cell(r, 7, u"الباب %1"_s.arg(ch + 1, 2, 10, QChar(u'0')));
        t.cell(r, 6, kRevenueChapters[ch]);
        revenueFigures(t, r, n.chapters[ch]);
    }
    r = t.addRow();
    t.cell(r, 6, kTitleOneTotal, {}, 2, true);
    revenueFigures(t, r, n.chapterTitleTotal);
    r = t.addRow();
    t.cell(r, 6, kReductions, {}, 2, true);
    // On the reductions row, figure columns other than 1 get empty unnamed cells. This keeps the
    // frame drawn across the row.
    for (int col : {0, 2, 3, 4, 5})
        t.cell(r, col, {});
    // Column 1 is figure k = 4. It starts as "0" and is named n.reductions, so the article page
    // can refer to it.
    t.cell(r, 1, u"0"_s, n.reductions);
    r = t.addRow();
    t.cell(r, 6, kGrandTotal, {}, 2, true);
    revenueFigures(t, r, n.chapterGrandTotal);

    const QString body = titleXml(u"RevenueChapter"_s, u"الصفحة 01"_s, u"العنوان الأول : الإيــــــــــرادات"_s, 1046)
        + t.xml(0, 36);
    return pageXml(u"Page2"_s, u"10"_s, body, 36 + t.height(), u"RevenueChapter"_s, true);
}

QString revenueArticlePage(const RevenueNames& n)
{
    // This table has an extra 50-wide article column; the title column shrinks to 306 so the total
    // stays 1046.
    Table t{u"RevenueArticleTable"_s, {80, 110, 110, 110, 110, 110, 306, 50, 60}, {}, {}};
    int r = t.addRow();
    t.cell(r, 0, kSectionOneRevenue, {}, 9, true);
    r = t.addRow();
    for (int k = 0; k < 6; ++k)
        t.cell(r, 5 - k, kRevenueCaptions[k], {}, 1, true);
    t.cell(r, 6, u"العنـــــاويـــــــــن"_s, {}, 1, true);
    t.cell(r, 7, u"المواد"_s, {}, 1, true);
    t.cell(r, 8, u"الأبواب"_s, {}, 1, true);
    for (int a = 0; a < 16; ++a) {
        // Index 9 is the first article of chapter 07, so its heading row, with empty figure cells,
        // is printed just before it.
        if (a == 9) { // the catering chapter's heading row
            r = t.addRow();
            t.cell(r, 8, u"07"_s);
            t.cell(r, 7, {});
            t.cell(r, 6, u"الإطعـــــــــــــــــام"_s);
            for (int col = 0; col < 6; ++col)
                t.cell(r, col, {});
        }
        r = t.addRow();
        t.cell(r, 8, kRevenueArticles[a].chapter);
        t.cell(r, 7, kRevenueArticles[a].article);
        t.cell(r, 6, kRevenueArticles[a].title);
        revenueFigures(t, r, n.articles[a]);
    }
    r = t.addRow();
    t.cell(r, 6, kTitleOneTotal, {}, 3, true);
    revenueFigures(t, r, n.articleTitleTotal);
    // An 8-high spacer row with no cells separates the title total from the reductions row. The
    // returned index is overwritten at once.
    r = t.addRow(8);
    r = t.addRow();
    t.cell(r, 6, kReductions, {}, 3, true);
    for (int col : {0, 2, 3, 4, 5})
        t.cell(r, col, {});
    // The text is an expression naming the chapter page's reductions cell. The article page shows
    // that cell's text rather than holding a value of its own.
    t.cell(r, 1, u"[%1.Text]"_s.arg(n.reductions), u"RevenueArticleReductions"_s);
    r = t.addRow();
    t.cell(r, 6, kGrandTotal, {}, 3, true);
    revenueFigures(t, r, n.articleGrandTotal);

    const QString body = titleXml(u"RevenueArticle"_s, u"الصفحة 02"_s,
                                  u"العنوان الأول: الايـــــــــــــرادات حسب المواد"_s, 1046)
        + t.xml(0, 36);
    return pageXml(u"Page3"_s, u"10"_s, body, 36 + t.height(), u"RevenueArticle"_s, false);
}

// Sixteen titles. Expense chapter N is index N - 1, and the same index is used in n.rows,
// n.credits and n.paid.
const QStringList kExpenseChapters = {
    u"تسديد المصاريف"_s,
    u"التكاليف الملحقة"_s,
    u"اللوازم "_s,
    u"الأدوات و الأثاث"_s,
    u"اللوازم البيداغوجية"_s,
    u"نفقات الإطعام"_s,
    u"الألبسة"_s,
    u"التأمين"_s,
    u"نفقات التكوين"_s,
    u"حظيرة السيارات"_s,
    u"نفقات تسيير وحدات الكشف و المتابعة (UDS)"_s,
    u"المكتبة المدرسية"_s,
    u"النفقات المتعلقة بالنشاط الثقافي و الرياضي"_s,
    u"صيانة وتصليح المباني البيداغوجية والإدارية والهياكل الملحقة"_s,
    u"المصاريف القضائية و التعويضات المستحقة على عاتق الدولة"_s,
    u"المصاريف الخاصة بأولمبياد المواد التعليمية "_s,
};

// The rows of the expenditure page after the sixteen chapters: number, title, row, whether a
// total, and the section heading printed before it.
struct ExpenseLine
{
    QString number, title;
    int row;
    QString headingBefore;
};
// A line with an empty number is printed as a total: its title spans the number column and is
// bold. The two chapter groups must stay in consecutive lines, with no heading inside a group,
// because the side labels span 2 and 3 rows from each group's first line.
const std::vector<ExpenseLine> kExpenseLines = {
    {{}, u"مجموع الفرع الأول"_s, SectionOneTotal, {}},
    {u"وحيد"_s, u"نفقات تسيير أقسام الرياضة و الدراسة"_s, SectionTwoChapter,
     u"الفـرع الثــاني: نفقــــات أقسام رياضة و دراسة"_s},
    {{}, u"مجموع الفرع الثاني"_s, SectionTwoTotal, {}},
    {u"01"_s, u"نفقات النشاط التربوي الاستثنائي"_s, GroupTwoChapter, u"الفرع الثالث: نفقات ذات طابع خاص"_s},
    {{}, u"مجموع الباب الثاني لنفقات ذات طابع خاص"_s, GroupTwoTotal, {}},
    {u"01"_s, u"المنح المدرسية  للتجهيز"_s, GroupFourChapter01, {}},
    {u"02"_s, u"نفقات الكتاب المدرسي"_s, GroupFourChapter02, {}},
    {{}, u"مجموع الباب الرابع لنفقات ذات طابع خاص"_s, GroupFourTotal, {}},
    {{}, u"مجمــوع الفـــرع الثــالث"_s, SectionThreeTotal, {}},
    {{}, u"مجمــوع العنوان الثاني : النفقات"_s, TitleTwoTotal, {}},
};

// The side labels of the two chapter groups of section 3, beside their rows.
const QString kGroupTwoLabel = u"الباب الثاني T2"_s;
const QString kGroupFourLabel = u"الباب الرابع T4"_s;

QString expenditurePageXml(const ExpenditureNames& n)
{
    const bool admin = n.administrative;
    // The administrative account has one more figure column than the management account, and its
    // own captions.
    const int figures = admin ? 8 : 7;
    Table t{u"ExpenditureTable"_s, {}, {}, {}};
    // The rightmost column holds the groups' side labels; elsewhere the chapter number spans it.
    if (admin)
        t.columns = {86, 75, 86, 86, 86, 80, 80, 85, 266, 60, 56};
    else
        t.columns = {92, 92, 92, 92, 82, 82, 92, 306, 60, 56};
    // Figure columns take indices 0 to figures - 1. Title, number and side columns follow to the
    // right. Both width sets add up to 1046.
    const int titleCol = figures, numberCol = figures + 1, sideCol = figures + 2;
    const int allCols = figures + 3;
    // With 8 figures, figure 0 is column 7, beside the titles, and figure 7 is column 0.
    const auto colOf = [figures](int k) { return figures - 1 - k; }; // figure k, 0-based
    int r1 = t.addRow(), r2 = t.addRow();
    t.cell(r1, numberCol, u"الأبواب"_s, {}, 2, true, 2);
    t.cell(r1, titleCol, u"العنـــــاويـــــــــن"_s, {}, 1, true, 2);
    t.cell(r1, colOf(0), admin ? u"الاعتمادات المفتوحة"_s : u"الاعتمادات المفتوحة\nفي الميزانية"_s, {}, 1, true, 2);
    // The transfers heading spans colOf(2) and colOf(1) above their two sub-captions. It is pushed
    // directly, so it does not make row r1 grow.
    t.cells.push_back({{}, r1, colOf(2), 1, 2, u"التحــــــــــــــــــــويلات"_s, true});
    t.cell(r2, colOf(1), u"بالزيادة (+)"_s, {}, 1, true);
    t.cell(r2, colOf(2), u"بالنقصان (-)"_s, {}, 1, true);
    // The list holds figures - 3 captions: 5 for administrative and 4 for management, for figures
    // 3 onward.
    const QStringList rest = admin
        ? QStringList{u"الاعتمادات النهائية"_s, u"الالتزامات"_s, u"أوامر الدفع"_s, u"نسبة  استهلاك الاعتمادات"_s,
                      u"الاعتمادات الملغاة لعدم الاستعمال"_s}
        : QStringList{u"الاعتمادات \nالنهائية"_s, u"أوامر الدفع"_s, u"النفقات المسددة"_s, u"باقي الاعتماد"_s};
    for (int k = 3; k < figures; ++k)
        t.cell(r1, colOf(k), rest[k - 3], {}, 1, true, 2);

    // Row is the index into n.rows: a chapter index 0 to 15, or the row value of an ExpenseLine.
    const auto figuresRow = [&](int r, int row) {
        for (int k = 0; k < figures; ++k)
            t.cell(r, colOf(k), {}, n.rows[row][k]);
    };
    // These are exactly the rows covered by the two side labels. They must not span into the side
    // column.
    const auto inGroup = [](int row) {
        return row == GroupTwoChapter || row == GroupTwoTotal || row == GroupFourChapter01 ||
               row == GroupFourChapter02 || row == GroupFourTotal;
    };
    int r = t.addRow();
    t.cell(r, 0, u"الفرع الأول: نفقات تسيير المصالح"_s, {}, allCols, true);
    for (int ch = 0; ch < 16; ++ch) {
        r = t.addRow();
        // Outside the groups, the chapter number spans both the number and side columns.
        t.cell(r, numberCol, u"%1"_s.arg(ch + 1, 2, 10, QChar(u'0')), {}, 2);
        t.cell(r, titleCol, kExpenseChapters[ch]);
        figuresRow(r, ch);
    }
    int groupTwoFirst = -1, groupFourFirst = -1;
    for (const ExpenseLine& line : kExpenseLines) {
        if (!line.headingBefore.isEmpty()) {
            r = t.addRow();
            t.cell(r, 0, line.headingBefore, {}, allCols, true);
        }
        r = t.addRow();
        // Group rows leave the side column free, so their number and title spans are one column
        // shorter.
        const int side = inGroup(line.row) ? 0 : 1; // a group's row leaves the side column to its label
        if (line.number.isEmpty()) {
            // A total's title spans titleCol and numberCol, plus sideCol when outside a group.
            t.cell(r, titleCol, line.title, {}, 2 + side, true);
        } else {
            t.cell(r, numberCol, line.number, {}, 1 + side);
            t.cell(r, titleCol, line.title);
        }
        figuresRow(r, line.row);
        if (line.row == GroupTwoChapter)
            groupTwoFirst = r;
        if (line.row == GroupFourChapter01)
            groupFourFirst = r;
    }
    // Needs both groups' first rows to have been found; otherwise the row index is still -1. Group
    // two covers its chapter and total, and group four covers its two chapters and total.
    t.cell(groupTwoFirst, sideCol, kGroupTwoLabel, u"GroupTwoLabel"_s, 1, true, 2);
    t.cell(groupFourFirst, sideCol, kGroupFourLabel, u"GroupFourLabel"_s, 1, true, 3);
    const QString body = titleXml(u"Expenditure"_s, u"الصفحة رقم 03"_s,
                                  u" العنـــــــــوان الثاني: النفــقــــــــات"_s, 1046)
        + t.xml(0, 34);
    return pageXml(u"Page4"_s, u"10"_s, body, 34 + t.height(), u"Expenditure"_s, false);
}

QString annexPage(const AnnexNames& n)
{
    // The page shows revenue at right and expenditure at left; admin picks the annex number, page
    // name, captions and signers.
    const bool admin = n.administrative;
    // Revenue, on the right half, under the title.
    Table rev{u"AnnexRevenueTable"_s, {95, 95, 269, 60}, {}, {}};
    int r = rev.addRow();
    rev.cell(r, 0, u"وضعية الايرادات"_s, {}, 4, true);
    r = rev.addRow();
    rev.cell(r, 3, u"الأبواب"_s, {}, 1, true);
    rev.cell(r, 2, u"العنـــــاويـــــــــن"_s, {}, 1, true);
    rev.cell(r, 1, u"الحقوق  المثّبتة "_s, {}, 1, true);
    rev.cell(r, 0, u"الايرادات المحصّلة"_s, {}, 1, true);
    // Twelve rows: indices 0 to 10 are chapters, and index 11 is the title total. So n.rights and
    // n.collected need 12 entries.
    for (int ch = 0; ch < 12; ++ch) {
        r = rev.addRow();
        if (ch < 11) {
            rev.cell(r, 3, u"%1"_s.arg(ch + 1, 2, 10, QChar(u'0')));
            rev.cell(r, 2, kRevenueChapters[ch]);
        } else {
            rev.cell(r, 2, kTitleOneTotal, {}, 2, true);
        }
        rev.cell(r, 1, {}, n.rights[ch]);
        rev.cell(r, 0, {}, n.collected[ch]);
    }

    // Expenditure, on the left half, from the top.
    Table exp{u"AnnexExpenditureTable"_s, {95, 95, 260, 60}, {}, {}};
    // Widths add up to 510, so this table, at left 0, leaves a 17-unit gap before the revenue
    // table at 527.
    r = exp.addRow();
    exp.cell(r, 0, u"وضعية النفقات"_s, {}, 4, true);
    // Only section one of the administrative account uses a different pair of captions. Every
    // later section gets the other pair, whatever the account.
    const auto captions = [&](bool sectionOne) {
        const int c = exp.addRow();
        exp.cell(c, 3, u"الأبواب"_s, {}, 1, true);
        exp.cell(c, 2, u"العنـــــاويـــــــــن"_s, {}, 1, true);
        const bool officer = admin && sectionOne;
        exp.cell(c, 1, officer ? u"الاعتمادات المفتوحة"_s : u"الإلتزامات"_s, {}, 1, true);
        exp.cell(c, 0, officer ? u"الإلتزامات"_s : u"التسديدات"_s, {}, 1, true);
    };
    // Index i runs through n.credits and n.paid in print order. An empty number makes the line a
    // bold total spanning two columns.
    const auto line = [&](const QString& number, const QString& title, int i) {
        const int l = exp.addRow();
        if (number.isEmpty()) {
            exp.cell(l, 2, title, {}, 2, true);
        } else {
            exp.cell(l, 3, number);
            exp.cell(l, 2, title);
        }
        exp.cell(l, 1, {}, n.credits[i]);
        exp.cell(l, 0, {}, n.paid[i]);
    };
    const auto heading = [&](const QString& text) { exp.cell(exp.addRow(), 0, text, {}, 4, true); };
    heading(u"الفرع الأول: نفقات تسيير المصالح"_s);
    captions(true);
    for (int ch = 0; ch < 16; ++ch)
        line(u"%1"_s.arg(ch + 1, 2, 10, QChar(u'0')), kExpenseChapters[ch], ch);
    // Lines after the sixteen chapters continue from index 16. The nine lines before TitleTwoTotal
    // take 16 to 24, so 25 entries are needed.
    int i = 16;
    for (const ExpenseLine& l : kExpenseLines) {
        // The overall title-two total is left out of the annex.
        if (l.row == TitleTwoTotal)
            break;
        if (!l.headingBefore.isEmpty()) {
            heading(l.headingBefore);
            captions(false);
        }
        line(l.number, l.title, i++);
    }

    // The label sits at 906, 140 wide, against the right edge. The title element fills 527 to 906,
    // 379 wide.
    const double right = 527; // left edge of the right half
    QString body = textXml(u"AnnexLabel"_s, 1046 - 140, 0, 140, 26, admin ? u"الملحق رقم 02"_s : u"الملحق رقم 04"_s,
                           u"halign=\"Right\" valign=\"Top\" size=\"11\" bold=\"true\""_s)
        + textXml(n.title, right, 0, 1046 - 140 - right, 48, {},
                  u"halign=\"Center\" valign=\"Center\" size=\"10\" bold=\"true\" wrap=\"true\""_s);
    const double top = 54;
    body += rev.xml(right, top);
    // The expenditure table starts at the band top, beside the title line rather than under it.
    body += exp.xml(0, 0);

    // Signatures under the revenue table, two by two.
    const double sTop = top + rev.height() + 16;
    // Each half of the right side is 259.5 wide: one signer column starts at 786.5, the other at
    // 527.
    const double half = (1046 - right) / 2;
    const QString previous = admin ? u"توقيع وختم الآمر بالصرف السابق "_s : u"توقيع وختم االعون المحاسب السابق "_s;
    const QString newOne = admin ? u"توقيع وختم الآمر بالصرف الجديد  السيد / "_s
                                 : u"توقيع وختم العون المحاسب الجديد   السيد /"_s;
    // The two dataset fields swap between the second and third signers, following which role each
    // account treats as new.
    const QString newName = admin ? u"[frxDBDataset5.\"Nom_ordonat\"]"_s : u"[frxDBDataset5.\"Nom_qasrel\"]"_s;
    const QString other = admin ? u"توقيع وختم العون المحاسب   السيد / "_s : u"توقيع وختم الآمر بالصرف   السيد /"_s;
    const QString otherName = admin ? u"[frxDBDataset5.\"Nom_qasrel\"]"_s : u"[frxDBDataset5.\"Nom_ordonat\"]"_s;
    const QString director = admin ? u"توقيع وختم ممثل مدير التربية    السيد /"_s : u"توقيع وختم ممثل مدير التربية "_s;
    const QString sig = u"halign=\"Center\" valign=\"Center\" size=\"10\" bold=\"true\""_s;
    const QString name = u"halign=\"Center\" valign=\"Center\" size=\"10\""_s;
    body += textXml(u"AnnexSignature1"_s, right + half, sTop, half, 26, previous, sig);
    // The first signer's name cell is named n.nameCell and printed with a fixed placeholder text.
    body += textXml(n.nameCell, right + half, sTop + 26, half, 26, u" السيد / "_s, name);
    body += textXml(u"AnnexSignature2"_s, right, sTop, half, 26, newOne, sig);
    body += textXml(u"AnnexSignature2Name"_s, right, sTop + 26, half, 26, newName, name);
    body += textXml(u"AnnexSignature3"_s, right + half, sTop + 100, half, 26, other, sig);
    body += textXml(u"AnnexSignature3Name"_s, right + half, sTop + 126, half, 26, otherName, name);
    body += textXml(u"AnnexSignature4"_s, right, sTop + 100, half, 26, director, sig);
    // The last signature row ends at sTop + 126 + 26 = sTop + 152. The band must reach that, or
    // the expenditure table's bottom, whichever is lower.
    const double height = std::max(exp.height(), sTop + 152);
    return pageXml(admin ? u"Page18"_s : u"Page19"_s, u"10"_s, body, height, u"Annex"_s, false);
}

} // namespace

int main(int argc, char** argv)
{
    // Only the exact argument "administrative" selects the administrative account; no argument, or
    // any other, selects management.
    const bool admin = argc > 1 && QString::fromLocal8Bit(argv[1]) == u"administrative"_s;
    QTextStream out(stdout);
    // Pages are written in print order. The first one resets page numbering, and the others
    // continue it.
    out << revenueChapterPage(admin ? RevenueNames::administrative() : RevenueNames::management());
    out << revenueArticlePage(admin ? RevenueNames::administrative() : RevenueNames::management());
    out << expenditurePageXml(admin ? ExpenditureNames::administrativeAccount() : ExpenditureNames::management());
    out << annexPage(admin ? AnnexNames::administrativeAccount() : AnnexNames::management());
    return 0;
}
