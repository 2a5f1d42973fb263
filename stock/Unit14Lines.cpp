// The lines of the exit vouchers window: the designation and its completion, the quantity
// against the stock, recording and changing a line, adding lines, deleting a line or the voucher.
#include "stock/StockMovements.h"
#include "stock/StockRules.h"
#include "stock/Unit14.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

TDataModule1& dm()
{
    return *DataModule1;
}

} // namespace

void TForm14::ComboBox2Enter()
{
    db::TableObject& articles = *dm().Stock;
    articles.setFiltered(false);
    listDesignations(articles);
}

void TForm14::ComboBox2Change()
{
    dm().Stock->setFiltered(false);
    showStock();
    if (stock::findArticle(*dm().ADOconnection1, ComboBox2->currentText()))
        return;
    // Only a whole designation of the stock may be issued.
    ui::setComboText(ComboBox2, QString());
    Edit5->clear();
    ComboBox2->setFocus(Qt::OtherFocusReason);
    ui::showWarning(stock::notInStockWarning());
}

void TForm14::ComboBox2Exit()
{
    const QString designation = designationLeft();
    if (designation.isEmpty())
        return;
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
    // A text that is no quantity the line keeps (a third decimal, "1,5") is refused as the line is
    // recorded.
    db::TableObject& l = lines();
    std::optional<text::Quantity> old;
    if (ExitChangeLineMode && !l.IsEmpty())
        old = l.FieldByName(u"Quantite"_s)->AsQuantity();
    std::optional<text::Quantity> quantity;
    try {
        quantity = stock::readLineQuantity(Edit3->text(), old);
    } catch (const text::Error&) {
        return;
    }
    if (!stock::exitAvailable(article->quantity, *quantity, old)) {
        // Emptied, the focus back in it (as the quantity is left) before the warning opens.
        Edit3->clear();
        Edit3->setFocus(Qt::OtherFocusReason);
        ui::showWarning(stock::quantityNotAvailableWarning());
    }
}

bool TForm14::lineComplete()
{
    return !Edit3->text().isEmpty();
}

bool TForm14::recordLine(bool adding, const QString& designation)
{
    const text::Quantity quantity = lineQuantityBox(adding);
    stock::VoucherTables t = tables();
    // The quantity is checked again against the article named now, as it is written.
    const stock::ExitResult result =
        adding ? stock::addExitLine(t, {designation, DateTimePicker1->date(), quantity, Edit4->text()})
               : stock::changeExitLine(t, quantity, Edit4->text());
    if (result == stock::ExitResult::NotAvailable) {
        Edit3->clear();
        ui::refuseWithWarning(Edit3, stock::quantityNotAvailableWarning());
        return false;
    }
    if (result == stock::ExitResult::Recorded) {
        if (adding) {
            const auto article = stock::findArticle(*dm().ADOconnection1, designation);
            Edit9->setText(article ? article->categ : QString());
        } else {
            Edit4->setEnabled(false);
        }
    }
    return true;
}

void TForm14::ToolButton17Click()
{
    if (headers().IsEmpty())
        return; // lines belong to a voucher
    // The direction shown is proposed for the lines added; each may be given its own.
    startAddingLines();
}

void TForm14::ToolButton16Click()
{
    startChangingLine();
}

void TForm14::ToolButton18Click()
{
    if (lines().IsEmpty())
        return;
    if (lineDeletionConfirmed())
        deleteShownLine();
}

void TForm14::ToolButton11Click()
{
    if (headers().IsEmpty())
        return;
    if (!ui::askDestructive(u"!هل تريد حذف وصل الخروج"_s))
        return;
    deleteShownVoucher();
    headers().First();
    display();
}
