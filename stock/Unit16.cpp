/*
 * The canteen day window. The constructor binds the designer's widgets to named members, sets up
 * the staff grid shown through DataSource1, and connects every control to its handler. Activating
 * the window or picking another day resets the meal counts and the save state, then reopens the
 * staff table (ADOTable1). A day change and closing both go through an unsaved-entry check that
 * can save through BitBtn11, which disarmSave disables while also clearing DaySheetPrinted. The
 * three menus are built by appending list choices to the memo picked by the radio buttons. Closing
 * unfilters and reopens the shared tables.
 */
#include "stock/Unit16.h"

#include "ui_Unit16.h"

#include "stock/CanteenCommonTable.h"
#include "stock/CanteenDayTables.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

// Null until the window is created elsewhere.
TForm16* Form16 = nullptr;

namespace Unit16 {
// Reset on activation and on a day change. The save path given to setEntrySave reports its value
// as the save's outcome.
bool CommonTableSaved = false;
// Cleared by disarmSave. warnUnsavedDay warns only while it is true.
bool DaySheetPrinted = false;
} // namespace Unit16

// Q_INIT_RESOURCE must be invoked outside any namespace, which is why this file-level helper
// exists. It registers the canteen_reports resources.
static void initCanteenResources()
{
    Q_INIT_RESOURCE(canteen_reports);
}

namespace {

// Gives ":/stock/" plus the name, e.g. ":/stock/Unit16_frxReport1.xml". The resources are
// registered first, since this runs in a member initializer before the constructor body.
QString resourceTemplate(const char16_t* name)
{
    initCanteenResources();
    return u":/stock/"_s + QString::fromUtf16(name);
}

} // namespace

TForm16::TForm16(QWidget* parent)
    : ui::Form(parent), frxReport1(resourceTemplate(u"Unit16_frxReport1.xml")),
      form(std::make_unique<Ui::TForm16>())
{
    form->setupUi(this);
    setObjectName(u"Form16"_s);

    // Each line edit named EditN, with N below edits.size(), goes into slot N; for example,
    // "Edit12" fills edits[12]. Slot 0 and edits with other names stay unset.
    static const QRegularExpression editName(u"^Edit(\\d+)$"_s);
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const auto m = editName.match(e->objectName());
        if (m.hasMatch() && m.captured(1).toInt() < int(edits.size()))
            edits[size_t(m.captured(1).toInt())] = e;
    }
    QLineEdit** const named[] = {
        &Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9,  &Edit10, &Edit11,
        &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19, &Edit20, &Edit21, &Edit22,
        &Edit23, &Edit24, &Edit25, &Edit26, &Edit27, &Edit28, &Edit29, &Edit30, &Edit31, &Edit32, &Edit33,
        &Edit34, &Edit35, &Edit36, &Edit37, &Edit38, &Edit39, &Edit40, &Edit41, &Edit42, &Edit43, &Edit44,
        &Edit45, &Edit46, &Edit47, &Edit48, &Edit49, &Edit50, &Edit51, &Edit52, &Edit53, &Edit54, &Edit55,
        &Edit56, &Edit57, &Edit58, &Edit59, &Edit60, &Edit61, &Edit62, &Edit63, &Edit64};
    // Edit1 to Edit64 take slots 1 to 64, so edits needs at least 65 slots.
    for (size_t i = 0; i < std::size(named); ++i)
        *named[i] = edits[i + 1];

    DateTimePicker1 = form->DateTimePicker1;
    BitBtn1 = form->BitBtn1, BitBtn2 = form->BitBtn2, BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4;
    ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2, ComboBox3 = form->ComboBox3;
    ComboBox4 = form->ComboBox4;
    RadioButton1 = form->RadioButton1, RadioButton2 = form->RadioButton2, RadioButton3 = form->RadioButton3;
    Memo1 = form->Memo1, Memo2 = form->Memo2, Memo3 = form->Memo3;
    BitBtn8 = form->BitBtn8, BitBtn7 = form->BitBtn7, BitBtn9 = form->BitBtn9;
    ProgressBar1 = form->ProgressBar1;
    StaticText1 = form->StaticText1, StaticText2 = form->StaticText2, StaticText3 = form->StaticText3;
    StaticText4 = form->StaticText4, StaticText6 = form->StaticText6, StaticText7 = form->StaticText7;
    StaticText8 = form->StaticText8, StaticText9 = form->StaticText9, StaticText10 = form->StaticText10;
    StaticText11 = form->StaticText11;
    DBGrid1 = form->DBGrid1;
    BitBtn31 = form->BitBtn31, BitBtn11 = form->BitBtn11, BitBtn32 = form->BitBtn32;
    BitBtn6 = form->BitBtn6, BitBtn5 = form->BitBtn5;

    // The grid is set up before the controls are wired, and the count edits bound above must exist
    // before wireControls reads them.
    setUpGrid();
    wireControls();
    wireCountPanel();
}

TForm16::~TForm16() = default;

// Numbers start at 1. Zero, or a number past the array, fails the debug assertion.
QLineEdit* TForm16::edit(int number) const
{
    Q_ASSERT(number > 0 && number < int(edits.size()));
    return edits[size_t(number)];
}

QLineEdit* TForm16::edit(const QString& name) const
{
    // Reads the number after the four letters of "Edit", so "Edit37" gives edit(37). A name not in
    // that form yields 0, which the assertion rejects.
    return edit(name.mid(4).toInt());
}

QPushButton* TForm16::changeButton(int k) const
{
    // k runs from 1 to kClassCount and picks a fixed button number; for example, class 3 gives
    // BitBtn15. findChild returns null when no such button exists.
    static const int numbers[kClassCount] = {13, 12, 15, 17, 20, 22, 24, 26, 28, 30};
    return findChild<QPushButton*>(u"BitBtn"_s + QString::number(numbers[k - 1]));
}

QPushButton* TForm16::storeButton(int k) const
{
    // Same mapping for the store buttons; for example, class 1 gives BitBtn10.
    static const int numbers[kClassCount] = {10, 14, 16, 18, 19, 21, 23, 25, 27, 29};
    return findChild<QPushButton*>(u"BitBtn"_s + QString::number(numbers[k - 1]));
}

QString TForm16::unsavedDayWarning()
{
    return u"لم تقم بحفظ الطاولة المشتركة ،قم بحفظها أولا "_s;
}

QString TForm16::noDinersWarning()
{
    return u"!يجب عليك ملأ عدد التلاميذ الحاضرين"_s;
}

QString TForm16::incompleteTariffsNotice()
{
    return u"جدول أسعار الإطعام ناقص: يجب أن يحتوي على عشرة أسعار"_s;
}

void TForm16::setUpGrid()
{
    struct Column
    {
        const char16_t* field;
        const char16_t* title;
        int width;
    };
    static const Column columns[] = {{u"check1", u"تحيين", 35},
                                     {u"Nom", u"اللقب", 65},
                                     {u"Prénom", u"الإسم", 60},
                                     {u"Fonction", u"الوظيفة", 90},
                                     {u"Petit_déj", u"ف/ص", 30},
                                     {u"Déjener", u"غداء", 30},
                                     {u"Diner", u"عشاء", 30},
                                     {u"forfitaire_int", u"جزافي/د", 48},
                                     {u"forfitaire_ext", u"جزافي/خ", 48}};
    QFont bold = DBGrid1->font();
    bold.setBold(true);
    // Nine read-only columns with bold titles. A column becomes a check box when markColumnOf
    // knows its field.
    for (const Column& c : columns) {
        ui::GridColumn& column =
            DBGrid1->addColumn(QString::fromUtf16(c.field), QString::fromUtf16(c.title), c.width);
        column.readOnly = true;
        column.titleFont = bold;
        column.checkBox = markColumnOf(column.fieldName).has_value();
    }
    const QColor paleGreen(0xcc, 0xff, 0xcc);
    // The first and the last two columns get their own background colours.
    DBGrid1->column(0).colour = paleGreen;
    DBGrid1->column(7).colour = paleGreen;
    DBGrid1->column(8).colour = palette().color(QPalette::ToolTipBase);
    DBGrid1->columnsChanged();
    DBGrid1->tickFocusColour = QColor(0, 0x80, 0);
    // Members of the common table stand out in yellow.
    DBGrid1->onDrawCell = [](const ui::GridRow& row, const ui::GridColumn& column, ui::CellStyle& style) {
        // Cells of rows whose check1 is true are drawn yellow, except in check-box columns.
        if (!column.checkBox && row.isTrue(u"check1"_s))
            style.background = QColor(Qt::yellow);
    };
}

void TForm16::wireControls()
{
    ui::on(DateTimePicker1, &ui::DatePicker::Change, this, [this] { DateTimePicker1Change(); });
    ui::on(DateTimePicker1, &ui::DatePicker::CloseUp, this, [this] { DateTimePicker1CloseUp(); });
    // A click on the picker, before its calendar opens.
    DateTimePicker1->installEventFilter(this);
    // The picker's inner line edit receives clicks on the date text, so it is filtered too.
    // eventFilter checks both objects.
    if (auto* line = DateTimePicker1->findChild<QLineEdit*>())
        line->installEventFilter(this);

    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Each list is captured by its lambda, so a change appends that list's text through
    // ComboBoxClick.
    for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        ui::onComboChange(list, this, [this, list] { ComboBoxClick(list); });
    ui::on(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    ui::on(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    ui::on(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    ui::onEditChange(Edit12, this, [this] { Edit12Change(); });
    ui::on(BitBtn31, &QPushButton::clicked, this, [this] { BitBtn31Click(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& field) { DBGrid1CellClick(field); });
    ui::on(BitBtn11, &QPushButton::clicked, this, [this] { BitBtn11Click(); });
    ui::on(BitBtn32, &QPushButton::clicked, this, [this] { BitBtn32Click(); });

    // The day's counts changed and the day not saved are asked about on closing. Yes saves the
    // day through its save button, once its sheet is printed; before, the window stays with
    // the counts and says so.
    std::vector<QWidget*> counts;
    // One edit per class and meal, in class then meal order. These are the boxes the unsaved-entry
    // check watches.
    for (int k = 1; k <= kClassCount; ++k)
        for (Meal meal : kMeals)
            counts.push_back(edit(countField(k, meal)));
    setEntryBoxes(counts);
    setEntrySave([this] {
        // A disabled BitBtn11 means the sheet is not printed (see disarmSave). The notice shows
        // and the save counts as refused.
        if (!BitBtn11->isEnabled()) {
            ui::showMessage(unsavedDayWarning());
            return false;
        }
        BitBtn11Click();
        // The answer counts as saved only if CommonTableSaved is true after the save click.
        return Unit16::CommonTableSaved;
    });
    ui::on(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
}

// ---- the day ---------------------------------------------------------------------------------

void TForm16::disarmSave()
{
    BitBtn11->setEnabled(false);
    Unit16::DaySheetPrinted = false;
    // Edit64 goes back to "0" along with the save state.
    Edit64->setText(u"0"_s);
}

void TForm16::FormActivate()
{
    // Each activation starts afresh on today's date. shownDay records the date, so that a refused
    // day change can be undone. The staff, stock and voucher tables are reopened, and the tariff
    // button works only with a complete tariff table.
    TDataModule1& dm = *DataModule1;
    Unit16::CommonTableSaved = false;
    disarmSave();
    DBGrid1->setDataSource(dm.DataSource1);
    dm.DataSource1->setEnabled(true);
    DateTimePicker1->setDate(text::today());
    shownDay = DateTimePicker1->date();
    zeroCounts();
    // Widths are reapplied in setUpGrid's column order.
    const int widths[] = {35, 65, 60, 90, 30, 30, 30, 48, 48};
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = widths[i];
    DBGrid1->columnsChanged();
    showDay();
    dm.ADOTable1->Close();
    dm.ADOTable1->Open();
    dm.ADOTable1->First();
    for (db::TableObject* t :
         {dm.Stock, dm.Fiche_S, dm.Bon_L, dm.Bon_ligne, dm.Bon_sort, dm.Bon_sort_ligne}) {
        t->Close();
        t->Open();
    }
    media::PlayOpenSound();
    BitBtn6->setEnabled(tariffsComplete);
    if (!tariffsComplete)
        ui::showMessage(incompleteTariffsNotice());
}

void TForm16::DateTimePicker1Change()
{
    // Counts typed for the day shown and not saved are asked about first, as at closing: saved
    // (through the day's save), dropped, or kept with the day they were typed for.
    if (!unsavedEntryAnswered()) {
        DateTimePicker1->setDate(shownDay);
        return;
    }
    // A confirmed change resets the save state and the counts, reloads the staff at the first row,
    // and starts a new entry round for the unsaved-entry check.
    shownDay = DateTimePicker1->date();
    disarmSave();
    Unit16::CommonTableSaved = false;
    zeroCounts();
    showDay();
    db::TableObject& employe = *DataModule1->ADOTable1;
    employe.Close();
    employe.Open();
    employe.First();
    startEntry();
}

bool TForm16::warnUnsavedDay()
{
    // Warns only when the sheet is printed, the common table is unsaved, and diners remain once
    // classes 3 and 4 are taken off. For example, Edit11 = 120, Edit56 = 15 and Edit57 = 5 leave
    // 100, so it warns; 20 − 15 − 5 = 0 does not.
    if (!Unit16::DaySheetPrinted || Unit16::CommonTableSaved)
        return false;
    // Classes 3 and 4 are the flat-rate subscribers, who stay from day to day.
    if (readCount(Edit11->text()) - readCount(Edit56->text()) - readCount(Edit57->text()) <= 0)
        return false;
    // The save button takes the focus before the notice opens: Enter once it is answered saves.
    BitBtn11->setFocus(Qt::OtherFocusReason);
    ui::showMessage(unsavedDayWarning());
    return true;
}

void TForm16::DateTimePicker1CloseUp()
{
    warnUnsavedDay();
}

bool TForm16::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses on the picker or its line edit are checked. Every other event goes to the
    // base filter.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == DateTimePicker1 || watched == DateTimePicker1->findChild<QLineEdit*>())) {
        // A warning takes the click: the calendar does not open behind it.
        bool warned = false;
        ui::guarded(this, [&] { warned = warnUnsavedDay(); });
        if (warned)
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void TForm16::BitBtn5Click()
{
    close();
}

bool TForm16::FormCloseQuery()
{
    // The window always closes; the tables are put back as far as they can be.
    ui::guarded(this, [] {
        TDataModule1& dm = *DataModule1;
        // The four tables are unfiltered before the reopening loop, so each one reopens showing
        // all its rows.
        for (db::TableObject* t : {dm.Stock, dm.Stock31_12, dm.ADOTable1, dm.Table_com})
            t->setFiltered(false);
        restoreVoucherLines(dm);
        for (db::TableObject* t : {dm.ADOTable1, dm.Table_com, dm.Stock, dm.Fiche_S, dm.Bon_L, dm.Bon_ligne,
                                   dm.Bon_sort, dm.Bon_sort_ligne}) {
            t->Close();
            t->Open();
        }
    });
    media::PlayCloseSound();
    return true;
}

// ---- menus and the name search -----------------------------------------------------------------

void TForm16::BitBtn1Click()
{
    ComboBox1->setEnabled(true);
}

void TForm16::BitBtn2Click()
{
    ComboBox2->setEnabled(true);
}

void TForm16::BitBtn3Click()
{
    ComboBox3->setEnabled(true);
}

void TForm16::BitBtn4Click()
{
    ComboBox4->setEnabled(true);
}

void TForm16::ComboBoxClick(QComboBox* list)
{
    // The choice is appended after " - " to the menu of the ticked radio button; a menu reading
    // "Soup" becomes "Soup - Bread". With no radio button ticked, nothing is added.
    QPlainTextEdit* menu = RadioButton1->isChecked()   ? Memo1
                           : RadioButton2->isChecked() ? Memo2
                           : RadioButton3->isChecked() ? Memo3
                                                       : nullptr;
    if (menu)
        menu->setPlainText(menu->toPlainText() + u" - "_s + list->currentText());
}

void TForm16::BitBtn8Click()
{
    Memo1->clear();
}

void TForm16::BitBtn7Click()
{
    Memo2->clear();
}

void TForm16::BitBtn9Click()
{
    Memo3->clear();
}

void TForm16::Edit12Change()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    // Every change lifts the filter first, so clearing the box shows all the staff.
    employe.setFiltered(false);
    if (Edit12->text().isEmpty())
        return;
    // The typed text is a literal prefix of the first name: wildcards and quotes stay characters.
    employe.setFilter(
        db::FilterBuilder().like(u"Prénom"_s, Edit12->text(), db::FilterBuilder::Prefix).text());
    employe.setFiltered(true);
}

void TForm16::BitBtn31Click()
{
    // Lifts the name filter and reloads the staff at the first row.
    db::TableObject& employe = *DataModule1->ADOTable1;
    employe.setFiltered(false);
    employe.Close();
    employe.Open();
    employe.First();
}
