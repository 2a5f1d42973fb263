/*
 * Lists every article with its opened credit, spending, remainder and rate in a read-only grid,
 * and recomputes these at each activation with the grid's data source held off. The chart button
 * relinks articles to chapters, recomputes the chapter totals, fills Form35's chart from up to
 * twenty chapters and shows it. The print buttons fill report templates from the date picker, the
 * commune and execution rows read fresh each time. frxReport1 shows only the page that was asked
 * for. Closing puts the article table back on the chapters and reopens the chapter table.
 */
#include "budget/Unit34.h"

#include "ui_Unit34.h"

#include "budget/ArticleGrids.h"
#include "budget/Execution.h"
#include "budget/ExecutionChart.h"
#include "budget/ExecutionDocuments.h"
#include "budget/Unit35.h"
#include "budget/Unit44.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/StateGuard.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Look.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

TForm34* Form34 = nullptr;

// Q_INIT_RESOURCE has to be called outside any namespace, so this wrapper sits outside the
// anonymous one.
static void initExecutionResources()
{
    Q_INIT_RESOURCE(budget_execution);
}

namespace {

// For example, u"Unit34_frxReport1.xml" gives ":/budget/Unit34_frxReport1.xml", after the resource
// has been registered.
QString resourceTemplate(const char16_t* name)
{
    initExecutionResources();
    return u":/budget/"_s + QString::fromUtf16(name);
}

// An invalid colour leaves the grid's default font colour.
struct Column
{
    const char16_t* field;
    const char16_t* title;
    int width;
    QColor colour;
};

// resetColumnWidths pairs columns by index, and index 7 (Pourc) gets its background colour below,
// so the order matters.
const Column kColumns[] = {
    {u"Branche", u"الفرع", 30, QColor()},
    {u"N°_chap", u"الباب", 30, QColor()},
    {u"N°_art", u"الفقرة", 30, QColor()},
    {u"Nom_art", u"تعيين المادة", 260, QColor()},
    {u"Total_G", u"الإعتماد المفتوح", 80, QColor(0, 128, 0)},
    {u"Depence", u"النفقات", 80, QColor(255, 0, 0)},
    {u"Reste", u"باقي الإعتماد", 80, ui::kHotLight},
    {u"Pourc", u"%النسبة", 50, ui::kMaroon},
};

void fill(report::Report& report, const QMap<QString, QString>& texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        report.setText(it.key(), it.value());
}

} // namespace

TForm34::TForm34(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit34_frxReport1.xml")),
      frxReport2(resourceTemplate(u"Unit34_frxReport2.xml")), form(std::make_unique<Ui::TForm34>())
{
    form->setupUi(this);
    setObjectName(u"Form34"_s);
    Label1 = form->Label1;
    DateTimePicker1 = form->DateTimePicker1;
    DBGrid1 = form->DBGrid1;
    ToolBar1 = form->ToolBar1;
    ToolButton2 = form->ToolButton2, ToolButton6 = form->ToolButton6, ToolButton9 = form->ToolButton9;
    ToolButton10 = form->ToolButton10;
    BitBtn1 = form->BitBtn1, BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4, BitBtn5 = form->BitBtn5;
    BitBtn6 = form->BitBtn6, BitBtn7 = form->BitBtn7, BitBtn8 = form->BitBtn8, BitBtn9 = form->BitBtn9;

    // The cell font is bold, and titles are 1.5 points smaller so they fit the design widths.
    QFont cells = DBGrid1->font();
    cells.setBold(true);
    QFont titles = cells; // a point smaller, so that the titles fit the design widths
    titles.setPointSizeF(cells.pointSizeF() - 1.5);
    for (const Column& c : kColumns) {
        ui::GridColumn& column = DBGrid1->addColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width);
        column.readOnly = true;
        column.font = cells;
        column.titleFont = titles;
        column.titleColour = QColor(255, 0, 0);
        if (c.colour.isValid())
            column.fontColour = c.colour;
        if (column.fieldName == u"Nom_art"_s)
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // The rate column alone gets a background colour.
    DBGrid1->column(7).colour = ui::kMoneyGreen;
    DBGrid1->columnsChanged();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->onDrawCell = [this](const ui::GridRow& row, const ui::GridColumn& column, ui::CellStyle& style) {
        DBGrid1DrawColumnCell(row, column, style);
    };

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    ui::on(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    ui::on(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    ui::on(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    // BitBtn5 "طباعة " has no action.
    ui::on(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    ui::on(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    ui::on(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });
    ui::on(ToolButton10, &QToolButton::clicked, this, [this] { ToolButton10Click(); });

    // DataModule1 may not exist yet. The registry callback below can set the source later.
    if (DataModule1)
        DBGrid1->setDataSource(DataModule1->DataSource38);
    // Registered under the window's name so the grid can be given another source, and removed
    // again in the destructor.
    budget::ArticleGrids::add(u"Form34"_s, [this](db::DataSource* s) { DBGrid1->setDataSource(s); });
}

TForm34::~TForm34()
{
    budget::ArticleGrids::remove(u"Form34"_s);
}

QColor TForm34::colorTchart(int series)
{
    return budget::seriesPointColour(series);
}

// --- activation and close ---------------------------------------------------------------------------

void TForm34::resetColumnWidths()
{
    // Bounded by both counts, so a grid with fewer or more columns never indexes past either one.
    for (int i = 0; i < DBGrid1->columnCount() && i < int(std::size(kColumns)); ++i)
        DBGrid1->column(i).width = kColumns[i].width;
    DBGrid1->columnsChanged();
}

void TForm34::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    DateTimePicker1->setDate(text::today());
    // Widths a user dragged on an earlier visit go back to the design widths.
    resetColumnWidths();
    {
        // Should the recompute fail, the grid's data source, the article link and its filter
        // come back before the error box; otherwise the articles stay unlinked, all of them shown.
        db::StateGuard restore(*dm.article);
        // The grid's source stays off while every article is recomputed, and is enabled again only
        // when the recompute succeeds.
        dm.DataSource38->setEnabled(false);
        budget::RecomputeArticleExecution(dm);
        dm.DataSource38->setEnabled(true);
        dm.article->First();
        // Dismissing the guard keeps the recomputed state instead of restoring the earlier one.
        restore.dismiss();
    }
    media::PlayOpenSound();
}

void TForm34::linkArticlesToChapters()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& articles = *dm.article;
    // The filter is cleared before linking, so every article of the current chapter appears.
    articles.setFilter(QString());
    articles.setMasterSource(dm.DataSource37);
    articles.setIndexFieldNames(u"Branche;N°_chap"_s);
    articles.setMasterFields(u"Branche;N°_chap"_s);
    // Reopening applies the new master, index and link fields to the table.
    articles.Close();
    articles.Open();
}

bool TForm34::FormCloseQuery()
{
    TDataModule1& dm = *DataModule1;
    linkArticlesToChapters();
    dm.chapitre->Close();
    dm.chapitre->Open();
    media::PlayCloseSound();
    return true;
}

void TForm34::DBGrid1DrawColumnCell(const ui::GridRow& row, const ui::GridColumn&, ui::CellStyle& style)
{
    // Checked rows get a yellow background. The current row has red text and all others have
    // black.
    if (row.isTrue(u"check"_s))
        style.background = QColor(255, 255, 0);
    style.foreground = row.isCurrent() ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

// --- navigation -----------------------------------------------------------------------------------

void TForm34::ToolButton2Click()
{
    DataModule1->article->First();
}

void TForm34::ToolButton6Click()
{
    DataModule1->article->Last();
}

void TForm34::ToolButton9Click()
{
    DataModule1->article->Prior();
}

void TForm34::ToolButton10Click()
{
    DataModule1->article->Next();
}

// --- chart and register ---------------------------------------------------------------------------

void TForm34::BitBtn1Click()
{
    TDataModule1& dm = *DataModule1;
    // Should a step fail, the grid's data source, the article link and its filter come back
    // before the error box; otherwise the articles stay linked to the chapters.
    db::StateGuard restore(*dm.article);
    // The chapter totals are recomputed with the articles linked to their chapters.
    linkArticlesToChapters();
    dm.DataSource38->setEnabled(false);
    budget::RecomputeChapterExecution(dm);

    budget::ExecutionChart& chart = Form35->chart();
    chart.clear();
    db::TableObject& chapters = *dm.chapitre;
    // Chapters are charted in N° order.
    chapters.setIndexFieldNames(u"N°"_s);
    chapters.First();
    chart.leftAxisTitle = u"Code"_s;
    chart.bottomAxisTitle = u"أبواب الميزانية"_s;
    // The chart takes at most twenty chapters: 25 chapters give 20 points per series, and 3 give
    // 3.
    const int points = std::min(20, chapters.RecordCount());
    for (int i = 0; i < points; ++i) {
        const text::Currency depense = chapters.FieldByName(u"Depense"_s)->AsCurrency();
        // Series 0 holds the opened credit, labelled with the chapter code. Series 1 holds the
        // spending.
        chart.series[0].points.push_back({chapters.FieldByName(u"Total_G"_s)->AsFloat(),
                                          chapters.FieldByName(u"code"_s)->AsString(), colorTchart(1)});
        // The amount as every amount of the chart reads: grouped, with its centimes.
        chart.series[1].points.push_back(
            {depense.toDouble(), text::formatCurrency(u"#,##0.00"_s, depense), colorTchart(2)});
        chapters.Next();
    }
    // The chart is repainted before the window is shown beside this one, and the grid's source
    // comes back only after both.
    Form35->chartChanged();
    Form35->showBeside(this);
    dm.DataSource38->setEnabled(true);
    restore.dismiss();
}

void TForm34::BitBtn9Click()
{
    Form44->showBeside(this);
}

// --- documents ------------------------------------------------------------------------------------

QString TForm34::commune() const
{
    // The table is opened on demand, and the first row's Commune is used, or an empty string if
    // there are no rows.
    db::TableObject& school = *DataModule1->ADOTable5;
    if (!school.Active())
        school.Open();
    db::ViewReader r(school);
    return r.next() ? db::toText(r.value(u"Commune"_s)) : QString();
}

void TForm34::showPage(const QString& page)
{
    // Exactly one of the three pages is visible, so the preview shows only the chosen document.
    for (const QString& p : {u"Page1"_s, u"Page2"_s, u"Page3"_s})
        frxReport1.setPageVisible(p, p == page);
}

void TForm34::BitBtn8Click()
{
    // Filled codes are reset first, so texts from a previous preview do not carry over.
    frxReport1.resetCodeFilled();
    fill(frxReport1, budget::articlePageTexts(DateTimePicker1->date(), commune()));
    showPage(u"Page1"_s);
    frxReport1.showPreview();
}

void TForm34::BitBtn3Click()
{
    frxReport1.resetCodeFilled();
    showPage(u"Page2"_s);
    fill(frxReport1, budget::summaryPageTexts(DateTimePicker1->date(), commune()));
    // Rows are read again for each print, so they match the tables as they are at that moment.
    const budget::ExecutionRows rows = budget::readExecutionRows(*DataModule1);
    fill(frxReport1, budget::summaryCells(budget::executionSummary(rows)));
    frxReport1.showPreview();
}

void TForm34::BitBtn6Click()
{
    frxReport1.resetCodeFilled();
    fill(frxReport1, budget::surplusPageTexts(DateTimePicker1->date(), commune()));
    const budget::ExecutionRows rows = budget::readExecutionRows(*DataModule1);
    fill(frxReport1, budget::surplusCells(budget::surplusTable(rows)));
    showPage(u"Page3"_s);
    frxReport1.showPreview();
}

void TForm34::BitBtn7Click()
{
    frxReport2.resetCodeFilled();
    fill(frxReport2, budget::byChapterTexts(DateTimePicker1->date(), commune()));
    const budget::ExecutionRows rows = budget::readExecutionRows(*DataModule1);
    // Only the article rows are grouped by chapter for this report.
    fill(frxReport2, budget::byChapterCells(budget::executionByChapter(rows.articles)));
    frxReport2.showPreview();
}
