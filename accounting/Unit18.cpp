/*
 * A window for entering revenues and expenses, setting the opening balances and watching the
 * treasury and cash balances at a situation date. The constructor binds the designer's controls,
 * fills the lists, wires the buttons and starts a scrolling help notice. Activation reopens the
 * operation tables, filters them by the situation date, and computes the balances and the
 * reconciliation difference. Each add button builds an entry from its boxes, checks it is
 * complete, appends it through the accounting functions and recomputes the balances. Closing
 * writes the realized revenues, empties the boxes and leaves the operation tables unfiltered.
 */
#include "accounting/Unit18.h"

#include "ui_Unit18.h"

#include "accounting/OperationNames.h"
#include "accounting/RealizedRevenues.h"
#include "accounting/Reconciliation.h"
#include "accounting/Situation.h"
#include "accounting/Unit28.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ScrollingNotice.h"
#include "platform/ui/Keys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

TForm18* Form18 = nullptr;

// Registers the accounting_reports resource so that paths under ":/accounting/" resolve.
void initAccountingResources()
{
    Q_INIT_RESOURCE(accounting_reports);
}

namespace {

// Registers the resource before the path is used. Example: u"Unit18_frxReport1.xml" gives
// ":/accounting/Unit18_frxReport1.xml".
QString resourceTemplate(const char16_t* name)
{
    initAccountingResources();
    return u":/accounting/"_s + QString::fromUtf16(name);
}

} // namespace

TForm18::TForm18(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit18_frxReport1.xml")),
      frxReport2(resourceTemplate(u"Unit18_frxReport2.xml")), form(std::make_unique<Ui::TForm18>())
{
    // setupUi creates the controls that the assignments below copy into the window's own pointers,
    // so it must come first.
    form->setupUi(this);
    setObjectName(u"Form18"_s);
    DateTimePicker1 = form->DateTimePicker1;
    DBEdit1 = form->DBEdit1, DBEdit2 = form->DBEdit2, DBEdit3 = form->DBEdit3;
    DBEdit4 = form->DBEdit4, DBEdit5 = form->DBEdit5, DBEdit6 = form->DBEdit6;
    BitBtn7 = form->BitBtn7, BitBtn6 = form->BitBtn6;
    Edit1 = form->Edit1, Edit6 = form->Edit6, DateTimePicker2 = form->DateTimePicker2;
    ComboBox1 = form->ComboBox1, ComboBox6 = form->ComboBox6, ComboBox4 = form->ComboBox4;
    BitBtn3 = form->BitBtn3, BitBtn9 = form->BitBtn9;
    Edit7 = form->Edit7, Edit8 = form->Edit8, Edit10 = form->Edit10, DateTimePicker3 = form->DateTimePicker3;
    ComboBox2 = form->ComboBox2, ComboBox5 = form->ComboBox5, ComboBox3 = form->ComboBox3;
    BitBtn8 = form->BitBtn8, BitBtn1 = form->BitBtn1, BitBtn10 = form->BitBtn10;
    Edit14 = form->Edit14, Edit13 = form->Edit13, Edit9 = form->Edit9;
    Edit2 = form->Edit2, Edit3 = form->Edit3, Edit4 = form->Edit4, Edit5 = form->Edit5;
    for (QLineEdit* amount : {Edit1, Edit7}) // the revenue's and the expense's amounts
        ui::moneyBox(amount);
    BitBtn2 = form->BitBtn2;
    RadioButton1 = form->RadioButton1, RadioButton5 = form->RadioButton5, RadioButton2 = form->RadioButton2;
    RadioButton3 = form->RadioButton3, RadioButton4 = form->RadioButton4;
    BitBtn5 = form->BitBtn5, BitBtn4 = form->BitBtn4, Label30 = form->Label30;

    keyPreview = true;
    enterMovesFocus = true;
    reactivateAfterPreview = true; // the selectors are unticked when a preview closes
    fillLists();
    wireControls();
    setDates(text::today());
    Label30->setText(helpNotice());
    // The label is sized to the whole notice before the scroller is built on it.
    Label30->adjustSize();
    Timer1 = new ui::ScrollingNotice(Label30, 20, 1, 422, -3790);
    Timer1->setPosition(0);
}

TForm18::~TForm18() = default;

QString TForm18::helpNotice()
{
    return u"لطباعة الوضعية المالية أنقر على (الوضعية المالية) ثم على (طباعة) * * * للحصول على حالة المقاربة "
           u"أنقر "
           "على (حالة المقاربة) ثم على (طباعة) في نافذتها * * * لتصحيح عملية خاطئة أنقر على (تعديل عملية) * "
           "* * "
           "لتسجيل تحويل بين الصندوق و الخزينة أنقر على (تحويلات) * * * "_s;
}

void TForm18::fillLists()
{
    namespace names = accounting::names;
    ComboBox1->addItems(names::accountTypes());
    ComboBox2->addItems(names::accountTypes());
    ComboBox4->addItems(names::revenueChapters());
    ComboBox3->addItems(names::expenseChapters());
    ComboBox6->addItems(names::revenueDesignations());
    ComboBox5->addItems(names::payees());
    for (QComboBox* c : {ComboBox1, ComboBox4, ComboBox2, ComboBox3, ComboBox5})
        c->setCurrentIndex(-1);
    ComboBox6->setEditText(u"اعانة التسيير"_s);
    const std::pair<ui::DBEdit*, const char16_t*> opening[] = {
        {DBEdit4, u"ESP_31_12"},     {DBEdit3, u"CCT_31_12"},     {DBEdit1, u"Recet_31_12"},
        {DBEdit2, u"HSB_31_12_511"}, {DBEdit5, u"HSB_31_12_512"}, {DBEdit6, u"HSB_31_12_513"}};
    // The six opening-balance boxes name their fields here; their data source is set in
    // FormActivate.
    for (const auto& [edit, field] : opening)
        edit->setDataField(QString::fromUtf16(field));
}

void TForm18::wireControls()
{
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    ui::on(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    ui::on(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    ui::on(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    // The payment orders in pick mode: their send fills the expense entry.
    BitBtn8->setEnabled(true);
    // With Form28 absent nothing opens. Its BitBtn3 is shown only while the modal run lasts, so
    // Form28 opened any other way is not in pick mode.
    ui::on(BitBtn8, &QPushButton::clicked, this, [] {
        if (!Form28)
            return;
        Form28->BitBtn3->setVisible(true);
        Form28->showModal();
        Form28->BitBtn3->setVisible(false);
    });
    ui::on(DateTimePicker1, &ui::DatePicker::Change, this, [this] { DateTimePicker1Change(); });
    ui::onRadioClick(RadioButton1, this, [this] { RadioButton1Click(); });
    ui::onRadioClick(RadioButton2, this, [this] { RadioButton2Click(); });
    ui::onRadioClick(RadioButton3, this, [this] { RadioButton3Click(); });
    ui::onRadioClick(RadioButton5, this, [this] { RadioButton5Click(); });
    ui::onRadioClick(RadioButton4, this, [this] { RadioButton4Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Closing a date's calendar moves on to the account type.
    ui::on(DateTimePicker2, &ui::DatePicker::CloseUp, this, [this] { ComboBox1->setFocus(); });
    ui::on(DateTimePicker3, &ui::DatePicker::CloseUp, this, [this] { ComboBox2->setFocus(); });
    // The expense's type, payee and chapter boxes take typed keys as a pick from their list
    // while they have the focus; leaving them makes them editable again (a payment order's
    // values are written into them).
    for (QComboBox* c : {ComboBox2, ComboBox3, ComboBox5}) {
        // An editable combo box passes its keys to its line edit, so both are watched.
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }

    // A revenue or an expense typed and not added is asked about on closing; Yes adds it through
    // its own button, which empties its boxes once it is added.
    setEntrySave([this] {
        if (revenueTyped())
            BitBtn3Click();
        if (expenseTyped())
            BitBtn1Click();
        if (DBEdit1->isEnabled() && tablesTyped())
            BitBtn6Click();
        return !revenueTyped() && !expenseTyped();
    });
}

bool TForm18::eventFilter(QObject* watched, QEvent* event)
{
    for (QComboBox* c : {ComboBox2, ComboBox3, ComboBox5}) {
        if (watched != c && (!c->lineEdit() || watched != c->lineEdit()))
            continue;
        // The first key with text turns the box into list mode and sends the same key to it again,
        // so the key picks a list item. Return, Enter and keys without text pass on untouched.
        if (event->type() == QEvent::KeyPress && c->isEditable()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->text().isEmpty() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                break;
            c->setEditable(false);
            // Making the box non-editable removes its line edit, so the filter is put on the box
            // itself.
            c->installEventFilter(this);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(c, &again);
            // The original key is swallowed, because its copy has already been delivered.
            return true;
        }
        // Only the box itself can lose focus in list mode, since it has no line edit then. Its
        // text is kept across setEditable and written back into the new line edit, which is
        // watched again.
        if (event->type() == QEvent::FocusOut && watched == c && !c->isEditable()) {
            const QString text = c->currentText();
            c->setEditable(true);
            c->lineEdit()->installEventFilter(this);
            c->setEditText(text);
        }
        break;
    }
    return ui::Form::eventFilter(watched, event);
}

// --- shared state -------------------------------------------------------------------------------

QDate TForm18::situationDate() const
{
    return DateTimePicker1->date();
}

// The balances are read back from the boxes that ComputeTreasuryAndCashBalances writes.
QString TForm18::treasuryBalance() const
{
    return Edit14->text();
}

QString TForm18::cashBalance() const
{
    return Edit13->text();
}

QString TForm18::unclearedDifference() const
{
    return Edit9->text();
}

// The dates follow the situation's date and the designation starts on the usual one: alone they
// are no entry.
bool TForm18::revenueTyped() const
{
    // ComboBox6 is not looked at, because it starts on a default designation.
    return !Edit1->text().isEmpty() || !Edit6->text().isEmpty() || ComboBox1->currentIndex() >= 0
           || ComboBox4->currentIndex() >= 0;
}

bool TForm18::expenseTyped() const
{
    // A cheque equal to the one the window kept, and an order of "0", are what the window itself
    // leaves in the boxes.
    if (!Edit7->text().isEmpty() || (!Edit8->text().isEmpty() && Edit8->text() != chequeKept))
        return true;
    for (const QComboBox* c : {ComboBox2, ComboBox3, ComboBox5})
        if (!c->currentText().isEmpty())
            return true;
    return !Edit10->text().isEmpty() && Edit10->text() != u"0"_s;
}

void TForm18::clearRevenueBoxes()
{
    Edit1->clear();
    Edit6->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox4->setCurrentIndex(-1);
}

// Each box is made editable before it is cleared, because the edit text lives in the line edit an
// editable box has. Edit10 returns to "0", which expenseTyped counts as empty.
void TForm18::clearExpenseBoxes()
{
    Edit7->clear();
    Edit8->clear();
    chequeKept.clear();
    for (QComboBox* c : {ComboBox2, ComboBox3, ComboBox5}) {
        if (!c->isEditable())
            c->setEditable(true);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    Edit10->setText(u"0"_s);
}

bool TForm18::EntryUnsaved()
{
    return tablesTyped() || revenueTyped() || expenseTyped();
}

void TForm18::setDates(const QDate& date)
{
    for (ui::DatePicker* p : {DateTimePicker1, DateTimePicker2, DateTimePicker3})
        p->setDate(date);
}

// The three boxes are made editable first, since the key filter may have left one in list mode, so
// the order's texts land in their line edits.
void TForm18::fillExpense(const accounting::ExpenseEntry& e)
{
    Edit7->setText(e.amount);
    Edit8->setText(e.cheque);
    DateTimePicker3->setDate(e.date);
    for (QComboBox* c : {ComboBox2, ComboBox3, ComboBox5})
        if (!c->isEditable())
            c->setEditable(true);
    ComboBox2->setEditText(e.type);
    ComboBox3->setEditText(e.chapter);
    ComboBox5->setEditText(e.payee);
    Edit10->setText(e.order);
}

void TForm18::refreshBalances()
{
    // The date filter is set first, so the balances are computed over the rows it leaves.
    ApplySituationDateFilter();
    ComputeTreasuryAndCashBalances();
}

// --- routines -----------------------------------------------------------------------------------

void TForm18::ApplySituationDateFilter()
{
    accounting::applySituationDateFilter(*DataModule1->Recette, *DataModule1->Depense, situationDate());
}

void TForm18::ComputeTreasuryAndCashBalances()
{
    TDataModule1& dm = *DataModule1;
    const accounting::Balances b = accounting::computeBalances(*dm.Recette, *dm.Depense, *dm.Solde_31_12);
    Edit14->setText(accounting::balanceText(b.treasury));
    Edit13->setText(accounting::balanceText(b.cash));
}

void TForm18::RebuildReconciliationTable(bool reopenOperations)
{
    // Edit9 receives the difference written as "#0.00". The flag is passed through to tell whether
    // the operation tables are reopened there.
    Edit9->setText(text::formatCurrency(
        u"#0.00"_s, accounting::rebuildReconciliationTable(*DataModule1, situationDate(), reopenOperations)));
}

void TForm18::computeSituationSums()
{
    TDataModule1& dm = *DataModule1;
    // Each table is closed and opened again so that the sums and balances below read it afresh.
    for (db::TableObject* t : {dm.Depense, dm.Recette, dm.Solde_31_12}) {
        t->Close();
        t->Open();
    }
    ComputeTreasuryAndCashBalances();
    const accounting::SituationSums s = accounting::computeSituationSums(*dm.Recette, *dm.Depense);
    Edit2->setText(text::currToStr(s.budgetRevenue));
    Edit3->setText(text::currToStr(s.budgetExpense));
    Edit4->setText(text::currToStr(s.offBudgetRevenue));
    Edit5->setText(text::currToStr(s.offBudgetExpense));
    if (!RadioButton1->isChecked()) {
        // The blocker keeps the tick from reaching RadioButton1's handlers through its signals, so
        // computeSituationSums is not run again.
        const QSignalBlocker quiet(RadioButton1);
        RadioButton1->setChecked(true);
    }
}

void TForm18::uncheckSelectors()
{
    // RadioButton5 is left as it is.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton4, RadioButton3})
        ui::uncheckRadio(r);
}

void TForm18::reopenOperations()
{
    TDataModule1& dm = *DataModule1;
    for (db::TableObject* t : {dm.Depense, dm.Recette}) {
        t->Close();
        t->Open();
        // Turning the filter off after reopening leaves every row of both tables shown.
        t->setFiltered(false);
    }
}

// --- events -------------------------------------------------------------------------------------

void TForm18::FormActivate()
{
    Timer1->start();
    // The tables are reopened unfiltered, then filtered by the situation date, before the balances
    // are computed.
    reopenOperations();
    media::PlayOpenSound();
    uncheckSelectors();
    Edit1->setFocus();
    for (ui::DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6})
        e->setDataSource(DataModule1->DataSource23);
    ApplySituationDateFilter();
    ComputeTreasuryAndCashBalances();
    // The operations were reopened above.
    RebuildReconciliationTable(false);
}

void TForm18::FormClose()
{
    // The realized revenues are written over what the window shows; a failure is reported and
    // the window still closes with whole tables.
    ui::guarded(this, [] { accounting::updateRealizedRevenues(*DataModule1); });
    // A revenue or an expense typed and not added goes with the window: its closing has asked
    // about it, and Yes has added it.
    clearRevenueBoxes();
    clearExpenseBoxes();
    reopenOperations();
    Timer1->stop();
    media::PlayCloseSound();
}

void TForm18::BitBtn3Click()
{
    media::PlayDeleteSound();
    uncheckSelectors();
    // The revenue's date comes from DateTimePicker2, which follows the situation date.
    const accounting::RevenueEntry entry{Edit1->text(),
                                         Edit6->text(),
                                         DateTimePicker2->date(),
                                         ComboBox1->currentText(),
                                         ComboBox6->currentText(),
                                         ComboBox4->currentText()};
    // An incomplete entry only warns: nothing is appended and the boxes keep what was typed.
    if (!accounting::isComplete(entry)) {
        Edit1->setFocus(); // before the warning: the keys typed once it is answered go there
        ui::showWarning(accounting::missingFieldsMessage());
        ComputeTreasuryAndCashBalances();
        return;
    }
    ui::moneyOf(Edit1); // an amount that is no amount waits in its box, selected
    if (const QString refusal = accounting::appendRevenue(*DataModule1->Recette, entry); !refusal.isEmpty()) {
        ui::refuseWithWarning(Edit1, refusal); // the entry stays, the amount selected, to be mended
    } else {
        BitBtn9Click(); // the boxes emptied for the next revenue
    }
    ComputeTreasuryAndCashBalances();
}

void TForm18::BitBtn1Click()
{
    // Only ComboBox3 is made editable before the entry is read; the payee and type boxes are read
    // as they stand.
    if (!ComboBox3->isEditable())
        ComboBox3->setEditable(true);
    media::PlayDeleteSound();
    uncheckSelectors();
    const accounting::ExpenseEntry entry{Edit7->text(),
                                         Edit8->text(),
                                         DateTimePicker3->date(),
                                         ComboBox2->currentText(),
                                         ComboBox5->currentText(),
                                         ComboBox3->currentText(),
                                         Edit10->text()};
    if (!accounting::isComplete(entry)) {
        Edit7->setFocus(); // before the warning: the keys typed once it is answered go there
        ui::showWarning(accounting::missingFieldsMessage());
        ComputeTreasuryAndCashBalances();
        return;
    }
    ui::moneyOf(Edit7); // an amount that is no amount waits in its box, selected
    if (const QString refusal = accounting::appendExpense(*DataModule1->Depense, entry); !refusal.isEmpty()) {
        ui::refuseWithWarning(Edit7, refusal); // the entry stays, the amount selected, to be mended
    } else {
        // The cheque number stays for the next expense: kept by the window, it is no typing.
        chequeKept = Edit8->text();
        Edit7->clear();
        // Unlike clearExpenseBoxes, this leaves the cheque box and chequeKept as they are.
        for (QComboBox* c : {ComboBox2, ComboBox3, ComboBox5}) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
        // The paid order's number serves this expense only.
        Edit10->setText(u"0"_s);
        Edit7->setFocus();
    }
    ComputeTreasuryAndCashBalances();
}

void TForm18::BitBtn9Click()
{
    clearRevenueBoxes();
    // The designation is emptied here as well; clearRevenueBoxes alone leaves it, so closing keeps
    // the default designation.
    ComboBox6->setEditText(QString());
    Edit1->setFocus();
}

void TForm18::BitBtn10Click()
{
    clearExpenseBoxes();
    Edit7->setFocus();
}

void TForm18::setOpeningBoxesEnabled(bool on)
{
    for (ui::DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6})
        e->setEnabled(on);
}

void TForm18::BitBtn7Click()
{
    media::PlayDeleteSound();
    setOpeningBoxesEnabled(true);
    DBEdit1->setFocus();
    // BitBtn6Click posts what is typed and closes the boxes again.
    DataModule1->Solde_31_12->Edit(); // on an empty table: a new row with the defaults
}

void TForm18::BitBtn6Click()
{
    // Does nothing while the opening boxes are closed, the state BitBtn7Click leaves.
    if (!DBEdit1->isEnabled())
        return;
    // Refused when they would take a day of the cash box or of the treasury below zero: the
    // boxes stay open on what was typed.
    if (const QString refusal = accounting::postOpeningBalances(*DataModule1->Solde_31_12); !refusal.isEmpty()) {
        ui::refuseWithWarning(DBEdit4, refusal);
        return;
    }
    setOpeningBoxesEnabled(false);
    Edit1->setFocus();
    media::PlayDeleteSound();
}

void TForm18::DateTimePicker1Change()
{
    DateTimePicker2->setDate(situationDate());
    DateTimePicker3->setDate(situationDate());
    // The entry dates follow the new situation date and the selectors are unticked, RadioButton5
    // apart. The reconciliation difference is not rebuilt here.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        ui::uncheckRadio(r);
    ApplySituationDateFilter();
    ComputeTreasuryAndCashBalances();
}

void TForm18::RadioButton1Click()
{
    computeSituationSums();
}
