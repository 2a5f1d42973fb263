/*
 * Builds the budget estimates window: the constructor copies the designer's widgets into public
 * pointers, and wireControls sets up the four grids' columns and connects every control to its
 * handler. On activation, prepare resets the radio buttons, rebinds the grids to the data module's
 * sources and reopens the chapter and article tables. It then accumulates the revenue and
 * expenditure totals chapter by chapter while advancing both progress bars. The radio buttons
 * switch between the revenue pair of grids (DBGrid3, DBGrid4) and the expenditure pair (DBGrid1,
 * DBGrid2), and filter the chapters by section. Amounts live in hidden/shown line-edit pairs, and
 * every calculation reads the hidden one back.
 */
#include "budget/Unit29.h"

#include "ui_Unit29.h"

#include "budget/ArticleGrids.h"
#include "budget/BudgetRules.h"
#include "budget/ChapterTotals.h"
#include "budget/Nomenclature.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using text::Currency;

// Starts null; nothing in this file assigns it.
TForm29* Form29 = nullptr;
// FormActivate reads both flags and then clears them, so a set flag skips prepare for exactly one
// activation; FormCloseQuery clears them too.
bool MealsSubArticlesMode = false;
bool RevenueSubLinesMode = false;

// Q_INIT_RESOURCE cannot be used inside a namespace, so this helper sits outside the anonymous
// one; it registers the budget_reports resources before any :/budget/ path is read.
static void initBudgetResources()
{
    Q_INIT_RESOURCE(budget_reports);
}

namespace {

// Resource path of a report template, e.g. u"Unit29_frxReport1.xml" gives
// ":/budget/Unit29_frxReport1.xml"; resources are registered on every call, so the report members
// can be built in the constructor's initializer list.
QString resourceTemplate(const char16_t* name)
{
    initBudgetResources();
    return u":/budget/"_s + QString::fromUtf16(name);
}

// The result of FieldByName is dereferenced directly, so the name must be a field of the table;
// the value is taken from the current row.
QString field(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsString();
}

// Same as field, but the current row's value as a Currency.
Currency amount(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsCurrency();
}

// Row selection: the whole row is selected and no cell edits.
void rowSelection(ui::DBGrid* grid, bool on)
{
    // Off gives per-cell selection, which DBGrid1 takes when a typed column is clicked so that one
    // cell can be edited.
    grid->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Each table is closed and reopened in the given order, so it re-reads its stored rows.
void reopen(std::initializer_list<db::TableObject*> tables)
{
    for (db::TableObject* t : tables) {
        t->Close();
        t->Open();
    }
}

} // namespace

// Members are initialised in declaration order, so the three reports are built before form, as in
// this list.
TForm29::TForm29(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit29_frxReport1.xml")),
      frxReport2(resourceTemplate(u"Unit29_frxReport2.xml")),
      frxReport3(resourceTemplate(u"Unit29_frxReport3.xml")), form(std::make_unique<Ui::TForm29>())
{
    // setupUi creates every widget; the pointer copies below must come after it, since they read
    // the widgets it has just made.
    form->setupUi(this);
    setObjectName(u"Form29"_s);
    Label1 = form->Label1;
    RadioButton1 = form->RadioButton1, RadioButton2 = form->RadioButton2, RadioButton3 = form->RadioButton3;
    RadioButton4 = form->RadioButton4, RadioButton5 = form->RadioButton5;
    ToolBar1 = form->ToolBar1;
    ToolButton1 = form->ToolButton1, ToolButton2 = form->ToolButton2, ToolButton9 = form->ToolButton9;
    ToolButton15 = form->ToolButton15;
    DBGrid1 = form->DBGrid1, DBGrid2 = form->DBGrid2, DBGrid3 = form->DBGrid3, DBGrid4 = form->DBGrid4;
    Edit1 = form->Edit1, Edit2 = form->Edit2, Edit3 = form->Edit3, Edit4 = form->Edit4, Edit5 = form->Edit5;
    Edit6 = form->Edit6, Edit11 = form->Edit11, Edit22 = form->Edit22, Edit33 = form->Edit33;
    Memo1 = form->Memo1, Memo6 = form->Memo6, Memo7 = form->Memo7, Memo11 = form->Memo11;
    Memo66 = form->Memo66, Memo77 = form->Memo77, Memo2 = form->Memo2, Memo4 = form->Memo4,
    Memo5 = form->Memo5;
    ProgressBar1 = form->ProgressBar1, ProgressBar2 = form->ProgressBar2;
    BitBtn1 = form->BitBtn1, BitBtn2 = form->BitBtn2, BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4;
    BitBtn5 = form->BitBtn5, BitBtn6 = form->BitBtn6, BitBtn7 = form->BitBtn7;
    CheckBox1 = form->CheckBox1;
    // wireControls uses the copied pointers, so it must run after them.
    wireControls();
    // Registers, under the key "Form29", the way to set DBGrid1's source; prepare and
    // FormCloseQuery pass sources under the same key through bind and bindOthers, and the
    // destructor removes the key.
    budget::ArticleGrids::add(u"Form29"_s, [this](db::DataSource* s) { DBGrid1->setDataSource(s); });
}

TForm29::~TForm29()
{
    budget::ArticleGrids::remove(u"Form29"_s);
}

void TForm29::wireControls()
{
    // Expenditure article columns: field name, then header.
    const std::pair<QString, QString> articleColumns[] = {{u"N°_art"_s, u"رقم المادة"_s},
                                                          {u"Nom_art"_s, u"اعنوان المادة"_s},
                                                          {u"Total_Autor"_s, u"رخص التزام سابقة"_s},
                                                          {u"Montant"_s, u"الإعتماد الأولي"_s},
                                                          {u"Montant+"_s, u"بالزيادة(+)"_s},
                                                          {u"Montant-"_s, u"بالنقصان(-)"_s},
                                                          {u"Total"_s, u"الاعتماد المعدل"_s},
                                                          {u"Budjet_Anul"_s, u"الإعتماد الملغى"_s},
                                                          {u"Budjet_Rest"_s, u"الإعتماد النهائي"_s},
                                                          {u"Total_G"_s, u"الإعتماد بعد التحويل"_s}};
    // Widths: Nom_art 230, N°_art 70, Total_Autor 100, every other column 86; a column takes
    // typing only when isTypedArticleColumn accepts its field name.
    for (const auto& [name, title] : articleColumns)
        DBGrid1
            ->addColumn(name, title,
                        name == u"Nom_art"_s       ? 230
                        : name == u"N°_art"_s      ? 70
                        : name == u"Total_Autor"_s ? 100
                                                   : 86)
            .readOnly = !budget::isTypedArticleColumn(name);
    DBGrid1->columnsChanged();
    // An amount is stored by Enter alone, with the article's rule and its chapter.
    DBGrid1->confirmWithEnter = true;
    // The meals article's amounts come only from its sub-articles: its cells never take typing.
    DBGrid1->typedCell = [](const ui::GridRow& row, const ui::GridColumn&) {
        return row.text(u"Nom_art"_s) != budget::mealsArticleTitle();
    };
    const std::pair<QString, QString> revenueColumns[] = {
        {u"N°_art"_s, u"رقم المادة"_s},          {u"Nom_art"_s, u"تعيين المادة"_s},
        {u"Montant"_s, u"الإيرادات الاولية"_s},  {u"Montant+"_s, u"بالزيادة(+)"_s},
        {u"Montant-"_s, u"بالنقصان(-)"_s},       {u"Total"_s, u"الإيردات المعدلة"_s},
        {u"Droit_Const"_s, u"الحقوق المثبتة"_s}, {u"Recett_Real"_s, u"الإيرادات المحصلة"_s}};
    // Every revenue article column is read-only; revenue amounts change only through the sub-line
    // editor that ToolButton9Click opens (Form38).
    for (const auto& [name, title] : revenueColumns)
        DBGrid4->addColumn(name, title,
                           name == u"Nom_art"_s  ? 330
                           : name == u"N°_art"_s ? 70
                                                 : 100)
            .readOnly = true;
    DBGrid4->columnsChanged();
    // The chapter grids show only the section and chapter numbers; their field names differ
    // (Branche for expenditure, N°_Br for revenue).
    DBGrid2->addColumn(u"Branche"_s, u"الفرع"_s, 70).readOnly = true;
    DBGrid2->addColumn(u"N°_chap"_s, u"البــــاب"_s, 100).readOnly = true;
    DBGrid3->addColumn(u"N°_Br"_s, u"الفرع"_s, 70).readOnly = true;
    DBGrid3->addColumn(u"N°_chap"_s, u"البـــاب"_s, 100).readOnly = true;
    // Every grid starts in whole-row selection; DBGrid1 leaves it only for a typed-column click or
    // entry mode.
    for (ui::DBGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4})
        rowSelection(g, true);
    // The expenditure pair is visible at first; RadioButton4Click and RadioButton5Click swap which
    // pair is shown.
    DBGrid3->hide();
    DBGrid4->hide();

    ui::onRadioClick(RadioButton1, this, [this] { RadioButton1Click(); });
    ui::onRadioClick(RadioButton2, this, [this] { RadioButton2Click(); });
    ui::onRadioClick(RadioButton3, this, [this] { RadioButton3Click(); });
    ui::onRadioClick(RadioButton4, this, [this] { RadioButton4Click(); });
    ui::onRadioClick(RadioButton5, this, [this] { RadioButton5Click(); });
    ui::on(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    ui::on(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    ui::on(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });

    // Keys reach the handlers once the grid has moved; a click runs the cell click handler,
    // which includes what the mouse handlers show.
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& f) { DBGrid1CellClick(f); });
    // Both handlers run on each key, key-down first, so the article display is refreshed before
    // Enter confirms the amount.
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) {
        DBGrid1KeyDown(e);
        DBGrid1KeyPress(e);
    });
    ui::onExit(DBGrid1, this, [this] {
        // Focus going into the grid's own cell editor does not leave the grid.
        if (!DBGrid1->isAncestorOf(QApplication::focusWidget()))
            DBGrid1Exit();
    });
    ui::on(DBGrid2, &ui::DBGrid::CellClick, this, [this] { DBGrid2CellClick(); });
    // Keys in a chapter grid only refresh the chapter display and keep entry mode, whereas a click
    // also calls leaveEntryMode.
    ui::on(DBGrid2, &ui::DBGrid::KeyDown, this, [this] { expenditureChapterDisplay(); });
    ui::on(DBGrid3, &ui::DBGrid::CellClick, this, [this] { DBGrid3CellClick(); });
    ui::on(DBGrid3, &ui::DBGrid::KeyDown, this, [this] { revenueChapterDisplay(); });
    ui::on(DBGrid4, &ui::DBGrid::CellClick, this, [this] { DBGrid4CellClick(); });
    // Edit3 is cleared first, because revenueArticleDisplay returns early on a closed or empty
    // table and would otherwise leave the previous article's total.
    ui::on(DBGrid4, &ui::DBGrid::KeyDown, this, [this] {
        Edit3->clear();
        revenueArticleDisplay();
    });
    ui::onExit(DBGrid4, this, [this] { DBGrid4Exit(); });

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    ui::on(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
}

// --- value/display pairs ------------------------------------------------------------------------

void TForm29::setPair(QLineEdit* hidden, QLineEdit* shown, Currency value)
{
    // One value goes into both fields: the hidden one without grouping for valueOf to parse, e.g.
    // 1234.5 gives "1234.50", and the shown one grouped as "1,234.50".
    hidden->setText(text::formatCurrency(u"#0.00"_s, value));
    shown->setText(text::formatCurrency(u"#,##0.00"_s, value));
}

Currency TForm29::valueOf(const QLineEdit* hidden)
{
    // Empty or whitespace-only text reads as zero.
    const QString t = hidden->text().trimmed();
    return t.isEmpty() ? Currency() : text::strToCurr(t);
}

void TForm29::recolourDifference()
{
    // Memo7 holds revenue minus expenditure: red for any non-zero value, green only when it is
    // exactly zero.
    const QColor colour = valueOf(Memo7) != Currency() ? QColor(255, 0, 0) : QColor(0, 128, 0);
    for (QLineEdit* e : {Memo7, Memo77}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, colour);
        e->setPalette(p);
    }
}

bool TForm29::revenueView() const
{
    // Only a checked RadioButton4 means revenue; any other state, including no button checked, is
    // the expenditure view.
    return RadioButton4->isChecked();
}

// --- activation and close ---------------------------------------------------------------------

void TForm29::FormActivate()
{
    // On return from Form37 or Form38 one flag is set, so the full reset is skipped and the
    // filters and current rows chosen before the editor opened are kept.
    if (!MealsSubArticlesMode && !RevenueSubLinesMode)
        prepare();
    recolourDifference();
    MealsSubArticlesMode = false;
    RevenueSubLinesMode = false;
    media::PlayOpenSound();
}

void TForm29::prepare()
{
    TDataModule1& dm = *DataModule1;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        ui::uncheckRadio(r);
    // DBGrid1 takes DataSource38 while the other registered article grids take DataSource1;
    // FormCloseQuery swaps the two back.
    budget::ArticleGrids::bindOthers(u"Form29"_s, dm.DataSource1);
    budget::ArticleGrids::bind(u"Form29"_s, dm.DataSource38);
    DBGrid2->setDataSource(dm.DataSource37);
    DBGrid3->setDataSource(dm.DataSource41);
    DBGrid4->setDataSource(dm.DataSource42);
    reopen({dm.Resto});
    for (QLineEdit* e : {Memo2, Memo5, Memo4, Edit1, Edit2, Edit3, Edit5, Edit6, Memo1, Memo6})
        e->clear();
    // Memo1 and Memo6 start at "0.00" because the chapter callback below adds each chapter's
    // amount to their current value.
    for (QLineEdit* e : {Memo1, Memo6, Memo7})
        e->setText(u"0.00"_s);
    reopen({dm.Chap_recette, dm.art_recette, dm.chapitre, dm.article});

    // The rows of both chapter tables are counted, so the bars reach their maximum once every
    // chapter has been reported, one step each.
    const int chapters = int(db::countRows(*dm.ADOconnection1, dm.Chap_recette->TableName()) +
                             db::countRows(*dm.ADOconnection1, dm.chapitre->TableName()));
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        bar->setMinimum(0);
        bar->setValue(0);
        bar->setMaximum(chapters);
    }
    // Each reported chapter's revenue flag picks the running total: Memo1 for revenue, Memo6 for
    // expenditure. E.g. revenue chapters of 100.00 and 50.00 leave Memo1 at "150.00", and Memo11
    // is rewritten at each revenue step so the shown total grows as the computation runs.
    budget::RecomputeChapterTotals(dm, [this](const budget::ChapterDone& d) {
        QLineEdit* total = d.revenue ? Memo1 : Memo6;
        total->setText(text::formatCurrency(u"#0.00"_s, valueOf(total) + d.montant));
        if (d.revenue)
            Memo11->setText(text::formatCurrency(u"#,##0.00"_s, valueOf(Memo1)));
        for (QProgressBar* bar : {ProgressBar1, ProgressBar2})
            bar->setValue(bar->value() + 1);
    });
    // After the loop the pairs are rewritten so the shown fields get their grouped form; the
    // difference is taken from the hidden texts, e.g. 150.00 − 120.00 gives 30.00, shown in red.
    setPair(Memo7, Memo77, valueOf(Memo1) - valueOf(Memo6));
    setPair(Memo1, Memo11, valueOf(Memo1));
    setPair(Memo6, Memo66, valueOf(Memo6));
    // Filters are lifted so that both views start with every chapter.
    removeFilters();
    for (QToolButton* b : {ToolButton15, ToolButton9, ToolButton2})
        b->setEnabled(true);
    // The starting state is the revenue view with section 1 checked.
    RadioButton4->setChecked(true);
    RadioButton1->setChecked(true);
}

// Before closing, undoes what the window changed on the shared data module and always accepts the
// close: the article grid bindings go back, the flags and filters are reset, the four tables are
// reopened, the grids and their sources are restored, and the expenditure chapters are recomputed.
bool TForm29::FormCloseQuery()
{
    TDataModule1& dm = *DataModule1;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        ui::uncheckRadio(r);
    ToolButton9->setChecked(false);
    budget::ArticleGrids::bindOthers(u"Form29"_s, dm.DataSource38);
    budget::ArticleGrids::bind(u"Form29"_s, dm.DataSource1);
    DBGrid1->setEnabled(true);
    MealsSubArticlesMode = false;
    RevenueSubLinesMode = false;
    removeFilters();
    reopen({dm.Chap_recette, dm.art_recette, dm.chapitre, dm.article});
    // Every grid is shown and its source enabled again, since the view switches hide two grids and
    // disable their sources.
    for (ui::DBGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4}) {
        if (g->dataSource())
            g->dataSource()->setEnabled(true);
        g->show();
    }
    budget::RecomputeExpenditureChapters(dm);
    media::PlayCloseSound();
    return true;
}

void TForm29::removeFilters()
{
    TDataModule1& dm = *DataModule1;
    for (db::TableObject* t : {dm.chapitre, dm.article, dm.Chap_recette, dm.art_recette}) {
        // Both the flag and the text are reset, so a later setFiltered(true) cannot bring back an
        // old filter.
        t->setFiltered(false);
        t->setFilter(QString());
    }
}

void TForm29::clearDisplays()
{
    // The same clearing as in prepare, but the totals in Memo1 and Memo6 are kept.
    for (QLineEdit* e : {Memo2, Memo5, Memo4, Edit1, Edit2, Edit3, Edit5, Edit6})
        e->clear();
}

// --- view and section -------------------------------------------------------------------------

void TForm29::RadioButton4Click()
{
    // Revenue view: entry mode is dropped, and the expenditure grids are hidden with their sources
    // disabled, so they stop following the tables.
    ToolButton9->setChecked(false);
    removeFilters();
    clearDisplays();
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        ui::uncheckRadio(r);
    for (ui::DBGrid* g : {DBGrid1, DBGrid2}) {
        if (g->dataSource())
            g->dataSource()->setEnabled(false);
        g->hide();
    }
    DBGrid3->show();
    DBGrid4->show();
    // In the revenue view only section 1 can be chosen.
    RadioButton1->setEnabled(true);
    RadioButton2->setEnabled(false);
    RadioButton3->setEnabled(false);
}

void TForm29::RadioButton5Click()
{
    removeFilters();
    clearDisplays();
    // The expenditure view offers all three sections again, none of them checked.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        r->setEnabled(true);
        ui::uncheckRadio(r);
    }
    for (ui::DBGrid* g : {DBGrid3, DBGrid4}) {
        if (g->dataSource())
            g->dataSource()->setEnabled(false);
        g->hide();
    }
    DBGrid1->show();
    DBGrid2->show();
}

void TForm29::RadioButton1Click()
{
    chooseSection(u"1"_s);
}

void TForm29::RadioButton2Click()
{
    chooseSection(u"2"_s);
}

void TForm29::RadioButton3Click()
{
    chooseSection(u"3"_s);
}

// Filters the current view's chapters to one section and fills the section, chapter and article
// displays from it.
void TForm29::chooseSection(const QString& section)
{
    TDataModule1& dm = *DataModule1;
    const bool revenue = revenueView();
    // The view picks the tables, sources and chapter grid; the section field also differs, N°_Br
    // for revenue and Branche for expenditure.
    db::TableObject& chapters = revenue ? *dm.Chap_recette : *dm.chapitre;
    db::TableObject& articles = revenue ? *dm.art_recette : *dm.article;
    ui::DBGrid* chapterGrid = revenue ? DBGrid3 : DBGrid2;
    // The three amounts start at "0.00", so an empty section shows zero in its displays.
    for (QLineEdit* e : {Edit3, Edit1, Edit2})
        e->setText(u"0.00"_s);
    (revenue ? dm.DataSource42 : dm.DataSource38)->setEnabled(true);
    (revenue ? dm.DataSource41 : dm.DataSource37)->setEnabled(true);
    chapters.setFilter(
        db::FilterBuilder().where(revenue ? u"N°_Br"_s : u"Branche"_s, u"="_s, section).text());
    chapters.setFiltered(true);
    // The section title comes from the first filtered chapter; an empty result clears it.
    Memo2->setText(chapters.IsEmpty() ? QString() : field(chapters, u"Nom_Br"_s));
    Currency total;
    // Sums Montant over the filtered chapters, e.g. chapters of 200.00 and 300.00 in section 2
    // give 500.00 in Edit1.
    for (db::ViewReader r(chapters); r.next();)
        total += db::toCurrency(r.value(u"Montant"_s));
    setPair(Edit1, Edit11, total);
    // Both tables go to their first row before their values are read, so the chapter and article
    // displays show the section's first entries.
    chapters.First();
    articles.First();
    // Shows the first article's Total, or zero when the article table is empty.
    setPair(Edit3, Edit33, articles.IsEmpty() ? Currency() : amount(articles, u"Total"_s));
    chapterGrid->setFocus();
    Memo4->setText(chapters.IsEmpty() ? QString() : field(chapters, u"Nom_chap"_s));
    setPair(Edit2, Edit22, chapters.IsEmpty() ? Currency() : amount(chapters, u"Montant"_s));
}
