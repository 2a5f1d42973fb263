/*
 * Edits the amounts remaining to collect and their totals, gathers the two handovers, and starts
 * the two year-end accounts. FormActivate reopens the tables, binds DBGrid8 to the Rest_recouv
 * rows and fills the totals. The change, add, cancel and delete buttons and the grid's events move
 * those rows between browsing and editing, and each save path ends in recomputeTotals. The hidden
 * Edit2, Edit4 and Edit5 are the state the two halves share: recomputeTotals writes them, and
 * accountInputs reads them as text for BitBtn1 and BitBtn2. An account therefore sees the rows as
 * they stood at the last recomputeTotals.
 */
#include "annual/Unit12.h"

#include "ui_Unit12.h"

#include "annual/AnnualAccounts.h"
#include "annual/Unit41.h"
#include "annual/Unit42.h"
#include "budget/Execution.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScrollingNotice.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

TForm12* Form12 = nullptr;

// Registers the annual_reports resources that the report XML files are loaded from; both report
// windows call it before building a report from a ":/annual/" path.
void initAnnualResources()
{
    Q_INIT_RESOURCE(annual_reports);
}

namespace {

using State = db::TableObject::DataSetState;

} // namespace

// The comma operator runs initAnnualResources before frxReport1 is built from its resource path.
// frxReport2 is declared after frxReport1, so the resources are already registered when it is
// built.
TForm12::TForm12(QWidget* parent)
    : ui::Form(parent), frxReport1((initAnnualResources(), u":/annual/Unit12_frxReport1.xml"_s)),
      frxReport2(u":/annual/Unit12_frxReport2.xml"_s), form(std::make_unique<Ui::TForm12>())
{
    form->setupUi(this);
    setObjectName(u"Form12"_s);
    DBGrid8 = form->DBGrid8;
    ToolButton10 = form->ToolButton10, ToolButton12 = form->ToolButton12, ToolButton14 = form->ToolButton14;
    ToolButton16 = form->ToolButton16, ToolButton1 = form->ToolButton1, ToolButton19 = form->ToolButton19;
    ToolButton20 = form->ToolButton20, ToolButton22 = form->ToolButton22;
    Edit2 = form->Edit2, Edit4 = form->Edit4, Edit5 = form->Edit5, Edit6 = form->Edit6, Edit7 = form->Edit7;
    CheckBox2 = form->CheckBox2, CheckBox1 = form->CheckBox1;
    DateTimePicker1 = form->DateTimePicker1, DateTimePicker3 = form->DateTimePicker3;
    Edit1 = form->Edit1, Edit3 = form->Edit3;
    BitBtn1 = form->BitBtn1, BitBtn2 = form->BitBtn2, BitBtn4 = form->BitBtn4, BitBtn5 = form->BitBtn5,
    BitBtn3 = form->BitBtn3;
    Label3 = form->Label3;
    // These three hold the unformatted totals that accountInputs passes on; only Edit6 and Edit7
    // are shown.
    for (QLineEdit* e : {Edit2, Edit4, Edit5})
        e->hide();
    for (ui::DatePicker* p : {DateTimePicker1, DateTimePicker3})
        p->setDisplayFormat(u"yyyy-MMM-dd"_s);
    reactivateAfterPreview = true;
    // Label3's notice starts scrolling from position 0 as soon as the window is built, not on
    // activation.
    Timer1 = new ui::ScrollingNotice(Label3, 20, 1, 730, -1088);
    Timer1->setPosition(0);
    Timer1->start();
    wireControls();
}

TForm12::~TForm12() = default;

void TForm12::wireControls()
{
    // Each column gives the Rest_recouv field, its title, its width and its alignment.
    DBGrid8->addColumns({
        {u"Annee", u"السنة", 40, Qt::AlignCenter},
        {u"Chap", u"الباب", 30, Qt::AlignCenter},
        {u"Art", u"المادة", 30, Qt::AlignCenter},
        {u"Débiteur", u"المديـــــــــن", 150, Qt::AlignRight | Qt::AlignVCenter},
        {u"Montant", u"المبلــــغ", 92, Qt::AlignLeft | Qt::AlignVCenter},
        {u"Procedure", u"الإجـــراءات المتخذة", 195, Qt::AlignRight | Qt::AlignVCenter},
        {u"Anul", u"الإلغاءات", 70, Qt::AlignLeft | Qt::AlignVCenter},
    });
    DBGrid8->fitTitles();
    DBGrid8->ctrlDeleteAllowed = true;
    setBrowsing(true);

    // Each navigation button keeps only a member pointer and looks up DataModule1->Rest_recouv at
    // click time, so it always acts on the module's current cursor.
    const auto move = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [step] { (DataModule1->Rest_recouv->*step)(); });
    };
    move(ToolButton10, &db::TableObject::First);
    move(ToolButton12, &db::TableObject::Last);
    move(ToolButton14, &db::TableObject::Prior);
    move(ToolButton16, &db::TableObject::Next);
    ui::on(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    ui::on(ToolButton19, &QToolButton::clicked, this, [this] { ToolButton19Click(); });
    ui::on(ToolButton22, &QToolButton::clicked, this, [this] { ToolButton22Click(); });
    ui::on(ToolButton20, &QToolButton::clicked, this, [this] { ToolButton20Click(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { Form42->showBeside(this); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { Form41->showBeside(this); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
    // Both handovers share handoverClicked, each with its own date picker and name edit.
    ui::onCheckBoxClick(CheckBox2, this, [this] { handoverClicked(CheckBox2, DateTimePicker1, Edit1); });
    ui::onCheckBoxClick(CheckBox1, this, [this] { handoverClicked(CheckBox1, DateTimePicker3, Edit3); });

    // A key in the amount columns: a row holding changes is saved and the totals follow.
    ui::on(DBGrid8, &ui::DBGrid::KeyDown, this, [this](QKeyEvent*) {
        db::TableObject& t = *DataModule1->Rest_recouv;
        const QString field = DBGrid8->selectedField();
        const bool amount = field.compare(u"Montant"_s, Qt::CaseInsensitive) == 0 ||
                            field.compare(u"Anul"_s, Qt::CaseInsensitive) == 0;
        if (amount && t.Editing() && t.Modified())
            recomputeTotals();
    });
    // Leaving a column saves the row being edited when it holds changes, drops it when not.
    ui::on(DBGrid8, &ui::DBGrid::ColExit, this, [] {
        db::TableObject& t = *DataModule1->Rest_recouv;
        // An appended row left without changes is cancelled so that no empty row is posted. An
        // unchanged edit of an existing row stays in edit state.
        if (!t.Editing())
            return;
        if (t.Modified())
            t.Post();
        else if (t.State() == State::Insert)
            t.Cancel();
    });
    ui::onExit(DBGrid8, this, [this] {
        // Leaving the grid ends editing mode. recomputeTotals then cancels a pending row that has
        // no changes.
        db::TableObject& t = *DataModule1->Rest_recouv;
        if (t.Editing() && t.Modified())
            t.Post();
        setBrowsing(true);
        recomputeTotals();
    });
}

// Browsing: row selection on, no cell editing, the three buttons enabled. Editing after change
// or add: a row's cells open to typing.
void TForm12::setBrowsing(bool browsing)
{
    // rowSelect keeps the mode so that ToolButton20Click can restore it after a delete. Switching
    // to editing does not disable the buttons; ToolButton1Click does that itself.
    rowSelect = browsing;
    DBGrid8->setSelectionBehavior(browsing ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    DBGrid8->setEditing(!browsing);
    if (browsing)
        for (QToolButton* b : {ToolButton20, ToolButton19, ToolButton1})
            b->setEnabled(true);
}

void TForm12::filtersOff()
{
    TDataModule1& dm = *DataModule1;
    // Only the filtered flag is turned off; each table's filter text stays as it was.
    for (db::TableObject* t : {dm.Recette, dm.Depense, dm.article, dm.art_recette})
        t->setFiltered(false);
}

void TForm12::handoverClicked(QCheckBox* box, ui::DatePicker* picker, QLineEdit* name)
{
    // Unchecking clears the departing name and drops the filters. Checking only opens the date and
    // the name to input.
    const bool on = box->isChecked();
    if (!on) {
        name->clear();
        filtersOff();
    }
    picker->setEnabled(on);
    name->setEnabled(on);
}

void TForm12::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    // Solde_31_12 is reopened so that each activation reads its current rows.
    dm.Solde_31_12->Close();
    dm.Solde_31_12->Open();
    media::PlayOpenSound();
    // The dates go back to today only when neither handover is checked, so a handover in progress
    // keeps its date across activations.
    if (!CheckBox1->isChecked() && !CheckBox2->isChecked()) {
        filtersOff();
        DateTimePicker1->setDate(text::today());
        DateTimePicker3->setDate(text::today());
    }
    for (QLineEdit* e : {Edit2, Edit4, Edit5, Edit6, Edit7})
        e->setText(u"0"_s);
    // The accounts print the calculated sums of Compt_F through a band that needs one row; the
    // rows written through Facture since Compt_F was opened are shown too.
    if (db::countRows(*dm.ADOconnection1, dm.Compt_F->TableName()) == 0) {
        dm.Compt_F->Append();
        dm.Compt_F->FieldByName(u"N°_Fac"_s)->setAsString(u"1"_s);
        dm.Compt_F->Post();
    }
    dm.Compt_F->Close();
    dm.Compt_F->Open();
    DBGrid8->setDataSource(dm.DataSource46);
    recomputeTotals();

    // The articles' spent and remaining amounts from the payment orders, then Article back on
    // its chapters.
    budget::RecomputeArticleSpending(dm);
    // The filter is cleared before Article is tied to DataSource37 on Branche;N°_chap. It is then
    // reopened so that the new link and index take effect.
    db::TableObject& article = *dm.article;
    article.setFiltered(false);
    article.setFilter(QString());
    article.setMasterSource(dm.DataSource37);
    article.setIndexFieldNames(u"Branche;N°_chap"_s);
    article.setMasterFields(u"Branche;N°_chap"_s);
    article.Close();
    article.Open();
    dm.chapitre->Close();
    dm.chapitre->Open();
}

void TForm12::recomputeTotals()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& t = *dm.Rest_recouv;
    // readRemaining reads through the connection, so a change still pending in the cursor would be
    // missed. A pending row is posted when it holds changes and cancelled when it does not.
    if (t.Editing()) {
        if (t.Modified())
            t.Post();
        else
            t.Cancel();
    }
    // The current year picks out the fiscal year's rows for Edit5; Edit6 and Edit7 are derived
    // from the same totals.
    const annual::RemainingTotals totals =
        annual::remainingTotals(annual::readRemaining(*dm.ADOconnection1), text::today().year());
    Edit2->setText(totals.edit2);
    Edit4->setText(totals.edit4);
    Edit5->setText(totals.edit5);
    Edit6->setText(totals.edit6());
    Edit7->setText(totals.edit7());
}

void TForm12::ToolButton1Click()
{
    media::PlayDeleteSound();
    // The current row goes into edit with its cells open and the cursor on Annee. The three
    // buttons stay disabled until setBrowsing(true) runs from cancel or from leaving the grid.
    DataModule1->Rest_recouv->Edit();
    setBrowsing(false);
    DBGrid8->setSelectedField(u"Annee"_s);
    DBGrid8->setFocus();
    for (QToolButton* b : {ToolButton20, ToolButton1, ToolButton19})
        b->setEnabled(false);
}

void TForm12::ToolButton19Click()
{
    media::PlayDeleteSound();
    // Unlike change, add leaves the three buttons enabled.
    DataModule1->Rest_recouv->Append();
    setBrowsing(false);
    DBGrid8->setSelectedField(u"Annee"_s);
    DBGrid8->setFocus();
}

void TForm12::ToolButton22Click()
{
    DataModule1->Rest_recouv->Cancel();
    setBrowsing(true);
}

void TForm12::ToolButton20Click()
{
    // Cell editing is closed first, so that an open cell editor does not hold the row. The delete
    // acts only when focus is inside the grid.
    DBGrid8->setEditing(false);
    QWidget* at = focusWidget();
    if (at && (at == DBGrid8 || DBGrid8->isAncestorOf(at))) {
        db::TableObject& t = *DataModule1->Rest_recouv;
        // A row being inserted is dropped rather than deleted. On an empty table the cursor is
        // reopened instead.
        if (t.State() == State::Insert)
            t.Cancel();
        else if (!t.IsEmpty())
            t.Delete();
        else {
            t.Close();
            t.Open();
        }
    }
    recomputeTotals();
    // Editing is restored from rowSelect, so a delete made while editing returns to editing.
    DBGrid8->setEditing(!rowSelect);
}

annual::AccountInputs TForm12::accountInputs(annual::Account account) const
{
    annual::AccountInputs in;
    in.account = account;
    // Management takes the accounting agent's controls (CheckBox2, DateTimePicker1, Edit1); any
    // other account takes the authorising officer's (CheckBox1, DateTimePicker3, Edit3).
    const bool management = account == annual::Account::Management;
    in.handover.on = (management ? CheckBox2 : CheckBox1)->isChecked();
    in.handover.date = (management ? DateTimePicker1 : DateTimePicker3)->date();
    in.handover.departingName = (management ? Edit1 : Edit3)->text();
    // The totals go as the texts last written by recomputeTotals, not re-read from the table.
    in.remaining.edit2 = Edit2->text();
    in.remaining.edit4 = Edit4->text();
    in.remaining.edit5 = Edit5->text();
    in.today = text::today();
    return in;
}

void TForm12::computeAccount(annual::Account account)
{
    // steps and onChapter are passed through unchanged, so replacing them on the window changes
    // what both accounts do.
    report::Report& report = account == annual::Account::Management ? frxReport1 : frxReport2;
    annual::computeAccount(*DataModule1, report, accountInputs(account), steps, onChapter);
}

void TForm12::BitBtn1Click()
{
    computeAccount(annual::Account::Management);
}

void TForm12::BitBtn2Click()
{
    computeAccount(annual::Account::Administrative);
}

void TForm12::FormClose()
{
    TDataModule1& dm = *DataModule1;
    // Depense and Recette are reopened and, like article, unfiltered. The handover controls go
    // back to unchecked and disabled, so the next FormActivate resets both dates to today.
    dm.Depense->Close();
    dm.Depense->Open();
    dm.Recette->Close();
    dm.Recette->Open();
    for (db::TableObject* t : {dm.Depense, dm.Recette, dm.article})
        t->setFiltered(false);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    Edit1->clear();
    Edit3->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, Edit1, DateTimePicker3, Edit3})
        w->setEnabled(false);
    media::PlayCloseSound();
}
