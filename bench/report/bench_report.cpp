// A 1,000-page document: one master row per page with a 20-row detail, laid out alone and
// laid out then written to PDF. Baseline: the same texts drawn straight into a PDF with
// QPainter, without the engine (what the PDF itself costs).
#include "platform/report/DataSet.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// Master row count. Each master row starts a new page, because its band has startNewPage set, so
// BM_Layout expects exactly this many sheets. The baseline also draws this many pages.
constexpr int kPages = 1000;
// Detail rows per master row. Both eof and rowCount use it, and the baseline draws this many rows
// plus two per page.
constexpr int kDetail = 20;

// The detail follows its master's current row, as a linked table object does.
class LinkedDetail : public DataSet
{
public:
    // Keeps a reference to the master, not a copy. The master must outlive this object, which
    // Fixture ensures by declaring master before detail.
    explicit LinkedDetail(const MemoryDataSet& master) : master(master) {}
    void first() override { row = 0; }
    void next() override { ++row; }
    bool eof() const override { return row >= kDetail; }
    // Reads the master's current Code on every call, so amounts follow the master row. For
    // example, Code 10 gives 10 % 7 + 1 = 4, so detail row 2 is worth 4000 + 2 × 12.25 = 4024.5.
    // Field names match case-insensitively. Any name other than Element or Taux, Montant included,
    // gets the amount.
    QVariant value(const QString& f) const override
    {
        const int m = master.value(u"Code"_s).toInt();
        if (f.compare(u"Element"_s, Qt::CaseInsensitive) == 0)
            return u"عنصر الأجر رقم %1"_s.arg(row + 1);
        // Rows 0 to 19 give 1.5 to 20.5. The template's IIF (Taux > 10) is therefore false up to
        // row 8 (9.5) and true from row 9 (10.5). Memo8 thus shows 9% of the amount only on the
        // last eleven rows and hides the zeros before them.
        if (f.compare(u"Taux"_s, Qt::CaseInsensitive) == 0)
            return 1.5 + row;
        return 1000.0 * (m % 7 + 1) + row * 12.25;
    }
    // Answers true for any name, so no template field lookup on this data set is refused.
    bool hasField(const QString&) const override { return true; }
    int rowCount() const override { return kDetail; }
    int position() const override { return row; }
    void setPosition(int r) override { row = r; }

private:
    const MemoryDataSet& master;
    int row = 0;
};

// Built once as a function-local static and returned by reference, so each Fixture parses the same
// text.
const QString& templateXml()
{
    static const QString xml = uR"(<report version="1" name="Bench">
  <page name="Page1" margins="10">
    <band kind="PageHeader" name="PageHeader1" height="30">
      <text name="Memo1" width="718" height="30" size="12" bold="true" halign="Center">كشف الراتب لشهر مارس / 2024</text>
    </band>
    <band kind="MasterData" name="MasterData1" dataset="frxDBDataset1" height="60" startNewPage="true">
      <text name="Memo2" left="418" width="300" height="20">[frxDBDataset1."Nom"]</text>
      <text name="Memo3" left="218" width="200" height="20">[frxDBDataset1."Fonction"]</text>
      <text name="Memo4" left="0" width="200" height="20" rtl="false" font="Sans">N° [frxDBDataset1."Code"]</text>
      <band kind="DetailData" name="DetailData1" dataset="frxDBDataset7" height="22">
        <text name="Memo5" left="418" width="300" height="22" frame="All">[Line#]. [frxDBDataset7."Element"]</text>
        <text name="Memo6" left="318" width="100" height="22" frame="All" format="Number" pattern="%2.2f">[frxDBDataset7."Taux"]</text>
        <text name="Memo7" left="168" width="150" height="22" frame="All" format="Number" pattern="%2.2n" decimal=".">[frxDBDataset7."Montant"]</text>
        <text name="Memo8" left="0" width="168" height="22" frame="All" format="Number" pattern="%2.2n" hideZeros="true">[IIF(&lt;frxDBDataset7."Taux"&gt; &gt; 10, &lt;frxDBDataset7."Montant"&gt; * 0.09, 0)]</text>
        <band kind="Footer" name="Footer1" height="24">
          <text name="Memo9" left="168" width="150" height="24" frame="All" bold="true" format="Number" pattern="%2.2n">[SUM(&lt;frxDBDataset7."Montant"&gt;, DetailData1)]</text>
        </band>
      </band>
    </band>
    <band kind="PageFooter" name="PageFooter1" height="20">
      <text name="Memo10" width="718" height="20" halign="Center">صفحة رقم : [Page#]</text>
    </band>
  </page>
</report>)"_s;
    return xml;
}

// Members are initialised in declaration order: detail binds to master, and the report is parsed
// before the constructor body attaches both data sets.
struct Fixture
{
    MemoryDataSet master{ { u"Code"_s, u"Nom"_s, u"Fonction"_s } };
    LinkedDetail detail{ master };
    Report report{ parseTemplate(templateXml().toUtf8(), u"bench.xml"_s) };

    Fixture()
    {
        // Codes run from 1 to kPages, which drives the amount variation in LinkedDetail::value.
        for (int i = 1; i <= kPages; ++i)
            master.addRow({ i, u"الموظف رقم %1 Durand"_s.arg(i), u"أستاذ التعليم الثانوي"_s });
        // These names must match the dataset attributes of the master and detail bands in the
        // template.
        report.setDataSet(u"frxDBDataset1"_s, &master);
        report.setDataSet(u"frxDBDataset7"_s, &detail);
    }
};

// The fixture is built outside the timed loop, so only prepare is measured.
void BM_Layout(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        Document d = f.report.prepare();
        // Marks the run as failed when the page count differs from one sheet per master row.
        if (d.sheets.size() != size_t(kPages))
            state.SkipWithError("wrong number of sheets");
        // Keeps the prepared document from being optimised away.
        benchmark::DoNotOptimize(d);
    }
}

void BM_LayoutAndPdf(benchmark::State& state)
{
    Fixture f;
    // Every iteration overwrites the same file; the directory and file go away when dir leaves
    // scope.
    QTemporaryDir dir;
    for (auto _ : state) {
        const Document d = f.report.prepare();
        writePdf(d, dir.path() + u"/bench.pdf"_s);
    }
}

// Baseline: the same number of texts and frames drawn straight into a PDF.
void BM_BaselinePlainPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    // Uses the engine's default font, so the baseline renders with the same font as the report.
    const QFont font = makeFont(Font{});
    for (auto _ : state) {
        // A new writer per iteration times the whole creation and completion of the file.
        QPdfWriter w(dir.path() + u"/plain.pdf"_s);
        w.setResolution(600);
        QPainter p(&w);
        // The scale factor is 600 / 96 = 6.25, so drawing coordinates are in 96-per-inch units.
        // For example, the 718-wide header spans 4487.5 device units.
        p.scale(600 / 96.0, 600 / 96.0);
        p.setFont(font);
        for (int page = 0; page < kPages; ++page) {
            // The writer already holds one page, so a new page is added only before the second and
            // later pages.
            if (page)
                w.newPage();
            p.drawText(QRectF(38, 38, 718, 30), Qt::AlignCenter, u"كشف الراتب لشهر مارس / 2024"_s);
            // 22 rows × 4 columns gives 88 framed, texted cells per page, plus the header text.
            for (int r = 0; r < kDetail + 2; ++r)
                for (int c = 0; c < 4; ++c) {
                    // Columns are 170 wide starting at 38, for 680 in all; rows are 22 high
                    // starting at 100.
                    const QRectF cell(38 + c * 170, 100 + r * 22, 170, 22);
                    p.drawRect(cell);
                    p.drawText(cell, Qt::AlignRight, u"عنصر %1 12,345.00"_s.arg(r));
                }
        }
    }
}

} // namespace

// Iteration counts are fixed and small because each run lays out 1,000 pages.
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BaselinePlainPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // Forces the offscreen platform only when none is set, so a caller's choice is kept; it must
    // be set before QGuiApplication is created.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Fonts, QPainter and QPdfWriter need a GUI application to exist first.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
