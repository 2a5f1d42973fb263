// The estimates window's grids: the displays that follow the current rows, the entry mode,
// the confirmation of a typed amount, the cancel and the first and last buttons.
#include "budget/BudgetRules.h"
#include "budget/ChapterTotals.h"
#include "budget/EstimateJobs.h"
#include "budget/Nomenclature.h"
#include "budget/TransferEngine.h"
#include "budget/Unit29.h"
#include "budget/Unit37.h"
#include "budget/Unit38.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using text::Currency;

namespace {

// Reads a field of the current row as text; the name must be a field of the table.
QString field(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsString();
}

// The current row's value of the named field as a Currency.
Currency amount(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsCurrency();
}

// Row selection: the whole row is selected and no cell edits.
void rowSelection(ui::DBGrid* grid, bool on)
{
    // Off gives per-cell selection, used for typing into one cell of DBGrid1.
    grid->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Whether the selection stays drawn while the grid has no focus.
void selectionAlwaysShown(ui::DBGrid* grid, bool on)
{
    // On copies the active highlight colours into the inactive group, so the selection stays
    // visible after focus leaves; off sets the inactive highlight to the base and text colours,
    // which hides it.
    QPalette p = grid->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               on ? p.color(QPalette::Active, QPalette::Highlight)
                  : p.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               on ? p.color(QPalette::Active, QPalette::HighlightedText)
                  : p.color(QPalette::Inactive, QPalette::Text));
    grid->setPalette(p);
}

} // namespace

// --- displays -----------------------------------------------------------------------------------

void TForm29::expenditureChapterDisplay()
{
    // Edit3 is zeroed before the empty check, so with no chapters the article total reads 0.00
    // while the titles keep their old text.
    db::TableObject& chapters = *DataModule1->chapitre;
    db::TableObject& articles = *DataModule1->article;
    Edit3->setText(u"0.00"_s);
    if (chapters.IsEmpty())
        return;
    Memo4->setText(field(chapters, u"Nom_chap"_s));
    setPair(Edit2, Edit22, amount(chapters, u"Montant"_s));
    // The article table moves to its first row before its Total is shown.
    articles.First();
    if (!articles.IsEmpty())
        setPair(Edit3, Edit33, amount(articles, u"Total"_s));
}

// The same steps as expenditureChapterDisplay, on the revenue tables.
void TForm29::revenueChapterDisplay()
{
    db::TableObject& chapters = *DataModule1->Chap_recette;
    db::TableObject& articles = *DataModule1->art_recette;
    Edit3->setText(u"0.00"_s);
    if (chapters.IsEmpty())
        return;
    Memo4->setText(field(chapters, u"Nom_chap"_s));
    setPair(Edit2, Edit22, amount(chapters, u"Montant"_s));
    articles.First();
    if (!articles.IsEmpty())
        setPair(Edit3, Edit33, amount(articles, u"Total"_s));
}

void TForm29::expenditureArticleDisplay()
{
    db::TableObject& articles = *DataModule1->article;
    // A closed or empty table leaves the displays as they are.
    if (!articles.Active() || articles.IsEmpty())
        return;
    Memo5->setText(field(articles, u"Nom_art"_s));
    setPair(Edit3, Edit33, amount(articles, u"Total"_s));
}

void TForm29::revenueArticleDisplay()
{
    db::TableObject& articles = *DataModule1->art_recette;
    if (!articles.Active() || articles.IsEmpty())
        return;
    Memo5->setText(field(articles, u"Nom_art"_s));
    setPair(Edit3, Edit33, amount(articles, u"Total"_s));
}

// Turns off editing on both article grids and returns DBGrid1 to row selection; only the given
// grid loses its always-shown selection.
void TForm29::leaveEntryMode(ui::DBGrid* unfocusedSelection)
{
    ToolButton9->setChecked(false);
    DBGrid1->setEditing(false);
    DBGrid4->setEditing(false);
    rowSelection(DBGrid1, true);
    selectionAlwaysShown(unfocusedSelection, false);
}

void TForm29::DBGrid2CellClick()
{
    // A chapter click ends entry mode and hides DBGrid1's unfocused selection before the chapter
    // is shown.
    leaveEntryMode(DBGrid1);
    expenditureChapterDisplay();
}

void TForm29::DBGrid1Exit()
{
    leaveEntryMode(DBGrid1);
    expenditureChapterDisplay();
}

void TForm29::DBGrid3CellClick()
{
    leaveEntryMode(DBGrid4);
    revenueChapterDisplay();
}

void TForm29::DBGrid4Exit()
{
    leaveEntryMode(DBGrid4);
    revenueChapterDisplay();
}

void TForm29::DBGrid4CellClick()
{
    // The clicked revenue article stays highlighted after focus leaves; Edit3 is cleared so that
    // an empty table shows nothing.
    selectionAlwaysShown(DBGrid4, true);
    Edit3->clear();
    revenueArticleDisplay();
}

// The meals article is recognised by its Nom_art being equal to mealsArticleTitle(); a closed or
// empty table never counts as meals.
bool TForm29::currentIsMealsArticle() const
{
    db::TableObject& articles = *DataModule1->article;
    return articles.Active() && !articles.IsEmpty() &&
           articles.FieldByName(u"Nom_art"_s)->AsString() == budget::mealsArticleTitle();
}

void TForm29::DBGrid1CellClick(const QString& fieldName)
{
    selectionAlwaysShown(DBGrid1, true);
    // A typed column clicked: the grid's cells take typing, on every article but the meals
    // article, whose amounts come only from its sub-articles (typedCell).
    const bool typed = budget::isTypedArticleColumn(fieldName);
    // A typed column gives per-cell selection with editing on; any other column returns to row
    // selection with editing off.
    DBGrid1->setEditing(typed);
    rowSelection(DBGrid1, !typed);
    expenditureArticleDisplay();
}

void TForm29::DBGrid1KeyDown(QKeyEvent*)
{
    // The cell reached by the keys takes typing as the same cell clicked does.
    expenditureArticleDisplay();
}

void TForm29::DBGrid1KeyPress(QKeyEvent* key)
{
    // Any key other than Return or the keypad Enter only refreshes the difference colour.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        recolourDifference();
        return;
    }
    confirmAmount();
    expenditureArticleDisplay();
}

void TForm29::articleGridToCellEditing()
{
    rowSelection(DBGrid1, false);
    DBGrid1->setEditing(true);
}

bool TForm29::articleGridFocused(ui::DBGrid* grid) const
{
    // True when focus is on the grid itself or on a child of it, such as its cell editor.
    const QWidget* f = focusWidget();
    return f && (f == grid || grid->isAncestorOf(f));
}

// --- entry, confirmation, cancel, first and last ------------------------------------------------

void TForm29::ToolButton9Click()
{
    media::PlayDeleteSound();
    // The button is a toggle: unchecking it ends editing on both article grids.
    if (!ToolButton9->isChecked()) {
        DBGrid1->setEditing(false);
        DBGrid4->setEditing(false);
        rowSelection(DBGrid1, true);
        return;
    }
    const QString notice = u"قم بتحديد المادة أولا ، ثم قم بالتغيير"_s;
    // In the expenditure view the button stays checked while entry lasts, and entry needs focus in
    // DBGrid1; otherwise the notice is shown and the button is unchecked.
    if (!revenueView()) {
        if (!articleGridFocused(DBGrid1)) {
            ui::showMessage(notice);
            ToolButton9->setChecked(false);
            return;
        }
        // The meals article does not enter cell editing: Form37 opens instead, and the flag keeps
        // the return activation from running prepare.
        if (currentIsMealsArticle()) {
            DBGrid1->setEditing(false);
            rowSelection(DBGrid1, true);
            MealsSubArticlesMode = true;
            Form37->openBeside(this);
        } else {
            articleGridToCellEditing();
            // Cell editing starts on the Montant column.
            DBGrid1->setSelectedField(u"Montant"_s);
        }
        return;
    }
    // In the revenue view the button never stays checked; entry needs focus in DBGrid4.
    ToolButton9->setChecked(false);
    if (!articleGridFocused(DBGrid4)) {
        ui::showMessage(notice);
        return;
    }
    // Edit4 receives the current total, with "0" when Edit3 is empty; Form38 opens on the
    // article's N°, or on 0 when there is no article.
    if (Edit3->text().isEmpty())
        Edit3->setText(u"0"_s);
    Edit4->setText(Edit3->text());
    RevenueSubLinesMode = true;
    db::TableObject& articles = *DataModule1->art_recette;
    Form38->openFor(articles.IsEmpty() ? 0 : articles.FieldByName(u"N°"_s)->AsInteger(), this);
}

void TForm29::confirmAmount()
{
    TDataModule1& dm = *DataModule1;
    // Only a typed column of a non-meals article is stored; otherwise at most the colour is
    // refreshed.
    const QString column = DBGrid1->selectedField();
    if (!budget::isTypedArticleColumn(column))
        return;
    db::TableObject& articles = *dm.article;
    db::TableObject& chapters = *dm.chapitre;
    if (articles.IsEmpty() || currentIsMealsArticle()) {
        recolourDifference();
        return;
    }
    Edit4->setText(Edit3->text());
    budget::ArticleAmounts a = budget::readArticle(articles);
    budget::applyArticleRule(a);
    // Transfers are cleared only when Montant was confirmed, the article has transfers and the
    // user agrees; the question is asked before the step opens.
    const bool clearing = column.compare(u"Montant"_s, Qt::CaseInsensitive) == 0 && budget::hasTransfers(a) &&
                          ui::askDestructive(u"هل تريد حذف التحويلات الداخلية؟"_s);

    // The article, with the clearing of its transfers (the decisions it took part in removed
    // whole, on every article they touch, or the transfers kept with the reason), and every
    // chapter's totals from its articles are stored together. The whole step is refused when it
    // leaves an article less credit than its payment orders spent.
    QString refusal, lowered;
    {
        // Everything up to commit is one step; a non-empty message from commit means it was
        // refused and rolled back.
        budget::EstimateStep step(*dm.ADOconnection1);
        if (clearing) {
            refusal = budget::clearArticleTransfers(*dm.ADOconnection1, articles.FieldByName(u"N°"_s)->AsInteger())
                          .message;
            if (refusal.isEmpty())
                budget::clearTransfers(a);
        }
        // Edit is called only from Browse, because typing in the grid may already have put the row
        // in edit state.
        if (articles.State() == db::TableObject::DataSetState::Browse)
            articles.Edit();
        budget::writeArticle(articles, a);
        articles.Post();
        budget::RecomputeExpenditureChapters(*dm.ADOconnection1);
        lowered = step.commit();
    }
    if (!lowered.isEmpty()) {
        // Rolled back: the article was reopened as stored; nothing shown moved. The typed
        // amount waits in its cell to be mended.
        setPair(Edit3, Edit33, amount(articles, u"Total"_s));
        recolourDifference();
        if (!refusal.isEmpty())
            ui::showMessage(refusal);
        ui::showMessage(lowered);
        DBGrid1->refuseTyped();
        return;
    }
    if (clearing && refusal.isEmpty())
        articles.Requery(); // the other articles of its decisions
    // On success the chapters are always requeried, so the chapter grid shows the recomputed
    // totals.
    chapters.Requery();
    // Edit3 takes the total computed by the article rule, without a re-read.
    setPair(Edit3, Edit33, a.total);
    showStoredTotals();
    if (!refusal.isEmpty())
        ui::showMessage(refusal);
}

// Revenue and expenditure totals are summed from the stored chapter tables, e.g. 1000.00 and
// 800.00 give a difference of 200.00, shown in red.
void TForm29::showStoredTotals()
{
    TDataModule1& dm = *DataModule1;
    db::Connection& c = *dm.ADOconnection1;
    setPair(Memo1, Memo11, db::sumCurrency(c, dm.Chap_recette->TableName(), u"Montant"_s));
    setPair(Memo6, Memo66, db::sumCurrency(c, dm.chapitre->TableName(), u"Montant"_s));
    setPair(Memo7, Memo77, valueOf(Memo1) - valueOf(Memo6));
    // The section sum is read only in the expenditure view with a section checked, over the
    // chapter table as it is currently filtered.
    if (!revenueView() && (RadioButton1->isChecked() || RadioButton2->isChecked() || RadioButton3->isChecked())) {
        // The chapters of the section shown.
        db::TableObject& chapters = *dm.chapitre;
        Currency section;
        for (db::ViewReader r(chapters); r.next();)
            section += db::toCurrency(r.value(u"Montant"_s));
        setPair(Edit1, Edit11, section);
        setPair(Edit2, Edit22, chapters.IsEmpty() ? Currency() : amount(chapters, u"Montant"_s));
    }
    recolourDifference();
}

void TForm29::ToolButton15Click()
{
    TDataModule1& dm = *DataModule1;
    // Cancel ends entry mode, drops pending edits on all four tables and clears the meals flag.
    ToolButton9->setChecked(false);
    DBGrid1->setEditing(false);
    DBGrid4->setEditing(false);
    rowSelection(DBGrid1, true);
    MealsSubArticlesMode = false;
    for (db::TableObject* t : {dm.chapitre, dm.article, dm.Chap_recette, dm.art_recette})
        t->Cancel();
    db::TableObject& articles = revenueView() ? *dm.art_recette : *dm.article;
    // The stored Total goes unformatted into both Edit3 and Edit33; an empty table clears them.
    Edit3->setText(articles.IsEmpty() ? QString() : field(articles, u"Total"_s));
    Edit33->setText(Edit3->text());
    if (revenueView()) {
        // In the revenue view Edit3 is disabled and focus goes to the revenue chapter grid.
        Edit3->setEnabled(false);
        DBGrid3->setFocus();
    } else {
        DBGrid1->setFocus();
    }
}

void TForm29::ToolButton1Click()
{
    TDataModule1& dm = *DataModule1;
    // Moves whichever grid of the current view has focus, the chapter grid before the article
    // grid; with focus elsewhere nothing moves.
    if (articleGridFocused(revenueView() ? DBGrid3 : DBGrid2))
        (revenueView() ? dm.Chap_recette : dm.chapitre)->First();
    else if (articleGridFocused(revenueView() ? DBGrid4 : DBGrid1))
        (revenueView() ? dm.art_recette : dm.article)->First();
}

void TForm29::ToolButton2Click()
{
    TDataModule1& dm = *DataModule1;
    // Same choice of table as ToolButton1Click, but moves to the last row.
    if (articleGridFocused(revenueView() ? DBGrid3 : DBGrid2))
        (revenueView() ? dm.Chap_recette : dm.chapitre)->Last();
    else if (articleGridFocused(revenueView() ? DBGrid4 : DBGrid1))
        (revenueView() ? dm.art_recette : dm.article)->Last();
}
