// The print button: the document of what the window shows, filled and shown in the preview.
#include "stock/Invoice.h"
#include "stock/StockRules.h"
#include "stock/StockSummaries.h"
#include "stock/Unit15.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/report/Messages.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QTime>

using namespace Qt::StringLiterals;
namespace search = stock::search;
using search::Document;

namespace {

TDataModule1& dm()
{
    return *DataModule1;
}

// Report pages are named by number; for example, pageName(3) gives "Page3".
QString pageName(int page)
{
    return u"Page"_s + QString::number(page);
}

// The objects an invoice page fills: its number, amount and place lines, and its title band.
struct InvoicePage
{
    QString number;
    QString amount;
    QString place;
    stock::invoice::HeaderLayout header;
};

// Maps an invoice kind to the names of its report objects. memos(first) lists eight consecutive
// names starting at first, so memos(110) gives Memo110 to Memo117. Any document other than
// SupplyInvoice or VoucherInvoice gets the third set.
InvoicePage invoicePage(Document document)
{
    auto memos = [](int first) {
        QStringList names;
        for (int i = 0; i < 8; ++i)
            names << u"Memo"_s + QString::number(first + i);
        return names;
    };
    switch (document) {
    case Document::SupplyInvoice:
        return {u"Memo116"_s,
                u"Memo44"_s,
                u"Memo110"_s,
                {u"ReportTitle3"_s, u"frxDBDataset24Titre"_s, memos(110)}};
    case Document::VoucherInvoice:
        return {u"Memo143"_s, u"Memo122"_s, u"Memo137"_s, {u"ReportTitle6"_s, u"Memo188"_s, memos(137)}};
    default:
        return {u"Memo167"_s, u"Memo136"_s, u"Memo161"_s, {u"ReportTitle7"_s, u"Memo189"_s, memos(161)}};
    }
}

// The Commune field of ADOTable5's current row, used in the issue line and the place line.
QString commune()
{
    return dm().ADOTable5->FieldByName(u"Commune"_s)->AsString();
}

// The total of the shown entry vouchers of one supplier: the sum of their lines' amounts as the
// invoice prints them; `count` receives how many there are. A voucher of the supplier without
// lines stops the invoice, naming it.
text::Currency suppliersVouchersTotal(db::TableObject& vouchers, const QString& supplier, int& count)
{
    count = 0;
    // Line amounts are summed per voucher number over all stored entry lines first. Each shown
    // voucher then costs one hash lookup.
    QHash<qint64, text::Currency> byVoucher;
    for (const stock::StoredLine& l : stock::readEntryLines(*vouchers.connection()))
        byVoucher[l.voucher] += stock::invoice::lineAmount(l.quantity, l.price);
    text::Currency total;
    // Walks the vouchers as the caller has filtered and ordered them, and counts only those of the
    // named supplier.
    db::ViewReader r(vouchers);
    while (r.next()) {
        if (db::toText(r.value(u"Fourn"_s)) != supplier)
            continue;
        const qint64 number = db::toInteger(r.value(u"N°_BL"_s));
        const auto found = byVoucher.constFind(number);
        // A voucher with no lines never got a hash entry, which is how an empty voucher is
        // detected.
        if (found == byVoucher.cend())
            throw text::Error(stock::emptyVoucherMessage(number));
        total += *found;
        ++count;
    }
    return total;
}

} // namespace

// The options and the view decide the document, and None prints nothing. Supply documents are
// refused while summaryStopped holds the message of a failed supply summary. The card prints from
// frxReport2. Everything else prints from frxReport1 with all eight pages hidden, then only the
// chosen page shown; invoices go to printInvoice.
void TForm15::BitBtn5Click()
{
    const search::PrintOptions options{StockCardMode, CheckBox3->isChecked(), CheckBox5->isChecked(),
                                       CheckBox4->isChecked(), CheckBox7->isChecked()};
    const Document document = search::printedDocument(view(), options);
    if (document == Document::None)
        return;
    // A supply summary that could not be built is not printed, nor invoiced.
    if ((document == Document::Supply || document == Document::SupplyInvoice) && !summaryStopped.isEmpty())
        throw text::Error(summaryStopped);
    const QDate today = text::today();
    if (document == Document::Card) {
        // No card was built (none yet, or its build failed): nothing to print.
        if (dm().Fiche_S->IsEmpty())
            return;
        frxReport2.resetCodeFilled();
        frxReport2.setNow(QDateTime(today, QTime::currentTime()));
        frxReport2.showPreview();
        return;
    }
    frxReport1.resetCodeFilled();
    frxReport1.setNow(QDateTime(today, QTime::currentTime()));
    // All eight pages are hidden, so only the one page made visible below appears in the preview.
    for (int page = 1; page <= 8; ++page)
        frxReport1.setPageVisible(pageName(page), false);
    const QString schoolYear = text::schoolYear(today);
    const QString issueLine = text::issueLine(commune(), today);
    switch (document) {
    case Document::StockList:
        frxReport1.setText(u"Memo35"_s, schoolYear);
        frxReport1.setText(u"Memo34"_s, issueLine);
        break;
    case Document::Stock3112List:
        frxReport1.setText(u"Memo193"_s, schoolYear);
        frxReport1.setText(u"Memo207"_s, issueLine);
        break;
    case Document::Consumption:
        for (const QString& receiverLine : {u"Memo10"_s, u"Memo84"_s, u"Memo85"_s})
            frxReport1.setVisible(receiverLine, options.byReceiver);
        frxReport1.setText(u"Memo9"_s, schoolYear);
        frxReport1.setText(u"Memo26"_s, issueLine);
        break;
    case Document::ExitVoucher:
        frxReport1.setVisible(u"Memo66"_s, true);
        frxReport1.setVisible(u"Memo86"_s, true);
        frxReport1.setText(u"Memo65"_s, schoolYear);
        frxReport1.setText(u"Memo78"_s, issueLine);
        break;
    case Document::Supply:
        frxReport1.setText(u"Memo120"_s, schoolYear);
        frxReport1.clearText(u"Memo121"_s);
        break;
    // Every remaining document is an invoice. printInvoice shows its own page and preview, so this
    // path returns before the common ending.
    default:
        printInvoice(document);
        return;
    }
    frxReport1.setPageVisible(pageName(search::pageOf(document)), true);
    frxReport1.showPreview();
}

// Works out the total and filters the suppliers table to one supplier, by kind. A supply invoice
// uses the summary lines and the supplier picked in the list. A detailed invoice uses that
// supplier's entry vouchers in the range of the second and third pickers. Other kinds use the
// voucher current in Bon_L and its own supplier. It then fills the amount, number, place and
// header.
void TForm15::printInvoice(Document document)
{
    TDataModule1& d = dm();
    db::TableObject& suppliers = *d.Fourn;
    text::Currency total;
    switch (document) {
    case Document::SupplyInvoice:
        total = stock::invoice::linesTotal(*d.Bon_sort_ligne2);
        setFilter(suppliers, search::supplierFilter(supplier()));
        break;
    case Document::DetailedInvoice: {
        setFilter(suppliers, search::supplierFilter(supplier()));
        // The entry lines are reattached and the vouchers are filtered by the pickers' range and
        // ordered by date, for the detailed page to list.
        search::attachLines(*d.Bon_ligne, d.DataSource14, u"N°_BL"_s);
        setFilter(*d.Bon_L,
                  search::entryVoucherFilter(
                      search::DateRange{DateTimePicker2->date(), DateTimePicker3->date()}, QString()));
        d.Bon_L->setIndexFieldNames(u"Date_BL"_s);
        // With no matching supplier the name is empty, so only vouchers with an empty supplier are
        // counted.
        const QString name = suppliers.IsEmpty() ? QString() : suppliers.FieldByName(u"Fourn"_s)->AsString();
        int vouchers = 0;
        total = suppliersVouchersTotal(*d.Bon_L, name, vouchers);
        // No voucher of the supplier in the range: no invoice of no line.
        if (vouchers == 0) {
            ui::showWarning(report::nothingToPrintMessage());
            return;
        }
        break;
    }
    default: {
        // The voucher under the scroll bar, with its supplier; a voucher without lines is not
        // invoiced.
        if (d.Bon_L->IsEmpty())
            return;
        if (d.Bon_ligne->IsEmpty())
            throw text::Error(stock::emptyVoucherMessage(d.Bon_L->FieldByName(u"N°_BL"_s)->AsLargeInt()));
        total = stock::invoice::linesTotal(*d.Bon_ligne);
        setFilter(suppliers, search::supplierFilter(d.Bon_L->FieldByName(u"Fourn"_s)->AsString()));
        break;
    }
    }
    const InvoicePage page = invoicePage(document);
    // An unknown supplier (an empty filtered table) prints with a rate of 0 and the header without
    // a title.
    const bool known = !suppliers.IsEmpty();
    const double tva = known ? suppliers.FieldByName(u"TVA"_s)->AsFloat() : 0.0;
    using namespace stock::invoice;
    frxReport1.setText(page.amount, amountLine(totals(total, tva).withTax));
    // The invoice number is asked for at each print, with numberDefault offered as the answer.
    frxReport1.setText(page.number,
                       numberLine(ui::inputBox(numberCaption(), numberPrompt(), numberDefault())));
    frxReport1.setText(page.place, placeAndDateLine(commune(), DateTimePicker1->date()));
    applyHeaderLayout(frxReport1, page.header,
                      known && !suppliers.FieldByName(u"Titre"_s)->AsString().isEmpty());
    frxReport1.setPageVisible(pageName(search::pageOf(document)), true);
    frxReport1.showPreview();
}

// After the preview closes, pages 1 to 5 are made visible again.
void TForm15::frxReport1ClosePreview()
{
    for (int page = 1; page <= 5; ++page)
        frxReport1.setPageVisible(pageName(page), true);
}
