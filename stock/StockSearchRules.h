#pragma once
// The rules of the stock search that need no window: every filter text it sets (built from list
// choices, stored names and picker dates, values quoted, nothing a user types ever acting as a
// wildcard), the two states of the voucher line tables, and the document the print button
// shows for a view and its options.
#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataSource;
class TableObject;
} // namespace db

namespace stock::search {

// A range of days, both ends included; dates are compared by their date part.
struct DateRange
{
    QDate from;
    QDate to;
    bool contains(const QDate& day) const { return day.isValid() && day >= from && day <= to; }
};

// "Désignation =" + the article, "Categ =" + the category, or both.
QString articleFilter(const QString& designation);
QString categoryFilter(const QString& category);
QString articleAndCategoryFilter(const QString& designation, const QString& category);
// The filter of a summary from the chosen article and category: both, the one chosen, or
// none ("", the filter switched off).
QString summaryFilter(const QString& designation, const QString& category);
// The summary's rows of one supplier ("fourn" equal to the name, every character literal).
QString summarySupplierFilter(const QString& supplier);
// "Fourn =" + the supplier (the supplier file, entry vouchers).
QString supplierFilter(const QString& supplier);

// The vouchers that voucher browsing walks: within the range when there is one, of the
// receiver (exit vouchers, "Fonc") or supplier (entry vouchers, "Fourn") when one is given.
// Empty when neither: every voucher.
QString exitVoucherFilter(const std::optional<DateRange>& range, const QString& receiver);
QString entryVoucherFilter(const std::optional<DateRange>& range, const QString& supplier);
// The lines of a range: "[Date_BS]" of exit lines, "[Date_BL]" of entry lines.
QString exitLineRangeFilter(const DateRange& range);
QString entryLineRangeFilter(const DateRange& range);

// Voucher line tables. Detached: no link, so that the object holds every line of every voucher.
void detachLines(db::TableObject& lines);
// Attached: filter emptied, linked again to its vouchers by `link` ("N°_BL", "N°_BS"), closed
// and reopened, so that it holds the lines of the current voucher.
void attachLines(db::TableObject& lines, db::DataSource* vouchers, const QString& link);
bool linesAttached(const db::TableObject& lines);

// The views of the stock search.
enum class View { None, Stock, Stock3112, Consumption, Supply };

// What the print button shows: a page of the stock documents, the stock card, or nothing.
enum class Document {
    None,
    StockList,       // page 1
    Consumption,     // page 2
    SupplyInvoice,   // page 3: invoice over the supply summary
    Supply,          // page 4
    ExitVoucher,     // page 5: the exit voucher under the scroll bar
    VoucherInvoice,  // page 6: invoice of the entry voucher under the scroll bar
    DetailedInvoice, // page 7: the supplier's vouchers over the range
    Stock3112List,   // page 8
    Card,
};
struct PrintOptions
{
    bool cardArmed = false;
    bool byReceiver = false;
    bool byNumber = false;
    bool bySupplier = false;
    bool detailed = false;
};
Document printedDocument(View view, const PrintOptions& options);
// The page of the stock documents (1 to 8), 0 for the card and for nothing.
int pageOf(Document document);

} // namespace stock::search
