#pragma once
// The consumption and supply summaries of the stock search: what left the store per article,
// what entered it, and what one receiver took, over every voucher or a range of days. The
// builders read the vouchers and their lines straight from the file (whatever the windows'
// table objects show) and return the rows; the writer puts them into the work table
// Bon_Sort_ligne2.
//
// Every total sums its lines' quantities as stored, to the ten-thousandth: what a consumption or
// receiver row prints is what its exit lines add to, and a supply row's quantity what its
// deliveries add to.
#include "stock/StockSearchRules.h"

#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"
#include "platform/text/Error.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock {

// One voucher line as stored. `voucher` is its N°_BL or N°_BS; exit lines have no price.
struct StoredLine
{
    QString ref;
    QString categ;
    QString designation;
    QDateTime date;
    text::Quantity quantity;
    text::Currency price;
    qint64 voucher = 0;
};
// One voucher header as stored: its number, date and supplier (Fourn) or receiver (Fonc).
struct StoredVoucher
{
    qint64 number = 0;
    QDateTime date;
    QString name;
};

// Every line of Bon_Ligne / Bon_Sort_Ligne in stored order, or only those of one designation.
std::vector<StoredLine> readEntryLines(db::Connection& connection,
                                       const std::optional<QString>& designation = {});
std::vector<StoredLine> readExitLines(db::Connection& connection,
                                      const std::optional<QString>& designation = {});
// Every voucher of Bon_L / Bon_Sort in stored order.
std::vector<StoredVoucher> readEntryVouchers(db::Connection& connection);
std::vector<StoredVoucher> readExitVouchers(db::Connection& connection);

// One row of the summary. What a builder does not give stays at the insertion default.
struct SummaryRow
{
    QString ref;
    QString categ;
    QString designation;
    text::Quantity quantity;
    std::optional<text::Currency> price; // supply: the unit price of the row's deliveries
    std::optional<QString> name;         // supply: their supplier; receiver summary: the receiver
    std::optional<QDateTime> date;       // supply: the earliest of them; receiver: the first line's
};

// Progress of a build: `done` steps of `total` (lines, or vouchers for the receiver summary);
// called with 0 before the first step.
using Progress = std::function<void(int done, int total)>;

// A summary stopped by a line whose voucher header is gone; its message names the voucher.
class MissingVoucher : public text::Error
{
public:
    using text::Error::Error;
};

// Every exit line (within the range), in stored order.
std::vector<SummaryRow> consumptionSummary(db::Connection& connection,
                                           const std::optional<search::DateRange>& range,
                                           const Progress& progress = {});
// Every entry line (within the range), earliest delivery first: one row per article, supplier
// and unit price, in the order of their earliest delivery, with the date of that delivery and
// the quantity of every delivery of the row, so that the rows' amounts add up to the deliveries.
// A line whose voucher is gone stops the build: MissingVoucher naming the voucher.
std::vector<SummaryRow> supplySummary(db::Connection& connection,
                                      const std::optional<search::DateRange>& range,
                                      const Progress& progress = {});
// The exit vouchers (within the range) in the order of their numbers, those whose receiver is
// exactly `receiver`, each with its lines in stored order.
std::vector<SummaryRow> receiverSummary(db::Connection& connection, const QString& receiver,
                                        const std::optional<search::DateRange>& range,
                                        const Progress& progress = {});

// Empties the work table (the object's filter switched off) and writes the rows, in one
// transaction; the object is left open on its first row.
void writeSummary(db::TableObject& summary, const std::vector<SummaryRow>& rows);

} // namespace stock
