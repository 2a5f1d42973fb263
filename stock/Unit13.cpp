#include "stock/Unit13.h"

#include "ui_Unit13.h"

#include "stock/StockMovements.h"
#include "stock/StockRules.h"
#include "stock/TableSteps.h"
#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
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
using stock::cancelPending;

TForm13* Form13 = nullptr;

static void initStockResources()
{
    Q_INIT_RESOURCE(stock_vouchers);
}

namespace {

const int kColumnWidths[] = {30, 40, 120, 150, 80, 50};

TDataModule1& dm()
{
    return *DataModule1;
}

QString field(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsString();
}

} // namespace

QString TForm13::categoryNotice()
{
    return u"يجب عليك إدراج الفئة (نوع التجارة) في ملف الممونين"_s;
}

TForm13::TForm13(QWidget* parent)
    : ui::Form(parent), frxReport1((initStockResources(), u":/stock/Unit13_frxReport1.xml"_s)),
      form(std::make_unique<Ui::TForm13>())
{
    form->setupUi(this);
    setObjectName(u"Form13"_s);

    Label8 = form->Label8, DBGrid1 = form->DBGrid1, GroupBox1 = form->GroupBox1, Edit1 = form->Edit1;
    ComboBox3 = form->ComboBox3, DateTimePicker1 = form->DateTimePicker1, Edit11 = form->Edit11;
    BitBtn1 = form->BitBtn1, GroupBox2 = form->GroupBox2, ComboBox2 = form->ComboBox2;
    Edit2 = form->Edit2, Edit3 = form->Edit3, Edit5 = form->Edit5, Edit9 = form->Edit9;
    BitBtn3 = form->BitBtn3, BitBtn4 = form->BitBtn4, ToolBar1 = form->ToolBar1, ToolBar2 = form->ToolBar2;
    ToolButton1 = form->ToolButton1, ToolButton3 = form->ToolButton3, ToolButton5 = form->ToolButton5;
    ToolButton7 = form->ToolButton7, ToolButton9 = form->ToolButton9, ToolButton11 = form->ToolButton11;
    ToolButton13 = form->ToolButton13, ToolButton15 = form->ToolButton15;
    ToolButton8 = form->ToolButton8, ToolButton10 = form->ToolButton10, ToolButton12 = form->ToolButton12;
    ToolButton14 = form->ToolButton14, ToolButton16 = form->ToolButton16, ToolButton17 = form->ToolButton17;
    ToolButton18 = form->ToolButton18, ToolButton20 = form->ToolButton20;
    Panel1 = form->Panel1, BitBtn5 = form->BitBtn5, BitBtn2 = form->BitBtn2;
    Edit6 = form->Edit6, Edit7 = form->Edit7, Edit10 = form->Edit10;
    DateTimePicker2 = form->DateTimePicker2, Panel4 = form->Panel4, Label20 = form->Label20;

    keyPreview = true;
    enterMovesFocus = true;
    Timer1 = new ui::ScrollingNotice(Label20, 20, 1, 570, -1000);
    Timer1->start();
    wireControls();
}

TForm13::~TForm13() = default;

void TForm13::wireControls()
{
    const std::pair<QString, QString> columns[] = {
        {u"Ord"_s, u"الرقم"_s},    {u"Ref"_s, u"الرمز"_s},
        {u"Categ"_s, u"الفئة"_s},  {u"Désignation"_s, u"تعيين السلعة"_s},
        {u"Prix_U"_s, u"سعر.و"_s}, {u"Quantite"_s, u"الكمية"_s}};
    for (size_t i = 0; i < std::size(columns); ++i)
        DBGrid1->addColumn(columns[i].first, columns[i].second, kColumnWidths[i]);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);

    // Sizes of the columns the texts go to.
    ComboBox3->lineEdit()->setMaxLength(255);
    ComboBox2->lineEdit()->setMaxLength(120);
    ui::digitsOnly(Edit3, u",."_s);
    ui::autoComplete(ComboBox3);
    ui::autoComplete(ComboBox2);

    auto click = [this](QToolButton* b, void (TForm13::*handler)()) {
        ui::on(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    auto moveVoucher = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [this, step] {
            (dm().Bon_L->*step)();
            VoucherMoved();
        });
    };
    auto moveLine = [this](QToolButton* b, void (db::TableObject::*step)()) {
        ui::on(b, &QToolButton::clicked, this, [this, step] {
            (dm().Bon_ligne->*step)();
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
    click(ToolButton9, &TForm13::ToolButton9Click);
    click(ToolButton11, &TForm13::ToolButton11Click);
    click(ToolButton13, &TForm13::ToolButton13Click);
    click(ToolButton15, &TForm13::ToolButton15Click);
    click(ToolButton16, &TForm13::ToolButton16Click);
    click(ToolButton17, &TForm13::ToolButton17Click);
    click(ToolButton18, &TForm13::ToolButton18Click);
    click(ToolButton20, &TForm13::ToolButton15Click);

    ui::onComboChange(ComboBox3, this, [this] { ComboBox3Change(); });
    ui::on(DateTimePicker1, &ui::DatePicker::CloseUp, this, [this] { DateTimePicker1CloseUp(); });
    ui::onEnter(BitBtn1, this, [this] { BitBtn1Enter(); });
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::onEnter(ComboBox2, this, [this] { ComboBox2Enter(); });
    ui::onComboChange(ComboBox2, this, [this] { ComboBox2Change(); });
    // The stock box follows the designation whoever changes it.
    connect(ComboBox2->lineEdit(), &QLineEdit::textChanged, this,
            [this] { ui::guarded(this, [this] { showStock(); }); });
    ui::onExit(ComboBox2, this, [this] { ComboBox2Exit(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // The number field takes its own Enter (the search) instead of moving on.
    ui::onEnter(Edit1, this, [this] { keyPreview = false; });
    ui::onExit(Edit1, this, [this] { keyPreview = true; });
    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyPress(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this] { GridMoved(); });
    ui::on(DBGrid1, &ui::DBGrid::KeyDown, this, [this] { GridMoved(); });
}

bool TForm13::eventFilter(QObject* watched, QEvent* event)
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

void TForm13::setMode(bool* mode)
{
    EntryAddVoucherMode = EntrySearchMode = EntryChangeLineMode = EntryAddLineMode = false;
    if (mode)
        *mode = true;
}

void TForm13::enableVoucherButtons()
{
    for (QToolButton* b : {ToolButton9, ToolButton13, ToolButton17, ToolButton11, ToolButton18, ToolButton16})
        b->setEnabled(true);
}

void TForm13::showLines(bool shown)
{
    // Only this grid goes blank: the data source stays enabled for every other reader of the lines.
    DBGrid1->setDataSource(shown ? dm().DataSource15 : nullptr);
}

stock::VoucherTables TForm13::tables()
{
    return {*dm().ADOconnection1, *dm().Stock, *dm().Bon_ligne, *dm().Bon_L};
}

void TForm13::display(bool withNumber)
{
    db::TableObject& vouchers = *dm().Bon_L;
    if (vouchers.IsEmpty()) {
        Edit1->clear();
        ui::setComboText(ComboBox3, QString());
    } else {
        Edit1->setText(text::intToStr(vouchers.FieldByName(u"N°_BL"_s)->AsInteger()));
        DateTimePicker1->setDate(vouchers.FieldByName(u"Date_BL"_s)->AsDateTime().date());
        ui::setComboText(ComboBox3, field(vouchers, u"Fourn"_s));
    }
    displayLine(withNumber);
}

void TForm13::displayLine(bool withNumber)
{
    db::TableObject& lines = *dm().Bon_ligne;
    if (lines.IsEmpty()) {
        if (withNumber)
            Edit7->clear();
        for (QLineEdit* e : {Edit5, Edit11, Edit2, Edit3})
            e->clear();
        ui::setComboText(ComboBox2, QString());
        return;
    }
    if (withNumber)
        Edit7->setText(field(lines, u"N°"_s));
    Edit5->setText(field(lines, u"Ref"_s));
    Edit11->setText(field(lines, u"Categ"_s));
    ui::setComboText(ComboBox2, field(lines, u"Désignation"_s));
    Edit2->setText(field(lines, u"Prix_U"_s));
    Edit3->setText(text::formatFloat(u"#0.00"_s, lines.FieldByName(u"Quantite"_s)->AsFloat()));
}

void TForm13::showStock()
{
    const auto article = stock::findArticle(*dm().ADOconnection1, ComboBox2->currentText());
    Edit9->setText(article ? text::floatToStr(article->quantity) : u"0"_s);
}

void TForm13::stockMoved()
{
    stock::reopen(*dm().Stock);
    showStock();
}

void TForm13::FormActivate()
{
    TDataModule1& d = dm();
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).width = kColumnWidths[i];
    DBGrid1->columnsChanged();
    setMode(nullptr);
    DateTimePicker1->setDate(text::today());
    DateTimePicker2->setDate(text::today());
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit5}) {
        e->setEnabled(false);
        e->clear();
    }
    for (QWidget* w : {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(DateTimePicker1)})
        w->setEnabled(false);
    enableVoucherButtons();

    d.Stock->setFiltered(false);
    reopen(*d.Stock);
    d.Bon_ligne->setFiltered(false);
    d.Bon_L->setFiltered(false);
    d.Bon_ligne->setFilter(QString());
    d.Bon_ligne->setMasterSource(d.DataSource14);
    d.Bon_ligne->setIndexFieldNames(u"N°_BL"_s);
    d.Bon_ligne->setMasterFields(u"N°_BL"_s);
    reopen(*d.Bon_L);
    reopen(*d.Bon_ligne);

    d.DataSource15->setEnabled(true);
    showLines(true);
    DBGrid1->setEnabled(true);
    media::PlayOpenSound();

    ui::setComboText(ComboBox3, QString());
    ui::setComboText(ComboBox2, QString());
    ComboBox3->clear();
    d.Fourn->setFiltered(false);
    if (d.Fourn->Active()) {
        db::ViewReader suppliers(*d.Fourn);
        while (suppliers.next())
            ComboBox3->addItem(db::toText(suppliers.value(u"Fourn"_s)));
    }
    ui::setComboText(ComboBox3, QString());

    d.Bon_L->setIndexFieldNames(u"Date_BL"_s);
    d.Bon_L->Last();
    display();
    if (!d.Bon_ligne->IsEmpty())
        Edit2->setText(
            text::formatCurrency(u"#,##0.00"_s, d.Bon_ligne->FieldByName(u"Prix_U"_s)->AsCurrency()));
}

void TForm13::ToolButton9Click()
{
    TDataModule1& d = dm();
    media::PlayDeleteSound();
    Edit1->setEnabled(false);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit5, Edit11, Edit10})
        e->clear();
    ui::setComboText(ComboBox3, QString());
    ui::setComboText(ComboBox2, QString());
    showLines(false);
    setMode(&EntryAddVoucherMode);
    for (QToolButton* b : {ToolButton9, ToolButton11, ToolButton13})
        b->setEnabled(false);
    ComboBox3->setEnabled(true);
    DateTimePicker1->setEnabled(true);
    d.Bon_L->setFiltered(false);
    d.Bon_L->setIndexFieldNames(u"N°_BL"_s);
    d.Bon_L->Last();
    Edit1->setText(text::intToStr(db::maxPlusOne(*d.ADOconnection1, u"Bon_L"_s, u"N°_BL"_s)));
    ComboBox3->setFocus();
}

void TForm13::ComboBox3Change()
{
    TDataModule1& d = dm();
    d.Fourn->setFiltered(false);
    const QString typed = ComboBox3->currentText();
    if (typed.isEmpty())
        return;
    d.Fourn->setFilter(db::FilterBuilder().like(u"Fourn"_s, typed, db::FilterBuilder::Prefix).text());
    d.Fourn->setFiltered(true);
    // Only a supplier of exactly that name gives the voucher its category.
    const std::optional<stock::Supplier> supplier = stock::findSupplier(*d.ADOconnection1, typed);
    Edit11->setText(supplier ? supplier->category : QString());
    Edit10->setText(Edit11->text());
}

void TForm13::DateTimePicker1CloseUp()
{
    ComboBox3->setFocus();
}

void TForm13::BitBtn1Enter()
{
    if (!EntryAddVoucherMode)
        return;
    TDataModule1& d = dm();
    d.Stock->setFiltered(false);
    if (Edit11->text().isEmpty())
        return;
    d.Stock->setFilter(
        db::FilterBuilder().like(u"Categ"_s, Edit10->text(), db::FilterBuilder::Prefix).text());
    d.Stock->setFiltered(true);
    const std::optional<QChar> letter = stock::categoryLetter(Edit11->text());
    Edit6->setText(letter ? QString(*letter) : QString());
}

void TForm13::BitBtn1Click()
{
    media::PlayDeleteSound();
    if (!EntryAddVoucherMode)
        return;
    if (Edit11->text().isEmpty()) {
        ui::showMessage(categoryNotice());
        return;
    }
    if (Edit1->text().isEmpty() || ComboBox3->currentText().isEmpty()) {
        ui::showWarning(stock::fillFieldsWarning());
        if (Edit1->isEnabled())
            Edit1->setFocus();
        return;
    }
    const int number = stock::readVoucherNumber(Edit1->text());
    db::TableObject& vouchers = *dm().Bon_L;
    vouchers.Append();
    try {
        vouchers.FieldByName(u"N°_BL"_s)->setAsInteger(number);
        vouchers.FieldByName(u"Fourn"_s)->setAsString(ComboBox3->currentText());
        vouchers.FieldByName(u"Date_BL"_s)->setAsDateTime(QDateTime(DateTimePicker1->date(), QTime(0, 0)));
        vouchers.Post();
    } catch (...) {
        cancelPending(vouchers);
        throw;
    }
    Edit10->setText(Edit11->text());
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3)})
        w->setEnabled(true);
    ComboBox2->setFocus();
    for (QWidget* w : {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(Edit1)})
        w->setEnabled(false);
    showLines(true);
    DBGrid1->setEnabled(false);
}

void TForm13::ToolButton13Click()
{
    setMode(&EntrySearchMode);
    ToolButton9->setEnabled(true);
    ToolButton11->setEnabled(true);
    Edit1->setEnabled(true);
    ui::focusSelected(Edit1);
}

void TForm13::Edit1KeyPress()
{
    if (!EntrySearchMode)
        return;
    db::TableObject& vouchers = *dm().Bon_L;
    const qint64 shown = vouchers.currentKey();
    vouchers.setFiltered(false);
    const std::optional<int> number = stock::searchedVoucherNumber(Edit1->text());
    if (number && vouchers.Locate(u"N°_BL"_s, *number)) {
        vouchers.setFilter(stock::voucherFilter(u"N°_BL"_s, *number));
        vouchers.setFiltered(true);
    } else {
        vouchers.gotoKey(shown);
        ui::showWarning(stock::voucherNotFoundWarning());
        Edit1->clear();
        Edit1->setFocus();
    }
    display(false);
    showStock();
}

void TForm13::VoucherMoved()
{
    display(false);
    showStock();
}

void TForm13::LineMoved()
{
    db::TableObject& vouchers = *dm().Bon_L;
    if (!vouchers.IsEmpty())
        ui::setComboText(ComboBox3, field(vouchers, u"Fourn"_s));
    displayLine(true);
    showStock();
}

void TForm13::GridMoved()
{
    showStock();
    display();
}

bool TForm13::FormCloseQuery()
{
    TDataModule1& d = dm();
    for (db::TableObject* t : {d.Fourn, d.Bon_L, d.Bon_ligne, d.Stock})
        cancelPending(*t);
    reopen(*d.Stock);
    reopen(*d.Bon_L);
    reopen(*d.Bon_ligne);
    enableVoucherButtons();
    d.Bon_L->setFiltered(false);
    d.Stock->setFiltered(false);
    d.Fourn->setFiltered(false);
    // The canteen sheets and the stock transfer read the lines unfiltered, under their headers.
    d.Bon_ligne->setFiltered(false);
    d.Bon_ligne->setFilter(QString());
    d.Bon_ligne->setMasterSource(d.DataSource14);
    d.Bon_ligne->setIndexFieldNames(u"N°_BL"_s);
    d.Bon_ligne->setMasterFields(u"N°_BL"_s);
    d.DataSource15->setEnabled(true);
    showLines(true);
    return true;
}

void TForm13::FormClose()
{
    media::PlayCloseSound();
}

void TForm13::FormClick()
{
    focusNextField();
    media::PlayDeleteSound();
}

void TForm13::BitBtn2Click()
{
    close();
}
