// The summaries of the two summary views and the search options with their filters.
#include "stock/StockSummaries.h"
#include "stock/Unit15.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using stock::search::View;
namespace search = stock::search;

namespace {

TDataModule1& dm()
{
    return *DataModule1;
}

} // namespace

// An empty filter lifts filtering instead of setting an empty expression, so callers pass
// QString() to mean "show all rows".
void TForm15::setFilter(db::TableObject& table, const QString& filter)
{
    if (filter.isEmpty()) {
        table.setFiltered(false);
        return;
    }
    table.setFilter(filter);
    table.setFiltered(true);
}

// Filters whichever table the window currently shows. Nothing happens when shownTable returns
// none.
void TForm15::setShownFilter(const QString& filter)
{
    if (db::TableObject* t = shownTable())
        setFilter(*t, filter);
}

void TForm15::progress(int done, int total)
{
    // The bar moves per line; it is drawn again only when its percentage changes.
    total = qMax(total, 1); // an empty store: an empty bar, not a busy one
    // The maximum is set only when it differs, so a steady total causes no relayout.
    if (ProgressBar1->maximum() != total)
        ProgressBar1->setMaximum(total);
    // With total 1000, done*100/total steps by one at each tenth line, so the bar redraws at 0,
    // 10, 20, … and 1000. A total under 100 redraws on every line.
    if (done == 0 || done == total || total < 100 || (done * 100 / total) != ((done - 1) * 100 / total))
        ProgressBar1->setValue(done);
}

// ---- the summaries ----

void TForm15::buildConsumption()
{
    // Lifts the exit vouchers' and lines' filters, detaches the lines, and filters them by the
    // date range when one is set. The summary itself is read from the connection for the same
    // range and written to Bon_sort_ligne2, which DataSource20 shows.
    TDataModule1& d = dm();
    d.Bon_sort->setFiltered(false);
    d.Bon_sort_ligne->setFiltered(false);
    search::detachLines(*d.Bon_sort_ligne);
    if (const auto r = range())
        setFilter(*d.Bon_sort_ligne, search::exitLineRangeFilter(*r));
    // The bar starts at zero and is set back to zero after the build.
    ProgressBar1->setValue(0);
    const auto rows = stock::consumptionSummary(*d.ADOconnection1, range(),
                                                [this](int done, int total) { progress(done, total); });
    stock::writeSummary(*d.Bon_sort_ligne2, rows);
    showOn(d.DataSource20);
    ProgressBar1->setValue(0);
}

void TForm15::buildSupply()
{
    // Same steps as the consumption summary, on the entry vouchers and lines, with the lines
    // ordered by date.
    TDataModule1& d = dm();
    d.Bon_L->setFiltered(false);
    d.Bon_ligne->setFiltered(false);
    search::detachLines(*d.Bon_ligne);
    if (const auto r = range())
        setFilter(*d.Bon_ligne, search::entryLineRangeFilter(*r));
    d.Bon_ligne->setIndexFieldNames(u"Date_BL"_s);
    ProgressBar1->setValue(0);
    std::vector<stock::SummaryRow> rows;
    try {
        rows = stock::supplySummary(*d.ADOconnection1, range(),
                                    [this](int done, int total) { progress(done, total); });
    } catch (const stock::MissingVoucher& e) {
        // The summary stops, and the documents made of it; the view stays, so that every entry
        // voucher can still be browsed and invoiced.
        ProgressBar1->setValue(0);
        stock::writeSummary(*d.Bon_sort_ligne2, {});
        // BitBtn5Click refuses the supply documents while this message is held.
        summaryStopped = e.message();
        showOn(d.DataSource20);
        throw;
    } catch (...) {
        // A summary that cannot be built leaves nothing to show or print.
        ProgressBar1->setValue(0);
        stock::writeSummary(*d.Bon_sort_ligne2, {});
        unselectViews();
        throw;
    }
    stock::writeSummary(*d.Bon_sort_ligne2, rows);
    showOn(d.DataSource20);
    ProgressBar1->setValue(0);
}

// Reattaches the exit lines to their vouchers and filters the exit vouchers by the range. The grid
// is unbound while the summary table is rewritten, then rebound at its first row.
void TForm15::buildReceiver()
{
    TDataModule1& d = dm();
    d.Bon_sort_ligne2->setFiltered(false);
    d.Stock->setFiltered(false);
    search::attachLines(*d.Bon_sort_ligne, d.DataSource18, u"N°_BS"_s);
    d.Bon_sort->setFiltered(false);
    if (const auto r = range())
        setFilter(*d.Bon_sort, search::exitVoucherFilter(*r, QString()));
    ProgressBar1->setValue(0);
    showOn(nullptr);
    const auto rows = stock::receiverSummary(*d.ADOconnection1, receiver(), range(),
                                             [this](int done, int total) { progress(done, total); });
    stock::writeSummary(*d.Bon_sort_ligne2, rows);
    d.Bon_sort_ligne2->First();
    ProgressBar1->setValue(0);
    showOn(d.DataSource20);
}

// ---- search options ----

void TForm15::CheckBox1Click()
{
    // In card mode, ticking reopens the article list and unticking resets it. In the stock views,
    // ticking drops the category option and unticking shows every row. In the summary views,
    // ticking resets both lists, the number and options 5 and 2. Unticking keeps only a category
    // filter, when a category is chosen.
    TDataModule1& d = dm();
    const bool ticked = CheckBox1->isChecked();
    // Any change of this option disables the scroll bar.
    ScrollBar1->setEnabled(false);
    if (StockCardMode) {
        if (ticked) {
            ComboBox1->setEnabled(true);
            ComboBox1->setFocus();
        } else {
            resetList(ComboBox1, false);
        }
    }
    switch (view()) {
    case View::Stock:
    case View::Stock3112:
        if (ticked) {
            CheckBox2->setChecked(false);
            ComboBox1->setEnabled(true);
            ComboBox1->setFocus();
        } else {
            setShownFilter(QString());
            d.Bon_sort_ligne2->setFiltered(false);
        }
        break;
    case View::Consumption:
    case View::Supply:
        showOn(d.DataSource20);
        if (ticked) {
            resetList(ComboBox1, true);
            resetList(ComboBox2, true);
            clearNumber();
            CheckBox5->setChecked(false);
            CheckBox2->setChecked(false);
            ComboBox1->setFocus();
        } else {
            resetList(ComboBox1, false);
            setShownFilter(category().isEmpty() ? QString() : search::categoryFilter(category()));
        }
        break;
    case View::None:
        break;
    }
}

void TForm15::CheckBox2Click()
{
    // In the stock view, each click rebinds the grid to DataSource17 and clears both lists and the
    // number. Ticking drops the article option, and unticking lifts the stock and summary filters.
    // Elsewhere, ticking opens the category list alone. Unticking lifts the carried-over filter,
    // or in a summary view falls back to the article filter.
    TDataModule1& d = dm();
    const bool ticked = CheckBox2->isChecked();
    ScrollBar1->setEnabled(false);
    if (view() == View::Stock) {
        showOn(d.DataSource17);
        clearLists(true);
        clearNumber();
        if (ticked) {
            CheckBox1->setChecked(false);
            ComboBox2->setEnabled(true);
            ComboBox2->setFocus();
        } else {
            d.Stock->setFiltered(false);
            d.Bon_sort_ligne2->setFiltered(false);
        }
        return;
    }
    if (ticked) {
        resetList(ComboBox2, true);
        resetList(ComboBox1, false);
        clearNumber();
        CheckBox5->setChecked(false);
        CheckBox1->setChecked(false);
        ComboBox2->setFocus();
        return;
    }
    resetList(ComboBox2, false);
    if (view() == View::Stock3112)
        d.Stock31_12->setFiltered(false);
    else if (view() == View::Consumption || view() == View::Supply)
        setShownFilter(article().isEmpty() ? QString() : search::articleFilter(article()));
}

void TForm15::CheckBox3Click()
{
    // In the consumption view, ticking or unticking resets every list, leaves ComboBox3 (whose
    // change builds the receiver summary) open and unticks the other options. Elsewhere, only an
    // untick with option 5 also unticked lifts the summary filter and resets that list.
    const bool ticked = CheckBox3->isChecked();
    if (view() == View::Consumption) {
        setShownFilter(QString());
        clearNumber();
        for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3})
            resetList(c, true);
        resetList(ComboBox4, false);
        CheckBox1->setEnabled(true);
        CheckBox2->setEnabled(true);
        CheckBox4->setEnabled(false);
        for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox4})
            b->setChecked(false);
        ComboBox3->setFocus();
        return;
    }
    if (!ticked && !CheckBox5->isChecked()) {
        dm().Bon_sort_ligne2->setFiltered(false);
        resetList(ComboBox3, false);
    }
}

void TForm15::CheckBox4Click()
{
    // Only the supply view reacts. Ticking while option 5 is unticked switches to the supplier
    // list alone, closing the other lists and options and the number box. Ticking with option 5
    // ticked does nothing. Unticking lifts the shown filter, resets the supplier list, rebinds the
    // grid and unticks option 5.
    if (view() != View::Supply)
        return;
    if (CheckBox4->isChecked()) {
        if (CheckBox5->isChecked())
            return;
        Edit1->setEnabled(false);
        for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3})
            resetList(c, false);
        resetList(ComboBox4, true);
        for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3}) {
            b->setEnabled(false);
            b->setChecked(false);
        }
        Edit1->clear();
        ComboBox4->setFocus();
        return;
    }
    setShownFilter(QString());
    resetList(ComboBox4, false);
    showOn(dm().DataSource20);
    CheckBox5->setChecked(false);
    clearNumber();
}

// ---- choosing in a list ----

void TForm15::ComboBox1Change()
{
    // The stock views filter their own table by the article; an empty choice shows every row and
    // stops before the card. The summary views filter by article and category together; an empty
    // article with a category keeps the current filter. In card mode the card is built last, after
    // the stock filter, which buildCard's reader depends on.
    TDataModule1& d = dm();
    const QString a = article();
    switch (view()) {
    case View::Stock3112:
    case View::Stock: {
        db::TableObject& t = view() == View::Stock ? *d.Stock : *d.Stock31_12;
        t.setFiltered(false);
        if (a.isEmpty())
            return;
        setFilter(t, search::articleFilter(a));
        break;
    }
    case View::Consumption:
    case View::Supply:
        if (a.isEmpty() && category().isEmpty()) {
            setShownFilter(QString());
            return;
        }
        if (!a.isEmpty())
            setShownFilter(search::summaryFilter(a, category()));
        break;
    case View::None:
        break;
    }
    if (StockCardMode)
        buildCard();
}

void TForm15::ComboBox2Change()
{
    // The stock views filter by category only while the category option is ticked, and otherwise
    // show every row. The summary views combine the category with the chosen article.
    TDataModule1& d = dm();
    const QString c = category();
    switch (view()) {
    case View::Stock3112:
    case View::Stock: {
        db::TableObject& t = view() == View::Stock ? *d.Stock : *d.Stock31_12;
        t.setFiltered(false);
        if (!CheckBox2->isChecked() || c.isEmpty())
            return;
        setFilter(t, search::categoryFilter(c));
        break;
    }
    case View::Consumption:
    case View::Supply:
        // With the range too, the listing is filtered as without it.
        setShownFilter(search::summaryFilter(article(), c));
        break;
    case View::None:
        break;
    }
}

void TForm15::ComboBox3Change()
{
    // Consumption view only: clears the number, rebuilds the receiver summary for the chosen
    // receiver, then reapplies the chosen article and category filters.
    if (view() != View::Consumption)
        return;
    clearNumber();
    ProgressBar1->setEnabled(false);
    CheckBox5->setChecked(false);
    buildReceiver();
    if (!article().isEmpty())
        setShownFilter(search::articleFilter(article()));
    if (!category().isEmpty())
        setShownFilter(search::categoryFilter(category()));
}

void TForm15::ComboBox4Change()
{
    // The number is cleared and option 5 unticked in every view. Only the supply view then lifts
    // the voucher filter and filters the summary by the supplier, with the grid unbound while the
    // filter changes.
    TDataModule1& d = dm();
    clearNumber();
    ProgressBar1->setEnabled(false);
    CheckBox5->setChecked(false);
    if (view() != View::Supply)
        return;
    d.Bon_L->setFiltered(false);
    if (supplier().isEmpty())
        return;
    showOn(nullptr);
    setShownFilter(search::summarySupplierFilter(supplier()));
    showOn(d.DataSource20);
}
