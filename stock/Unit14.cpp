/*
 * Builds the exit-voucher window on top of TVoucherForm. The receivers are the employee names from
 * ADOTable1, sorted by Nom. Each line shows its direction in Edit4. A new voucher starts on
 * today's date with the date picker focused, and search mode enables the receiver combo before the
 * base search runs.
 */
#include "stock/Unit14.h"

#include "ui_Unit14.h"

#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TForm14* Form14 = nullptr;

TForm14::TForm14(QWidget* parent)
    : TVoucherForm(exitVouchers(), parent), form(std::make_unique<Ui::TForm14>())
{
    setUpForm(*form);
    Edit2 = form->Edit2, Edit4 = form->Edit4, Edit9 = form->Edit9;
    Edit4->setMaxLength(255); // the size of the column the direction goes to
    wireControls(Edit4, Edit2);
    ui::onExit(Edit3, this, [this] { Edit3Exit(); });
}

TForm14::~TForm14() = default;

QStringList TForm14::parties()
{
    // The receivers: every employee by name; the order stays for the other windows.
    DataModule1->ADOTable1->setIndexFieldNames(u"Nom"_s);
    return stock::receiverNames(*DataModule1->ADOTable1);
}

void TForm14::displayOwnLine(db::TableObject* lines, bool)
{
    // withNumber is ignored because this window shows no article number in its own boxes.
    Edit4->setText(lines ? lines->FieldByName(u"Dist"_s)->AsString() : QString());
}

void TForm14::ToolButton9Click()
{
    startNewVoucher();
    // Unlike the entry window, this window leaves Edit1 editable for a new voucher.
    Edit1->setEnabled(true);
    DateTimePicker1->setDate(text::today());
    DateTimePicker1->setFocus();
}

void TForm14::ToolButton13Click()
{
    // The receiver combo is enabled first so the base search can use it.
    ComboBox3->setEnabled(true);
    TVoucherForm::ToolButton13Click();
}

void TForm14::LineMoved()
{
    // The whole window is refreshed, not only the line, before the stock is shown.
    display();
    showStock();
}
