// Corrections of the stock and of the carried-over stock in the grid, and deletion of articles.
#include "stock/StockCorrections.h"
#include "stock/Unit15.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using stock::search::View;
namespace search = stock::search;

namespace {

TDataModule1& dm()
{
    return *DataModule1;
}

// Only the quantity and price columns take corrections. The names compare case-insensitively, so
// "quantite" or "PRIX" count as well.
bool correctable(const QString& fieldName)
{
    return fieldName.compare(u"Quantite"_s, Qt::CaseInsensitive) == 0 ||
           fieldName.compare(u"Prix"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

QString TForm15::selectArticleToChangeNotice()
{
    return u"قم بتحديد المادة أولا،ثم قم بالتغيير"_s;
}

QString TForm15::selectArticleToDeleteWarning()
{
    return u"قم بتحديد المادة الذي تريد حذفها"_s;
}

QString TForm15::deleteArticleQuestion()
{
    return u"?هل تريد حذف المادة"_s;
}

QString TForm15::deleteCarriedOverQuestion()
{
    return u" ?هل تريد حذف المادة،عند الحذف ستتغير كمية المخزون لهذة المادة"_s;
}

QString TForm15::onEntryVouchersWarning()
{
    return u"يجب عليك حذف هذه المادة من وصولات الدخول"_s;
}

QString TForm15::onExitVouchersWarning()
{
    return u"يجب عليك حذف هذه المادة من وصولات الخروج"_s;
}

// True when the keyboard focus is on the stock grid itself or on any widget inside it, such as its
// cell editor. The correction and delete buttons take this as the sign that a row was chosen.
bool TForm15::gridFocused() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == DBGrid1 || DBGrid1->isAncestorOf(focus));
}

// Editing is on only for a correctable column and only while the correction button is down. A
// quantity cell clicked with the button up therefore stays read-only.
void TForm15::allowEditing(bool allowed)
{
    DBGrid1->setEditing(allowed && ToolButton6->isChecked());
}

// Ends a correction: it raises the button, goes back to whole-row selection and stops editing.
// With focusGrid, the grid takes the focus on the Ord column, which is not a correctable one.
void TForm15::releaseCorrection(bool focusGrid)
{
    ToolButton6->setChecked(false);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditing(false);
    if (focusGrid) {
        DBGrid1->setFocus();
        DBGrid1->setSelectedField(u"Ord"_s);
    }
}

// Releasing the button ends the correction and refocuses the grid. Pressing it first turns editing
// off. Correction is then armed only in the stock and carried-over views, and only with the grid
// focused; without focus, the button is raised again with a notice. In the other views the button
// stays down with editing off.
void TForm15::ToolButton6Click()
{
    if (!ToolButton6->isChecked()) {
        releaseCorrection(true);
        return;
    }
    DBGrid1->setEditing(false);
    media::PlayDeleteSound();
    if (view() != View::Stock && view() != View::Stock3112)
        return;
    if (!gridFocused()) {
        ui::showMessage(selectArticleToChangeNotice());
        ToolButton6->setChecked(false);
        return;
    }
    // Single-cell selection makes the quantity cell, rather than the whole row, the current and
    // editable one.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setEditing(true);
    DBGrid1->setSelectedField(u"Quantite"_s);
}

void TForm15::DBGrid1CellClick(const QString& fieldName)
{
    allowEditing(correctable(fieldName));
}

void TForm15::DBGrid1ColEnter()
{
    // The quantity of the row as it was when the column was entered.
    db::TableObject* t = DBGrid1->table();
    if (!t || !t->Active() || t->IsEmpty() || !t->FindField(u"Quantite"_s))
        return;
    // A changed carried-over quantity is posted as the user moves to another column, so that
    // the current stock follows it there too.
    if (view() == View::Stock3112 && t == dm().Stock31_12 && t->Editing())
        t->Post();
    // Edit2 shows the row's quantity as it stands when the column is entered, which is after the
    // carried-over post above.
    Edit2->setText(text::quantityToStr(t->FieldByName(u"Quantite"_s)->AsQuantity()));
}

void TForm15::DBGrid1KeyDown(QKeyEvent* event)
{
    // The cell reached by the keys takes typing as the same cell clicked does.
    allowEditing(correctable(DBGrid1->selectedField()));
    // Return or Enter with the correction armed posts a carried-over change at once, through the
    // same path as a key press.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ToolButton6->isChecked())
        DBGrid1KeyPress();
}

void TForm15::DBGrid1KeyPress()
{
    allowEditing(correctable(DBGrid1->selectedField()));
    if (view() != View::Stock3112)
        return; // the stock row is posted when the user leaves it
    db::TableObject& carried = *dm().Stock31_12;
    // Posting the row moves the current stock by the change (StockCorrections.h).
    if (carried.Editing())
        carried.Post();
    // An empty carried-over table has no current row to read, so Edit2 keeps its text.
    if (!carried.IsEmpty())
        Edit2->setText(text::quantityToStr(carried.FieldByName(u"Quantite"_s)->AsQuantity()));
}

void TForm15::DBGrid1KeyUp()
{
    allowEditing(correctable(DBGrid1->selectedField()));
}

void TForm15::DBGrid1Exit()
{
    // The grid posts the row being edited as the focus leaves it.
    releaseCorrection(false);
}

// Deletion works only in the two stock views and only with a row chosen in the grid. Each view
// then asks and deletes from its own table.
void TForm15::ToolButton2Click()
{
    const View v = view();
    if (v != View::Stock && v != View::Stock3112)
        return;
    if (!gridFocused()) {
        ui::showWarning(selectArticleToDeleteWarning());
        return;
    }
    if (v == View::Stock)
        deleteFromStock();
    else
        deleteFromCarriedOver();
}

// Asks first, and does nothing on an empty stock. When articleUse reports entry lines or exit
// lines, a warning names which kind and nothing is deleted. Only an article with no use is
// deleted, from both the stock and the carried-over stock.
void TForm15::deleteFromStock()
{
    if (!ui::askDestructive(deleteArticleQuestion()))
        return;
    TDataModule1& d = dm();
    if (d.Stock->IsEmpty())
        return;
    // The filters are lifted and the line tables detached before the check. The Reattach guard
    // below undoes the detachment on every exit path.
    for (db::TableObject* t : {d.Bon_L, d.Bon_ligne, d.Bon_sort, d.Bon_sort_ligne})
        t->setFiltered(false);
    search::detachLines(*d.Bon_ligne);
    search::detachLines(*d.Bon_sort_ligne);
    // Whatever happens, the line tables end attached to their vouchers and reread.
    struct Reattach
    {
        TDataModule1& d;
        // Runs when the function leaves by any path, including a throw from articleUse or
        // deleteArticle. Its own errors are swallowed, so the destructor never throws during
        // unwinding.
        ~Reattach()
        {
            try {
                search::attachLines(*d.Bon_sort_ligne, d.DataSource18, u"N°_BS"_s);
                search::attachLines(*d.Bon_ligne, d.DataSource14, u"N°_BL"_s);
                for (db::TableObject* t : {d.Bon_L, d.Bon_ligne, d.Bon_sort, d.Bon_sort_ligne}) {
                    t->Close();
                    t->Open();
                }
            } catch (...) {
            }
        }
    } reattach{d};
    const QString designation = d.Stock->FieldByName(u"Désignation"_s)->AsString();
    switch (stock::articleUse(*d.ADOconnection1, designation)) {
    case stock::ArticleUse::EntryLines:
        ui::showWarning(onEntryVouchersWarning());
        break;
    case stock::ArticleUse::ExitLines:
        ui::showWarning(onExitVouchersWarning());
        break;
    case stock::ArticleUse::None:
        stock::deleteArticle(*d.ADOconnection1, *d.Stock, *d.Stock31_12);
        media::PlayDeleteSound();
        break;
    }
}

// Asks first and does nothing on an empty carried-over table. deleteCarriedOver receives both the
// stock and the carried-over table, as the question warns that the stock quantity changes too.
void TForm15::deleteFromCarriedOver()
{
    if (!ui::askDestructive(deleteCarriedOverQuestion()))
        return;
    TDataModule1& d = dm();
    if (d.Stock31_12->IsEmpty())
        return;
    stock::deleteCarriedOver(*d.ADOconnection1, *d.Stock, *d.Stock31_12);
    media::PlayDeleteSound();
}
