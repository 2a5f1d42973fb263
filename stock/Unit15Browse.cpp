// Browsing the vouchers one by one, the range of days, and the navigation buttons.
#include "stock/Unit15.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;
using stock::search::View;
namespace search = stock::search;

namespace {

TDataModule1& dm()
{
    return *DataModule1;
}

// The vouchers browsed in a view, and the field of their number.
db::TableObject* vouchersOf(View view)
{
    // Only the summary views have vouchers to browse. Any other view yields null.
    if (view == View::Consumption)
        return dm().Bon_sort;
    if (view == View::Supply)
        return dm().Bon_L;
    return nullptr;
}

// Every view other than Consumption gets the entry voucher number field.
QString numberField(View view)
{
    return view == View::Consumption ? u"N°_BS"_s : u"N°_BL"_s;
}

} // namespace

// Only acts in the two summary views. Ticking the box switches the grid from the summary to
// vouchers browsed one at a time with the scroll bar, and leaves only the receiver or supplier
// list usable.
void TForm15::CheckBox5Click()
{
    TDataModule1& d = dm();
    const View v = view();
    if (v != View::Consumption && v != View::Supply)
        return;
    const bool consumption = v == View::Consumption;
    if (CheckBox5->isChecked()) {
        Edit1->setEnabled(true);
        Edit1->setFocus();
        if (consumption) {
            for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox4})
                resetList(c, false);
            ComboBox3->setEnabled(true);
            for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox4})
                b->setChecked(false);
            ScrollBar1->setEnabled(true);
            // Lines follow the exit voucher shown through DataSource18, matched on N°_BS. Bon_sort
            // is reopened unfiltered before its own filter is set.
            search::attachLines(*d.Bon_sort_ligne, d.DataSource18, u"N°_BS"_s);
            d.Bon_sort->setFiltered(false);
            d.Bon_sort->Close();
            d.Bon_sort->Open();
            showOn(d.DataSource19);
            d.Bon_sort->First();
            const QString name = receiver();
            // A ticked range filters on the dates and the receiver. Otherwise the receiver alone
            // filters, if CheckBox3 is ticked, and an empty filter leaves every voucher.
            if (CheckBox6->isChecked())
                setFilter(*d.Bon_sort, search::exitVoucherFilter(range(), name));
            else
                setFilter(*d.Bon_sort,
                          CheckBox3->isChecked() ? search::exitVoucherFilter(std::nullopt, name) : QString());
        } else {
            ComboBox4->setEnabled(true);
            for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3})
                resetList(c, false);
            // For supply, the article, category and receiver boxes are also disabled, not only
            // unticked.
            for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3}) {
                b->setEnabled(false);
                b->setChecked(false);
            }
            ScrollBar1->setEnabled(true);
            d.Bon_L->setFiltered(false);
            search::attachLines(*d.Bon_ligne, d.DataSource14, u"N°_BL"_s);
            d.Bon_L->Close();
            d.Bon_L->Open();
            showOn(d.DataSource15);
            d.Bon_L->First();
            const QString name = supplier();
            if (CheckBox6->isChecked())
                setFilter(*d.Bon_L, search::entryVoucherFilter(range(), name));
            else
                setFilter(*d.Bon_L, CheckBox4->isChecked() ? search::entryVoucherFilter(std::nullopt, name)
                                                           : QString());
        }
        browseVouchers();
        return;
    }

    // Unticking keeps the receiver filter, now within the range when one is set.
    if (consumption && CheckBox3->isChecked()) {
        clearNumber();
        ScrollBar1->setEnabled(false);
        if (!receiver().isEmpty())
            setFilter(*d.Bon_sort, search::exitVoucherFilter(range(), receiver()));
        return; // the grid keeps showing the lines of the current voucher
    }
    // With the supplier option kept, the summary itself is filtered by supplier and shown again.
    if (!consumption && CheckBox4->isChecked()) {
        clearNumber();
        ScrollBar1->setEnabled(false);
        if (!supplier().isEmpty())
            setShownFilter(search::summarySupplierFilter(supplier()));
        showOn(d.DataSource20);
        return;
    }
    // Otherwise the summary view is reset; only the consumption summary's table is reopened.
    ScrollBar1->setEnabled(false);
    clearNumber();
    setSearchOptions(true, true, consumption, true, !consumption);
    untickOptions();
    clearLists(true);
    if (consumption) {
        d.Bon_sort_ligne2->Close();
        d.Bon_sort_ligne2->Open();
    }
    showOn(d.DataSource20);
    ProgressBar1->setValue(0);
}

// Reached only from CheckBox5Click in a summary view, where vouchersOf is never null. The blocker
// stops ScrollBar1Change from firing while the bar is reset to position 0 with a maximum of the
// voucher count.
void TForm15::browseVouchers()
{
    db::TableObject* vouchers = vouchersOf(view());
    const int count = vouchers->RecordCount();
    {
        const QSignalBlocker quiet(ScrollBar1);
        ScrollBar1->setMaximum(count);
        ScrollBar1->setValue(0);
    }
    vouchers->First();
    Edit1->setText(vouchers->IsEmpty() ? QString() : vouchers->FieldByName(numberField(view()))->AsString());
}

// The bar's position is an offset from the first voucher. Value 2, for example, goes to First and
// then moves by 2, which is the third voucher, and its number is shown in Edit1.
void TForm15::ScrollBar1Change()
{
    db::TableObject* vouchers = vouchersOf(view());
    if (!vouchers || !CheckBox5->isChecked())
        return;
    vouchers->First();
    vouchers->MoveBy(ScrollBar1->value());
    Edit1->setText(vouchers->IsEmpty() ? QString() : vouchers->FieldByName(numberField(view()))->AsString());
}

// ---- the range of days ----

void TForm15::resetForRange()
{
    showOn(nullptr);
    setSearchOptions(false, false, false, false, false);
    untickOptions();
    clearLists(true);
    clearNumber();
}

// Any click unselects the views. Ticking enables both date pickers; unticking resets the options
// but leaves the pickers enabled.
void TForm15::CheckBox6Click()
{
    unselectViews();
    if (CheckBox6->isChecked()) {
        DateTimePicker2->setEnabled(true);
        DateTimePicker3->setEnabled(true);
        CheckBox7->setEnabled(true);
        CheckBox7->setChecked(false);
        return;
    }
    resetForRange();
    CheckBox7->setChecked(false);
    CheckBox7->setEnabled(false);
}

// A new start day resets every option. A new end day, in the next handler, only unselects the
// views.
void TForm15::DateTimePicker2Change()
{
    unselectViews();
    resetForRange();
}

void TForm15::DateTimePicker3Change()
{
    unselectViews();
}

// ---- navigation ----

void TForm15::Navigate(void (db::TableObject::*move)())
{
    // The table the grid shows: the stock, the carried-over stock, the summary or the lines of
    // the voucher being browsed.
    db::TableObject* shown = DBGrid1->table();
    // Nothing moves when the grid shows no table or an inactive one.
    if (shown && shown->Active())
        (shown->*move)();
}
