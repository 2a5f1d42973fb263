// The lines of the exit vouchers window: the designation and its completion, the quantity
// against the stock, recording, changing and deleting lines, deleting a voucher, finishing and
// cancelling.
#include "stock/StockMovements.h"
#include "stock/StockRules.h"
#include "stock/TableSteps.h"
#include "stock/Unit14.h"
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
    db::TableObject& vouchers = *dm().Bon_sort;
    return vouchers.IsEmpty() ? 0 : vouchers.FieldByName(u"N°_BS"_s)->AsLargeInt();
}

} // namespace

void TForm14::ComboBox2Enter()
{
    db::TableObject& articles = *dm().Stock;
    articles.setFiltered(false);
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

void TForm14::ComboBox2Change()
{
    dm().Stock->setFiltered(false);
    showStock();
    if (stock::findArticle(*dm().ADOconnection1, ComboBox2->currentText()))
        return;
    // Only a whole designation of the stock may be issued.
    ui::showWarning(stock::notInStockWarning());
    ui::setComboText(ComboBox2, QString());
    Edit5->clear();
    ComboBox2->setFocus();
}

void TForm14::ComboBox2Exit()
{
    const QString designation = ComboBox2->currentText();
    if (designation.isEmpty())
        return;
    if (stock::designationOnVoucher(*dm().Bon_sort_ligne, u"N°_BS"_s, shownVoucherNumber(), designation)) {
        ui::showWarning(stock::alreadyOnVoucherWarning());
        ui::setComboText(ComboBox2, QString());
        Edit5->clear();
        ComboBox2->setFocus();
        return;
    }
    const auto article = stock::findArticle(*dm().ADOconnection1, designation);
    Edit5->setText(article ? article->ref : QString());
    Edit9->setText(article ? article->categ : QString());
}

void TForm14::Edit3Exit()
{
    // An empty quantity is the record step's concern.
    if (Edit3->text().isEmpty())
        return;
    const auto article = stock::findArticle(*dm().ADOconnection1, ComboBox2->currentText());
    if (!article)
        return;
    const double quantity = text::strToFloatTyped(Edit3->text());
    db::TableObject& lines = *dm().Bon_sort_ligne;
    std::optional<double> old;
    if (ExitChangeLineMode && !lines.IsEmpty())
        old = lines.FieldByName(u"Quantite"_s)->AsFloat();
    if (!stock::exitAvailable(article->quantity, quantity, old)) {
        ui::showWarning(stock::quantityNotAvailableWarning());
        Edit3->clear();
        Edit3->setFocus();
    }
}

void TForm14::BitBtn3Click()
{
    media::PlayDeleteSound();
    if (!ExitAddVoucherMode && !ExitChangeLineMode && !ExitAddLineMode)
        return;
    const QString designation = ComboBox2->currentText();
    const bool adding = ExitAddVoucherMode || ExitAddLineMode;
    if (adding && !designation.isEmpty() &&
        stock::designationOnVoucher(*dm().Bon_sort_ligne, u"N°_BS"_s, shownVoucherNumber(), designation)) {
        ui::showWarning(stock::alreadyOnVoucherWarning());
        Edit5->clear();
        Edit3->clear();
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus();
        return;
    }
    if (Edit3->text().isEmpty() || designation.isEmpty()) {
        ui::showWarning(stock::fillFieldsWarning());
        if (ComboBox2->isEnabled())
            ComboBox2->setFocus();
        return;
    }
    const double quantity = text::strToFloatTyped(Edit3->text());
    stock::VoucherTables t = tables();
    // The quantity is checked again against the article named now, as it is written.
    const stock::ExitResult result =
        adding ? stock::addExitLine(t, {designation, DateTimePicker1->date(), quantity, Edit4->text()})
               : stock::changeExitLine(t, quantity, Edit4->text());
    if (result == stock::ExitResult::NotAvailable) {
        ui::showWarning(stock::quantityNotAvailableWarning());
        Edit3->clear();
        Edit3->setFocus();
        return;
    }
    if (adding) {
        if (result == stock::ExitResult::Recorded) {
            const auto article = stock::findArticle(*dm().ADOconnection1, designation);
            Edit9->setText(article ? article->categ : QString());
        }
        Edit5->clear();
        Edit3->clear();
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus();
    } else {
        if (result == stock::ExitResult::Recorded)
            Edit4->setEnabled(false);
        BitBtn4->setFocus();
    }
    stockMoved();
}

void TForm14::ToolButton17Click()
{
    if (dm().Bon_sort->IsEmpty())
        return; // lines belong to a voucher
    setMode(&ExitAddLineMode);
    ui::setComboText(ComboBox2, QString());
    Edit3->clear();
    ComboBox2->setEnabled(true);
    Edit3->setEnabled(true);
    ComboBox2->setFocus();
    for (QToolButton* b : {ToolButton18, ToolButton17, ToolButton16})
        b->setEnabled(false);
}

void TForm14::ToolButton16Click()
{
    if (!DBGrid1->hasFocus()) {
        ui::showWarning(stock::selectLineToChangeWarning());
        return;
    }
    setMode(&ExitChangeLineMode);
    Edit3->setEnabled(true);
    Edit4->setEnabled(true);
    Edit3->setFocus();
    for (QToolButton* b : {ToolButton18, ToolButton17, ToolButton16})
        b->setEnabled(false);
    ComboBox2->setEnabled(false);
}

void TForm14::ToolButton18Click()
{
    if (dm().Bon_sort_ligne->IsEmpty())
        return;
    if (!DBGrid1->hasFocus()) {
        ui::showWarning(stock::selectLineToDeleteWarning());
        return;
    }
    if (!ui::askDestructive(stock::deleteLineQuestion()))
        return;
    stock::VoucherTables t = tables();
    stock::deleteExitLine(t);
    stockMoved();
    display();
    showStock();
}

void TForm14::ToolButton11Click()
{
    if (dm().Bon_sort->IsEmpty())
        return;
    if (!ui::askDestructive(u"!هل تريد حذف وصل الخروج"_s))
        return;
    stock::VoucherTables t = tables();
    stock::deleteExitVoucher(t);
    stockMoved();
    dm().Bon_sort->First();
    display();
}

void TForm14::BitBtn4Click()
{
    if (!ExitAddVoucherMode && !ExitChangeLineMode && !ExitAddLineMode)
        return;
    if (!ui::askYesNo(stock::finishQuestion()))
        return;
    DBGrid1->setEnabled(true);
    showLines(true);
    reopen(*dm().Bon_sort_ligne);
    stockMoved();
    enableVoucherButtons();
    setMode(nullptr);
    resetFields(false);
    display();
}

void TForm14::ToolButton15Click()
{
    TDataModule1& d = dm();
    showLines(true);
    DBGrid1->setEnabled(true);
    const qint64 shown = d.Bon_sort->currentKey();
    d.Bon_sort->setFiltered(false);
    d.Bon_sort->gotoKey(shown);
    for (db::TableObject* t : {d.Bon_sort, d.Bon_sort_ligne, d.Stock})
        if (t->State() == db::TableObject::DataSetState::Edit ||
            t->State() == db::TableObject::DataSetState::Insert)
            t->Cancel();
    enableVoucherButtons();
    setMode(nullptr);
    resetFields(true);
    display();
    BitBtn2->setFocus();
}
