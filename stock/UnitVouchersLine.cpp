// The line of the voucher windows: its boxes shown from a recorded line or emptied for a new
// one, the stock box, the designation list and its checks, recording a line, and the steps of
// adding, changing and deleting lines.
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
#include "platform/text/Numbers.h"
#include "platform/ui/Refusals.h"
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

// Every data access in this file goes through the one data module that DataModule1 points to, so
// that pointer must be set before any of these methods runs.
TDataModule1& dm()
{
    return *DataModule1;
}

QString field(db::TableObject& t, const QString& name)
{
    return t.FieldByName(name)->AsString();
}

} // namespace

// An empty lines table empties every line box and leaves storedLineShown false. Otherwise the
// boxes take the current line and the flag is set, which lets newDesignation tell a shown line
// from one being typed.
void TVoucherForm::displayLine(bool withNumber)
{
    db::TableObject& l = lines();
    const bool none = l.IsEmpty();
    Edit5->setText(none ? QString() : field(l, u"Ref"_s));
    ui::setComboText(ComboBox2, none ? QString() : field(l, u"Désignation"_s));
    // With the decimals it holds, two at least: a line an earlier version stored at 5.0625 shows so.
    Edit3->setText(none ? QString() : text::formatQuantity(l.FieldByName(u"Quantite"_s)->AsQuantity(), u"#0.00##"_s));
    displayOwnLine(none ? nullptr : &l, withNumber);
    storedLineShown = !none;
}

text::Quantity TVoucherForm::lineQuantityBox(bool adding)
{
    db::TableObject& l = lines();
    // Only a changed line that exists has a stored quantity. When adding, or on an empty table,
    // the typed quantity is judged alone by the one-argument lineQuantity.
    const std::optional<text::Quantity> stored =
        adding || l.IsEmpty() ? std::nullopt : std::optional(l.FieldByName(u"Quantite"_s)->AsQuantity());
    return ui::readBox(Edit3, [&](const QString& typed) {
        const text::Quantity q = stock::readLineQuantity(typed, stored);
        return stored ? stock::lineQuantity(q, *stored) : stock::lineQuantity(q);
    });
}

// Because storedLineShown is cleared on the first call, later keystrokes in the designation leave
// the quantity and price the user has begun typing in place.
void TVoucherForm::newDesignation()
{
    // A designation typed or picked while lines are added begins a new line: what the boxes
    // showed of a recorded line (its quantity, its price) is not that line's.
    if (!storedLineShown || !(addVoucherMode || addLineMode))
        return;
    storedLineShown = false;
    Edit5->clear();
    Edit3->clear();
    if (!ownBoxKept())
        ownBox->clear();
}

// Any designation that finds no article, including an empty one, shows "0" rather than keeping the
// previous article's stock.
void TVoucherForm::showStock()
{
    const auto article = stock::findArticle(*dm().ADOconnection1, ComboBox2->currentText());
    stockShown->setText(article ? text::floatToStr(article->quantity.toDouble()) : u"0"_s);
}

// The stock table is reopened before the box is filled, so the figure read includes the movement
// just made.
void TVoucherForm::stockMoved()
{
    reopen(*dm().Stock);
    showStock();
}

void TVoucherForm::clearLine()
{
    storedLineShown = false;
    Edit5->clear();
    Edit3->clear();
    if (!ownBoxKept())
        ownBox->clear();
    ui::setComboText(ComboBox2, QString());
}

// The index is set before reading, so the list comes out ordered by designation. The typed text is
// saved first because clearing the combo box would lose it.
void TVoucherForm::listDesignations(db::TableObject& articles)
{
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

// An empty designation is returned as is, without checks. A refused one stops before the repeat
// check, so at most one warning is shown.
QString TVoucherForm::designationLeft()
{
    const QString designation = ComboBox2->currentText();
    if (designation.isEmpty() || (!designationRefused(designation) && !designationRepeated(designation)))
        return designation;
    ui::setComboText(ComboBox2, QString());
    Edit5->clear();
    ComboBox2->setFocus();
    return {};
}

bool TVoucherForm::designationRefused(const QString& designation)
{
    const QString refusal = stock::designationRefusal(designation);
    if (refusal.isEmpty())
        return false;
    ui::showWarning(refusal);
    return true;
}

bool TVoucherForm::designationRepeated(const QString& designation)
{
    if (!stock::designationOnVoucher(lines(), kind.numberField, shownVoucherNumber(), designation))
        return false;
    ui::showWarning(stock::alreadyOnVoucherWarning());
    return true;
}

// The sound plays on every click, even when no mode is on and nothing is recorded.
void TVoucherForm::BitBtn3Click()
{
    media::PlayDeleteSound();
    if (!addVoucherMode && !changeLineMode && !addLineMode)
        return;
    const QString designation = ComboBox2->currentText();
    const bool adding = addVoucherMode || addLineMode;
    if (!designation.isEmpty() && designationRefused(designation)) {
        ui::setComboText(ComboBox2, QString());
        ComboBox2->setFocus();
        return;
    }
    // The repeat check runs only when adding, since a changed line's own designation already
    // stands on the voucher and would match itself.
    if (adding && !designation.isEmpty() && designationRepeated(designation)) {
        clearLine();
        ComboBox2->setFocus();
        return;
    }
    // While a line is changed the designation box is disabled and cannot take the focus, so the
    // warning is shown alone.
    if (!lineComplete() || designation.isEmpty()) {
        if (ComboBox2->isEnabled())
            ui::refuseWithWarning(ComboBox2, stock::fillFieldsWarning());
        else
            ui::showWarning(stock::fillFieldsWarning());
        return;
    }
    if (!recordLine(adding, designation))
        return;
    // Added lines clear the boxes for the next line. A changed line moves the focus to the finish
    // button.
    if (adding) {
        clearLine();
        ComboBox2->setFocus();
    } else {
        BitBtn4->setFocus();
    }
    stockMoved();
    startEntry();
}

// The delete, change and add-lines buttons stay disabled while adding, so the grid's current line
// cannot be altered mid-entry.
void TVoucherForm::startAddingLines()
{
    setMode(&addLineMode);
    storedLineShown = false;
    ui::setComboText(ComboBox2, QString());
    Edit3->clear();
    if (!ownBoxKept())
        ownBox->clear();
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(ownBox)})
        w->setEnabled(true);
    ComboBox2->setFocus();
    for (QToolButton* b : {ToolButton18, ToolButton17, ToolButton16})
        b->setEnabled(false);
    startEntry();
}

// The grid must have the focus because the line changed is the grid's current row. The designation
// is locked, so only quantity and the own box change.
bool TVoucherForm::startChangingLine()
{
    if (!DBGrid1->hasFocus()) {
        ui::showWarning(stock::selectLineToChangeWarning());
        return false;
    }
    setMode(&changeLineMode);
    Edit3->setEnabled(true);
    ownBox->setEnabled(true);
    Edit3->setFocus();
    for (QToolButton* b : {ToolButton18, ToolButton17, ToolButton16})
        b->setEnabled(false);
    ComboBox2->setEnabled(false);
    startEntry();
    return true;
}

bool TVoucherForm::lineDeletionConfirmed()
{
    if (!DBGrid1->hasFocus()) {
        ui::showWarning(stock::selectLineToDeleteWarning());
        return false;
    }
    return ui::askDestructive(stock::deleteLineQuestion());
}

// The stock box is shown again after display, because display replaces the designation with the
// line now current, and the box must follow that designation rather than the deleted one's.
void TVoucherForm::deleteShownLine()
{
    stock::VoucherTables t = tables();
    kind.deleteLine(t);
    stockMoved();
    display();
    showStock();
}

void TVoucherForm::deleteShownVoucher()
{
    stock::VoucherTables t = tables();
    kind.deleteVoucher(t);
    stockMoved();
}
