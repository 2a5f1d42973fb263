/*
 * Binds the supplier table Fourn to data-aware edits, a category combo box, a memo and a read-only
 * grid, and drives adding, changing, saving, cancelling and deleting rows through tool buttons.
 * Two states alternate: browse(), where the fields are locked and the grid and move buttons work,
 * and editing after add or change, where setFieldsEnabled reverses that. Save posts and returns to
 * browsing; delete returns to browsing on every path through a scope object. setEntrySave routes
 * the close-time save to the same save handler.
 */
#include "stock/Unit27.h"

#include "ui_Unit27.h"

#include "stock/Suppliers.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

TForm27* Form27 = nullptr;

TForm27::TForm27(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm27>())
{
    form->setupUi(this);
    setObjectName(u"Form27"_s);
    // With keyPreview and enterMovesFocus, Enter walks the fields in the tab order set below.
    keyPreview = true;
    enterMovesFocus = true;

    DBEdit1 = form->DBEdit1, DBEdit2 = form->DBEdit2, DBEdit3 = form->DBEdit3, DBEdit4 = form->DBEdit4;
    DBEdit5 = form->DBEdit5, DBEdit6 = form->DBEdit6, DBEdit7 = form->DBEdit7, DBEdit8 = form->DBEdit8;
    DBEdit9 = form->DBEdit9, DBComboBox1 = form->DBComboBox1, DBMemo1 = form->DBMemo1;
    DBGrid2 = form->DBGrid2;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton2 = form->ToolButton2, ToolButton9 = form->ToolButton9;
    ToolButton11 = form->ToolButton11, ToolButton13 = form->ToolButton13, ToolButton15 = form->ToolButton15;
    BitBtn4 = form->BitBtn4;

    DBComboBox1->setEditable(true);
    DBComboBox1->addItems(stock::tradeCategories());
    // A typed key picks among the sixteen texts; leaving makes the list editable again.
    ui::pickOnlyWhileTyping(DBComboBox1, this);

    // The fields in the order Enter walks them.
    QWidget* const order[] = {DBEdit2, DBEdit1, DBEdit8, DBEdit3, DBComboBox1, DBEdit4,
                              DBEdit6, DBEdit5, DBEdit7, DBMemo1, DBEdit9};
    // Chains neighbours: eleven widgets give ten setTabOrder calls, from DBEdit2 through to
    // DBEdit9.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    DBGrid2->setFocusPolicy(Qt::ClickFocus); // skipped by Tab and Enter

    struct Column
    {
        const char16_t* field;
        const char16_t* title;
        int width;
    };
    static const Column columns[] = {
        {u"Fourn", u" المـــمــــون", 180}, {u"Adresse", u"العنــــــــوان", 200},
        {u"NIF", u"رقم.ت.الجبائي", 120},    {u"RIB", u"رقم الحساب", 160},
        {u"N°_RC", u"رقم.س.ت", 120},        {u"Bank", u"اسم البنك", 120}};
    // Every grid column is read-only, so rows change only through the fields above.
    for (const Column& c : columns)
        DBGrid2->addColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width).readOnly = true;
    DBGrid2->columnsChanged();

    // Without the data module the controls are built but bound to nothing.
    if (DataModule1) {
        db::TableObject& fourn = *DataModule1->Fourn;
        stock::installSupplierRules(fourn);
        // Each edit takes its field name from its "column" property; a field of size zero, or one
        // not found, sets no length limit.
        for (ui::DBEdit* e : findChildren<ui::DBEdit*>()) {
            e->setDataSource(DataModule1->DataSource16);
            const QString column = e->property("column").toString();
            e->setDataField(column);
            // A text never longer than its column: a save does not fail on it.
            if (db::Field* f = fourn.FindField(column); f && f->Size() > 0)
                e->setMaxLength(f->Size());
        }
        DBComboBox1->setDataSource(DataModule1->DataSource16);
        DBComboBox1->setDataField(u"Produit"_s);
        DBMemo1->setDataSource(DataModule1->DataSource16);
        DBMemo1->setDataField(u"Titre"_s);
        DBGrid2->setDataSource(DataModule1->DataSource16);
    }

    ui::on(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    ui::on(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    ui::on(ToolButton5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
    ui::on(ToolButton7, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
    ui::on(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });
    ui::on(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    ui::on(ToolButton13, &QToolButton::clicked, this, [this] { ToolButton13Click(); });
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });
    ui::on(ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // A supplier typed and not saved is saved on closing, when the user says so, by the save button.
    setEntrySave([this] {
        // The save handler posts only a row in edit, and the hook always reports success.
        ToolButton13Click();
        return true;
    });

    browse();
    adjustSize();
}

TForm27::~TForm27() = default;

QString TForm27::chooseSupplierNotice()
{
    return u"يجب عليك تحديد الممون"_s;
}

QString TForm27::deleteQuestion()
{
    return u"أتريد حذف الزبون؟"_s;
}

void TForm27::setFieldsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6,
                                                      DBEdit7, DBEdit8, DBEdit9, DBComboBox1, DBMemo1})
        w->setEnabled(on);
    // A pending row is never left by a move.
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBGrid2, ToolButton1, ToolButton3, ToolButton5, ToolButton7})
        w->setEnabled(!on);
}

// Browsing: save is off; add, change and delete are on; the fields are locked and the grid and
// moves unlocked.
void TForm27::browse()
{
    ToolButton13->setEnabled(false);
    ToolButton9->setEnabled(true);
    ToolButton2->setEnabled(true);
    ToolButton11->setEnabled(true);
    setFieldsEnabled(false);
}

void TForm27::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    const int widths[] = {180, 200, 120, 160, 120, 120};
    // These six widths are the ones the constructor gave the six columns, set again on each
    // activation.
    for (int i = 0; i < DBGrid2->columnCount(); ++i)
        DBGrid2->column(i).width = widths[i];
    DBGrid2->columnsChanged();
    DBGrid2->setDataSource(dm.DataSource16);
    dm.DataSource16->setEnabled(true);
    // Another window may have left the suppliers filtered on one name.
    if (dm.Fourn->Filtered() && !dm.Fourn->Editing())
        dm.Fourn->setFiltered(false);
    media::PlayOpenSound();
}

void TForm27::ToolButton1Click()
{
    DataModule1->Fourn->First();
}

void TForm27::ToolButton3Click()
{
    DataModule1->Fourn->Last();
}

void TForm27::ToolButton5Click()
{
    DataModule1->Fourn->Prior();
}

void TForm27::ToolButton7Click()
{
    DataModule1->Fourn->Next();
}

// Add stays enabled while adding, so pressing it again stores the pending row before the next one
// starts.
void TForm27::ToolButton9Click()
{
    media::PlayDeleteSound();
    db::TableObject& fourn = *DataModule1->Fourn;
    // A pending addition is stored first, with its display name (refused, and kept open, when
    // it has none).
    if (fourn.Editing())
        fourn.Post();
    setFieldsEnabled(true);
    DBEdit2->setFocus();
    fourn.Append();
    ToolButton13->setEnabled(true);
    // Change and delete wait until the new row is saved or cancelled.
    ToolButton2->setEnabled(false);
    ToolButton11->setEnabled(false);
}

void TForm27::ToolButton2Click()
{
    setFieldsEnabled(true);
    DBEdit2->setFocus();
    // Add and delete are off while changing, so the row is left only through save, cancel or
    // closing.
    DataModule1->Fourn->Edit();
    ToolButton13->setEnabled(true);
    ToolButton9->setEnabled(false);
    ToolButton11->setEnabled(false);
}

void TForm27::ToolButton13Click()
{
    db::TableObject& fourn = *DataModule1->Fourn;
    if (fourn.Editing())
        fourn.Post();
    browse();
}

// Same end state as browse(), with the pending row cancelled instead of posted.
void TForm27::ToolButton15Click()
{
    ToolButton13->setEnabled(false);
    ToolButton9->setEnabled(true);
    ToolButton2->setEnabled(true);
    ToolButton11->setEnabled(true);
    DataModule1->Fourn->Cancel();
    setFieldsEnabled(false);
}

void TForm27::ToolButton11Click()
{
    ToolButton9->setEnabled(false);
    ToolButton2->setEnabled(false);
    // The destructor returns the window to browsing at every return below, and also if the
    // deletion throws.
    struct Browse
    {
        TForm27* form;
        ~Browse() { form->browse(); }
    } atEnd{this};
    db::TableObject& fourn = *DataModule1->Fourn;
    if (fourn.IsEmpty())
        return;
    // The grid takes the focus only by a click (its ClickFocus policy), so this check asks that a
    // row was last chosen in the grid.
    if (!DBGrid2->hasFocus()) {
        ui::showMessage(chooseSupplierNotice());
        return;
    }
    if (!ui::askDestructive(deleteQuestion()))
        return;
    // deleteSupplier receives both the connection and the table standing on its current row.
    stock::deleteSupplier(*DataModule1->ADOconnection1, fourn);
    media::PlayDeleteSound();
}

void TForm27::BitBtn4Click()
{
    close();
}

// Always lets the window close.
bool TForm27::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}

void TForm27::FormClose()
{
    // What is left pending in the suppliers is cancelled by the closing itself (ui::Form), so
    // nothing half-made is left for the voucher windows to post.
    browse();
}
