#include "stock/Unit14.h"

#include "ui_Unit14.h"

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
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollingNotice.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using stock::reopen;

TForm14* Form14 = nullptr;

static void initStockVoucherResources()
{
    Q_INIT_RESOURCE(stock_vouchers);
}

namespace {

const int kColumnWidths[] = {35, 50, 120, 180, 80};

TDataModule1& dm()
{
    return *DataModule1;
}

QString field(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsString();
}

} // namespace

QString TForm14::numberInUseWarning()
{
    return u"هذا الرقم موجود من قبل"_s;
}

TForm14::TForm14(QWidget* parent)
    : ui::Form(parent), frxReport1((initStockVoucherResources(), u":/stock/Unit14_frxReport1.xml"_s)),
      form(std::make_unique<Ui::TForm14>())
{
    form->setupUi(this);
    setObjectName(u"Form14"_s);

    Label8 = form->Label8, DBGrid1 = form->DBGrid1, GroupBox1 = form->GroupBox1, Edit1 = form->Edit1;
    ComboBox3 = form->ComboBox3, DateTimePicker1 = form->DateTimePicker1, BitBtn1 = form->BitBtn1;
    GroupBox2 = form->GroupBox2, ComboBox2 = form->ComboBox2;
    Edit3 = form->Edit3, Edit5 = form->Edit5, Edit2 = form->Edit2, Edit4 = form->Edit4;
    BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4, ToolBar1 = form->ToolBar1, ToolBar2 = form->ToolBar2;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton9 = form->ToolButton9, ToolButton11 = form->ToolButton11;
    ToolButton13 = form->ToolButton13, ToolButton15 = form->ToolButton15;
    ToolButton8 = form->ToolButton8, ToolButton10 = form->ToolButton10, ToolButton12 = form->ToolButton12;
    ToolButton14 = form->ToolButton14, ToolButton16 = form->ToolButton16, ToolButton17 = form->ToolButton17;
    ToolButton18 = form->ToolButton18, ToolButton20 = form->ToolButton20;
    Panel1 = form->Panel1, BitBtn5 = form->BitBtn5, BitBtn2 = form->BitBtn2, Edit9 = form->Edit9;
    DateTimePicker2 = form->DateTimePicker2, Panel4 = form->Panel4, Label20 = form->Label20;

    keyPreview = true;
    enterMovesFocus = true;
    Timer1 = new ui::ScrollingNotice(Label20, 20, 1, 750, -950);
    Timer1->start();
    wireControls();
}

TForm14::~TForm14() = default;

void TForm14::wireControls()
{
    const std::pair<QString, QString> columns[] = {{u"Ord"_s, u"الرقم"_s},
                                                   {u"Ref"_s, u"الرمز"_s},
                                                   {u"Categ"_s, u"الفئة"_s},
                                                   {u"Désignation"_s, u"تعيين السلعة"_s},
                                                   {u"Quantite"_s, u"الكمية"_s}};
    for (size_t i = 0; i < std::size(columns); ++i)
        DBGrid1->addColumn(columns[i].first, columns[i].second, kColumnWidths[i]);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);

    // Sizes of the columns the texts go to.
    ComboBox3->lineEdit()->setMaxLength(150);
    ComboBox2->lineEdit()->setMaxLength(150);
    Edit4->setMaxLength(255);
    ui::digitsOnly(Edit3, u",."_s);
    ui::autoComplete(ComboBox3);
    ui::autoComplete(ComboBox2);

    auto click = [this](QToolButton* b, void (TForm14::*handler)()) {
        ui::on(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    auto moveVoucher = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [this, step] {
            (dm().Bon_sort->*step)();
            VoucherMoved();
        });
    };
    auto moveLine = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [this, step] {
            (dm().Bon_sort_ligne->*step)();
            LineMoved();
        });
    };
    moveVoucher(ToolButton1, &db::TableObject::First);
    moveVoucher(ToolButton3, &db::TableObject::Last);
    moveVoucher(ToolButton5, &db::TableObject::Prior);
    moveVoucher(ToolButton7, &db::TableObject::Next);
    moveLine(ToolButton8, &db::TableObject::First);
    moveLine(ToolButton10, &db::TableObject::Last);
    moveLine(ToolButton12, &db::TableObject::Prior);
    moveLine(ToolButton14, &db::TableObject::Next);
    click(ToolButton9, &TForm14::ToolButton9Click);
    click(ToolButton11, &TForm14::ToolButton11Click);
    click(ToolButton13, &TForm14::ToolButton13Click);
    click(ToolButton15, &TForm14::ToolButton15Click);
    click(ToolButton16, &TForm14::ToolButton16Click);
    click(ToolButton17, &TForm14::ToolButton17Click);
    click(ToolButton18, &TForm14::ToolButton18Click);
    click(ToolButton20, &TForm14::ToolButton15Click);

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::onEnter(ComboBox2, this, [this] { ComboBox2Enter(); });
    ui::onComboChange(ComboBox2, this, [this] { ComboBox2Change(); });
    // The stock box follows the designation whoever changes it.
    connect(ComboBox2->lineEdit(), &QLineEdit::textChanged, this,
            [this] { ui::guarded(this, [this] { showStock(); }); });
    ui::onExit(ComboBox2, this, [this] { ComboBox2Exit(); });
    ui::onExit(Edit3, this, [this] { Edit3Exit(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // The number field takes its own Enter instead of moving on.
    ui::onEnter(Edit1, this, [this] { keyPreview = false; });
    ui::onExit(Edit1, this, [this] { keyPreview = true; });
    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyPress(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this] { GridMoved(); });
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this] { GridMoved(); });
}

bool TForm14::eventFilter(QObject* watched, QEvent* event)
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
    return ui::Form::eventFilter(watched, event);
}

void TForm14::setMode(bool* mode)
{
    ExitAddVoucherMode = ExitSearchMode = ExitChangeLineMode = ExitAddLineMode = false;
    if (mode)
        *mode = true;
}

void TForm14::enableVoucherButtons()
{
    for (QToolButton* b : {ToolButton9, ToolButton13, ToolButton17, ToolButton11, ToolButton18, ToolButton16})
        b->setEnabled(true);
}

void TForm14::showLines(bool shown)
{
    // Only this grid goes blank: the data source stays enabled for every other reader of the lines.
    DBGrid1->setDataSource(shown ? dm().DataSource19 : nullptr);
}

stock::VoucherTables TForm14::tables()
{
    return {*dm().ADOconnection1, *dm().Stock, *dm().Bon_sort_ligne, *dm().Bon_sort};
}

void TForm14::display()
{
    db::TableObject& vouchers = *dm().Bon_sort;
    if (vouchers.IsEmpty()) {
        Edit1->clear();
        ui::setComboText(ComboBox3, QString());
    } else {
        Edit1->setText(field(vouchers, u"N°_BS"_s));
        DateTimePicker1->setDate(vouchers.FieldByName(u"Date_BS"_s)->AsDateTime().date());
        ui::setComboText(ComboBox3, field(vouchers, u"Fonc"_s));
    }
    db::TableObject& lines = *dm().Bon_sort_ligne;
    if (lines.IsEmpty()) {
        for (QLineEdit* e : {Edit5, Edit3, Edit4})
            e->clear();
        ui::setComboText(ComboBox2, QString());
        return;
    }
    Edit5->setText(field(lines, u"Ref"_s));
    ui::setComboText(ComboBox2, field(lines, u"Désignation"_s));
    Edit3->setText(text::formatFloat(u"#0.00"_s, lines.FieldByName(u"Quantite"_s)->AsFloat()));
    Edit4->setText(field(lines, u"Dist"_s));
}

void TForm14::showStock()
{
    const auto article = stock::findArticle(*dm().ADOconnection1, ComboBox2->currentText());
    Edit2->setText(article ? text::floatToStr(article->quantity) : u"0"_s);
}

void TForm14::stockMoved()
{
    stock::reopen(*dm().Stock);
    showStock();
}

void TForm14::resetFields(bool toToday)
{
    for (QLineEdit* e : {Edit1, Edit5, Edit3, Edit4})
        e->clear();
    ui::setComboText(ComboBox2, QString());
    ui::setComboText(ComboBox3, QString());
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(Edit1),
          static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4),
          static_cast<QWidget*>(DateTimePicker1)})
        w->setEnabled(false);
    if (toToday)
        DateTimePicker1->setDate(text::today());
}

void TForm14::FormActivate()
{
    TDataModule1& d = dm();
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = kColumnWidths[i];
    DBGrid1->columnsChanged();
    DateTimePicker1->setDate(text::today());
    DateTimePicker2->setDate(text::today());
    resetFields(false);
    enableVoucherButtons();
    setMode(nullptr);

    d.Bon_sort->setFiltered(false);
    d.Bon_sort_ligne->setFiltered(false);
    d.Bon_sort_ligne->setFilter(QString());
    d.Bon_sort_ligne->setMasterSource(d.DataSource18);
    d.Bon_sort_ligne->setIndexFieldNames(u"N°_BS"_s);
    d.Bon_sort_ligne->setMasterFields(u"N°_BS"_s);
    reopen(*d.Bon_sort);
    reopen(*d.Bon_sort_ligne);
    d.Stock->setFiltered(false);
    reopen(*d.Stock);

    d.DataSource19->setEnabled(true);
    showLines(true);
    DBGrid1->setEnabled(true);
    media::PlayOpenSound();

    // The receivers: every employee by name; the order stays for the other windows.
    ComboBox3->clear();
    d.ADOTable1->setIndexFieldNames(u"Nom"_s);
    ComboBox3->addItems(stock::receiverNames(*d.ADOTable1));
    ui::setComboText(ComboBox3, QString());

    d.Bon_sort->setIndexFieldNames(u"Date_BS"_s);
    d.Bon_sort->Last();
    display();
}

void TForm14::ToolButton9Click()
{
    TDataModule1& d = dm();
    Edit1->setEnabled(true);
    for (QLineEdit* e : {Edit1, Edit5, Edit4, Edit3})
        e->clear();
    ui::setComboText(ComboBox2, QString());
    ui::setComboText(ComboBox3, QString());
    d.Bon_sort->setFiltered(false);
    d.Bon_sort->setIndexFieldNames(u"N°_BS"_s);
    d.Bon_sort->Last();
    Edit1->setText(text::intToStr(db::maxPlusOne(*d.ADOconnection1, u"Bon_Sort"_s, u"N°_BS"_s)));
    showLines(false);
    setMode(&ExitAddVoucherMode);
    for (QToolButton* b : {ToolButton9, ToolButton11, ToolButton13})
        b->setEnabled(false);
    ComboBox3->setEnabled(true);
    DateTimePicker1->setEnabled(true);
    DateTimePicker1->setDate(text::today());
    DateTimePicker1->setFocus();
}

void TForm14::BitBtn1Click()
{
    media::PlayDeleteSound();
    if (!ExitAddVoucherMode)
        return;
    if (Edit1->text().isEmpty() || ComboBox3->currentText().isEmpty()) {
        ui::showWarning(stock::fillFieldsWarning());
        if (Edit1->isEnabled())
            Edit1->setFocus();
        return;
    }
    const int number = stock::readVoucherNumber(Edit1->text());
    // Two headers of one number would share their lines.
    if (stock::exitVoucherNumberInUse(*dm().ADOconnection1, number)) {
        ui::showWarning(numberInUseWarning());
        Edit1->setFocus();
        return;
    }
    db::TableObject& vouchers = *dm().Bon_sort;
    vouchers.Append();
    try {
        vouchers.FieldByName(u"N°_BS"_s)->setAsInteger(number);
        vouchers.FieldByName(u"Fonc"_s)->setAsString(ComboBox3->currentText());
        vouchers.FieldByName(u"Date_BS"_s)->setAsDateTime(QDateTime(DateTimePicker1->date(), QTime(0, 0)));
        vouchers.Post();
    } catch (...) {
        vouchers.Cancel();
        throw;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4)})
        w->setEnabled(true);
    ComboBox2->setFocus();
    for (QWidget* w : {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(Edit1)})
        w->setEnabled(false);
    showLines(true);
    DBGrid1->setEnabled(false);
}

void TForm14::ToolButton13Click()
{
    setMode(&ExitSearchMode);
    for (QWidget* w : {static_cast<QWidget*>(ToolButton9), static_cast<QWidget*>(ToolButton11),
                       static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(Edit1)})
        w->setEnabled(true);
    ui::focusSelected(Edit1);
}

void TForm14::Edit1KeyPress()
{
    if (DateTimePicker1->isEnabled())
        DateTimePicker1->setFocus();
    if (!ExitSearchMode)
        return;
    db::TableObject& vouchers = *dm().Bon_sort;
    const qint64 shown = vouchers.currentKey();
    vouchers.setFiltered(false);
    const std::optional<int> number = stock::searchedVoucherNumber(Edit1->text());
    if (number && vouchers.Locate(u"N°_BS"_s, *number)) {
        vouchers.setFilter(stock::voucherFilter(u"N°_BS"_s, *number));
        vouchers.setFiltered(true);
    } else {
        vouchers.gotoKey(shown);
        ui::showWarning(stock::voucherNotFoundWarning());
        Edit1->clear();
        Edit1->setFocus();
    }
    display();
    showStock();
}

void TForm14::VoucherMoved()
{
    display();
    showStock();
}

void TForm14::LineMoved()
{
    display();
    showStock();
}

void TForm14::GridMoved()
{
    display();
    showStock();
}

bool TForm14::FormCloseQuery()
{
    TDataModule1& d = dm();
    for (db::TableObject* t : {d.Stock, d.Bon_sort, d.Bon_sort_ligne})
        if (t->State() == db::TableObject::DataSetState::Edit ||
            t->State() == db::TableObject::DataSetState::Insert)
            t->Cancel();
    reopen(*d.Stock);
    reopen(*d.Bon_sort);
    reopen(*d.Bon_sort_ligne);
    enableVoucherButtons();
    resetFields(false);
    d.Bon_sort->setFiltered(false);
    d.Stock->setFiltered(false);
    // The canteen sheets and the stock transfer read the lines unfiltered, under their headers.
    d.Bon_sort_ligne->setFiltered(false);
    d.Bon_sort_ligne->setFilter(QString());
    d.Bon_sort_ligne->setMasterSource(d.DataSource18);
    d.Bon_sort_ligne->setIndexFieldNames(u"N°_BS"_s);
    d.Bon_sort_ligne->setMasterFields(u"N°_BS"_s);
    d.DataSource19->setEnabled(true);
    showLines(true);
    return true;
}

void TForm14::FormClose()
{
    media::PlayCloseSound();
}

void TForm14::FormClick()
{
    focusNextField();
    media::PlayDeleteSound();
}

void TForm14::BitBtn2Click()
{
    close();
}
