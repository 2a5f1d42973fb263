/*
 * Builds the filter texts of the stock search through db::FilterBuilder, each condition added with
 * where and the whole read back with text(). It also switches the voucher line tables between
 * their linked and unlinked states. printedDocument and pageOf work as a chain: the view and print
 * options choose a Document, and pageOf turns that Document into a page number of the stock
 * documents, or 0.
 */
#include "stock/StockSearchRules.h"

#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"

using namespace Qt::StringLiterals;

namespace stock::search {

namespace {

const QString kDesignation = u"Désignation"_s;
const QString kCateg = u"Categ"_s;

// The date range and the name condition are each added only when given, so no range and an empty
// name add no condition at all.
QString voucherFilter(const QString& dateField, const QString& nameField,
                      const std::optional<DateRange>& range, const QString& name)
{
    db::FilterBuilder f;
    if (range)
        f.where(dateField, u">="_s, range->from).where(dateField, u"<="_s, range->to);
    if (!name.isEmpty())
        f.where(nameField, u"="_s, name);
    return f.text();
}

QString rangeFilter(const QString& dateField, const DateRange& range)
{
    return db::FilterBuilder()
        .where(dateField, u">="_s, range.from)
        .where(dateField, u"<="_s, range.to)
        .text();
}

} // namespace

QString articleFilter(const QString& designation)
{
    return db::FilterBuilder().where(kDesignation, u"="_s, designation).text();
}

QString categoryFilter(const QString& category)
{
    return db::FilterBuilder().where(kCateg, u"="_s, category).text();
}

QString articleAndCategoryFilter(const QString& designation, const QString& category)
{
    return db::FilterBuilder()
        .where(kDesignation, u"="_s, designation)
        .where(kCateg, u"="_s, category)
        .text();
}

// The case where both are chosen is tested first, so one chosen alone never hides the other; e.g.
// designation "X" with an empty category gives articleFilter("X").
QString summaryFilter(const QString& designation, const QString& category)
{
    if (!designation.isEmpty() && !category.isEmpty())
        return articleAndCategoryFilter(designation, category);
    if (!designation.isEmpty())
        return articleFilter(designation);
    if (!category.isEmpty())
        return categoryFilter(category);
    return QString();
}

// Lower-case "fourn" is the summary work table's column, the one writeSummary fills;
// supplierFilter below uses "Fourn" of the supplier file and the entry vouchers.
QString summarySupplierFilter(const QString& supplier)
{
    return db::FilterBuilder().where(u"fourn"_s, u"="_s, supplier).text();
}

QString supplierFilter(const QString& supplier)
{
    return db::FilterBuilder().where(u"Fourn"_s, u"="_s, supplier).text();
}

QString exitVoucherFilter(const std::optional<DateRange>& range, const QString& receiver)
{
    return voucherFilter(u"Date_BS"_s, u"Fonc"_s, range, receiver);
}

QString entryVoucherFilter(const std::optional<DateRange>& range, const QString& supplier)
{
    return voucherFilter(u"Date_BL"_s, u"Fourn"_s, range, supplier);
}

QString exitLineRangeFilter(const DateRange& range)
{
    return rangeFilter(u"Date_BS"_s, range);
}

QString entryLineRangeFilter(const DateRange& range)
{
    return rangeFilter(u"Date_BL"_s, range);
}

void detachLines(db::TableObject& lines)
{
    lines.setIndexFieldNames(QString());
    lines.setMasterFields(QString());
}

void attachLines(db::TableObject& lines, db::DataSource* vouchers, const QString& link)
{
    // The filter is lifted before relinking, and Close then Open makes the object read its rows
    // again under the new link.
    lines.setFiltered(false);
    lines.setFilter(QString());
    lines.setMasterSource(vouchers);
    lines.setIndexFieldNames(link);
    lines.setMasterFields(link);
    lines.Close();
    lines.Open();
}

bool linesAttached(const db::TableObject& lines)
{
    // detachLines clears the link fields but leaves the master source set, so a detached table
    // reads false here through its empty MasterFields.
    return lines.MasterSource() && !lines.MasterFields().isEmpty();
}

Document printedDocument(View view, const PrintOptions& o)
{
    // An armed card wins over every view. For Supply, byNumber wins over bySupplier, and detailed
    // without bySupplier prints nothing: bySupplier with detailed gives DetailedInvoice (page 7),
    // while detailed alone gives None.
    if (o.cardArmed)
        return Document::Card;
    switch (view) {
    case View::Stock:
        return Document::StockList;
    case View::Stock3112:
        return Document::Stock3112List;
    case View::Consumption:
        return o.byNumber ? Document::ExitVoucher : Document::Consumption;
    case View::Supply:
        if (o.byNumber)
            return Document::VoucherInvoice;
        if (o.bySupplier)
            return o.detailed ? Document::DetailedInvoice : Document::SupplyInvoice;
        return o.detailed ? Document::None : Document::Supply;
    case View::None:
        break;
    }
    return Document::None;
}

int pageOf(Document document)
{
    switch (document) {
    case Document::StockList:
        return 1;
    case Document::Consumption:
        return 2;
    case Document::SupplyInvoice:
        return 3;
    case Document::Supply:
        return 4;
    case Document::ExitVoucher:
        return 5;
    case Document::VoucherInvoice:
        return 6;
    case Document::DetailedInvoice:
        return 7;
    case Document::Stock3112List:
        return 8;
    case Document::Card:
    case Document::None:
        break;
    }
    return 0;
}

} // namespace stock::search
