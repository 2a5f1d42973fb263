/*
 * Implements one voucher window shared by stock entry vouchers (Bon_L with Bon_ligne lines) and
 * exit vouchers (Bon_sort with Bon_sort_ligne lines); a static Kind picks the tables, data
 * sources, field names, grid columns, report template and deletion functions. wireControls
 * connects the derived window's controls to the handlers, and the handlers switch between browsing
 * and at most one of four modes: adding a voucher, searching by number, adding a line, changing a
 * line. A new voucher's header is stored by BitBtn1Click before any line is entered, and closing
 * cancels pending edits and restores the master-detail link of the lines. OneVoucherShown narrows
 * the headers to one voucher for a print and puts them back after.
 */
#include "stock/UnitVouchers.h"

#include "stock/StockMovements.h"
#include "stock/StockRules.h"
#include "stock/TableSteps.h"
#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollingNotice.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using stock::reopen;

// Q_INIT_RESOURCE must be expanded outside any namespace, hence this file-scope function.
static void initStockVoucherResources()
{
    Q_INIT_RESOURCE(stock_vouchers);
}

namespace {

// Dereferences DataModule1 with no check, so every caller needs the data module built.
TDataModule1& dm()
{
    return *DataModule1;
}

QString field(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsString();
}

} // namespace

// Built once, on the first call. Its six column titles and six widths line up position by
// position, which wireControls and FormActivate rely on when they index both together.
const TVoucherForm::Kind& TVoucherForm::entryVouchers()
{
    static const Kind kind{&TDataModule1::Bon_L,
                           &TDataModule1::Bon_ligne,
                           &TDataModule1::DataSource14,
                           &TDataModule1::DataSource15,
                           u"Form13"_s,
                           u":/stock/Unit13_frxReport1.xml"_s,
                           u"Bon_L"_s,
                           u"N°_BL"_s,
                           u"Date_BL"_s,
                           u"Fourn"_s,
                           {{u"Ord"_s, u"الرقم"_s},
                            {u"Ref"_s, u"الرمز"_s},
                            {u"Categ"_s, u"الفئة"_s},
                            {u"Désignation"_s, u"تعيين السلعة"_s},
                            {u"Prix_U"_s, u"سعر.و"_s},
                            {u"Quantite"_s, u"الكمية"_s}},
                           {30, 40, 120, 150, 80, 50},
                           255,
                           120,
                           570,
                           -1000,
                           &stock::deleteEntryLine,
                           &stock::deleteEntryVoucher};
    return kind;
}

// The exit kind has five columns and five widths, with no unit price column.
const TVoucherForm::Kind& TVoucherForm::exitVouchers()
{
    static const Kind kind{&TDataModule1::Bon_sort,
                           &TDataModule1::Bon_sort_ligne,
                           &TDataModule1::DataSource18,
                           &TDataModule1::DataSource19,
                           u"Form14"_s,
                           u":/stock/Unit14_frxReport1.xml"_s,
                           u"Bon_Sort"_s,
                           u"N°_BS"_s,
                           u"Date_BS"_s,
                           u"Fonc"_s,
                           {{u"Ord"_s, u"الرقم"_s},
                            {u"Ref"_s, u"الرمز"_s},
                            {u"Categ"_s, u"الفئة"_s},
                            {u"Désignation"_s, u"تعيين السلعة"_s},
                            {u"Quantite"_s, u"الكمية"_s}},
                           {35, 50, 120, 180, 80},
                           150,
                           150,
                           750,
                           -950,
                           &stock::deleteExitLine,
                           &stock::deleteExitVoucher};
    return kind;
}

QString TVoucherForm::numberInUseWarning()
{
    return u"هذا الرقم موجود من قبل"_s;
}

// The comma expression registers the resources before frxReport1 reads the template path; kind is
// kept as a reference, so the Kind passed in must outlive the window, as the two statics above do.
TVoucherForm::TVoucherForm(const Kind& kind, QWidget* parent)
    : ui::Form(parent), frxReport1((initStockVoucherResources(), kind.templatePath)), kind(kind)
{
    keyPreview = true;
    enterMovesFocus = true;
}

TVoucherForm::~TVoucherForm()
{
    // Each window's own part is gone by now: what the controls signal while they are taken down
    // (a list that loses the focus as the window hides) reaches no handler.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

// Needs the derived window's controls (DBGrid1, Label20, the buttons, boxes and pickers) already
// assigned, since it dereferences them all.
void TVoucherForm::wireControls(QLineEdit* lineBox, QLineEdit* stockBox)
{
    ownBox = lineBox;
    stockShown = stockBox;
    // widths is indexed by the column's position, so it must hold at least as many entries as
    // there are columns.
    for (size_t i = 0; i < kind.columns.size(); ++i)
        DBGrid1->addColumn(kind.columns[i].first, kind.columns[i].second, kind.widths[i]);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->installEventFilter(this);
    // The viewport gets the mouse and wheel events and the grid itself the keys; both reach
    // eventFilter.
    DBGrid1->viewport()->installEventFilter(this);
    Timer1 = new ui::ScrollingNotice(Label20, 20, 1, kind.noteEnd, kind.noteRestart);
    Timer1->start();

    // Sizes of the columns the texts go to.
    ComboBox3->lineEdit()->setMaxLength(kind.partyLength);
    ComboBox2->lineEdit()->setMaxLength(kind.designationLength);
    ui::digitsOnly(Edit3, u",."_s);
    ui::autoComplete(ComboBox3);
    ui::autoComplete(ComboBox2);

    auto click = [this](QToolButton* b, void (TVoucherForm::*handler)()) {
        ui::on(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    // table is a pointer to a data module member and step a TableObject member function: the click
    // runs the step on that table, then the refresh handler.
    auto move = [this](QToolButton* b, db::TableObject* TDataModule1::*table, void (db::TableObject::*step)(),
                       void (TVoucherForm::*moved)()) {
        ui::on(b, &QToolButton::clicked, this, [this, table, step, moved] {
            (dm().*table->*step)();
            (this->*moved)();
        });
    };
    const std::pair<QToolButton*, void (db::TableObject::*)()> steps[] = {
        {ToolButton1, &db::TableObject::First},  {ToolButton3, &db::TableObject::Last},
        {ToolButton5, &db::TableObject::Prior},  {ToolButton7, &db::TableObject::Next},
        {ToolButton8, &db::TableObject::First},  {ToolButton10, &db::TableObject::Last},
        {ToolButton12, &db::TableObject::Prior}, {ToolButton14, &db::TableObject::Next}};
    // The first four buttons walk the headers and refresh through VoucherMoved; the last four walk
    // the lines and refresh through LineMoved.
    for (int i = 0; i < 4; ++i)
        move(steps[i].first, kind.headers, steps[i].second, &TVoucherForm::VoucherMoved);
    for (int i = 4; i < 8; ++i)
        move(steps[i].first, kind.lines, steps[i].second, &TVoucherForm::LineMoved);
    click(ToolButton9, &TVoucherForm::ToolButton9Click);
    click(ToolButton11, &TVoucherForm::ToolButton11Click);
    click(ToolButton13, &TVoucherForm::ToolButton13Click);
    click(ToolButton15, &TVoucherForm::ToolButton15Click);
    click(ToolButton16, &TVoucherForm::ToolButton16Click);
    click(ToolButton17, &TVoucherForm::ToolButton17Click);
    click(ToolButton18, &TVoucherForm::ToolButton18Click);
    // ToolButton20 is a second cancel button.
    click(ToolButton20, &TVoucherForm::ToolButton15Click);

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::onEnter(ComboBox2, this, [this] { ComboBox2Enter(); });
    ui::onComboChange(ComboBox2, this, [this] {
        // newDesignation runs before ComboBox2Change on every change of the list.
        newDesignation();
        ComboBox2Change();
    });
    // The stock box follows the designation whoever changes it.
    connect(ComboBox2->lineEdit(), &QLineEdit::textChanged, this,
            [this] { ui::guarded(this, [this] { showStock(); }); });
    ui::onExit(ComboBox2, this, [this] { ComboBox2Exit(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // The number field takes its own Enter instead of moving on.
    ui::onEnter(Edit1, this, [this] { keyPreview = false; });
    // Leaving the box gives Enter back to the window's field walk.
    ui::onExit(Edit1, this, [this] { keyPreview = true; });
    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyPress(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this] { GridMoved(); });
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this] { GridMoved(); });

    // What is typed for a new voucher's header or a line, and not yet recorded, is asked about
    // on closing; Yes records it through the header's and the line's own buttons.
    setEntryBoxes({Edit1, DateTimePicker1, ComboBox3, ComboBox2, Edit5, Edit3, ownBox});
    setEntrySave([this] {
        // A new voucher's header is stored first; if it is still not stored, the save fails and
        // nothing of the line is tried.
        if (addVoucherMode && !headerSaved) {
            BitBtn1Click();
            if (!headerSaved)
                return false;
        }
        if (entryBoxesChanged())
            BitBtn3Click();
        // Succeeds only if the line's save left no changed box behind.
        return !entryBoxesChanged();
    });
}

bool TVoucherForm::EntryUnsaved()
{
    // Typed table rows count in any state; changed boxes count only while adding a voucher, adding
    // a line or changing a line.
    return tablesTyped() || ((addVoucherMode || addLineMode || changeLineMode) && entryBoxesChanged());
}

bool TVoucherForm::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's key, mouse and wheel events after the grid has moved the lines.
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        if (watched == DBGrid1 || watched == DBGrid1->viewport())
            ui::guarded(this, [this] { GridMoved(); });
        break;
    default:
        break;
    }
    // This filter consumes nothing itself; the base class decides what happens to the event.
    return ui::Form::eventFilter(watched, event);
}

db::TableObject& TVoucherForm::headers()
{
    return *(dm().*kind.headers);
}

db::TableObject& TVoucherForm::lines()
{
    return *(dm().*kind.lines);
}

stock::VoucherTables TVoucherForm::tables()
{
    return {*dm().ADOconnection1, *dm().Stock, lines(), headers()};
}

void TVoucherForm::linkLines()
{
    db::TableObject& l = lines();
    l.setFiltered(false);
    l.setFilter(QString());
    // The lines follow the current header: master source, index and master field all use the
    // voucher number, so only the shown voucher's lines are visible.
    l.setMasterSource(dm().*kind.headerSource);
    l.setIndexFieldNames(kind.numberField);
    l.setMasterFields(kind.numberField);
}

void TVoucherForm::setMode(bool* mode)
{
    // At most one mode is on after the call, and nullptr leaves all off. Every change of mode
    // forgets that a header was stored and enables the header save button again.
    addVoucherMode = searchMode = changeLineMode = addLineMode = false;
    if (mode)
        *mode = true;
    headerSaved = false;
    BitBtn1->setEnabled(true);
}

void TVoucherForm::enableVoucherButtons()
{
    for (QToolButton* b : {ToolButton9, ToolButton13, ToolButton17, ToolButton11, ToolButton18, ToolButton16})
        b->setEnabled(true);
}

void TVoucherForm::showLines(bool shown)
{
    // Only this grid goes blank: the data source stays enabled for every other reader of the lines.
    DBGrid1->setDataSource(shown ? dm().*kind.lineSource : nullptr);
}

// With clear false the boxes keep their texts and are only locked.
void TVoucherForm::lockInputs(bool clear)
{
    for (QLineEdit* e : {Edit1, Edit3, Edit5, ownBox}) {
        e->setEnabled(false);
        if (clear)
            e->clear();
    }
    for (QComboBox* c : {ComboBox3, ComboBox2}) {
        c->setEnabled(false);
        if (clear)
            ui::setComboText(c, QString());
    }
    DateTimePicker1->setEnabled(false);
}

void TVoucherForm::display(bool withNumber)
{
    db::TableObject& vouchers = headers();
    // With no voucher the number and party go blank, but the date picker keeps its date.
    if (vouchers.IsEmpty()) {
        Edit1->clear();
        ui::setComboText(ComboBox3, QString());
    } else {
        Edit1->setText(field(vouchers, kind.numberField));
        DateTimePicker1->setDate(vouchers.FieldByName(kind.dateField)->AsDateTime().date());
        ui::setComboText(ComboBox3, field(vouchers, kind.partyField));
    }
    displayLine(withNumber);
}

qint64 TVoucherForm::shownVoucherNumber()
{
    db::TableObject& vouchers = headers();
    // 0 stands for no voucher when the headers are empty.
    return vouchers.IsEmpty() ? 0 : vouchers.FieldByName(kind.numberField)->AsLargeInt();
}

void TVoucherForm::FormActivate()
{
    TDataModule1& d = dm();
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = kind.widths[size_t(i)];
    DBGrid1->columnsChanged();
    setMode(nullptr);
    DateTimePicker1->setDate(text::today());
    DateTimePicker2->setDate(text::today());
    lockInputs(true);
    enableVoucherButtons();

    d.Stock->setFiltered(false);
    reopen(*d.Stock);
    headers().setFiltered(false);
    // The link is set before the lines are reopened, so they open already tied to the headers.
    linkLines();
    reopen(headers());
    reopen(lines());

    (d.*kind.lineSource)->setEnabled(true);
    showLines(true);
    DBGrid1->setEnabled(true);
    media::PlayOpenSound();

    ComboBox3->clear();
    ComboBox3->addItems(parties());
    ui::setComboText(ComboBox3, QString());

    // Ordered by date, Last shows the latest-dated voucher.
    headers().setIndexFieldNames(kind.dateField);
    headers().Last();
    display();
}

void TVoucherForm::startNewVoucher()
{
    clearLine();
    ownBox->clear();
    Edit1->clear();
    ui::setComboText(ComboBox3, QString());
    db::TableObject& vouchers = headers();
    vouchers.setFiltered(false);
    // Unfiltered and in number order, with the cursor on the highest number, before the new number
    // is read.
    vouchers.setIndexFieldNames(kind.numberField);
    vouchers.Last();
    // The proposed number is the table's highest plus one, for example 42 after 41.
    Edit1->setText(text::intToStr(db::maxPlusOne(*dm().ADOconnection1, kind.headerTable, kind.numberField)));
    // A voucher not yet stored has no lines to show.
    showLines(false);
    setMode(&addVoucherMode);
    for (QToolButton* b : {ToolButton9, ToolButton11, ToolButton13})
        b->setEnabled(false);
    ComboBox3->setEnabled(true);
    DateTimePicker1->setEnabled(true);
    startEntry();
}

void TVoucherForm::BitBtn1Click()
{
    media::PlayDeleteSound();
    // The header is stored only once per new voucher.
    if (!addVoucherMode || headerSaved)
        return;
    if (!headerAccepted())
        return;
    if (Edit1->text().isEmpty() || ComboBox3->currentText().isEmpty()) {
        if (Edit1->isEnabled())
            ui::refuseWithWarning(Edit1, stock::fillFieldsWarning());
        else
            ui::showWarning(stock::fillFieldsWarning());
        return;
    }
    // A number that is none ends the save here and waits in its box, selected.
    const int number = ui::readBox(Edit1, stock::readVoucherNumber);
    // Two headers of one number would share their lines.
    if (stock::voucherNumberInUse(*dm().ADOconnection1, kind.headerTable, kind.numberField, number)) {
        if (Edit1->isEnabled())
            ui::refuseWithWarning(Edit1, numberInUseWarning());
        else
            ui::showWarning(numberInUseWarning());
        return;
    }
    db::TableObject& vouchers = headers();
    // On any failure while the row is filled or posted, the append is cancelled before the error
    // goes on, so no half-made header stays pending.
    vouchers.Append();
    try {
        vouchers.FieldByName(kind.numberField)->setAsInteger(number);
        vouchers.FieldByName(kind.partyField)->setAsString(ComboBox3->currentText());
        vouchers.FieldByName(kind.dateField)->setAsDateTime(QDateTime(DateTimePicker1->date(), QTime(0, 0)));
        vouchers.Post();
    } catch (...) {
        vouchers.Cancel();
        throw;
    }
    // From here the header boxes are locked and the line boxes open; the line grid shows but takes
    // no clicks until the voucher is finished.
    headerSaved = true;
    BitBtn1->setEnabled(false);
    headerStored();
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(ownBox)})
        w->setEnabled(true);
    ComboBox2->setFocus();
    for (QWidget* w : {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(Edit1)})
        w->setEnabled(false);
    showLines(true);
    DBGrid1->setEnabled(false);
    startEntry();
}

void TVoucherForm::BitBtn4Click()
{
    // Finishing applies only in one of the three entry modes, and only after the user confirms.
    if (!addVoucherMode && !changeLineMode && !addLineMode)
        return;
    if (!ui::askYesNo(stock::finishQuestion()))
        return;
    DBGrid1->setEnabled(true);
    showLines(true);
    // The lines are reopened and stockMoved runs before the window returns to browsing.
    reopen(lines());
    stockMoved();
    enableVoucherButtons();
    setMode(nullptr);
    lockInputs(true);
    display();
}

void TVoucherForm::ToolButton15Click()
{
    TDataModule1& d = dm();
    showLines(true);
    DBGrid1->setEnabled(true);
    for (db::TableObject* t : {d.Fourn, &headers(), &lines(), d.Stock})
        t->Cancel();
    db::TableObject& vouchers = headers();
    // The shown voucher's key is taken before the filter drops, and the cursor goes back to it
    // after.
    const qint64 shown = vouchers.currentKey();
    vouchers.setFiltered(false);
    vouchers.gotoKey(shown);
    enableVoucherButtons();
    setMode(nullptr);
    lockInputs(true);
    DateTimePicker1->setDate(text::today());
    display();
    BitBtn2->setFocus();
}

void TVoucherForm::ToolButton13Click()
{
    setMode(&searchMode);
    ToolButton9->setEnabled(true);
    ToolButton11->setEnabled(true);
    Edit1->setEnabled(true);
    // The number box opens selected for a number to look up; Enter in it runs Edit1KeyPress.
    ui::focusSelected(Edit1);
}

void TVoucherForm::Edit1KeyPress()
{
    // A new voucher's number typed: on to its date.
    if (DateTimePicker1->isEnabled())
        DateTimePicker1->setFocus();
    if (!searchMode)
        return;
    db::TableObject& vouchers = headers();
    const qint64 shown = vouchers.currentKey();
    vouchers.setFiltered(false);
    const std::optional<int> number = stock::searchedVoucherNumber(Edit1->text());
    // A number that is found narrows the headers to that voucher; otherwise the cursor goes back
    // to the voucher shown before, the box is cleared and a warning is given on it.
    if (number && vouchers.Locate(kind.numberField, *number)) {
        vouchers.setFilter(stock::voucherFilter(kind.numberField, *number));
        vouchers.setFiltered(true);
    } else {
        vouchers.gotoKey(shown);
        Edit1->clear();
        ui::refuseWithWarning(Edit1, stock::voucherNotFoundWarning());
    }
    display(false);
    showStock();
}

void TVoucherForm::VoucherMoved()
{
    display(false);
    showStock();
}

void TVoucherForm::GridMoved()
{
    display();
    showStock();
}

bool TVoucherForm::FormCloseQuery()
{
    TDataModule1& d = dm();
    // Every pending edit in the four tables is dropped, and the window always closes.
    for (db::TableObject* t : {d.Fourn, &headers(), &lines(), d.Stock})
        t->Cancel();
    reopen(*d.Stock);
    reopen(headers());
    reopen(lines());
    enableVoucherButtons();
    lockInputs(true);
    headers().setFiltered(false);
    d.Stock->setFiltered(false);
    d.Fourn->setFiltered(false);
    // The canteen sheets and the stock transfer read the lines unfiltered, under their headers.
    linkLines();
    (d.*kind.lineSource)->setEnabled(true);
    showLines(true);
    return true;
}

void TVoucherForm::FormClose()
{
    media::PlayCloseSound();
}

void TVoucherForm::FormClick()
{
    focusNextField();
    media::PlayDeleteSound();
}

void TVoucherForm::BitBtn2Click()
{
    close();
}

TVoucherForm::OneVoucherShown::OneVoucherShown(TVoucherForm& form, qint64 number, db::TableObject* released)
    : form(form), number(number), released(released)
{
    db::TableObject& vouchers = form.headers();
    // Walked while the document is prepared and shown: the voucher and its lines stand again
    // where they stood, the line grid on the line the user had chosen.
    vouchers.beginWalk();
    // The walk begun above is paired with endWalk in the destructor; a constructor that throws
    // runs no destructor, so the catch ends the walk itself before rethrowing.
    try {
        vouchers.setFiltered(false);
        vouchers.setFilter(stock::voucherFilter(form.kind.numberField, number));
        vouchers.setFiltered(true);
    } catch (...) {
        vouchers.endWalk();
        throw;
    }
}

TVoucherForm::OneVoucherShown::~OneVoucherShown()
{
    // Errors are swallowed because a destructor must not throw; the released table is unfiltered
    // first, then the headers, and the voucher is found again by its number.
    try {
        if (released)
            released->setFiltered(false);
        db::TableObject& vouchers = form.headers();
        vouchers.setFiltered(false);
        vouchers.Locate(form.kind.numberField, number);
    } catch (...) {
    }
    // In its own try, so the walk ends even when restoring the filter failed.
    try {
        form.headers().endWalk();
    } catch (...) {
    }
}
