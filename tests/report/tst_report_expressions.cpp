// Expression forms, display formats and template errors, each checked through a real
// preparation of a one-object report.
#include "tst_report.h"

#include "platform/report/DataSet.h"
#include "platform/report/Layout.h"
#include "platform/text/Currency.h"
#include "platform/text/Error.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// Escapes the characters XML reserves, so expression text with <, > and quotes can sit inside
// Memo1's element.
QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

// Wraps one text in a fixed report: attrs go raw into Memo1's tag, and the escaped text becomes
// its content. memo2 gives the MEMO2.text row another object's text to read. The zero-height
// MasterData1 band over frxDBDataset1 gives SUM and COUNT a band to run over.
Template oneObject(const QString& text, const QString& attrs)
{
    const QString xml = uR"(<report version="1" name="One">
  <variables><variable name="Date_Pic"/><variable name="Nom"/></variables>
  <page name="Page1">
    <band kind="ReportTitle" name="ReportTitle1" height="40">
      <text name="Memo1" left="0" top="0" width="300" height="20" %1>%2</text>
      <text name="memo2" left="0" top="20" width="300" height="20">مرجع [frxDBDataset1."Code"]</text>
    </band>
    <band kind="MasterData" name="MasterData1" dataset="frxDBDataset1" height="0"/>
  </page>
</report>)"_s.arg(attrs, xmlEscaped(text));
    return parseTemplate(xml.toUtf8(), u"one.xml"_s);
}

// The data set is built once, on the first call, and shared by every row. It holds one record with
// a text Code "7", Montant 1234.5 and Date_BS 15 March 2024, and the expected values below are
// worked from it.
MemoryDataSet& sample()
{
    static MemoryDataSet ds = [] {
        MemoryDataSet d({ u"Nom"_s, u"Commune"_s, u"Montant"_s, u"check"_s, u"Date_BS"_s, u"Code"_s, u"N°_SS"_s });
        d.addRow({ u"بن علي"_s, u"Tlemcen"_s, 1234.5, true, QDate(2024, 3, 15), u"7"_s, u"123"_s });
        return d;
    }();
    return ds;
}

} // namespace

QString TstReport::firstText(const QString& text, const QString& attrs)
{
    Report r(oneObject(text, attrs));
    MemoryDataSet& ds = sample();
    r.setDataSet(u"frxDBDataset1"_s, &ds);
    r.setVariable(u"Date_Pic"_s, QDate(2024, 6, 30));
    // nom is set in lower case against the declared Nom. It holds bracketed text, which the
    // "variable is literal" row expects printed as it stands rather than evaluated.
    r.setVariable(u"nom"_s, u"[frxDBDataset1.\"Nom\"]"_s);
    // A fixed now keeps Date and YearOf(Date) stable: Yearof(date)-1 gives 2023, and [Date] prints
    // 15-03-2024.
    r.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // The data set stands on its row, as a located table object does outside its band.
    ds.first();
    const Document d = r.prepare();
    for (const Item& it : d.sheets.at(0).items)
        if (it.name == u"Memo1")
            return it.text;
    // No expected value equals this placeholder, so a missing Memo1 fails the comparison.
    return u"<missing>"_s;
}

// Each row pairs a Memo1 text with the exact string prepare must give for it, worked from the
// sample row. Montant 1234.5 times 2 is 2469, 7 div 2 is 3 and 7 mod 2 is 1. Round takes a half
// away from zero, so 2.5 gives 3 and -2.5 gives -3.
void TstReport::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bracket field") << u"[frxDBDataset1.\"Nom\"]"_s << u"بن علي"_s;
    QTest::newRow("field name without regard to case") << u"[frxDBDataset1.\"n°_ss\"]"_s << u"123"_s;
    QTest::newRow("angle field in arithmetic") << u"[<frxDBDataset1.\"Montant\">*2]"_s << u"2469"_s;
    QTest::newRow("angle text outside brackets stays") << u"<frxDBDataset1.\"Montant\">"_s << u"<frxDBDataset1.\"Montant\">"_s;
    QTest::newRow("two fields and literal") << u"[frxDBDataset1.\"Nom\"] - [frxDBDataset1.\"Commune\"]"_s << u"بن علي - Tlemcen"_s;
    QTest::newRow("year of today minus one") << u"[Yearof(date)-1]"_s << u"2023"_s;
    QTest::newRow("Arabic text around") << u"الســـنة المالـــية [Yearof(date)]"_s << u"الســـنة المالـــية 2024"_s;
    QTest::newRow("voucher number") << u"[(YearOf(<frxDBDataset1.\"Date_BS\">))]/[frxDBDataset1.\"Code\"]"_s << u"2024/7"_s;
    QTest::newRow("iif true branch") << u"[IIF(<frxDBDataset1.\"check\">=true, 'وصل', 'صك')]"_s << u"وصل"_s;
    // 1/0 throws, as the division-by-zero error row shows, so a result of 0 here proves IIF leaves
    // the false branch unevaluated.
    QTest::newRow("iif skips the other branch") << u"[IIF(0=0, 0, 1/0)]"_s << u"0"_s;
    QTest::newRow("precedence") << u"[1+2*3] [(1+2)*3] [7 div 2] [7 mod 2] [-2+5]"_s << u"7 9 3 1 3"_s;
    QTest::newRow("text concatenation") << u"['a'+'b'+\"c\"]"_s << u"abc"_s;
    // A one-letter text and the same letter with a trailing blank compare as different, so IIF
    // gives 0.
    QTest::newRow("trailing blank counts") << u"[IIF('ب' = 'ب ', 1, 0)]"_s << u"0"_s;
    QTest::newRow("text field against number text") << u"[IIF(<frxDBDataset1.\"Code\"> = \"7\", 1, 0)]"_s << u"1"_s;
    QTest::newRow("and not or") << u"[IIF((<frxDBDataset1.\"Code\"> = '7') and not (1 > 2) or false, 'yes', 'no')]"_s << u"yes"_s;
    QTest::newRow("date against date") << u"[IIF(<frxDBDataset1.\"Date_BS\"> < Date_Pic, 1, 0)]"_s << u"1"_s;
    // Date_Pic is 30 June 2024, printed in the default dd-mm-yyyy form.
    QTest::newRow("variable date") << u"[Date_Pic]"_s << u"30-06-2024"_s;
    QTest::newRow("variable is literal") << u"[Nom]"_s << u"[frxDBDataset1.\"Nom\"]"_s;
    QTest::newRow("round to a whole number") << u"[Round(2.5)] [Round(-2.5)]"_s << u"3 -3"_s;
    QTest::newRow("round to cents, a half away from zero")
        << u"[Round(1.005, 2)] [Round(-0.125, 2)] [Round(1234.5678, 2)]"_s << u"1.01 -0.13 1234.57"_s;
    QTest::newRow("format float mask") << u"[FormatFloat('#,##0.00', <frxDBDataset1.\"Montant\">)]"_s << u"1,234.50"_s;
    QTest::newRow("another object's text") << u"[MEMO2.text]"_s << u"مرجع 7"_s;
    QTest::newRow("page and total") << u"[Page#] / [TotalPages] [page]"_s << u"1 / 1 1"_s;
    QTest::newRow("sum over a band") << u"[SUM(<frxDBDataset1.\"Montant\">, MasterData1)] [COUNT(MasterData1)]"_s << u"1234.5 1"_s;
    QTest::newRow("unclosed bracket is text") << u"حساب [abc"_s << u"حساب [abc"_s;
    QTest::newRow("unclosed quote is text") << u"['abc]"_s << u"['abc]"_s;
    QTest::newRow("today") << u"[Date]"_s << u"15-03-2024"_s;
    // Only the bracket is evaluated: YearOf the fixed date, 2024, minus 2 gives 2022. The quotes,
    // plus signs and (1+2) around it print unchanged.
    QTest::newRow("quotes and plus outside brackets print")
        << u"\"المجموع العام = رصيد الى غاية \"+[Yearof(Date)-2]+\"/12/31  (1+2)\""_s
        << u"\"المجموع العام = رصيد الى غاية \"+2022+\"/12/31  (1+2)\""_s;
}

// Each row runs through a full preparation, with no format attributes on Memo1.
void TstReport::expressions()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(firstText(text), expected);
}

// Each row holds an expression that cannot be parsed, cannot be resolved, or fails while it is
// evaluated.
void TstReport::expressionErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("missing operand") << u"[1 +]"_s;
    QTest::newRow("unknown function") << u"[Eval('1')]"_s;
    QTest::newRow("unknown name") << u"[NoSuchName]"_s;
    QTest::newRow("sum over a missing band") << u"[SUM(1, NoBand)]"_s;
    QTest::newRow("division by zero") << u"[1/0]"_s;
    QTest::newRow("unknown field") << u"[frxDBDataset1.\"Nothing\"]"_s;
    QTest::newRow("unknown data set") << u"[frxDBDataset9.\"Nom\"]"_s;
    QTest::newRow("two operands") << u"[1 2]"_s;
    QTest::newRow("round with three arguments") << u"[Round(1, 2, 3)]"_s;
}

// A bad expression must make prepare throw text::Error rather than print something. An unclosed
// bracket or quote is not an expression at all and prints as text, as the expression rows show.
void TstReport::expressionErrors()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(text::Error, firstText(text));
}

// Each row puts format attributes on Memo1. Under %2.2n, 1234.5 gives 1,234.50 with decimal=".",
// and with decimal="," the two marks swap to give 1.234,50. %2.2f groups nothing and gives
// 1234.50.
void TstReport::formats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attrs");
    QTest::addColumn<QString>("expected");
    const QString amount = u"[<frxDBDataset1.\"Montant\">]"_s;
    QTest::newRow("%2.2n") << amount << u"format=\"Number\" pattern=\"%2.2n\" decimal=\".\""_s << u"1,234.50"_s;
    QTest::newRow("%2.2n with comma") << amount << u"format=\"Number\" pattern=\"%2.2n\" decimal=\",\""_s << u"1.234,50"_s;
    QTest::newRow("%2.2f") << amount << u"format=\"Number\" pattern=\"%2.2f\""_s << u"1234.50"_s;
    QTest::newRow("%g") << u"[12.0]"_s << u"format=\"Number\" pattern=\"%g\""_s << u"12"_s;
    QTest::newRow("mask with blank") << amount << u"format=\"Number\" pattern=\"#,##0.## \""_s << u"1,234.5 "_s;
    QTest::newRow("percent literal") << u"[12.5]"_s << u"format=\"Number\" pattern=\"#0.00%\""_s << u"12.50%"_s;
    QTest::newRow("currency") << amount << u"format=\"Number\" pattern=\"#,##0.00 دج\""_s << u"1,234.50 دج"_s;
    QTest::newRow("text untouched") << u"[frxDBDataset1.\"Nom\"]"_s << u"format=\"Number\" pattern=\"%2.2n\""_s << u"بن علي"_s;
    // hideZeros turns a zero into an empty text; without it, the same pattern prints 0.00.
    QTest::newRow("hide zeros") << u"[0]"_s << u"format=\"Number\" pattern=\"%2.2n\" hideZeros=\"true\""_s << QString();
    QTest::newRow("zero kept") << u"[0]"_s << u"format=\"Number\" pattern=\"%2.2n\""_s << u"0.00"_s;
    const QString date = u"[frxDBDataset1.\"Date_BS\"]"_s;
    QTest::newRow("dd-mm-yyyy") << date << u"format=\"Date\" pattern=\"dd-mm-yyyy\""_s << u"15-03-2024"_s;
    QTest::newRow("yyyy-mm-dd") << date << u"format=\"Date\" pattern=\"yyyy-mm-dd\""_s << u"2024-03-15"_s;
    QTest::newRow("dd mmm yyyy") << date << u"format=\"Date\" pattern=\"dd mmm yyyy\""_s << u"15 مارس 2024"_s;
    QTest::newRow("MMMM/YYY") << date << u"format=\"Date\" pattern=\"MMMM/YYY\""_s << u"مارس-2024"_s;   // "/" is the date separator
    // A Boolean pattern is the text for true, then a semicolon, then the text for false. Here
    // false prints two blanks.
    QTest::newRow("boolean x") << u"[frxDBDataset1.\"check\"]"_s << u"format=\"Boolean\" pattern=\"x;  \""_s << u"x"_s;
    QTest::newRow("boolean blanks") << u"[not frxDBDataset1.\"check\"]"_s << u"format=\"Boolean\" pattern=\"x;  \""_s << u"  "_s;
    QTest::newRow("boolean digits") << u"[frxDBDataset1.\"check\"]"_s << u"format=\"Boolean\" pattern=\"1;0\""_s << u"1"_s;
}

void TstReport::formats()
{
    QFETCH(QString, text);
    QFETCH(QString, attrs);
    QFETCH(QString, expected);
    QCOMPARE(firstText(text, attrs), expected);
}

// Each template breaks one rule of the format, and parsing must throw text::Error. For instance,
// the cell at col 1 of a one-column table lies outside it. Memo1 and memo1 count as one name,
// because names compare without regard to case.
void TstReport::templateErrors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("not a report") << u"<page/>"_s;
    QTest::newRow("bad version") << u"<report version=\"7\"/>"_s;
    QTest::newRow("unknown band kind") << u"<report version=\"1\"><page name=\"P\"><band kind=\"GroupHeader\"/></page></report>"_s;
    QTest::newRow("unknown object") << u"<report version=\"1\"><page name=\"P\"><band kind=\"PageHeader\"><memo/></band></page></report>"_s;
    QTest::newRow("bad number") << u"<report version=\"1\"><page name=\"P\"><band kind=\"PageHeader\" height=\"2cm\"/></page></report>"_s;
    QTest::newRow("bad rotation") << u"<report version=\"1\"><page name=\"P\"><band kind=\"PageHeader\"><text rotation=\"45\"/></band></page></report>"_s;
    QTest::newRow("negative maxRows") << u"<report version=\"1\"><page name=\"P\"><band kind=\"MasterData\" maxRows=\"-1\"/></page></report>"_s;
    QTest::newRow("bad filter") << u"<report version=\"1\"><page name=\"P\"><band kind=\"MasterData\" filter=\"a =\"/></page></report>"_s;
    QTest::newRow("cell outside table") << u"<report version=\"1\"><page name=\"P\"><band kind=\"PageHeader\"><table><column width=\"10\"/><row height=\"10\"/><cell name=\"C\" row=\"0\" col=\"1\"/></table></band></page></report>"_s;
    QTest::newRow("misspelt attribute") << u"<report version=\"1\"><page name=\"P\"><band kind=\"PageHeader\" heigth=\"20\"/></page></report>"_s;
    QTest::newRow("text attribute on a line") << u"<report version=\"1\"><page name=\"P\"><band kind=\"PageHeader\"><line bold=\"true\"/></band></page></report>"_s;
    QTest::newRow("two objects, one name") << u"<report version=\"1\"><page name=\"P\"><band kind=\"PageHeader\"><text name=\"Memo1\"/><text name=\"memo1\"/></band></page></report>"_s;
    QTest::newRow("broken xml") << u"<report version=\"1\"><page name=\"P\">"_s;
}

void TstReport::templateErrors()
{
    QFETCH(QString, xml);
    // Only parseTemplate runs here, so each error is caught before any report is prepared.
    QVERIFY_THROWS_EXCEPTION(text::Error, parseTemplate(xml.toUtf8(), u"bad.xml"_s));
}
