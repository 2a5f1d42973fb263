// The supplier's invoice of the shown entry voucher.
#include "stock/Invoice.h"
#include "stock/StockRules.h"
#include "stock/Unit13.h"
#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

using namespace Qt::StringLiterals;

namespace {

// The band and dataset names, plus the eight memos that make up the invoice heading, are passed to
// applyHeaderLayout.
const stock::invoice::HeaderLayout kInvoiceHeader{
    u"ReportTitle3"_s,
    u"frxDBDataset24Titre"_s,
    {u"Memo2"_s, u"Memo12"_s, u"Memo13"_s, u"Memo14"_s, u"Memo15"_s, u"Memo16"_s, u"Memo1"_s, u"Memo17"_s}};

} // namespace

// Nothing happens without a voucher. A voucher without lines stops with an error that gives its
// number, before the report is touched.
void TForm13::BitBtn5Click()
{
    if (headers().IsEmpty())
        return;
    TDataModule1& d = *DataModule1;
    const qint64 number = shownVoucherNumber();
    // A voucher without lines is not invoiced.
    if (lines().IsEmpty())
        throw text::Error(stock::emptyVoucherMessage(number));
    const QString supplierName = headers().FieldByName(u"Fourn"_s)->AsString();
    const std::optional<stock::Supplier> supplier = stock::findSupplier(*d.ADOconnection1, supplierName);

    // The suppliers hold the voucher's supplier while the invoice is shown.
    OneVoucherShown shown(*this, number, d.Fourn);
    // The suppliers are narrowed to the exact name (equality, not prefix), so the report's
    // supplier data shows only this supplier.
    d.Fourn->setFiltered(false);
    d.Fourn->setFilter(db::FilterBuilder().where(u"Fourn"_s, u"="_s, supplierName).text());
    d.Fourn->setFiltered(true);

    using namespace stock::invoice;
    // When the supplier is not found, the tax rate is 0.0.
    const Totals total = totals(linesTotal(*d.Bon_ligne), supplier ? supplier->tva : 0.0);
    // The earlier fill state is cleared before the memos for this invoice are set.
    frxReport1.resetCodeFilled();
    // The words spell the total without tax, the figure above the tax.
    frxReport1.setText(u"Memo18"_s, amountLine(total.withoutTax));
    // The invoice number is requested from the user every time the invoice is printed.
    frxReport1.setText(u"Memo1"_s,
                       numberLine(ui::inputBox(numberCaption(), numberPrompt(), numberDefault())));
    frxReport1.setText(u"Memo2"_s, placeAndDateLine(d.ADOTable5->FieldByName(u"Commune"_s)->AsString(),
                                                    DateTimePicker2->date()));
    // The supplier's own heading is used only when the supplier was found and has a non-empty
    // heading.
    applyHeaderLayout(frxReport1, kInvoiceHeader, supplier && !supplier->heading.isEmpty());
    // This runs after the layout is applied, so for a missing supplier Memo12 ends up with the
    // plain name.
    if (!supplier)
        frxReport1.setText(u"Memo12"_s, u"الممون : "_s + supplierName);
    frxReport1.showPreview();
}
