/*
 * Shows the common-table month book (Table_com_an) in a grid with one row per subscriber and a
 * tick column per day, filtered to the month of the picker or to a name search, and prints it
 * through frxReport1. Activation first recomputes the whole book through the connection, then
 * reopens and filters it. Payments are typed only in the Vers column once the change button is
 * down, and Enter there posts the row with the before-post hook the constructor set. Deletion asks
 * the MonthBook functions whether and how a row may go; the two Unit36 flags carry the change and
 * search states between handlers and the print.
 */
#include "stock/Unit36.h"

#include "ui_Unit36.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

TForm36* Form36 = nullptr;

namespace Unit36 {
bool MonthBookChangeMode = false;
bool MonthBookNameSearch = false;
} // namespace Unit36

// Q_INIT_RESOURCE must be expanded outside any namespace, hence this file-scope function.
static void initMonthBookResources()
{
    Q_INIT_RESOURCE(canteen_reports);
}

namespace {

// Called from the constructor's initializer list, so the resource is registered before frxReport1
// reads its template.
QString monthBookTemplate()
{
    initMonthBookResources();
    return u":/stock/Unit36_frxReport1.xml"_s;
}

} // namespace

TForm36::TForm36(QWidget* parent)
    : ui::Form(parent), frxReport1(monthBookTemplate()), form(std::make_unique<Ui::TForm36>())
{
    form->setupUi(this);
    setObjectName(u"Form36"_s);
    Label3 = form->Label3, DBGrid1 = form->DBGrid1, DateTimePicker1 = form->DateTimePicker1;
    Edit12 = form->Edit12;
    ToolButton11 = form->ToolButton11, ToolButton13 = form->ToolButton13, ToolButton16 = form->ToolButton16;
    BitBtn6 = form->BitBtn6, BitBtn5 = form->BitBtn5;

    setUpGrid();
    bindReport();
    // The before-post hook is set on the shared book table each time this window is built, if the
    // data module exists.
    if (DataModule1)
        DataModule1->Table_com_an->setBeforePost(monthBookBeforePost);

    ui::on(DateTimePicker1, &ui::DatePicker::Change, this, [this] { DateTimePicker1Change(); });
    ui::onEditChange(Edit12, this, [this] { Edit12Change(); });
    ui::on(ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
    ui::on(ToolButton13, &QToolButton::clicked, this, [this] { ToolButton13Click(); });
    ui::on(ToolButton16, &QToolButton::clicked, this, [this] { ToolButton16Click(); });
    ui::on(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& field) { DBGrid1CellClick(field); });
    // The grid hands on the clicked field name and the pressed key code.
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) { DBGrid1KeyDown(e->key()); });
}

TForm36::~TForm36() = default;

QString TForm36::chooseRowNotice()
{
    return u"يجب عليك تحديد الممون"_s;
}

QString TForm36::deleteQuestion()
{
    return u"أتريد حذف هذا المشترك ؟"_s;
}

void TForm36::setUpGrid()
{
    // Layout: columns 0 to 4 describe the row, 5 to 35 are days 1 to 31 as check boxes, 36 is the
    // flat-rate tick, 37 to 39 the totals.
    DBGrid1->addColumn(u"NN"_s, u"الرقم"_s, 30);
    DBGrid1->addColumn(u"Date"_s, u"التاريخ"_s, 60);
    DBGrid1->addColumn(u"Nom_Prénom"_s, u"الاسم و اللقب"_s, 90);
    DBGrid1->addColumn(u"Fonction"_s, u"الوظيفة"_s, 120);
    DBGrid1->addColumn(u"Montant"_s, u"المبلغ"_s, 40);
    for (int d = 1; d <= 31; ++d)
        DBGrid1->addColumn(QString::number(d), QString::number(d), 18).checkBox = true;
    DBGrid1->addColumn(u"Check"_s, u"جزافي"_s, 40).checkBox = true;
    DBGrid1->addColumn(u"Montant_G"_s, u"المجموع"_s, 70);
    DBGrid1->addColumn(u"Vers"_s, u"التحصيل"_s, 70);
    DBGrid1->addColumn(u"Reste"_s, u"الباقي"_s, 70);
    // Only Vers, the payment, is ever editable in the grid.
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).readOnly = DBGrid1->column(i).fieldName != u"Vers"_s;
    DBGrid1->column(36).colour = QColor(255, 255, 185);
    DBGrid1->tickFocusColour = QColor(0, 0x80, 0);
    DBGrid1->columnsChanged();
}

// A new PrintedMonthBook replaces any earlier one each time the report starts.
void TForm36::bindReport()
{
    // Each per-meal row prints its meals, prices and amounts a line per price, and the totals are
    // the sums of what the rows printed.
    frxReport1.onStart([this] { printedBook.emplace(*DataModule1->ADOconnection1); });
    frxReport1.onBeforePrint(u"MasterData2"_s, [this] {
        // The band's row is picked by the book table's current key.
        const PrintedBookRow row = printedBook->print(DataModule1->Table_com_an->currentKey());
        frxReport1.setText(u"Memo234"_s, row.meals);
        frxReport1.setText(u"Memo235"_s, row.prices);
        frxReport1.setText(u"Memo236"_s, row.amounts);
        frxReport1.setText(u"Memo237"_s, text::formatCurrency(u"#,##0.00"_s, row.paid));
        frxReport1.setText(u"Memo238"_s, text::formatCurrency(u"#,##0.00"_s, row.rest));
    });
    frxReport1.onBeforePrint(u"ReportSummary1"_s, [this] {
        // The summary reads the three totals printedBook holds after the rows are printed.
        frxReport1.setText(u"Memo401"_s, text::formatCurrency(u"#,##0.00"_s, printedBook->owed));
        frxReport1.setText(u"Memo402"_s, text::formatCurrency(u"#,##0.00"_s, printedBook->paid));
        frxReport1.setText(u"Memo403"_s, text::formatCurrency(u"#,##0.00"_s, printedBook->rest));
    });
}

void TForm36::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& book = *dm.Table_com_an;
    DBGrid1->setDataSource(dm.DataSource36);
    dm.DataSource36->setEnabled(true);
    // The whole book, every month, is charged again from its rows.
    recomputeMonthBook(*dm.ADOconnection1);
    // The reopen comes after the recompute, so the grid shows the new figures.
    book.Close();
    book.Open();
    DateTimePicker1->setDate(text::today());
    ApplyBookMonthFilter();
    const int widths[] = {30, 60, 90, 120, 40};
    // Widths by position: the first five from the list, the day columns 5 to 35 at 18, the tick at
    // 40 and the totals at 70; for example i = 20 gives 18 and i = 38 gives 70.
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = i < 5 ? widths[i] : (i < 36 ? 18 : (i == 36 ? 40 : 70));
    DBGrid1->columnsChanged();
    media::PlayOpenSound();
    book.First();
}

void TForm36::ApplyBookMonthFilter()
{
    db::TableObject& book = *DataModule1->Table_com_an;
    // The month filter ends a name search: the print shows the month again with its title.
    Unit36::MonthBookNameSearch = false;
    book.setFiltered(false);
    book.setFilter(monthFilter(DateTimePicker1->date()));
    book.setFiltered(true);
}

void TForm36::DateTimePicker1Change()
{
    ApplyBookMonthFilter();
}

// The filter is always dropped first; an empty search leaves the whole book unfiltered, with no
// month filter, until the picker, the refresh button or a print applies it again.
void TForm36::Edit12Change()
{
    db::TableObject& book = *DataModule1->Table_com_an;
    book.setFiltered(false);
    if (Edit12->text().isEmpty()) {
        Unit36::MonthBookNameSearch = false;
        return;
    }
    book.setFilter(nameSearchFilter(Edit12->text()));
    book.setFiltered(true);
    Unit36::MonthBookNameSearch = true;
}

void TForm36::ToolButton11Click()
{
    media::PlayDeleteSound();
    ToolButton11->setChecked(true);
    Unit36::MonthBookChangeMode = true;
    // The payment cells take typing wherever the current cell came from (a click, the keys,
    // Enter); every other column is read-only.
    DBGrid1->setEditing(true);
}

void TForm36::DBGrid1CellClick(const QString& fieldName)
{
    // Outside change mode a click leaves the grid as it is.
    if (!Unit36::MonthBookChangeMode)
        return;
    DBGrid1->setEditing(true);
    if (fieldName == u"Vers"_s)
        DBGrid1->setSelectedField(u"Vers"_s);
}

void TForm36::DBGrid1KeyDown(int key)
{
    // Only Enter on the Vers cell stores a payment; other keys and columns are left to the grid.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || DBGrid1->selectedField() != u"Vers"_s)
        return;
    db::TableObject& book = *DataModule1->Table_com_an;
    if (book.IsEmpty())
        return;
    // The post computes Reste from the payment stored in Vers.
    book.Edit();
    book.Post();
    // After the post the grid is set to editing again on Vers, so the next payment can be typed
    // straight away.
    DBGrid1->setEditing(true);
    DBGrid1->setSelectedField(u"Vers"_s);
}


void TForm36::ToolButton13Click()
{
    // The row must have been chosen in the grid, which then still holds the focus.
    if (!DBGrid1->hasFocus()) {
        ui::showMessage(chooseRowNotice());
        return;
    }
    ToolButton11->setChecked(false);
    TDataModule1& dm = *DataModule1;
    db::TableObject& book = *dm.Table_com_an;
    if (book.IsEmpty())
        return;
    const qint64 key = book.currentKey();
    // A payment received stays in the book: its row is not deleted.
    if (const QString refused = deletionRefused(*dm.ADOconnection1, key); !refused.isEmpty()) {
        ui::showMessage(refused);
        return;
    }
    // What the saved days posted to the row goes with it: the question says so.
    const int days = savedDaysOf(*dm.ADOconnection1, key);
    if (!ui::askDestructive(days > 0 ? deleteWithDaysQuestion(days) : deleteQuestion()))
        return;
    // Num, the flat-rate tick and the row's date are read before the row goes, for deletionOf and
    // deleteMonthBookRow.
    const qint64 num = book.FieldByName(u"Num"_s)->AsInteger();
    const bool flatRate = book.FieldByName(u"Check"_s)->AsBoolean();
    const QDate rowDate = book.FieldByName(u"Date"_s)->AsDateTime().date();
    bool employeeFound = false;
    // Only a flat-rate row looks up the staff table for an entry whose N° equals Num; next()
    // reports whether one matched.
    if (flatRate) {
        db::TableReader staff(*dm.ADOconnection1, u"Employé"_s, [num](const db::TableReader& r) {
            return db::toInteger(r.value(u"N°"_s)) == num;
        });
        employeeFound = staff.next();
    }
    const MonthBookDeletion what = deletionOf(flatRate, rowDate, DateTimePicker1->date(), employeeFound);
    // The position is kept across the reopen and clamped to the new count: 7 with 5 rows left
    // lands on 5; a position of 0 or an empty book leaves the cursor where the open put it.
    const int position = book.RecNo();
    deleteMonthBookRow(*dm.ADOconnection1, key, num, what);
    book.Close();
    book.Open();
    if (position > 0 && book.RecordCount() > 0)
        book.setRecNo(std::min(position, book.RecordCount()));
    // ADOTable1 is reopened only after a deletion that also ends the subscription.
    if (what == MonthBookDeletion::EndSubscriptionAndRow) {
        dm.ADOTable1->Close();
        dm.ADOTable1->Open();
    }
}

void TForm36::ToolButton16Click()
{
    ToolButton11->setChecked(false);
    // The search is cleared first and the month filter applied last, so the month filter stands
    // whatever the box's change handler does on the clear.
    Edit12->clear();
    Unit36::MonthBookChangeMode = false;
    DBGrid1->setEditing(false);
    ApplyBookMonthFilter();
}

void TForm36::BitBtn6Click()
{
    frxReport1.resetCodeFilled();
    // Outside a name search the month filter is applied again and the title rebuilt from the
    // picker; in a search, monthTitle is whatever the last month print set, empty before any.
    if (!Unit36::MonthBookNameSearch) {
        ApplyBookMonthFilter();
        monthTitle = text::formatDate(u"MMMM/YYY"_s, DateTimePicker1->date());
    }
    frxReport1.setText(u"Memo69"_s, monthTitle);
    frxReport1.showPreview();
}

void TForm36::BitBtn5Click()
{
    close();
}

// Always lets the window close.
bool TForm36::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}

void TForm36::FormClose()
{
    db::TableObject& book = *DataModule1->Table_com_an;
    // A row in any state but Browse or Inactive is posted first; then the book is left unfiltered
    // and reopened.
    if (book.State() != db::TableObject::DataSetState::Browse &&
        book.State() != db::TableObject::DataSetState::Inactive)
        book.Post();
    book.setFiltered(false);
    book.setFilter(QString());
    book.Close();
    book.Open();
}
