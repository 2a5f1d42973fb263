// The lines of the entry vouchers window: the designation, its article and category, recording
// and changing a line, adding lines, deleting a line or the voucher.
#include "stock/StockMovements.h"
#include "stock/StockRules.h"
#include "stock/Unit13.h"
#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/DBGrid.h"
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

QString TForm13::lineCategory()
{
    // The category of new lines: the shown line's, else that of the voucher's supplier.
    db::TableObject& l = lines();
    if (!l.IsEmpty())
        return l.FieldByName(u"Categ"_s)->AsString();
    db::TableObject& vouchers = headers();
    if (vouchers.IsEmpty())
        return {};
    const auto supplier =
        stock::findSupplier(*dm().ADOconnection1, vouchers.FieldByName(u"Fourn"_s)->AsString());
    return supplier ? supplier->category : QString();
}

void TForm13::showCategoryLetter(const QString& category)
{
    const std::optional<QChar> letter = stock::categoryLetter(category);
    Edit6->setText(letter ? QString(*letter) : QString());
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
    listDesignations(articles);
}

void TForm13::ComboBox2Change()
{
    dm().Stock->setFiltered(false);
    showStock();
}

void TForm13::ComboBox2Exit()
{
    const QString designation = designationLeft();
    if (designation.isEmpty() || Edit10->text().isEmpty())
        return;
    const stock::EntryArticle article =
        stock::entryArticle(*dm().ADOconnection1, Edit10->text(), designation);
    dm().Stock->setFiltered(false);
    if (article.kind == stock::EntryArticle::Kind::OtherCategory) {
        // Emptied, the focus back in it (as the designation is left) before the notice opens.
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus(Qt::OtherFocusReason);
        ui::showMessage(stock::otherCategoryNotice(article.otherCategory));
        return;
    }
    Edit7->setText(text::intToStr(article.number));
    if (article.lastPrice)
        Edit2->setText(text::currToStr(*article.lastPrice));
    showCategoryLetter(Edit10->text());
    Edit5->setText(article.ref);
}

bool TForm13::lineComplete()
{
    return !Edit2->text().isEmpty() && !Edit3->text().isEmpty();
}

bool TForm13::recordLine(bool adding, const QString& designation)
{
    // Every figure is read, and judged as a line holds it, before anything is written: refused,
    // it waits in its box, selected.
    const text::Currency price =
        ui::readBox(Edit2, [](const QString& typed) { return stock::unitPrice(ui::moneyOf(typed)); });
    const text::Quantity quantity = lineQuantityBox(adding);
    stock::VoucherTables t = tables();
    if (!adding) {
        // A quantity the stock refuses (lowered below what has gone out) waits in its box too.
        ui::judgedFrom(Edit3, [&] { stock::changeEntryLine(t, price, quantity); });
        return true;
    }
    const QString category = Edit10->text();
    if (category.isEmpty()) {
        ui::showMessage(categoryNotice());
        return false;
    }
    const stock::EntryArticle article = stock::entryArticle(*dm().ADOconnection1, category, designation);
    if (article.kind == stock::EntryArticle::Kind::OtherCategory) {
        ui::setComboText(ComboBox2, QString());
        ui::refuseWithMessage(ComboBox2, stock::otherCategoryNotice(article.otherCategory));
        return false;
    }
    stock::addEntryLine(
        t, {article.ref, article.number, category, designation, DateTimePicker1->date(), quantity, price});
    return true;
}

void TForm13::ToolButton17Click()
{
    media::PlayDeleteSound();
    const QString category = lineCategory();
    if (category.isEmpty()) {
        ui::showMessage(categoryNotice());
        return;
    }
    // The category first: the designation list is made from it when the field takes the focus.
    Edit11->setText(category);
    Edit10->setText(category);
    showCategoryLetter(category);
    startAddingLines();
}

void TForm13::ToolButton16Click()
{
    media::PlayDeleteSound();
    startChangingLine();
}

void TForm13::ToolButton18Click()
{
    if (!lineDeletionConfirmed())
        return;
    if (!lines().IsEmpty())
        deleteShownLine();
    media::PlayDeleteSound();
}

void TForm13::ToolButton11Click()
{
    if (!ui::askDestructive(u"هل تريد حذف وصل الإستلام"_s))
        return;
    if (!headers().IsEmpty())
        deleteShownVoucher();
    display();
    media::PlayDeleteSound();
}
