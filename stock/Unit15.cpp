// The window, its controls and lists, the four views, cancel and closing.
#include "stock/Unit15.h"

#include "ui_Unit15.h"

#include "stock/StockCorrections.h"
#include "stock/StockRules.h"
#include "stock/TableSteps.h"
#include "stock/VoucherRules.h"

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
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::StringLiterals;
using stock::reopen;
using stock::search::View;

// Null until assigned; nothing in this file sets it.
TForm15* Form15 = nullptr;

// Registers the stock_search resources. It must run before the first report reads its XML from
// those resources, which is why the constructor calls it inside frxReport1's initializer.
static void initStockSearchResources()
{
    Q_INIT_RESOURCE(stock_search);
}

namespace {

TDataModule1& dm()
{
    return *DataModule1;
}

// Widths by column index, in the order wireControls adds the columns: 5 for the list grid and 9
// for the card grid. FormActivate indexes these arrays by each grid's column count, so a column
// added to a grid needs a width here too.
const int kListWidths[] = {30, 60, 200, 80, 120};
const int kCardWidths[] = {30, 70, 70, 70, 120, 70, 40, 40, 60};

} // namespace

// Members are built in declaration order: frxReport1, then frxReport2, then form. The comma
// operator in frxReport1's initializer registers the resources before either report path is read.
TForm15::TForm15(QWidget* parent)
    : ui::Form(parent), frxReport1((initStockSearchResources(), u":/stock/Unit15_frxReport1.xml"_s)),
      frxReport2(u":/stock/Unit15_frxReport2.xml"_s), form(std::make_unique<Ui::TForm15>())
{
    // The widget pointers copied below are taken from the generated form, so they only hold
    // widgets after setupUi has run.
    form->setupUi(this);
    setObjectName(u"Form15"_s);

    RadioButton1 = form->RadioButton1, RadioButton4 = form->RadioButton4, RadioButton2 = form->RadioButton2;
    RadioButton3 = form->RadioButton3;
    CheckBox1 = form->CheckBox1, CheckBox2 = form->CheckBox2, CheckBox3 = form->CheckBox3;
    CheckBox4 = form->CheckBox4, CheckBox5 = form->CheckBox5, CheckBox6 = form->CheckBox6;
    CheckBox7 = form->CheckBox7;
    ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2, ComboBox3 = form->ComboBox3;
    ComboBox4 = form->ComboBox4;
    Edit1 = form->Edit1, ScrollBar1 = form->ScrollBar1;
    DateTimePicker1 = form->DateTimePicker1, DateTimePicker2 = form->DateTimePicker2;
    DateTimePicker3 = form->DateTimePicker3;
    DBGrid1 = form->DBGrid1, DBGrid2 = form->DBGrid2, ToolBar1 = form->ToolBar1;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton2 = form->ToolButton2, ToolButton6 = form->ToolButton6;
    ToolButton15 = form->ToolButton15;
    BitBtn1 = form->BitBtn1, BitBtn5 = form->BitBtn5, BitBtn2 = form->BitBtn2;
    ProgressBar1 = form->ProgressBar1, Edit2 = form->Edit2, Panel4 = form->Panel4, Label4 = form->Label4;

    ProgressBar1->setRange(0, 1); // empty until a summary is built (a range of 0 would look busy)
    ProgressBar1->setValue(0);
    // The notice is started here and is not stopped anywhere in this file.
    Timer1 = new ui::ScrollingNotice(Label4, 20, 1, 850, -1020);
    Timer1->start();
    // Connections are made last, once every widget pointer above has been set.
    wireControls();
}

TForm15::~TForm15() = default;

void TForm15::wireControls()
{
    // Each pair is a field name and its column title. The index i pairs each entry with
    // kListWidths[i], so the two arrays must stay the same length and order.
    const std::pair<QString, QString> list[] = {{u"Ord"_s, u"الرقم"_s},
                                                {u"Ref"_s, u"رمز المادة"_s},
                                                {u"Désignation"_s, u"تعيين السلعة"_s},
                                                {u"Quantite"_s, u"الكمية"_s},
                                                {u"Prix"_s, u"السعر"_s}};
    for (size_t i = 0; i < std::size(list); ++i)
        DBGrid1->addColumn(list[i].first, list[i].second, kListWidths[i]);
    // A corrected quantity keeps the decimals of the stock's movements: more is refused as typed,
    // naming them, before the row is touched.
    DBGrid1->column(3).typedDecimals = stock::typedQuantityDecimals();
    // Applies the typedDecimals set on column 3, the quantity, to the grid.
    DBGrid1->columnsChanged();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets eventFilter see the grid's key releases.
    DBGrid1->installEventFilter(this);
    const std::pair<QString, QString> card[] = {
        {u"Ord"_s, u"الرقم"_s},        {u"Date_F"_s, u"تاريخ عملية"_s},    {u"N°_BL"_s, u"وصل الدخول"_s},
        {u"N°_BS"_s, u"وصل الخروج"_s}, {u"Nom"_s, u"الإتجاه أو المصدر"_s}, {u"Prix_U"_s, u"سعر.و"_s},
        {u"Quantite_L"_s, u"دخول"_s},  {u"Quantite_S"_s, u"خروج"_s},       {u"Reste"_s, u"باقي المخزون"_s}};
    // Every card column is read-only, so the card can only be viewed.
    for (size_t i = 0; i < std::size(card); ++i)
        DBGrid2->addColumn(card[i].first, card[i].second, kCardWidths[i]).readOnly = true;
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Each lambda captures its own view by value. The last branch of both the choice and the
    // switch falls to RadioButton3 and the supply view.
    for (const stock::search::View v : {View::Stock, View::Stock3112, View::Consumption, View::Supply}) {
        QRadioButton* b = v == View::Stock         ? RadioButton1
                          : v == View::Stock3112   ? RadioButton4
                          : v == View::Consumption ? RadioButton2
                                                   : RadioButton3;
        ui::onRadioClick(b, this, [this, v] {
            switch (v) {
            case View::Stock:
                RadioButton1Click();
                break;
            case View::Stock3112:
                RadioButton4Click();
                break;
            case View::Consumption:
                RadioButton2Click();
                break;
            default:
                RadioButton3Click();
                break;
            }
        });
    }
    ui::onCheckBoxClick(CheckBox1, this, [this] { CheckBox1Click(); });
    ui::onCheckBoxClick(CheckBox2, this, [this] { CheckBox2Click(); });
    ui::onCheckBoxClick(CheckBox3, this, [this] { CheckBox3Click(); });
    ui::onCheckBoxClick(CheckBox4, this, [this] { CheckBox4Click(); });
    ui::onCheckBoxClick(CheckBox5, this, [this] { CheckBox5Click(); });
    ui::onCheckBoxClick(CheckBox6, this, [this] { CheckBox6Click(); });
    // CheckBox7 has no handler: the print reads it.
    ui::onComboChange(ComboBox1, this, [this] { ComboBox1Change(); });
    ui::onComboChange(ComboBox2, this, [this] { ComboBox2Change(); });
    ui::onComboChange(ComboBox3, this, [this] { ComboBox3Change(); });
    ui::onComboChange(ComboBox4, this, [this] { ComboBox4Change(); });
    ui::on(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    ui::on(DateTimePicker2, &ui::DatePicker::Change, this, [this] { DateTimePicker2Change(); });
    ui::on(DateTimePicker3, &ui::DatePicker::Change, this, [this] { DateTimePicker3Change(); });

    // Binds a member-function pointer to a button. Navigate applies it to whichever table DBGrid1
    // shows at click time.
    auto navigate = [this](QToolButton* b, void (db::TableObject::*move)()) {
        ui::on(b, &QToolButton::clicked, this, [this, move] { Navigate(move); });
    };
    navigate(ToolButton1, &db::TableObject::First);
    navigate(ToolButton3, &db::TableObject::Last);
    navigate(ToolButton5, &db::TableObject::Prior);
    navigate(ToolButton7, &db::TableObject::Next);
    ui::on(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });
    ui::on(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    ui::on(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Closing either preview runs the same handler.
    frxReport1.onPreviewClosed([this] { frxReport1ClosePreview(); });
    frxReport2.onPreviewClosed([this] { frxReport1ClosePreview(); });

    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& f) { DBGrid1CellClick(f); });
    ui::on(DBGrid1, &ui::DBGrid::ColEnter, this, [this] { DBGrid1ColEnter(); });
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) { DBGrid1KeyDown(e); });
    ui::onExit(DBGrid1, this, [this] { DBGrid1Exit(); });
}

// A key release on DBGrid1 runs DBGrid1KeyUp through ui::guarded. The event is still passed on to
// the base filter, so it is never consumed here.
bool TForm15::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyRelease)
        ui::guarded(this, [this] { DBGrid1KeyUp(); });
    return ui::Form::eventFilter(watched, event);
}

// The buttons are tested in this order and the first checked one wins. With none checked, the
// result is None.
View TForm15::view() const
{
    if (RadioButton1->isChecked())
        return View::Stock;
    if (RadioButton4->isChecked())
        return View::Stock3112;
    if (RadioButton2->isChecked())
        return View::Consumption;
    if (RadioButton3->isChecked())
        return View::Supply;
    return View::None;
}

QString TForm15::article() const
{
    return ComboBox1->currentText();
}

QString TForm15::category() const
{
    return ComboBox2->currentText();
}

QString TForm15::receiver() const
{
    return ComboBox3->currentText();
}

QString TForm15::supplier() const
{
    return ComboBox4->currentText();
}

// No range exists unless CheckBox6 is ticked. The two dates are passed as picked, with no ordering
// check here.
std::optional<stock::search::DateRange> TForm15::range() const
{
    if (!CheckBox6->isChecked())
        return std::nullopt;
    return stock::search::DateRange{DateTimePicker2->date(), DateTimePicker3->date()};
}

// The arguments do not follow the box numbers: number enables CheckBox5 and supplier enables
// CheckBox4.
void TForm15::setSearchOptions(bool article, bool category, bool receiver, bool number, bool supplier)
{
    CheckBox1->setEnabled(article);
    CheckBox2->setEnabled(category);
    CheckBox3->setEnabled(receiver);
    CheckBox5->setEnabled(number);
    CheckBox4->setEnabled(supplier);
}

// Unticks the five search options only; CheckBox6 (the range) and CheckBox7 are left as they are.
void TForm15::untickOptions()
{
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox5, CheckBox4})
        b->setChecked(false);
}

// Index -1 drops the selection. An editable combo can still show typed text, so that text is
// cleared as well.
void TForm15::noSelection(QComboBox* combo)
{
    ui::setComboIndex(combo, -1);
    if (combo->isEditable())
        ui::setComboText(combo, QString());
}

void TForm15::resetList(QComboBox* combo, bool enabled)
{
    noSelection(combo);
    combo->setEnabled(enabled);
}

// With disable false, each list loses its selection but keeps its enabled state.
void TForm15::clearLists(bool disable)
{
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
        noSelection(c);
        if (disable)
            c->setEnabled(false);
    }
}

void TForm15::clearNumber()
{
    Edit1->clear();
    Edit1->setEnabled(false);
}

// Turning the mode off hides the card grid; turning it on does not show it.
void TForm15::setCardMode(bool on)
{
    StockCardMode = on;
    if (!on)
        DBGrid2->hide();
}

void TForm15::showOn(db::DataSource* source)
{
    // Only this grid goes blank or changes: every data source stays enabled for its other readers.
    DBGrid1->setDataSource(source);
    // The grid is enabled even when it is given no source.
    DBGrid1->setEnabled(true);
}

// RadioButton4 is not unchecked here, so view() can still return Stock3112 afterwards;
// FormActivate unchecks it separately.
void TForm15::unselectViews()
{
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        ui::uncheckRadio(b);
}

// Both summaries read Bon_sort_ligne2. With no view chosen the result is null, so callers must
// check it.
db::TableObject* TForm15::shownTable()
{
    switch (view()) {
    case View::Stock:
        return dm().Stock;
    case View::Stock3112:
        return dm().Stock31_12;
    case View::Consumption:
    case View::Supply:
        return dm().Bon_sort_ligne2;
    case View::None:
        break;
    }
    return nullptr;
}

// Rebuilds all four lists from their tables. It ends with clearLists(true), so the lists are
// filled but unselected and disabled until a view enables them.
void TForm15::fillLists()
{
    TDataModule1& d = dm();
    ComboBox1->clear();
    d.Stock->setIndexFieldNames(u"Désignation"_s);
    {
        db::ViewReader stock(*d.Stock);
        QStringList names;
        while (stock.next())
            names << db::toText(stock.value(u"Désignation"_s));
        ComboBox1->addItems(names);
    }
    ComboBox2->clear();
    // Fourteen categories are added at indices 0 to 13. The insert at 13 places N between M and O,
    // pushing O to 14, for 15 items in all.
    for (const QChar letter : QStringView(u"FGHIABCDEJKLMO"))
        ComboBox2->addItem(stock::categoryText(letter));
    ComboBox2->insertItem(13, stock::categoryText(u'N') + u' ');
    ComboBox3->clear();
    d.ADOTable1->setIndexFieldNames(u"Nom"_s);
    ComboBox3->addItems(stock::receiverNames(*d.ADOTable1));
    ComboBox4->clear();
    {
        db::TableReader suppliers(*d.ADOconnection1, u"Fourn"_s);
        QStringList names;
        while (suppliers.next())
            names << db::toText(suppliers.value(u"Fourn"_s));
        ComboBox4->addItems(names);
    }
    clearLists(true);
}

// Runs on each activation. Column widths are set back from the arrays, the card table Fiche_S is
// emptied, and the movement tables are reopened.
void TForm15::FormActivate()
{
    TDataModule1& d = dm();
    for (ui::DatePicker* p : {DateTimePicker1, DateTimePicker2, DateTimePicker3})
        p->setDate(text::today());
    // i reaches DBGrid1's column count, which must not exceed the five widths in kListWidths.
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = kListWidths[i];
    DBGrid1->columnsChanged();
    for (int i = 0; i < DBGrid2->columnCount(); ++i)
        DBGrid2->column(i).width = kCardWidths[i];
    DBGrid2->columnsChanged();
    // A title wider than its column widens it rather than being cut.
    DBGrid1->fitTitles();
    DBGrid2->fitTitles();

    clearNumber();
    setSearchOptions(false, false, false, false, false);
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6})
        b->setChecked(false);
    clearLists(true);

    d.Fiche_S->setFiltered(false);
    reopen(*d.Fiche_S);
    d.Fiche_S->DeleteAll();
    for (db::TableObject* t :
         {d.Stock, d.Stock31_12, d.Bon_L, d.Bon_ligne, d.Bon_sort, d.Bon_sort_ligne2, d.Bon_sort_ligne})
        reopen(*t);

    ScrollBar1->setEnabled(false);
    unselectViews();
    ui::uncheckRadio(RadioButton4);
    media::PlayOpenSound();
    // The grid stays blank until a view is chosen.
    showOn(nullptr);
    fillLists();

    // While the window is open, what is typed into the stock and the carried-over stock keeps to
    // the rules of what a stock may hold, and a changed carried-over quantity moves the stock.
    corrections.reset();
    corrections = std::make_unique<stock::CorrectionRules>(*d.ADOconnection1, *d.Stock, *d.Stock31_12);
}

// ---- views ----

void TForm15::RadioButton1Click()
{
    TDataModule1& d = dm();
    // Deletion and correction mode are offered only in the two stock views; summaryView disables
    // them.
    ToolButton2->setEnabled(true);
    ToolButton6->setEnabled(true);
    d.Stock->setFiltered(false);
    setCardMode(false);
    showOn(d.DataSource17);
    untickOptions();
    ScrollBar1->setEnabled(false);
    setSearchOptions(true, true, false, false, false);
    clearLists(true);
    clearNumber();
    d.Stock->First();
}

void TForm15::RadioButton4Click()
{
    TDataModule1& d = dm();
    DBGrid2->hide();
    // The grid is blanked while the options are reset, then shows the carried-over stock through
    // DataSource31, indexed by designation, from its first record.
    showOn(nullptr);
    ToolButton2->setEnabled(true);
    ToolButton6->setEnabled(true);
    untickOptions();
    ScrollBar1->setEnabled(false);
    setSearchOptions(true, true, false, false, false);
    clearLists(true);
    clearNumber();
    showOn(d.DataSource31);
    d.Stock31_12->setIndexFieldNames(u"Désignation"_s);
    d.Stock31_12->First();
}

void TForm15::RadioButton2Click()
{
    summaryView(View::Consumption);
}

void TForm15::RadioButton3Click()
{
    summaryView(View::Supply);
}

void TForm15::summaryView(View chosen)
{
    // Clearing the reason first means a failure from the previous summary does not refuse the
    // documents of the new one.
    summaryStopped.clear();
    setCardMode(false);
    ToolButton2->setEnabled(false);
    ToolButton6->setEnabled(false);
    showOn(nullptr);
    const bool consumption = chosen == View::Consumption;
    // For example, Supply gives article, category, number and supplier enabled, with receiver off.
    // Consumption gives receiver on and supplier off.
    setSearchOptions(true, true, consumption, true, !consumption);
    untickOptions();
    clearLists(true);
    clearNumber();
    if (consumption)
        buildConsumption();
    else
        buildSupply();
}

// ---- cancel and closing ----

void TForm15::ToolButton15Click()
{
    TDataModule1& d = dm();
    // Leaves correction mode by unchecking ToolButton6. Pending edits in the voucher, line and
    // stock tables are then cancelled and their filters dropped.
    ToolButton6->setChecked(false);
    for (db::TableObject* t :
         {d.Bon_sort_ligne2, d.Bon_sort_ligne, d.Bon_sort, d.Bon_L, d.Bon_ligne, d.Stock, d.Stock31_12}) {
        t->Cancel();
        t->setFiltered(false);
    }
    untickOptions();
    ScrollBar1->setEnabled(false);
    clearLists(true);
    clearNumber();
    setCardMode(false);
    if (view() == View::Stock || view() == View::Stock3112) {
        ToolButton2->setEnabled(true);
        ToolButton6->setEnabled(true);
    }
    // The shown table, which can be one outside the list above, also has its pending edit
    // cancelled before the correction is released.
    if (db::TableObject* shown = DBGrid1->table())
        shown->Cancel();
    releaseCorrection(true);
}

void TForm15::BitBtn2Click()
{
    close();
}

// Always returns true, so closing is never refused. Filters are dropped and lines are attached
// again to their vouchers' sources on N°_BS and N°_BL. The correction rules are destroyed, so they
// no longer apply once the window closes.
bool TForm15::FormCloseQuery()
{
    TDataModule1& d = dm();
    for (db::TableObject* t : {d.Stock, d.Stock31_12, d.Fourn, d.Bon_sort, d.Bon_sort_ligne, d.Bon_ligne,
                               d.Bon_sort_ligne2, d.Bon_L})
        t->setFiltered(false);
    stock::search::attachLines(*d.Bon_sort_ligne, d.DataSource18, u"N°_BS"_s);
    stock::search::attachLines(*d.Bon_ligne, d.DataSource14, u"N°_BL"_s);
    for (db::TableObject* t :
         {d.Stock, d.Stock31_12, d.Fiche_S, d.Bon_L, d.Bon_ligne, d.Bon_sort_ligne2, d.Bon_sort_ligne})
        reopen(*t);
    DBGrid2->hide();
    DBGrid2->setDataSource(nullptr);
    setCardMode(false);
    unselectViews();
    untickOptions();
    setSearchOptions(false, false, false, false, false);
    // False leaves the lists' enabled state as it is.
    clearLists(false);
    Edit1->clear();
    corrections.reset();
    return true;
}

void TForm15::FormClose()
{
    media::PlayCloseSound();
}
