// The lines of the entry vouchers window: the designation, recording, changing and deleting
// lines, deleting a voucher, finishing and cancelling.
#include "stock/StockMovements.h"
#include "stock/StockRules.h"
#include "stock/TableSteps.h"
#include "stock/Unit13.h"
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

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using stock::reopen;

namespace {

TDataModule1& dm()
{
    return *DataModule1;
}

qint64 shownVoucherNumber()
{
    db::TableObject& vouchers = *dm().Bon_L;
    return vouchers.IsEmpty() ? 0 : vouchers.FieldByName(u"N°_BL"_s)->AsLargeInt();
}

} // namespace

QString TForm13::lineCategory()
{
    // The category of new lines: the shown line's, else that of the voucher's supplier.
    db::TableObject& lines = *dm().Bon_ligne;
    if (!lines.IsEmpty())
        return lines.FieldByName(u"Categ"_s)->AsString();
    db::TableObject& vouchers = *dm().Bon_L;
    if (vouchers.IsEmpty())
        return {};
    const auto supplier =
        stock::findSupplier(*dm().ADOconnection1, vouchers.FieldByName(u"Fourn"_s)->AsString());
    return supplier ? supplier->category : QString();
}

void TForm13::ComboBox2Enter()
{
    db::TableObject& articles = *dm().Stock;
    Edit10->setText(Edit11->text());
    articles.setFiltered(false);
    if (Edit11->text().isEmpty())
        return;
    articles.setFilter(
        db::FilterBuilder().like(u"Categ"_s, Edit10->text(), db::FilterBuilder::Prefix).text());
    articles.setFiltered(true);
    articles.setIndexFieldNames(u"Désignation"_s);
    QStringList designations;
    db::ViewReader r(articles);
    while (r.next())
        designations << db::toText(r.value(u"Désignation"_s));
    const QString typed = ComboBox2->currentText();
    ComboBox2->clear();
    ComboBox2->addItems(designations);
    ui::setComboText(ComboBox2, typed);
}

void TForm13::ComboBox2Change()
{
    dm().Stock->setFiltered(false);
    showStock();
}

void TForm13::ComboBox2Exit()
{
    const QString designation = ComboBox2->currentText();
    if (designation.isEmpty())
        return;
    if (stock::designationOnVoucher(*dm().Bon_ligne, u"N°_BL"_s, shownVoucherNumber(), designation)) {
        ui::showWarning(stock::alreadyOnVoucherWarning());
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus();
        return;
    }
    if (Edit10->text().isEmpty())
        return;
    const stock::EntryArticle article =
        stock::entryArticle(*dm().ADOconnection1, Edit10->text(), designation);
    dm().Stock->setFiltered(false);
    if (article.kind == stock::EntryArticle::Kind::OtherCategory) {
        ui::showMessage(stock::otherCategoryNotice(article.otherCategory));
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus();
        return;
    }
    Edit7->setText(text::intToStr(article.number));
    if (article.lastPrice)
        Edit2->setText(text::currToStr(*article.lastPrice));
    const std::optional<QChar> letter = stock::categoryLetter(Edit10->text());
    Edit6->setText(letter ? QString(*letter) : QString());
    Edit5->setText(article.ref);
}

void TForm13::BitBtn3Click()
{
    media::PlayDeleteSound();
    if (!EntryAddVoucherMode && !EntryChangeLineMode && !EntryAddLineMode)
        return;
    const QString designation = ComboBox2->currentText();
    const bool adding = EntryAddVoucherMode || EntryAddLineMode;
    if (adding && !designation.isEmpty() &&
        stock::designationOnVoucher(*dm().Bon_ligne, u"N°_BL"_s, shownVoucherNumber(), designation)) {
        ui::showWarning(stock::alreadyOnVoucherWarning());
        for (QLineEdit* e : {Edit5, Edit3, Edit2})
            e->clear();
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus();
        return;
    }
    if (Edit2->text().isEmpty() || Edit3->text().isEmpty() || designation.isEmpty()) {
        ui::showWarning(stock::fillFieldsWarning());
        if (ComboBox2->isEnabled())
            ComboBox2->setFocus();
        return;
    }
    // Every figure is read before anything is written.
    const double price = text::strToFloatTyped(Edit2->text());
    const double quantity = text::strToFloatTyped(Edit3->text());
    stock::VoucherTables t = tables();
    if (adding) {
        const QString category = Edit10->text();
        if (category.isEmpty()) {
            ui::showMessage(categoryNotice());
            return;
        }
        const stock::EntryArticle article = stock::entryArticle(*dm().ADOconnection1, category, designation);
        if (article.kind == stock::EntryArticle::Kind::OtherCategory) {
            ui::showMessage(stock::otherCategoryNotice(article.otherCategory));
            ui::setComboText(ComboBox2, QString());
            ComboBox2->setFocus();
            return;
        }
        stock::addEntryLine(t, {article.ref, article.number, category, designation, DateTimePicker1->date(),
                                quantity, price});
        for (QLineEdit* e : {Edit5, Edit2, Edit3})
            e->clear();
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus();
    } else {
        stock::changeEntryLine(t, price, quantity);
        BitBtn4->setFocus();
    }
    stockMoved();
}

void TForm13::ToolButton17Click()
{
    media::PlayDeleteSound();
    const QString category = lineCategory();
    if (category.isEmpty()) {
        ui::showMessage(categoryNotice());
        return;
    }
    setMode(&EntryAddLineMode);
    Edit11->setText(category);
    Edit10->setText(category);
    ui::setComboText(ComboBox2, QString());
    Edit2->clear();
    Edit3->clear();
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3)})
        w->setEnabled(true);
    ComboBox2->setFocus();
    for (QToolButton* b : {ToolButton18, ToolButton17, ToolButton16})
        b->setEnabled(false);
    const std::optional<QChar> letter = stock::categoryLetter(category);
    Edit6->setText(letter ? QString(*letter) : QString());
}

void TForm13::ToolButton16Click()
{
    media::PlayDeleteSound();
    if (!DBGrid1->hasFocus()) {
        ui::showWarning(stock::selectLineToChangeWarning());
        return;
    }
    setMode(&EntryChangeLineMode);
    Edit2->setEnabled(true);
    Edit3->setEnabled(true);
    Edit3->setFocus();
    for (QToolButton* b : {ToolButton18, ToolButton17, ToolButton16})
        b->setEnabled(false);
}

void TForm13::ToolButton18Click()
{
    if (!DBGrid1->hasFocus()) {
        ui::showWarning(stock::selectLineToDeleteWarning());
        return;
    }
    if (!ui::askDestructive(stock::deleteLineQuestion()))
        return;
    if (!dm().Bon_ligne->IsEmpty()) {
        stock::VoucherTables t = tables();
        stock::deleteEntryLine(t);
        stockMoved();
        displayLine(true);
        showStock();
    }
    media::PlayDeleteSound();
}

void TForm13::ToolButton11Click()
{
    if (!ui::askDestructive(u"هل تريد حذف وصل الإستلام"_s))
        return;
    if (!dm().Bon_L->IsEmpty()) {
        stock::VoucherTables t = tables();
        stock::deleteEntryVoucher(t);
        stockMoved();
    }
    display();
    media::PlayDeleteSound();
}

void TForm13::BitBtn4Click()
{
    if (!EntryAddVoucherMode && !EntryChangeLineMode && !EntryAddLineMode)
        return;
    if (!ui::askYesNo(stock::finishQuestion()))
        return;
    reopen(*dm().Bon_ligne);
    stockMoved();
    enableVoucherButtons();
    showLines(true);
    DBGrid1->setEnabled(true);
    setMode(nullptr);
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(ComboBox2),
          static_cast<QWidget*>(DateTimePicker1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
          static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit5)})
        w->setEnabled(false);
    display();
}

void TForm13::ToolButton15Click()
{
    TDataModule1& d = dm();
    showLines(true);
    DBGrid1->setEnabled(true);
    for (db::TableObject* t : {d.Fourn, d.Bon_L, d.Bon_ligne, d.Stock})
        if (t->State() == db::TableObject::DataSetState::Edit ||
            t->State() == db::TableObject::DataSetState::Insert)
            t->Cancel();
    const qint64 shown = d.Bon_L->currentKey();
    d.Bon_L->setFiltered(false);
    d.Bon_L->gotoKey(shown);
    enableVoucherButtons();
    setMode(nullptr);
    for (QLineEdit* e : {Edit11, Edit10, Edit1, Edit5, Edit2, Edit3})
        e->clear();
    ui::setComboText(ComboBox3, QString());
    ui::setComboText(ComboBox2, QString());
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(ComboBox2),
          static_cast<QWidget*>(DateTimePicker1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
          static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit5)})
        w->setEnabled(false);
    DateTimePicker1->setDate(text::today());
    display();
    BitBtn2->setFocus();
}
