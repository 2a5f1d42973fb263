// Layout of the feature templates against golden dumps, events, code-filled objects,
// the data-set wrappers, the test capture and the PDF of a mixed Arabic/French page.
// QASREL_UPDATE_GOLDEN=1 rewrites the golden files (review the diff before committing).
#include "tst_report.h"

#include "tests/common/SmallDisk.h"

#include "platform/report/Capture.h"
#include "platform/report/DataFile.h"
#include "platform/report/Registry.h"
#include "platform/report/Render.h"
#include "platform/text/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const Item* find(const Document& d, const QString& name, int sheet = 0)
{
    for (const Item& it : d.sheets.at(size_t(sheet)).items)
        if (it.name == name)
            return &it;
    return nullptr;
}

QStringList textsOf(const Document& d, const QString& name)
{
    QStringList out;
    for (const Sheet& s : d.sheets)
        for (const Item& it : s.items)
            if (it.name == name)
                out << it.text;
    return out;
}

// Detail rows that follow their master's current row by a key, as a linked table object does.
class DetailRows : public DataSet
{
public:
    DetailRows(const DataSet& master, QString key, QStringList fields) : master(master), key(std::move(key)), rows({}), names(std::move(fields)) {}
    void add(const QVariantList& row) { all.push_back(row); }

    void first() override { cur = -1; next(); }
    void next() override
    {
        const QVariant k = master.value(key);
        do
            ++cur;
        while (cur < int(all.size()) && all[size_t(cur)].front() != k);
    }
    bool eof() const override { return cur >= int(all.size()); }
    QVariant value(const QString& field) const override { return all.at(size_t(cur)).at(names.indexOf(field) + 1); }
    bool hasField(const QString& field) const override { return names.contains(field); }
    int rowCount() const override { return int(all.size()); }
    int position() const override { return cur; }
    void setPosition(int row) override { cur = row; }

private:
    const DataSet& master;
    QString key;
    QStringList rows;
    QStringList names;
    std::vector<QVariantList> all;   // key first
    int cur = 0;
};

} // namespace

void TstReport::initTestCase()
{
    source = qEnvironmentVariable("QASREL_SOURCE_DIR");
    QVERIFY2(!source.isEmpty(), "QASREL_SOURCE_DIR is not set");
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    work = dir.path();
}

QString TstReport::caseDir(const QString& name) const { return source + u"/tests/report/cases/"_s + name; }

Document TstReport::runCase(const QString& name, const std::function<void(Report&)>& code)
{
    Report r(caseDir(name) + u"/template.xml"_s);
    DataFile data;
    const QByteArray json = readAll(caseDir(name) + u"/data.json"_s);
    if (!json.isEmpty())
        data.applyJson(r, json);
    if (code)
        code(r);
    return r.prepare();
}

void TstReport::compareGolden(const QString& name, const QString& dump)
{
    const QString path = caseDir(name) + u"/expected.txt"_s;
    if (qEnvironmentVariableIsSet("QASREL_UPDATE_GOLDEN")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dump.toUtf8());
        return;
    }
    const QStringList want = QString::fromUtf8(readAll(path)).split(u'\n');
    const QStringList got = dump.split(u'\n');
    for (int i = 0; i < std::max(want.size(), got.size()); ++i)
        QCOMPARE(got.value(i), want.value(i));
}

void TstReport::bands()
{
    const Document d = runCase(u"bands"_s);
    compareGolden(u"bands"_s, d.dump());
    QVERIFY2(d.sheets.size() >= 2, "the ticked employees run onto a second sheet");
    // The page header shows the first employee placed on each sheet.
    QCOMPARE(find(d, u"Memo2"_s, 0)->text, u"الفوج أ"_s);
    const QStringList headers = textsOf(d, u"Memo2"_s);
    QVERIFY(!headers.contains(u"الفوج ب"_s));       // not ticked, never printed
    // The data band's header is repeated on every sheet its rows run onto.
    QCOMPARE(textsOf(d, u"Memo5"_s).size(), int(d.sheets.size()));
    // Detail sums restart per employee; the summary runs over the whole report.
    // (the employee without pay elements gets no detail footer)
    QCOMPARE(textsOf(d, u"Memo8"_s), (QStringList{ u"34,500.50"_s, u"41,000.25"_s, u"1,000.00"_s }));
    QCOMPARE(textsOf(d, u"Memo14"_s), QStringList{ u"المجموع العام 76,500.75"_s });
    // A band over an empty data set prints its footer when asked, never its header.
    QVERIFY(textsOf(d, u"Memo11"_s).isEmpty());
    QCOMPARE(textsOf(d, u"Memo12"_s).size(), 1);
    // printIfDetailEmpty=false leaves out the employee without pay elements.
    QCOMPARE(textsOf(d, u"Memo13"_s).size(), 4);
    // A master's SUM over its zero-height detail is the sum of that master's own rows.
    QCOMPARE(textsOf(d, u"Memo13"_s), (QStringList{ u"بن علي أحمد: 34500.5"_s, u"قاسمي فاطمة: 28000"_s,
                                                     u"Durand Paul: 41000.25"_s, u"سعيدي مراد: 1000"_s }));
    // A band without data set prints rowCount times; an invisible band's rows count only with flag 1.
    QCOMPARE(textsOf(d, u"Memo18"_s), (QStringList{ u"سطر فارغ 1"_s, u"سطر فارغ 2"_s }));
    QVERIFY(textsOf(d, u"Memo19"_s).isEmpty());
    QCOMPARE(textsOf(d, u"Memo20"_s), QStringList{ u"0 3"_s });
    // The page footer, column footer and overlay are on every sheet.
    QCOMPARE(textsOf(d, u"Memo16"_s), (QStringList{ u"-1-"_s, u"-2-"_s, u"-3-"_s }.mid(0, int(d.sheets.size()))));
    QCOMPARE(textsOf(d, u"Memo17"_s).size(), int(d.sheets.size()));
}

void TstReport::objects()
{
    const Document d = runCase(u"objects"_s);
    compareGolden(u"objects"_s, d.dump());
    QCOMPARE(textsOf(d, u"Memo6"_s), (QStringList{ u"مؤسسة النور"_s, QString(), u"SARL Atlas"_s }));   // SuppressRepeated
    QCOMPARE(textsOf(d, u"Memo7"_s), (QStringList{ u"10 "_s, QString(), u"2.5 "_s }));                 // HideZeros
    QCOMPARE(textsOf(d, u"Memo8"_s), (QStringList{ u"1.250,50"_s, u"0,00"_s, u"80,00"_s }));
    QCOMPARE(textsOf(d, u"Memo9"_s), (QStringList{ u"01-03-2024"_s, QString(), u"02-03-2024"_s }));  // zero date prints empty
    QCOMPARE(textsOf(d, u"Memo10"_s), QStringList{ u"12,705.00"_s });
    const Item* memo5 = find(d, u"Memo5"_s);
    QVERIFY2(memo5->rect.height() > 20, "a stretching text grows with its text");
    // A row with a stretched text is taller; its framed neighbour follows it.
    const QStringList notes = textsOf(d, u"Memo11"_s);
    QCOMPARE(notes.size(), 3);
    double noteH = 0, dateH = 0;
    for (const Item& it : d.sheets[0].items) {
        if (it.name == u"Memo11" && noteH == 0) noteH = it.rect.height();
        if (it.name == u"Memo9" && dateH == 0) dateH = it.rect.height();
    }
    QVERIFY(noteH > 20);
    QCOMPARE(dateH, noteH);
    const Item* cell3 = find(d, u"TableCell3"_s);
    const Item* cell4 = find(d, u"TableCell4"_s);
    QVERIFY2(cell3->rect.height() > 20, "a table row follows its tallest cell");
    QCOMPARE(cell4->rect.height(), cell3->rect.height());
    QCOMPARE(find(d, u"TableCell1"_s)->rect.width(), 200.0);
    QCOMPARE(find(d, u"TableCell5"_s)->text, u"قصيرة"_s);
}

void TstReport::pages()
{
    const Document hidden = runCase(u"pages"_s);
    QCOMPARE(hidden.sheets.size(), size_t(4));   // cover + one sheet per employee; Page3 hidden
    const Document d = runCase(u"pages"_s, [](Report& r) { r.setPageVisible(u"page3"_s, true); });
    compareGolden(u"pages"_s, d.dump());
    QCOMPARE(d.sheets.size(), size_t(5));
    QVERIFY(!d.sheets[0].landscape);
    QVERIFY(d.sheets[1].landscape);
    QCOMPARE(d.sheets[1].widthMm, 297.0);
    QCOMPARE(d.sheets[4].heightMm, 297.5);
    // Numbering restarts on Page2; the cover carries no number of its own.
    QCOMPARE(textsOf(d, u"Memo3"_s), (QStringList{ u"صفحة رقم : 1 / 5"_s, u"صفحة رقم : 2 / 5"_s, u"صفحة رقم : 3 / 5"_s }));
    QCOMPARE(textsOf(d, u"Memo5"_s), QStringList{ u"4"_s });
    // The sub-report page is drawn inside Page3 only, never on its own.
    for (const Sheet& s : d.sheets)
        QVERIFY(s.design != u"Page4");
    QCOMPARE(textsOf(d, u"Memo8"_s), QStringList{ u"4,650.75"_s });
    QCOMPARE(find(d, u"Memo6"_s, 4)->rect.left(), 5 * kUnitsPerMm + 20);
}

void TstReport::cells300()
{
    Report r(caseDir(u"cells300"_s) + u"/template.xml"_s);
    for (int i = 1; i <= 300; ++i)
        r.setText(u"tablecell%1"_s.arg(i), u"خ%1"_s.arg(i));
    const Document d = r.prepare();
    compareGolden(u"cells300"_s, d.dump());
    QCOMPARE(d.sheets.size(), size_t(1));
    QCOMPARE(find(d, u"TableCell300"_s)->text, u"خ300"_s);
}

void TstReport::events()
{
    Report r(caseDir(u"bands"_s) + u"/template.xml"_s);
    DataFile data;
    data.applyJson(r, readAll(caseDir(u"bands"_s) + u"/data.json"_s));
    QStringList log;
    int running = 0;
    r.onStart([&] { log << u"start"_s; running = 0; });   // idempotent: totals restart per preparation
    r.onBeforePrint(u"masterdata1"_s, [&] {
        running += 1;
        r.setText(u"Memo4"_s, r.value(u"frxDBDataset1"_s, u"nom"_s).toString() + u" #"_s + QString::number(running));
        log << u"before:"_s + r.value(u"frxDBDataset1"_s, u"Code"_s).toString();
    });
    r.onAfterPrint(u"MasterData1"_s, [&] { log << u"after"_s; });
    // Replacing a text that holds a SUM while the report runs: the sum's band still counts.
    r.onBeforePrint(u"MasterData3"_s, [&] { r.setText(u"Memo14"_s, u"[SUM(x, DetailData1)]"_s); });
    r.onBeforePrint(u"Memo6"_s, [&] { log << u"memo6"_s; });
    r.onAfterRow(u"MasterData1"_s, [&] { log << u"row"_s; });
    bool closed = false;
    r.onPreviewClosed([&] { closed = true; });
    const Document first = r.prepare();
    QCOMPARE(log.mid(0, 6), (QStringList{ u"start"_s, u"before:1"_s, u"after"_s, u"memo6"_s, u"memo6"_s, u"row"_s }));
    QCOMPARE(log.count(u"row"_s), 4);
    QCOMPARE(textsOf(first, u"Memo4"_s).last(), u"حمدي ليلى #4"_s);
    QCOMPARE(textsOf(first, u"Memo14"_s), QStringList{ u"[SUM(x, DetailData1)]"_s });
    log.clear();
    const Document again = r.prepare();
    QCOMPARE(textsOf(again, u"Memo4"_s), textsOf(first, u"Memo4"_s));
    QVERIFY(!closed);
    Capture::enable(work + u"/events"_s, false);
    r.showPreview();
    Capture::disable();
    QVERIFY(closed);
}

void TstReport::codeTextsAreLiteral()
{
    // Texts from code and values from fields print as typed, brackets included.
    const Document d = runCase(u"bands"_s, [](Report& r) {
        r.setText(u"MEMO3"_s, u"[frxDBDataset1.\"Nom\"] [1+1]"_s);
    });
    QCOMPARE(find(d, u"Memo3"_s)->text, u"[frxDBDataset1.\"Nom\"] [1+1]"_s);

    Report r(caseDir(u"bands"_s) + u"/template.xml"_s);
    DataFile data;
    data.applyJson(r, readAll(caseDir(u"bands"_s) + u"/data.json"_s));
    MemoryDataSet school({ u"Nom"_s, u"Commune"_s });
    school.addRow({ u"[SUM(1, MasterData1)]"_s, u"[Page]"_s });
    r.setDataSet(u"frxDBDataset5"_s, &school);
    const Document e = r.prepare();
    QCOMPARE(find(e, u"Memo1"_s)->text, u"كشف تجريبي [SUM(1, MasterData1)] - [Page]"_s);
}

void TstReport::resetCodeFilled()
{
    Report r(caseDir(u"objects"_s) + u"/template.xml"_s);
    DataFile data;
    data.applyJson(r, readAll(caseDir(u"objects"_s) + u"/data.json"_s));
    r.setText(u"memo1"_s, u"أول"_s);
    r.addLine(u"Memo1"_s, u"ثان"_s);
    r.setVisible(u"Picture1"_s, false);
    r.setFontColor(u"Memo2"_s, Qt::red);
    r.setTop(u"Memo3"_s, 60);
    r.setBandHeight(u"ReportSummary1"_s, 40);
    const Document filled = r.prepare();
    QCOMPARE(find(filled, u"Memo1"_s)->text, u"أول\nثان"_s);
    QVERIFY(!find(filled, u"Picture1"_s));
    QCOMPARE(find(filled, u"Memo2"_s)->font.color, QColor(Qt::red));
    // Kept between previews until code changes them ...
    const Document kept = r.prepare();
    QCOMPARE(find(kept, u"Memo1"_s)->text, u"أول\nثان"_s);
    // ... and back to the template after a reset.
    r.resetCodeFilled();
    const Document reset = r.prepare();
    QCOMPARE(reset.dump(), runCase(u"objects"_s).dump());
    QVERIFY_THROWS_EXCEPTION(text::Error, r.setText(u"Memo999"_s, u"x"_s));
    QVERIFY_THROWS_EXCEPTION(text::Error, r.setPageVisible(u"Page9"_s, true));
}

void TstReport::chartDrawnByItsWindow()
{
    // The window's own drawing gets the rows the chart read (at most maxRows, never repeated)
    // and its items take the chart's place; the plain bars are not drawn.
    Events::ChartRows seen;
    const Document d = runCase(u"objects"_s, [&](Report& r) {
        r.onDrawChart(u"chart1"_s, [&](const Object& chart, const Events::ChartRows& rows, std::vector<Item>& out) {
            seen = rows;
            Item label;
            label.kind = Item::Text;
            label.name = chart.name + u".drawn"_s;
            label.rect = QRectF(chart.geom.topLeft(), QSizeF(200, 24));
            label.text = rows.labels.join(u',');
            out.push_back(label);
        });
    });
    QCOMPARE(seen.labels, (QStringList{ u"1"_s, u"2"_s, u"3"_s }));
    QCOMPARE(seen.values.size(), size_t(2));
    QCOMPARE(seen.values[0], (std::vector<double>{ 500000, 300000, 150000 }));
    QCOMPARE(seen.values[1], (std::vector<double>{ 420000, 310000, 0 }));
    QCOMPARE(find(d, u"Chart1.drawn"_s)->text, u"1,2,3"_s);
    QVERIFY(!find(d, u"Chart1.bar"_s));
}

void TstReport::pictureFromBlob_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("png") << QByteArray("PNG") << true;
    QTest::newRow("jpeg") << QByteArray("JPEG") << true;
    QTest::newRow("bmp") << QByteArray("BMP") << true;
    QTest::newRow("not a picture") << QByteArray() << false;
}

void TstReport::pictureFromBlob()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, decodes);
    QByteArray bytes("this is not a picture");
    if (!format.isEmpty()) {
        QImage img(12, 9, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QBuffer buf(&bytes);
        bytes.clear();
        buf.open(QIODevice::WriteOnly);
        QVERIFY(img.save(&buf, format.constData()));
    }
    const QString xml = uR"(<report version="1" name="Photo"><page name="Page1">
      <band kind="MasterData" name="MasterData1" dataset="frxDBDataset1" height="100">
        <picture name="Picture1" left="0" top="0" width="90" height="90" dataset="frxDBDataset1" field="Photo"/>
      </band></page></report>)"_s;
    Report r(parseTemplate(xml.toUtf8(), u"photo.xml"_s));
    MemoryDataSet ds({ u"Photo"_s });
    ds.addRow({ bytes });
    r.setDataSet(u"frxDBDataset1"_s, &ds);
    const Document d = r.prepare();
    const Item* pic = find(d, u"Picture1"_s);
    QVERIFY(pic);
    QCOMPARE(pic->image.isNull(), !decodes);
    if (decodes)
        QCOMPARE(pic->image.size(), QSize(12, 9));
}

void TstReport::bandMaxRows()
{
    // Sums that every row carries alike, printed once from the first row passing the filter; the
    // band's SUM, ahead of its rows and after them, counts the printed rows only.
    const QString xml = uR"(<report version="1" name="Once"><page name="Page1">
      <band kind="ReportTitle" name="Title1" height="20">
        <text name="Ahead" width="100" height="20">[SUM(&lt;frxDBDataset1."Montant"&gt;, Once)]</text></band>
      <band kind="MasterData" name="Once" dataset="frxDBDataset1" height="20" maxRows="1"
            filter="&lt;frxDBDataset1.&quot;check&quot;&gt;=true">
        <text name="Name1" width="100" height="20">[frxDBDataset1."Nom"]</text>
        <band kind="Footer" name="Footer1" height="20">
          <text name="After" width="100" height="20">[SUM(&lt;frxDBDataset1."Montant"&gt;, Once)]</text></band>
      </band>
      <band kind="MasterData" name="Twice" dataset="frxDBDataset1" height="20" maxRows="2">
        <text name="Name2" width="100" height="20">[frxDBDataset1."Nom"]</text></band>
      </page></report>)"_s;
    struct Case
    {
        QList<QVariantList> rows;
        QStringList once, ahead, twice;
    };
    const QList<Case> cases = {
        { { { u"أ"_s, 10, false }, { u"ب"_s, 20, true }, { u"ج"_s, 30, true } },
          { u"ب"_s }, { u"20"_s }, { u"أ"_s, u"ب"_s } },
        { { { u"أ"_s, 10, true } }, { u"أ"_s }, { u"10"_s }, { u"أ"_s } },
        { {}, {}, { u"0"_s }, {} },
    };
    for (const Case& c : cases) {
        Report r(parseTemplate(xml.toUtf8(), u"once.xml"_s));
        MemoryDataSet ds({ u"Nom"_s, u"Montant"_s, u"check"_s });
        for (const QVariantList& row : c.rows)
            ds.addRow(row);
        r.setDataSet(u"frxDBDataset1"_s, &ds);
        const Document d = r.prepare();
        QCOMPARE(textsOf(d, u"Name1"_s), c.once);
        QCOMPARE(textsOf(d, u"Ahead"_s), c.ahead);
        QCOMPARE(textsOf(d, u"After"_s), c.once.isEmpty() ? QStringList() : c.ahead);
        QCOMPARE(textsOf(d, u"Name2"_s), c.twice);
    }
}

void TstReport::tablesRunOntoTheNextSheet_data()
{
    // A4 upright, 10 mm margins: 1046.9 units printable; a page footer of 30 leaves 1016.9.
    // Under a title of 100 and a heading of 40, 29 rows of 30 fill the first sheet to 1010;
    // under the heading alone, 32 rows fill a later one.
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");            // the band printing the total, or none
    QTest::addColumn<QList<int>>("rowsPerSheet");
    QTest::addColumn<int>("totalSheet");           // where the total stands (from 0)
    QTest::newRow("rows run on, headings repeated") << 100 << 60 << QString() << QList<int>{ 29, 31 } << -1;
    QTest::newRow("footer takes the last row along") << 100 << 29 << u"Footer"_s << QList<int>{ 28, 1 } << 1;
    QTest::newRow("summary takes the last row along") << 100 << 61 << u"ReportSummary"_s << QList<int>{ 29, 31, 1 } << 2;
    QTest::newRow("footer that fits") << 100 << 28 << u"Footer"_s << QList<int>{ 28 } << 0;
    QTest::newRow("the sheet's only row goes with its heading") << 960 << 1 << u"Footer"_s << QList<int>{ 0, 1 } << 1;
    QTest::newRow("a heading never ends a sheet") << 960 << 3 << QString() << QList<int>{ 0, 3 } << -1;
}

// A table that runs onto another sheet repeats its headings there (whether the template asks
// or not), and a total line never stands alone on a sheet, nor a heading at a sheet's foot.
void TstReport::tablesRunOntoTheNextSheet()
{
    QFETCH(int, title);
    QFETCH(int, rows);
    QFETCH(QString, total);
    QFETCH(QList<int>, rowsPerSheet);
    QFETCH(int, totalSheet);
    const QString totalText = u"<text name=\"Total\" width=\"300\" height=\"30\">المجموع [SUM(&lt;frxDBDataset1.\"N\"&gt;, MasterData1)]</text>"_s;
    const QString xml = uR"(<report version="1" name="Table"><page name="Page1" margins="10">
      <band kind="ReportTitle" name="ReportTitle1" height="%1"><text name="Title" width="300" height="30">العنوان</text></band>
      <band kind="MasterData" name="MasterData1" dataset="frxDBDataset1" height="30">
        <text name="Row" width="300" height="30" frame="All">[frxDBDataset1."N"]</text>
        <band kind="Header" name="Header1" height="40"><text name="Heading" width="300" height="40" frame="All">الرقم</text></band>
        %2
      </band>
      %3
      <band kind="PageFooter" name="PageFooter1" height="30"><text name="PageNo" width="300" height="30">[Page]</text></band>
      </page></report>)"_s
        .arg(title)
        .arg(total == u"Footer" ? u"<band kind=\"Footer\" name=\"Footer1\" height=\"30\">"_s + totalText + u"</band>"_s : QString())
        .arg(total == u"ReportSummary" ? u"<band kind=\"ReportSummary\" name=\"Summary1\" height=\"30\">"_s + totalText + u"</band>"_s : QString());
    Report r(parseTemplate(xml.toUtf8(), u"table.xml"_s));
    MemoryDataSet ds({ u"N"_s });
    for (int i = 1; i <= rows; ++i)
        ds.addRow({ i });
    r.setDataSet(u"frxDBDataset1"_s, &ds);
    const Document d = r.prepare();
    QCOMPARE(int(d.sheets.size()), int(rowsPerSheet.size()));
    QStringList printed;
    for (size_t k = 0; k < d.sheets.size(); ++k) {
        const Sheet& s = d.sheets[k];
        int count = 0, headings = 0, totals = 0;
        double headingBottom = -1, firstRowTop = -1;
        for (const Item& it : s.items) {
            if (it.name == u"Row") {
                ++count;
                printed << it.text;
                if (firstRowTop < 0)
                    firstRowTop = it.rect.top();
                QVERIFY2(it.rect.bottom() <= (297 - 10) * kUnitsPerMm - 30 + 0.01, "a row runs into the page footer");
            } else if (it.name == u"Heading") {
                ++headings;
                headingBottom = it.rect.bottom();
            } else if (it.name == u"Total") {
                ++totals;
                QVERIFY2(count > 0, "the total stands above its rows or without them");
            }
        }
        QCOMPARE(count, rowsPerSheet[qsizetype(k)]);
        // Every sheet with rows has their heading right above the first; no other sheet has it.
        QCOMPARE(headings, count > 0 ? 1 : 0);
        if (count > 0)
            QCOMPARE(headingBottom, firstRowTop);
        QCOMPARE(totals, int(k) == totalSheet ? 1 : 0);
    }
    // Every row once, in order.
    QStringList all;
    for (int i = 1; i <= rows; ++i)
        all << QString::number(i);
    QCOMPARE(printed, all);
    if (totalSheet >= 0)
        QCOMPARE(textsOf(d, u"Total"_s), QStringList{ u"المجموع "_s + QString::number(rows * (rows + 1) / 2) });
}

// Vouchers and their lines across sheets (A4 upright, 10 mm margins: rows from 30 to 1020.9).
// 38 lines of voucher 1 end at 1006: the header of voucher 2 opens sheet 2. 37 lines of voucher
// 2 end at 981: the header of voucher 3 would fit, not its first line; it goes over with it.
// Voucher 3's 76 lines run onto sheet 4 under their continuation heading, and fill it: the total
// takes the last line onto sheet 5, under the same heading.
void TstReport::groupsAcrossSheets()
{
    const QString xml = uR"(<report version="1" name="Vouchers"><page name="Page1" margins="10">
      <band kind="PageHeader" name="PageHeader1" height="30"><text name="Heads" width="700" height="30">التاريخ</text></band>
      <band kind="MasterData" name="Vouchers" dataset="frxDBDataset18" height="26">
        <text name="Voucher" width="700" height="26" fill="#f2f2f2" suppressRepeated="true">رقم الوصل : [frxDBDataset18."N"]</text>
        <band kind="DetailData" name="Lines" dataset="frxDBDataset19" height="25">
          <text name="Line" left="200" width="500" height="25">[frxDBDataset19."D"]</text>
          <text name="Unit" width="200" height="25" suppressRepeated="true">[frxDBDataset19."U"]</text>
          <band kind="Header" name="Continued" height="26" continuation="true"><text name="Continuation" width="700" height="26">تابع الوصل [frxDBDataset18."N"]</text></band>
        </band>
      </band>
      <band kind="ReportSummary" name="Totals" height="26"><text name="Total" width="700" height="26">المجموع</text></band>
      <band kind="PageFooter" name="PageFooter1" height="26"><text name="PageNo" width="300" height="26">[Page]</text></band>
      </page></report>)"_s;
    Report r(parseTemplate(xml.toUtf8(), u"vouchers.xml"_s));
    MemoryDataSet vouchers({ u"N"_s });
    DetailRows lines(vouchers, u"N"_s, { u"D"_s, u"U"_s });
    const int counts[] = { 38, 37, 76 };
    const QString unitOf[] = { u"كغ"_s, u"لتر"_s, u"علبة"_s };
    QStringList all;
    for (int v = 1; v <= 3; ++v) {
        vouchers.addRow({ v });
        for (int k = 1; k <= counts[v - 1]; ++k) {
            lines.add({ v, u"%1-%2"_s.arg(v).arg(k), unitOf[v - 1] });
            all << u"%1-%2"_s.arg(v).arg(k);
        }
    }
    r.setDataSet(u"frxDBDataset18"_s, &vouchers);
    r.setDataSet(u"frxDBDataset19"_s, &lines);
    const Document d = r.prepare();
    QCOMPARE(int(d.sheets.size()), 5);
    const QStringList firstVoucher{ u"رقم الوصل : 1"_s, u"رقم الوصل : 2"_s, u"رقم الوصل : 3"_s, QString(), QString() };
    const QStringList continuation{ QString(), QString(), QString(), u"تابع الوصل 3"_s, u"تابع الوصل 3"_s };
    QStringList printed;
    for (size_t k = 0; k < d.sheets.size(); ++k) {
        const Sheet& s = d.sheets[k];
        QStringList vouchersHere, units, continued;
        std::vector<QRectF> voucherBoxes, lineBoxes;
        for (const Item& it : s.items) {
            if (it.name == u"Voucher") {
                vouchersHere << it.text;
                voucherBoxes.push_back(it.rect);
            } else if (it.name == u"Line") {
                printed << it.text;
                lineBoxes.push_back(it.rect);
            } else if (it.name == u"Unit") {
                units << it.text;
            } else if (it.name == u"Continuation") {
                continued << it.text;
                QVERIFY(!lineBoxes.size());
            }
        }
        // A value suppressed as repeated shows again on each sheet's first row.
        QCOMPARE(vouchersHere.value(0), firstVoucher[qsizetype(k)]);
        QVERIFY2(!units.isEmpty() && units.front() == unitOf[std::min<size_t>(k, 2)], qPrintable(u"sheet %1"_s.arg(k + 1)));
        QCOMPARE(units.size() - units.count(QString()), 1);
        // Each voucher's header stands right above its first line, on the same sheet.
        for (const QRectF& v : voucherBoxes)
            QVERIFY2(std::any_of(lineBoxes.begin(), lineBoxes.end(), [&](const QRectF& l) { return qAbs(l.top() - v.bottom()) < 0.01; }),
                     qPrintable(u"a voucher's header ends sheet %1"_s.arg(k + 1)));
        QCOMPARE(continued.value(0), continuation[qsizetype(k)]);
        QVERIFY(continued.size() <= 1);
    }
    QCOMPARE(printed, all);
    const Sheet& last = d.sheets.back();
    QCOMPARE(std::count_if(last.items.begin(), last.items.end(), [](const Item& it) { return it.name == u"Line"; }), 1);
    QVERIFY(find(d, u"Total"_s, 4));
}

void TstReport::subReportRowsContinueAfterTheirBand_data()
{
    // The rectangle holds 5 rows of 20; the even numbers of 1..rows pass the filter.
    QTest::addColumn<int>("rows");
    QTest::newRow("no row") << 0;
    QTest::newRow("a full rectangle") << 10;
    QTest::newRow("one row more") << 12;
    QTest::newRow("onto further sheets") << 260;
}

// A sub-report that keeps to its rectangle (a list in a column of a form, the totals under it)
// prints there the rows that fit; the others follow its band in the flow, at the rectangle's
// left, under their continuation heading, running onto further sheets; each row once, in order,
// its line number and the list's total carried on, and the rows after it (the page's own list)
// after them. Nothing is drawn over the texts under the rectangle nor past the margins.
void TstReport::subReportRowsContinueAfterTheirBand()
{
    QFETCH(int, rows);
    const QString xml = uR"(<report version="1" name="Column"><page name="Page1" margins="10">
      <band kind="ReportTitle" name="Title1" height="200">
        <text name="Heading" left="50" top="20" width="200" height="20" frame="All">القائمة</text>
        <subreport name="List" left="50" top="40" width="200" height="100" page="ListPage" continueRows="true"/>
        <text name="Under" left="50" top="140" width="200" height="20" frame="All">[SUM(&lt;frxDBDataset1."N"&gt;, Rows)]</text>
      </band>
      <band kind="MasterData" name="After" rowCount="2" height="20"><text name="AfterRow" width="200" height="20">بعد</text></band>
      </page>
      <page name="ListPage">
      <band kind="MasterData" name="Rows" dataset="frxDBDataset1" height="20" filter="&lt;frxDBDataset1.&quot;N&quot;&gt; mod 2 = 0">
        <text name="Row" width="100" height="20" frame="All">[frxDBDataset1."N"]</text>
        <text name="Line" left="100" width="100" height="20" frame="All">[Line#]</text>
        <band kind="Header" name="Again" height="20" continuation="true"><text name="AgainText" width="200" height="20" frame="All">القائمة</text></band>
        <band kind="Footer" name="Total" height="20"><text name="TotalText" width="200" height="20" frame="All">[SUM(&lt;frxDBDataset1."N"&gt;, Rows)]</text></band>
      </band>
      </page></report>)"_s;
    Report r(parseTemplate(xml.toUtf8(), u"column.xml"_s));
    MemoryDataSet ds({ u"N"_s });
    QStringList even, lines;
    int sum = 0;
    for (int n = 1; n <= rows; ++n) {
        ds.addRow({ n });
        if (n % 2 == 0) {
            even << QString::number(n);
            lines << QString::number(even.size());
            sum += n;
        }
    }
    r.setDataSet(u"frxDBDataset1"_s, &ds);
    CapturedDocument printed;
    printed.document = r.prepare();
    const Document& d = printed.document;
    QCOMPARE(textsOf(d, u"Row"_s), even);
    QCOMPARE(textsOf(d, u"Line"_s), lines);
    QCOMPARE(textsOf(d, u"Under"_s), QStringList{ QString::number(sum) });
    QCOMPARE(textsOf(d, u"TotalText"_s), even.isEmpty() ? QStringList() : QStringList{ QString::number(sum) });
    QCOMPARE(printed.outsideMargins(10), QStringList());
    const double left = 10 * kUnitsPerMm + 50;
    int continuedSheets = 0;
    for (size_t k = 0; k < d.sheets.size(); ++k) {
        const std::vector<Item>& items = d.sheets[k].items;
        const auto under = std::find_if(items.begin(), items.end(), [](const Item& it) { return it.name == u"Under"; });
        double lastRow = 0;
        bool continued = false;
        for (const Item& it : items) {
            if (it.name == u"Row" || it.name == u"AgainText" || it.name == u"TotalText")
                QCOMPARE(it.rect.left(), left);
            if (it.name == u"AgainText")
                ++continuedSheets;
            if (it.name == u"Row") {
                lastRow = it.rect.bottom();
                // In the rectangle above the text under it, or below that text.
                if (under != items.end())
                    QVERIFY(it.rect.bottom() <= under->rect.top() + 0.01 || it.rect.top() >= under->rect.bottom() - 0.01);
                continued = continued || (under == items.end() || it.rect.top() >= under->rect.bottom() - 0.01);
            }
            if (it.name == u"AfterRow")
                QVERIFY(it.rect.top() >= lastRow - 0.01);
        }
        // A sheet of continued rows opens with their heading.
        QCOMPARE(continued, std::any_of(items.begin(), items.end(), [](const Item& it) { return it.name == u"AgainText"; }));
    }
    QCOMPARE(continuedSheets > 0, even.size() > 5);
    QCOMPARE(continuedSheets > 1, rows == 260);
    QCOMPARE(textsOf(d, u"AfterRow"_s).size(), 2);
}

void TstReport::registry()
{
    const auto& std45 = DataSetRegistry::standardWrappers();
    QCOMPARE(int(std45.size()), 45);
    QCOMPARE(std45[32].userName, u"frxDBDataset35"_s);
    QCOMPARE(std45[32].tableObject, u"Group_Art"_s);
    QCOMPARE(std45[34].tableObject, u"art_recette"_s);

    DataSetRegistry reg;
    QStringList built;
    buildStandardWrappers(reg, [&](const QString& object) -> std::unique_ptr<DataSet> {
        built << object;
        auto ds = std::make_unique<MemoryDataSet>(QStringList{ u"Object"_s });
        ds->addRow({ object });
        return ds;
    });
    QCOMPARE(built.size(), 45);
    // "frxDBDataset35" reaches article_recette, never Group_Art (whose wrapper no template lists).
    DataSet* ds35 = reg.resolve({ u"Form1.frxDBDataset35"_s, u"Form1.frxDBDataset37"_s }, u"frxDBDataset35"_s);
    ds35->first();
    QCOMPARE(ds35->value(u"object"_s).toString(), u"art_recette"_s);
    QVERIFY_THROWS_EXCEPTION(text::Error, reg.resolve({ u"Form1.frxDBDataset7"_s }, u"frxDBDataset5"_s));
    QVERIFY_THROWS_EXCEPTION(text::Error, reg.resolve({ u"Form1.frxDBDataset33"_s, u"Form1.frxDBDataset35"_s }, u"frxDBDataset35"_s));

    // A report walks the wrapper it lists, with the band filter, and leaves it at its end.
    MemoryDataSet employees({ u"Nom"_s, u"check"_s });
    employees.addRow({ u"أ"_s, true });
    employees.addRow({ u"ب"_s, false });
    employees.addRow({ u"ج"_s, true });
    DataSetRegistry shared;
    shared.add(u"frxDBDataset1"_s, u"frxDBDataset1"_s, &employees);
    DataSetRegistry::setShared(&shared);
    const QString xml = uR"(<report version="1" name="List"><datasets><dataset path="Form1.frxDBDataset1"/></datasets>
      <page name="Page1"><band kind="MasterData" name="MasterData1" dataset="frxDBDataset1" height="20"
        filter="&lt;frxDBDataset1.&quot;check&quot;&gt;=true"><text name="Memo1" width="100" height="20">[frxDBDataset1."Nom"]</text>
      </band></page></report>)"_s;
    Report r(parseTemplate(xml.toUtf8(), u"list.xml"_s));
    const Document d = r.prepare();
    DataSetRegistry::setShared(nullptr);
    QCOMPARE(textsOf(d, u"Memo1"_s), (QStringList{ u"أ"_s, u"ج"_s }));
    QVERIFY(employees.eof());
}

void TstReport::capture()
{
    Report r(caseDir(u"pages"_s) + u"/template.xml"_s);
    DataFile data;
    data.applyJson(r, readAll(caseDir(u"pages"_s) + u"/data.json"_s));
    Capture::enable(work + u"/capture"_s);
    r.showPreview();
    r.showPreview();
    Capture::disable();
    QCOMPARE(int(Capture::documents().size()), 2);
    const CapturedDocument& c = Capture::documents().front();
    QCOMPARE(c.name, u"Pages"_s);
    QCOMPARE(c.sheets, 4);
    QCOMPARE(c.dump, r.prepare().dump());
    QCOMPARE(c.texts(u"Memo2"_s), (QStringList{ u"بن علي أحمد"_s, u"قاسمي فاطمة"_s, u"Durand Paul"_s }));
    QVERIFY(readAll(c.pdfPath).startsWith("%PDF"));
    QVERIFY(QFile::exists(work + u"/capture/01-Pages.txt"_s));
    Capture::clear();
}

void TstReport::commandLineRenderer()
{
    const QString tool = qEnvironmentVariable("QASREL_PROGRAM_DIR") + u"/render-report"_s;
    if (!QFile::exists(tool))
        QSKIP("render-report is not built");
    // JSON data: the same dump as the engine's own.
    QProcess p;
    p.start(tool, { caseDir(u"bands"_s) + u"/template.xml"_s, u"--json"_s, caseDir(u"bands"_s) + u"/data.json"_s,
                    u"--dump"_s, u"-"_s, u"--pdf"_s, work + u"/bands.pdf"_s });
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(readAll(caseDir(u"bands"_s) + u"/expected.txt"_s)));
    QVERIFY(readAll(work + u"/bands.pdf"_s).startsWith("%PDF"));
    // CSV data (quotes, doubled quotes, commas inside quotes) with a band filter.
    p.start(tool, { caseDir(u"csv"_s) + u"/template.xml"_s, u"--csv"_s,
                    u"frxDBDataset43="_s + caseDir(u"csv"_s) + u"/depense.csv"_s });
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    compareGolden(u"csv"_s, QString::fromUtf8(p.readAllStandardOutput()));
    // A bad template fails with its message and a non-zero status.
    p.start(tool, { caseDir(u"csv"_s) + u"/depense.csv"_s });
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(!p.readAllStandardError().isEmpty());
}

void TstReport::templateFromResource()
{
    // Templates are compiled in as resources; their pictures sit beside them.
    Report r(u":/report-cases/objects.xml"_s);
    DataFile data;
    data.applyJson(r, readAll(caseDir(u"objects"_s) + u"/data.json"_s));
    const Document d = r.prepare();
    QCOMPARE(d.dump(), runCase(u"objects"_s).dump());
    QVERIFY_THROWS_EXCEPTION(text::Error, Report(u":/report-cases/missing.xml"_s));

    // A template is read when the document is first used: a window holding a report whose
    // template is damaged is still made, and each use reports the damage.
    QTemporaryDir dir;
    const QString damaged = dir.filePath(u"damaged.xml"_s);
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<TfrxReport><TfrxReportPage");
    f.close();
    Report held(damaged);
    QVERIFY_THROWS_EXCEPTION(text::Error, held.prepare());
    QVERIFY_THROWS_EXCEPTION(text::Error, held.setText(u"Memo1"_s, u"x"_s));
}

void TstReport::pdfMixedArabicFrench()
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const Document d = runCase(u"mixed"_s);
    compareGolden(u"mixed"_s, d.dump());
    const QString pdf = work + u"/mixed.pdf"_s;
    writePdf(d, pdf);
    QProcess p;
    p.start(pdftotext, { u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString got = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // The text of the page is in the file, Arabic lines in logical order after NFKC.
    // (Words with a lam-alef ligature are left out: the PDF writer maps no text to that glyph.)
    const QStringList words = {
        u"الجمهورية الجزائرية الديمقراطية الشعبية"_s, u"République Algérienne Démocratique et Populaire"_s,
        u"مديرية التربية"_s, u"تلمسان"_s, u"ثانوية"_s, u"عبد القادر"_s, u"12,500.75"_s, u"2024/17"_s,
        u"SARL Atlas"_s, u"Arrêté la présente facture à la somme de douze mille cinq cents dinars"_s, u"حرر بـ تلمسان"_s
    };
    for (const QString& w : words)
        QVERIFY2(got.contains(w), qPrintable(u"missing \"%1\" in:\n%2"_s.arg(w, got)));
    // Keep a picture of the page for a person to look at (joined, right-to-left Arabic).
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (!pdftoppm.isEmpty() && qEnvironmentVariableIsSet("QASREL_REPORT_PNG"))
        QProcess::execute(pdftoppm, { u"-png"_s, u"-r"_s, u"100"_s, u"-singlefile"_s, pdf, qEnvironmentVariable("QASREL_REPORT_PNG") });
}

// An export that the disk cannot hold says so and leaves no empty or partial file: a new file
// is not made, an earlier export under that name stays whole.
void TstReport::pdfOnAFullDisk()
{
    smalldisk::SmallDisk disk(4 * 1024 * 1024);
    if (!disk.ready())
        QSKIP("a small disk needs root here");
    const Document d = runCase(u"mixed"_s);
    const QString earlier = disk.filePath(u"earlier.pdf"_s);
    writePdf(d, earlier);
    QFile f(earlier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray earlierBytes = f.readAll();
    f.close();
    QVERIFY(earlierBytes.startsWith("%PDF"));
    disk.leaveFree(4 * 1024);

    for (const QString& name : {u"earlier.pdf"_s, u"new.pdf"_s}) {
        QString message;
        try {
            writePdf(d, disk.filePath(name));
        } catch (const text::Error& e) {
            message = e.message();
        }
        QCOMPARE(message.section(u'\n', 0, 0), u"القرص ممتلئ: لم يتم الحفظ. حرر مساحة على القرص ثم أعد المحاولة."_s);
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), earlierBytes);
    disk.release();
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"earlier.pdf"_s});
}

QTEST_MAIN(TstReport)
