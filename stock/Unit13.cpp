/*
 * Builds the entry-voucher window on top of TVoucherForm and supplies the hooks that depend on
 * suppliers and categories. Choosing a supplier filters the Fourn rows by prefix, and only an
 * exact match fills in the category (Edit11). Edit10 holds a working copy of that category. When
 * the header button is entered in add-voucher mode, Edit10 filters the Stock rows. The category
 * must be present before headerAccepted lets a header through, and headerStored copies it into
 * Edit10 again.
 */
#include "stock/Unit13.h"

#include "ui_Unit13.h"

#include "stock/StockRules.h"
#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// Set by whoever creates the window, and null until then.
TForm13* Form13 = nullptr;

namespace {

TDataModule1& dm()
{
    // Every handler depends on the global data module already existing.
    return *DataModule1;
}

} // namespace

QString TForm13::categoryNotice()
{
    return u"يجب عليك إدراج الفئة (نوع التجارة) في ملف الممونين"_s;
}

TForm13::TForm13(QWidget* parent)
    : TVoucherForm(entryVouchers(), parent), form(std::make_unique<Ui::TForm13>())
{
    setUpForm(*form);
    // The pointers are taken from the generated form before wireControls and the box setup below
    // use them.
    Edit11 = form->Edit11, Edit2 = form->Edit2, Edit9 = form->Edit9;
    Edit6 = form->Edit6, Edit7 = form->Edit7, Edit10 = form->Edit10;
    wireControls(Edit2, Edit9);
    ui::moneyBox(Edit2); // the unit price
    // The supplier gives the voucher its category, whose letter the header's button prepares.

    ui::onComboChange(ComboBox3, this, [this] { ComboBox3Change(); });
    ui::on(DateTimePicker1, &ui::DatePicker::CloseUp, this, [this] { DateTimePicker1CloseUp(); });
    ui::onEnter(BitBtn1, this, [this] { BitBtn1Enter(); });
}

TForm13::~TForm13() = default;

QStringList TForm13::parties()
{
    // The suppliers in the order the table has.
    QStringList suppliers;
    // The filter is cleared first, so the list contains every supplier and not just those matching
    // earlier typing. An inactive table gives an empty list.
    dm().Fourn->setFiltered(false);
    if (dm().Fourn->Active()) {
        db::ViewReader r(*dm().Fourn);
        while (r.next())
            suppliers << db::toText(r.value(u"Fourn"_s));
    }
    return suppliers;
}

void TForm13::displayOwnLine(db::TableObject* lines, bool withNumber)
{
    // A null table clears the boxes. The article number is touched only when requested.
    if (withNumber)
        Edit7->setText(lines ? lines->FieldByName(u"N°"_s)->AsString() : QString());
    Edit11->setText(lines ? lines->FieldByName(u"Categ"_s)->AsString() : QString());
    Edit2->setText(lines ? lines->FieldByName(u"Prix_U"_s)->AsString() : QString());
}

void TForm13::FormActivate()
{
    TVoucherForm::FormActivate();
    // The price of the line shown at opening reads grouped.
    db::TableObject& l = lines();
    // The base activation comes first and fills in the line. The price is then shown in grouped
    // format, e.g. 1234.5 appears as "1,234.50".
    if (!l.IsEmpty())
        Edit2->setText(text::formatCurrency(u"#,##0.00"_s, l.FieldByName(u"Prix_U"_s)->AsCurrency()));
}

void TForm13::ToolButton9Click()
{
    media::PlayDeleteSound();
    // The old category is cleared so the new voucher does not inherit it from the previous
    // supplier.
    Edit11->clear();
    Edit10->clear();
    startNewVoucher();
    Edit1->setEnabled(false);
    ComboBox3->setFocus();
}

void TForm13::ComboBox3Change()
{
    TDataModule1& d = dm();
    d.Fourn->setFiltered(false);
    const QString typed = ComboBox3->currentText();
    // Clearing the text leaves the Fourn rows unfiltered and keeps the category shown.
    if (typed.isEmpty())
        return;
    // The prefix filter narrows the list as the user types. For example, "Al" keeps every supplier
    // whose name starts with "Al", and the category stays blank unless a supplier is named exactly
    // "Al".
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
    // The stock filter applies only while a new voucher is being added.
    if (!EntryAddVoucherMode)
        return;
    TDataModule1& d = dm();
    d.Stock->setFiltered(false);
    // The check reads Edit11 but the filter uses Edit10. Both receive the same text when a
    // supplier is chosen.
    if (Edit11->text().isEmpty())
        return;
    d.Stock->setFilter(
        db::FilterBuilder().like(u"Categ"_s, Edit10->text(), db::FilterBuilder::Prefix).text());
    d.Stock->setFiltered(true);
    showCategoryLetter(Edit11->text());
}

bool TForm13::headerAccepted()
{
    // A header without a category is refused with the notice, and the voucher is not stored.
    if (!Edit11->text().isEmpty())
        return true;
    ui::showMessage(categoryNotice());
    return false;
}

void TForm13::headerStored()
{
    Edit10->setText(Edit11->text());
}

// The supplier combo follows the voucher shown, then the current line and its article's stock are
// refreshed.
void TForm13::LineMoved()
{
    db::TableObject& vouchers = headers();
    if (!vouchers.IsEmpty())
        ui::setComboText(ComboBox3, vouchers.FieldByName(u"Fourn"_s)->AsString());
    displayLine(true);
    showStock();
}
